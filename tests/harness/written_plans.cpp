/*
 * Reads short hand-written step lists into a WrittenPlan and prints such a plan one step to a
 * line, so that the same plan can serve the checks in this process and the checker that reads
 * files.
 */
#include "harness/written_plans.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "support/formatted.h"

namespace korvex::testing {

WrittenPlan plan_of(const std::string& text) {
  WrittenPlan plan;
  std::istringstream steps(text);
  for (std::string line; std::getline(steps, line, ';');) {
    WrittenStep step{.action = {}, .arguments = {}, .time = static_cast<double>(plan.size() + 1)};
    std::istringstream words(line);
    for (std::string word; words >> word;) {
      std::ranges::transform(word, word.begin(), ::toupper);
      // A number ahead of the action's name is the time, a later one the duration: "2 load ada 5"
      // gives time 2 and duration 5.
      if (!std::isalpha(word[0])) {
        (step.action.empty() ? step.time : step.duration) = std::stod(word);
      } else if (step.action.empty()) {
        step.action = word;
      } else {
        step.arguments.push_back(word);
      }
    }
    plan.push_back(step);
  }
  return plan;
}

std::string text_of(const WrittenPlan& plan) {
  std::string text;
  for (const WrittenStep& step : plan) {
    text += formatted("%.5f: (%s) [%.5f]\n", step.time, step.call().c_str(), step.duration);
  }
  return text;
}

}  // namespace korvex::testing
