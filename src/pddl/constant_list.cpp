// Numbers the type names, finds the subtypes, and lists each object under all its types.
#include <algorithm>
#include <unordered_map>
#include <utility>

#include "pddl/adl_form.h"
#include "support/bit_rows.h"
#include "support/containers.h"
#include "support/fatal.h"

namespace korvex {
namespace {

constexpr int kUnknownType = -1;

// The numbers are local to this file, but they decide the order of an object's types in the
// constant list, and so the numbers that the integer coding gives.
class TypeTable {
 public:
  int size() const { return size_of(types_); }
  const std::string& name(int type) const { return types_[type].name; }
  const TokenList& either_members(int type) const { return types_[type].either_members; }

  int find(const std::string& name) const {
    const auto entry = numbers_.find(name);
    return entry == numbers_.end() ? kUnknownType : entry->second;
  }

  // A type's number is its position in the vector, so the map entry and the new element must be
  // made together. The first mention of a name fixes its number and members; later ones change
  // nothing.
  void add(const std::string& name, const TokenList& either_members = {}) {
    if (numbers_.try_emplace(name, size()).second) types_.push_back({name, either_members});
  }

  // A list with several names is an either-type. It is entered under its joined name and keeps its
  // members, which are not entered as types here.
  void add_type_of(const TypedName& entry) {
    if (entry.type.size() == 1) {
      add(entry.type.front());
    } else {
      add(entry.type_name(), entry.type);
    }
  }

  void add_types_of(const TypedList& list) {
    for (const TypedName& entry : list) add_type_of(entry);
  }

 private:
  struct Type {
    std::string name;
    TokenList either_members;
  };

