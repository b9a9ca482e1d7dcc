/*
 * Copies the flattened graph, start and goal into the numeric side's tables, in the same order, so
 * that an index means the same in both.
 */
#include "partition/first_road_bridge.h"

#include "frontend/connectivity.h"
#include "numfront/connectivity.h"
#include "numsearch/derived_facts.h"

namespace korvex {

void construct_dorsk() {
  dis_gef_conn.reserve(gef_conn.size());
  for (const EfConn& effect : gef_conn) {
    dis_EfConn& copy = dis_gef_conn.emplace_back();
    copy.op = effect.op;
    copy.rule = gop_conn[effect.op].derived_rule;
    copy.duration = effect.duration;
    // Only start conditions and end effects are carried over, so the numeric search sees each
    // effect as a single change.
    copy.PC = effect.pcs_start;
    copy.A = effect.adds_end;
    copy.D = effect.dels_end;
  }
  for (const FtConn& fact : gft_conn) {
    dis_gft_conn.push_back({.PC = fact.pre_cond_of, .A = fact.add_by, .D = fact.del_by, .rand = fact.rand});
  }
  always_true_DPop();
  dis_set_DPft_flag();
}

void dorsk_start_and_goal(const State& start, const State& goal) {
  dis_ginitial_state.F = start.F;
  // The saved copies are set along with the live ones, so both describe the same subproblem.
  saved_start_state = dis_ginitial_state;
  saved_dis_gflogic_goal = dis_gflogic_goal = goal.F;
}

}  // namespace korvex
