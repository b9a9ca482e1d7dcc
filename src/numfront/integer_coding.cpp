/*
 * Codes the whole task in one pass over shared global tables. The name tables come first, because
 * the later steps build on them: the initial state and its equality facts, the goal, the metric,
 * the operators and last the timed literals. An operator that is accepted and has a duration also
 * leaves an entry in the duration table.
 */
#include "numfront/integer_coding.h"

#include "pddl/grounding/initial_state.h"
#include "pddl/grounding/task_coding.h"
#include "support/brel.h"
#include "support/fatal.h"

namespace korvex {
namespace {

// Makes each constant equal to itself only: three constants give the pairs (0,0), (1,1) and (2,2).
void add_equality_facts() {
  for (int object = 0; object < size_of(gconstants); ++object) {
    add_initial_fact({kStaticEqualPredicate, {object, object}});
  }
}

void code_metric() {
  if (!gparsed.gparse_metric) return;
  dis_gmetric = code_problem_expression(*gparsed.gparse_metric);
  if (gparsed.gparse_optimization == "MAXIMIZE") {
    // Maximizing x is coded as minimizing -x. The old tree is copied into the new node before the
    // assignment replaces it.
    dis_gmetric = ExpNode{.kind = ExpKind::UnaryMinus, .sons = {*dis_gmetric}};
  } else if (gparsed.gparse_optimization != "MINIMIZE") {
    fail("\n\n%s: unknown optimization method %s. check input files\n\n", gparsed.problem_path.c_str(),
         gparsed.gparse_optimization.c_str());
  }
}

// These models work out a compound duration themselves, from its right operand.
bool model_reads_right_operand() {
  return Brel.domain_class == DomainClass::Carriers || Brel.domain_class == DomainClass::ConstrainedPipelines;
}

dis_DurationEntry make_duration_entry(const Operator& op, const ParseExpNode& duration) {
  dis_DurationEntry entry{.name = op.name};
  if (duration.kind == ParseExpKind::Number) {
    entry.value = static_cast<float>(duration.number());
  } else if (duration.kind == ParseExpKind::FunctionHead) {
    entry.fluent = make_Fluent(duration.atom, op.vars);
  } else if (model_reads_right_operand() && !duration.sons.empty() &&
             duration.rightson().kind == ParseExpKind::FunctionHead) {
    entry.fluent = make_Fluent(duration.rightson().atom, op.vars);
    entry.flag = Brel.domain_class == DomainClass::Carriers;
  }
  return entry;
}

}  // namespace

void dis_encode_domain_in_integers() {
  collect_all_strings();
  code_initial_state();
  add_equality_facts();
  code_goal();
  code_metric();
  for (const PlOperator& parsed : gparsed.gloaded_ops) {
    // The entry reads `goperators.back()`, so it has to be made before the next operator is coded.
    if (code_operator(parsed) && !parsed.duration.empty()) {
      table.push_back(make_duration_entry(goperators.back(), parsed.duration.front().value));
    }
  }
  code_timed_literals();
}

}  // namespace korvex
