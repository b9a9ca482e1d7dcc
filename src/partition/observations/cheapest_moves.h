// The direct construction of an observation plan, for the strategy with deliveries.
#pragma once

namespace korvex::observations {

// Gives each saved goal that asks for an image to the least busy agent, and follows a fixed recipe
// for it. Only the other goals are searched for. Extends `esp_solution` and moves the start state.
void dorsk_shortest_connect_subgoal();

}  // namespace korvex::observations
