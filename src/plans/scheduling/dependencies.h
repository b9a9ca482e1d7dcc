// Whether two steps of a sequential plan have to keep their order. The schedulers here and those
// of the domain models ask.
#pragma once

#include "numfront/connectivity.h"

namespace korvex {

// The effect that stands for an operator in a schedule; an empty one if the operator only deletes.
const dis_EfConn& first_effect(int op);

// The constant that the effect assigns as its duration, or 0. Where a duration depends on the state,
// only a replay can tell the rest.
float assigned_duration(const dis_EfConn& effect);

// One effect adds or deletes what the other needs, or adds what the other deletes.
bool dis_depend_efs(const dis_EfConn& one, const dis_EfConn& other);

// The effects share a fact or a fluent among their preconditions, or `earlier` raises a fluent that
// `later` tests. In order-sequencing domains the kinds of the two actions count as well.
bool dis_num_depend_efs(const dis_EfConn& later, const dis_EfConn& earlier);

}  // namespace korvex
