// Accompany groups: two predicates that change together, where a static relation ties each object
// of one (a slave, such as an area) to one object of the other (its master, such as a depot). The
// invariant synthesis records the pairs and `build_transitive_graph` completes them. The storage
// model uses them to turn a goal on a master into a goal on one of its slaves.
#pragma once

#include <span>
#include <vector>

#include "pddl/fact.h"

namespace korvex {

struct Slave {
  int object = 0;
  bool avail = true;
};

struct Master {
  int object = 0;
  std::vector<Slave> slaves;
};

struct AccompanyGroup {
  Fact master_atom;
  Fact slave_atom;
  int master_type = 0;
  int slave_type = 0;

  // Where the object that both atoms share stands. The master or the slave stands at the other one
  // of the first two places.
  int master_pos = 0;
  int slave_pos = 0;

  std::vector<Master> masters;  // empty when no static relation links the two
  bool valid = true;
};

inline std::vector<AccompanyGroup> accompanyGroup;

// Finds the types, masters and slaves of a recorded pair.
void generate_accompany_group(AccompanyGroup& group);

// The place in `masters` of the first master that has this slave, or -1.
int get_acc_master_object_index_by_slave(const AccompanyGroup& group, int slave);

void acc_mark_unavail_slave_object(AccompanyGroup& group, int slave);

// For a fact of the first group's master predicate, the same about the master's nearest available
// slave, which is thereby taken. Any other fact is returned as it is.
int transform_goal_into_slave_fact(int fact);

// Does that to each fact, from the last to the first.
void reduce_master_fact_in_state(std::span<int> facts);

}  // namespace korvex
