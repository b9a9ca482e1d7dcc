// What the command line says about files, traces and limits. The driver fills these records
// before anything else runs; the options that tune a search are in `Brel`.
#pragma once

#include <string>

namespace korvex {

struct CommandLine {
  std::string path;             // -p: put in front of the domain, problem and input-plan names
  std::string ops_file_name;    // -o: the domain
  std::string fct_file_name;    // -f: the problem
  std::string out_file_name;    // -out: the plan to write
  bool out_file_given = false;  // -out, with a name or with an empty one, which no file has
  std::string plan_file_name;   // -P: a plan to start the local search from
  int display_info = 1;         // -info: each stage dumps its tables at levels of its own
  int max_plan_length = 0;      // -L: 0 for none
  float max_cpu_time = 0;       // -T: bounds the first road's grounding; 0 or less for none
};

// The numeric side's options. No word of the command line reaches them.
struct dis_CommandLine {
  int display_info = 1;
  bool optimize = false;  // best-first search minds the metric
  bool ehc = true;        // hill-climbing comes before best-first search
  int w_g = 1;            // best-first search orders its nodes by w_g * g + w_h * h
  int w_h = 1;
};

inline CommandLine gcmd_line;
inline dis_CommandLine dis_gcmd_line;

// The domain and problem paths: `gcmd_line.path` joined with each name.
inline std::string gops_file;
inline std::string gfct_file;

// Every word of the command line, each followed by a blank.
inline std::string gcomm_line;

// From `-seed` when `seed_given`, otherwise from the clock.
inline int seed = 0;
inline bool seed_given = false;

}  // namespace korvex
