// Where the grounding differs between the two front ends in more than its algorithms: the stated
// limits and the spelling of names in messages. Private to the coding and grounding stages.
#pragma once

#include "support/brel.h"
#include "support/fatal.h"

namespace korvex {

inline bool in_numeric_dialect() { return Brel.dis_road; }

// What the numeric front end puts before its keywords, limits and twin predicates.
inline const char* dialect_prefix() { return in_numeric_dialect() ? "dis_" : ""; }

inline constexpr int kMaxTypes = 200;
inline constexpr int kMaxTypeIntersections = 10;
inline constexpr int kMaxConstants = 2000;
inline constexpr int kMaxInitialFacts = 50000;  // first dialect only

inline int max_predicates() { return in_numeric_dialect() ? 40000 : 10000; }
inline int max_functions() { return in_numeric_dialect() ? 2000 : 50; }
inline int max_operators() { return in_numeric_dialect() ? 50000 : 200000; }

// Ends the run when a table that holds `count` entries may not take another.
inline void require_room(int count, int limit, const char* entries, const char* limit_name) {
  if (count >= limit)
    fail("\ntoo many %s! increase %s%s (currently %d)\n\n", entries, dialect_prefix(), limit_name, limit);
}

}  // namespace korvex
