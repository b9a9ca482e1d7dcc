// CPU time. The run's time, which `-cputime` bounds and plan headers show, is that of the main
// process and of every sub-search child: a child carries on from the run's time when it was forked,
// and the parent counts a child's time once it has reaped it. Phase timers count the own process only.
#pragma once

#include <optional>

namespace korvex {

// User plus system time, in clock ticks of 1/100 s.
struct ProcessTime {
  long ticks = 0;
};

ProcessTime process_time();

inline float DeltaTime(ProcessTime start, ProcessTime end) { return static_cast<float>(end.ticks - start.ticks) / 100; }

// Taken once, after the options are read.
inline ProcessTime glob_start_time;

// The run's CPU seconds: this process's since the start, those of the children it has reaped, and
// in a child, the run's up to the fork.
float cpu_seconds_since_start();

// Called in a child as soon as it is forked, with the parent's `cpu_seconds_since_start()`.
void continue_run_clock_in_child(float run_seconds);

// Once the run has used up what `-cputime` allows, ends it with `message` and `ExitStatus::Finished`.
// A child ends without a word: its parent, once it has reaped it, finds the time used up and ends
// the run.
void end_if_out_of_cpu_time(const char* message = "\nMax cpu time exceeded\n");

// The system's CPU limit for a child, if `-cputime` sets one: what the run has left, and one second
// more, so that a child which the system stops has used up the run's time.
std::optional<long> child_cpu_limit();

// Adds the time since the last phase ended, or since the start, to `timer`.
void close_phase(float& timer);

// Seconds spent in each phase of the first road.
inline float gtempl_time;
inline float greach_time;
inline float grelev_time;
inline float gconn_time;
inline float gnum_time;
inline float gmutex_ft_time;
inline float gmutex_ops_time;
inline float gmutex_num_time;
inline float gmutex_total_time;
inline float gsearch_time;
inline float gtotal_time;

// Seconds from the start to the end of the numeric front end.
inline float gparsing_time;

// Ends the run when `plan_length` has reached the limit of `-L`, or the CPU time that of `-T`.
void check_time_and_length(int plan_length);

}  // namespace korvex
