/*
 * Writes parse trees to standard output as indented text, by recursion over formulas, expressions
 * and constraints. A caller prints the indent and the opening words of a line; the function it
 * calls goes on from there, ends the line, and indents the lines that follow by the `indent` it
 * was given. Brackets are often opened by one function and closed by another, so the two must be
 * changed together. The task-level functions at the end read the global `gparsed` and hand its
 * parts to these printers.
 */
#include "pddl/parse_tree_printers.h"

#include <cstdio>
#include <string>

#include "pddl/adl_form.h"

namespace korvex {
namespace {

// As wide as "A(  " and "AND ", so that in the first dialect the members of a conjunction line up.
constexpr int kStep = 4;
// As wide as "IF   " and "THEN ", which stand before the two parts of a conditional effect.
constexpr int kWhenStep = 5;
constexpr int kPreferenceIndent = 2;
constexpr const char* kSeparator = "------------------------------\n";

// The numeric dialect's dumps put this in front of their own words.
const char* prefix(Dialect dialect) { return dialect == Dialect::Numeric ? "dis_" : ""; }

// Turns an enumerator into an index for the word tables below. Each table must list its words in
// the order of the enum, without gaps from `first` on.
template <class Enum>
int offset(Enum value, Enum first) {
  return static_cast<int>(value) - static_cast<int>(first);
}

const char* symbol(Comparator comparator) {
  constexpr const char* kSymbols[] = {"<", "<=", "=", ">=", ">"};
  // Counted from Less, not None: GreaterEqual is 3005 and Less 3002, which gives index 3, ">=".
  // None has no entry and must not be passed.
  return kSymbols[offset(comparator, Comparator::Less)];
}

// Takes only the kinds from UnaryMinus to Divide; both callers sort out the others first. The
// unary and the binary minus look the same.
const char* symbol(ParseExpKind arithmetic) {
  constexpr const char* kSymbols[] = {"-", "+", "-", "*", "/"};
  return kSymbols[offset(arithmetic, ParseExpKind::UnaryMinus)];
}

const char* word(NumericEffectKind kind, Dialect dialect) {
  constexpr const char* kFirst[] = {"ASSIGN", "SCALE_UP", "SCALE_DOWN", "INCREASE", "DECREASE"};
  constexpr const char* kNumeric[] = {"assign", "scale-up", "scale-down", "increase", "decrease"};
  return (dialect == Dialect::Numeric ? kNumeric : kFirst)[offset(kind, NumericEffectKind::Assign)];
}

const char* word(Timing timing) {
  constexpr const char* kWords[] = {"AT_START", "AT_END", "OVER_ALL"};
  // None has no word; `print_node` tests for it before it asks for one.
  return kWords[offset(timing, Timing::AtStart)];
}

std::string joined(const TokenList& tokens) {
  std::string text;
  for (const std::string& token : tokens) text.append(text.empty() ? "" : " ").append(token);
  return text;
}

// An empty string padded to the width `indent`, so zero prints nothing.
void print_indent(int indent) { std::printf("%*s", indent, ""); }

void print_close(int indent) { std::printf("%*s)\n", indent, ""); }

// The numeric dialect's form, all on one line and without a line end, which the caller adds where
// it wants one.
void print_numeric_expression(const ParseExpNode& exp) {
  if (exp.kind == ParseExpKind::FunctionHead) {
    std::printf("(%s)", joined(exp.atom).c_str());
  } else if (exp.kind == ParseExpKind::Number) {
    std::printf("%s", exp.atom.front().c_str());
  } else if (exp.kind == ParseExpKind::Violated) {
    // Has to be told apart before the error branch, as Violated lies beyond Divide in the enum.
    std::printf(" (VIO %s)", exp.atom.front().c_str());
  } else if (exp.kind <= ParseExpKind::Divide) {
    std::printf("(%s ", symbol(exp.kind));
    for (const ParseExpNode& son : exp.sons) print_numeric_expression(son);
    std::printf(")");
  } else {
    // Reached by ?duration and the kinds with #t, which have no wording in this form.
    std::printf("\n\nprint Parseexpnode: wrong specifier %d", static_cast<int>(exp.kind));
  }
}

// The first dialect gives each operand a line of its own.
void print_operands(std::span<const ParseExpNode> operands, int indent);

void print_first_expression(const ParseExpNode& exp, int indent) {
  // Total-time is a function head as well, so this test has to come before the general one.
  if (exp.is_total_time()) {
    std::printf("TOTAL_TIME\n");
  } else if (exp.kind == ParseExpKind::FunctionHead) {
    std::printf("FN_HEAD ( %s )\n", joined(exp.atom).c_str());
  } else if (exp.kind == ParseExpKind::Number) {
    std::printf("(%s)\n", exp.atom.front().c_str());
  } else if (exp.kind == ParseExpKind::Violated) {
    std::printf("IS_VIOLATED ( %s )\n", exp.atom.front().c_str());
  } else if (exp.kind == ParseExpKind::DurationVar) {
    std::printf("F_EXP ( DURATION_VAR )\n");
  } else if (exp.is_continuous()) {
    std::printf("TIME_EXP ( TIME_VAR\n");
    // `print_operands` closes the bracket opened above. For a bare #t there are no sons, and only
    // the closing bracket follows.
    print_operands(exp.sons, indent);
  } else {
    std::printf("F_EXP ( (%s \n", symbol(exp.kind));
    // Two brackets are open here: `print_operands` closes the inner one, a step further in, and
    // the line after it the outer one.
    print_operands(exp.sons, indent + kStep);
    print_close(indent);
  }
}

// Also closes the bracket that its caller left open, at the caller's `indent`.
void print_operands(std::span<const ParseExpNode> operands, int indent) {
  for (const ParseExpNode& operand : operands) {
    print_indent(indent + kStep);
    print_first_expression(operand, indent + kStep);
  }
  print_close(indent);
}

void print_numeric_node(const PlNode& node, int indent, Dialect dialect) {
  const bool compares = node.is(Connective::Comp);
  if (dialect == Dialect::Numeric) {
    std::printf("(%s ", compares ? symbol(node.comp) : word(node.neft, dialect));
    for (const ParseExpNode& side : node.sides) print_numeric_expression(side);
    std::printf(")\n");
  } else if (compares) {
    std::printf("BIN_COMP(%s (\n", symbol(node.comp));
    // A comparison opens two brackets and needs the extra close below; an effect opens one, which
    // `print_operands` closes.
    print_operands(node.sides, indent + kStep);
    print_close(indent);
  } else {
    std::printf("%s ( \n", word(node.neft, dialect));
    print_operands(node.sides, indent);
  }
}

// Serves formulas and constraints alike. The caller has opened the bracket that is closed here.
// The first member goes on in the caller's line, and each later one starts a line with `joint`.
template <class Node, class PrintMember>
void print_members(const std::vector<Node>& members, const std::string& joint, int indent, PrintMember print_member) {
  if (members.empty()) std::printf("none\n");
  for (const Node& member : members) {
    // Compares addresses, not values, so a member equal to the first one still gets its joint.
    if (&member != &members.front()) std::printf("%*s%s ", indent, "", joint.c_str());
    print_member(member);
  }
  print_close(indent);
}

// `shown` is the timing mark of the nodes above, which all nodes below repeat.
void print_node(const PlNode& node, int indent, Dialect dialect, Timing shown);

void print_unmarked_node(const PlNode& node, int indent, Dialect dialect, Timing shown) {
  // Passes `shown` on, so that sons do not repeat a mark already printed above them. The default
  // step lets `print_members` call this with the son alone.
  const auto print_son = [&](const PlNode& son, int step = kStep) { print_node(son, indent + step, dialect, shown); };
  switch (node.connective) {
    case Connective::True: std::printf("(%sTRUE)\n", prefix(dialect)); break;
    case Connective::False: std::printf("(%sFALSE)\n", prefix(dialect)); break;
    case Connective::Atom: std::printf("(%s)\n", joined(node.atom).c_str()); break;
    case Connective::Comp:
    case Connective::Nef: print_numeric_node(node, indent, dialect); break;
    case Connective::Not:
      // An atom brings its own brackets, so only other sons get one here, and only for them is one
      // closed below.
      std::printf(node.son().is(Connective::Atom) ? "%sNOT " : "%sNOT(", prefix(dialect));
      print_son(node.son());
      if (!node.son().is(Connective::Atom)) print_close(indent + kStep - 1);
      break;
    case Connective::And:
    case Connective::Or:
      std::printf(node.is(Connective::And) ? "A(  " : "O(  ");
      print_members(node.sons, std::string(prefix(dialect)) + (node.is(Connective::And) ? "AND" : "OR"), indent,
                    print_son);
      break;
    case Connective::All:
    case Connective::Ex:
      // The bound variables do not appear in the dump, only the quantifier and its body.
      std::printf("%s%s (   ", prefix(dialect), node.is(Connective::All) ? "ALL" : "EX");
      print_son(node.son());
      print_close(indent);
      break;
    case Connective::When:
      std::printf("IF   ");
      print_son(node.condition(), kWhenStep);
      std::printf("%*sTHEN ", indent, "");
      print_son(node.effect(), kWhenStep);
      std::printf("%*sENDIF\n", indent, "");
      break;
  }
}

void print_node(const PlNode& node, int indent, Dialect dialect, Timing shown) {
  // Marks stand on every node, but one is printed only where it changes. For (at start (and A B))
  // the conjunction prints AT_START and passes it on as `shown`, so A and B print none.
  const bool shows_mark = dialect == Dialect::First && node.timing != Timing::None && node.timing != shown;
  if (!shows_mark) return print_unmarked_node(node, indent, dialect, shown);
  std::printf("%s ( ", word(node.timing));
  print_unmarked_node(node, indent + kStep, dialect, node.timing);
  print_close(indent);
}

// Each head leaves exactly one bracket open, for `print_ConNode` or `print_members` to close. A
// new kind must keep to that.
void print_constraint_head(const ConNode& node) {
  switch (node.connective) {
    case ConKind::Atom: std::printf("("); break;
    case ConKind::And: std::printf("A(  "); break;
    case ConKind::Forall: std::printf("ALL (   "); break;
    case ConKind::AtEnd: std::printf("(AT_END "); break;
    case ConKind::Always: std::printf("(ALWAYS "); break;
    case ConKind::Sometime: std::printf("(SOMETIME "); break;
    case ConKind::Within: std::printf("(WITHIN %f ", node.time1); break;
    case ConKind::AtMostOnce: std::printf("(AT_MOST_ONCE "); break;
    case ConKind::SometimeAfter: std::printf("SOMETIME_AFTER ("); break;
    case ConKind::SometimeBefore: std::printf("SOMETIME_BEFORE ("); break;
    case ConKind::AlwaysWithin: std::printf("ALWAYS_WITHIN %f (", node.time1); break;
    case ConKind::HoldDuring: std::printf("(HOLD_DURING %f %f ", node.time1, node.time2); break;
    case ConKind::HoldAfter: std::printf("(HOLD_AFTER %f ", node.time1); break;
  }
}

void print_ConNode(const ConNode& node, int indent) {
  print_constraint_head(node);
  if (node.connective == ConKind::And || node.connective == ConKind::Forall) {
    print_members(node.sons, "AND", indent, [&](const ConNode& son) { print_ConNode(son, indent + kStep); });
    return;
  }
  // The first condition goes on in the line of the head, so it gets no indent of its own; the
  // second starts a new line and does.
  print_PlNode(node.cond1, indent + kStep, Dialect::First);
  if (node.has_two_conditions()) {
    print_indent(indent + kStep);
    print_PlNode(node.cond2, indent + kStep, Dialect::First);
  }
  print_close(indent);
}

void print_PrefNode(const PrefNode& preference) {
  const bool anonymous = preference.pref_name == kAnonymousPreference;
  // Unnamed preferences all have the same `pref_name`; the number tells them apart, as in
  // ANONYMOUS3.
  const std::string name = preference.pref_name + (anonymous ? std::to_string(preference.number) : "");
  const char* const owner = preference.owner.empty() ? "GLOBALPREFERENCE" : preference.owner.c_str();
  // The last column only says whether the preference is unnamed: 1.000000 if so, otherwise
  // 0.000000.
  std::printf("%s %s %f\n", name.c_str(), owner, anonymous ? 1.0 : 0.0);
  print_ConNode(preference.body, kPreferenceIndent);
  std::printf("\n");
}

}  // namespace

// Starts with no mark shown, so in the first dialect a mark on the topmost node is printed.
void print_PlNode(const PlNode& node, int indent, Dialect dialect) { print_node(node, indent, dialect, Timing::None); }

void print_plops(std::span<const PlOperator> operators, Dialect dialect) {
  if (operators.empty()) std::printf("none\n");
  for (const PlOperator& op : operators) {
    // The prefix lands inside the word: "OPERATOR" in the first dialect, "OPERATdis_OR" in the
    // numeric one.
    std::printf("\nOPERAT%sOR %s\nparameters: (%d real)\n", prefix(dialect), op.name.c_str(), op.number_of_real_params);
    for (const TypedName& param : op.params) {
      std::printf("%s%s : %s", &param == &op.params.front() ? "" : "\n", param.name.c_str(), param.type_name().c_str());
    }
    std::printf("\n\npreconditions:\n");
    print_PlNode(op.preconds, 0, dialect);
    std::printf("effects:\n");
    print_PlNode(op.effects, 0, dialect);
    std::printf("\n-----\n");
  }
  // German for "number of operators".
  std::printf("\nAnzahl der %sOperatoren: %zu\n", prefix(dialect), operators.size());
}

void print_parsed_task(const char* title, const char* goal_label, Dialect dialect) {
  std::printf("\n%s\n\nobjects:", title);
  for (const auto& [object, type] : gorig_constant_list) std::printf("\n%s : %s", object.c_str(), type.c_str());
  std::printf("\n\ninitial state:\n");
  // Wraps a copy of the facts in a conjunction so that the formula printer can take them;
  // `gparsed` stays as it is. An empty state shows as "none".
  print_PlNode({.connective = Connective::And, .sons = gparsed.gorig_initial_facts}, 0, dialect);
  std::printf("\n\n%s:\n", goal_label);
  print_PlNode(gparsed.gorig_goal_facts, 0, dialect);
  std::printf("\n\nops:");
  // `gloaded_ops` is newest first, so the operators appear in the reverse of the order in which
  // they were added.
  print_plops(gparsed.gloaded_ops, dialect);
}

void print_metric(Dialect dialect) {
  std::printf("\n\nmetric:");
  if (!gparsed.gparse_metric) {
    std::printf("none\n");
  } else if (dialect == Dialect::Numeric) {
    print_numeric_expression(*gparsed.gparse_metric);
  } else {
    std::printf("METRIC ( %s ( ", gparsed.gparse_optimization.c_str());
    // The expression ends its own line. The two closes after it match the two brackets of the
    // METRIC line, the inner one first.
    print_first_expression(*gparsed.gparse_metric, 2 * kStep);
    print_close(kStep);
    print_close(0);
  }
}

void print_preferences_and_constraints() {
  std::printf("\npreferences:\n");
  for (const PrefNode& preference : gparsed.gloaded_preferences) {
    // The separator goes between entries, so a list of one has none and an empty list shows just
    // its title.
    if (&preference != &gparsed.gloaded_preferences.front()) std::printf("%s", kSeparator);
    print_PrefNode(preference);
  }
  std::printf("\nconstraints:\n");
  for (const ConNode& constraint : gparsed.gloaded_constraints) {
    if (&constraint != &gparsed.gloaded_constraints.front()) std::printf("%s", kSeparator);
    print_ConNode(constraint, 0);
  }
}

}  // namespace korvex
