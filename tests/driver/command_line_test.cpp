#include "driver/command_line.h"

#include <fstream>
#include <optional>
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
      {{"-o", "d", "-f", "p", "-restarts", "inf"}, "Value out of range: -restarts inf"},
      {{"-o", "d", "-f", "p", "-seed", "1e40"}, "Value out of range: -seed 1e40"},
      {{"-o", "d", "-f", "p", "-L", "2.5"}, "Value not a whole number: -L 2.5"},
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

constexpr double kUnchanged = -7;  // what a setting holds before its option is read

// Reads `option value` into `setting`, which is to hold `expected`, or to be refused without one.
template <class Number>
void expect_reading(const char* option, Number& setting, const char* value, std::optional<double> expected) {
  setting = static_cast<Number>(kUnchanged);
  const char* const words[] = {option, value};
  EXPECT_EQ(process_command_line(words), expected.has_value()) << option << " " << value;
  if (expected) {
    EXPECT_EQ(setting, static_cast<Number>(*expected)) << option << " " << value;
  }
}

// A value is read as far as it is a number, and every option of a kind reads it alike: one that
// counts takes only a whole number that it can hold, one that measures any finite number.
TEST(CommandLine, EachKindOfOptionReadsANumberAlike) {
  const struct {
    const char* value;
    std::optional<double> whole;  // what an option that counts reads; none when it refuses the value
    std::optional<double> real;   // what one that measures reads
  } cases[] = {
      {"inf", std::nullopt, std::nullopt},
      {"-infinity", std::nullopt, std::nullopt},
      {"nan", std::nullopt, std::nullopt},
      {"1e40", std::nullopt, std::nullopt},
      {"1e400", std::nullopt, std::nullopt},
      {"-1", -1, -1},
      {"0", 0, 0},
      {"-0", 0, 0},
      {"2.5", std::nullopt, 2.5},
      {"1e-400", std::nullopt, 0},
      {"1e3", 1000, 1000},
      {"4.0", 4, 4},
      {"0x10", 16, 16},
      {"2147483647", 2147483647, 2147483647},
      {"-2147483648", -2147483648.0, -2147483648.0},
      {"2147483648", std::nullopt, 2147483648.0},
      {"99999999999", std::nullopt, 99999999999.0},
      {"12x", 12, 12},
      {"many", kUnchanged, kUnchanged},
  };
  for (const auto& [value, whole, real] : cases) {
    expect_reading("-seed", seed, value, whole);
    expect_reading("-restarts", Brel.max_num_tries, value, whole);
    expect_reading("-L", gcmd_line.max_plan_length, value, whole);
    expect_reading("-criprecond", Brel.cri_precond, value, whole);
    expect_reading("-cputime", Brel.max_cputime, value, real);
    expect_reading("-T", gcmd_line.max_cpu_time, value, real);
    expect_reading("-wcost", Brel.weight_cost, value, real);
  }
}

// Both limits of CPU time read 0 or less as none, on the first road, which only -T bounds, too.
TEST(CommandLine, ATimeLimitOfZeroOrLessIsNone) {
  const Workspace workspace(stored_task("canal"));
  for (const char* option : {"-T", "-cputime"}) {
    for (const char* value : {"0", "-0.5", "-1", "-1e30"}) {
      const Outcome outcome = workspace.solve({option, value, "-info_search", "1"});
      EXPECT_TRUE(IsSolved(outcome)) << option << " " << value;
      EXPECT_THAT(outcome.out, HasSubstr("class")) << "not the first road";
    }
  }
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
