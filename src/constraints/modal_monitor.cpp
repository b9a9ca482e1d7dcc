/*
 * Settles the verdict once no later state can change it; until then it keeps what the final
 * judgement needs.
 */
#include "constraints/modal_monitor.h"

#include <limits>

namespace korvex {

void ModalMonitor::observe(bool first, bool second, double time) {
  if (settled()) return;
  switch (kind_) {
    case ConKind::Always:
      if (!first) verdict_ = false;
      break;
    case ConKind::Sometime:
    case ConKind::Within:
      if (first) verdict_ = kind_ == ConKind::Sometime || time <= time1_;
      break;
    case ConKind::AtMostOnce:
      if (first && ever_held_ && !held_) verdict_ = false;
      break;
    case ConKind::SometimeBefore:
      // When both conditions first hold in the same state the verdict is false, since the second
      // must come strictly earlier.
      if (first || second) verdict_ = !first;
      break;
    case ConKind::SometimeAfter:
    case ConKind::AlwaysWithin:
      // Tested before the reset below, which forgets when the debt began. With a limit of 5 and a
      // debt from 3, the second condition at 9 is too late.
      if (second && open_since_ && kind_ == ConKind::AlwaysWithin && time > *open_since_ + time1_) verdict_ = false;
      if (second) open_since_.reset();
      if (first && !second && !open_since_) open_since_ = time;
      break;
    case ConKind::HoldDuring:
    case ConKind::HoldAfter:
      if (first && lapse_matters(time)) verdict_ = false;
      if (first) open_since_.reset();
      if (!first && !open_since_) open_since_ = time;
      break;
    default: break;
  }
  held_ = first;
  ever_held_ |= first;
}

bool ModalMonitor::satisfied() const {
  if (verdict_) return *verdict_;
  switch (kind_) {
    case ConKind::Always:
    case ConKind::AtMostOnce:
    case ConKind::SometimeBefore: return true;
    case ConKind::Sometime:
    case ConKind::Within: return false;
    case ConKind::SometimeAfter:
    case ConKind::AlwaysWithin: return !open_since_;
    case ConKind::HoldDuring:
    case ConKind::HoldAfter: return !lapse_matters(std::numeric_limits<double>::infinity());
    default: return held_;
  }
}

// Whether a condition that stays false up to `until` is false within the period to be held.
bool ModalMonitor::lapse_matters(double until) const {
  // For a period from 5 to 10, a lapse from 2 to 5 does not matter, one from 2 to 6 does, and one
  // that begins at 10 does not.
  return open_since_ && until > time1_ && (kind_ == ConKind::HoldAfter || *open_since_ < time2_);
}

}  // namespace korvex