  std::vector<Type> types_;
  std::unordered_map<std::string, int> numbers_;
};

// A node's own variables come before those of its sons, which fixes the order of the numbers.
void collect_type_names_in_pl(const PlNode& node, TypeTable& types) {
  types.add_types_of(node.parse_vars);
  for (const PlNode& son : node.sons) collect_type_names_in_pl(son, types);
}

// The order of these passes is the order of the numbers, so moving one can change the constant
// list. If the first declaration is truck - vehicle, truck gets 0 and vehicle 1. In the first
// dialect the function arguments are entered before the goal, and the loop at the end then adds
// nothing new.
TypeTable collect_type_names(Dialect dialect) {
  TypeTable types;
  for (const TypedName& declared : gparsed.gparse_types) {
    types.add(declared.name);
    types.add_type_of(declared);
  }
  types.add_types_of(gparsed.gparse_constants);
  types.add_types_of(gparsed.gparse_objects);
  for (const Declaration& predicate : gparsed.gparse_predicates) types.add_types_of(predicate.args);
  if (dialect == Dialect::First) {
    for (const Declaration& function : gparsed.gparse_functions) types.add_types_of(function.args);
  }
  collect_type_names_in_pl(gparsed.gorig_goal_facts, types);
  for (const PlOperator& op : gparsed.gloaded_ops) {
    collect_type_names_in_pl(op.preconds, types);
    collect_type_names_in_pl(op.effects, types);
    types.add_types_of(op.params);
  }
  // Last, so that an either-type which only a function uses has objects and moves no other number.
  for (const Declaration& function : gparsed.gparse_functions) types.add_types_of(function.args);
  return types;
}

// The intermediate type must be the outer loop. If truck lies below vehicle and vehicle below
// object, the pass via vehicle gives truck the whole row of vehicle, object included. With the
// loops swapped, one sweep could miss longer chains.
void close_transitively(BitMatrix& supertypes, int count) {
  for (int via = 0; via < count; ++via) {
    for (int type = 0; type < count; ++type) {
      if (test_bit(supertypes[type], via)) unite(supertypes[type], supertypes[via]);
    }
  }
}

// An either-type lies between its members and every other type that holds them all.
void place_either_type(BitMatrix& supertypes, const TypeTable& types, int either) {
  // Where truck and plane both lie below vehicle, the either-type of the two gets vehicle as a
  // supertype, and truck and plane each get the either-type. Member names that are not in the
  // table are skipped.
  std::vector<int> members;
  for (const std::string& name : types.either_members(either)) {
    if (const int member = types.find(name); member != kUnknownType) members.push_back(member);
  }
  // Plain types have no members and leave here. Without this return the test below would hold for
  // every type, since it is trivially true of an empty list, and would put the type below all
  // others.
  if (members.empty()) return;
  for (int other = 0; other < types.size(); ++other) {
    const auto lies_below = [&](int member) { return test_bit(supertypes[member], other); };
    if (std::ranges::all_of(members, lies_below)) set_bit(supertypes[either], other);
  }
  for (const int member : members) set_bit(supertypes[member], either);
}

// Row t holds t and its supertypes.
BitMatrix find_supertypes(const TypeTable& types) {
  BitMatrix supertypes(types.size(), types.size());
  const int object = types.find(std::string(kObjectType));
  for (int type = 0; type < types.size(); ++type) {
    set_bit(supertypes[type], type);
    if (object != kUnknownType) set_bit(supertypes[type], object);
  }
  for (const TypedName& declared : gparsed.gparse_types) {
    // Both lookups succeed because the collecting pass entered each declared name and its
    // supertype; the result is used as an index unchecked. A type declared twice keeps both
    // supertypes.
    set_bit(supertypes[types.find(declared.name)], types.find(declared.type_name()));
  }
  // Placing an either-type reads indirect supertypes too, so the rows must be closed first. The
  // second closure passes the new links down to the subtypes of the members.
  close_transitively(supertypes, types.size());
  for (int type = 0; type < types.size(); ++type) place_either_type(supertypes, types, type);
  close_transitively(supertypes, types.size());
  return supertypes;
}

// Entries are appended with the declared type in front, and the final reversal puts it last for
// each object and the last object first. The source lists are emptied on the way, so the type
// table must be complete before this runs.
void list_objects(const TypeTable& types) {
  const BitMatrix supertypes = find_supertypes(types);
  gorig_constant_list.clear();
  for (TypedList* const objects : {&gparsed.gparse_constants, &gparsed.gparse_objects}) {
    for (const TypedName& object : std::exchange(*objects, {})) {
      const int declared = types.find(object.type_name());
      gorig_constant_list.push_back({object.name, types.name(declared)});
      for_each_bit(supertypes[declared], [&](int type) {
        if (type != declared) gorig_constant_list.push_back({object.name, types.name(type)});
      });
    }
  }
  std::ranges::reverse(gorig_constant_list);
}

void normalize_tyl_in_pl(PlNode& node, FileKind file) {
  if (node.is_quantifier() && node.parse_vars.empty()) {
    fail("\n\n%s: quantifier without argument !! check input files.\n\n", gparsed.path(file).c_str());
  }
  for (PlNode& son : node.sons) normalize_tyl_in_pl(son, file);
  // The last variable moves inward first, which keeps the order: a quantifier over x, y, z becomes
  // x around y around z. Each new inner node takes over the timing mark, so that it is not lost
  // below the outer quantifier. The sons were split before, so the new nodes need no second visit.
  for (; node.parse_vars.size() > 1; node.parse_vars.pop_back()) {
    PlNode& body = node.sons.front();
    body = quantifier_node(node.connective, {node.parse_vars.back()}, std::move(body));
    body.timing = node.timing;
  }
}

std::vector<Declaration> take_reversed(std::vector<Declaration>& declarations) {
  std::ranges::reverse(declarations);
  return std::exchange(declarations, {});
}

}  // namespace

// Type names are collected first, while the declarations and objects are still in `gparsed`. A
// second call would find those lists empty and overwrite the results with empty ones.
void build_orig_constant_list(Dialect dialect) {
  list_objects(collect_type_names(dialect));

  normalize_tyl_in_pl(gparsed.gorig_goal_facts, FileKind::Problem);
  for (PlOperator& op : gparsed.gloaded_ops) {
    normalize_tyl_in_pl(op.preconds, op.stated_in);
    normalize_tyl_in_pl(op.effects, op.stated_in);
  }
  gpredicates_and_types = take_reversed(gparsed.gparse_predicates);
  gfunctions_and_types = take_reversed(gparsed.gparse_functions);
}

}  // namespace korvex
