#include "support/cpu_clock.h"

#include <sys/times.h>

#include <optional>

#include "support/brel.h"
#include "support/fatal.h"
#include "support/options.h"

namespace korvex {
namespace {

std::optional<ProcessTime> last_phase_end;

}  // namespace

ProcessTime process_time() {
  tms now = {};
  times(&now);
  return {now.tms_utime + now.tms_stime};
}

bool cpu_limit_exceeded() { return Brel.max_cputime > 0 && cpu_seconds_since_start() > Brel.max_cputime; }

void close_phase(float& timer) {
  const ProcessTime now = process_time();
  timer += DeltaTime(last_phase_end.value_or(glob_start_time), now);
  last_phase_end = now;
}

void check_time_and_length(int plan_length) {
  if (gcmd_line.max_plan_length != 0 && plan_length >= gcmd_line.max_plan_length) {
    fail("\nError: max plan length reached\n\n");
  }
  if (gcmd_line.max_cpu_time != 0 && gcmd_line.max_cpu_time <= cpu_seconds_since_start()) {
    fail("\nError: max cpu-time reached\n\n");
  }
}

}  // namespace korvex
