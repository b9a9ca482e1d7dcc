#include "pddl/grounding/absorption.h"

#include <algorithm>
#include <numeric>

#include "support/containers.h"

namespace korvex {
namespace {

enum class LiteralKind : LiteralKey { Positive, Negative, Comparison, Other };

constexpr int kKindBits = 2;
constexpr int kMomentBits = 3;

LiteralKey key_of(LiteralKind kind, Moments when, int id) {
  return (static_cast<LiteralKey>(id) << (kKindBits + kMomentBits)) | (LiteralKey{when} << kKindBits) |
         static_cast<LiteralKey>(kind);
}

LiteralKey hash_of(const std::vector<LiteralKey>& keys) {
  constexpr LiteralKey kGoldenRatio = 0x9E3779B97F4A7C15;
  LiteralKey hash = keys.size();
  for (const LiteralKey key : keys) hash = (hash ^ (hash >> 32) ^ key) * kGoldenRatio;
  return hash;
}

// Conjunctions come smallest first. A smaller one can absorb a larger one only through a literal
// that both hold, so the smaller ones are looked up by their rarest literal; one of the same size
// absorbs only an equal one, so those are looked up by their hash. Without absorption the cost
// stays linear, as it does for the full product of disjunctions that share no literal.
class Absorber {
 public:
  explicit Absorber(std::span<const std::vector<LiteralKey>> conjunctions) : conjunctions_(conjunctions) {
    for (const std::vector<LiteralKey>& keys : conjunctions) {
      for (const LiteralKey key : keys) ++frequency_[key];
    }
  }

  // Conjunctions have to be offered smallest first. Says whether this one is kept.
  bool keep(int conjunction) {
    const std::vector<LiteralKey>& keys = conjunctions_[conjunction];
    if (keys.size() != present_size_) start_size(keys.size());
    if (is_absorbed(keys)) return false;
    of_present_size_.push_back(conjunction);
    by_hash_[hash_of(keys)].push_back(conjunction);
    return true;
  }

 private:
  void start_size(std::size_t size) {
    for (const int smaller : of_present_size_) {
      const std::vector<LiteralKey>& keys = conjunctions_[smaller];
      const auto rarest = std::ranges::min(keys, {}, [&](LiteralKey key) { return frequency_[key]; });
      by_rarest_[rarest].push_back(smaller);
    }
    of_present_size_.clear();
    by_hash_.clear();
    present_size_ = size;
  }

  bool is_absorbed(const std::vector<LiteralKey>& keys) const {
    const auto equal = [&](int other) { return conjunctions_[other] == keys; };
    const auto within = [&](int other) { return std::ranges::includes(keys, conjunctions_[other]); };
    if (const auto same = by_hash_.find(hash_of(keys)); same != by_hash_.end()) {
      if (std::ranges::any_of(same->second, equal)) return true;
    }
    return std::ranges::any_of(keys, [&](LiteralKey key) {
      const auto smaller = by_rarest_.find(key);
      return smaller != by_rarest_.end() && std::ranges::any_of(smaller->second, within);
    });
  }

  std::span<const std::vector<LiteralKey>> conjunctions_;
  std::unordered_map<LiteralKey, int> frequency_;
  std::unordered_map<LiteralKey, std::vector<int>> by_rarest_;  // kept ones smaller than the present size
  std::unordered_map<LiteralKey, std::vector<int>> by_hash_;    // kept ones of the present size
  std::vector<int> of_present_size_;
  std::size_t present_size_ = 0;
};

}  // namespace

std::vector<LiteralKey> LiteralKeys::of(const WffNode& conjunction) {
  std::vector<LiteralKey> keys;
  collect(conjunction, keys);
  sort_unique(keys);
  return keys;
}

void LiteralKeys::collect(const WffNode& member, std::vector<LiteralKey>& keys) {
  const WffNode& atom = member.is(Connective::Not) ? member.sons.front() : member;
  if (member.is(Connective::True)) return;
  if (member.is(Connective::And)) {
    for (const WffNode& son : member.sons) collect(son, keys);
  } else if (atom.is(Connective::Atom)) {
    const LiteralKind kind = member.is(Connective::Not) ? LiteralKind::Negative : LiteralKind::Positive;
    keys.push_back(key_of(kind, atom.when, atoms_.insert(atom.fact)));
  } else if (member.is(Connective::Comp)) {
    const auto [entry, _] = comparisons_.try_emplace(member.comparison.get(), size_of(comparisons_));
    keys.push_back(key_of(LiteralKind::Comparison, member.when, entry->second));
  } else {
    keys.push_back(key_of(LiteralKind::Other, 0, others_++));
  }
}

std::vector<int> unabsorbed(std::span<const std::vector<LiteralKey>> conjunctions) {
  std::vector<int> smallest_first(conjunctions.size());
  std::iota(smallest_first.begin(), smallest_first.end(), 0);
  std::ranges::stable_sort(smallest_first, {}, [&](int conjunction) { return conjunctions[conjunction].size(); });
  // The empty conjunction is true, and absorbs all others.
  if (!smallest_first.empty() && conjunctions[smallest_first.front()].empty()) smallest_first.resize(1);

  Absorber absorber(conjunctions);
  std::vector<int> kept;
  for (const int conjunction : smallest_first) {
    if (absorber.keep(conjunction)) kept.push_back(conjunction);
  }
  std::ranges::sort(kept);
  return kept;
}

void absorb_disjuncts(WffNode& wff) {
  if (!wff.is(Connective::Or)) return;
  LiteralKeys keys;
  std::vector<std::vector<LiteralKey>> disjuncts;
  disjuncts.reserve(wff.sons.size());
  for (const WffNode& son : wff.sons) disjuncts.push_back(keys.of(son));
  const std::vector<int> kept = unabsorbed(disjuncts);
  if (kept.size() == wff.sons.size()) return;

  std::vector<WffNode> sons;
  sons.reserve(kept.size());
  for (const int disjunct : kept) sons.push_back(std::move(wff.sons[disjunct]));
  wff = sons.size() == 1 ? std::move(sons.front()) : WffNode{.connective = Connective::Or, .sons = std::move(sons)};
}

}  // namespace korvex
