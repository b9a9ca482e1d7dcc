/*
 * Turns the parsed domain and problem into numbered form. A derived rule is used twice:
 * `transfer_PlDP_PlOperator` appends it to `gloaded_ops` as an ordinary operator, and `code_rules`
 * records its predicates in `gderipreds`. The transfer has to come before
 * `encode_domain_in_integers`, whose loop codes whatever operators the list holds by then. The
 * dumps are printed along the way and change nothing in the coded task.
 */
#include "frontend/integer_coding.h"

#include <cstdio>

#include "pddl/grounding/dumps.h"
#include "pddl/grounding/task_coding.h"
#include "pddl/names.h"
#include "support/fatal.h"

namespace korvex {
namespace {

// A body that is a single atom is viewed as a list of one, so callers need no second case. The
// span borrows from `rule`, which must outlive it.
std::span<const PlNode> body_of(const PlDP& rule) {
  return rule.body.is(Connective::And) ? std::span(rule.body.sons) : std::span(&rule.body, 1);
}

// The name joins the predicates of the body and the head: a body (and (p ?x) (q ?x)) with head (r
// ?x) gives "deripred-p=q=>r". The head becomes the one member of a conjunction, so the effects
// have the shape of a list.
PlOperator operator_for(const PlDP& rule) {
  std::string name = "deripred-";
  for (const PlNode& member : body_of(rule)) {
    if (!member.is(Connective::Atom)) fail("Not implemented\n");
    name += member.atom.front() + '=';
  }
  return {.name = name + '>' + rule.head.front(),
          .kind = OperatorKind::DerivedRule,
          .preconds = rule.body,
          .effects = formula_node(Connective::And, atom_node(rule.head))};
}

int rule_predicate(const TokenList& atom) {
  const int predicate = position_in_predicates_table(atom.front());
  if (predicate < 0) fail("Unknown predicates...\n");
  return predicate;
}

void code_rules() {
  for (const PlDP& rule : gparsed.gloaded_dps) {
    DerivedRule& coded = gderipreds.emplace_back();
    // Atoms are assumed here without a test. `operator_for` is what ends the run on other members,
    // so the transfer has to have seen the same rules.
    for (const PlNode& member : body_of(rule)) coded.body.push_back(rule_predicate(member.atom));
    coded.head = rule_predicate(rule.head);
  }
}

// The number under which the dumps show a node of an effect in normal form.
int dump_code(const PlNode& node) {
  constexpr int kTrue = 0, kAnd = 4, kAll = 6, kWhen = 41;
  switch (node.connective) {
    case Connective::And: return kAnd;
    case Connective::All: return kAll;
    case Connective::When: return kWhen;
    default: return kTrue;
  }
}

// The temporal parts are counted on the unreduced copy of an operator, so this one shows none.
void dump_parsed_operator(const PlOperator& op) {
  std::printf("Plop %s\n", op.name.c_str());
  for (const char* counter : {"num_numeric_preconds_start", "num_preconds_oval", "num_preconds_end",
                              "num_effects_start", "num_deleffects_start", "num_numeric_effects_end"}) {
    std::printf("%s 0\n", counter);
  }
  std::printf("duration %s null\nis_odd 0\n", op.duration.empty() ? "is" : "not");
  std::printf("number_of_real_params %d\n\neffect connective %d\n", op.number_of_real_params, dump_code(op.effects));
  if (op.effects.sons.empty()) return;
  const PlNode& first = op.effects.son();
  std::printf("effect son connective %d\nss atom %d\n", dump_code(first), dump_code(first.son()));
  if (first.is(Connective::When)) std::printf("ssn atom %d\n", dump_code(first.effect()));
}

void dump_rules_and_timed_literals() {
  std::printf("Totally %d derived predicates\n", size_of(gderipreds));
  for (int number = 0; const DerivedRule& rule : gderipreds) {
    std::printf("%d: AND[ ", number++);
    for (const int predicate : rule.body) std::printf("%s ", gpredicates[predicate].name.c_str());
    std::printf("] -> %s\n", gpredicates[rule.head].name.c_str());
  }
  for (int number = 0; const TimedInitialLiteral& til : gparsed.gtils) {
    std::printf("\n%d: at %f NOT=%d %s", number++, til.time, til.negated, fact_string(til.fact).c_str());
  }
}

}  // namespace

void transfer_PlDP_PlOperator() {
  for (const PlDP& rule : gparsed.gloaded_dps) gparsed.gloaded_ops.push_back(operator_for(rule));
}

void encode_domain_in_integers() {
  // The names go first because the later steps work with table positions; `rule_predicate`, for
  // one, ends the run on a predicate that is not in its table.
  collect_all_strings();
  code_initial_state();
  code_goal();
  for (const PlOperator& parsed : gparsed.gloaded_ops) {
    if (wants_dump(Dump::ParsedOperators)) dump_parsed_operator(parsed);
    code_operator(parsed);
  }
  code_rules();
  code_timed_literals();
  if (wants_dump(Dump::RulesAndTimedLiterals)) dump_rules_and_timed_literals();
  show(Dump::CodedTask);
}

}  // namespace korvex
