// Runs the real program on a small task in a folder of its own, and has the independent checker
// judge the plan that it writes.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvex::testing {

using ::testing::HasSubstr;
using Words = std::vector<std::string>;

// The texts of a domain and a problem.
struct Task {
  std::string domain;
  std::string problem;
};

// tests/tasks/FOLDER/domain.pddl with tests/tasks/FOLDER/PROBLEM.pddl.
Task stored_task(std::string_view folder, std::string_view problem = "problem");

std::string repeated(const std::string& text, int times);

// `text` with every `from` turned into `to`. The test fails when there is none.
std::string replaced(std::string text, std::string_view from, std::string_view to);
Task with_domain(const Task& task, std::string_view from, std::string_view to);
Task with_problem(const Task& task, std::string_view from, std::string_view to);

// The task with every name that it defines spelt anew, as tests/respell does it.
Task respelt(const Task& task, unsigned seed);

struct Outcome {
  int status = 0;          // the exit status, or 128 plus the signal that ended the program
  double cpu_seconds = 0;  // the program's, with those of the children that it reaped
  std::string out;
  std::string err;
  std::optional<std::string> plan;
  std::string verdict;  // what the checker says about `plan`

  // The number on the plan's header line "; NAME", if it has one.
  std::optional<double> header(std::string_view name) const;

  // The checker's "steps", "makespan" or "metric".
  std::optional<double> judged(std::string_view name) const;
};

// Where the program's standard output goes.
enum class Output {
  File,        // to stdout.txt, which becomes `Outcome::out`
  Full,        // to /dev/full, which refuses every write
  ClosedPipe,  // into a pipe that nobody reads
  Closed,      // nowhere: the descriptor is closed
};

// A temporary working directory, removed with all that is in it.
class Workspace {
 public:
  Workspace();
  explicit Workspace(const Task& task);  // holding domain.pddl and problem.pddl
  ~Workspace();
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  std::filesystem::path path(std::string_view name = "") const { return folder_ / name; }
  void write(std::string_view name, std::string_view text) const;
  std::optional<std::string> read(std::string_view name) const;

  // Runs korvex with exactly these arguments. Judges `plan_file` if that exists afterwards.
  Outcome run(const Words& arguments, std::string_view plan_file = "plan.txt", Output output = Output::File) const;

  // Runs korvex from domain.pddl and problem.pddl to plan.txt, with a fixed seed. Judges
  // `plan_file`, for the searches that name their plan file themselves.
  Outcome solve(const Words& options = {}, std::string_view plan_file = "plan.txt") const;

  // What the checker says about a plan for domain.pddl and problem.pddl.
  std::string judge(std::string_view plan_file) const;

  // Runs any program in the folder, with its output in stdout.txt and stderr.txt unless `output`
  // says otherwise.
  Outcome execute(const char* program, const Words& arguments, Output output = Output::File) const;

 private:
  std::filesystem::path folder_;
};

inline Outcome solve(const Task& task, const Words& options = {}) { return Workspace(task).solve(options); }

// Status 0 and a valid plan, under a header that agrees with the checker.
::testing::AssertionResult IsSolved(const Outcome& outcome);

// No plan, the given status, and `message` on either stream.
::testing::AssertionResult EndsWithoutPlan(const Outcome& outcome, int status, std::string_view message);

// For a task that has a plan which the search may miss: either IsSolved, or no plan, status 0 and
// "No plan found.", but never the claim that no plan exists.
::testing::AssertionResult IsSolvedOrNotFound(const Outcome& outcome);

// A row of a table of whole tasks.
struct NamedTask {
  const char* name;
  Task task;
};

// A row of a table of tasks that end without a plan, with what they say.
struct TaskWithMessage {
  const char* name;
  Task task;
  const char* message;
};

void PrintTo(const NamedTask& row, std::ostream* out);
void PrintTo(const TaskWithMessage& row, std::ostream* out);

// Names each row of a table of cases after its `name`.
inline constexpr auto row_name = [](const auto& info) { return std::string(info.param.name); };

}  // namespace korvex::testing
