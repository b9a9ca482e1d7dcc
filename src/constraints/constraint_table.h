// The ground preferences and constraints. The compiler has made each one a marker fact whose
// achievers are never applied: a condition holds in a state exactly when one of its achievers is
// applicable there. The generic model and the domain models choose their goals from this table.
#pragma once

#include <span>
#include <vector>

#include "numfront/connectivity.h"
#include "pddl/parse_tree.h"
#include "support/bit_rows.h"

namespace korvex {

inline constexpr int kMaxConstraints = 200000;
inline constexpr float kHardWeight = 1e8;

struct dis_ConConn {
  ConKind connective = ConKind::AtEnd;  // a goal preference is AtEnd too
  bool hard = false;
  float weight = 0;  // what a violation adds to the minimised metric; kHardWeight when `hard`
  float time1 = 0;
  float time2 = 0;
  std::vector<int> achievers;  // effects: the first condition's, then the second's in reverse
  int n_first = 0;
  int fact = -1;  // the marker
  int vio_fluent = kNoFluent;

  int n_all() const { return static_cast<int>(achievers.size()); }
  std::span<const int> first_achievers() const { return std::span(achievers).first(n_first); }
  std::span<const int> second_achievers() const { return std::span(achievers).subspan(n_first); }
};

// In ascending order of their markers.
inline std::vector<dis_ConConn> dis_gcon_conn;

// The groundings of one preference or constraint that have no record, because grounding found that
// their conditions can never hold.
struct UnreachableConstraints {
  dis_ConConn shape;  // without achievers or marker
  double count = 0;
};

inline std::vector<UnreachableConstraints> dis_gunreachable_constraints;

// Builds both tables and the operators' priorities, once the connectivity graph exists.
void dis_setup_grounded_constraints();

// The search may apply the variants that break only these preferences of steps, by number, once it
// applies variants at all.
void allow_breaking(std::span<const int> preferences);

// The preferences of steps that some variant breaks, by number, those that cost most in the metric
// first, and of equal cost in the order read.
std::vector<int> step_preferences_heaviest_first();

// Whether the effect's fact and numeric preconditions hold.
bool is_applicable(const dis_State& state, int effect);

// Whether one of the effects is applicable, where `facts` are those of `state` as bits.
bool some_applicable(std::span<const int> effects, const dis_State& state, ConstBitSpan facts);

}  // namespace korvex
