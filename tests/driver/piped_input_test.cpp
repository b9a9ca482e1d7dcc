// A domain or a problem may come through a pipe, a FIFO or a process substitution, each of which
// gives its text once. Every road reads the domain more than once (to classify it, and again in its
// own front end), and a task that the first road gives up to the numeric one has its problem read
// twice, so each file's text is kept from its first reading.
#include "harness/run_korvex.h"

namespace korvex::testing {
namespace {

// The gate opens once it is unlocked.
const Task kGate = {R"((define (domain gate) (:requirements :strips :negative-preconditions)
  (:predicates (locked) (open))
  (:action unlock :parameters () :precondition (locked) :effect (not (locked)))
  (:action unlatch :parameters () :precondition (not (locked)) :effect (open))))",
                    "(define (problem gate1) (:domain gate) (:init (locked)) (:goal (open)))"};

// Power restoration, whose domain is also read on trial in the numeric dialect.
const Task kNetwork = {R"((define (domain psr) (:requirements :adl :derived-predicates)
  (:types device side line)
  (:constants earth - device side1 side2 - side)
  (:predicates (closed ?d - device) (breaker ?d - device) (affected ?d - device) (faulty ?l - line) (manned)
               (unsafe ?d - device ?s - side) (ext ?l - line ?d - device ?s - side)
               (con ?d - device ?s - side ?e - device ?t - side))
  (:derived (affected ?d - device) (breaker ?d))
  (:action wait :effect (forall (?b - device) (when (manned) (not (closed ?b)))))
  (:action close :parameters (?x - device) :effect (closed ?x)
    :precondition (and (manned) (not (closed ?x)) (forall (?b - device) (not (affected ?b)))))))",
                       R"((define (problem psr1) (:domain psr) (:objects on off - device l - line)
  (:init (closed on) (manned)) (:goal (closed off))))"};

// A negated goal is none of a canal's, so the numeric road takes the task once the first has
// read the problem.
const Task kCanalLookalike =
    with_problem(stored_task("canal"), "(:goal (and (steady long)", "(:goal (and (not (going-up-in long))");

struct Road {
  const char* name;
  Task task;
  const char* options = "";
};

std::vector<Road> roads() {
  return {{"numeric", kGate},
          {"power restoration", kNetwork},
          {"first", stored_task("canal")},
          {"first, then numeric", kCanalLookalike},
          {"taxiing, by the action graph", stored_task("tidal_timeline"), " -local"}};
}

// How the files reach the program, as a shell command line up to the options. The program takes
// the place of the shell, so that the harness's alarm stops it should it wait for a second
// reading of a FIFO. A writer waits for its reader only so long.
struct Form {
  const char* name;
  const char* command;
};

constexpr Form kForms[] = {
    {"files", "exec $KORVEX -o domain.pddl -f problem.pddl"},
    {"domain substituted", "exec $KORVEX -o <(cat domain.pddl) -f problem.pddl"},
    {"problem substituted", "exec $KORVEX -o domain.pddl -f <(cat problem.pddl)"},
    {"domain on standard input", "exec $KORVEX -o /dev/stdin -f problem.pddl < <(cat domain.pddl)"},
    {"both from FIFOs",
     "mkfifo d.fifo p.fifo && { timeout 20 sh -c 'cat domain.pddl > d.fifo' & "
     "timeout 20 sh -c 'cat problem.pddl > p.fifo' & exec $KORVEX -o d.fifo -f p.fifo"},
};

std::string command_line(const Form& form, const Road& road) {
  std::string line = form.command;
  line.replace(line.find("$KORVEX"), std::string_view("$KORVEX").size(), KORVEX_PROGRAM);
  line += std::string(" -seed 1 -out plan.txt") + road.options;
  if (line.find('{') != std::string::npos) line += "; }";
  return line;
}

TEST(PipedInput, EveryRoadReadsEachFileOnce) {
  for (const Road& road : roads()) {
    for (const Form& form : kForms) {
      SCOPED_TRACE(std::string(road.name) + ", " + form.name);
      const Workspace workspace(road.task);
      Outcome outcome = workspace.execute("/bin/bash", {"-c", command_line(form, road)});
      outcome.plan = workspace.read("plan.txt");
      if (outcome.plan) outcome.verdict = workspace.judge("plan.txt");
      EXPECT_TRUE(IsSolved(outcome));
    }
  }
}

}  // namespace
}  // namespace korvex::testing
