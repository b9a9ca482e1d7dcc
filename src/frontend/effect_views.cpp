/*
 * Keeps two sets of condition and effect lists and copies one or the other into the connectivity
 * graph. Both sets are made from the lists that are present at the time, so they must be made
 * while the durative lists are installed, first the durative copy and then the flattened one. A
 * flag records which set is installed, and loading that set again costs nothing. The facts' own
 * lists are swapped too, but only when flattening left some fact out. Costs, durations and levels
 * are not touched by a swap.
 */
#include "frontend/effect_views.h"

#include <algorithm>
#include <vector>

#include "frontend/connectivity.h"
#include "pddl/durative_step.h"
#include "pddl/grounding/reachability.h"
#include "support/containers.h"
#include "support/fatal.h"

namespace korvex {
namespace {

struct EffectListView {
  std::vector<int> pcs_start;
  std::vector<int> adds_end;
  std::vector<int> dels_end;
  SpecialFacts special;
  bool has_special = false;
};

// The facts' lists that name an effect only where the flattened view leaves the fact out.
struct FactListView {
  std::vector<int> pre_cond_of;
  std::vector<int> add_by;
  std::vector<int> del_by;
};

// The `vask_` lists hold the durative view and the `s_` lists the flattened one, indexed like
// `gef_conn` and `gft_conn`.
std::vector<EffectListView> vask_gef_conn;
std::vector<EffectListView> s_gef_conn;
std::vector<FactListView> vask_gft_conn;  // both empty where the views list the same effects
std::vector<FactListView> s_gft_conn;
bool durative_view_installed = true;

// Each fact is listed once, because the searches count conditions against the facts' own lists.
template <class... Lists>
std::vector<int> facts_of(const Lists&... lists) {
  // Conditions 3 and -2 at the start, 3 and 5 over all and 5 at the end become 3, 5: the numeric
  // entry goes and repeats are merged.
  std::vector<int> facts;
  for (const std::vector<int>* list : {&lists...}) {
    for (const int entry : *list) {
      if (!is_numeric_entry(entry)) push_unique(facts, entry);
    }
  }
  return facts;
}

void install(const std::vector<EffectListView>& views, const std::vector<FactListView>& fact_views, const char* name) {
  // Catches a view that was not built, or was built for another number of effects, before the loop
  // indexes it.
  if (views.size() != gef_conn.size()) fail("error: %s null\n", name);
  for (int ef = 0; ef < size_of(gef_conn); ++ef) {
    EfConn& effect = gef_conn[ef];
    effect.pcs_start = views[ef].pcs_start;
    effect.adds_end = views[ef].adds_end;
    effect.dels_end = views[ef].dels_end;
    effect.special = views[ef].special;
    effect.has_special = views[ef].has_special;
  }
  // An empty `fact_views` skips this loop and leaves the facts' lists as they are.
  for (int fact = 0; fact < size_of(fact_views); ++fact) {
    gft_conn[fact].pre_cond_of = fact_views[fact].pre_cond_of;
    gft_conn[fact].add_by = fact_views[fact].add_by;
    gft_conn[fact].del_by = fact_views[fact].del_by;
  }
}

// Describes by sets of moments when the effect needs, adds and deletes one fact. It must be given
// the durative lists, since the flattened view no longer tells start from end.
OwnUse own_use(const EfConn& effect, int fact) {
  const auto moments = [fact](const std::vector<int>& at_start, const std::vector<int>& at_end) {
    return static_cast<Moments>((contains(at_start, fact) ? kAtStart : 0) | (contains(at_end, fact) ? kAtEnd : 0));
  };
  const SpecialFacts& special = effect.special;
  const Moments needed =
      moments(effect.pcs_start, special.pcs_end) | (contains(special.pcs_overall, fact) ? kOverAll : 0);
  const Moments added = moments(special.adds_start, effect.adds_end);
  const Moments deleted = moments(special.dels_start, effect.dels_end);
  return {needed, added, deleted, added, deleted, is_twin_fact(fact)};  // this road has no conditional effects
}

// What the effects and the goal ask of the facts that an effect may hold (see
// pddl/durative_step.h), noted on the first question.
HeldFactReaders held_fact_readers;
bool readers_noted = false;

float constant_duration(const EfConn& effect) {
  return effect.has_duration_var() ? kNoConstantDuration : effect.duration;
}

// Collects the conditions of each effect with their moments, and the goal facts. Readers are noted
// by effect number while the question below names the holder by operator number; the two agree
// because each operator has one effect of the same number.
void note_readers() {
  held_fact_readers.clear();
  for (int ef = 0; ef < size_of(gef_conn); ++ef) {
    const EfConn& effect = gef_conn[ef];
    const auto note = [&](const std::vector<int>& facts, Moments when) {
      for (const int fact : facts) {
        if (!is_numeric_entry(fact)) held_fact_readers.note_need(ef, constant_duration(effect), fact, when);
      }
    };
    note(effect.pcs_start, kAtStart);
    note(effect.special.pcs_overall, kOverAll);
    note(effect.special.pcs_end, kAtEnd);
  }
  for (int fact = 0; fact < size_of(gft_conn); ++fact) {
    if (gft_conn[fact].is_goal) held_fact_readers.note_goal(fact);
  }
}

// The pass over the effects is made at most once per flattening, and only if a held fact comes up.
bool others_may_run_inside(const EfConn& holder, int fact) {
  if (!readers_noted) note_readers();
  readers_noted = true;
  return held_fact_readers.others_may_run_inside(holder.op, constant_duration(holder), fact);
}

// Reads the durative action as one step, in which the end overrides the start. True when that
// leaves out a fact that it names.
bool flatten_as_one_step(const EfConn& effect, EffectListView& view) {
  if (!effect.has_special) return false;
  // Counted before anything is erased, to be compared with what remains.
  const std::size_t entries = view.pcs_start.size() + view.adds_end.size() + view.dels_end.size();
  // If the action breaks one of its own conditions, its adds and deletes go but its conditions
  // stay. The result is then true just when there was an add or delete to lose.
  if (std::ranges::any_of(view.pcs_start, [&](int fact) { return undoes_itself(own_use(effect, fact)); })) {
    view.adds_end.clear();  // so that the search never takes the step
    view.dels_end.clear();
    return entries > view.pcs_start.size();
  }
  // What the action provides for itself must not be asked of the state before the step. The tests
  // here and below read `effect`, not `view`, so earlier erasures do not influence them.
  std::erase_if(view.pcs_start, [&](int fact) { return supplies_itself(own_use(effect, fact)); });
  // A fact that holds only while the action runs is false after the step, so its add is dropped.
  // It stays if another action may have to run inside, which could not find the fact otherwise.
  std::erase_if(view.adds_end, [&](int fact) {
    const OwnUse use = own_use(effect, fact);
    return is_held(use.added, use.deleted) && !others_may_run_inside(effect, fact);
  });
  std::erase_if(view.dels_end, [&](int fact) {
    const OwnUse use = own_use(effect, fact);
    // Deleted at the start and added at the end, the fact is true after the step, so the delete
    // goes. A fact that is deleted at the end as well keeps its delete.
    return use.deleted == kAtStart && (use.added & kAtEnd) != 0;
  });
  return view.pcs_start.size() + view.adds_end.size() + view.dels_end.size() < entries;
}

// Inverts the views into lists by fact. Going through the effects by number keeps each list
// ascending, and the entries can serve as indices because numeric ones were removed.
std::vector<FactListView> fact_lists(const std::vector<EffectListView>& views) {
  std::vector<FactListView> lists(gft_conn.size());
  for (int ef = 0; ef < size_of(views); ++ef) {
    for (const int fact : views[ef].pcs_start) lists[fact].pre_cond_of.push_back(ef);
    for (const int fact : views[ef].adds_end) lists[fact].add_by.push_back(ef);
    for (const int fact : views[ef].dels_end) lists[fact].del_by.push_back(ef);
  }
  return lists;
}

}  // namespace

void save_vask_gef_conn() {
  vask_gef_conn.clear();
  for (const EfConn& effect : gef_conn) {
    vask_gef_conn.push_back({effect.pcs_start, effect.adds_end, effect.dels_end, effect.special, effect.has_special});
  }
  // strips_gef_conn() may fill this list. Saving after it would lose the durative fact lists and
  // leave the flattened ones behind, so saving comes first.
  vask_gft_conn.clear();
  durative_view_installed = true;
}

void strips_gef_conn() {
  s_gef_conn.clear();
  // The lists may have changed since the last flattening, so the readers must be noted afresh.
  readers_noted = false;
  bool leaves_facts_out = false;
  for (const EfConn& effect : gef_conn) {
    EffectListView& view = s_gef_conn.emplace_back();
    view.pcs_start = facts_of(effect.pcs_start, effect.special.pcs_overall, effect.special.pcs_end);
    view.adds_end = facts_of(effect.adds_end, effect.special.adds_start);
    view.dels_end = facts_of(effect.dels_end, effect.special.dels_start);
    // Unlike `||`, `|=` still evaluates the call once the flag is true; each view has to be
    // flattened.
    leaves_facts_out |= flatten_as_one_step(effect, view);
  }
  s_gft_conn.clear();
  vask_gft_conn.clear();
  // If nothing was left out, the present fact lists fit both views and need no copies.
  if (!leaves_facts_out) return;
  s_gft_conn = fact_lists(s_gef_conn);
  for (const FtConn& fact : gft_conn) vask_gft_conn.push_back({fact.pre_cond_of, fact.add_by, fact.del_by});
}

void load_qet_gef_conn() {
  if (durative_view_installed) install(s_gef_conn, s_gft_conn, "s_gef_conn");
  durative_view_installed = false;
}

void load_vask_gef_conn() {
  if (!durative_view_installed) install(vask_gef_conn, vask_gft_conn, "vask_gef_conn");
  durative_view_installed = true;
}

}  // namespace korvex
