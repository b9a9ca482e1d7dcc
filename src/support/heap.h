// The heap, tuned for a program that builds large tables once and then forks many times. Both pay
// for each page, so fewer and larger pages help both. Nothing here changes a result.
#pragma once

namespace korvex {

// Sets aside address space for the heap and asks for huge pages in it. Call it first of all.
void prefer_huge_pages();

// Returns to the system the pages that freed tables have left.
void release_free_pages();

}  // namespace korvex
