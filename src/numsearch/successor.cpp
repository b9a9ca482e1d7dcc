/*
 * Makes the successor of a state: the filters come first, then the choice of firing effects, the
 * fluents, the facts, the derived facts and the invariant check. Effects are judged and right-hand
 * sides are read against the source, so the effects of one operator do not see each other's
 * results. The marks and lists at the top are shared by the helpers; `dis_result_to_dest0` fills
 * them and clears them after success and failure alike, so its calls may follow one another but
 * must not overlap.
 */
#include "numsearch/successor.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "numfront/connectivity.h"
#include "numfront/priority.h"
#include "numfront/start_checks.h"
#include "numsearch/backward_relevance.h"
#include "numsearch/derived_facts.h"
#include "numsearch/hooks.h"
#include "numsearch/settings.h"
#include "support/brel.h"
#include "support/containers.h"

namespace korvex {
namespace {

// All of these are clear between calls, and kept for their storage.
std::vector<std::uint8_t> holds;  // by fact: it is true in the state being made
std::vector<const dis_EfConn*> firing;
std::vector<int> assigned;  // fluents

// An operator without effects is filtered too, which also lets the tests below read its first
// effect.
bool is_filtered(int op, int father_op) {
  if (dis_gop_conn[op].E.empty()) return true;
  const int first = dis_gop_conn[op].E.front();
  return (Brel.dis_road && (priority[op] < priority_threshold || is_withheld_variant(op))) ||
         dis_gef_conn[first].rule || (dis_red_space && !is_backward_relevant(first)) ||
         (SymmLagrangian && !symmetry_hooks.connected_connect(father_op, op));
}

void mark(std::span<const int> facts, bool value) {
  std::uint8_t* const marks = holds.data();
  for (const int fact : facts) marks[fact] = value;
}

// An idle effect is merely left out, while a forbidding one makes the whole operator inapplicable.
enum class Verdict { Fires, Idle, ForbidsOperator };

Verdict judge(const dis_EfConn& effect, const dis_State& source) {
  // The facts are tested first, so a missing value or an illegal effect forbids the operator only
  // if the effect's fact preconditions hold.
  if (!std::ranges::all_of(effect.PC, [](int fact) { return holds[fact]; })) return Verdict::Idle;
  for (const NumericCondition& condition : effect.f_PC) {
    float value = 0;
    if (!dis_determine_source_val(source, condition.fl, value)) return Verdict::ForbidsOperator;
    if (!dis_number_comparison_holds(condition.comp, value, condition.c)) return Verdict::Idle;
  }
  return effect.illegal ? Verdict::ForbidsOperator : Verdict::Fires;
}

// Of the effects that share a positive origin only the first to fire counts; those with origin 0
// or less are independent.
bool has_fired_already(const dis_EfConn& effect) {
  return effect.origin > 0 && std::ranges::find(firing, effect.origin, &dis_EfConn::origin) != firing.end();
}

bool collect_firing_effects(int op, const dis_State& source) {
  for (const int ef : dis_gop_conn[op].E) {
    const Verdict verdict = judge(dis_gef_conn[ef], source);
    if (verdict == Verdict::ForbidsOperator) return false;
    if (verdict == Verdict::Fires && !has_fired_already(dis_gef_conn[ef])) firing.push_back(&dis_gef_conn[ef]);
  }
  // An operator of which no effect fires does not apply.
  return !firing.empty();
}

bool right_hand_value(const NumericUpdate& update, const dis_State& source, float& value) {
  if (update.fl_ == kNoFluent) {
    value = update.c;
    return true;
  }
  // Read from the source, not from the state being made, so an update never sees what another one
  // has changed.
  if (!dis_determine_source_val(source, update.fl_, value)) return false;
  value += update.c;
  return true;
}

// False when a value is missing or two updates contradict each other.
bool update_fluents(dis_State& dest, const dis_State& source) {
  dest.f_D = source.f_D;
  dest.f_V = source.f_V;
  float value = 0;
  for (const dis_EfConn* effect : firing) {
    for (const NumericUpdate& assign : effect->AS) {
      if (!right_hand_value(assign, source, value)) return false;
      // Two effects may assign the same value to one fluent; 5 and then 6 fails.
      if (!push_unique(assigned, assign.fl) && dest.f_V[assign.fl] != value) return false;
      dest.f_D[assign.fl] = true;
      dest.f_V[assign.fl] = value;
    }
    for (const NumericUpdate& increase : effect->IN) {
      // An increase needs a value in the source and a fluent not assigned so far. Several
      // increases add up: from 3, raising by 2 and by 4 gives 9.
      if (contains(assigned, increase.fl) || !source.f_D[increase.fl]) return false;
      if (!right_hand_value(increase, source, value)) return false;
      dest.f_V[increase.fl] += value;
    }
  }
  return true;
}

// Where one effect adds a fact and another deletes it the fact ends true, so its twin must end false.
void drop_deleted_twins(std::vector<int>& dest) {
  for (const dis_EfConn* effect : firing) {
    for (const int fact : effect->D) {
      // Say p is an ordinary fact and n is flagged as a twin. If one effect adds p and deletes n
      // while another does the reverse, both hold after the adds; p stays and n is dropped here.
      if (!holds[fact] || !dis_gft_conn[fact].twin) continue;
      holds[fact] = false;
      std::erase(dest, fact);
    }
  }
}

// The surviving facts keep their order and the new ones follow. An add wins over a delete.
void update_facts(std::vector<int>& dest, std::span<const int> source) {
  // All deletes come before any add, which is what lets an add win. From facts 1, 2, 3, deleting 2
  // and adding 2 and 5 gives 1, 3, 2, 5.
  for (const dis_EfConn* effect : firing) mark(effect->D, false);

  dest.resize(source.size());
  const std::uint8_t* const marks = holds.data();
  int* next = dest.data();
  // Every fact is written, but the position moves on only past those still marked, so a deleted
  // one is overwritten by the next or cut off by the resize.
  for (const int fact : source) {
    *next = fact;
    next += marks[fact];
  }
  dest.resize(next - dest.data());

  for (const dis_EfConn* effect : firing) {
    for (const int fact : effect->A) {
      // The mark keeps a fact from entering twice when it is already true or two effects add it.
      if (!holds[fact]) dest.push_back(fact);
      holds[fact] = true;
    }
  }
  if (firing.size() > 1) drop_deleted_twins(dest);
}

// `scratch` holds whatever a keeper would make of `source`.
bool could_keep_preferences(int op, int father_op, const dis_State& source, dis_State& scratch) {
  // The operator is refused when one of its keepers passes the filters and applies to the same
  // state.
  if (op >= size_of(preference_keepers)) return false;
  return std::ranges::any_of(preference_keepers[op], [&](int keeper) {
    return !is_filtered(keeper, father_op) && dis_result_to_dest0(scratch, source, keeper);
  });
}

// See numfront/start_checks.h. The state that the start leaves keeps the values of `source`, which
// the rules' numeric conditions read.
bool start_leaves_needs(int op, const dis_State& source) {
  if (dis_gstart_checks.empty()) return true;
  const auto found = dis_gstart_checks.find(op);
  if (found == dis_gstart_checks.end()) return true;
  const dis_StartCheck& check = found->second;
  static dis_State after_start;
  after_start = source;
  std::erase_if(after_start.F, [&](int fact) { return contains(check.dels, fact); });
  for (const int fact : check.adds) push_unique(after_start.F, fact);
  DP_fixpoint_state(after_start);
  // The binary search needs ascending facts, while the adds above were appended, so this relies on
  // the order in which `DP_fixpoint_state` leaves them.
  return std::ranges::all_of(check.needs, [&](int fact) { return std::ranges::binary_search(after_start.F, fact); });
}

}  // namespace

bool dis_determine_source_val(const dis_State& state, int fluent, float& value) {
  if (fluent < dis_gnum_real_fl_conn) {
    if (state.f_D[fluent]) value = state.f_V[fluent];
    return state.f_D[fluent];
  }
  value = 0;
  // An artificial fluent is a weighted sum of real ones: with weights 2 and -1 and values 3 and 4
  // it is 2. One part without a value leaves the whole sum without one.
  for (const LinearTerm& part : dis_gfl_conn[fluent].lnf) {
    if (!state.f_D[part.fl]) return false;
    value += state.f_V[part.fl] * part.c;
  }
  return true;
}

BitRow facts_of(const dis_State& state) {
  BitRow facts = make_bit_row(size_of(dis_gft_conn));
  for (const int fact : state.F) set_bit(facts, fact);
  return facts;
}

bool numeric_conditions_hold(const dis_State& state, std::span<const NumericCondition> conditions) {
  return std::ranges::all_of(conditions, [&](const NumericCondition& condition) {
    float value = 0;
    return dis_determine_source_val(state, condition.fl, value) &&
           dis_number_comparison_holds(condition.comp, value, condition.c);
  });
}

bool dis_result_to_dest0(dis_State& dest, const dis_State& source, int op) {
  holds.resize(dis_gft_conn.size());
  mark(source.F, true);
  // The facts are updated last because that changes the marks, which `judge` needs to show the
  // source.
  const bool applies =
      start_leaves_needs(op, source) && collect_firing_effects(op, source) && update_fluents(dest, source);
  if (applies) update_facts(dest.F, source.F);
  // On success the marks match the new facts, on failure still those of the source, so clearing
  // that one list clears them all.
  mark(applies ? dest.F : source.F, false);
  firing.clear();
  assigned.clear();
  return applies;
}

bool dis_result_to_dest(dis_State& dest, const dis_State& source, int op, int father_op) {
  if (op == kNoOperator) {
    // Trying the keepers may overwrite `dest`, so they come before the operator itself, whose
    // result then replaces whatever they left.
    dest = source;
  } else if (is_filtered(op, father_op) || could_keep_preferences(op, father_op, source, dest) ||
             !dis_result_to_dest0(dest, source, op)) {
    return false;
  }
  // Has to precede the invariant check, which is given `dest` with its derived facts up to date.
  if (Brel.derived_predicates) DP_fixpoint_state(dest);
  return op == kNoOperator || !invariant_hooks.breaks_invariant || !invariant_hooks.breaks_invariant(source, dest, op);
}

}  // namespace korvex
