// What the observation strategies read of a domain, and the tables that they make from it.
#pragma once

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "partition/task_reading.h"
#include "pddl/ground_task.h"

namespace korvex::observations {

// Predicates, functions and actions are told by the length of their name and their arguments.
struct Role {
  size_t letters;
  int arity;

  bool fits(std::string_view name, int arguments) const { return name.size() == letters && arguments == arity; }
  bool of_fact(int fact) const { return fits(ft_predicate_name(fact), ft_arity(fact)); }
  bool of_op(int op) const { return fits(gop_conn[op].name, ef_arity(op)); }
};

inline constexpr Role kPowerAvailable{11, 1};  // (POWER_AVAIL agent)
inline constexpr Role kPowered{8, 1};          // (POWER_ON instrument)
inline constexpr Role kCalibrated{10, 1};      // (CALIBRATED instrument)
inline constexpr Role kImage{10, 2};           // (HAVE_IMAGE place mode), (SENT_IMAGE place mode)
inline constexpr Role kTarget{18, 2};          // (CALIBRATION_TARGET instrument place)
inline constexpr Role kRelation{8,
                                2};  // (POINTING agent place), (ON_BOARD instrument agent), (SUPPORTS instrument mode)
inline constexpr Role kMoveCost{9, 2};  // (SLEW_TIME from to)

inline constexpr Role kMove{7, 3};        // (TURN_TO agent to from)
inline constexpr Role kPowerUp{9, 2};     // (SWITCH_ON instrument agent)
inline constexpr Role kPowerDown{10, 2};  // (SWITCH_OFF instrument agent)
inline constexpr Role kCalibrate{9, 3};   // (CALIBRATE agent instrument place)
inline constexpr Role kAchieve{10, 4};    // (TAKE_IMAGE agent place instrument mode)

using Steps = std::vector<int>;

// All numbers are objects, unless they are said to be facts or operators.
class Observatory {
 public:
  Observatory();

  const std::vector<int>& agents() const { return agents_; }
  std::vector<int> instruments_of(int agent) const;
  bool supports(int instrument, int mode) const;
  int calibration_place(int instrument) const;  // or -1

  // These two read the start state. The place is -1 when the agent has none.
  static bool holds(Role role, int object);
  static int place_of(int agent);

  // The first operator in that role with these arguments. Not for moves.
  std::optional<int> find_op(Role role, std::vector<int> arguments) const;

  // The moves of a cheap path, in the order in which they are made. Only hops that have both a cost
  // and a move of this agent are taken.
  std::optional<Steps> find_shortest(int from, int to, int agent) const;

 private:
  void collect_relations();
  void collect_move_costs();
  int hop(int from, int to) const { return from * size_of(places_) + to; }
  std::vector<int> moves_of(int agent) const;
  std::vector<int> parents_from(int start, const std::vector<int>& moves) const;

  std::vector<int> agents_;
  int position_ = -1;  // predicates
  int short_rd = -1;
  int short_ts = -1;
  int short_ctgt = -1;
  std::vector<int> places_;
  std::vector<int> place_number_;          // by object, or -1
  std::vector<std::vector<float>> costs_;  // by place numbers; negative where there is no move
  std::map<std::pair<size_t, std::vector<int>>, int> ops_;
};

}  // namespace korvex::observations
