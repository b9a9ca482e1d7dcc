// The sections of a problem file.
#include <cstdio>
#include <utility>

#include "pddl/parser/rules.h"
#include "support/brel.h"
#include "support/options.h"

namespace korvex {
namespace {

using enum TokenKind;

// Added to the message that the section before a misspelt head armed.
constexpr std::string_view kProblemSections =
    "a problem's sections are :domain, :objects, :init, :goal, :constraints and :metric";

// After "(=".
PlNode read_initial_value(Reader& reader) {
  // The numeric dialect takes names alone as the head's arguments, the other one variables as
  // well.
  ParseExpNode head = read_function_head(reader, reader.numeric() ? Terms::Names : Terms::Both);
  // A numeric problem must give a plain number here: "(= (fuel t1) -5)" passes, since the scanner
  // takes the sign into the number, while "(+ 2 3)" in its place is a syntax error.
  if (reader.numeric() && !reader.sees(Number)) reader.syntax_error();
  return reader.closed(comparison_node(Comparator::Equal, std::move(head), read_expression(reader, Operands::None)));
}

// After "(at". The literal also becomes an operator, so that grounding finds its fact reachable.
void read_timed_literal(Reader& reader) {
  // The caller has already seen that a non-negative number is at hand, so the token is passed
  // without a test.
  const double time = number_exp(std::string(reader.advance())).number();
  PlNode literal = reader.closed(read_literal(reader, Terms::Names));
  const bool negated = literal.is(Connective::Not);
  // The atom is taken out before the literal is moved into the operator below. For a negated
  // literal it sits in the son of the Not node.
  gparsed.gtils.push_back({time, negated, negated ? literal.son().atom : literal.atom});
  // The list has already grown, so the first literal gets the suffix 1 and names stay distinct.
  gparsed.gloaded_ops.push_back({.name = "timed-initial-literals-" + std::to_string(gparsed.gtils.size()),
                                 .kind = OperatorKind::TimedLiteral,
                                 .effects = formula_node(Connective::And, std::move(literal)),
                                 .stated_in = FileKind::Problem});
  Brel.timed_initial_literals = true;  // here alone, whether or not the domain declares the requirement
}

// "at" may also be an ordinary predicate, so the token after it decides: "(at 5 (open door))" is a
// timed literal, "(at t1 depot)" a fact.
PlNode read_initial_element(Reader& reader) {
  if (reader.accept_open(Equal)) return read_initial_value(reader);
  if (!reader.accept_open_word("AT")) return read_literal(reader, Terms::Names);
  const bool sees_time = reader.sees(Number) && !reader.current().text.starts_with('-');
  if (!sees_time) return atom_node(read_arguments(reader, "AT", Terms::Names));
  read_timed_literal(reader);
  // The caller appends whatever it gets, so each timed literal leaves a default node among the
  // initial facts.
  return {};
}

// Both names are compared as the scanner gives them, in upper case, so case makes no difference. A
// token that is no name falls through to the last line, which fails with the message armed
// earlier.
void read_domain_name(Reader& reader) {
  if (reader.sees(Name) && reader.current().text != gparsed.gdomain_name) {
    reader.arm("this problem needs another domain file");
    reader.syntax_error();
  }
  reader.expect(Name);
}

void read_metric(Reader& reader) {
  // MINIMIZE and MAXIMIZE are keywords only in the First dialect's table, so in the numeric one
  // they arrive as plain names.
  gparsed.gparse_optimization = reader.expect(reader.numeric() ? Name : Optimization);
  gparsed.gparse_metric = read_metric_expression(reader);
}

void read_section(Reader& reader) {
  // Must come before the tests below, which pass the parenthesis and head that it looks at.
  reader.enter_section();
  if (reader.accept_open(ForDomain)) {
    read_domain_name(reader);
  } else if (reader.accept_open(Objects)) {
    gparsed.gparse_objects = read_typed_list(reader, Terms::Names);
  } else if (reader.accept_open(Init)) {
    reader.arm("initial facts definition expected");
    // Facts already in the list are dropped, so that it holds this section's alone.
    gparsed.gorig_initial_facts.clear();
    while (!reader.sees(Close)) gparsed.gorig_initial_facts.push_back(read_initial_element(reader));
  } else if (reader.accept_open(Goal)) {
    reader.arm("goal definition expected");
    // An empty goal "()" gives nothing and leaves the stored goal as it was, yet the section still
    // counts as held.
    if (auto goal = read_condition(reader, {read_formula, read_formula})) gparsed.gorig_goal_facts = std::move(*goal);
  } else if (reader.accept_open(Constraints)) {
    reader.arm("constraint list expected");
    if (reader.numeric()) Brel.constraints = true;
    read_constraints(reader);
  } else if (reader.accept_open(Metric)) {
    read_metric(reader);
  } else {
    // Without an opening parenthesis the fault is no misspelt head, so the list of sections would
    // not help.
    if (reader.sees(Open)) reader.add_to_message(kProblemSections);
    reader.unknown_construct();
  }
  // The branches stop before the section's own closing parenthesis, which is passed here for all
  // of them.
  reader.expect(Close);
}

void announce_problem(const Reader& reader) {
  if ((reader.numeric() ? dis_gcmd_line.display_info : gcmd_line.display_info) <= 0) return;
  std::printf(reader.numeric() ? "\n problem '%s' defined\n" : " problem '%s' defined", gparsed.gproblem_name.c_str());
  std::fflush(stdout);
}

// DOMAIN is a keyword only in domain files. In a problem it scans as a name and has to be told by
// its text.
bool opens_a_domain(const Reader& reader) { return reader.head() == Name && reader.following().text == "DOMAIN"; }

// The run ends here, so the rule may read into the definition to say what it is.
[[noreturn]] void refuse_second_definition(Reader& reader) {
  reader.expect_open(Define);
  if (reader.head() == Problem) reader.refuse_file("the file defines more than one problem");
  if (opens_a_domain(reader)) reader.refuse_file("the file defines a domain as well as the problem");
  reader.refuse_file("the file defines more than the problem");
}

}  // namespace

void read_problem(Reader& reader) {
  reader.arm("'define' expected");
  // An empty file, or one of comments alone, gets its own message in place of the armed one.
  if (reader.sees(End)) reader.refuse_file("the file defines no problem");
  reader.expect_open(Define);
  if (opens_a_domain(reader)) reader.refuse_file("the file defines a domain, where a problem was expected");
  reader.arm("problem name expected");
  reader.expect_open(Problem);
  gparsed.gproblem_name = reader.closed(reader.expect(Name));
  while (!reader.accept(Close)) read_section(reader);
  // Relies on enter_section having noted each goal section that was read.
  if (!reader.has_held(Goal)) reader.refuse_file("the goal is missing: the problem has no :goal section");
  // Has to wait for the end of the sections, when the list of types used is complete.
  refuse_undeclared_types(reader);
  announce_problem(reader);
  if (reader.head() == Define) refuse_second_definition(reader);
  // This line is shown only if the next one fails; at the end of the file nothing is printed.
  reader.add_to_message("the file goes on after the end of the problem's definition");
  reader.expect(End);
}

}  // namespace korvex
