/*
 * Translates the parsed lists of a domain and a problem into a Task. A first pass gathers types,
 * objects, predicates and functions from both definitions, and a second one translates the
 * sections that use them. Names are resolved to indices into the task's tables, and each formula
 * is parsed with a Context that tells which variables, phase and special forms apply at that
 * point. Derived rules are held back until all sections are read and are then stratified together.
 * Errors are raised at the offending node.
 */
#include "parser.h"

#include <algorithm>
#include <map>
#include <set>
#include <span>

namespace {

using Nodes = std::span<const Node>;

Nodes itemsFrom(const Node& list, size_t first) {
  if (!list.isList()) list.fail("expected a list but found '" + list.word + "'");
  // The clamp makes a list that is too short give an empty range. The result refers to the list's
  // own items, so the list must outlive it.
  return Nodes(list.items).subspan(std::min(first, list.items.size()));
}

// The position of the name becomes the enumerator, so each name table must list its names in the
// order of the enumeration.
template <typename Enum, size_t N>
std::optional<Enum> lookUp(const std::array<std::string_view, N>& names, std::string_view name) {
  const auto found = std::ranges::find(names, name);
  if (found == names.end()) return std::nullopt;
  return static_cast<Enum>(found - names.begin());
}

// An empty list counts as a conjunction without parts, which is a condition that holds or an
// effect that changes nothing.
bool isConjunction(const Node& node) { return node.head() == "and" || (node.isList() && node.items.empty()); }

// Recognises (at start X), (over all X) and (at end X), as opposed to a predicate called "at".
std::optional<Phase> phaseOf(const Node& node) {
  // The third item must be a list. In (at start (p)) it is one, whereas in (at truck depot) it is
  // a word, so the latter is read as an ordinary fact.
  if (node.items.size() != 3 || !node[2].isList()) return std::nullopt;
  return lookUp<Phase>(kPhaseNames, node[0].word + " " + node[1].word);
}

double parseNumber(const Node& node) {
  const auto number = toNumber(node.word);
  if (!number) node.fail("expected a number");
  return *number;
}

std::string preferenceName(const Node& node) {
  // Two items mean that the name was left out, as in (preference (p)). Such preferences share the
  // empty name.
  if (node.items.size() == 2) return "";
  node.expectSize(3);
  return node[1].word;
}

// Builds a condition around a single part. The variables and the phase are filled in before
// summarize sees the node.
Condition wrap(Condition::Kind kind, Condition part, Variables variables = {}, Phase phase = Phase::Start) {
  Condition condition;
  condition.kind = kind;
  condition.parts.push_back(std::move(part));
  condition.variables = std::move(variables);
  condition.phase = phase;
  return summarize(std::move(condition));
}

Variables concatenate(Variables first, const Variables& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

struct TypedName {
  std::string name;
  std::vector<std::string> types;  // several for (either ...)
};

std::vector<TypedName> parseTypedList(Nodes nodes) {
  std::vector<TypedName> names;
  // Index of the first name that has not been given an explicit type yet. In "?a ?b - truck ?c",
  // the type applies to ?a and ?b, and ?c keeps the default type "object".
  size_t firstUntyped = 0;
  for (size_t i = 0; i < nodes.size(); ++i) {
    const Node& node = nodes[i];
    if (node.isList()) node.fail("expected a name");
    if (!node.word.starts_with('-')) {
      names.push_back({node.word, {"object"}});
      continue;
    }
    std::vector<std::string> types;
    if (node.word != "-")
      types = {node.word.substr(1)};  // the blank after the dash is missing
    else if (++i == nodes.size())
      node.fail("expected a type after '-'");
    else if (!nodes[i].isList())
      types = {nodes[i].word};
    else if (nodes[i].head() != "either")
      nodes[i].fail("expected a type");
    else
      for (const Node& type : itemsFrom(nodes[i], 1)) types.push_back(type.word);
    // One type applies to all names since the previous type, and the index then moves past them.
    for (; firstUntyped < names.size(); ++firstUntyped) names[firstUntyped].types = types;
  }
  return names;
}

// What surrounds the formula being parsed.
struct Context {
  Variables scope;                                 // visible variables, innermost last
  Variables quantified;                            // those of them bound by enclosing quantifiers
  std::vector<Preference>* preferences = nullptr;  // where preferences go; null where none may occur
  bool durative = false;
  bool inGoal = false;
  bool inMetric = false;
  std::optional<Phase> phase;

  bool needsPhase() const { return durative && !phase; }

  // Returns an extended copy, so the new variables go out of scope with the recursive call that
  // receives it. Action parameters are put into `scope` directly and do not count as quantified.
  Context with(const Variables& variables) const {
    Context inner = *this;
    inner.scope = concatenate(scope, variables);
    inner.quantified = concatenate(quantified, variables);
    return inner;
  }
  Context in(Phase newPhase) const {
    Context inner = *this;
    inner.phase = newPhase;
    return inner;
  }
  Context collecting(std::vector<Preference>* target) const {
    Context inner = *this;
    inner.preferences = target;
    return inner;
  }
};

class Parser {
 public:
  Task parse(const Node& domain, const Node& problem) {
    // Declarations come first, because a domain may use objects that only the problem declares.
    for (const Node* definition : {&domain, &problem})
      for (const Node& section : itemsFrom(*definition, 2)) parseDeclarations(section);
    for (const Node* definition : {&domain, &problem})
      for (const Node& section : itemsFrom(*definition, 2)) parseSection(section);
    if (!hasGoal_) problem.fail("the problem has no :goal");
    // Must come after all sections, because parsing a goal can still add symbols, and before the
    // check below, which reads the strata of the symbols.
    stratify(task_, std::move(rules_));
    rejectChangesToDerivedPredicates();
    // Moves the task out, so a parser can be used for one translation.
    return std::move(task_);
  }

 private:
  using SymbolTable = std::unordered_map<std::string, int>;

  // Declarations

  void parseDeclarations(const Node& section) {
    const auto key = section.head();
    const Nodes body = itemsFrom(section, 1);
    if (key == ":types") {
      for (const auto& [name, parents] : parseTypedList(body)) {
        // Registers the type even if it has no subtypes, so that typeId recognises its name.
        subtypes_.try_emplace(name);
        // With (either ...), the type becomes a subtype of each parent named.
        for (const std::string& parent : parents) subtypes_[parent].insert(name);
      }
    } else if (key == ":constants" || key == ":objects") {
      for (const auto& [name, types] : parseTypedList(body)) declareObject(name, types);
    } else if (key == ":predicates") {
      for (const Node& node : body) declareSymbol(node, predicates_);
    } else if (key == ":functions") {
      // Bare words are accepted here just for the numeric result type, as in "(fuel ?t) - number".
      for (const Node& node : body) {
        if (node.isList())
          declareSymbol(node, functions_);
        else if (node.word != "-" && node.word != "number" && node.word != "-number")
          node.fail("only numeric functions are supported");
      }
    }
  }

  void declareObject(const std::string& name, const std::vector<std::string>& types) {
    // An object declared again keeps its index and gains the further types, so a constant may be
    // repeated among the problem's objects.
    const auto [entry, isNew] = task_.objectIds.emplace(name, task_.objects.size());
    if (isNew) task_.objects.push_back(name);
    for (const std::string& type : types) members_[type].push_back(entry->second);
  }

  void declareSymbol(const Node& node, SymbolTable& table) {
    // Predicates and functions have separate name tables but share one numbering in the task's
    // symbols. The first declaration of a name counts, and later ones in the same table are
    // ignored.
    if (table.emplace(node[0].word, task_.symbols.size()).second)
      task_.symbols.push_back({node[0].word, parseTypedList(itemsFrom(node, 1)).size()});
  }

  // The type that unites the named types and all their descendants.
  int typeId(const std::vector<std::string>& names, const Node& where) {
    // Types are cached by the list of names, so all variables declared with the same list share
    // one type. The new id is the index that the type is about to get.
    const auto [entry, isNew] = typeIds_.emplace(names, task_.types.size());
    if (!isNew) return entry->second;
    Type& type = task_.types.emplace_back();
    for (const std::string& name : names) {
      // A type that occurs just in the declaration of an object is accepted too.
      if (name != "object" && !subtypes_.contains(name) && !members_.contains(name))
        where.fail("unknown type '" + name + "'");
      type.name += (type.name.empty() ? "" : " or ") + name;
    }
    std::set<std::string> reached;
    for (const std::string& name : names) collectDescendants(name, reached);
    // The table has one entry per object, so all objects must be declared before the first type is
    // built. That is why variables are declared in the second pass. Reaching "object" admits all
    // objects, whatever their declared type.
    type.contains.assign(task_.objects.size(), reached.contains("object"));
    for (const std::string& name : reached)
      for (int object : members_[name]) type.contains[object] = true;
    for (size_t object = 0; object < type.contains.size(); ++object)
      if (type.contains[object]) type.objects.push_back(static_cast<int>(object));
    return entry->second;
  }

  void collectDescendants(const std::string& type, std::set<std::string>& reached) {
    // Stops at types already visited, which also ends the recursion if the hierarchy contains a
    // cycle.
    if (!reached.insert(type).second) return;
    for (const std::string& subtype : subtypes_[type]) collectDescendants(subtype, reached);
  }

  Variables declareVariables(const Node& list, size_t first = 0) {
    Variables variables;
    for (const auto& [name, types] : parseTypedList(itemsFrom(list, first))) {
      if (!name.starts_with('?')) list.fail("expected a variable but found '" + name + "'");
      // Each declaration gets a new index, even if the name is in use elsewhere. The evaluator's
      // binding table is indexed this way, so equal names in different scopes do not overwrite
      // each other.
      variables.push_back(static_cast<int>(task_.variables.size()));
      task_.variables.push_back({name, typeId(types, list)});
    }
    return variables;
  }

  // Sections

  void parseSection(const Node& section) {
    // The first pass has dealt with the declarations, and the others do not affect the check.
    // Sections outside this set that have no branch below are refused instead of being skipped
    // silently.
    static const std::set<std::string_view> kHandledOrIrrelevant = {
        ":types", ":constants", ":objects", ":predicates", ":functions", ":requirements", ":domain", ":length"};
    const auto key = section.head();
    if (key == ":action" || key == ":durative-action") {
      if (!task_.actions.emplace(section[1].word, parseAction(section)).second)
        section.fail("action '" + section[1].word + "' is defined twice");
    } else if (key == ":derived") {
      rules_.push_back(parseRule(section));
    } else if (key == ":init") {
      for (const Node& node : itemsFrom(section, 1)) parseInitialElement(node);
    } else if (key == ":goal") {
      section.expectSize(2);
      Context context;
      context.inGoal = true;
      // The goal itself keeps the hard conditions, while its preferences are gathered in a list of
      // their own.
      task_.goal = parseCondition(section[1], context.collecting(&task_.goalPreferences));
      hasGoal_ = true;
    } else if (key == ":constraints") {
      for (const Node& node : itemsFrom(section, 1)) parseConstraint(node, {}, task_.constraints);
    } else if (key == ":metric") {
      section.expectSize(3);
      Context context;
      context.inMetric = true;
      task_.metric = parseExpression(section[2], context);
    } else if (!kHandledOrIrrelevant.contains(key)) {
      section.fail("unsupported section '" + std::string(key) + "'");
    }
  }

  Action parseAction(const Node& node) {
    Action action;
    Context context;
    action.durative = context.durative = node.head() == ":durative-action";
    // After the keyword and the name, an action is a series of keys, each followed by its value.
    for (size_t i = 2; i < node.items.size(); i += 2) {
      const std::string& key = node[i].word;
      const Node& value = node[i + 1];
      if (key == ":parameters")
        action.parameters = declareVariables(value);
      else if (key == ":vars" && !action.durative)
        action.locals = declareVariables(value);
      else if (key == ":duration" && action.durative)
        parseDuration(value, context, action.duration);
      else if (key == (action.durative ? ":condition" : ":precondition"))
        action.condition = parseCondition(value, context.collecting(&action.preferences));
      else if (key == ":effect")
        parseEffect(value, context, {}, action.effects);
      else
        node[i].fail("unexpected '" + key + "' in an action");
      // Updated after each pair, so :parameters and :vars must come before the conditions and
      // effects that use their variables.
      context.scope = concatenate(action.parameters, action.locals);
    }
    return action;
  }

  void parseDuration(const Node& node, const Context& context, std::vector<DurationBound>& out) {
    // Bounds may be nested in conjunctions and in "at start" or "at end". All of them end up in
    // one flat list, each with its phase.
    if (isConjunction(node)) {
      for (const Node& part : itemsFrom(node, 1)) parseDuration(part, context, out);
    } else if (const auto phase = phaseOf(node); phase && phase != Phase::During) {
      parseDuration(node[2], context.in(*phase), out);
    } else {
      const auto comparison = lookUp<Comparison>(kComparisonNames, node.head());
      // The duration has to be the left operand, as in (<= ?duration 10).
      if (!comparison || node[1].word != "?duration") node.fail("expected a constraint on ?duration");
      node.expectSize(3);
      // A bound without a phase is evaluated at the start.
      out.push_back({context.phase.value_or(Phase::Start), *comparison, parseExpression(node[2], context)});
    }
  }

  Rule parseRule(const Node& node) {
    node.expectSize(3);
    Rule rule;
    // Skips the predicate's name, which is the first item of the head.
    rule.parameters = declareVariables(node[1], 1);
    rule.head.symbol = findSymbol(node[1], predicates_, rule.parameters.size());
    // The head's arguments are exactly the parameters, in order. ReadSet relies on this when it
    // matches a pattern with a rule by position.
    for (int variable : rule.parameters) rule.head.arguments.push_back({true, variable});
    rule.body = parseCondition(node[2], Context().with(rule.parameters));
    return rule;
  }

  void parseInitialElement(const Node& node) {
    // (at 5 (p)) sets a fact at a time, but (at truck depot) is a plain fact, so the third item
    // decides. Negative facts in the initial state are dropped, because whatever is not listed is
    // false anyway.
    if (node.head() == "at" && node.items.size() == 3 && node[2].isList())
      task_.timedLiterals.push_back({parseNumber(node[1]), parseGroundChange(node[2])});
    else if (Change change = parseGroundChange(node); change.kind != Change::Delete)
      task_.initialState.push_back(std::move(change));
  }

  Change parseGroundChange(const Node& node) {
    // A form such as (= (fuel t1) 20) becomes an assignment of a constant. The empty context has
    // no variables, so the arguments must be objects.
    if (node.head() != "=") return parseLiteral(node, {});
    node.expectSize(3);
    Change change;
    change.kind = Change::Assign;
    change.target = parseAtom(node[1], functions_, {});
    change.value.number = parseNumber(node[2]);
    return change;
  }

  void rejectChangesToDerivedPredicates() const {
    for (const auto& [name, action] : task_.actions)
      for (const Effect& effect : action.effects)
        for (const Change& change : effect.changes)
          if (const Symbol& symbol = task_.symbols[change.target.symbol]; symbol.stratum >= 0)
            throw InputError("action '" + name + "' changes derived predicate '" + symbol.name + "'");
  }

  // Atoms and expressions

  Term parseTerm(const Node& node, const Context& context) const {
    // Searches from the innermost variable outwards, so an inner declaration hides an outer one
    // with the same name. Variables also take precedence over objects.
    for (auto variable = context.scope.rbegin(); variable != context.scope.rend(); ++variable)
      if (task_.variables[*variable].name == node.word) return {true, *variable};
    const auto object = task_.objectIds.find(node.word);
    if (object == task_.objectIds.end()) node.fail("unknown object or variable '" + node.word + "'");
    return {false, object->second};
  }

  int findSymbol(const Node& node, const SymbolTable& table, size_t arity) const {
    const std::string& name = node.isList() ? node[0].word : node.word;
    const auto symbol = table.find(name);
    if (symbol == table.end())
      node.fail((&table == &functions_ ? "unknown function '" : "unknown predicate '") + name + "'");
    // Checked while parsing, because later steps pair arguments with parameters by position
    // without comparing lengths.
    if (task_.symbols[symbol->second].arity != arity) node.fail("wrong number of arguments for '" + name + "'");
    return symbol->second;
  }

  // Without arguments, the parentheses may be left out.
  Atom parseAtom(const Node& node, const SymbolTable& table, const Context& context) const {
    const Nodes arguments = node.isList() ? itemsFrom(node, 1) : Nodes();
    Atom atom{findSymbol(node, table, arguments.size()), {}};
    for (const Node& argument : arguments) atom.arguments.push_back(parseTerm(argument, context));
    return atom;
  }

  Expression parseExpression(const Node& node, const Context& context) const {
    Expression expression;
    const std::string_view name = node.isList() ? node.head() : node.word;
    if (const auto number = toNumber(node.word)) {
      expression.number = *number;
    } else if (const auto kind = lookUp<Expression::Kind>(Expression::kOperators, node.head())) {
      expression.kind = *kind;
      // A single operand means negation. The default expression put in front serves as zero, so (-
      // 3) is evaluated as 0 - 3 = -3.
      if (*kind == Expression::Subtract && node.items.size() == 2) expression.operands.emplace_back();  // 0 - x
      for (const Node& operand : itemsFrom(node, 1)) expression.operands.push_back(parseExpression(operand, context));
      if (expression.operands.empty()) node.fail("operands are missing");
    } else if (name == "?duration" && context.durative) {
      // Outside durative actions this branch is not taken, and the name is looked up as a function
      // like any other.
      expression.kind = Expression::Duration;
    } else if (name == "total-time" && context.inMetric) {
      expression.kind = Expression::TotalTime;
    } else if (name == "is-violated" && context.inMetric) {
      expression.kind = Expression::Violations;
      expression.preference = node[1].word;
    } else if (name == "#t") {
      node.fail("continuous effects are not supported");
    } else {
      expression.kind = Expression::Fluent;
      expression.fluent = parseAtom(node, functions_, context);
    }
    return expression;
  }

  // Conditions

  bool isObjectTerm(const Node& node) const {
    // Tells whether "=" compares objects or numbers. The name ?duration looks like a variable but
    // stands for a number.
    return node.word.starts_with('?') ? node.word != "?duration" : task_.objectIds.contains(node.word);
  }

  // Preferences are moved to the context's list and leave "true" in their place.
  Condition parseCondition(const Node& node, const Context& context) {
    const auto key = node.head();
    Condition condition;
    if (isConjunction(node)) {
      for (const Node& part : itemsFrom(node, 1)) condition.parts.push_back(parseCondition(part, context));
    } else if (key == "forall") {
      node.expectSize(3);
      const Variables variables = declareVariables(node[1]);
      // The body keeps the context's preference list, so preferences may occur below a universal.
      // The other quantifier is parsed as a hard condition and may contain none.
      return wrap(Condition::Forall, parseCondition(node[2], context.with(variables)), variables);
    } else if (key == "preference" && context.preferences) {
      // The phase may be given inside or outside the preference. Both (preference p (at start
      // (q))) and (at start (preference p (q))) give a wish that is tied to the start. Passing
      // null keeps preferences from being nested.
      Condition wish = parseConditionInPhase(node.items.back(), context.collecting(nullptr));
      // The wish is lifted out of the enclosing quantifiers, so their variables have to be stored
      // with it.
      context.preferences->push_back({preferenceName(node), context.quantified, std::move(wish)});
    } else if (context.needsPhase()) {
      const auto phase = phaseOf(node);
      if (!phase) node.fail("expected 'at start', 'over all' or 'at end'");
      return parseConditionInPhase(node[2], context.in(*phase));
    } else {
      // Clears the preference list for everything below this point.
      return parseHardCondition(node, context.collecting(nullptr));
    }
    return summarize(std::move(condition));
  }

  // Ties the condition to the context's phase, if there is one.
  Condition parseConditionInPhase(const Node& node, const Context& context) {
    Condition condition = parseCondition(node, context);
    // Without a phase in the context, the condition is returned as it is. In a durative action its
    // parts then carry phases of their own.
    if (!context.phase) return condition;
    return wrap(Condition::Timed, std::move(condition), {}, *context.phase);
  }

  // The forms inside which no preference may occur.
  Condition parseHardCondition(const Node& node, const Context& context) {
    const auto key = node.head();
    Condition condition;
    if (key == "not") {
      node.expectSize(2);
      return wrap(Condition::Not, parseCondition(node[1], context));
    } else if (key == "exists") {
      node.expectSize(3);
      const Variables variables = declareVariables(node[1]);
      return wrap(Condition::Exists, parseCondition(node[2], context.with(variables)), variables);
    } else if (key == "or") {
      condition.kind = Condition::Or;
      for (const Node& part : itemsFrom(node, 1)) condition.parts.push_back(parseCondition(part, context));
    } else if (key == "imply") {
      node.expectSize(3);
      condition.kind = Condition::Or;
      // An implication is stored as a disjunction: (imply a b) becomes (or (not a) b), so the
      // evaluator needs no separate case for it.
      condition.parts.push_back(wrap(Condition::Not, parseCondition(node[1], context)));
      condition.parts.push_back(parseCondition(node[2], context));
    } else if (key == "=" && isObjectTerm(node[1])) {
      node.expectSize(3);
      condition.kind = Condition::Same;
      // Identity of objects does not depend on the state. The atom serves just to hold the two
      // terms, and its symbol is not set.
      condition.atom.arguments = {parseTerm(node[1], context), parseTerm(node[2], context)};
    } else if (const auto comparison = lookUp<Comparison>(kComparisonNames, key)) {
      node.expectSize(3);
      condition.kind = Condition::Compare;
      condition.comparison = *comparison;
      condition.sides = {parseExpression(node[1], context), parseExpression(node[2], context)};
    } else {
      // A goal may name an undeclared predicate, which then never holds.
      if (context.inGoal && !predicates_.contains(node[0].word)) declareSymbol(node, predicates_);
      condition.kind = Condition::Fact;
      condition.atom = parseAtom(node, predicates_, context);
    }
    return summarize(std::move(condition));
  }

  // Effects

  // Flattens nested forall and when into one Effect each. `guard` joins the enclosing when conditions.
  void parseEffect(const Node& node, const Context& context, const Condition& guard, std::vector<Effect>& out) {
    // Changes under the same quantifiers and guard are collected in one effect. A nested forall or
    // when appends its own effect to `out`, and this one is added afterwards if it has any
    // changes.
    Effect effect{context.quantified, guard, {}};
    parseChanges(node, context, effect, out);
    if (!effect.changes.empty()) out.push_back(std::move(effect));
  }

  void parseChanges(const Node& node, const Context& context, Effect& effect, std::vector<Effect>& out) {
    if (isConjunction(node)) {
      for (const Node& part : itemsFrom(node, 1)) parseChanges(part, context, effect, out);
    } else if (node.head() == "forall") {
      node.expectSize(3);
      // Hands on the current guard, so a universal inside a when stays subject to its condition.
      parseEffect(node[2], context.with(declareVariables(node[1])), effect.condition, out);
    } else if (node.head() == "when") {
      node.expectSize(3);
      Condition guard;
      // Copies the enclosing guard's parts and adds the new one, so (when a (when b e)) guards e
      // with the flat conjunction of a and b. The copy leaves the guard of neighbouring effects
      // unchanged.
      guard.parts = effect.condition.parts;
      guard.parts.push_back(parseConditionInPhase(node[1], context));
      parseEffect(node[2], context, summarize(std::move(guard)), out);
    } else if (context.needsPhase()) {
      const auto phase = phaseOf(node);
      // Changes happen at an end point of the action, so "over all" is refused.
      if (!phase || phase == Phase::During) node.fail("expected an effect 'at start' or 'at end'");
      // The phase is stored in each change, so one effect may hold changes for the start as well
      // as for the end.
      parseChanges(node[2], context.in(*phase), effect, out);
    } else {
      effect.changes.push_back(parseChange(node, context));
    }
  }

  Change parseChange(const Node& node, const Context& context) const {
    const auto kind = lookUp<Change::Kind>(Change::kNumericNames, node.head());
    // A declared predicate wins over a numeric operator with the same name, and the node is then
    // read as a literal.
    if (!kind || predicates_.contains(node[0].word)) return parseLiteral(node, context);
    node.expectSize(3);
    return {*kind, context.phase.value_or(Phase::Start), parseAtom(node[1], functions_, context),
            parseExpression(node[2], context)};
  }

  Change parseLiteral(const Node& node, const Context& context) const {
    const bool negated = node.head() == "not";
    if (negated) node.expectSize(2);
    return {negated ? Change::Delete : Change::Add,
            context.phase.value_or(Phase::Start),
            parseAtom(negated ? node[1] : node, predicates_, context),
            {}};
  }

  // Trajectory constraints

  void parseConstraint(const Node& node, const Context& context, std::vector<Modality>& out) {
    if (isConjunction(node)) {
      for (const Node& part : itemsFrom(node, 1)) parseConstraint(part, context, out);
    } else if (node.head() == "forall") {
      node.expectSize(3);
      parseConstraint(node[2], context.with(declareVariables(node[1])), out);
    } else if (node.head() == "preference" && &out == &task_.constraints) {
      // Gets its own list of parts, since one preference may combine several constraints. The test
      // above compares the lists' addresses, so a preference within a preference is not accepted
      // and fails as an unknown modal operator.
      TrajectoryPreference preference{preferenceName(node), context.quantified, {}};
      parseConstraint(node.items.back(), context, preference.parts);
      task_.trajectoryPreferences.push_back(std::move(preference));
    } else {
      out.push_back(parseModality(node, context));
    }
  }

  Modality parseModality(const Node& node, const Context& context) {
    using enum Modality::Kind;
    // "at end" consists of two words and needs phaseOf. The other operators are recognised by
    // their first word.
    const auto kind = phaseOf(node) == Phase::End ? AtEnd : lookUp<Modality::Kind>(Modality::kNames, node.head());
    if (!kind) node.fail("expected a modal operator");
    // The comparisons yield 0 or 1, which is the number of times for all kinds except HoldDuring.
    const size_t times = kind == HoldDuring ? 2 : kind == Within || kind == AlwaysWithin || kind == HoldAfter;
    const size_t conditions = kind == SometimeAfter || kind == SometimeBefore || kind == AlwaysWithin ? 2 : 1;
    size_t next = kind == AtEnd ? 2 : 1;
    // Fixes the exact length before the items are read. AlwaysWithin needs 1 + 1 + 2 = 4 items,
    // and AtEnd needs 2 + 0 + 1 = 3.
    node.expectSize(next + times + conditions);

    Modality modality{*kind, context.quantified, {}, {}};
    while (modality.times.size() < times) modality.times.push_back(parseNumber(node[next++]));
    while (next < node.items.size()) modality.conditions.push_back(parseCondition(node[next++], context));
    return modality;
  }

  Task task_;
  // Kept apart from the functions, so a predicate and a function may have the same name.
  SymbolTable predicates_;
  SymbolTable functions_;
  // Maps each type to its direct subtypes. Descendants are gathered when a type is built.
  std::map<std::string, std::set<std::string>> subtypes_;
  std::map<std::string, Tuple> members_;  // objects declared directly with a type
  std::map<std::vector<std::string>, int> typeIds_;
  // Collected here because a rule may use predicates whose own rules come later.
  std::vector<Rule> rules_;
  bool hasGoal_ = false;
};

}  // namespace

Task parseTask(const Node& domain, const Node& problem) { return Parser().parse(domain, problem); }
