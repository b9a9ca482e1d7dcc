// The sections of a domain file.
#include <algorithm>
#include <cstdio>
#include <utility>

#include "pddl/parser/rules.h"
#include "support/brel.h"
#include "support/options.h"

namespace korvex {
namespace {

using enum TokenKind;

// `flag` is a pointer to member that read_requirement sets on Brel; a row without one is accepted
// and changes nothing.
struct Requirement {
  std::string_view keyword;
  bool RunRecord::*flag = nullptr;  // none where no stage asks for it
  bool first_dialect_only = false;
};

// Keywords are compared whole and in upper case. :ADL sets its flag only outside the numeric
// dialect.
constexpr Requirement kRequirements[] = {
    {":STRIPS"},
    {":TYPING"},
    {":NEGATIVE-PRECONDITIONS", &RunRecord::negative_preconditions},
    {":DISJUNCTIVE-PRECONDITIONS"},
    {":EQUALITY"},
    {":EXISTENTIAL-PRECONDITIONS"},
    {":UNIVERSAL-PRECONDITIONS"},
    {":QUANTIFIED-PRECONDITIONS"},
    {":CONDITIONAL-EFFECTS"},
    {":FLUENTS", &RunRecord::fluents},
    {":ADL", &RunRecord::negative_preconditions, true},
    {":DURATIVE-ACTIONS", &RunRecord::durative_actions},
    {":DERIVED-PREDICATES", &RunRecord::derived_predicates},
    {":TIMED-INITIAL-LITERALS"},  // the problem's literals, not the word, choose the timed search
    {":PREFERENCES", &RunRecord::preferences},
    {":CONSTRAINTS", &RunRecord::constraints},
};

// Refused, although a domain that declares :fluents in their place is read.
constexpr std::string_view kReadAsFluents[] = {":NUMERIC-FLUENTS", ":ACTION-COSTS"};

// Added to the message that the section before a misspelt head armed.
constexpr std::string_view kDomainSections =
    "a domain's sections are :requirements, :types, :constants, :predicates, :functions, :constraints, "
    ":action, :durative-action and :derived";

void read_requirement(Reader& reader) {
  // :constraints is also a section head and has its own token kind, so it does not arrive as a
  // Name.
  if (!reader.sees(Name) && !reader.sees(Constraints)) reader.syntax_error();
  const std::string_view keyword = reader.current().text;
  const auto* const row = std::ranges::find(kRequirements, keyword, &Requirement::keyword);
  if (row == std::end(kRequirements)) {
    // Arming only prepares the text; syntax_error() reports it and does not return, so the code
    // below has a real row. For :ACTION-COSTS the hint about :fluents is appended.
    reader.arm("requirement " + std::string(keyword) +
               (reader.numeric() ? " not dis_supported by this Qet version" : " not supported by this Olm version") +
               (std::ranges::find(kReadAsFluents, keyword) != std::end(kReadAsFluents)
                    ? "; write :fluents, under which numeric functions and costs are read"
                    : ""));
    reader.syntax_error();
  }
  if (row->flag != nullptr && !(row->first_dialect_only && reader.numeric())) Brel.*row->flag = true;
  reader.advance();
}

// Stops at the first token that is not '(', which the caller's expect(Close) then has to accept as
// the end of the section.
void read_declarations(Reader& reader, std::vector<Declaration>& declarations) {
  while (reader.accept(Open)) {
    std::string name(reader.expect(Name));
    declarations.push_back({std::move(name), reader.closed(read_typed_list(reader, Terms::Variables))});
  }
}

// Each branch leaves the section's closing parenthesis unread for the one expect(Close) at the
// end, so a rule called from here must not take it.
void read_section(Reader& reader) {
  reader.enter_section();
  if (reader.accept_open(Action)) {
    read_action(reader);
  } else if (reader.accept_open(DurativeAction)) {
    read_durative_action(reader);
  } else if (reader.accept_open(Derived)) {
    read_derived_rule(reader);
  } else if (reader.accept_open(Requirements)) {
    reader.arm("requirements (e.g. ':STRIPS') expected");
    // Tested at the end so that an empty (:requirements) reaches read_requirement and is refused
    // with the armed message.
    do {
      read_requirement(reader);
    } while (!reader.sees(Close));
  } else if (reader.accept_open(Types)) {
    reader.arm("type definition expected");
    gparsed.gparse_types = read_typed_list(reader, Terms::Names);
  } else if (reader.accept_open(Constants)) {
    reader.arm("list of constants expected");
    gparsed.gparse_constants = read_typed_list(reader, Terms::Names);
  } else if (reader.accept_open(Predicates)) {
    read_declarations(reader, gparsed.gparse_predicates);
  } else if (reader.accept_open(Functions)) {
    read_declarations(reader, gparsed.gparse_functions);
    // The section itself turns fluents on here, whether or not :fluents was declared.
    if (reader.numeric()) Brel.fluents = true;
  } else if (reader.accept_open(Constraints)) {
    reader.arm("constraint definition is not correct");
    read_constraints(reader);
  } else {
    // The list of sections is added only where a '(' opened something; a stray word goes without
    // it.
    if (reader.sees(Open)) reader.add_to_message(kDomainSections);
    reader.unknown_construct();
  }
  reader.expect(Close);
}

// The run ends here, so the rule may read into the definition to say what it is.
[[noreturn]] void refuse_second_definition(Reader& reader) {
  reader.expect_open(Define);
  // `(define` has been consumed, so head() now looks at the word after the next '('. PROBLEM comes
  // as a Name and is told by its text.
  if (reader.head() == Domain) reader.refuse_file("the file defines more than one domain");
  if (reader.head() == Name && reader.following().text == "PROBLEM") {
    reader.refuse_file("the file defines a problem as well as the domain");
  }
  reader.refuse_file("the file defines more than the domain");
}

// The first road reads the domain twice.
void announce_domain_once() {
  static bool announced = false;
  // The exchange comes first, so the first reading uses up the announcement even when display_info
  // keeps it silent.
  if (std::exchange(announced, true) || gcmd_line.display_info <= 0) return;
  std::printf(" domain '%s' defined", gparsed.gdomain_name.c_str());
  // The text has no newline, so a line-buffered terminal could hold it back without the flush.
  std::fflush(stdout);
}

}  // namespace

void read_domain(Reader& reader) {
  reader.arm("domain definition expected");
  // add_to_message() does not stop the reading: the expect that follows fails and reports. The
  // same pairing serves for a problem file and for text after the definition.
  if (reader.sees(End)) reader.add_to_message("the file defines no domain");
  reader.expect_open(Define);
  if (reader.head() == Name && reader.following().text == "PROBLEM") {
    reader.add_to_message("the file defines a problem, where a domain was expected");
  }
  reader.expect_open(Domain);
  gparsed.gdomain_name = reader.closed(reader.expect(Name));
  while (!reader.accept(Close)) read_section(reader);
  // Waits until every section has been read, so that the check has the whole list of types.
  refuse_undeclared_types(reader);
  if (!reader.numeric()) announce_domain_once();
  if (reader.head() == Define) refuse_second_definition(reader);
  reader.add_to_message("the file goes on after the end of the domain's definition");
  reader.expect(End);
}

}  // namespace korvex
