/*
 * Two backtracking searches pass variable bindings to a visitor. `SupportedBindings` plans its
 * steps up front: a step binds variables from the initial facts of one atom or from the objects of
 * a type, then tests the other atoms that mention them. `PlausibleBindings` takes the variables in
 * their given order and cuts a branch once a conjunct can no longer hold. Both work on one vector
 * that they change again after each visit, so a visitor has to copy what it wants to keep.
 */
#include "pddl/grounding/bindings.h"

#include "pddl/grounding/initial_state.h"

namespace korvex {
namespace {

class SupportedBindings {
 public:
  SupportedBindings(int first_var, std::span<const int> types, std::span<const Fact> atoms, const BindingVisitor& visit,
                    const Narrowing* narrowing = nullptr)
      : first_var_(first_var),
        types_(types),
        atoms_(atoms),
        visit_(visit),
        narrowing_(narrowing),
        binding_(first_var + types.size(), kUnbound) {
    // The order of the atoms matters: an earlier one binds the variables it shares with later
    // ones, which then bind only the rest. Variables that no atom binds come last and run through
    // their types.
    for (const Fact& atom : atoms) plan_binding_by(atom);
    for (int var = first_var; var < size_of(binding_); ++var) {
      if (!is_planned(var)) add_step({.vars = {var}, .domain = type_of(var)});
    }
  }

  void run() {
    // An atom without variables is a test of no step, so this is the one place where it is
    // checked.
    if (std::ranges::all_of(atoms_, possibly_positive)) descend(0);
  }

 private:
  // Binds at least one variable, so there are never more than `kMaxVars` steps.
  struct Step {
    std::vector<int> vars;
    const Fact* source = nullptr;         // whose initial facts give the objects
    int domain = kNoType;                 // without a source: the type that the one variable runs through
    std::vector<const Fact*> tests = {};  // the other atoms that mention these variables
  };

  int type_of(int var) const { return types_[var - first_var_]; }

  bool is_planned(int var) const {
    return std::ranges::any_of(steps_, [&](const Step& step) { return contains(step.vars, var); });
  }

  void add_step(Step step) {
    for (const Fact& atom : atoms_) {
      const auto is_mentioned = [&](int var) { return var_used_in(var, atom); };
      // The source needs no test, since `unify` matches it against a stored fact.
      if (&atom != step.source && std::ranges::any_of(step.vars, is_mentioned)) step.tests.push_back(&atom);
    }
    steps_.push_back(std::move(step));
  }

  // The initial facts of a twin are not stored. They are ordered like the tuples of its argument types.
  void plan_binding_by(const Fact& atom) {
    // Such an atom has no stored facts to bind from, but it still serves as a test in `add_step`.
    if (atom.predicate < 0) return;
    const PredicateEntry& predicate = gpredicates[atom.predicate];
    std::vector<int> vars;
    for (int place = 0; place < predicate.arity(); ++place) {
      const int var = decode_variable(atom.args[place]);
      if (!is_variable(atom.args[place]) || is_planned(var)) continue;
      if (predicate.is_twin()) {
        // The step runs through the type of the argument place, which may differ from the
        // variable's own; `bind` turns away objects that do not fit the latter.
        add_step({.vars = {var}, .domain = predicate.args_type[place]});
      } else {
        push_unique(vars, var);
      }
    }
    if (!vars.empty()) add_step({.vars = std::move(vars), .source = &atom});
  }

  // The object is entered before its type is checked, so a failed call can leave the variable
  // bound until `follow` clears it.
  bool bind(int var, int object) {
    if (binding_[var] != kUnbound) return binding_[var] == object;
    binding_[var] = object;
    return gis_member(object, type_of(var));
  }

  bool unify(const Fact& pattern, const Fact& fact) {
    for (int place = 0; place < arity_of(pattern); ++place) {
      const int argument = pattern.args[place];
      // Constants are not compared here; the facts from `initial_facts_matching` have to agree
      // with them already.
      if (is_variable(argument) && !bind(decode_variable(argument), fact.args[place])) return false;
    }
    return true;
  }

  void descend(int depth) {
    if (depth == size_of(steps_)) return visit_(binding_);
    const Step& step = steps_[depth];
    const auto may_hold = [&](const Fact* atom) { return possibly_positive(instantiated(*atom, binding_)); };
    const auto follow = [&](bool fits) {
      if (fits && std::ranges::all_of(step.tests, may_hold)) descend(depth + 1);
      // This also clears what a failed `unify` bound part of the way. A step lists only variables
      // that no earlier step binds, so no outer choice is lost.
      for (const int var : step.vars) binding_[var] = kUnbound;
    };
    if (step.source == nullptr) {
      const int var = step.vars.front();
      // The narrowing is asked anew each time the search gets here, as its answer may depend on
      // the objects bound so far. No answer means the whole type, while an empty list means no
      // objects.
      const std::optional<std::vector<int>> narrowed = narrowing_ ? (*narrowing_)(var, binding_) : std::nullopt;
      for (const int object : narrowed ? *narrowed : gtypes[step.domain].consts) follow(bind(var, object));
      return;
    }
    const Fact pattern = instantiated(*step.source, binding_);
    for (const int i : initial_facts_matching(pattern)) {
      follow(unify(pattern, ginitial_predicate[pattern.predicate][i]));
    }
  }

