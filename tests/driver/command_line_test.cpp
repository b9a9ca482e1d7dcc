#include "driver/command_line.h"

#include <fstream>
#include <string>
#include <vector>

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

// The options that the manual page describes: the first words of each tagged paragraph under
// OPTIONS, such as "-info_search 1" for ".B \-info_search 1" and "-o" for ".BI \-o " file"".
std::vector<std::string> options_of_the_manual_page() {
  std::ifstream page(KORVEX_MANUAL_PAGE);
  std::vector<std::string> options;
  bool in_options = false;
  bool tagged = false;
  for (std::string line; std::getline(page, line);) {
    if (line.starts_with(".SH")) in_options = line == ".SH OPTIONS";
    if (in_options && tagged && (line.starts_with(".B ") || line.starts_with(".BI "))) {
      std::string option = line.substr(line.find(' ') + 1);
      option = option.substr(0, option.find(" \""));
      for (size_t at; (at = option.find("\\-")) != std::string::npos;) option.erase(at, 1);
      options.push_back(option);
    }
    tagged = line == ".TP";
  }
  return options;
}

// The manual page says that --help lists its options, and points to itself by its name in the sources.
TEST(CommandLine, HelpListsEveryOptionOfTheManualPage) {
  const std::vector<std::string> options = options_of_the_manual_page();
  ASSERT_GE(options.size(), 10U);
  const Outcome outcome = Workspace().run({"--help"});
  EXPECT_EQ(outcome.status, 0);
  for (const std::string& option : options) EXPECT_THAT(outcome.out, HasSubstr("\n" + option + " ")) << option;
  EXPECT_THAT(outcome.out, HasSubstr(".soln"));
  EXPECT_THAT(outcome.out, HasSubstr("docs/korvex.1"));
}

}  // namespace
}  // namespace korvex::testing
