/*
 * Parses PDDL text into the global gparsed and renders the resulting trees as short strings that
 * tests can compare. The show functions call each other recursively, and take their words for enum
 * values from lists indexed by the distance from a first value.
 */
#include "harness/parsed_text.h"

#include "pddl/parser/parser.h"

namespace korvex::testing {
namespace {

// The words must stand in the order of the enum from `first` on. A value beyond the list makes
// at() throw.
template <class Enum>
std::string word_for(Enum value, Enum first, const Words& words) {
  return words.at(static_cast<int>(value) - static_cast<int>(first));
}

std::string joined(const Words& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

// Atoms, comparisons and numeric effects are handled first. The blank words in the last table only
// hold places, so that "not" stays at offset 5.
std::string head_of(const PlNode& node) {
  if (node.is(Connective::Atom)) return joined(node.atom);
  if (node.is(Connective::Comp)) return word_for(node.comp, Comparator::Less, {"<", "<=", "==", ">=", ">"});
  if (node.is(Connective::Nef)) return word_for(node.neft, NumericEffectKind::Assign, {":=", "*=", "/=", "+=", "-="});
  return word_for(node.connective, Connective::True,
                  {"true", "false", "", "", "", "not", "and", "or", "all", "ex", "when"});
}

}  // namespace

void parse_files(const Task& task, Dialect dialect) {
  // Clears the last parse, so one test's trees do not mix with the next.
  gparsed = {};
  const Workspace files(task);
  load_ops_file(files.path("domain.pddl"), dialect);
  load_fct_file(files.path("problem.pddl"), dialect);
}

void parse_sections(Dialect dialect, const std::string& domain, const std::string& problem) {
  const std::string goal = problem.find("(:goal") == std::string::npos ? " (:goal (and))" : "";
  parse_files({"(define (domain d) " + domain + ")", "(define (problem p) (:domain d) " + problem + goal + ")"},
              dialect);
}

// An atom P A at the start with preference 2 becomes "(P A)@s#2". Its negation nests it, as in
// "(not (P A))".
std::string show(const PlNode& node) {
  Words parts = {head_of(node)};
  if (node.is_quantifier()) parts.push_back(show(node.parse_vars));
  for (const ParseExpNode& side : node.sides) parts.push_back(show(side));
  for (const PlNode& son : node.sons) parts.push_back(show(son));
  return '(' + joined(parts) + ')' + word_for(node.timing, Timing::None, {"", "@s", "@e", "@o"}) +
         (node.preference == kNoPreference ? "" : '#' + std::to_string(node.preference));
}

std::string show(const ParseExpNode& exp) {
  if (exp.kind == ParseExpKind::Number) return exp.atom.front();
  if (exp.kind == ParseExpKind::FunctionHead) return '(' + joined(exp.atom) + ')';
  // The unary minus is shown as "neg" to tell it from the binary one.
  Words parts = {
      word_for(exp.kind, ParseExpKind::UnaryMinus, {"neg", "+", "-", "*", "/", "violated", "dur", "*t", "t*", "t"})};
  if (!exp.atom.empty()) parts.push_back(exp.atom.front());
  for (const ParseExpNode& son : exp.sons) parts.push_back(show(son));
  return '(' + joined(parts) + ')';
}

std::string show(const TypedList& list) {
  Words parts;
  for (const TypedName& entry : list) parts.push_back(entry.name + ':' + entry.type_name());
  return joined(parts);
}

}  // namespace korvex::testing
