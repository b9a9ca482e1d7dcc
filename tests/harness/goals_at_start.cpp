/*
 * Edits PDDL tasks as text, and checks that a goal which already holds at the start is solved by
 * an empty plan. Small helpers cut parenthesised lists out of a text as views, so the string
 * behind a view must outlive it. Initial facts are filtered by the predicate names found in the
 * domain's effects, and are then written back as goals, with each resulting task going through
 * IsSolvedAs.
 */
#include "harness/goals_at_start.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "harness/classified.h"

namespace korvex::testing {
namespace {

std::string lowered(std::string_view text) {
  std::string result(text);
  // The parameter is unsigned because std::tolower is undefined for negative values other than
  // EOF.
  std::ranges::transform(result, result.begin(), [](unsigned char c) { return std::tolower(c); });
  return result;
}

// Lowered, and without comments, so that a parenthesis is always one of the text's own.
std::string plain(std::string_view text) {
  std::string result;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Jumps to the line break that ends the comment and keeps it, so the words on either side stay
    // apart. A comment that ends the text without a line break gives npos, and the next line stops
    // the loop.
    if (text[i] == ';') i = text.find('\n', i);
    if (i == std::string_view::npos) break;
    result += text[i];
  }
  return lowered(result);
}

// The list that opens at `open`, up to the parenthesis that closes it.
std::string_view list_at(std::string_view text, std::size_t open) {
  int depth = 0;
  for (std::size_t i = open; i < text.size(); ++i) {
    if (text[i] == '(') ++depth;
    // The depth drops only at a closing parenthesis. For "(a (b)) c" it goes 1, 2, 1, 0, and "(a
    // (b))" is returned.
    if (text[i] == ')' && --depth == 0) return text.substr(open, i + 1 - open);
  }
  return text.substr(open);
}

// The lists directly inside `list`.
std::vector<std::string_view> members(std::string_view list) {
  std::vector<std::string_view> parts;
  // Starts at 1 to step over the list's own parenthesis. An empty view, as from a missing section,
  // gives no parts.
  for (std::size_t i = 1; i < list.size(); ++i) {
    if (list[i] != '(') continue;
    parts.push_back(list_at(list, i));
    // Skips the whole part just taken, so lists nested in it are not reported: "(and (p a) (not
    // (q)))" gives "(p a)" and "(not (q))".
    i += parts.back().size() - 1;
  }
  return parts;
}

// The first `count` words of a list.
Words words_of(std::string_view list, std::size_t count) {
  Words words;
  std::size_t place = 1;
  while (words.size() < count) {
    place = list.find_first_not_of(" \t\r\n", place);
    // A nested list ends the words, so "(at 5 (p))" gives "at" and "5" even if more are asked for.
    if (place == std::string_view::npos || list[place] == '(' || list[place] == ')') break;
    const std::size_t end = list.find_first_of(" \t\r\n()", place);
    words.emplace_back(list.substr(place, end - place));
    place = end;
  }
  return words;
}

// A timed literal, "(at 5 (p))", is no fact of the initial state.
bool is_fact(std::string_view entry) {
  const Words head = words_of(entry, 2);
  if (head.empty() || head[0] == "=") return false;
  // Only a digit after "at" marks a timed literal, so a fact such as "(at truck depot)" is kept.
  return !(head[0] == "at" && head.size() == 2 && std::isdigit(static_cast<unsigned char>(head[1][0])));
}

void collect_named(std::string_view effect, std::set<std::string>& predicates) {
  static const std::set<std::string> kConnectives = {"and",    "not",      "when",     "forall",   "over",
                                                     "assign", "increase", "decrease", "scale-up", "scale-down"};
  const Words head = words_of(effect, 2);
  // "at" can be a time specifier or a predicate. "(at start (p))" is the former, while "(at ?x
  // ?y)" adds "at" to the set.
  const bool is_timed = !head.empty() && head[0] == "at" && (head.size() < 2 || head[1] == "start" || head[1] == "end");
  if (!head.empty() && !is_timed && !kConnectives.contains(head[0]) && !head[0].starts_with('?')) {
    predicates.insert(head[0]);
  }
  // Descends into every nested list, so function names in numeric effects are collected as well.
  // Their "=" entries in the initial state are already dropped by is_fact.
  for (const std::string_view part : members(effect)) collect_named(part, predicates);
}

std::string_view section(std::string_view text, std::string_view name) {
  const std::size_t found = text.find("(" + std::string(name));
  return found == std::string_view::npos ? std::string_view() : list_at(text, found);
}

}  // namespace

Task with_goal(const Task& task, std::string_view goal) {
  const std::size_t found = task.problem.find("(:goal");
  EXPECT_NE(found, std::string::npos) << "no goal in\n" << task.problem;
  // The function returns a value, so it cannot use ASSERT_NE. It hands back the unchanged task
  // after the reported failure.
  if (found == std::string::npos) return task;
  std::string problem = task.problem;
  // The size of the old goal is computed before replace changes the string that the view points
  // into.
  problem.replace(found, list_at(problem, found).size(), "(:goal " + std::string(goal) + ")");
  return {task.domain, problem};
}

Task without_metric(const Task& task) {
  const std::size_t found = task.problem.find("(:metric");
  EXPECT_NE(found, std::string::npos) << "no metric in\n" << task.problem;
  if (found == std::string::npos) return task;
  std::string problem = task.problem;
  problem.erase(found, list_at(problem, found).size());
  return {task.domain, problem};
}

Words initial_facts(const Task& task) {
  const std::string problem = plain(task.problem);
  Words facts;
  for (const std::string_view entry : members(section(problem, ":init"))) {
    // The entry is a view into the local text, so an owned string is stored.
    if (is_fact(entry)) facts.emplace_back(entry);
  }
  return facts;
}

Words initial_facts_steps_change(const Task& task) {
  const std::string domain = plain(task.domain);
  std::set<std::string> changed;
  for (std::size_t found = domain.find(":effect"); found != std::string::npos;
       found = domain.find(":effect", found + 1)) {
    const std::size_t open = domain.find('(', found);
    if (open != std::string::npos) collect_named(list_at(domain, open), changed);
  }
  Words facts = initial_facts(task);
  // Taking word 0 needs a fact with a head, which is_fact has ensured.
  std::erase_if(facts, [&](const std::string& fact) { return !changed.contains(words_of(fact, 1)[0]); });
  return facts;
}

void expect_empty_plan_for_goals_at_start(DomainClass domain_class, const Task& task) {
  Words facts = initial_facts_steps_change(task);
  if (facts.empty()) facts = initial_facts(task);  // where steps only add, the goal is one that always holds
  // Fatal, because front() below needs at least one fact.
  ASSERT_FALSE(facts.empty()) << "no initial fact in\n" << task.problem;
  std::string all = "(and";
  for (const std::string& fact : facts) all += " " + fact;
  // For "(p a)" and "(q)" the goals tried are "(p a)" and "(and (p a) (q))".
  for (const std::string& goal : {facts.front(), all + ")"}) expect_empty_plan_for_goal(domain_class, task, goal);
}

void expect_empty_plan_for_goal(DomainClass domain_class, const Task& task, std::string_view goal) {
  Outcome outcome;
  EXPECT_TRUE(IsSolvedAs(domain_class, with_goal(task, goal), &outcome)) << goal;
  // Without a plan the header is empty, which does not equal 0, so this fails as well.
  EXPECT_EQ(outcome.header("NrActions"), 0) << goal << "\n" << outcome.plan.value_or("no plan");
}

}  // namespace korvex::testing
