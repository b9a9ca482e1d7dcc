/*
 * Prints the command line of an outside validator, then forks a child that turns into that program
 * and waits for it to end.
 */
#include "plans/validator.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "support/brel.h"
#include "support/child_process.h"
#include "support/fatal.h"
#include "support/options.h"
#include "support/settings.h"

namespace korvex {
namespace {

// A path that is set wins over the one under HOME. With HOME unset the result is
// `/Validator/validate`.
std::string validator_program() {
  if (!validator_path().empty()) return validator_path();
  const char* home = std::getenv("HOME");
  return std::string(home ? home : "") + "/Validator/validate";
}

}  // namespace

void validate_if_asked(const std::string& plan_file) {
  if (!Brel.validate) return;
  std::vector<std::string> words = {validator_program(), "-v", "-t", "0.002", gops_file, gfct_file, plan_file};

  std::string line;
  std::vector<char*> arguments;
  for (std::string& word : words) {
    line += (line.empty() ? "" : " ") + word;
    // These pointers lead into `words`, which must stay unchanged until `execvp` has read them.
    arguments.push_back(word.data());
  }
  arguments.push_back(nullptr);
  std::printf("\n\n%s\n", line.c_str());

  const pid_t child = fork_child();
  if (child == 0) {
    execvp(arguments.front(), arguments.data());
    // Reached only when `execvp` fails; it ends the child alone.
    fail("\nThe validator %s could not be run: %s\n", arguments.front(), std::strerror(errno));
  }
  reap_child(child);
}

}  // namespace korvex
