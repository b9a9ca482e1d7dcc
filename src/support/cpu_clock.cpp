/*
 * Keeps one CPU clock for the run across forks, and ends the run when a limit is reached. The
 * clock adds the time carried over from before the fork, the process's own time and that of reaped
 * children. Phase timers share the start time but leave the children out.
 */
#include "support/cpu_clock.h"

#include <sys/times.h>

#include <algorithm>
#include <optional>

#include "support/brel.h"
#include "support/fatal.h"
#include "support/options.h"

namespace korvex {
namespace {

constexpr double kLongestChildCpuLimit = 1e9;

std::optional<ProcessTime> last_phase_end;
float seconds_before_fork = 0;  // the run's, when this process was forked
bool is_child = false;

}  // namespace

ProcessTime process_time() {
  tms now = {};
  times(&now);
  return {now.tms_utime + now.tms_stime};
}

// If the parent forks at 12 s and the child uses 3 s, the child reads 12 + 3 = 15, and so does the
// parent after reaping it, if it used nothing meanwhile.
float cpu_seconds_since_start() {
  tms now = {};
  times(&now);
  const ProcessTime with_reaped_children = {now.tms_utime + now.tms_stime + now.tms_cutime + now.tms_cstime};
  return seconds_before_fork + DeltaTime(glob_start_time, with_reaped_children);
}

// The counts of times() start from nothing in a child.
void continue_run_clock_in_child(float run_seconds) {
  seconds_before_fork = run_seconds;
  glob_start_time = {};
  last_phase_end.reset();
  is_child = true;
}

void end_if_out_of_cpu_time(const char* message) {
  if (Brel.max_cputime <= 0 || cpu_seconds_since_start() <= Brel.max_cputime) return;
  if (is_child) end_run(ExitStatus::Finished);
  end_run(ExitStatus::Finished, "%s", message);
}

std::optional<long> child_cpu_limit() {
  if (Brel.max_cputime <= 0) return std::nullopt;
  const double left = Brel.max_cputime - cpu_seconds_since_start();
  // With a limit of 100 s and 97.5 s used, 2.5 + 1 is cut to 3 whole seconds, still more than what
  // is left. The lower bound gives 1 when the time is already used up.
  return static_cast<long>(std::clamp(left + 1, 1.0, kLongestChildCpuLimit));
}

void close_phase(float& timer) {
  const ProcessTime now = process_time();
  timer += DeltaTime(last_phase_end.value_or(glob_start_time), now);
  last_phase_end = now;
}

void check_time_and_length(int plan_length) {
  if (gcmd_line.max_plan_length != 0 && plan_length >= gcmd_line.max_plan_length) {
    fail("\nError: max plan length reached\n\n");
  }
  if (gcmd_line.max_cpu_time > 0 && gcmd_line.max_cpu_time <= cpu_seconds_since_start()) {
    fail("\nError: max cpu-time reached\n\n");
  }
}

}  // namespace korvex
