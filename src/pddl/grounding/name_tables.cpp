/*
 * Turns the names of the prepared parse trees into table numbers, and keeps a name-to-number index
 * beside each of the four tables. `collect_all_strings` drives it in a fixed order: objects, then
 * types with their members, then built-ins, then declared predicates and functions. Each step
 * relies on the ones before, since a type's membership array is sized by the object count and
 * argument types refer to entries in `gtypes`. The position functions later read the same indexes.
 */
#include "pddl/grounding/name_tables.h"

#include <unordered_map>

#include "pddl/adl_form.h"
#include "pddl/grounding/dialect.h"
#include "pddl/grounding/dumps.h"

namespace korvex {
namespace {

class NameIndex {
 public:
  int find(std::string_view name) const {
    const auto found = numbers_.find(name);
    return found == numbers_.end() ? -1 : found->second;
  }
  // `emplace` leaves an existing entry alone, so a name entered twice keeps its first number.
  void enter(const std::string& name, int number) { numbers_.emplace(name, number); }

 private:
  // `is_transparent`, here and in `std::equal_to<>`, lets `find` take a `string_view` without
  // building a string.
  struct Hash : std::hash<std::string_view> {
    using is_transparent = void;
  };
  std::unordered_map<std::string, int, Hash, std::equal_to<>> numbers_;
};

NameIndex constant_index;
NameIndex type_index;
NameIndex predicate_index;
NameIndex function_index;

// The size before the push is the new entry's number, and the name must be indexed before the
// entry is moved away.
void append_function(FunctionEntry function) {
  function_index.enter(function.name, size_of(gfunctions));
  gfunctions.push_back(std::move(function));
}

int find_or_append_type(const std::string& name) {
  if (type_index.find(name) == kNoType) {
    require_room(size_of(gtypes), kMaxTypes, "types", "MAX_TYPES");
    type_index.enter(name, append_type(name));
  }
  return type_index.find(name);
}

// Numbers all objects before making any type, because `append_type` sizes `const_index` by
// `gconstants`. Pairs (a, block), (b, block), (a, thing) give a = 0 and b = 1; block then holds
// {0, 1} and thing {0}.
void collect_objects_and_types() {
  for (const ObjectOfType& pair : gorig_constant_list) {
    if (constant_index.find(pair.object) >= 0) continue;
    require_room(size_of(gconstants), kMaxConstants, "constants", "MAX_CONSTANTS");
    constant_index.enter(pair.object, size_of(gconstants));
    gconstants.push_back(pair.object);
  }
  if (in_numeric_dialect()) {
    // Must be the first type, to get number `kAllObjectsType`. It is not entered in `type_index`,
    // so no lookup by name reaches it.
    append_type("ARTFICIAL-dis_ALL-OBJECTS");
    for (int object = 0; object < size_of(gconstants); ++object) gtypes[kAllObjectsType].add(object);
  }
  for (const ObjectOfType& pair : gorig_constant_list) {
    const int type = find_or_append_type(pair.type);
    gtypes[type].add(constant_index.find(pair.object));
  }
}

// The order of these calls yields the fixed numbers in the header, such as
// `kActionDurationFunction` = 1, so a new built-in may only go after the existing ones.
void define_built_ins() {
  const auto define_function = [](std::string_view name) { append_function({.name = std::string(name)}); };
  if (in_numeric_dialect()) {
    append_predicate({.name = std::string(kEqualityName), .args_type = {kAllObjectsType, kAllObjectsType}});
    define_function(kTotalTimeName);
    if (Brel.domain_class != DomainClass::Settlements || gparsed.gnum_das > 0) define_function(kDurationFunction);
  } else {
    append_predicate({.name = "DUMMYPRED"});
    define_function("DUMMY_VAR");
    define_function("INTERNAL-TOTAL-COST");
    define_function(kTotalTimeName);
  }
}

// A name also counts as declared when it appears only as the parent of another type.
bool is_declared_type(const std::string& name) {
  const auto names_it = [&](const TypedName& type) { return type.name == name || contains(type.type, name); };
  return name == kObjectType || std::ranges::any_of(gparsed.gparse_types, names_it);
}

// A declared type may have no objects in this problem. It then gets an entry after all those that
// have, and no atom over it can be written or instantiated.
std::vector<int> argument_types(const Declaration& declaration, const char* kind) {
  std::vector<int> types;
  for (const TypedName& argument : declaration.args) {
    const std::string type = argument.type_name();
    if (type_index.find(type) == kNoType && !std::ranges::all_of(argument.type, is_declared_type)) {
      fail("\n%s: %s %s is declared to use unknown or empty type %s\n\n", gparsed.domain_path.c_str(), kind,
           declaration.name.c_str(), type.c_str());
    }
    // Checked before the push, so exactly `kMaxArity` arguments still pass.
    if (size_of(types) == kMaxArity) {
      fail("\narity of %s to high! increase %sMAX_ARITY (currently %d)\n\n", declaration.name.c_str(), dialect_prefix(),
           kMaxArity);
    }
    types.push_back(find_or_append_type(type));
  }
  return types;
}

}  // namespace

void TypeEntry::add(int object) {
  if (const_index[object] >= 0) return;
  const_index[object] = size_of(consts);
  consts.push_back(object);
}

// Leaves `type_index` alone; `find_or_append_type` enters the name itself. An object numbered
// after this call would lie outside `const_index`.
int append_type(std::string name) {
  gtypes.push_back({.name = std::move(name), .const_index = std::vector(gconstants.size(), -1)});
  return size_of(gtypes) - 1;
}

// Checks neither room nor duplicates, which is left to the callers.
int append_predicate(PredicateEntry predicate) {
  predicate_index.enter(predicate.name, size_of(gpredicates));
  gpredicates.push_back(std::move(predicate));
  return size_of(gpredicates) - 1;
}

void collect_all_strings() {
  collect_objects_and_types();
  define_built_ins();
  for (const Declaration& predicate : gpredicates_and_types) {
    // Built-ins are already indexed, so a declaration reusing one of their names is caught here
    // too.
    if (predicate_index.find(predicate.name) >= 0) {
      fail("\n%s: predicate %s declared twice!\n\n", gparsed.domain_path.c_str(), predicate.name.c_str());
    }
    require_room(size_of(gpredicates), max_predicates(), "predicates", "MAX_PREDICATES");
    append_predicate({.name = predicate.name, .args_type = argument_types(predicate, "predicate")});
  }
  for (const Declaration& function : gfunctions_and_types) {
    if (function_index.find(function.name) >= 0) {
      fail("\n%s: function %s declared twice!\n\n", gparsed.domain_path.c_str(), function.name.c_str());
    }
    require_room(size_of(gfunctions), max_functions(), "functions", "MAX_FUNCTIONS");
    append_function({.name = function.name, .args_type = argument_types(function, "function")});
  }
  show(Dump::NameTables);
}

int position_in_constants_table(std::string_view name) { return constant_index.find(name); }
int position_in_predicates_table(std::string_view name) { return predicate_index.find(name); }
int position_in_functions_table(std::string_view name) { return function_index.find(name); }

int position_in_types_table(std::string_view name) {
  const int type = type_index.find(name);
  return type == kNoType || gtypes[type].consts.empty() ? kNoType : type;
}

// Compares members, not the declared hierarchy: {0, 2} is a subtype of {0, 1, 2}, and a type
// without objects is a subtype of every type.
bool is_subtype(int type, int super_type) {
  return type == super_type ||
         std::ranges::all_of(gtypes[type].consts, [&](int object) { return gis_member(object, super_type); });
}

}  // namespace korvex
