// Where a plan file goes, and how it gets there. Every writer stores its text through `store_text`
// (by way of `store_plan_text` in plan_file.h), and `main` refuses before any search a `-out` file
// that is the task or that could never be written, so that no file the user gave is lost, and no
// search is spent: not the task, and not an old plan when the new one cannot be written.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace korvex {

// Ends the run with status 1, and a message that names both files, when `plan_file` is the domain or
// the problem file (`gops_file`, `gfct_file`) under any name: the same path, another spelling of it,
// a symbolic or a hard link.
void refuse_plan_file_over_task(const std::string& plan_file);

// The message of a plan that cannot be stored: the file's name, then the system's reason.
inline constexpr char kStoringFailure[] = "\n\n\nError opening output file: %s: %s\n\n";

// The system's reason why `store_text` would fail for this name that is known before anything is
// written, or 0: an empty name, a folder, a link that leads round in a loop, a path that cannot be
// searched, a file that may not be written, or, for a new file, a folder that is missing or admits none.
int plan_file_fault(const std::string& file_name);

// Ends the run with status 1, and `kStoringFailure`, when `plan_file_fault` finds a reason.
void refuse_unwritable_plan_file(const std::string& plan_file);

// Makes `text` the content of the file and gives 0, or gives the system's reason why it could not.
// A regular file, or a name for a new one, is replaced only once a file beside it holds the whole
// text, so a failed write leaves what was there; the new file keeps the old one's mode. Where no file
// can be made beside it (a folder that admits none, a path with no room for a longer name), or that
// file cannot take the old one's place (a file of another user in a sticky folder, a file mounted on
// its own), the old one is written over, with the room for the text reserved first and its length
// cut last, and what a failed write overwrote put back; a new one is then written directly, and
// removed again should the write fail. Links are followed, and keep
// pointing where they did. A file that this process's standard output or error already writes to
// is written through that stream, after what it holds. Other special files, such as devices, are
// written directly.
int store_text(const std::string& file_name, std::string_view text);

// Writes all of `text` to the stream and flushes it; false, with errno set, when either fails.
bool put_whole(std::string_view text, std::FILE* stream);

}  // namespace korvex
