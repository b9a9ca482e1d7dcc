/*
 * Stores states back to back in one pool and finds them through a chained hash table. Buckets hold
 * the newest state of a chain and entries link to older ones, so adding pushes at the front and
 * truncating pops from there.
 */
#include "plainsearch/state_table.h"

#include <algorithm>

#include "frontend/connectivity.h"
#include "support/containers.h"

namespace korvex {
namespace {

constexpr int kFirstBucketCount = 1024;

// Unsigned sums wrap and ignore order, so permuted facts share a key; different sets may too,
// hence the full comparison in `has_facts`.
std::uint32_t key_of(std::span<const int> facts) {
  std::uint32_t key = 0;
  for (const int fact : facts) key += gft_conn[fact].rand;
  return key;
}

}  // namespace

StateTable::StateTable() : buckets_(kFirstBucketCount, -1), marked_(gft_conn.size()) {}

int StateTable::find(std::span<const int> facts) const {
  const std::uint32_t key = key_of(facts);
  int state = buckets_[bucket_of(key)];
  while (state != -1 && !(entries_[state].key == key && has_facts(state, facts))) state = entries_[state].older;
  return state;
}

void StateTable::add(std::span<const int> facts) {
  append(pool_, facts);
  entries_.push_back({.end = pool_.size(), .key = key_of(facts)});
  if (entries_.size() <= buckets_.size()) return link(size() - 1);
  // The 1025th state doubles 1024 buckets to 2048. The mask changes, so every chain is rebuilt, in
  // ascending order to keep the newest first.
  buckets_.assign(2 * buckets_.size(), -1);
  for (int state = 0; state < size(); ++state) link(state);
}

void StateTable::truncate(int count) {
  for (; size() > count; entries_.pop_back()) buckets_[bucket_of(entries_.back().key)] = entries_.back().older;
  pool_.resize(entries_.empty() ? 0 : entries_.back().end);
}

std::span<const int> StateTable::facts_of(int state) const {
  const std::size_t begin = state == 0 ? 0 : entries_[state - 1].end;
  return std::span(pool_).subspan(begin, entries_[state].end - begin);
}

bool StateTable::has_facts(int state, std::span<const int> facts) const {
  const std::span<const int> own = facts_of(state);
  if (own.size() != facts.size()) return false;
  // `marked_` must be all false between calls, so the marks are taken back before returning.
  for (const int fact : own) marked_[fact] = true;
  const bool same = std::ranges::all_of(facts, [&](int fact) -> bool { return marked_[fact]; });
  for (const int fact : own) marked_[fact] = false;
  return same;
}

void StateTable::link(int state) {
  int& newest = buckets_[bucket_of(entries_[state].key)];
  entries_[state].older = newest;
  newest = state;
}

}  // namespace korvex
