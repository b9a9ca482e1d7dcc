// The end of every partitioned search that has an action graph: the joined plan is put into the
// graph, which times it and shows what the joining broke, and the local search repairs that.
#pragma once

namespace korvex {

// Restores the whole task and writes a plan for it, made from `esp_solution`. Reads the durative
// view. When the repair fails, says that there is no plan.
void output_esp_solution();

}  // namespace korvex
