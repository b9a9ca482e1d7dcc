// The objects, types, predicates and functions of the task. Each is known by its place in a table
// here, from the integer coding to the plan file; the domain models rely on these numbers.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pddl/fact.h"
#include "support/containers.h"

namespace korvex {

inline constexpr int kNoType = -1;
inline constexpr int kNoPredicate = -1;

// What the numeric front end defines before any declaration. A Settlements task has no duration function.
inline constexpr int kAllObjectsType = 0;
inline constexpr int kStaticEqualPredicate = 0;
inline constexpr int kTotalTimeFunction = 0;
inline constexpr int kActionDurationFunction = 1;

// What the first front end defines before any declaration.
inline constexpr int kDummyVarFunction = 0;
inline constexpr int kInternalTotalCostFunction = 1;
inline constexpr int kFirstRoadTotalTimeFunction = 2;

struct TypeEntry {
  std::string name;                    // empty for an inferred or intersected type
  std::vector<int> consts = {};        // the members, in order of entry
  std::vector<int> const_index = {};   // by object: its place in `consts`, or -1
  int predicate = kNoPredicate;        // of an inferred type: the static unary predicate that it stands for
  std::vector<int> intersection = {};  // of an intersected type: its member types, ascending

  void add(int object);  // unless it is a member already
};

struct PredicateEntry {
  std::string name;
  std::vector<int> args_type = {};
  bool is_added = false;  // by some effect
  bool is_deleted = false;
  int type = kNoType;                // of a static unary predicate: its inferred type
  int twin = kNoPredicate;           // the predicate that holds exactly where this one does not
  int complement_of = kNoPredicate;  // of such a twin: the declared predicate

  int arity() const { return size_of(args_type); }
  bool is_static() const { return !is_added && !is_deleted; }
  bool is_twin() const { return complement_of != kNoPredicate; }
};

struct FunctionEntry {
  std::string name;
  std::vector<int> args_type = {};
  bool is_changed = false;  // by some effect; only the numeric front end marks this

  int arity() const { return size_of(args_type); }
};

inline std::vector<std::string> gconstants;
inline std::vector<TypeEntry> gtypes;  // the named types come first
inline std::vector<PredicateEntry> gpredicates;
inline std::vector<FunctionEntry> gfunctions;

// Fills the tables from the (object, type) pairs and the declarations of the prepared parse trees.
void collect_all_strings();

// Each gives the new entry's number. The type has no members yet.
int append_type(std::string name);
int append_predicate(PredicateEntry predicate);

// The number of a name, or -1. A type without objects is not found, nor is the type of all objects.
int position_in_constants_table(std::string_view name);
int position_in_types_table(std::string_view name);
int position_in_predicates_table(std::string_view name);
int position_in_functions_table(std::string_view name);

inline bool gis_member(int object, int type) { return gtypes[type].const_index[object] >= 0; }

// Whether every member of `type` belongs to `super_type`.
bool is_subtype(int type, int super_type);

inline int arity_of(const Fact& fact) {
  if (fact.predicate >= 0) return gpredicates[fact.predicate].arity();
  return fact.predicate == kGoalReachedPredicate ? 0 : 2;
}

inline int arity_of(const Fluent& fluent) { return fluent.function >= 0 ? gfunctions[fluent.function].arity() : 0; }

// The arguments in use of a `Fact` or a `Fluent`.
template <class Atom>
auto args_of(Atom& atom) {
  return std::span(atom.args.data(), arity_of(atom));
}

}  // namespace korvex
