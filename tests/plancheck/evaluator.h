// Evaluates conditions and expressions in the current state.
//
// Quantifiers are not expanded. Their variables are found by joining over the facts that hold, and derived predicates
// are computed one stratum at a time, when a condition first asks for them.
#pragma once

#include <map>
#include <span>
#include <stdexcept>

#include "state.h"
#include "task.h"

// The reason why a plan is not valid.
struct Invalid : std::runtime_error {
  using std::runtime_error::runtime_error;
};

using ViolationCounts = std::map<std::string, long>;

// Strict comparisons are exact; the others may be off by `slack`.
bool compare(Comparison comparison, double left, double right, double slack);

class Evaluator {
 public:
  explicit Evaluator(const Task& task);

  // What formulas refer to besides the state.
  Phase phase = Phase::Start;
  double duration = 0;
  double totalTime = 0;
  ViolationCounts violations;

  void bind(const Variables& variables, const Tuple& objects);
  void unbind(const Variables& variables);

  // These three throw Invalid when they need an undefined value.
  bool holds(const Condition& condition);
  double value(const Expression& expression);
  // The bindings of `variables`, in order, that give the condition the wanted truth value. Leaves them unbound.
  std::vector<Tuple> matches(const Variables& variables, const Condition& condition, bool wanted);

  // Unbound variables come out as kUnbound.
  GroundAtom ground(const Atom& atom) { return groundInScratch(atom); }

  const Task& task() const { return task_; }
  const Binding& binding() const { return binding_; }
  const State& state() const { return state_; }
  // Drops the derived facts computed so far.
  State& changeState();

 private:
  // A borrowed callback that runs once for each solution and returns true to stop the search.
  class Next {
   public:
    template <typename F>
    Next(const F& f) : callable_(&f), call_([](const void* p) -> bool { return (*static_cast<const F*>(p))(); }) {}
    bool operator()() const { return call_(callable_); }

   private:
    const void* callable_;
    bool (*call_)(const void*);
  };

  // A search extends the binding in the ways that give the wanted truth value, and undoes that before it returns.
  // It may repeat a solution and leaves variables that do not matter unbound. It returns true if it was stopped.
  bool search(const Condition& condition, bool wanted, Next next);
  bool searchBody(const Condition& quantifier, bool wanted, Next next);
  bool searchTogether(std::span<const Condition*> parts, bool wanted, Next next);
  bool searchFacts(const Atom& atom, Next next);
  bool unify(std::span<const Term> terms, std::span<const int> objects, Next next);
  bool enumerate(std::span<const int> variables, Next next);
  size_t searchCost(const Condition& condition, bool wanted);
  bool isBound(const Condition& condition) const;

  void derive(int symbol);
  bool applyRule(const Rule& rule);

  int objectOf(const Term& term) const { return term.isVariable ? binding_[term.id] : term.id; }
  const GroundAtom& groundInScratch(const Atom& atom);
  bool isTrue(const Atom& atom);
  double arithmetic(const Expression& expression);

  const Task& task_;
  State state_;
  Binding binding_;
  std::vector<bool> derived_;  // by stratum
  GroundAtom scratch_;
};
