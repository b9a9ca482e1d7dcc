// Korvex reads a PDDL domain and problem and writes a timed plan. docs/architecture.md is the map.
#include <sys/time.h>

#include <cstdio>
#include <span>

#include "driver/classification.h"
#include "driver/command_line.h"
#include "driver/roads.h"
#include "plans/plan_destination.h"
#include "support/brel.h"
#include "support/cpu_clock.h"
#include "support/fatal.h"
#include "support/heap.h"
#include "support/options.h"
#include "support/stack.h"

namespace korvex {
namespace {

// Takes the seconds modulo 128 and appends the microseconds. Second 1000 with 250000 microseconds
// gives 104 * 1000000 + 250000 = 104250000. The largest result is 127999999, well within a 32-bit
// int.
int seed_from_clock() {
  constexpr int kMicrosecondsPerSecond = 1000000;
  constexpr int kSecondsUntilRepeat = 128;  // keeps the seed within an int
  timeval now = {};
  gettimeofday(&now, nullptr);
  return static_cast<int>(now.tv_sec % kSecondsUntilRepeat * kMicrosecondsPerSecond + now.tv_usec);
}

[[noreturn]] void end_with_usage() {
  vask_usage();
  end_run(ExitStatus::Error);
}

void read_options(std::span<const char* const> words) {
  // Comes before the options are read, so that "-seed" can replace it.
  seed = seed_from_clock();
  for (const char* word : words) gcomm_line.append(word).append(" ");
  // The first word is the program's name, so a single word means that no options were given.
  if (words.size() <= 1 || !process_command_line(words.subspan(1))) end_with_usage();
  if (gcmd_line.ops_file_name.empty() || gcmd_line.fct_file_name.empty()) {
    std::printf("\n%s: two input files needed\n\n", "Korvex");
    end_with_usage();
  }
  // The path is joined as typed: "data/" works as a directory, while "data" with "d.pddl" gives
  // "datad.pddl".
  gops_file = gcmd_line.path + gcmd_line.ops_file_name;
  gfct_file = gcmd_line.path + gcmd_line.fct_file_name;
  // Checked before any planning, so an unusable output file is refused at the start and not after
  // a long search.
  if (gcmd_line.out_file_given) {
    refuse_plan_file_over_task(gcmd_line.out_file_name);
    refuse_unwritable_plan_file(gcmd_line.out_file_name);
  }
}

}  // namespace
}  // namespace korvex

int main(int argc, char** argv) {
  using namespace korvex;
  prefer_huge_pages();
  allow_deep_recursion();
  so_signal_management();
  read_options({argv, argv + argc});
  glob_start_time = process_time();

  classify_domain(gops_file, gfct_file);
  // Read after classify_domain(), which needs the file names that read_options() has put together.
  if (Brel.dis_road) {
    dorskDistributedSearch(gops_file, gfct_file);
  } else {
    take_first_road();
  }
  end_run(ExitStatus::Finished);
}
