/*
 * Runs the checker from the command line: parses the options, reads the domain, the problem and
 * the plan, checks the plan and prints the result. Failures travel as exceptions up to main, which
 * turns them into a message and an exit status.
 */
#include <iostream>

#include "checker.h"
#include "describe.h"
#include "parser.h"

namespace {

enum ExitStatus { kValid = 0, kInvalid = 1, kError = 2 };

struct Options {
  double tolerance = 0.001;
  bool verbose = false;
  std::vector<const char*> files;
};

Options parseOptions(int argc, char** argv) {
  const InputError usage("usage: check-plan [-t TOLERANCE] [-v] DOMAIN PROBLEM PLAN");
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "-v") {
      options.verbose = true;
    } else if (argument == "-t") {
      // Consumes the next argument. A missing or non-numeric tolerance ends up as an empty
      // optional and is rejected with the usage message, as is a negative one.
      const auto tolerance = ++i < argc ? toNumber(argv[i]) : std::nullopt;
      if (!tolerance || *tolerance < 0) throw usage;
      options.tolerance = *tolerance;
    } else {
      options.files.push_back(argv[i]);
    }
  }
  if (options.files.size() != 3) throw usage;
  return options;
}

void check(const Options& options) {
  const Node domain = readDefinition(options.files[0], "domain");
  const Node problem = readDefinition(options.files[1], "problem");
  const Task task = parseTask(domain, problem);
  const std::vector<PlanStep> plan = readPlan(options.files[2]);
  const Outcome outcome = checkPlan(task, plan, options.tolerance);

  // No test is needed here, because an invalid plan is reported by an Invalid exception, which
  // skips this output.
  std::cout << "valid steps=" << plan.size() << " makespan=" << describe(outcome.makespan)
            << " metric=" << (outcome.metric ? describe(*outcome.metric) : "none") << '\n';
  if (!options.verbose) return;
  for (const auto& [name, count] : outcome.violations)
    if (count > 0) std::cout << "violated " << (name.empty() ? "(unnamed)" : name) << ' ' << count << '\n';
}

}  // namespace

int main(int argc, char** argv) {
  try {
    check(parseOptions(argc, argv));
    return kValid;
  } catch (const Invalid& fault) {
    // Invalid is itself a std::exception, so its handler must stay ahead of the general one.
    std::cout << "invalid: " << fault.what() << '\n';
    return kInvalid;
  } catch (const std::exception& error) {
    std::cout << "error: " << error.what() << '\n';
    return kError;
  }
}
