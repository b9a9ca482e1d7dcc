/*
 * Writes formulas, operators and templates as text, from the records themselves and the global
 * type, predicate and constant tables, and changes none of them. Formulas are printed by
 * recursion: `print_Wff` picks a helper by connective, and the helper calls it back for the sons
 * with a deeper indent. The operator printers share the helpers for variables, atom lists and
 * effects. Effect variables are numbered on from the parameters of their operator, so the caller
 * of those helpers passes the first free number.
 */
#include "pddl/grounding/record_printers.h"

#include <cstdio>

#include "pddl/names.h"

namespace korvex {
namespace {

// As wide as the openers `A(  `, `(   ` and `NOT(`, so the first son starts in the column that it
// is given as its indent, provided the parent started in its own.
constexpr int kIndentStep = 4;

void print_closing(int indent) { std::printf("%*s)\n", indent, ""); }

void print_junction(const WffNode& wff, int indent) {
  const bool conjunction = wff.is(Connective::And);
  std::printf(conjunction ? "A(  " : "O(  ");
  for (const WffNode& son : wff.sons) {
    // Printing a son ends its line, so the connector opens a new line and has to bring the indent
    // itself. The first son is told by its address and gets no connector, because it stands on the
    // line of the opener.
    if (&son != wff.sons.data()) std::printf("%*s%s ", indent, "", conjunction ? "AND" : "OR");
    print_Wff(son, indent + kIndentStep);
  }
  print_closing(indent);
}

void print_quantifier(const WffNode& wff, int indent) {
  // Both formats take the same three arguments in the same order, so one call serves both. The
  // temporary strings live until `printf` returns.
  std::printf(wff.is(Connective::All) ? "ALL x%d (%s): %s\n" : "EX  x%d (%s) : %s\n", wff.var,
              std::string(wff.var_name).c_str(), type_string(wff.var_type).c_str());
  std::printf("%*s(   ", indent, "");
  print_Wff(wff.sons.front(), indent + kIndentStep);
  print_closing(indent);
}

void print_negation(const WffNode& negated, int indent) {
  const bool atom = negated.is(Connective::Atom);
  std::printf(atom ? "NOT " : "NOT(");
  print_Wff(negated, indent + kIndentStep);
  // Puts the bracket under the one in `NOT(`, which is that text's fourth character: with indent 4
  // it goes to column 7, counted from 0. A negated atom opens no bracket and so closes none.
  if (!atom) print_closing(indent + kIndentStep - 1);
}

void print_variable(int number, const Variable& var) {
  std::printf("\nx%d (%s) of type %s", number, std::string(var.name).c_str(), type_string(var.type).c_str());
}

// `first_var` is a copy that counts up here: from 2 with two types it prints x2 and x3, and the
// caller's number stays as it was.
void print_var_types(int first_var, const std::vector<int>& types) {
  for (const int type : types) std::printf("\nx%d of type %s", first_var++, type_string(type).c_str());
}

void print_atoms(const char* title, const std::vector<TimedFact>& atoms) {
  std::printf("%s\n", title);
  for (const TimedFact& atom : atoms) std::puts(fact_string(atom.fact).c_str());
}

void print_effects(int first_var, std::span<const Effect> effects) {
  std::printf("\n\nEffects:");
  for (int number = 0; const Effect& effect : effects) {
    // Removed variables are left out of the count and the listing but keep their numbers. With
    // `first_var` 2 and three variables, the middle one removed, this prints 2 parameters and then
    // x2 and x4.
    const auto used = std::ranges::count(effect.vars, false, &Variable::removed);
    std::printf("\n\neffect %d, parameters %td", number++, used);
    for (int i = 0; i < size_of(effect.vars); ++i) {
      if (!effect.vars[i].removed) print_variable(first_var + i, effect.vars[i]);
    }
    std::printf("\nConditions\n");
    print_Wff(effect.conditions, 0);
    std::printf("\nEffect Literals");
    for (const Literal& literal : effect.effects) {
      std::printf("\n%s%s", literal.negated ? "NOT " : "", fact_string(literal.fact).c_str());
    }
  }
}

// Serves normalized operators and pseudo actions alike, since `PseudoActionEffect` is another name
// for `NormEffect`.
void print_effect_atoms(const char* title, const NormEffect& effect) {
  print_atoms(title, effect.conditions.facts);
  print_atoms("\nAdds", effect.adds);
  print_atoms("\nDels", effect.dels);
}

void print_binding_and_preconds(const Operator& op, Binding binding, const Conjunction& preconds) {
  // The binding gives the object and the operator's variable at the same place gives the type, so
  // the binding must not be longer than `op.vars`.
  for (int i = 0; i < size_of(binding); ++i) {
    std::printf("\nx%d = %s of type %s", i, gconstants[binding[i]].c_str(), type_string(op.vars[i].type).c_str());
  }
  print_atoms("\nPreconds:", preconds.facts);
}

}  // namespace

// An inertia type is recognised first, then a plain one, which has no members. Members of an
// intersection are named by recursion, so two plain types a and b give `INTERSECTED TYPE (a and
// b)`.
std::string type_string(int type) {
  const TypeEntry& entry = gtypes[type];
  if (entry.predicate != kNoPredicate) return "UNARY INERTIA TYPE (" + gpredicates[entry.predicate].name + ")";
  if (entry.intersection.empty()) return entry.name;
  std::string members;
  for (const int member : entry.intersection) members += (members.empty() ? "" : " and ") + type_string(member);
  return "INTERSECTED TYPE (" + members + ")";
}

void print_Fact(const Fact& fact) { std::printf("%s", fact_string(fact).c_str()); }

void print_Wff(const WffNode& wff, int indent) {
  switch (wff.connective) {
    case Connective::True: std::puts("(TRUE)"); break;
    case Connective::False: std::puts("(FALSE)"); break;
    case Connective::Atom:
      print_Fact(wff.fact);
      // A negative predicate number is no index into `gpredicates`, so it is ruled out before the
      // lookup. `puts` ends the line in either case, which the callers rely on.
      std::puts(wff.fact.predicate >= 0 && gpredicates[wff.fact.predicate].is_twin() ? " - translation NOT" : "");
      break;
    case Connective::Not: print_negation(wff.sons.front(), indent); break;
    case Connective::All:
    case Connective::Ex: print_quantifier(wff, indent); break;
    default: print_junction(wff, indent);
  }
}

void print_Operator(const Operator& op) {
  std::printf("\n\n----------------Operator %s, translated form, step 1--------------\n", op.name.c_str());
  for (int i = 0; i < size_of(op.vars); ++i) {
    print_variable(i, op.vars[i]);
    // Unlike in the effects, a removed parameter is listed too, with a mark.
    std::printf(", removed ? %s", op.vars[i].removed ? "YES" : "NO");
  }
  std::printf("\ntotal params %d, real params %d\n\nPreconds:\n", size_of(op.vars), op.number_of_real_params);
  print_Wff(op.preconds, 0);
  print_effects(size_of(op.vars), op.effects);
}

void print_NormOperator(const NormOperator& op) {
  std::printf("\n\n----------------Operator %s, normalized form--------------\n", op.op->name.c_str());
  print_var_types(0, op.var_types);
  std::printf("\n\n0 vars removed from original operator:");
  print_atoms("\nPreconds:", op.preconds.facts);
  std::printf("\n\nEffects:");
  for (int number = 0; const NormEffect& effect : op.effects) {
    std::printf("\n\neffect %d, parameters %d", number++, size_of(effect.var_types));
    // Every effect starts again at the number after the operator's own variables: with two of
    // those, the first variable of each effect is x2.
    print_var_types(size_of(op.var_types), effect.var_types);
    print_effect_atoms("\nConditions", effect);
  }
}

// The record holds only the preconditions, so the caller has to pass the effects that belong to
// the same operator.
void print_MixedOperator(const MixedOperator& mixed, std::span<const Effect> effects) {
  std::printf("\n\n----------------Operator %s, mixed form--------------\n", mixed.op->name.c_str());
  print_binding_and_preconds(*mixed.op, mixed.inst_table, mixed.preconds);
  print_effects(size_of(mixed.inst_table), effects);
}

void print_PseudoAction(const PseudoAction& action) {
  std::printf("\n\n----------------Pseudo Action %s--------------\n", action.op->name.c_str());
  print_binding_and_preconds(*action.op, action.inst_table, action.preconds);
  std::printf("\n\nEffects:");
  for (int number = 0; const PseudoActionEffect& effect : action.effects) {
    std::printf("\n\neffect %d", number++);
    print_effect_atoms("\n\nConditions", effect);
  }
}

}  // namespace korvex
