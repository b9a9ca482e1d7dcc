// Invariant groups: sets of lifted atoms of which exactly one seems to hold for each object of a
// type, such as "a crate is on one surface or lifted by one hoist". They are guesses from what the
// operators add and delete, and nothing may rely on them for soundness. The transition graphs are
// built from them, and the domain models depend on their numbering.
#pragma once

#include <vector>

#include "pddl/fact.h"

namespace korvex {

inline constexpr int kNoPosition = -1;
inline constexpr int kNoObjectType = -1;

struct InvariantElement {
  int arg_pos = kNoPosition;  // where the group's object stands
  Fact atom;                  // as some operator states it
};

// Either every element has a position, or none has one and the group has no type.
struct InvariantGroup {
  int type = kNoObjectType;
  std::vector<InvariantElement> elements;
};

// A group's number is its place here.
inline std::vector<InvariantGroup> invariantGroup;

// Appends the groups of the coded operators to `invariantGroup`, and starts `accompanyGroup` anew
// with the pairs of predicates that change together. It finds nothing once the numeric front end
// has released the operators' bodies.
void calc_invariants();

}  // namespace korvex
