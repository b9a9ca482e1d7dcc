// The ground task as the numeric search reads it: operators, effects, facts and fluents, each
// listing its neighbours by number. The numeric front end builds it as its last stage; on the
// first road it is converted from that road's graph. A search keeps its work fields to itself.
#pragma once

#include <vector>

#include "numfront/fluents.h"
#include "numfront/state.h"
#include "pddl/ground_task.h"
#include "pddl/numeric_codes.h"

namespace korvex {

// An increase or assignment of `fl`, by or to the value of `fl_` (if any) plus `c`.
struct NumericUpdate {
  int fl = 0;
  int fl_ = kNoFluent;
  float c = 0;
};

// The same, seen from the fluent that it changes.
struct FluentUpdate {
  int ef = 0;
  int fl_ = kNoFluent;
  float c = 0;
};

// One conditional effect. Operator and effect numbers differ as soon as one operator has other
// than one effect.
struct dis_EfConn {
  int op = 0;
  bool illegal = false;  // an operator does not apply where such an effect would fire
  bool removed = false;  // it does nothing, and no operator, fact or fluent lists it
  bool rule = false;     // its operator is the rule of a derived predicate
  int origin = 0;        // above 0: of the operator's effects that share it, only one fires
  float cost = 0;
  float duration = 0;

  std::vector<int> PC;                 // the operator's preconditions, then the effect's conditions
  std::vector<NumericCondition> f_PC;  // at most one for each fluent
  std::vector<int> A;
  std::vector<int> D;
  std::vector<NumericUpdate> IN;
  std::vector<NumericUpdate> AS;
  std::vector<int> I;  // the operator's other effects that fire whenever this one does
};

// The effects that need, add and delete a fact, each in ascending order.
struct dis_FtConn {
  std::vector<int> PC;
  std::vector<int> A;
  std::vector<int> D;
  int rand = 0;  // a state's key is the sum over its facts
  bool derived = false;
  bool twin = false;  // it stands for the negation of another fact
};

struct dis_FlConn {
  std::vector<int> PC;           // the effects that put a bound on it
  std::vector<FluentUpdate> IN;  // by constant, largest first
  std::vector<FluentUpdate> AS;  // likewise

  // An artificial fluent stands for a sum of real ones and has no value of its own in a state.
  bool artificial = false;
  std::vector<LinearTerm> lnf;

  // The strongest bound that any precondition or goal puts on it.
  Comparator req_comp = Comparator::None;
  float req_c = 0;

  // What it has to reach to be of use as the right-hand side of an update.
  bool need_set = false;
  float need_c = 0;

  int rand = 0;
};

using dis_OpConn = OpConn;

inline std::vector<dis_OpConn>& dis_gop_conn = gop_conn;
inline std::vector<dis_EfConn> dis_gef_conn;
inline std::vector<dis_FtConn> dis_gft_conn;
inline std::vector<dis_FlConn> dis_gfl_conn;  // the real fluents come first
inline int dis_gnum_real_fl_conn = 0;
inline bool dis_gconditional_effects = false;

// Builds the tables above and the goals from the final actions in linear normal form.
void dis_build_connectivity_graph();

}  // namespace korvex
