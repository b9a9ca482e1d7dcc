/*
 * Answers name and argument queries by indexing the global tables directly, so a fact or operator
 * number has to be in range, whereas a bad argument place gives -1 and a missing name an empty
 * text.
 */
#include "pddl/ground_task.h"

#include "pddl/grounding/name_tables.h"

namespace korvex {
namespace {

int object_at(std::span<const int> args, int place) { return place >= 0 && place < size_of(args) ? args[place] : -1; }

std::string_view object_name(int object) { return object < 0 ? std::string_view() : gconstants[object]; }

}  // namespace

std::string_view ft_predicate_name(int fact) {
  const int predicate = grelevant_facts[fact].predicate;
  // A predicate below zero has no entry in `gpredicates`, so it has to be caught before the
  // lookup.
  return predicate < 0 ? std::string_view() : gpredicates[predicate].name;
}

int ft_arity(int fact) { return arity_of(grelevant_facts[fact]); }
int ft_arg(int fact, int place) { return object_at(args_of(grelevant_facts[fact]), place); }
std::string_view ft_argn(int fact, int place) { return object_name(ft_arg(fact, place)); }

int ef_predlen(int op) { return size_of(gop_conn[op].name); }
int ef_arity(int op) { return size_of(gop_conn[op].args); }
int op_arg(int op, int place) { return object_at(gop_conn[op].args, place); }

}  // namespace korvex
