/*
 * Runs the domain or problem rule over one file through a new Reader, with three shared lists
 * turned oldest first meanwhile.
 */
#include "pddl/parser/parser.h"

#include <algorithm>

#include "pddl/parser/rules.h"

namespace korvex {
namespace {

void reverse_newest_first_lists() {
  std::ranges::reverse(gparsed.gloaded_ops);
  std::ranges::reverse(gparsed.gloaded_dps);
  std::ranges::reverse(gparsed.gloaded_preferences);
}

void load_file(const std::string& path, FileKind file, Dialect dialect, void (*read_file)(Reader&)) {
  (file == FileKind::Domain ? gparsed.domain_path : gparsed.problem_path) = path;
  Reader reader(path, file, dialect);
  // add_preference appends at the end, so [B, A] is turned to [A, B], gains C and is turned back
  // to [C, B, A].
  reverse_newest_first_lists();
  read_file(reader);
  reverse_newest_first_lists();
}

}  // namespace

void load_ops_file(const std::string& path, Dialect dialect) {
  load_file(path, FileKind::Domain, dialect, read_domain);
}

void load_fct_file(const std::string& path, Dialect dialect) {
  load_file(path, FileKind::Problem, dialect, read_problem);
}

}  // namespace korvex
