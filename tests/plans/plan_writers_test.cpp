/*
 * Passes plans built on hand-filled tables to the plan writers and compares the files that result.
 * The fixture parses a task of two actions and moves into its workspace, because the output names
 * are relative. Tests of a written plan cut off the header lines with run times, compare the rest
 * exactly and have the independent checker confirm the file. Tests of failure expect the process
 * to exit, and then look at what is left on disk.
 */
#include "plans/plan_writers.h"

#include <sys/resource.h>

#include <cstdlib>

#include "harness/parsed_text.h"
#include "pddl/grounding/name_tables.h"
#include "pddl/stated/stated_task.h"
#include "support/fatal.h"
#include "support/options.h"

namespace korvex::testing {
namespace {

using ::testing::ExitedWithCode;

// (rested) never becomes true, so picking up always violates p and adds 10 to the metric.
const Task kErrand = {R"(
(define (domain errand) (:requirements :durative-actions :preferences)
  (:predicates (out) (has ?x) (rested))
  (:durative-action leave :parameters () :duration (= ?duration 2) :condition (and) :effect (at end (out)))
  (:durative-action pick_up :parameters (?x) :duration (= ?duration 3)
    :condition (and (at start (out)) (preference p (at start (rested)))) :effect (at end (has ?x)))))",
                      R"(
(define (problem milk) (:domain errand) (:objects milk) (:init) (:goal (has milk))
  (:metric minimize (+ (total-time) (* 10 (is-violated p))))))"};

class PlanWriters : public ::testing::Test {
 protected:
  PlanWriters() {
    parse_files(kErrand, Dialect::Numeric);
    keep_stated_task();
    gconstants = {"MILK"};
    // Only the first and third operators stand for actions of the domain, the third under a
    // decorated name that must come out as PICK_UP. Steps of the others have to vanish, hence
    // "NrActions 2" for a plan of five steps.
    for (const char* name : {"LEAVE", "timed-initial-literals-1", "+_P0_PICK_UP", "_P1_ATEND", ""}) {
      gop_conn.emplace_back().name = name;
    }
    gop_conn[2].args = {0};
    std::filesystem::current_path(workspace_.path());
    gcmd_line.out_file_name = "plan.txt";
  }

  std::string written_after_the_times(const PlanWriter& writer, const Plan& plan) {
    output_plan(writer, plan, "probs/p01.pddl");
    const std::string text = workspace_.read("plan.txt").value();
    EXPECT_THAT(workspace_.judge("plan.txt"), ::testing::StartsWith("valid"));
    EXPECT_THAT(text, ::testing::ContainsRegex("^\n; Time [0-9]+\\.[0-9]{2}\n; ParsingTime 0\\.00\n; NrActions 2\n"));
    return text.substr(text.find("; MakeSpan"));
  }

  const Plan plan_ = {{0, 0.5, 2}, {1, 0, 0}, {2, 2.5012, 3}, {3, 0, 0}, {4, 0, 0}};
  Workspace workspace_{kErrand};
};

TEST_F(PlanWriters, WriteTheirOwnHeadersAndStyles) {
  // The first writer keeps the schedule, rounding 2.5012 up to 2.502, so the plan ends at 5.502
  // and the metric is 15.502. The second lays the steps out anew from 0.001 and ends at 5.003,
  // which gives 15.003.
  const std::pair<PlanWriter, const char*> cases[] = {
      {output_solution,
       "; MakeSpan\n; MetricValue 15.502\n; PlanningTechnique Modified-QET(enforced hill-climbing search) as the "
       "subplanner\n\n0.500: (LEAVE) [2.0000]\n2.502: (PICK_UP MILK) [3.0000]\n"},
      {dis_print_indented_qetop_Brel,
       "; MakeSpan\n; MetricValue 15.003\n\n\t 0.00100:  (LEAVE)[2.00000]\n\t 2.00300:  (PICK_UP MILK)[3.00000]\n"},
      {dis_print_sched_Modal7tif_qetsol,
       "; MakeSpan 5\n; MetricValue\n\n\t 0.50000:  (LEAVE)[2.00000]\n\t 2.50120:  (PICK_UP MILK)[3.00000]\n"},
      {store_sequential_plan,
       "; MakeSpan\n; MetricValue\n\n\t 0.00100:   (LEAVE)[2.00000]\n\t 2.00300:   (PICK_UP MILK)[3.00000]\n"}};
  for (const auto& [writer, expected] : cases) EXPECT_EQ(written_after_the_times(writer, plan_), expected);

  // Without an output name, the file is named after the problem, without its folder, and lands in
  // the current directory.
  gcmd_line.out_file_name.clear();
  output_plan(store_sequential_plan, plan_, "probs/p01.pddl");
  EXPECT_TRUE(workspace_.read("p01.pddl.soln"));
}

TEST_F(PlanWriters, LayOutAScheduleThatFails) {
  // PICK_UP at 1 comes before (out) holds, and LEAVE does not last 9. The steps are laid out again
  // with the domain's durations: 0.001 + 2, and 0.001 more, gives 2.002.
  EXPECT_THAT(written_after_the_times(output_solution, {{0, 0, 9}, {2, 1, 0}}),
              ::testing::EndsWith("0.001: (LEAVE) [2.0000]\n2.002: (PICK_UP MILK) [3.0000]\n"));
}

TEST_F(PlanWriters, LeaveTheOldFileAloneWhenThePlanIsInvalid) {
  workspace_.write("plan.txt", "old");
  // LEAVE alone misses the goal. The exit happens in a child process, but the directory is shared,
  // so the old file can be checked afterwards.
  EXPECT_EXIT(output_plan(output_solution, {plan_[0]}, "p"), ExitedWithCode(0), "^No plan found");
  EXPECT_EQ(workspace_.read("plan.txt"), "old");
}

TEST_F(PlanWriters, FailWithoutAPartialPlanWhenTheFileCannotBeWritten) {
  const auto write_to_small_disk = [&] {
    // The headers alone are longer than 120 bytes, so writing breaks off midway. The limit is set
    // inside the lambda and so binds only the child process.
    const rlimit limit{120, 120};
    // Comes before the limit, because exceeding it raises SIGXFSZ, which by default kills the
    // process before any message.
    so_signal_management();
    setrlimit(RLIMIT_FSIZE, &limit);
    output_plan(output_solution, plan_, "p");
  };
  EXPECT_EXIT(write_to_small_disk(), ExitedWithCode(1), "Error opening output file: plan.txt: File too large");
  EXPECT_FALSE(workspace_.read("plan.txt"));

  gcmd_line.out_file_name = "missing/plan.txt";
  EXPECT_EXIT(output_plan(output_solution, plan_, "p"), ExitedWithCode(1),
              "Error opening output file: missing/plan.txt: No such file or directory");
}

TEST(ResultsDir, ReplacesEverythingUpToTheDomainsFolder) {
  setenv("KORVEX_RESULTS_DIR", "out/", 1);
  // The cut is at the first DOMAINS/, so a second one stays. A path with nothing after the folder,
  // or without it, is left alone. Each pair is copied because the path is changed in place.
  for (auto [path, expected] : {std::pair<std::string, std::string>{"a/DOMAINS/b/DOMAINS/p", "out/b/DOMAINS/p"},
                                {"a/DOMAINS/", "a/DOMAINS/"},
                                {"a/p", "a/p"}}) {
    results_dir_path(path);
    EXPECT_EQ(path, expected);
  }
}

}  // namespace
}  // namespace korvex::testing
