// The state of a replay: a value for every cell of the instantiation. Derived atoms are kept up to
// date by looking only at those that read something that has changed.
#pragma once

#include <span>
#include <vector>

#include "pddl/stated/ground_formulas.h"

namespace korvex::stated {

// As validators do: `<=`, `=` and `>=` allow `slack`, `<` and `>` are exact.
bool compare(Comparator comparator, double left, double right, double slack);

// What a formula may read besides the cells.
struct Context {
  double duration = 0;
  double slack = kComparisonTolerance;  // 0 in invariants
  double total_time = 0;
  std::span<const long> violations = {};  // by preference
};

class World {
 public:
  // The initial state. Everything that will be read must have been grounded before.
  explicit World(const GroundFormulas& formulas);

  bool holds(Condition condition, const Context& context = {});
  double value(Term term, const Context& context = {});

  // Something has needed an undefined value or divided by zero. It is never reset.
  bool met_undefined() const { return met_undefined_; }

  double operator[](int cell) const { return values_[cell]; }
  void set(int cell, double value);

  // Brings the derived atoms in line with what has been set.
  void derive();

  // The cells that may have changed in the last `derive` and the settings before it.
  const std::vector<int>& changed() const { return changed_; }

 private:
  void suspect(int atom);
  void derive_stratum(int stratum);

  const GroundFormulas* formulas_;
  std::vector<double> values_;
  std::vector<int> touched_;
  std::vector<int> changed_;
  std::vector<std::vector<int>> suspects_;  // by stratum: derived atoms to be evaluated again
  std::vector<char> suspected_;
  bool met_undefined_ = false;
};

}  // namespace korvex::stated
