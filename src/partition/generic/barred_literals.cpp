/*
 * Collects the timed literals that give certain facts, and switches their effects off for a scope.
 */
#include "partition/generic/barred_literals.h"

#include <utility>

#include "numfront/connectivity.h"
#include "numsearch/heuristic.h"
#include "support/containers.h"

namespace korvex {

bool BarredLiterals::bar_givers_of(std::span<const int> facts) {
  const std::size_t before = effects.size();
  for (const int fact : facts) {
    for (const int ef : dis_gft_conn[fact].A) {
      // An effect that gives two of the facts is entered once, so growth of the list means a new
      // literal.
      if (gop_conn[dis_gef_conn[ef].op].is_timed_literal()) push_unique(effects, ef);
    }
  }
  return effects.size() > before;
}

LiteralsBarred::LiteralsBarred(const BarredLiterals& literals) : effects_(literals.effects) {
  for (const int ef : effects_) was_illegal_.push_back(std::exchange(dis_gef_conn[ef].illegal, true));
  dis_records_changed();
}

LiteralsBarred::~LiteralsBarred() {
  // An effect barred by an outer scope is restored to barred, so scopes can nest.
  for (std::size_t i = 0; i < effects_.size(); ++i) dis_gef_conn[effects_[i]].illegal = was_illegal_[i];
  dis_records_changed();
}

}  // namespace korvex
