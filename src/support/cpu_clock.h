// The process's own CPU time, which all limits, phase timers and plan headers count in.
// The time of finished children is kept apart, in `Brel.child_cpu_time`.
#pragma once

namespace korvex {

// User plus system time, in clock ticks of 1/100 s.
struct ProcessTime {
  long ticks = 0;
};

ProcessTime process_time();

inline float DeltaTime(ProcessTime start, ProcessTime end) { return static_cast<float>(end.ticks - start.ticks) / 100; }

// Taken once, after the options are read.
inline ProcessTime glob_start_time;

inline float cpu_seconds_since_start() { return DeltaTime(glob_start_time, process_time()); }

// Whether this process has used up the time that `-cputime` allows.
bool cpu_limit_exceeded();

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
