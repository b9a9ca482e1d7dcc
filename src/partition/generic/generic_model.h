// The generic model, which plans for every domain that Korvex does not recognise. It splits the
// goal into batches, solves them one after another, and verifies and schedules the joined plan.
#pragma once

namespace korvex {

// Leaves a verified plan in `esp_solution` and its final state in `dis_dorsk_sol`, or ends the run.
void model0();

}  // namespace korvex
