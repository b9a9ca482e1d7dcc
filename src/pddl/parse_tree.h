// The task as the parser leaves it: names are still text, in upper case unless the program made
// them. All records are plain values, so a parse is saved or reset by assignment. The compilers of
// constraints and of power restoration add to it, pddl/adl_form.h normalises it, and the grounding
// codes it in numbers. No tree is much deeper than `kMaxNesting`, so it is safe to recurse on one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pddl/fact.h"
#include "pddl/numeric_codes.h"

namespace korvex {

// The language of the first front end, which also reads every domain at start-up, or that of the
// numeric front end. The first accepts every domain that the numeric one does.
enum class Dialect { First, Numeric };

enum class FileKind { Domain, Problem };

inline constexpr int kMaxNesting = 2000;

inline constexpr std::string_view kObjectType = "OBJECT";
inline constexpr std::string_view kEqualityName = "=";  // in both dialects
inline constexpr std::string_view kTotalTimeName = "TOTAL-TIME";
inline constexpr std::string_view kDurationFunction = "?DURATIONDURATION";

// A predicate or function name, then its arguments. Variables keep their '?'.
using TokenList = std::vector<std::string>;

struct TypedName {
  std::string name;
  TokenList type;  // one name, or the members of an either-type

  // The one name, or "EITHER~A~B".
  std::string type_name() const;
};

using TypedList = std::vector<TypedName>;

// A predicate or a function.
struct Declaration {
  std::string name;
  TypedList args;
};

enum class ParseExpKind {
  FunctionHead = 1000,  // `atom`; total-time is a head too, in both dialects
  Number,               // `atom` holds its text
  UnaryMinus,           // one son
  Plus,                 // two sons, like the next three
  Minus,
  Times,
  Divide,
  Violated,      // (is-violated P): `atom` holds P
  DurationVar,   // ?duration, in the first dialect only
  ExpTimesTime,  // (* e #t): one son
  TimeTimesExp,  // (* #t e): one son
  TimeVar,       // #t
};

// Sums and products of many terms are balanced trees, with the terms in the order of the file.
struct ParseExpNode {
  ParseExpKind kind = ParseExpKind::Number;
  bool stands_for_duration = false;  // numeric dialect: the copy of the duration that replaced ?duration
  TokenList atom = {};
  std::vector<ParseExpNode> sons = {};

  const ParseExpNode& leftson() const { return sons.front(); }
  const ParseExpNode& rightson() const { return sons.back(); }
  double number() const;
  bool is_continuous() const { return kind >= ParseExpKind::ExpTimesTime; }
  bool is_total_time() const { return kind == ParseExpKind::FunctionHead && atom.front() == kTotalTimeName; }
};

enum class Connective {
  True = 2000,
  False,
  Atom,  // `atom`
  Comp,  // `comp`, `lh()`, `rh()`
  Nef,   // a numeric effect: `neft`, the function head `lh()`, the value `rh()`
  Not,   // one son
  And,
  Or,    // (imply a b) is read as (or (not a) b)
  All,   // `parse_vars`, one son
  Ex,    // `parse_vars`, one son
  When,  // `condition()`, `effect()`
};

enum class Timing : std::uint8_t { None, AtStart, AtEnd, OverAll };

inline constexpr int kNoPreference = -1;

// A formula or an effect. Sons are in the order of the file.
struct PlNode {
  Connective connective = Connective::True;

  // (at start X) is X with the mark on every node of it, so each literal knows its own time.
  Timing timing = Timing::None;

  // On the node that stands where the file has (preference ...): the `number` of its `PrefNode`.
  // The node is either the body, which then acts as a hard condition, or True.
  int preference = kNoPreference;

  Comparator comp = Comparator::None;
  NumericEffectKind neft = NumericEffectKind::Assign;
  TypedList parse_vars = {};
  TokenList atom = {};
  std::vector<ParseExpNode> sides = {};
  std::vector<PlNode> sons = {};

  bool is(Connective other) const { return connective == other; }
  bool is_quantifier() const { return is(Connective::All) || is(Connective::Ex); }
  bool is_equality() const { return is(Connective::Atom) && atom.front() == kEqualityName; }

  const ParseExpNode& lh() const { return sides.front(); }
  const ParseExpNode& rh() const { return sides.back(); }
  const PlNode& son() const { return sons.front(); }
  const PlNode& condition() const { return sons.front(); }
  const PlNode& effect() const { return sons.back(); }

