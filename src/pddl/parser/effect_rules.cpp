// Effects, and the timed conditions and effects of durative actions.
#include <utility>

#include "pddl/parser/rules.h"

namespace korvex {
namespace {

using enum TokenKind;

// Takes the '(' and the keyword on a match and nothing otherwise, so callers can go on to try
// other forms.
std::optional<NumericEffectKind> accept_assignment(Reader& reader) {
  if (reader.accept_open(Assign)) return NumericEffectKind::Assign;
  if (reader.accept_open(ScaleUp)) return NumericEffectKind::ScaleUp;
  if (reader.accept_open(ScaleDown)) return NumericEffectKind::ScaleDown;
  if (reader.accept_open(Increase)) return NumericEffectKind::Increase;
  if (reader.accept_open(Decrease)) return NumericEffectKind::Decrease;
  return std::nullopt;
}

// An action must be under way, since reader.action is dereferenced; the duration is an operand
// only in a durative one.
ParseExpNode read_value(Reader& reader) {
  return read_expression(reader, reader.action->durative ? Operands::FunctionsAndDuration : Operands::Functions);
}

// #t or a product with #t as one factor, or else a plain value: only its end shows which.
ParseExpNode read_change(Reader& reader) {
  if (reader.accept(TimeVar)) return {.kind = ParseExpKind::TimeVar};
  if (!reader.accept_open(Times)) return read_value(reader);
  // (* #t 2) becomes TimeTimesExp over 2, (* 2 #t) becomes ExpTimesTime over 2, and (* 2 3)
  // becomes Times over both. The last two can be told apart only after the first factor.
  if (reader.accept(TimeVar)) return reader.closed(operation(ParseExpKind::TimeTimesExp, read_value(reader)));
  ParseExpNode factor = read_value(reader);
  if (reader.accept(TimeVar)) return reader.closed(operation(ParseExpKind::ExpTimesTime, std::move(factor)));
  return reader.closed(operation(ParseExpKind::Times, std::move(factor), read_value(reader)));
}

ParseExpNode read_continuous_change(Reader& reader) {
  ParseExpNode change = read_change(reader);
  // read_change also lets a plain value through, such as 5, which is no change over time.
  if (!change.is_continuous()) reader.syntax_error();
  return change;
}

// Only looks, so it has to be asked before accept_assignment takes the keyword.
bool sees_gradual_change(const Reader& reader) { return reader.head() == Increase || reader.head() == Decrease; }

PlNode read_numeric_effect(Reader& reader, NumericEffectKind kind, ParseExpNode (*read_right_side)(Reader&)) {
  // A statement of its own, since C++ leaves the order of argument evaluation open and the head
  // comes first in the text.
  ParseExpNode head = read_function_head(reader, Terms::Both);
  return reader.closed(numeric_effect_node(kind, std::move(head), read_right_side(reader)));
}

PlNode read_conditional_effect(Reader& reader, PlNode (*read_if)(Reader&), PlNode (*read_then)(Reader&)) {
  PlNode condition = read_if(reader);
  return reader.closed(formula_node(Connective::When, std::move(condition), read_then(reader)));
}

// Marks the whole tree: (at start (and (p) (q))) gives AtStart to the conjunction and to both
// atoms.
void mark(PlNode& node, Timing timing) {
  node.timing = timing;
  for (PlNode& son : node.sons) mark(son, timing);
}

PlNode read_marked(Reader& reader, Timing timing, PlNode (*read_part)(Reader&)) {
  // None means that accept_time_point() found no `(at`; its callers pass that on unchecked.
  if (timing == Timing::None) reader.unknown_construct();
  PlNode part = read_part(reader);
  mark(part, timing);
  return reader.closed(std::move(part));
}

// Always a conjunction, and never an empty one.
PlNode read_one_or_more(Reader& reader, PlNode (*read_member)(Reader&)) {
  if (!reader.accept_open(And)) return formula_node(Connective::And, read_member(reader));
  if (reader.sees(Close)) reader.syntax_error();
  return read_members(reader, Connective::And, read_member);
}

PlNode read_timed_condition(Reader& reader) {
  if (!reader.accept_open_word("OVER")) return read_marked(reader, accept_time_point(reader), read_formula);
  if (!reader.accept_word("ALL")) reader.syntax_error();
  return read_marked(reader, Timing::OverAll, read_formula);
}

PlNode read_timed_conditions(Reader& reader) { return read_one_or_more(reader, read_timed_condition); }

PlNode read_timed_effect(Reader& reader) {
  if (sees_gradual_change(reader)) {
    // The look ahead assures a match, so the optional is dereferenced unchecked. A gradual change
    // takes no time point and is not marked.
    return read_numeric_effect(reader, *accept_assignment(reader), read_continuous_change);
  }
  return read_marked(reader, accept_time_point(reader), read_effect);
}

}  // namespace

// Nothing is consumed for None. Once `(at` is taken, START or END must follow.
Timing accept_time_point(Reader& reader) {
  if (!reader.accept_open_word("AT")) return Timing::None;
  if (reader.accept_word("START")) return Timing::AtStart;
  if (reader.accept_word("END")) return Timing::AtEnd;
  reader.syntax_error();
}

PlNode read_effect(Reader& reader) {
  if (reader.accept_open(And)) return read_members(reader, Connective::And, read_effect);
  if (reader.accept_open(Forall)) return read_quantified(reader, Connective::All, read_effect);
  if (reader.accept_open(When)) return read_conditional_effect(reader, read_formula, read_effect);
  if (const auto kind = accept_assignment(reader)) return read_numeric_effect(reader, *kind, read_value);
  return read_literal(reader, Terms::Both);
}

PlNode read_durative_condition(Reader& reader) {
  // `()` gives no condition, which becomes a default PlNode.
  return read_condition(reader, {read_timed_condition, read_timed_conditions}).value_or(PlNode{});
}

PlNode read_durative_effect(Reader& reader) {
  // Matches `()`, a '(' with ')' right behind it, and gives a conjunction without sons.
  if (reader.accept_open(Close)) return formula_node(Connective::And);
  if (reader.accept_open(Forall)) return read_quantified(reader, Connective::All, read_durative_effect);
  // The effect of a timed `when` is one timed effect; an `(and` there has no time point and ends
  // in read_marked as an unknown construct.
  if (reader.accept_open(When)) return read_conditional_effect(reader, read_timed_conditions, read_timed_effect);
  // Chosen before the keyword is consumed. Alone, (increase (f) 3) is accepted through
  // read_change; inside a conjunction read_continuous_change refuses it.
  const auto read_right_side = sees_gradual_change(reader) ? read_change : read_value;
  if (const auto kind = accept_assignment(reader)) return read_numeric_effect(reader, *kind, read_right_side);
  return read_one_or_more(reader, read_timed_effect);
}

}  // namespace korvex
