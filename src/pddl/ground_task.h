// What both front ends leave behind under the same names: the relevant facts and the ground
// operators, and the queries by which strategies read their names. Only one front end runs in a
// process, so there is one set of these tables.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "pddl/fact.h"

namespace korvex {

// Facts are numbered by their place here.
inline std::vector<Fact> grelevant_facts;

// The number of a ground atom, or -1 when it is never true or never false.
int find_relevant_fact(const Fact& fact);
int find_relevant_fact(int predicate, std::initializer_list<int> args);

// One ground operator.
struct OpConn {
  // Upper case for the domain's own actions, lower case or with a leading '_' or '+' for those that
  // the program makes, and empty for the goal actions of a disjunctive goal.
  std::string_view name;
  std::vector<int> args;      // the objects that a plan shows after the name
  std::vector<int> E;         // its effects; empty when it does nothing but delete
  bool derived_rule = false;  // compiled from the rule of a derived predicate

  bool is_goal_action() const { return name.empty(); }
  bool is_marker() const { return name.starts_with('_'); }  // it watches a preference or a constraint
  bool is_timed_literal() const { return name.starts_with("timed-initial-literals-"); }
};

// Operators are numbered by their place here.
inline std::vector<OpConn> gop_conn;

// A ground operator at its place in a plan.
struct PlanStep {
  int op = -1;
  double time = 0;  // always the start, whichever scheduler set it
  double duration = 0;

  double end() const { return time + duration; }
};

using Plan = std::vector<PlanStep>;

// The predicate of a fact. The goal fact of a disjunctive goal has an empty name and no arguments.
std::string_view ft_predicate_name(int fact);
int ft_arity(int fact);

// The object at an argument place, or -1 when there is no such place.
int ft_arg(int fact, int place);
int op_arg(int op, int place);

// The name of that object, or an empty text.
std::string_view ft_argn(int fact, int place);

int ef_predlen(int op);
int ef_arity(int op);

// "NAME ARG ARG", or "REACH-GOAL" for a goal action.
std::string op_name(int op);

}  // namespace korvex
