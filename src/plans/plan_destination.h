// Where a plan file goes, and how it gets there. Every writer stores its text through `store_text`
// (by way of `store_plan_text` in plan_file.h), and `main` refuses a `-out` file that is the task
// before any search, so that no file the user gave is lost: not the task, and not an old plan when
// the new one cannot be written.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace korvex {

// Ends the run with status 1, and a message that names both files, when `plan_file` is the domain or
// the problem file (`gops_file`, `gfct_file`) under any name: the same path, another spelling of it,
// a symbolic or a hard link.
void refuse_plan_file_over_task(const std::string& plan_file);

// Makes `text` the content of the file and gives 0, or gives the system's reason why it could not.
// A regular file, or a name for a new one, is replaced only once a file beside it holds the whole
// text, so a failed write leaves what was there. Links are followed, and keep pointing where they
// did. A file that this process's standard output or error already writes to is written through
// that stream, after what it holds. Other special files, such as devices, are written directly.
int store_text(const std::string& file_name, std::string_view text);

// Writes all of `text` to the stream and flushes it; false, with errno set, when either fails.
bool put_whole(std::string_view text, std::FILE* stream);

}  // namespace korvex
