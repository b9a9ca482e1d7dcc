/*
 * Solves each saved goal separately, keeps the operators of each sub-plan as a row, and copies
 * steps from the rows into `esp_solution` by their places. Row i belongs to saved goal i, so the
 * order of the goals stands for the order in the ring. No state is followed while weaving: a place
 * outside its row ends the run, and nothing else is checked here.
 */
#include "partition/ring_joins.h"

#include <algorithm>
#include <initializer_list>
#include <ranges>
#include <vector>

#include "numsearch/search.h"
#include "numsearch/settings.h"
#include "partition/bridge.h"
#include "pddl/domain_queries.h"
#include "plans/joined_plan.h"
#include "support/brel.h"
#include "support/containers.h"
#include "support/fatal.h"

namespace korvex {
namespace {

constexpr int kHillClimbingBudget = 10000;
constexpr int kBestFirstBudget = 30000;

using Row = std::vector<int>;
using Rows = std::vector<Row>;

Rows solve_each_goal_alone() {
  dis_known_iga_list.clear();
  Rows rows;
  for (const int goal : saved_dis_gflogic_goal) {
    dis_gflogic_goal = {goal};
    dis_dorsk_bridge();
    rows.push_back(dis_gplan_ops);
  }
  return rows;
}

// A negative place counts from the row's end.
void take(const Row& row, std::initializer_list<int> places) {
  for (int place : places) {
    // In a row of six, -2 becomes 4. In a row of one it becomes -1, which is still outside and
    // ends the run.
    if (place < 0) place += size_of(row);
    if (place < 0 || place >= size_of(row)) end_without_plan();
    esp_solution.push_back({row[place]});
  }
}

// Every diner sits down, then every diner takes one fork. The last two steps of each row remain.
void take_first_forks(const Rows& rows) {
  for (const Row& row : rows) take(row, {0});
  for (const Row& row : std::views::reverse(rows)) {
    for (int place = 1; place < size_of(row) - 2; ++place) take(row, {place});
  }
}

void join_diners(const Rows& rows) {
  take_first_forks(rows);
  take(rows.front(), {-2, -1});
  // A single row is both front and back, and would be taken twice. Four rows finish in the order
  // 0, 3, 1, 2.
  if (rows.size() == 1) return;
  take(rows.back(), {-2, -1});
  for (int i = 1; i < size_of(rows) - 1; ++i) take(rows[i], {-2, -1});
}

// Stations come in pairs: those of the upper half of the rows send, and their partners answer.
void join_stations(const Rows& rows) {
  const int last = size_of(rows) - 1;
  const int half = size_of(rows) / 2;
  for (int i = last; i >= half; --i) take(rows[i], {0, 1, 2, 3, 4});
  for (int i = last; i >= half; --i) {
    // With six rows, 5 pairs with 0, 4 with 2 and 3 with 1. For the last row the formula would
    // give 3, itself a sender, so that row wraps round to 0.
    const Row& partner = rows[i == last ? 0 : i - half + 1];
    take(rows[i], {5, 6, 7});
    take(partner, {3});
    take(rows[i], {8});
    // Together with the two loops below, a partner's row of ten gives its steps 3 to 9, and its
    // steps 0 to 2 stay out of the plan.
    take(partner, {-6, -5, -4, -3});
  }
  for (const Row& row : std::views::reverse(rows)) take(row, {-2});
  for (const Row& row : std::views::reverse(rows)) take(row, {-1});
}

}  // namespace

bool has_ground_ring_structure(const ParsedTask& task) { return has_plain_goal(task); }

bool has_numeric_protocol_structure(const ParsedTask& task) {
  return Brel.fluents && !Brel.durative_actions && !has_timed_literals(task) && has_plain_goal(task);
}

bool names_diners(std::string_view problem_path) {
  const size_t hyphen = problem_path.rfind('-');
  // The last hyphen of the whole path counts. `npos` is ruled out first, because `npos + 1` wraps
  // to 0 and would test the start of the path.
  return hyphen != std::string_view::npos && problem_path.substr(hyphen + 1).starts_with('p');
}

void join_numeric_diners() {
  max_hc_iter = kHillClimbingBudget;
  max_bfs_iter = kBestFirstBudget;
  const Rows rows = solve_each_goal_alone();
  if (rows.empty()) return;
  const auto all_but_last = std::span(rows).first(rows.size() - 1);
  take_first_forks(rows);
  // Of three rows, the next-to-last steps come in the order 2, 0, 1 and the last steps in the
  // order 1, 0, 2.
  take(rows.back(), {-2});
  for (const Row& row : all_but_last) take(row, {-2});
  for (const Row& row : std::views::reverse(all_but_last)) take(row, {-1});
  take(rows.back(), {-1});
}

void subpath_subgoal_DORSK() {
  const Rows rows = solve_each_goal_alone();
  if (rows.empty()) return;
  return Brel.domain_class == DomainClass::RingStations ? join_stations(rows) : join_diners(rows);
}

}  // namespace korvex