  int first_var_;
  std::span<const int> types_;
  std::span<const Fact> atoms_;
  const BindingVisitor& visit_;
  const Narrowing* narrowing_;
  std::vector<int> binding_;
  std::vector<Step> steps_;
};

// Whether the initial state can make some instance of a normalised formula false.
bool can_fail(const WffNode& wff) {
  // An atom that is added somewhere may become true later, so its absence from the initial state
  // proves nothing.
  if (wff.is(Connective::Atom)) return wff.fact.predicate < 0 || !gpredicates[wff.fact.predicate].is_added;
  // A disjunction fails only if all its disjuncts do: (or (p ?x) (q ?x)) is no use for pruning
  // when q is added. Other connectives count as unable to fail.
  if (wff.is(Connective::Or)) return std::ranges::all_of(wff.sons, can_fail);
  return wff.is(Connective::And) && std::ranges::any_of(wff.sons, can_fail);
}

bool has_listed_facts(const Fact& atom) { return atom.predicate >= 0 && !gpredicates[atom.predicate].is_twin(); }

// An expanded quantifier costs more to test at every step than the test saves.
bool is_narrow(const WffNode& wff) {
  constexpr int kMaxWidth = 8;
  // The limit applies to each node and not to the total, so eight sons with eight sons each still
  // pass.
  return size_of(wff.sons) <= kMaxWidth && std::ranges::all_of(wff.sons, is_narrow);
}

class PlausibleBindings {
 public:
  PlausibleBindings(Binding outer, std::span<const Variable> vars, const WffNode& condition, Objects objects,
                    const BindingVisitor& visit)
      : first_var_(size_of(outer)), vars_(vars), objects_(objects), visit_(visit), tests_(vars.size()) {
    append(binding_, outer);
    for (const WffNode& conjunct : conjuncts_of(condition)) {
      if (!can_fail(conjunct) || !is_narrow(conjunct)) continue;
      for (int depth = 0; depth < size_of(vars); ++depth) {
        // A conjunct is filed under every variable that it mentions and is tested again as each is
        // bound. One that mentions none of them is not tested at all, so the visitor cannot take
        // the condition as satisfied.
        if (var_used_in_wff(first_var_ + depth, conjunct)) tests_[depth].push_back(&conjunct);
      }
    }
  }

  void descend(int depth) {
    if (depth == size_of(vars_)) return visit_(binding_);
    const Variable& var = vars_[depth];
    for (const int object : candidates(depth)) {
      // Objects are kept distinct among `vars` only, not from those in the outer binding. Removed
      // variables neither claim an object nor are refused one.
      if (!var.removed && objects_ == Objects::Distinct && is_taken(object, depth)) continue;
      binding_.push_back(object);
      if (std::ranges::all_of(tests_[depth], [&](const WffNode* test) { return may_hold(*test); })) descend(depth + 1);
      binding_.pop_back();
      // A removed variable gets just its first candidate, to fill its place without multiplying
      // the results. If its type is empty, there are no bindings at all.
      if (var.removed) return;
    }
  }

 private:
  // The variable's objects in the order of its type, narrowed by the test that has the fewest initial facts.
  std::vector<int> candidates(int depth) const {
    const TypeEntry& type = gtypes[vars_[depth].type];
    const Fact* narrowest = nullptr;
    std::span<const int> matches = type.consts;
    for (const WffNode* test : tests_[depth]) {
      if (!test->is(Connective::Atom) || !has_listed_facts(test->fact)) continue;
      const std::span<const int> found = initial_facts_matching(instantiated(test->fact, binding_));
      // Only a smaller set replaces the present one: for a type of 100 objects and tests with 40
      // and 7 matching facts, the 7 are used.
      if (found.size() >= matches.size()) continue;
      narrowest = &test->fact;
      matches = found;
    }
    if (narrowest == nullptr) return type.consts;

    const int place = index_of(narrowest->args, encode_variable(first_var_ + depth));
    std::vector<int> objects;
    for (const int i : matches) {
      const int object = ginitial_predicate[narrowest->predicate][i].args[place];
      // A fact can hold an object from outside the variable's type, which has a negative index
      // there and would spoil the sort below.
      if (type.const_index[object] >= 0) objects.push_back(object);
    }
    std::ranges::sort(objects, {}, [&](int object) { return type.const_index[object]; });
    objects.erase(std::unique(objects.begin(), objects.end()), objects.end());
    return objects;
  }

  bool is_taken(int object, int depth) const {
    for (int outer = 0; outer < depth; ++outer) {
      if (!vars_[outer].removed && binding_[first_var_ + outer] == object) return true;
    }
    return false;
  }

  bool may_hold(const WffNode& wff) const {
    const auto son_may_hold = [&](const WffNode& son) { return may_hold(son); };
    switch (wff.connective) {
      case Connective::Atom: return possibly_positive(instantiated(wff.fact, binding_));
      case Connective::And: return std::ranges::all_of(wff.sons, son_may_hold);
      case Connective::Or: return std::ranges::any_of(wff.sons, son_may_hold);
      // What is not judged here counts as possible, so that a branch is never cut without a
      // reason.
      default: return true;
    }
  }

  int first_var_;
  std::span<const Variable> vars_;
  Objects objects_;
  const BindingVisitor& visit_;
  std::vector<int> binding_;
  std::vector<std::vector<const WffNode*>> tests_;  // by depth: the conjuncts that mention its variable
};

}  // namespace

void for_each_supported_binding(int first_var, std::span<const int> types, std::span<const Fact> atoms,
                                const BindingVisitor& visit) {
  SupportedBindings(first_var, types, atoms, visit).run();
}

void for_each_supported_binding(int first_var, std::span<const int> types, std::span<const Fact> atoms,
                                const Narrowing& narrowing, const BindingVisitor& visit) {
  SupportedBindings(first_var, types, atoms, visit, &narrowing).run();
}

void for_each_plausible_binding(Binding outer, std::span<const Variable> vars, const WffNode& condition,
                                Objects objects, const BindingVisitor& visit) {
  PlausibleBindings(outer, vars, condition, objects, visit).descend(0);
}

}  // namespace korvex