  // The effect that the numeric dialect puts first in every durative action.
  bool is_duration_assignment() const { return is(Connective::Nef) && lh().atom.front() == kDurationFunction; }
};

ParseExpNode number_exp(std::string text);
ParseExpNode head_exp(TokenList head);
PlNode atom_node(TokenList atom);
PlNode comparison_node(Comparator comp, ParseExpNode lh, ParseExpNode rh);
PlNode numeric_effect_node(NumericEffectKind neft, ParseExpNode head, ParseExpNode value);
PlNode quantifier_node(Connective connective, TypedList variables, PlNode body);

template <class... Sons>
PlNode formula_node(Connective connective, Sons... sons) {
  PlNode node{.connective = connective};
  node.sons.reserve(sizeof...(sons));
  (node.sons.push_back(std::move(sons)), ...);
  return node;
}

// The atom of `predicate` over the names of `variables`.
PlNode atom_over(std::string predicate, const TypedList& variables);

enum class OperatorKind {
  Action,             // stated in the domain, durative or not
  PreferenceVariant,  // "PREF_A" has A's preferences as conditions; "+_P0_A" is A without them
  DerivedRule,        // "deripred-..."; `preconds` is the body and the one effect is the head
  TimedLiteral,       // "timed-initial-literals-k", for `gtils[k - 1]`
  ConstraintMarker,   // "_P3_ALWAYS": adds a marker when a condition of a constraint holds
};

// (comp ?duration value)
struct DurationConstraint {
  Comparator comp = Comparator::Equal;
  ParseExpNode value = {};
  Timing timing = Timing::None;  // first dialect only; the searches ignore a marked constraint
};

struct PlOperator {
  std::string name;
  OperatorKind kind = OperatorKind::Action;
  int number_of_real_params = 0;  // the rest of `params` comes from :vars
  TypedList params = {};
  PlNode preconds = {};                              // True when there is none
  PlNode effects = {.connective = Connective::And};  // without sons when there is none
  std::vector<DurationConstraint> duration = {};     // numeric dialect: none, or one equality
  bool durative = false;
  FileKind stated_in = FileKind::Domain;     // for messages
  std::vector<int> broken_preferences = {};  // of a variant that breaks preferences: their numbers, ascending
};

// "deripred-NUMBER>PREDICATE", which adds the predicate over `params` wherever `body` holds.
PlOperator rule_operator(int number, const std::string& predicate, TypedList params, PlNode body);

// A derived-predicate rule of the first dialect. The numeric one makes an operator instead.
struct PlDP {
  TokenList head;
  TypedList params;  // the variables of the head
  PlNode body;
};

enum class ConKind {
  Atom,    // the plain condition of a goal or precondition preference
  And,     // `sons`
  Forall,  // `vars`, one son
  AtEnd,
  Always,
  Sometime,
  Within,  // `time1`
  AtMostOnce,
  SometimeAfter,   // `cond2`
  SometimeBefore,  // `cond2`
  AlwaysWithin,    // `time1`, `cond2`
  HoldDuring,      // `time1`, `time2`
  HoldAfter,       // `time1`
};

// A trajectory constraint. All kinds but And and Forall have `cond1`.
struct ConNode {
  ConKind connective = ConKind::Atom;
  TypedList vars = {};
  double time1 = 0;
  double time2 = 0;
  PlNode cond1 = {};
  PlNode cond2 = {};
  std::vector<ConNode> sons = {};
  bool preferred = false;  // in `gloaded_constraints`: the body of a preference, so not a hard constraint

  bool has_two_conditions() const {
    return connective >= ConKind::SometimeAfter && connective <= ConKind::AlwaysWithin;
  }
};

enum class PrefSection { Precondition, Goals, Constraints };

// A preference or, in the numeric dialect, a hard constraint.
struct PrefNode {
  int number = 0;         // how many were read before it
  std::string pref_name;  // as declared, or "ANONYMOUS"; "CONSTRAINTS" for a hard constraint
  std::string name;       // its marker predicate: '_', `pref_name`, `number`
  PrefSection section = PrefSection::Goals;
  bool hard = false;
  std::string owner;  // the action of a precondition preference
  TypedList params;   // the variables of all foralls around it, outermost first; none in a precondition
  ConNode body;
  FileKind stated_in = FileKind::Domain;
};

inline constexpr std::string_view kAnonymousPreference = "ANONYMOUS";

// "_P_VIO", the function that (is-violated P) reads.
std::string violation_function(std::string_view pref_name);

struct TimedInitialLiteral {
  double time = 0;
  bool negated = false;
  TokenList literal;  // the atom
  Fact fact = {};     // filled by the integer coding
};

// Lists are in the order of the files unless they say "newest first". Later stages number things
// in list order, and strategies rely on those numbers.
struct ParsedTask {
  std::string domain_path;  // as given, for messages
  std::string gdomain_name;
  TypedList gparse_types;  // each with its supertype
  TypedList gparse_constants;
  std::vector<Declaration> gparse_predicates;
  std::vector<Declaration> gparse_functions;
  std::vector<PlOperator> gloaded_ops;  // newest first; an action comes just before its variant
  std::vector<PlDP> gloaded_dps;        // newest first
  int gnum_deripreds = 0;               // rules, in either form
  int gnum_das = 0;                     // durative operators, variants included

  std::string problem_path;
  std::string gproblem_name;
  TypedList gparse_objects;

  // Atom, Not, Comp (head = value), and True in place of a timed literal. In the numeric dialect
  // a value is a number; in the first it may be arithmetic over numbers.
  std::vector<PlNode> gorig_initial_facts;
  std::vector<TimedInitialLiteral> gtils;

  // The formula of the :goal. The numeric dialect leaves preferences out of it.
  PlNode gorig_goal_facts;

  std::vector<PrefNode> gloaded_preferences;  // newest first
  std::vector<ConNode> gloaded_constraints;   // first dialect only: the :constraints sections

  std::string gparse_optimization;  // the word after :metric; the numeric dialect takes any
  std::optional<ParseExpNode> gparse_metric;

  // As the files write them, the numbers that single precision does not hold exactly, for a
  // report that names one of them.
  std::vector<std::string> inexact_numbers;

  const PrefNode& preference(int number) const { return gloaded_preferences.rbegin()[number]; }
  const std::string& path(FileKind file) const { return file == FileKind::Domain ? domain_path : problem_path; }
};

inline ParsedTask gparsed;

}  // namespace korvex
