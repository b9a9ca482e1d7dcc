/*
 * Turns the argument words into settings in the globals `gcmd_line`, `Brel` and `seed`. Two
 * constant tables drive it: one maps names to functions without an argument, the other to
 * functions that receive the following word and report what became of it as a `Value`.
 * process_command_line() walks the words from left to right, tries the switches before the value
 * options, and stops at the first refusal. Settings made before a refusal stay made, and where two
 * options plainly assign the same setting the later one wins.
 */
#include "driver/command_line.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>

#include "support/brel.h"
#include "support/containers.h"
#include "support/fatal.h"
#include "support/options.h"

namespace korvex {
namespace {

constexpr int kMaxInfoSearch = 5;

// What became of an option's value. A number is read as far as it is one.
enum class Value {
  Taken,
  Ignored,     // not a number, or of an option that is only accepted
  OutOfRange,  // a number beyond what its setting holds, or one that is not finite
  NotWhole,    // a fraction for a setting that counts
};

Value take(const char* word, std::string& target) {
  target = word;
  return Value::Taken;
}

// Leaves `target` alone unless it returns Taken, so an ignored or refused word keeps the earlier
// setting. Text after the number does not matter: "0.5x" gives 0.5.
Value read(const char* word, float& target) {
  char* end = nullptr;
  errno = 0;
  const float number = std::strtof(word, &end);
  if (end == word) return Value::Ignored;
  if (!std::isfinite(number)) return Value::OutOfRange;  // an overflow, or "inf" or "nan" as written
  target = number;
  return Value::Taken;
}

// A whole number is read as any number is, so that "1e3" is 1000 and "2.5" or "1e40" is refused
// rather than read as far as its digits go.
Value read(const char* word, int& target) {
  char* end = nullptr;
  errno = 0;
  const double number = std::strtod(word, &end);
  if (end == word) return Value::Ignored;
  // A double holds both limits of a 32-bit int exactly, so 2147483647 passes and 2147483648 does
  // not. The cast further down is defined because of this check.
  const bool fits = number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
  if (!fits) return Value::OutOfRange;  // "nan" too
  // A tiny number such as "1e-400" comes back as 0 or close to it, with ERANGE set. Without this
  // test that 0 would equal its own truncation and pass as whole.
  const bool underflow = errno == ERANGE && std::abs(number) < 1;
  if (underflow || number != std::trunc(number)) return Value::NotWhole;
  target = static_cast<int>(number);
  return Value::Taken;
}

// The word is a share, the setting a whole percentage cut towards zero: "0.125" becomes 12.5 and
// is stored as 12. Both noise settings get the same number, and neither changes when the word is
// refused.
Value read_noise(const char* word) {
  float share = 0;
  const Value value = read(word, share);
  if (value != Value::Taken) return value;
  const float percent = share * 100;
  // As a float, INT_MAX rounds up to 2147483648, so the comparison has to be strict for the cast
  // below to be defined. A product that overflowed to infinity fails it too.
  if (!(std::abs(percent) < static_cast<float>(std::numeric_limits<int>::max()))) return Value::OutOfRange;
  Brel.noise = Brel.init_noise = static_cast<int>(percent);
  return Value::Taken;
}

// Writes the same setting as "-heuristic" but lets through just 0 and 1. Starting from -1 leaves
// the setting alone when nothing was read; another whole number, such as 7, also leaves it alone,
// yet counts as Taken.
Value read_heuristic_switch(const char* word) {
  int choice = -1;
  const Value value = read(word, choice);
  if (choice == 0 || choice == 1) Brel.heuristic = choice;
  return value;
}

Value read_inconsistency_choice(const char* word) {
  const Value value = read(word, Brel.inc_choice_after_sol);
  Brel.inc_choice = Brel.inc_choice_after_sol;
  return value;
}

// Caps from above: 9 becomes 5, while a negative number stays as it is.
Value read_info_search(const char* word) {
  const Value value = read(word, Brel.info_search);
  Brel.info_search = std::min(Brel.info_search, kMaxInfoSearch);
  return value;
}

// `seed` already holds a number from the clock when the options are read. Once `seed_given` is
// true, a later word that cannot be read does not clear it.
Value read_seed(const char* word) {
  const Value value = read(word, seed);
  seed_given |= value == Value::Taken;
  return value;
}

[[noreturn]] void show_help() {
  vask_usage();
  end_run(ExitStatus::Finished);
}

// Combines what "-bestfirst" and "-onlyhill" set. A later "-nobestfirst" or "-numrun" overwrites
// its half of the choice, so the order on the command line matters.
void choose_best_first_only() {
  Brel.try_bestfirst = true;
  Brel.max_num_tries = 0;
}

struct Switch {
  std::initializer_list<std::string_view> names;
  void (*apply)();
};

struct ValueOption {
  std::initializer_list<std::string_view> names;
  Value (*apply)(const char* value);
};

// The lambdas capture nothing, which is what lets them convert to the plain function pointer in
// `Switch`. A name listed in kValueOptions as well would be found here first, and its value would
// not be consumed.
const Switch kSwitches[] = {
    // Which search runs on the first road.
    {{"-local"}, [] { Brel.search_mode = SearchMode::Local; }},
    {{"-esp"}, [] { Brel.esp_search = EspSearch::Local; }},
    {{"-hillesp"}, [] { Brel.esp_search = EspSearch::Forward; }},
    {{"-stoesp"}, [] { Brel.esp_search = EspSearch::Stochastic; }},
    {{"-tarqesp"}, [] { Brel.esp_search = EspSearch::OutsidePlanner; }},
    {{"-bestfirst"}, [] { Brel.try_bestfirst = true; }},
    {{"-nobestfirst"}, [] { Brel.try_bestfirst = false; }},
    {{"-onlybestfirst"}, choose_best_first_only},
    {{"-onlyhill"}, [] { Brel.max_num_tries = 0; }},
    // Grounding and output.
    {{"-inst_duplicate_param", "-same_objects"}, [] { Brel.same_objects = true; }},
    {{"-noout"}, [] { Brel.noout = true; }},
    {{"-validate"}, [] { Brel.validate = true; }},
    {{"--help"}, show_help},
    // The local search.
    {{"-AdvancedTime"}, [] { Brel.temporal_setting = TemporalSetting::InEstimatesToo; }},
    {{"-lowmemory"}, [] { Brel.lowmemory = true; }},
    {{"-total_time_goal"}, [] { Brel.total_time_goal = true; }},
    {{"-maximize"}, [] { Brel.maximize = true; }},
    {{"-dynamic_noise"}, [] { Brel.static_noise = false; }},
    {{"-lm_multilevel"}, [] { Brel.lm_multilevel = true; }},
    {{"-verifyinit"}, [] { Brel.verify_init = true; }},
    {{"-verifyAf"}, [] { Brel.verify_af = true; }},
    {{"-relaxed_examination"}, [] { Brel.relaxed_examination = true; }},
    {{"-ri_list"}, [] { Brel.ri_list = true; }},
    // Accepted for the sake of existing scripts.
    {{"-adaptfirst", "-fastadapt", "-verifyincchoice"}, [] {}},
};

// An entry that changes nothing still has to be here: its name is then known, and the word after
// it is skipped as a value.
const ValueOption kValueOptions[] = {
    // Files.
    {{"-p"}, [](const char* word) { return take(word, gcmd_line.path); }},
    {{"-o"}, [](const char* word) { return take(word, gcmd_line.ops_file_name); }},
    {{"-f"}, [](const char* word) { return take(word, gcmd_line.fct_file_name); }},
    {{"-P"}, [](const char* word) { return take(word, gcmd_line.plan_file_name); }},
    {{"-out"},
     [](const char* word) {
       gcmd_line.out_file_given = true;
       return take(word, gcmd_line.out_file_name);
     }},
    // Limits, traces and chance.
    {{"-cputime"}, [](const char* word) { return read(word, Brel.max_cputime); }},
    {{"-T"}, [](const char* word) { return read(word, gcmd_line.max_cpu_time); }},
    {{"-L"}, [](const char* word) { return read(word, gcmd_line.max_plan_length); }},
    {{"-info"}, [](const char* word) { return read(word, gcmd_line.display_info); }},
    {{"-info_search"}, read_info_search},
    {{"-v"},
     [](const char* word) {
       // "off" clears the flag and other words leave it as it was, so this option cannot switch it
       // back on.
       Brel.verbose &= std::string_view(word) != "off";
       return Value::Taken;
     }},
    {{"-seed"}, read_seed},
    // The local search.
    {{"-temporal"},
     [](const char* word) {
       Brel.temporal |= *word != '\0';  // any character, "0" too
       return Value::Taken;
     }},
    {{"-wcost"}, [](const char* word) { return read(word, Brel.weight_cost); }},
    {{"-wtime"}, [](const char* word) { return read(word, Brel.weight_time); }},
    {{"-heuristic"}, [](const char* word) { return read(word, Brel.heuristic); }},
    {{"-h"}, read_heuristic_switch},
    {{"-num_sol", "-n"}, [](const char* word) { return read(word, Brel.max_num_solutions); }},
    {{"-incchoice", "-ichoice", "-i_choice"}, read_inconsistency_choice},
    {{"-numtry", "-num_flips", "-search_steps"}, [](const char* word) { return read(word, Brel.max_num_flips); }},
    {{"-numrun", "-restarts", "-num_tries"}, [](const char* word) { return read(word, Brel.max_num_tries); }},
    {{"-noise"}, read_noise},
    {{"-advanced_temporal_setting"}, [](const char* word) { return read(word, Brel.advanced_temporal_setting); }},
    {{"-lagrange"}, [](const char* word) { return read(word, Brel.lagrange); }},
    {{"-lm_incrprec", "-l_rate+"}, [](const char* word) { return read(word, Brel.lm_incr_prec); }},
    {{"-lm_decrprec", "-l_rate-"}, [](const char* word) { return read(word, Brel.lm_decr_prec); }},
    {{"-criprecond"}, [](const char* word) { return read(word, Brel.cri_precond); }},
    {{"-evaluation_function"}, [](const char* word) { return read(word, Brel.evaluation_function); }},
    // Accepted for the sake of existing scripts.
    {{"-d", "-lm_incrme", "-lm_decrme"}, [](const char*) { return Value::Ignored; }},
};

// Null means carry on. That includes Ignored, so "-seed abc" passes without a message and the seed
// from the clock stays.
const char* refusal_of(Value value) {
  switch (value) {
    case Value::OutOfRange: return "Value out of range";
    case Value::NotWhole: return "Value not a whole number";
    case Value::Taken:
    case Value::Ignored: return nullptr;
  }
  return nullptr;
}

// Takes the table by reference so that its length N is kept and one function serves both tables.
// The first entry listing the word wins; null means there is none.
template <class Option, size_t N>
const Option* find_option(const Option (&options)[N], std::string_view word) {
  const Option* found =
      std::ranges::find_if(options, [&](const Option& option) { return contains(option.names, word); });
  return found == std::end(options) ? nullptr : found;
}

}  // namespace

// Words without a leading dash are skipped, not refused. The word after a value option is taken
// whatever it looks like: "-seed -5" reads -5, and "-o -f" makes "-f" the file name.
bool process_command_line(std::span<const char* const> words) {
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string_view word = words[i];
    if (!word.starts_with('-')) continue;
    if (const Switch* option = find_option(kSwitches, word)) {
      option->apply();
    } else if (const ValueOption* option = find_option(kValueOptions, word)) {
      // Advancing here keeps the loop from reading the value as an option. It also makes words[i -
      // 1] the option and words[i] the value in the message below.
      if (++i < words.size()) {
        if (const char* refusal = refusal_of(option->apply(words[i]))) {
          std::printf("\n %s: %s %s\n\n", refusal, words[i - 1], words[i]);
          return false;
        }
      } else if (word != "-h") {
        // No message is printed for a last option without its value. A lone "-h" at the end does
        // not get here and changes nothing.
        return false;
      }
    } else {
      std::printf("\n Unknown option: %s entered\n\n", words[i]);
      return false;
    }
  }
  // Done after the loop, so it holds whatever the words said: "-n 0" and "-n -3" both end as 1.
  Brel.max_num_solutions = std::max(Brel.max_num_solutions, 1);
  return true;
}

// Prints and returns. Its callers end the run, show_help() as Finished and end_with_usage() in
// main as Error.
void vask_usage() {
  std::printf("\n%s settings:\n", "Korvex-5");
  std::puts("-o <string>              specifies the file of the operators");
  std::puts("-f <string>              specifies the file of (init/goal) facts");
  std::puts("-p <string>              is put in front of the names of the domain, the problem and the input plan");
  std::puts("-out <string>            specifies the file name for computed plans; without it standard output, or");
  std::puts("                         for a few recognised domains PROBLEM.soln in the working directory");
  std::puts("-cputime <number>        specifies the maximum CPU-time (in seconds)");
  std::puts("-seed <number>           makes a run of the numeric road repeatable");
  std::puts("-validate                hands a plan of the action graph to $KORVEX_VALIDATOR_PATH");
  std::puts("-info_search 1           shows the domain's class, and why the plan check rejects a plan");
  std::puts("-local                   uses local search on action graphs, in the domains for which it exists");
  std::puts("--help                   shows this");
  std::puts("\nThe other options, the messages and the exit statuses: see man korvex, which is docs/korvex.1 in");
  std::puts("the source tree.\n");
}

}  // namespace korvex
