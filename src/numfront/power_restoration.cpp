/*
 * Checks by shape that a parsed domain is the expected one, then edits `gparsed` in place so that
 * conditions, rules and goal can use NOT-CLOSED, NOT-UNSAFE and NOT-AFFECTED as positive atoms.
 * NOT-CLOSED is an ordinary fact that the start and the actions keep as the opposite of CLOSED,
 * while new rules derive the other two. The edits reach into formulas by fixed places without
 * looking, so they count on the check having passed.
 */
#include "numfront/power_restoration.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>

namespace korvex {
namespace {

using enum Connective;

// Places in the precondition of an action that opens or closes a device.
constexpr std::size_t kDeviceState = 1;
constexpr std::size_t kNothingAffected = 2;

TypedName device(const char* variable) { return {variable, {"DEVICE"}}; }
TypedName side(const char* variable) { return {variable, {"SIDE"}}; }
TypedName line(const char* variable) { return {variable, {"LINE"}}; }

PlNode negated(TokenList atom) { return formula_node(Not, atom_node(std::move(atom))); }
PlNode implies(TokenList atom, PlNode then) { return formula_node(Or, negated(std::move(atom)), std::move(then)); }
PlNode forall(TypedName variable, PlNode body) { return quantifier_node(All, {std::move(variable)}, std::move(body)); }

bool is_atom(const PlNode& node, const TokenList& atom) { return node.is(Atom) && node.atom == atom; }
bool is_negated(const PlNode& node, const TokenList& atom) { return node.is(Not) && is_atom(node.son(), atom); }

bool declares(const ParsedTask& domain, std::string_view predicate, const TokenList& types) {
  return std::ranges::any_of(domain.gparse_predicates, [&](const Declaration& declared) {
    return declared.name == predicate && std::ranges::equal(declared.args, types, {}, &TypedName::type_name);
  });
}

bool has_expected_declarations(const ParsedTask& domain) {
  const auto is_constant = [&](const TypedName& wanted) {
    return std::ranges::any_of(domain.gparse_constants, [&](const TypedName& constant) {
      return constant.name == wanted.name && constant.type == wanted.type;
    });
  };
  // The rewriting declares these three itself, so a domain that already has one of the names is
  // turned down.
  const auto is_complement = [](const Declaration& predicate) {
    return predicate.name == "NOT-CLOSED" || predicate.name == "NOT-UNSAFE" || predicate.name == "NOT-AFFECTED";
  };
  return is_constant(device("EARTH")) && is_constant(side("SIDE1")) && is_constant(side("SIDE2")) &&
         declares(domain, "CLOSED", {"DEVICE"}) && declares(domain, "BREAKER", {"DEVICE"}) &&
         declares(domain, "AFFECTED", {"DEVICE"}) && declares(domain, "UNSAFE", {"DEVICE", "SIDE"}) &&
         declares(domain, "FAULTY", {"LINE"}) && declares(domain, "EXT", {"LINE", "DEVICE", "SIDE"}) &&
         declares(domain, "CON", {"DEVICE", "SIDE", "DEVICE", "SIDE"}) &&
         std::ranges::none_of(domain.gparse_predicates, is_complement);
}

bool is_over_all_devices(const PlNode& node) {
  return node.is(All) && node.parse_vars.size() == 1 && node.parse_vars.front().name == "?B";
}

// (and _ STATE (forall (?b) (not (affected ?b))) ...), with an effect that reverses the state.
bool has_switching_shape(const PlOperator& action, bool closes) {
  const TokenList closed = {"CLOSED", "?X"};
  const std::vector<PlNode>& conditions = action.preconds.sons;
  // Places 1 and 2 are read below, so at least three conditions must be there.
  if (!action.preconds.is(And) || conditions.size() <= kNothingAffected) return false;
  return is_over_all_devices(conditions[kNothingAffected]) &&
         is_negated(conditions[kNothingAffected].son(), {"AFFECTED", "?B"}) &&
         is_negated(closes ? conditions[kDeviceState] : action.effects, closed) &&
         is_atom(closes ? action.effects : conditions[kDeviceState], closed);
}

// (forall (?b) (when _ (not (closed ?b))))
bool has_waiting_shape(const PlOperator& action) {
  const PlNode& effect = action.effects;
  return is_over_all_devices(effect) && effect.son().is(When) && is_negated(effect.son().effect(), {"CLOSED", "?B"});
}

// Any other action might change CLOSED without its complement.
bool has_expected_shape(const PlOperator& op) {
  // A rule passes unread, since the rewriting adds rules and edits none.
  if (op.kind == OperatorKind::DerivedRule) return true;
  if (op.name == "WAIT") return has_waiting_shape(op);
  return (op.name == "OPEN" || op.name == "CLOSE") && has_switching_shape(op, op.name == "CLOSE");
}

void add_new_predicates() {
  std::vector<Declaration>& predicates = gparsed.gparse_predicates;
  predicates.insert(
      predicates.begin(),
      {{"NOT-AFFECTED", {device("?X")}}, {"NOT-UNSAFE", {device("?X"), side("?SX")}}, {"NOT-CLOSED", {device("?X")}}});
}

// The old effect becomes the first son of the new conjunction, so everything inside it stands one
// level deeper afterwards.
void extend(PlNode& effect, PlNode literal) { effect = formula_node(And, std::move(effect), std::move(literal)); }

void add_negated_effects_preconds() {
  const TokenList not_closed = {"NOT-CLOSED", "?X"};
  for (PlOperator& op : gparsed.gloaded_ops) {
    std::vector<PlNode>& conditions = op.preconds.sons;
    if (op.name == "WAIT") {
      // Reaches through the `forall` and the `when`: (not (closed ?b)) becomes (and (not (closed
      // ?b)) (not-closed ?b)), so a device that opens by waiting gets both changes under the same
      // condition.
      extend(op.effects.sons.front().sons.back(), atom_node({"NOT-CLOSED", "?B"}));
    } else if (op.name == "CLOSE" || op.name == "OPEN") {
      conditions[kNothingAffected].sons.front() = atom_node({"NOT-AFFECTED", "?B"});
      // OPEN asks for CLOSED itself, a positive atom, and keeps it.
      if (op.name == "CLOSE") conditions[kDeviceState] = atom_node(not_closed);
      extend(op.effects, op.name == "CLOSE" ? negated(not_closed) : atom_node(not_closed));
    }
  }
}

// Power that enters ?X at `entry` meets no fault behind its other side.
PlNode safe_behind(const char* entry, const char* exit) {
  // With entry SIDE1 and exit SIDE2, an ?SX of SIDE1 demands that no line at the exit is faulty
  // and, where there is such a line, that each device side connected to the exit is NOT-UNSAFE.
  // With an ?SX of SIDE2 the outer implication holds at once.
  PlNode neighbours_safe =
      forall(device("?Y"),
             forall(side("?SY"), implies({"CON", "?X", exit, "?Y", "?SY"}, atom_node({"NOT-UNSAFE", "?Y", "?SY"}))));
  PlNode line_safe = formula_node(And, negated({"FAULTY", "?L"}), std::move(neighbours_safe));
  return implies({std::string(kEqualityName), "?SX", entry},
                 forall(line("?L"), implies({"EXT", "?L", "?X", exit}, std::move(line_safe))));
}

// Each rule goes to the front, so the one added last stands first, and it takes the next number
// after the rules already counted.
void add_rule(const char* predicate, TypedList params, PlNode body) {
  gparsed.gloaded_ops.insert(gparsed.gloaded_ops.begin(),
                             rule_operator(++gparsed.gnum_deripreds, predicate, std::move(params), std::move(body)));
}

void add_new_derived_predicates() {
  // A device that is no breaker is NOT-AFFECTED outright; a breaker needs every side to be
  // NOT-UNSAFE.
  add_rule("NOT-AFFECTED", {device("?X")},
           implies({"BREAKER", "?X"}, forall(side("?SX"), atom_node({"NOT-UNSAFE", "?X", "?SX"}))));
  // An open device is NOT-UNSAFE outright. For a closed one both halves are asked, but only the
  // half whose entry is ?SX can fail. The rule rests on itself through the connected devices.
  add_rule("NOT-UNSAFE", {device("?X"), side("?SX")},
           formula_node(Or, atom_node({"NOT-CLOSED", "?X"}),
                        formula_node(And, safe_behind("SIDE1", "SIDE2"), safe_behind("SIDE2", "SIDE1"))));
}

void add_open_devices() {
  std::vector<PlNode>& facts = gparsed.gorig_initial_facts;
  // These are views into the facts, so `facts` must not change before the last look-up; the new
  // facts wait in `open` until then.
  std::unordered_set<std::string_view> closed;
  for (const PlNode& fact : facts) {
    if (fact.is(Atom) && fact.atom.front() == "CLOSED") closed.insert(fact.atom.back());
  }
  std::vector<PlNode> open;
  for (const TypedName& object : gparsed.gparse_objects) {
    if (object.type.front() == "DEVICE" && !closed.contains(object.name)) {
      open.push_back(atom_node({"NOT-CLOSED", object.name}));
    }
  }
  open.push_back(atom_node({"NOT-CLOSED", "EARTH"}));
  // They go in front in reverse order: with B1 closed and B2 and B3 open, the facts begin with
  // those for EARTH, B3, B2.
  facts.insert(facts.begin(), open.rbegin(), open.rend());
}

// (forall (?v) (not (affected ?v)))
bool wants_nothing_affected(const PlNode& goal) {
  if (!goal.is(All) || !goal.son().is(Not)) return false;
  const PlNode& atom = goal.son().son();
  return atom.is(Atom) && atom.atom.front() == "AFFECTED";
}

void rewrite_goal() {
  std::vector<PlNode>& goals = gparsed.gorig_goal_facts.sons;
  const auto goal = std::ranges::find_if(goals, wants_nothing_affected);
  // Only direct sons of the goal are searched, and the first match alone is rewritten; a goal of
  // another form stays as it is.
  if (goal == goals.end()) return;
  TokenList atom = goal->son().son().atom;
  atom.front() = "NOT-AFFECTED";
  goal->sons.front() = atom_node(std::move(atom));
}

}  // namespace

bool has_power_restoration_shape(const ParsedTask& domain) {
  return domain.gnum_deripreds > 0 && has_expected_declarations(domain) &&
         std::ranges::all_of(domain.gloaded_ops, has_expected_shape);
}

// This can run once only: afterwards the complements are declared, and the shape test fails.
void rewrite_power_restoration() {
  add_new_predicates();
  add_negated_effects_preconds();
  add_new_derived_predicates();
  add_open_devices();
  rewrite_goal();
}

}  // namespace korvex
