// The two views of the lists in `gef_conn`. The action graph reads the durative view, which tells
// time points apart and holds the numeric entries. The forward searches read the flattened view,
// in which an action needs all its fact conditions at once and has all its effects at once.
// The first road's driver builds both; a strategy installs the one that it needs.
#pragma once

namespace korvex {

// Keeps the present lists as the durative view.
void save_vask_gef_conn();

// Builds the flattened view from the present lists.
void strips_gef_conn();

// Install the flattened and the durative view. Installing the present one does nothing.
void load_qet_gef_conn();
void load_vask_gef_conn();

}  // namespace korvex
