#include "driver/command_line.h"

#include "harness/run_korvex.h"
#include "support/brel.h"
#include "support/options.h"

namespace korvex::testing {
namespace {

TEST(CommandLine, BadUseEndsWithAMessageAndStatusOne) {
  const struct {
    Words arguments;
    const char* message;
  } cases[] = {
      {{}, "Korvex-5 settings:"},
      {{"-o", "d", "-f", "p", "-OUT", "x"}, "Unknown option: -OUT entered"},
      {{"-o", "d"}, "Korvex: two input files needed"},
      {{"-o", "d", "-f", "p", "-cputime"}, "Korvex-5 settings:"},
      {{"-p", "nowhere/", "-o", "d", "stray", "-f", "p", "-h"}, "Can not open nowhere/d"},
      {{"-o", "d", "-f", "p", "-seed", "4294967297"}, "Value out of range: -seed 4294967297"},
      {{"-o", "d", "-f", "p", "-info_search", "99999999999"}, "Value out of range: -info_search 99999999999"},
      {{"-o", "d", "-f", "p", "-L", "-2147483649"}, "Value out of range: -L -2147483649"},
      {{"-o", "d", "-f", "p", "-cputime", "1e39"}, "Value out of range: -cputime 1e39"},
      {{"-o", "d", "-f", "p", "-noise", "3e7"}, "Value out of range: -noise 3e7"},
      {{"-o", "d", "-f", "p", "-cputime", "nan"}, "Value out of range: -cputime nan"},
      {{"-o", "d", "-f", "p", "-T", "-inf"}, "Value out of range: -T -inf"},
      {{"-o", "d", "-f", "p", "-wcost", "infinity"}, "Value out of range: -wcost infinity"},
  };
  for (const auto& [arguments, message] : cases) EXPECT_TRUE(EndsWithoutPlan(Workspace().run(arguments), 1, message));
}

TEST(CommandLine, ValuesAreReadAsFarAsTheyAreNumbers) {
  const char* const words[] = {"-noise",    "0.157", "-info_search", "9",         "-num_sol", "0",         "-h",
                               "2",         "-v",    "on",           "-restarts", "many",     "-seed",     "12x",
                               "-temporal", "0",     "-cputime",     "-3",        "-L",       "2147483647"};
  ASSERT_TRUE(process_command_line(words));
  EXPECT_EQ(Brel.init_noise, 15);
  EXPECT_EQ(Brel.info_search, 5);
  EXPECT_EQ(Brel.max_num_solutions, 1);
  EXPECT_EQ(Brel.heuristic, 6);
  EXPECT_TRUE(Brel.verbose);
  EXPECT_EQ(Brel.max_num_tries, 50);
  EXPECT_EQ(seed, 12);
  EXPECT_TRUE(seed_given);
  EXPECT_TRUE(Brel.temporal);
  EXPECT_EQ(Brel.max_cputime, -3);
  EXPECT_EQ(gcmd_line.max_plan_length, 2147483647);
}

}  // namespace
}  // namespace korvex::testing
