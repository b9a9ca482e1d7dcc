// Derived atoms that stand for disjunctions, so that multiplying a condition out stays small.
// A disjunction under a universal quantifier, such as (forall (?i) (or (ready ?i) (tagged ?i))),
// multiplies out into one conjunction for each choice of a disjunct for every object, and one among
// many members of a conjunction repeats all others in each of its choices. Where that would pass
// `kMostConjunctions` or `kMostLiterals`, the disjunction, or the existential, gives way to an atom of
// a new predicate over its free variables, and a derived rule with it as its body adds that atom.
// Wherever else a condition would still pass them, under another disjunction, in an effect
// condition, or where several quantified choices meet, its widest parts give way in the same way,
// a universal quantifier keeping its place above the atom of its body. The rules are
// operators like those of declared derived predicates, so a plan never shows them, and the plan
// check, which replays the task as stated, never sees the atoms. The atom of an `over all` or
// `at end` condition is asked for at that moment, unless the condition is needed at end alone and the
// start of its own action may make a literal of it false: grounding and the search see a start give
// the atom through the rules, and grounding sees one take away every rule for an `over all` atom.
//
// Only the numeric front end closes states under rules of any shape, so `normalize_all_wffs` calls
// this on that road alone, before it normalises anything.
#pragma once

namespace korvex {

// A condition that multiplies out into more conjunctions or literals than these is named, however
// few the bindings of its operator.
inline constexpr double kMostConjunctions = 4096;
inline constexpr double kMostLiterals = 65536;

// The widest parts of a condition are named where its whole operator, once ground, would hold more
// conjunctions or literals than these. Grounding makes a copy for every binding of the parameters,
// whether the conditions read them or only the effects, and for every conjunction of the
// precondition; each copy holds every effect once for each binding of its own variables and each
// conjunction of its condition. A variable that a static atom reads is left out: most of its
// bindings are never made.
inline constexpr double kMostGroundConjunctions = 262144;
inline constexpr double kMostGroundLiterals = 262144;

// Names the disjunctions of the goal and of every operator's conditions that would multiply out
// into too many conjunctions, and appends their rules to `goperators`.
void name_large_disjunctions();

}  // namespace korvex
