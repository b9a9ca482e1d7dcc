// How a forward search reads a durative action: as one step that starts the action and runs it to
// its end before anything else happens. Its start may give the action what it needs later, its
// start may take away what it needs later, and on one fact its end has the last word. The
// reachability analysis and the search steps of both front ends ask these questions; the
// schedulers and the action graph read the moments themselves.
#pragma once

#include <limits>
#include <vector>

#include "pddl/moments.h"

namespace korvex {

// The moments at which one action needs, adds and deletes one fact; 0 for never.
struct OwnUse {
  Moments needed = 0;      // by its precondition, or by the condition of the effect in question
  Moments added = 0;       // by an effect without a condition
  Moments deleted = 0;     // by an effect without a condition
  Moments may_add = 0;     // by any effect
  Moments may_delete = 0;  // by any effect
  // Where one moment adds and deletes a fact, the add wins. A twin stands for the negation of a
  // fact, whose add is its delete, so there the delete wins.
  bool is_twin = false;

  // Notes an add or a delete `when`, by an effect that has a condition unless it is `unconditional`.
  void note_add(Moments when, bool unconditional) {
    may_add |= when;
    if (unconditional) added |= when;
  }
  void note_delete(Moments when, bool unconditional) {
    may_delete |= when;
    if (unconditional) deleted |= when;
  }
};

// Needed at some moment after the start: only such a condition can be given or taken away by the
// action's own start. An instantaneous action needs everything at its start.
constexpr bool is_needed_after_start(Moments needed) { return (needed & (kOverAll | kAtEnd)) != 0; }

// Needed only after the start and given by the start, where the add wins: it holds whatever the
// state before the step, so the step does not ask for it. A delete at the end comes after the last
// check, as in the lock that an action claims at its start and frees at its end.
constexpr bool supplies_itself(const OwnUse& use) {
  return is_needed_after_start(use.needed) && (use.needed & kAtStart) == 0 && (use.added & kAtStart) != 0 &&
         (!use.is_twin || (use.may_delete & kAtStart) == 0);
}

// Needed after the start and taken away by the start itself, where no add of the start wins: as
// one step the action can never run, so the searches leave it out. Only another action running
// inside this one could give the fact back.
constexpr bool undoes_itself(const OwnUse& use) {
  return is_needed_after_start(use.needed) && (use.deleted & kAtStart) != 0 &&
         (use.is_twin || (use.may_add & kAtStart) == 0);
}

// Taken away by the start and needed throughout, from just after it: no plan can run the action,
// which the reachability analysis may therefore leave out. One that needs the fact only at its end
// stays, because another action may give it back in between.
constexpr bool can_never_run(const OwnUse& use) { return (use.needed & kOverAll) != 0 && undoes_itself(use); }

// Made true by the start and false by the end, which overrides it. Where other steps need such a
// fact, the schedulers place them inside the action, so the search keeps counting it as true.
constexpr bool is_held(Moments added, Moments deleted) { return added == kAtStart && (deleted & kAtEnd) != 0; }

// The duration of an action that no number gives.
inline constexpr float kNoConstantDuration = -std::numeric_limits<float>::infinity();

// What the actions and the goal ask of each fact, for the one question that follows. A front end
// notes all of it before it asks, and only where some action holds a fact.
class HeldFactReaders {
 public:
  // Forgets all that was noted.
  void clear();

  // `action`, which lasts `duration` or kNoConstantDuration, needs `fact` at the moments `when`.
  void note_need(int action, float duration, int fact, Moments when);
  void note_goal(int fact);

  // Where `holder`, which lasts `holder_duration`, holds `fact`: others may be placed inside it.
  // Some action needs the fact, the goal does not, and none that needs it until its own end
  // lasts at least as long as the holder, which it could not run inside.
  bool others_may_run_inside(int holder, float holder_duration, int fact) const;

 private:
  struct Readers {
    bool needed = false;
    bool goal = false;
    // The two longest constant durations of actions that need it over all or at their end, and
    // which action has the longest, so that a holder is never measured against itself.
    float longest = kNoConstantDuration;
    int longest_action = -1;
    float next = kNoConstantDuration;
  };

  Readers& of(int fact);

  std::vector<Readers> by_fact_;
};

}  // namespace korvex
