// Trajectory constraints, and the records of preferences.
#include <utility>

#include "pddl/parser/rules.h"
#include "support/brel.h"
#include "support/containers.h"

namespace korvex {
namespace {

using enum TokenKind;

// Stands in for the preference name in records whose name came empty, and so becomes part of their
// marker names.
constexpr const char* kHardConstraint = "CONSTRAINTS";

struct ModalForm {
  TokenKind keyword;
  ConKind kind;
  int times;
};

// `at end` has no row because it is two words; read_modal tries it after the table.
constexpr ModalForm kModalForms[] = {
    {Always, ConKind::Always, 0},
    {Sometime, ConKind::Sometime, 0},
    {Within, ConKind::Within, 1},
    {AtMostOnce, ConKind::AtMostOnce, 0},
    {SometimeAfter, ConKind::SometimeAfter, 0},
    {SometimeBefore, ConKind::SometimeBefore, 0},
    {AlwaysWithin, ConKind::AlwaysWithin, 1},
    {HoldDuring, ConKind::HoldDuring, 2},
    {HoldAfter, ConKind::HoldAfter, 1},
};

double read_time(Reader& reader) { return number_exp(std::string(reader.expect(Number))).number(); }

// Numbers come first, then conditions: (hold-during 5 10 (p)) has times 2, so time1 is 5, time2 is
// 10 and cond1 is (p). The connective is set before has_two_conditions() is asked.
ConNode read_modal_arguments(Reader& reader, ConKind kind, int times) {
  ConNode node{.connective = kind};
  if (times >= 1) node.time1 = read_time(reader);
  if (times >= 2) node.time2 = read_time(reader);
  node.cond1 = read_formula(reader);
  if (node.has_two_conditions()) node.cond2 = read_formula(reader);
  return reader.closed(std::move(node));
}

ConNode read_modal(Reader& reader) {
  for (const ModalForm& form : kModalForms) {
    if (reader.accept_open(form.keyword)) return read_modal_arguments(reader, form.kind, form.times);
  }
  if (!reader.accept_open_word("AT") || !reader.accept_word("END")) reader.unknown_construct();
  return read_modal_arguments(reader, ConKind::AtEnd, 0);
}

// A conjunction or forall of what `read_member` reads, if one is at hand.
template <class ReadMember>
std::optional<ConNode> accept_group(Reader& reader, ReadMember read_member) {
  ConNode group{.connective = ConKind::And};
  if (reader.accept_open(And)) {
    while (!reader.sees(Close)) group.sons.push_back(read_member(reader));
  } else if (reader.accept_open(Forall)) {
    group = {.connective = ConKind::Forall, .vars = read_variables(reader)};
    const auto levels = reader.deepen(size_of(group.vars));
    const ScopedValue outer(reader.enclosing_variables);
    // The list must be extended before the member is read, because add_preference copies it as the
    // parameters of a preference met there.
    append(reader.enclosing_variables, group.vars);
    group.sons.push_back(read_member(reader));
  } else {
    return std::nullopt;
  }
  return reader.closed(std::move(group));
}

// A constraint without preferences. The numeric dialect lets it have one group, at the top.
ConNode read_plain_constraint(Reader& reader) {
  // Under the numeric dialect the members go straight to read_modal, which knows no `and` or
  // `forall`, so a nested group ends as an unknown construct. The other dialect recurses.
  auto group = accept_group(reader, reader.numeric() ? read_modal : read_plain_constraint);
  return group ? std::move(*group) : read_modal(reader);
}

ConNode read_constraint(Reader& reader) {
  // In the first dialect a conjunction that starts without a preference may hold none.
  const std::size_t known_preferences = gparsed.gloaded_preferences.size();
  bool plain_only = false;
  auto group = accept_group(reader, [&](Reader&) {
    ConNode member = plain_only ? read_plain_constraint(reader) : read_constraint(reader);
    // With 4 records known, a first member that adds none leaves 4, and the rest go to
    // read_plain_constraint, which takes no preferences. A first member that adds one makes it 5,
    // and the test can no longer hold in this group.
    plain_only = !reader.numeric() && gparsed.gloaded_preferences.size() == known_preferences;
    return member;
  });
  if (group) return std::move(*group);

  if (reader.in_problem() && reader.accept_open(Preference)) {
    std::string name = read_preference_name(reader);
    ConNode body = reader.closed(read_plain_constraint(reader));
    // The record takes its copy before `preferred` is set, so only the node returned to the
    // constraint tree gets the mark here.
    add_preference(reader, std::move(name), PrefSection::Constraints, body);
    body.preferred = true;
    return body;
  }
  ConNode constraint = read_modal(reader);
  // An empty name makes the record a hard one. The body of a preference goes through
  // read_plain_constraint instead, so it is not recorded a second time.
  if (reader.numeric()) add_preference(reader, {}, PrefSection::Constraints, constraint);
  return constraint;
}

// Names may end in digits, so P1 as number 23 and P12 as number 3 would share a marker.
std::string unused_marker_name(Reader& reader, const PrefNode& preference) {
  // Both would be _P123; the later one becomes _P123', and a further clash adds another quote.
  std::string name = '_' + preference.pref_name + std::to_string(preference.number);
  while (!reader.marker_names.insert(name).second) name += '\'';
  return name;
}

}  // namespace

std::string read_preference_name(Reader& reader) {
  return std::string(reader.sees(Name) ? reader.advance() : kAnonymousPreference);
}

int add_preference(Reader& reader, std::string pref_name, PrefSection section, ConNode body) {
  PrefNode& preference = gparsed.gloaded_preferences.emplace_back();
  // The number is the index in the list: with 3 records present the new one gets 3. That needs the
  // list oldest first, as load_file keeps it during reading.
  preference.number = size_of(gparsed.gloaded_preferences) - 1;
  preference.hard = pref_name.empty();
  preference.pref_name = preference.hard ? kHardConstraint : std::move(pref_name);
  preference.name = unused_marker_name(reader, preference);
  preference.section = section;
  if (reader.in_problem()) preference.stated_in = FileKind::Problem;
  preference.body = std::move(body);
  // Preconditions need reader.action to be set; elsewhere the variables of the enclosing foralls
  // become the parameters.
  if (section == PrefSection::Precondition) {
    preference.owner = reader.action->name;
  } else {
    preference.params = reader.enclosing_variables;
  }
  if (reader.numeric() && !preference.hard) Brel.preferences = true;
  return preference.number;
}

void read_constraints(Reader& reader) {
  ConNode constraint = read_constraint(reader);
  // The records made by add_preference already hold these constraints, so the tree is dropped.
  if (reader.numeric()) return;
  // A domain may be read twice, so its constraint replaces the list; a problem's is added behind
  // it.
  if (!reader.in_problem()) gparsed.gloaded_constraints.clear();
  gparsed.gloaded_constraints.push_back(std::move(constraint));
}

}  // namespace korvex
