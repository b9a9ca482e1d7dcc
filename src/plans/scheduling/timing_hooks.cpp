/*
 * Fills the `timing_hooks` table with the schedulers and window queries that its users call
 * through it.
 */
#include "numsearch/hooks.h"
#include "plans/scheduling/dependencies.h"
#include "plans/scheduling/schedulers.h"
#include "plans/scheduling/timed_windows.h"

namespace korvex {

void install_timing_hooks() {
  timing_hooks.schedule_actions = [](Plan& path) {
    // `schedule_path` expects durations to be set already, whereas `myPERT` assigns them itself.
    for (PlanStep& step : path) step.duration = assigned_duration(first_effect(step.op));
    return schedule_path(path);
  };
  timing_hooks.myPERT = [](Plan& path) { myPERT(path); };
  timing_hooks.dis_find_ef_tif = dis_find_ef_tif;
  timing_hooks.find_ef_tif = find_ef_tif;
}

}  // namespace korvex
