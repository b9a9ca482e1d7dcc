// The ground task between the templates and the connectivity graph. It is collected with its numeric
// parts as expression trees; linear normal form replaces those by sums, and the connectivity graph
// then uses it up.
#pragma once

#include <string_view>
#include <vector>

#include "numfront/effect_timing.h"
#include "numfront/metric.h"
#include "pddl/grounding/reachability.h"
#include "support/brel.h"

namespace korvex {

// `lh` is above `rh`, or at least `rh`. The constant of `lh` is 0.
struct LinearComparison {
  Comparator comp = Comparator::GreaterEqual;
  LinearSum lh;
  float rh = 0;
};

// A conjunction of comparisons: in `stated` before linear normal form, in `lnf` after it.
struct NumericConditions {
  std::vector<Comparison> stated;
  std::vector<LinearComparison> lnf;
};

template <class Value>
struct FluentChange {
  NumericEffectKind neft = NumericEffectKind::Assign;
  int fl = 0;
  Value rh;
};

using LinearEffect = FluentChange<LinearSum>;

struct dis_ActionEffect {
  ActionEffect facts;  // a fact may be listed more than once
  NumericConditions numeric_conditions;
  std::vector<FluentChange<ExpNode>> numeric_effects;  // before linear normal form
  std::vector<LinearEffect> lnf_effects;               // after it; none when the effect is illegal
  std::vector<TimedUse> fluent_uses;
  bool illegal = false;  // it would leave a fluent without a value, or give it two
  int origin = 0;        // see `NormEffect`
  float cost = 0;

  bool is_conditional() const {
    return !facts.conditions.empty() || !numeric_conditions.stated.empty() || !numeric_conditions.lnf.empty();
  }
};

struct dis_Action {
  std::string_view name;  // empty for a goal action
  std::vector<int> name_inst_table;
  std::vector<GroundLiteral> preconds;
  NumericConditions numeric_preconds;
  std::vector<TimedUse> fluent_uses;  // of the precondition
  std::vector<dis_ActionEffect> effects;
};

// In the order of the ground operators.
inline std::vector<dis_Action> dis_gactions;

inline std::vector<int> dis_glogic_goal;
inline NumericConditions dis_gnumeric_goal;

// Whether the effects of an action that have the same condition become one.
inline bool merges_effects() { return Brel.domain_class != DomainClass::CallSetup; }

// Goes on from the reachability analysis: numbers the deleted facts and the fluents, and fills the
// tables above and `dis_ginitial_state`. Ends the run when the goal cannot be reached.
void dis_collect_relevant_facts_and_fluents();

[[noreturn]] void fail_on_false_goal();

// The relevant number of a function head, `kTotalTimeFluent` or `kNoFluent`.
int fluent_of_head(const ExpNode& head);

}  // namespace korvex
