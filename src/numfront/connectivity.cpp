/*
 * Turns the ground actions, facts, fluents and goals into tables whose records refer to each other
 * by number. Facts and fluents get their records first, because the later steps index them by
 * number. The effects follow, and passes over them fill the reverse lists of facts and fluents.
 * Bounds from preconditions and goals are then gathered per fluent, and from these comes what the
 * right-hand fluents of updates have to reach. Fluents, goals and neighbour lists are appended
 * without clearing, so the build expects to start from empty tables.
 */
#include "numfront/connectivity.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "numfront/derived_twins.h"
#include "numfront/ground_operators.h"
#include "support/brel.h"
#include "support/fatal.h"
#include "support/number_set.h"
#include "support/options.h"

namespace korvex {
namespace {

constexpr int kKeyRange = 1000000;

// Later draws of the run go on from this seed.
void seed_random_numbers() {
  using namespace std::chrono;
  // The remainder within the current second, 0 to 999, so runs without a given seed share at most
  // a thousand seeds.
  const auto millisecond = duration_cast<milliseconds>(system_clock::now().time_since_epoch() % seconds(1)).count();
  srandom(seed_given ? seed : millisecond);
}

int draw_key() { return static_cast<int>(random() % kKeyRange); }

// Keys are drawn for the facts in order and then for the real fluents, so for a given seed a
// change in this order changes the keys. Artificial fluents draw none.
void create_facts_and_fluents() {
  dis_gft_conn.resize(grelevant_facts.size());
  for (int fact = 0; fact < size_of(dis_gft_conn); ++fact) {
    const int predicate = grelevant_facts[fact].predicate;
    dis_gft_conn[fact].rand = draw_key();
    // A negative predicate number has no entry in gpredicates, so it is ruled out before the
    // lookup.
    dis_gft_conn[fact].twin = predicate >= 0 && gpredicates[predicate].complement_of != kNoPredicate;
  }

  for (const std::vector<LinearTerm>& definition : dis_grelevant_fluents_lnf) {
    dis_FlConn& fluent = dis_gfl_conn.emplace_back();
    fluent.artificial = !definition.empty();
    fluent.lnf = definition;
    if (fluent.artificial) continue;
    fluent.rand = draw_key();
    ++dis_gnum_real_fl_conn;
  }
}

void create_operators() {
  std::size_t effects = 0;
  for (const dis_Action& action : dis_gactions) {
    effects += action.effects.size();
    dis_gconditional_effects |= std::ranges::any_of(action.effects, &dis_ActionEffect::is_conditional);
  }
  if (dis_gconditional_effects) std::printf("\n\ntask contains conditional effects. turning off state domination.\n");

  dis_gop_conn.reserve(dis_gactions.size());
  dis_gef_conn.reserve(effects);
  add_ground_operators(dis_gactions);
  // All at once: freed one by one, their pages would be shared with the records that stay.
  release(dis_gactions);
  Brel.derived_predicates |= std::ranges::any_of(dis_gef_conn, &dis_EfConn::rule);
}

// Removed effects keep their number but are passed over, which keeps them out of the lists and
// bounds built below.
template <class Visit>
void for_each_live_effect(Visit visit) {
  for (int ef = 0; ef < size_of(dis_gef_conn); ++ef) {
    if (!dis_gef_conn[ef].removed) visit(ef, dis_gef_conn[ef]);
  }
}

// Counting first gives each list its exact size.
void link_facts(std::vector<int> dis_EfConn::*facts, std::vector<int> dis_FtConn::*effects) {
  std::vector<int> counts(dis_gft_conn.size());
  for_each_live_effect([&](int, const dis_EfConn& effect) {
    for (const int fact : effect.*facts) ++counts[fact];
  });
  for (int fact = 0; fact < size_of(counts); ++fact) (dis_gft_conn[fact].*effects).reserve(counts[fact]);
  // Effects are visited by rising number, which is what leaves each list in ascending order.
  for_each_live_effect([&](int ef, const dis_EfConn& effect) {
    for (const int fact : effect.*facts) (dis_gft_conn[fact].*effects).push_back(ef);
  });
}

// The first bound on a fluent is taken as it is; a later one replaces it only if stronger. After
// at least 3, at least 5 is stored, and at least 4 then changes nothing.
void require(const NumericCondition& bound) {
  dis_FlConn& fluent = dis_gfl_conn[bound.fl];
  if (fluent.req_comp != Comparator::None && !is_stronger_bound(bound.comp, bound.c, fluent.req_comp, fluent.req_c)) {
    return;
  }
  fluent.req_comp = bound.comp;
  fluent.req_c = bound.c;
}

void link_fluents() {
  for_each_live_effect([](int ef, const dis_EfConn& effect) {
    for (const NumericCondition& bound : effect.f_PC) {
      dis_gfl_conn[bound.fl].PC.push_back(ef);
      require(bound);
    }
    for (const NumericUpdate& update : effect.IN) dis_gfl_conn[update.fl].IN.push_back({ef, update.fl_, update.c});
    for (const NumericUpdate& update : effect.AS) dis_gfl_conn[update.fl].AS.push_back({ef, update.fl_, update.c});
  });
  for (dis_FlConn& fluent : dis_gfl_conn) {
    std::ranges::stable_sort(fluent.IN, std::greater(), &FluentUpdate::c);
    std::ranges::stable_sort(fluent.AS, std::greater(), &FluentUpdate::c);
  }
}

void create_goals() {
  NumberSet goals;
  for (const int fact : dis_glogic_goal) {
    if (goals.insert(fact)) dis_gflogic_goal.push_back(fact);
  }
  merge_bounds(dis_gfnumeric_goal, dis_gnumeric_goal);
  for (const NumericCondition& bound : dis_gfnumeric_goal) require(bound);
}

// Keeps the largest value offered. The flag is needed because the initial 0 could hide a first
// offer that is negative.
void offer_need(int right_hand_fluent, float value) {
  dis_FlConn& fluent = dis_gfl_conn[right_hand_fluent];
  if (!fluent.need_set || value > fluent.need_c) fluent.need_c = value;
  fluent.need_set = true;
}

bool feeds_a_requirement(const NumericUpdate& update) {
  return update.fl_ != kNoFluent && dis_gfl_conn[update.fl].req_comp != Comparator::None;
}

// An increase by fl_ - 3 raises its fluent only once fl_ is above 3, so 3 is offered; with a
// positive constant nothing is asked of fl_. For an assignment of fl_ + 2 to a fluent required to
// reach 10, 8 is offered. Needs are not passed on further, since only req_comp is consulted.
void set_needed_values() {
  for_each_live_effect([](int, const dis_EfConn& effect) {
    for (const NumericUpdate& update : effect.IN) {
      if (feeds_a_requirement(update) && update.c <= 0) offer_need(update.fl_, -update.c);
    }
    for (const NumericUpdate& update : effect.AS) {
      if (feeds_a_requirement(update)) offer_need(update.fl_, dis_gfl_conn[update.fl].req_c - update.c);
    }
  });
}

}  // namespace

void dis_build_connectivity_graph() {
  seed_random_numbers();
  create_facts_and_fluents();
  collect_derived_twins();
  create_operators();
  link_facts(&dis_EfConn::PC, &dis_FtConn::PC);
  link_facts(&dis_EfConn::A, &dis_FtConn::A);
  link_facts(&dis_EfConn::D, &dis_FtConn::D);
  link_fluents();
  // Goal bounds have to be in before the needed values are set, or updates of a fluent that only a
  // goal bounds would be skipped.
  create_goals();
  set_needed_values();
  set_effect_durations();
}

}  // namespace korvex
