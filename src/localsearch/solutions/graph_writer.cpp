#include "localsearch/solutions/graph_writer.h"

#include <algorithm>
#include <cstdio>

#include "localsearch/graph/inconsistencies.h"
#include "localsearch/graph/timing.h"
#include "localsearch/solutions/fixed_events.h"
#include "plans/plan_file.h"
#include "plans/validator.h"

namespace korvex {
namespace {

constexpr PlanWriter kGraphWriter{
    .style = StepStyle::IndentedWide, .always_to_file = true, .answer_channel = Channel::Output};

// The start of a timeline that no action of the plan encloses.
constexpr double kLoneTimelineStart = 0.01;

constexpr int kDurationDecimals = 3;

// What `with_timed_literal_facts` has added to the start, which the writer must not take as given.
std::vector<int> assumed_facts;

bool is_timed_literal(int action) { return gop_conn[gef_conn[action].op].is_timed_literal(); }

// The facts that hold at the start of the task, not those the search was given.
BitRow initial_facts() {
  BitRow facts = vectlevel.front()->fact_vect;
  for (const int fact : assumed_facts) clear_bit(facts, fact);
  return facts;
}

// Dependent steps may touch in the graph. Each step is written later than all below it by this much.
double offset_of(int rank) { return (rank + 1) * kSeparation; }

// Time windows that are compiled into a domain are a chain of actions without arguments. The last
// operator encloses them and lasts exactly as long as they do together.
bool is_timeline_link(int op) {
  return Brel.domain_class == DomainClass::TaxiingTimeline && op < size_of(gop_conn) - 1 && ef_arity(op) == 0 &&
         is_written_operator(op);
}

double timeline_start() {
  const Plan plan = retime_plan();
  const auto enclosing = std::ranges::find(plan, size_of(gop_conn) - 1, &PlanStep::op);
  if (enclosing == plan.end()) return kLoneTimelineStart;
  return enclosing->time + offset_of(static_cast<int>(enclosing - plan.begin()));
}

Plan timeline_steps() {
  Plan timeline;
  for (int op = size_of(gop_conn) - 1; op >= 0; --op) {
    if (!is_timeline_link(op)) continue;
    const double start = timeline.empty() ? timeline_start() : timeline.back().end();
    timeline.push_back({op, start, rounded(gef_conn[op].duration, kDurationDecimals)});
  }
  return timeline;
}

// The graph's steps in level order, then the timeline.
Plan schedule_graph(const Plan& timeline) {
  FixedEvents events(timeline, initial_facts());
  Plan plan;
  retime_plan([&](const PlanStep& step, int rank) {
    if (!is_written_operator(step.op) || is_timeline_link(step.op)) return step.time;
    PlanStep written = {step.op, step.time + offset_of(rank), step.duration};
    const bool encloses_timeline = !timeline.empty() && step.op == size_of(gop_conn) - 1;
    if (!encloses_timeline) written.time = events.first_free_start(written);
    events.note_step(written);
    plan.push_back(written);
    return std::max(step.time, written.time - offset_of(rank));
  });
  append(plan, timeline);
  return plan;
}

std::optional<CheckedPlan> checked_graph_plan() {
  check_num_prec();
  if (count_inconsistencies() != 0) return std::nullopt;
  const Plan timeline = timeline_steps();
  std::optional<CheckedPlan> plan = checked_plan(kGraphWriter, schedule_graph(timeline));
  // A goal that the graph's steps reach by themselves, as one that holds from the start, needs no
  // timeline, and the timeline cannot run without the step that encloses it.
  if (!plan && !timeline.empty()) plan = checked_plan(kGraphWriter, schedule_graph({}));
  return plan;
}

}  // namespace

State without_timeline_goals(State goal) {
  std::erase_if(goal.F, [](int entry) {
    return !is_numeric_entry(entry) && std::ranges::any_of(gft_conn[entry].add_by, is_timeline_link);
  });
  return goal;
}

State with_timed_literal_facts(State initial) {
  BitRow given = make_bit_row(size_of(gft_conn));
  for (const int fact : initial.F) set_bit(given, fact);
  assumed_facts.clear();
  for (int fact = 0; fact < size_of(gft_conn); ++fact) {
    const std::vector<int>& achievers = gft_conn[fact].add_by;
    if (test_bit(given, fact) || achievers.empty() || !std::ranges::all_of(achievers, is_timed_literal)) continue;
    assumed_facts.push_back(fact);
    initial.F.push_back(fact);
  }
  return initial;
}

void report_no_plan() { std::puts("\nNo plan found."); }

bool holds_valid_plan() { return checked_graph_plan().has_value(); }

std::optional<double> written_makespan() {
  const std::optional<CheckedPlan> plan = checked_graph_plan();
  if (!plan) return std::nullopt;
  return plan->verdict.makespan;
}

std::optional<std::string> store_adapted_temporal_plan(std::string_view problem_path, double seconds) {
  const std::optional<CheckedPlan> plan = checked_graph_plan();
  if (!plan) {
    report_no_plan();
    return std::nullopt;
  }
  const std::string file_name = write_plan(kGraphWriter, *plan, problem_path, seconds);
  validate_if_asked(file_name);
  return file_name;
}

}  // namespace korvex
