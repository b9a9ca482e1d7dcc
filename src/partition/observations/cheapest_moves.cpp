#include "partition/observations/cheapest_moves.h"

#include <algorithm>
#include <cstdio>
#include <span>
#include <string>

#include "numsearch/search.h"
#include "numsearch/settings.h"
#include "partition/bridge.h"
#include "partition/observations/observation_strategies.h"
#include "partition/observations/roles.h"
#include "pddl/grounding/name_tables.h"
#include "plans/scheduling/dependencies.h"
#include "support/fatal.h"

namespace korvex {
namespace observations {
namespace {

constexpr double kBusiest = 10000;

bool holds(int fact) { return contains(dis_ginitial_state.F, fact); }

// Takes the steps if they all apply and leave these goals true; otherwise changes nothing.
bool take_steps_to(std::span<const int> goals, const Steps& steps) {
  const Progress before = Progress::now();
  if (std::ranges::all_of(steps, take_step) && std::ranges::all_of(goals, holds)) return true;
  before.restore();
  return false;
}

// The steps of one agent. Where a step or a path does not exist, the recipe cannot be followed, and
// says why when it is tried.
class Recipe {
 public:
  Recipe(const Observatory& observatory, int agent)
      : observatory_(observatory), agent_(agent), place_(Observatory::place_of(agent)) {}

  void add(int op) { steps_.push_back(op); }

  void add(Role role, std::vector<int> arguments) {
    const std::optional<int> op = observatory_.find_op(role, arguments);
    if (op) {
      add(*op);
    } else if (fault_.empty()) {  // then every argument is an object
      std::string step = "no step of " + std::to_string(role.letters) + " letters on";
      for (const int object : arguments) step += " " + gconstants[object];
      lack(step);
    }
  }

  void move_to(int place) {
    const std::optional<Steps> moves = observatory_.find_shortest(place_, place, agent_);
    if (moves) {
      append(steps_, *moves);
    } else if (place_ < 0) {
      lack("it is at no place");
    } else if (place >= 0) {
      fail("no path for " + gconstants[agent_] + " from " + gconstants[place_] + " to " + gconstants[place]);
    }
    place_ = place;
  }

  // Makes the recipe one that cannot be followed.
  void lack(const std::string& reason) { fail("no recipe for " + gconstants[agent_] + ": " + reason); }

  // Takes the steps if they all apply and leave these goals true; otherwise says why not, and changes
  // nothing.
  bool follow_to(std::span<const int> goals) const {
    if (fault_.empty() && take_steps_to(goals, steps_)) return true;
    std::puts(fault_.empty() ? ("no recipe for " + gconstants[agent_] + ": its steps miss the goals").c_str()
                             : fault_.c_str());
    return false;
  }

  double duration() const {
    double sum = 0;
    for (const int op : steps_) sum += first_effect(op).duration;
    return sum;
  }

 private:
  void fail(std::string fault) {
    if (fault_.empty()) fault_ = std::move(fault);
  }

