// The reader of the plan that `-P` names. A step is a line "START: (ACTION ARG ...) [DURATION]".
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <unordered_map>

#include "frontend/connectivity.h"
#include "localsearch/solutions/plan_actions.h"
#include "pddl/grounding/name_tables.h"
#include "pddl/names.h"
#include "pddl/parser/parser.h"
#include "support/brel.h"
#include "support/containers.h"
#include "support/fatal.h"

namespace korvex {
namespace {

// By "NAME ARG ARG".
using EffectsByName = std::unordered_map<std::string, int>;

// If several effects share an operator name, the one with the lowest number is kept, because
// `try_emplace` does not replace an entry.
EffectsByName name_effects() {
  EffectsByName effects;
  for (int effect = 0; effect < size_of(gef_conn); ++effect) effects.try_emplace(op_name(gef_conn[effect].op), effect);
  return effects;
}

// What is no finite number counts as 0.
double leading_number(const char* text) {
  // `strtof` skips leading blanks and stops at the first character that does not belong to the
  // number, so "12.5: (MOVE A)" gives 12.5. Text without a number gives 0.
  const float number = std::strtof(text, nullptr);
  return std::isfinite(number) ? number : 0;
}

// "NAME ARG ARG" from the text after a line's colon.
std::string read_call(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r(");
  if (first == std::string::npos) fail("init_act_vect: opname not found (not even '(' )\n");
  const std::size_t close = text.find(')', first);
  // Without a closing parenthesis the length is larger than the text and `substr` stops at its
  // end. That case is reported only after the name has been read.
  std::istringstream words(text.substr(first, close - first));
  std::string call;
  if (!(words >> call)) fail("init_act_vect: opname not found\n");
  if (close == std::string::npos) fail("init_act_vect: ')' not found\n");
  for (std::string word; words >> word; call += " " + word) {
    // An unknown constant ends the run, whereas a call of known constants that matches no effect
    // is only reported by `init_act_vect`.
    if (!contains(gconstants, word)) {
      fail("\n\nget_index_of_constant: constant name %s not found in params\n\n", word.c_str());
    }
  }
  return call;
}

// The bracket is looked for after the closing parenthesis. "(MOVE A B) [2.5]" gives 2.5, a missing
// or unclosed bracket gives 1, and an empty pair gives 0.
double read_duration(const std::string& text) {
  const std::size_t open = text.find('[', text.find(')'));
  const bool is_given = open != std::string::npos && text.find(']', open) != std::string::npos;
  return is_given ? leading_number(text.c_str() + open + 1) : 1;
}

PlanActions init_act_vect(std::istream& file) {
  const EffectsByName effects = name_effects();
  PlanActions plan;
  for (std::string line; std::getline(file, line);) {
    // Names are looked up in upper case, so the file may use either. The parameter is an `unsigned
    // char` because `toupper` is undefined for negative values.
    std::ranges::transform(line, line.begin(), [](unsigned char letter) { return std::toupper(letter); });
    const std::size_t colon = line.find(':');
    // Lines without a colon and those that start with a semicolon are skipped, so headers and
    // blank lines do no harm.
    if (line.starts_with(';') || colon == std::string::npos) continue;
    const std::string step = line.substr(colon + 1);
    if (const auto effect = effects.find(read_call(step)); effect != effects.end()) {
      // The lines need not be in order of time, as the insertion sorts them by start.
      store_action_vect(plan, effect->second, leading_number(line.c_str()), read_duration(step));
    } else {
      std::puts("\n\naction not found in gef_conns\n");
    }
  }
  return plan;
}

}  // namespace

// Replaces the stored plan and makes it the start of the tries. The length is the number of
// actions that were recognised, since `insert_plan` gives each action a level of its own.
void load_pddl2_plan(const std::string& path) {
  // A folder opens as a file would, and ends the run once it is read.
  const std::string* const text = input_text(path);
  if (text == nullptr) end_run(ExitStatus::InputLost, "\nBREL: can't find plan file %s ! \n\n", path.c_str());
  std::puts("\n Load input plan:");
  std::istringstream file(*text);
  stored_plan = init_act_vect(file);
  Brel.stored_plan_length = size_of(stored_plan);
  Brel.init_plan_method = StartPlan::Stored;

  std::puts("");
  for (const PlanAction& action : stored_plan) {
    std::printf("\n%5.2f: (", action.start);
    print_op_name(gef_conn[action.effect].op);
    std::printf(") [%5.2f ]", action.duration);
  }
  std::puts("\n");
}

}  // namespace korvex
