// The timed literals that the generic model bars while it searches past the facts that literals
// take away too early or give for too short a time (see `find_plan_past_closed_start_facts`).
#pragma once

#include <span>
#include <vector>

namespace korvex {

// The literals that give the facts, which the search may take while they are barred.
struct BarredLiterals {
  std::vector<int> effects;

  // Adds the literal effects that give one of the facts. Returns whether there were new ones.
  bool bar_givers_of(std::span<const int> facts);
};

// Bars the literals for the length of a scope, and then gives each effect back what it had: one
// that could not fire before stays so. The windows keep the literals' times for the schedulers
// either way.
class LiteralsBarred {
 public:
  explicit LiteralsBarred(const BarredLiterals& literals);
  ~LiteralsBarred();
  LiteralsBarred(const LiteralsBarred&) = delete;
  LiteralsBarred& operator=(const LiteralsBarred&) = delete;

 private:
  std::vector<int> effects_;
  std::vector<bool> was_illegal_;
};

}  // namespace korvex
