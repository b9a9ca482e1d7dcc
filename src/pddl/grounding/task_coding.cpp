/*
 * Walks the parsed operators, goal, initial facts and timed literals and replaces each name by its
 * number in the global tables, which must be filled beforehand. A `Scope` goes down the tree with
 * the walk: parameters and quantifiers push their variables onto it, and the place of a variable
 * becomes its number. The steps that code a whole piece of input set `coded_file` for as long as
 * they run, so that messages name the right file; `make_Fluent` and `make_ExpNode` use what is
 * set. Wrong symbols, arities and types end in `fail`, while a variable whose type has no number
 * only simplifies or drops the part that it belongs to.
 */
#include "pddl/grounding/task_coding.h"

#include <cstdio>

#include "pddl/grounding/dialect.h"
#include "pddl/grounding/initial_state.h"
#include "support/scoped_value.h"

namespace korvex {
namespace {

// The file whose text is being coded, which the messages of faulty declarations name.
FileKind coded_file = FileKind::Domain;

const char* coded_path() { return gparsed.path(coded_file).c_str(); }
const char* definition() { return coded_file == FileKind::Domain ? "domain definition" : "problem definition"; }

// A node without a timing of its own falls under the default and counts as at start.
Moments moments_of(const PlNode& node) {
  switch (node.timing) {
    case Timing::OverAll: return kOverAll;
    case Timing::AtEnd: return kAtEnd;
    default: return kAtStart;
  }
}

// The innermost variable of that name, or -1.
int find_variable(const Scope& scope, std::string_view name) {
  // Searching from the back lets an inner variable hide an outer one of the same name: in ?x ?y
  // ?x, the name ?x gives 2. The slot is signed so that a failed search can run down to -1.
  int slot = size_of(scope) - 1;
  while (slot >= 0 && scope[slot].name != name) --slot;
  return slot;
}

void declare(Scope& scope, const std::string& name, int type) {
  // Parameters, effect variables and quantified variables share one scope, so the limit applies to
  // all that are open at the same time, not to each list.
  require_room(size_of(scope), kMaxVars, "parameters", "MAX_VARS");
  scope.push_back({name, type});
}

// What the messages call an atom's symbol, and the atom itself.
struct Wording {
  const char* symbol;
  const char* atom;
};

// The argument at `place`, counted from 0. Without a `type` anything fits.
int code_argument(const TokenList& atom, int place, int type, const Scope& scope, Wording wording) {
  const char* symbol = atom.front().c_str();
  // The symbol itself is token 0, so argument 0 is token 1.
  const std::string& token = atom[place + 1];
  if (token.starts_with('?')) {
    const int slot = find_variable(scope, token);
    if (slot < 0) {
      fail("\n%s: undeclared variable %s in %s %s. check input files\n\n", coded_path(), token.c_str(), wording.atom,
           symbol);
    }
    // The whole type of the variable has to lie within the declared one. A variable of a supertype
    // is refused, even though some of its objects would fit.
    if (type != kNoType && !is_subtype(scope[slot].type, type)) {
      fail("\n%s: type of var %s does not match type of arg %d of %s %s\n\n", coded_path(), token.c_str(), place,
           wording.symbol, symbol);
    }
    // Objects and variables share the argument array. An object is stored under its plain number,
    // a variable in the form that `encode_variable` gives it.
    return encode_variable(slot);
  }
  const int object = position_in_constants_table(token);
  if (object < 0) {
    fail("\n%s: unknown constant %s in %s %s. check input files\n\n", coded_path(), token.c_str(), wording.atom,
         symbol);
  }
  if (type != kNoType && !gis_member(object, type)) {
    fail("\n%s: type mismatch: constant %s as arg %d of %s. check input files\n\n", coded_path(), token.c_str(), place,
         symbol);
  }
  return object;
}

Arguments code_arguments(const TokenList& atom, std::span<const int> types, const Scope& scope, Wording wording) {
  const int given = size_of(atom) - 1;
  Arguments args = {};
  // Stops at the shorter of the two lists, so neither is read past its end when the counts differ.
  // With 3 arguments given and 2 declared, two are coded and checked, and then the count is
  // reported; a bad name among those two is therefore reported first.
  for (int place = 0; place < std::min(given, size_of(types)); ++place) {
    args[place] = code_argument(atom, place, types[place], scope, wording);
  }
  if (given != size_of(types)) {
    fail("\n%s: %s %s is declared to have %d (not %d) arguments. check input files\n\n", coded_path(), wording.symbol,
         atom.front().c_str(), size_of(types), given);
  }
  return args;
}

Fact make_Fact(const TokenList& atom, const Scope& scope) {
  constexpr Wording kWording = {"predicate", "literal"};
  // Outside the numeric dialect equality is built in: it takes two arguments, and `kNoType` turns
  // off the type check for both. In the numeric dialect the name is looked up like any other
  // predicate.
  if (!in_numeric_dialect() && atom.front() == kEqualityName) {
    constexpr std::array kAnyPair = {kNoType, kNoType};
    if (size_of(atom) - 1 != size_of(kAnyPair)) {
      fail("\n%s: found eq - predicate with %d arguments. check input files\n\n", coded_path(), size_of(atom) - 1);
    }
    return {kEqualPredicate, code_arguments(atom, kAnyPair, scope, kWording)};
  }
  const int predicate = position_in_predicates_table(atom.front());
  if (predicate < 0) {
    fail("\n%s: undeclared predicate %s used in %s\n\n", coded_path(), atom.front().c_str(), definition());
  }
  return {predicate, code_arguments(atom, gpredicates[predicate].args_type, scope, kWording)};
}

WffNode make_Wff(const PlNode& node, Scope& scope);

WffNode make_quantifier(const PlNode& node, Scope& scope) {
  const TypedName& variable = node.parse_vars.front();
  if (find_variable(scope, variable.name) >= 0) {
    std::printf("\nwarning: var quantification of %s overwrites previous declaration\n\n", variable.name.c_str());
  }
  const int type = position_in_types_table(variable.type_name());
  if (type == kNoType) {
    std::printf("\nwarning: quantified var %s has unknown or empty type %s. simplifying.\n\n", variable.name.c_str(),
                variable.type_name().c_str());
    // With no object to take, All holds and Ex does not. The body is not coded at all in this
    // case.
    return truth_node(node.is(Connective::All));
  }
  // The number is read before `declare` pushes the variable, so it is the place that the variable
  // is about to get: under two parameters it is 2, and the body finds it there.
  WffNode wff{.connective = node.connective, .var = size_of(scope), .var_type = type, .var_name = variable.name};
  declare(scope, variable.name, type);
  wff.sons.push_back(make_Wff(node.son(), scope));
  // Restores the scope for the caller. Quantifiers that stand side by side thus use the same
  // number, and only nested ones count on.
  scope.pop_back();
  return wff;
}

WffNode make_Wff(const PlNode& node, Scope& scope) {
  if (node.is_quantifier()) return make_quantifier(node, scope);
  if ((node.is(Connective::And) || node.is(Connective::Or)) && node.sons.empty()) {
    if (in_numeric_dialect()) std::puts("\nwarning: empty con/disjunction in domain definition. simplifying.\n");
    // An empty conjunction is true and an empty disjunction false.
    return truth_node(node.is(Connective::And));
  }
  // The timing comes from this node alone; sons read theirs from their own nodes and do not
  // inherit it.
  WffNode wff{.connective = node.connective, .when = moments_of(node)};
  if (node.is(Connective::Atom)) {
    wff.fact = make_Fact(node.atom, scope);
  } else if (node.is(Connective::Comp)) {
    wff.comparison = std::make_shared<const Comparison>(
        Comparison{node.comp, make_ExpNode(node.lh(), scope), make_ExpNode(node.rh(), scope)});
  } else if (!node.is(Connective::True) && !node.is(Connective::False)) {
    for (const PlNode& son : node.sons) wff.sons.push_back(make_Wff(son, scope));
    // The sons are coded in the order of the text, so messages follow the file, and are turned
    // round only afterwards. Later stages see the last son first.
    std::ranges::reverse(wff.sons);
  }
  return wff;
}

void add_effect_literal(Effect& effect, const PlNode& node, const Scope& scope) {
  if (node.is(Connective::Nef)) {
    effect.numeric_effects.push_back(
        {node.neft, make_Fluent(node.lh().atom, scope), make_ExpNode(node.rh(), scope), moments_of(node)});
    return;
  }
  const bool negated = node.is(Connective::Not);
  const PlNode& atom = negated ? node.son() : node;
  // For a negated literal the timing is read from the Not node, not from the atom inside it.
  effect.effects.push_back({negated, make_Fact(atom.atom, scope), moments_of(node)});
  if (atom.is_equality()) fail("\n\n%s: equality in effect! check input files!\n\n", coded_path());
}

// Nothing when one of the effect's variables has no object to take.
std::optional<Effect> make_effect(const PlNode& quantified, Scope scope) {
  Effect effect;
  const PlNode* node = &quantified;
  // Peels off the nested All nodes, one variable each. Afterwards `node` is the inner node that
  // holds the condition and the literals.
  for (; node->is(Connective::All); node = &node->son()) {
    const TypedName& variable = node->parse_vars.front();
    const int type = position_in_types_table(variable.type_name());
    if (type == kNoType) {
      std::printf("\nwarning: effect parameter %s has unknown or empty type %s. skipping effect.\n\n",
                  variable.name.c_str(), variable.type_name().c_str());
      return std::nullopt;
    }
    if (find_variable(scope, variable.name) >= 0) {
      std::printf("\nwarning: effect parameter %s overwrites previous declaration\n\n", variable.name.c_str());
    }
    declare(scope, variable.name, type);
    effect.vars.push_back(scope.back());
  }
  // Has to follow the loop, since condition and literals may mention the effect's variables.
  effect.conditions = make_Wff(node->condition(), scope);
  for (const PlNode& literal : node->effect().sons) add_effect_literal(effect, literal, scope);
  std::ranges::reverse(effect.effects);
  std::ranges::reverse(effect.numeric_effects);
  return effect;
}

std::optional<Scope> make_parameters(const PlOperator& parsed) {
  Scope scope;
  for (const TypedName& parameter : parsed.params) {
    const int type = position_in_types_table(parameter.type_name());
    if (type == kNoType) {
      std::printf("\nwarning: parameter %s of op %s has unknown or empty type %s. skipping op", parameter.name.c_str(),
                  parsed.name.c_str(), parameter.type_name().c_str());
      return std::nullopt;
    }
    // A repeated name only gives a warning. Both parameters keep their places, and the name then
    // refers to the later one.
    if (find_variable(scope, parameter.name) >= 0) {
      std::printf("\nwarning: operator %s parameter %s overwrites previous declaration\n\n", parsed.name.c_str(),
                  parameter.name.c_str());
    }
    declare(scope, parameter.name, type);
  }
  return scope;
}

// Numbers, function heads and violation counts are dealt with in `make_ExpNode` before it asks
// here, so only operators have a case.
ExpKind arithmetic_kind(ParseExpKind kind) {
  switch (kind) {
    case ParseExpKind::UnaryMinus: return ExpKind::UnaryMinus;
    case ParseExpKind::Plus: return ExpKind::Plus;
    case ParseExpKind::Minus: return ExpKind::Minus;
    case ParseExpKind::Times: return ExpKind::Times;
    case ParseExpKind::Divide: return ExpKind::Divide;
    default: fail("\n\nmake expnode: wrong specifier %d", static_cast<int>(kind));
  }
}

FluentValue make_FluentValue(const PlNode& assignment) {
  const Fluent fluent = make_Fluent(assignment.lh().atom, {});
  // The value may be written as an expression. It is evaluated under an empty binding and must
  // come down to a number.
  const ExpNode value = instantiate_exp(make_ExpNode(assignment.rh(), {}), {});
  if (!value.is_number()) fail("\n%s: illegal initial state\n", coded_path());
  return {fluent, value.value};
}

}  // namespace

Fluent make_Fluent(const TokenList& head, const Scope& scope) {
  const int function = position_in_functions_table(head.front());
  if (function < 0) {
    fail("\n%s: undeclared function %s used in %s\n\n", coded_path(), head.front().c_str(), definition());
  }
  const Wording wording = {"function", in_numeric_dialect() ? "function" : "literal"};
  return {function, code_arguments(head, gfunctions[function].args_type, scope, wording)};
}

ExpNode make_ExpNode(const ParseExpNode& exp, const Scope& scope) {
  if (exp.kind == ParseExpKind::Number) return {.value = exp.number()};
  if (exp.kind == ParseExpKind::FunctionHead) {
    return {.kind = ExpKind::FunctionHead, .fluent = make_Fluent(exp.atom, scope)};
  }
  if (exp.kind == ParseExpKind::Violated) {
    const std::string function = violation_function(exp.atom.front());
    // If the function table lacks the name, a default node takes its place, which is a plain
    // number like the one in the first branch. Otherwise the name is wrapped as a function head
    // and coded by the call to itself.
    return position_in_functions_table(function) < 0 ? ExpNode{} : make_ExpNode(head_exp({function}), scope);
  }
  ExpNode node{.kind = arithmetic_kind(exp.kind)};
  // The sons keep their written order here, unlike those of a formula, because minus and divide
  // depend on it.
  for (const ParseExpNode& son : exp.sons) node.sons.push_back(make_ExpNode(son, scope));
  return node;
}

ExpNode code_problem_expression(const ParseExpNode& exp) {
  const ScopedValue coding(coded_file, FileKind::Problem);
  return make_ExpNode(exp, {});
}

void code_initial_state() {
  const ScopedValue coding(coded_file, FileKind::Problem);
  for (const PlNode& node : gparsed.gorig_initial_facts) {
    // In the initial state a Comp node is an assignment of a value to a function. Nodes that are
    // neither this nor an atom are passed over.
    if (node.is(Connective::Comp)) gfull_fluents_initial.push_back(make_FluentValue(node));
    if (!node.is(Connective::Atom)) continue;
    // Asked before the fact is added, while there is still room to refuse it.
    if (!in_numeric_dialect()) require_room(size_of(gfull_initial), kMaxInitialFacts, "initial facts", "MAX_INITIAL");
    add_initial_fact(make_Fact(node.atom, {}));
    if (node.is_equality()) fail("\n%s: equality in initial state! check input files.\n\n", coded_path());
  }
}

void code_goal() {
  const ScopedValue coding(coded_file, FileKind::Problem);
  // `make_Wff` needs a scope that it can push to. It starts empty because nothing is bound outside
  // the goal, and is empty again afterwards.
  Scope scope;
  ggoal = make_Wff(gparsed.gorig_goal_facts, scope);
}

bool code_operator(const PlOperator& parsed) {
  const ScopedValue coding(coded_file, parsed.stated_in);
  std::optional<Scope> scope = make_parameters(parsed);
  if (!scope) return false;
  // The scope is copied as the operator's variables first. Coding the precondition leaves it as it
  // was, so the effects below start from the parameters alone.
  Operator op{parsed.name, parsed.kind == OperatorKind::DerivedRule, parsed.number_of_real_params, *scope,
              make_Wff(parsed.preconds, *scope)};
  for (const PlNode& node : parsed.effects.sons) {
    // An effect that comes back empty is dropped on its own; the operator is still appended with
    // the rest.
    if (std::optional<Effect> effect = make_effect(node, *scope)) op.effects.push_back(std::move(*effect));
  }
  std::ranges::reverse(op.effects);
  append_operator(std::move(op));
  return true;
}

void code_timed_literals() {
  const ScopedValue coding(coded_file, FileKind::Problem);
  // The scope is empty, so a variable in such a literal ends in the message about undeclared
  // variables.
  for (TimedInitialLiteral& til : gparsed.gtils) til.fact = make_Fact(til.literal, {});
}

}  // namespace korvex
