// The ways a run ends. Korvex never recovers from a failure: it says what happened and stops.
// Every folder ends the run through these functions; nothing else calls exit.
#pragma once

#include <functional>
#include <string>

namespace korvex {

enum class ExitStatus {
  Finished = 0,   // a plan was written, the search gave up, or time ran out
  Error = 1,      // bad input, an exceeded limit or a failed internal check
  InputLost = 2,  // a missing input plan, or a file that could not be read to its end
};

// Flushes all streams and ends the process. The global tables are not taken apart first.
[[noreturn]] void end_run(ExitStatus status);

// Prints a message on standard output, then ends the run.
[[noreturn, gnu::format(printf, 2, 3)]] void end_run(ExitStatus status, const char* format, ...);

// Prints a message on standard output, then ends the run with `ExitStatus::Error`.
[[noreturn, gnu::format(printf, 1, 2)]] void fail(const char* format, ...);

// The same with the message on standard error.
[[noreturn, gnu::format(printf, 1, 2)]] void fail_on_stderr(const char* format, ...);

// The end of a search that has nothing to show and no message of its own.
[[noreturn]] void end_without_plan();

// A fault of the task that may be why a search finds no plan where there is one. Once it is named,
// `end_without_plan` gives this message on standard error in place of "No plan found." and ends the
// run with `ExitStatus::Error`.
void blame_missing_plan_on(std::string message);

// A plan that `end_without_plan` writes in this process, not in a forked child, in place of "No
// plan found." and of a blamed fault; then the run ends normally. Only the first such end writes it.
void fall_back_on(std::function<void()> write_plan);

// Names a file that this process has made and that must not outlive the run, or none (nullptr). The file
// is removed when the run ends, through `end_run` or by SIGINT, SIGTERM or SIGHUP, which then end the
// process as they would have. A forked child leaves it alone. `path` must stay valid while it is named.
void remove_file_at_end(const char* path);

// Turns a segmentation fault, that of a stack overflow too, and a failed allocation into a message
// and `ExitStatus::Error`. Writes to a closed pipe fail instead of ending the run.
void so_signal_management();

}  // namespace korvex
