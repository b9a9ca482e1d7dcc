/*
 * Looks up types, predicates and functions of the ground task by name pattern, numbers objects by
 * the digits in their names, and moves facts between the start state and a side list. The lookups
 * share one linear search that takes the first match; a name that matches nothing gives -1 or an
 * empty result.
 */
#include "partition/task_reading.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <utility>

#include "numfront/connectivity.h"
#include "pddl/grounding/initial_state.h"
#include "pddl/grounding/name_tables.h"

namespace korvex {
namespace {

template <class Entry>
int find_named(const std::vector<Entry>& entries, NamePattern name) {
  const auto found = std::ranges::find_if(entries, name, &Entry::name);
  return found == entries.end() ? -1 : static_cast<int>(found - entries.begin());
}

std::vector<int> objects_of(NamePattern type) {
  const int found = find_named(gtypes, type);
  return found < 0 ? std::vector<int>() : gtypes[found].consts;
}

// The test runs twice on each fact, once to copy and once to erase, so it must answer the same
// both times. Otherwise a fact would end up in both lists or in neither.
void move_facts(std::vector<int>& from, std::vector<int>& to, const WithdrawnFacts::Test& test) {
  std::ranges::copy_if(from, std::back_inserter(to), test);
  std::erase_if(from, test);
}

}  // namespace

std::optional<int> trailing_number(std::string_view name) {
  // For TRUCK12 the last non-digit is at 4, so the digits start at 5. A name without trailing
  // digits leaves an empty view, and from_chars then fails, as it does on a number too large for
  // an int.
  const std::string_view digits = name.substr(name.find_last_not_of("0123456789") + 1);
  int number = 0;
  if (std::from_chars(digits.data(), digits.data() + digits.size(), number).ec != std::errc()) return std::nullopt;
  return number;
}

Numbering::Numbering(std::vector<int> objects) : objects_(std::move(objects)), index_(gconstants.size(), -1) {
  // Objects without a number sort before the numbered ones, and equal numbers keep their given
  // order.
  std::ranges::stable_sort(objects_, {}, [](int object) { return trailing_number(gconstants[object]); });
  for (int i = 0; i < size(); ++i) index_[objects_[i]] = i;
}

Numbering::Numbering(NamePattern type) : Numbering(objects_of(type)) {}

int find_predicate(NamePattern name) { return find_named(gpredicates, name); }

int find_function(NamePattern name) { return find_named(gfunctions, name); }

std::span<const Fact> initial_facts(NamePattern predicate) {
  const int found = find_predicate(predicate);
  return found < 0 ? std::span<const Fact>() : ginitial_predicate[found];
}

bool is_fact_of(NamePattern predicate, int fact) { return predicate(ft_predicate_name(fact)); }

std::optional<int> first_precondition(const dis_ConConn& constraint, int achiever) {
  if (achiever >= constraint.n_all()) return std::nullopt;
  const std::vector<int>& needs = dis_gef_conn[constraint.achievers[achiever]].PC;
  return needs.empty() ? std::nullopt : std::optional(needs.front());
}

void WithdrawnFacts::withdraw(const Test& test) { move_facts(dis_ginitial_state.F, facts_, test); }

void WithdrawnFacts::put_back(const Test& test) { move_facts(facts_, dis_ginitial_state.F, test); }

}  // namespace korvex
