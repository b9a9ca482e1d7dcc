/*
 * Keeps facts and fluent values in one hash map, with lists of pointers to its entries for lookup
 * by symbol or argument. A fact joins the lists when it first becomes true and stays there when it
 * turns false, so whoever reads candidates() must check isTrue.
 */
#include "state.h"

namespace {

uint64_t argumentKey(const GroundAtom& atom, size_t position) {
  // Object in the low 28 bits, position in the next 8, symbol above. Larger objects or positions
  // would make keys collide, and kUnbound would set every bit, so candidates() skips it.
  return static_cast<uint64_t>(atom.symbol) << 36 | position << 28 | static_cast<uint64_t>(atom.arguments[position]);
}

}  // namespace

size_t State::Hash::operator()(const GroundAtom& atom) const {
  size_t hash = atom.symbol;
  for (int object : atom.arguments) hash = hash * 1000003 + object;
  return hash;
}

const State::Entry* State::find(const GroundAtom& atom) const {
  const auto found = entries_.find(atom);
  return found == entries_.end() ? nullptr : &found->second;
}

bool State::isTrue(const GroundAtom& atom) const {
  const Entry* entry = find(atom);
  return entry && entry->isTrue;
}

std::optional<double> State::value(const GroundAtom& fluent) const {
  const Entry* entry = find(fluent);
  return entry ? entry->value : std::nullopt;
}

State::Entry& State::setFact(const GroundAtom& atom, bool isTrue) {
  auto& [key, entry] = *entries_.try_emplace(atom).first;
  entry.isTrue = isTrue;
  if (isTrue && !entry.indexed) {
    entry.indexed = true;
    // Points to the key inside the map, whose address survives rehashing, not to the caller's
    // atom.
    entry.arguments = &key.arguments;
    bySymbol_[atom.symbol].push_back(&entry);
    for (size_t i = 0; i < atom.arguments.size(); ++i) byArgument_[argumentKey(atom, i)].push_back(&entry);
  }
  return entry;
}

void State::clearPredicate(int symbol) {
  for (Entry* entry : bySymbol_[symbol]) entry->isTrue = false;
}

const State::Candidates& State::candidates(const GroundAtom& pattern) const {
  static const Candidates kNone;
  const Candidates* shortest = &bySymbol_[pattern.symbol];
  for (size_t i = 0; i < pattern.arguments.size(); ++i) {
    if (pattern.arguments[i] == kUnbound) continue;
    const auto found = byArgument_.find(argumentKey(pattern, i));
    // No fact with this object in this position was ever true, so nothing can match.
    if (found == byArgument_.end()) return kNone;
    if (found->second.size() < shortest->size()) shortest = &found->second;
  }
  return *shortest;
}
