// The link to an outside planner, which `-tarqesp` hands its subproblems to. The program named by
// the setting is started with the domain and problem files, and connects to the Unix socket "espIPC"
// in the working directory. Numbers travel as 4 bytes in host order, names in zero-filled blocks of
// 1024 bytes:
//
//   set-up   N, then the name of each of the N variables that is a fluent of the task
//   answer   M, then M indices: the values that are to travel with every state
//   request  1, the start state, the goal state; a state is a count, that many facts and M floats
//   reply    a result, then the end state if the result is above 0
//   stop     -1
//
// Nothing that the other program sends is trusted. Every failure ends the run with a message, the
// planner killed and the socket file gone; so does a planner that stays silent for longer than the
// wait allows (a minute, or less when -cputime leaves less). The planner dies with Korvex.
#pragma once

#include "frontend/state.h"

namespace korvex {

// Starts the planner, waits for its connection and performs the set-up.
void serverTarq();

// Gives the planner's result. Only one above 0 changes `end_state`, which may be `start` itself.
int call_Tarq_service(const State& start, const State& goal, State& end_state);

// Sends the stop request.
void calloff_Tarq_service();

// Closes the connection and gives the planner a moment to end, for any plan it has to write, before
// it is killed. Either way the run goes on as one that has finished.
void shutdownServer();

}  // namespace korvex
