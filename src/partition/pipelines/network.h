// Pipelines: pushing a batch into one end of a pipe drives another out of the far end. Batches are
// interchangeable as long as they only make way, which is the symmetry that this class exploits.
// This file reads the network from the ground task, and the contents of its pipes from a state.
#pragma once

#include <vector>

#include "numfront/state.h"
#include "support/name_pattern.h"

namespace korvex::pipelines {

inline constexpr NamePattern kLocation{"??"};                          // (ON batch area)
inline constexpr NamePattern kFirst{"?????"};                          // (FIRST batch pipe)
inline constexpr NamePattern kFollow{"??????"};                        // (FOLLOW batch batch-ahead)
inline constexpr NamePattern kMode{"??????"};                          // (NORMAL pipe): no push is half done
inline constexpr NamePattern kConnect{"???????"};                      // (CONNECT first-end last-end pipe)
inline constexpr NamePattern kProduct{"??????????"};                   // (IS-PRODUCT batch product)
inline constexpr NamePattern kMayTouch{"?????????????"};               // (MAY-INTERFACE product product)
inline constexpr NamePattern kTankSlot{"??????????????????????????"};  // (... slot product area)

inline constexpr int kNone = -1;

// Areas are called groups here, and counted from 0. Batches, pipes and products are objects.
struct Connector {
  int pipe = kNone;
  int first_end = kNone;  // groups
  int last_end = kNone;
  int length = 0;  // in batches

  int other_end(int group) const { return group == first_end ? last_end : first_end; }
  bool touches(int group) const { return group == first_end || group == last_end; }
};

struct Network {
  std::vector<int> areas;  // by group
  std::vector<Connector> connectors;
  std::vector<int> product;  // by batch

  bool SymmCompart = false;                     // areas have a limited number of tanks
  bool has_long_pipes = false;                  // in which a push takes two steps
  std::vector<std::vector<int>> SymmGroupType;  // by group and product: the number of tanks

  // Of a location fact; `kNone` for any other.
  int find_symm_group(int fact) const { return group_by_fact[fact]; }
  int location_fact(int batch, int group) const;
  const Connector* between(int group, int other) const;
  bool may_touch(int batch, int other) const;

  enum class Kind : char { Other, Location, First, Follow };
  std::vector<Kind> kind;  // by fact
  std::vector<int> group_by_fact;
  int location_predicate = kNone;
  int may_touch_predicate = kNone;
};

inline Network network;

// Fills `network` for the start state.
void build_symmetry(const dis_State& start);

// The batches in a pipe, from its first end to its last.
struct Chain {
  const Connector* connector = nullptr;
  std::vector<int> batches;
};

// Where all batches are in one state. It is meant to be reused, so that reading allocates nothing.
class Positions {
 public:
  void read(const dis_State& state);

  int group_of(int batch) const { return group_[batch]; }  // `kNone` while it is in a pipe
  const std::vector<int>& facts_at(int group) const { return facts_at_[group]; }

  // Both are valid until the next call. The second has no connector when the batch is in no pipe.
  const Chain& chain_in(const Connector& connector);
  const Chain& lian_symm_groups(int batch);

 private:
  std::vector<int> group_;   // by batch
  std::vector<int> behind_;  // by batch: the next one; by pipe: its first
  std::vector<std::vector<int>> facts_at_;
  Chain chain_;
};

}  // namespace korvex::pipelines
