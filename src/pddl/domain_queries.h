// Questions about a parsed domain, from which each strategy and model builds the predicate that
// confirms its class.
#pragma once

#include <initializer_list>
#include <span>

#include "pddl/parse_tree.h"
#include "support/name_pattern.h"

namespace korvex {

inline constexpr NamePattern kAnyName{"*"};

// Whether one of these predicates or functions has such a name and arguments of such types.
bool declares(std::span<const Declaration> declarations, NamePattern name, std::initializer_list<NamePattern> types);

// The first of the domain's own actions with such a name and that many parameters, or null.
const PlOperator* find_action(const ParsedTask& task, NamePattern name, int parameters);

// Whether the precondition asks for such a predicate to hold.
bool needs(const PlOperator& action, NamePattern predicate);

// Whether some effect adds or deletes such a predicate, or changes such a function.
bool adds(const PlOperator& action, NamePattern predicate);
bool deletes(const PlOperator& action, NamePattern predicate);
bool changes(const PlOperator& action, NamePattern function);

// Whether some action both deletes and adds such a predicate, as one that moves an object does.
bool has_move(const ParsedTask& task, NamePattern predicate);

// Whether no action adds or deletes such a predicate.
bool is_static(const ParsedTask& task, NamePattern predicate);

// Whether the goal is a conjunction of atoms.
bool has_plain_goal(const ParsedTask& task);

// Whether the problem states a timed literal; the requirement alone does not count.
bool has_timed_literals(const ParsedTask& task);

}  // namespace korvex
