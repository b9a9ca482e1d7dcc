// The second half of the invariant synthesis: joins candidate groups that share an element, and
// drops those that another covers or whose elements can hold together. Only invariants.cpp uses it.
#pragma once

#include <cstdint>
#include <set>
#include <span>
#include <unordered_map>
#include <vector>

#include "numsearch/analysis/invariants.h"
#include "pddl/grounding/lifted_task.h"

namespace korvex {

// An element while groups are still compared and copied. A fully grounded domain has many thousands.
struct CandidateElement {
  int predicate = 0;
  int arg_pos = kNoPosition;
  const Fact* atom = nullptr;

  // Equal for elements that count as the same.
  int key() const { return predicate * (kMaxArity + 1) + arg_pos + 1; }
  bool operator==(const CandidateElement& other) const { return key() == other.key(); }
};

struct CandidateGroup {
  int type = kNoObjectType;
  std::vector<CandidateElement> elements;
};

class GroupRefiner {
 public:
  explicit GroupRefiner(std::span<const Operator* const> operators);

  // Keeps the order of the groups that stay. Records in `accompanyGroup` the pairs that it cannot join.
  void refine_invariant_group(std::vector<CandidateGroup>& groups);

 private:
  bool is_mutex(const CandidateElement& one, const CandidateElement& other);
  bool are_pairwise_mutex(const CandidateGroup& group);
  bool merge_invariant_element(const CandidateGroup& donor, CandidateGroup& receiver);
  void merge_groups(std::vector<CandidateGroup>& groups);
  void record_accompany_pair(const CandidateElement& master, const CandidateElement& slave);

  // By predicate, the effects that add and delete it, ascending.
  std::vector<std::vector<int>> adders_;
  std::vector<std::vector<int>> deleters_;

  // By unordered pair of predicates.
  std::unordered_map<std::uint64_t, bool> change_together_;
  std::set<std::uint64_t> accompany_pairs_;
};

}  // namespace korvex