  const Observatory& observatory_;
  int agent_;
  int place_;
  Steps steps_;
  std::string fault_;  // the first reason why the recipe cannot be followed, if any
};

// A sub-plan as if only the agent of its last step took part, with cheapest moves to the place of
// its first calibration and on to the place of that last step.
Recipe short_analyze_subpath(const Observatory& observatory, Steps steps) {
  const int agent = op_arg(steps.back(), 0);
  const int goal_place = op_arg(steps.back(), 1);
  std::erase_if(steps, [&](int op) {
    return kMove.of_op(op) || (op_arg(op, 0) != agent && !kPowerUp.of_op(op) && !kPowerDown.of_op(op));
  });

  Recipe recipe(observatory, agent);
  auto rest = steps.begin();
  if (const auto calibration = std::ranges::find_if(steps, [](int op) { return kCalibrate.of_op(op); });
      calibration != steps.end()) {
    recipe.move_to(op_arg(*calibration, 2));
    while (rest <= calibration) recipe.add(*rest++);
  }
  recipe.move_to(goal_place);
  while (rest != steps.end()) recipe.add(*rest++);
  return recipe;
}

Recipe short_given_connect(const Observatory& observatory, int goal, int agent, int instrument) {
  Recipe recipe(observatory, agent);
  const bool is_powered = Observatory::holds(kPowered, instrument);
  if (!is_powered) {
    for (const int other : observatory.instruments_of(agent)) {
      if (Observatory::holds(kPowered, other)) recipe.add(kPowerDown, {other, agent});
    }
    recipe.add(kPowerUp, {instrument, agent});
  }
  if (!is_powered || !Observatory::holds(kCalibrated, instrument)) {
    const int target = observatory.calibration_place(instrument);
    if (target < 0) recipe.lack(gconstants[instrument] + " has no calibration place");
    recipe.move_to(target);
    recipe.add(kCalibrate, {agent, instrument, target});
  }
  recipe.move_to(ft_arg(goal, 0));
  recipe.add(kAchieve, {agent, ft_arg(goal, 0), instrument, ft_arg(goal, 1)});
  return recipe;
}

struct Agent {
  int object;
  std::vector<int> offers;  // the goals that it may still be given
  double busy = 0;
  int instrument = -1;
};

// Whether the recipe can make the instrument ready: it is powered and calibrated, or can be calibrated.
bool can_be_readied(const Observatory& observatory, int instrument) {
  return (Observatory::holds(kPowered, instrument) && Observatory::holds(kCalibrated, instrument)) ||
         observatory.calibration_place(instrument) >= 0;
}

// The first of the instruments that supports the mode and can be made ready, or else the first that
// supports it, whose recipe then says why it fails.
std::optional<int> instrument_for(const Observatory& observatory, std::span<const int> instruments, int mode) {
  std::optional<int> first;
  for (const int instrument : instruments) {
    if (!observatory.supports(instrument, mode)) continue;
    if (can_be_readied(observatory, instrument)) return instrument;
    if (!first) first = instrument;
  }
  return first;
}

// A goal for the agent's present instrument if there is one. Otherwise the goal whose mode the fewest
// agents are set for, and the agent changes its instrument to match.
std::optional<int> short_min_sofar(const Observatory& observatory, Agent& agent, const std::vector<Agent>& agents) {
  const auto serves = [&](int instrument, int goal) { return observatory.supports(instrument, ft_arg(goal, 1)); };
  const std::vector<int> instruments = observatory.instruments_of(agent.object);
  const auto instrument_for_goal = [&](int goal) { return instrument_for(observatory, instruments, ft_arg(goal, 1)); };
  std::erase_if(agent.offers, [&](int goal) { return holds(goal) || !instrument_for_goal(goal); });
  if (agent.offers.empty()) return std::nullopt;

  for (const int goal : agent.offers) {
    if (serves(agent.instrument, goal)) return goal;
  }
  const int goal = std::ranges::min(agent.offers, {}, [&](int offer) {
    return std::ranges::count_if(agents, [&](const Agent& other) { return serves(other.instrument, offer); });
  });
  agent.instrument = *instrument_for_goal(goal);
  return goal;
}

void take_images(const std::vector<int>& goals) {
  const Observatory observatory;
  std::vector<Agent> agents;
  for (const int object : observatory.agents()) agents.push_back({object, goals});
  const auto busy_time = [](const Agent& agent) { return agent.offers.empty() ? kBusiest : agent.busy; };
  while (!agents.empty()) {
    Agent& agent = *std::ranges::min_element(agents, {}, busy_time);
    if (busy_time(agent) >= kBusiest) return;
    const std::optional<int> goal = short_min_sofar(observatory, agent, agents);
    if (!goal) continue;
    const Recipe recipe = short_given_connect(observatory, *goal, agent.object, agent.instrument);
    if (recipe.follow_to({&*goal, 1})) agent.busy += recipe.duration();
    std::erase(agent.offers, *goal);
  }
}

}  // namespace

void dorsk_shortest_connect_subgoal() {
  std::vector<int> images;
  std::vector<int> others;
  for (const int goal : saved_dis_gflogic_goal) (kImage.of_fact(goal) ? images : others).push_back(goal);
  take_images(images);
  for (size_t taken = 1; taken <= others.size(); ++taken) solve_goals(std::span(others).first(taken));
}

}  // namespace observations

void dorsk_shortest_subgoal() {
  using namespace observations;
  const Observatory observatory;
  const std::vector<int>& goals = saved_dis_gflogic_goal;
  dis_gfnumeric_goal.clear();
  for (auto next = goals.begin(); next != goals.end();) {
    dis_gflogic_goal.assign(goals.begin(), ++next);
    dis_known_iga_list.assign(next, goals.end());
    if (!dis_dorsk_bridge()) end_run(ExitStatus::Finished, "exit 112");
    const Steps found = dis_gplan_ops;
    if (!found.empty() && !short_analyze_subpath(observatory, found).follow_to(dis_gflogic_goal)) {
      take_steps_to({}, found);
    }
  }
}

}  // namespace korvex
