// Trajectory constraints and preferences, judged over the states that a plan passes through.
#pragma once

#include "evaluator.h"

class Trajectory {
 public:
  explicit Trajectory(Evaluator& evaluator) : evaluator_(evaluator) {}

  // Records the evaluator's state, which lasts from `time` to the next observation, or for ever.
  void observe(double time);

  // Call these while the evaluator is in the last state observed.
  void requireConstraints();  // throws Invalid
  void countViolatedPreferences();

 private:
  // For each condition of a modality, the numbers of the states in which it is notable: false for the operators
  // that demand it throughout a period, true for the others. Bindings that are never notable take no space.
  using Marks = std::array<std::vector<size_t>, 2>;

  void mark(const Modality& modality);
  std::map<Tuple, std::string> breaches(const Modality& modality);
  std::optional<std::string> breach(const Modality& modality, const Marks& marks) const;
  std::string when(size_t state) const;

  Evaluator& evaluator_;
  std::vector<double> times_;
  std::unordered_map<const Modality*, std::map<Tuple, Marks>> marks_;
};
