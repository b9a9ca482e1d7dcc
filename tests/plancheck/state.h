// The facts and fluent values that hold at one moment.
#pragma once

#include <cstdint>

#include "task.h"

class State {
 public:
  struct Entry {
    const Tuple* arguments = nullptr;
    bool isTrue = false;
    bool indexed = false;
    std::optional<double> value;
    std::string lastChange;  // for messages
  };
  // Facts that are or once were true. A list only grows and never moves, so it may grow while it is being read.
  using Candidates = std::vector<Entry*>;

  explicit State(size_t symbolCount) : bySymbol_(symbolCount) {}

  const Entry* find(const GroundAtom& atom) const;
  bool isTrue(const GroundAtom& atom) const;
  std::optional<double> value(const GroundAtom& fluent) const;

  Entry& setFact(const GroundAtom& atom, bool isTrue);
  void setValue(const GroundAtom& fluent, double value) { entries_[fluent].value = value; }
  void clearPredicate(int symbol);

  // A short list that includes every true fact matching the pattern, whose arguments may be kUnbound.
  const Candidates& candidates(const GroundAtom& pattern) const;

 private:
  struct Hash {
    size_t operator()(const GroundAtom& atom) const;
  };

  std::unordered_map<GroundAtom, Entry, Hash> entries_;
  std::vector<Candidates> bySymbol_;
  std::unordered_map<uint64_t, Candidates> byArgument_;
};
