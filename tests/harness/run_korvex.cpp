/*
 * Runs the planner and its companion programs in a temporary folder, and judges what they leave
 * there. A Workspace holds the files, execute starts a child in that folder and gathers its
 * status, CPU time and output, and run adds the plan and the checker's verdict. The resulting
 * Outcome goes to checks such as IsSolved, whose failures print all the texts. File names are
 * passed relative to the folder, since the child changes into it before the program starts.
 */
#include "harness/run_korvex.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace korvex::testing {
namespace {

// Set with alarm in the child. The timer survives execv, so a program that hangs is ended by
// SIGALRM.
constexpr unsigned kSecondsForOneRun = 60;

std::optional<std::string> read_file(const std::filesystem::path& path) {
  if (!std::filesystem::is_regular_file(path)) return std::nullopt;
  std::ostringstream text;
  // For an empty file this sets the stream's fail bit, but str() still gives the empty string,
  // which stays distinct from a missing file.
  text << std::ifstream(path).rdbuf();
  return text.str();
}

std::optional<double> number_after(const std::string& text, const std::string& label) {
  const size_t found = text.find(label);
  if (found == std::string::npos) return std::nullopt;
  const char* start = text.c_str() + found + label.size();
  char* end = nullptr;
  const double number = std::strtod(start, &end);
  // strtod leaves end at start when no number follows the label. Otherwise it stops at the first
  // character that is not part of the number.
  return end == start ? std::nullopt : std::optional(number);
}

void redirect(int descriptor, const char* file) { dup2(open(file, O_WRONLY | O_CREAT | O_TRUNC, 0600), descriptor); }

// In the child, before the program starts. A closed pipe raises the signal with its default effect.
void send_output(Output output) {
  switch (output) {
    case Output::File: return redirect(STDOUT_FILENO, "stdout.txt");
    // Every write to this device fails for lack of space.
    case Output::Full: return redirect(STDOUT_FILENO, "/dev/full");
    case Output::ClosedPipe: {
      int ends[2];
      if (pipe(ends) != 0) _exit(127);
      // With no reader left, the first write to the pipe raises SIGPIPE.
      close(ends[0]);
      dup2(ends[1], STDOUT_FILENO);
      // An ignored signal would stay ignored across execv, so the default is restored here.
      signal(SIGPIPE, SIG_DFL);
      return;
    }
    case Output::Closed: close(STDOUT_FILENO); return;
  }
}

::testing::AssertionResult failure(const Outcome& outcome, std::string_view reason) {
  return ::testing::AssertionFailure() << reason << "\nstatus: " << outcome.status << "\nverdict: " << outcome.verdict
                                       << "\nplan: " << outcome.plan.value_or("none") << "\nstdout: " << outcome.out
                                       << "\nstderr: " << outcome.err;
}

// A child's sanitizer report or crash does not show in the parent's status.
bool shows_crash(const Outcome& outcome) {
  const std::string output = outcome.out + outcome.err;
  for (const char* word : {"Sanitizer", "runtime error:", "Segmentation Fault", "Assertion"}) {
    if (output.find(word) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

Task stored_task(std::string_view folder, std::string_view problem) {
  const std::filesystem::path root = std::filesystem::path(KORVEX_TEST_TASKS) / folder;
  // A missing file makes value() throw, so a misspelt name ends the test.
  return {read_file(root / "domain.pddl").value(), read_file(root / (std::string(problem) + ".pddl")).value()};
}

std::string replaced(std::string text, std::string_view from, std::string_view to) {
  size_t place = text.find(from);
  EXPECT_NE(place, std::string::npos) << "nothing to replace: " << from;
  // Goes on behind the inserted text, so that a replacement which contains `from` is not replaced
  // again.
  for (; place != std::string::npos; place = text.find(from, place + to.size())) text.replace(place, from.size(), to);
  return text;
}

std::string repeated(const std::string& text, int times) {
  std::string result;
  for (int i = 0; i < times; ++i) result += text;
  return result;
}

Task with_domain(const Task& task, std::string_view from, std::string_view to) {
  return {replaced(task.domain, from, to), task.problem};
}

Task with_problem(const Task& task, std::string_view from, std::string_view to) {
  return {task.domain, replaced(task.problem, from, to)};
}

Task respelt(const Task& task, unsigned seed) {
  const Workspace folder(task);
  const Outcome respelling = folder.execute(KORVEX_RESPELL, {std::to_string(seed), "domain.pddl", "problem.pddl",
                                                             "respelt-domain.pddl", "respelt-problem.pddl"});
  EXPECT_EQ(respelling.status, 0) << respelling.err;
  // After a failed respelling, which is reported above, the missing files count as empty texts.
  return {folder.read("respelt-domain.pddl").value_or(""), folder.read("respelt-problem.pddl").value_or("")};
}

std::optional<double> Outcome::header(std::string_view name) const {
  // The plan states its figures in comment lines, so "; NrActions 12" gives 12 for "NrActions".
  return number_after(plan.value_or(""), "; " + std::string(name) + " ");
}

std::optional<double> Outcome::judged(std::string_view name) const {
  // The leading space keeps a name from matching the tail of a longer one. In "valid steps=4" the
  // name "steps" gives 4.
  return number_after(verdict, " " + std::string(name) + "=");
}

Workspace::Workspace() {
  std::string pattern = std::filesystem::temp_directory_path() / "korvex_XXXXXX";
  // mkdtemp writes the final name over the X characters, so the pattern must be a modifiable
  // string.
  folder_ = mkdtemp(pattern.data());
}

// The delegated constructor has finished by the time the files are written, so the destructor
// removes the folder even if a write throws.
Workspace::Workspace(const Task& task) : Workspace() {
  write("domain.pddl", task.domain);
  write("problem.pddl", task.problem);
}

Workspace::~Workspace() {
  std::error_code ignored;
  // The overload with an error code is used so that a failed removal does not throw out of the
  // destructor.
  std::filesystem::remove_all(folder_, ignored);
}

// The temporary stream closes at the end of the statement, so the text is on file before a child
// is started.
void Workspace::write(std::string_view name, std::string_view text) const { std::ofstream(path(name)) << text; }

std::optional<std::string> Workspace::read(std::string_view name) const { return read_file(path(name)); }

Outcome Workspace::execute(const char* program, const Words& arguments, Output output) const {
  // execv takes pointers to non-const characters and a null pointer at the end. The pointers refer
  // to the strings in `arguments`, which outlive the call.
  std::vector<char*> words = {const_cast<char*>(program)};
  for (const std::string& argument : arguments) words.push_back(const_cast<char*>(argument.c_str()));
  words.push_back(nullptr);

  const pid_t child = fork();
  if (child == 0) {
    if (chdir(folder_.c_str()) != 0) _exit(127);
    redirect(STDERR_FILENO, "stderr.txt");  // first, so that no file takes a standard output that is closed
    send_output(output);
    alarm(kSecondsForOneRun);
    execv(program, words.data());
    // Reached only if execv fails. _exit skips the exit handlers and buffered output that the
    // child has copied from the test process.
    _exit(127);
  }
  int status = 0;
  rusage usage = {};
  // wait4 reports the usage of this one child, so the CPU time does not include earlier runs.
  wait4(child, &status, 0, &usage);
  Outcome outcome;
  // Follows the shell's convention: an end by signal 6 gives 134.
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  for (const timeval& time : {usage.ru_utime, usage.ru_stime}) {
    outcome.cpu_seconds += static_cast<double>(time.tv_sec) + 1e-6 * static_cast<double>(time.tv_usec);
  }
  // The other modes leave no stdout.txt, and `out` stays empty.
  if (output == Output::File) outcome.out = read("stdout.txt").value_or("");
  outcome.err = read("stderr.txt").value_or("");
  return outcome;
}

Outcome Workspace::run(const Words& arguments, std::string_view plan_file, Output output) const {
  Outcome outcome = execute(KORVEX_PROGRAM, arguments, output);
  outcome.plan = read(plan_file);
  // Without a plan the verdict stays empty, which IsSolved rejects.
  if (outcome.plan) outcome.verdict = judge(plan_file);
  return outcome;
}

Outcome Workspace::solve(const Words& options, std::string_view plan_file) const {
  Words arguments = {"-o", "domain.pddl", "-f", "problem.pddl", "-out", "plan.txt", "-seed", "1"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  return run(arguments, plan_file);
}

std::string Workspace::judge(std::string_view plan_file) const {
  // Calls execute and not run, which would ask for a verdict again.
  return execute(KORVEX_PLAN_CHECKER, {"domain.pddl", "problem.pddl", std::string(plan_file)}).out;
}

::testing::AssertionResult IsSolved(const Outcome& outcome) {
  if (outcome.status != 0 || shows_crash(outcome)) return failure(outcome, "the run failed");
  if (!outcome.verdict.starts_with("valid")) return failure(outcome, "no valid plan");
  const auto steps = outcome.header("NrActions");
  // Checked only if the plan states a count. If the verdict then has none, the two differ and the
  // check fails.
  if (steps && steps != outcome.judged("steps")) return failure(outcome, "wrong NrActions");
  const auto stated = outcome.header("MetricValue");
  const auto judged = outcome.judged("metric");
  // The tolerance grows with the value: 0.02 for a metric of 1000, and 1.01 for 100000.
  if (stated && judged && std::abs(*stated - *judged) > 0.01 + 1e-5 * std::abs(*judged)) {
    return failure(outcome, "wrong MetricValue");
  }
  return ::testing::AssertionSuccess();
}

// GoogleTest finds PrintTo by argument-dependent lookup. With it a failing row is shown by its
// name alone.
void PrintTo(const NamedTask& row, std::ostream* out) { *out << row.name; }
void PrintTo(const TaskWithMessage& row, std::ostream* out) { *out << row.name; }

::testing::AssertionResult EndsWithoutPlan(const Outcome& outcome, int status, std::string_view message) {
  if (outcome.plan) return failure(outcome, "a plan was written");
  if (outcome.status != status || shows_crash(outcome)) return failure(outcome, "wrong end");
  // The message may come on either stream, so both are searched.
  if ((outcome.out + outcome.err).find(message) == std::string::npos) {
    return failure(outcome, "missing message: " + std::string(message));
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult IsSolvedOrNotFound(const Outcome& outcome) {
  // Failing to find a plan is accepted here, but claiming that none exists is not, even if a plan
  // was written.
  if ((outcome.out + outcome.err).find("No plan will solve it") != std::string::npos) {
    return failure(outcome, "a claim that no plan exists");
  }
  return outcome.plan ? IsSolved(outcome) : EndsWithoutPlan(outcome, 0, "No plan found.");
}

}  // namespace korvex::testing
