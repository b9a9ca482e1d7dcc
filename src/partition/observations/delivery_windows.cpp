// Observations that have to be sent home. The images are taken first, without a thought for the
// windows; then each is given the earliest delivery that a window and its antenna allow.
#include <algorithm>
#include <map>

#include "numfront/connectivity.h"
#include "partition/observations/cheapest_moves.h"
#include "partition/observations/observation_strategies.h"
#include "partition/observations/roles.h"
#include "partition/timeline.h"
#include "pddl/domain_queries.h"
#include "plans/joined_plan.h"
#include "plans/plan_check.h"
#include "plans/scheduling/dependencies.h"
#include "plans/scheduling/schedulers.h"
#include "plans/scheduling/use_times.h"
#include "support/brel.h"
#include "support/fatal.h"

namespace korvex {
namespace {

using namespace observations;

constexpr double kWindowMargin = 2.5;
constexpr double kLatestStart = 10000;

// The time in which an antenna sees an agent.
struct Window {
  int antenna;
  int agent;
  double opens;
  double closes;
};

int timeline_length() {
  const auto has_arguments = [](const OpConn& op) { return !op.args.empty(); };
  return static_cast<int>(std::find_if(gop_conn.rbegin(), gop_conn.rend(), has_arguments) - gop_conn.rbegin());
}

// The literals come in pairs, of which the first opens a window and the second closes it.
std::vector<Window> windows_of_literals() {
  const std::vector<TimedInitialLiteral>& literals = gparsed.gtils;
  std::vector<Window> windows;
  for (size_t i = 0; i + 1 < literals.size(); i += 2) {
    windows.push_back({literals[i].fact.args[0], literals[i].fact.args[1], literals[i].time, literals[i + 1].time});
  }
  return windows;
}

std::vector<Window> windows_of_timeline(std::span<const PlanStep> chain) {
  std::vector<Window> windows;
  for (auto opening = chain.begin(); opening != chain.end(); ++opening) {
    for (const int fact : first_effect(opening->op).A) {
      if (ft_arity(fact) == 0) continue;
      const auto closes = [&](const PlanStep& step) { return contains(first_effect(step.op).D, fact); };
      const auto closing = std::find_if(opening, chain.end(), closes);
      if (closing == chain.end()) fail("exit 117");
      windows.push_back({ft_arg(fact, 0), ft_arg(fact, 1), opening->end(), closing->end()});
    }
  }
  return windows;
}

// Replaces each goal to send an image by the goal to take it. Gives the former by the latter.
std::map<int, int> short_prune_subgoals() {
  std::map<int, int> sent_by_taken;
  for (int& goal : saved_dis_gflogic_goal) {
    if (!kImage.of_fact(goal) || dis_gft_conn[goal].A.empty()) continue;
    for (const int need : dis_gef_conn[dis_gft_conn[goal].A.front()].PC) {
      if (!kImage.of_fact(need)) continue;
      sent_by_taken[need] = goal;
      goal = need;
      break;
    }
  }
  return sent_by_taken;
}

class Antennas {
 public:
  explicit Antennas(std::vector<Window> windows) : windows_(std::move(windows)) {}

  // The step that achieves `sent` as early as possible after `taken`, if any window has room.
  std::optional<PlanStep> book(int sent, double taken) {
    std::optional<PlanStep> best;
    const Window* best_window = nullptr;
    double best_free = kLatestStart;
    for (const Window& window : windows_) {
      const double free = std::max(free_from_[window.antenna], window.opens);
      const std::optional<int> op = delivery(sent, window);
      if (!op || free >= best_free) continue;
      const PlanStep step = {*op, on_grid(std::max(free, taken) + kSeparation), first_effect(*op).duration};
      if (step.end() + kWindowMargin >= window.closes) continue;
      best = step;
      best_window = &window;
      best_free = free;
    }
    if (best) free_from_[best_window->antenna] = best->end();
    return best;
  }

 private:
  // (SEND_IMAGE agent antenna place mode)
  static std::optional<int> delivery(int sent, const Window& window) {
    for (const int effect : dis_gft_conn[sent].A) {
      const int op = dis_gef_conn[effect].op;
      if (op_arg(op, 0) == window.agent && op_arg(op, 1) == window.antenna) return op;
    }
    return std::nullopt;
  }

  std::vector<Window> windows_;
  std::map<int, double> free_from_;
};

void short_tif(std::map<int, int> sent_by_taken, std::vector<Window> windows) {
  Antennas antennas(std::move(windows));
  Plan by_end = esp_solution;
  std::ranges::stable_sort(by_end, {}, &PlanStep::end);
  for (const PlanStep& step : by_end) {
    for (const int fact : first_effect(step.op).A) {
      const auto image = sent_by_taken.extract(fact);
      if (!image) continue;
      const std::optional<PlanStep> delivery = antennas.book(image.mapped(), step.end());
      if (!delivery) end_without_plan();
      esp_solution.push_back(*delivery);
    }
  }
}

}  // namespace

// The operators are listed newest first. Grounding numbers the timeline last only if the other
// actions cannot start before its wrapper has raised a flag.
bool has_delivery_timeline(const ParsedTask& task) {
  const auto is_timeline_action = [](const PlOperator& op) { return op.durative && op.params.empty(); };
  const auto is_flag = [](const PlNode& node) { return node.is(Connective::Atom) && node.atom.size() == 1; };
  const auto keeps_its_place = [&](const PlOperator& op) {
    return is_timeline_action(op) || std::ranges::any_of(op.preconds.sons, is_flag);
  };
  return !has_timed_literals(task) && std::ranges::all_of(task.gloaded_ops, keeps_its_place) &&
         std::ranges::is_partitioned(task.gloaded_ops, is_timeline_action) &&
         std::ranges::count_if(task.gloaded_ops, is_timeline_action) > 1;
}

void observe_and_deliver() {
  const bool has_timeline = Brel.domain_class == DomainClass::ObservationsTimeline;
  const Plan timeline = has_timeline ? timeline_steps(timeline_length()) : Plan();
  if (!timeline.empty()) assume_timeline(timeline);
  std::map<int, int> sent_by_taken = short_prune_subgoals();

  dorsk_shortest_connect_subgoal();
  dis_PERT_Brel();
  short_tif(std::move(sent_by_taken),
            timeline.empty() ? windows_of_literals() : windows_of_timeline(std::span(timeline).subspan(1)));
  append(esp_solution, timeline);
}

}  // namespace korvex
