// Strategies and models recognise what they read by the lengths and a few letters of names, so that
// they fit all variants of a domain. Each such test is a named pattern beside the code that uses it.
#pragma once

#include <string_view>

namespace korvex {

// '?' stands for any one character and a final '*' for any rest: "OR???" fits ORDER but not ORDERS.
struct NamePattern {
  std::string_view text;

  constexpr bool operator()(std::string_view name) const {
    const bool open_ended = text.ends_with('*');
    const std::string_view fixed = text.substr(0, text.size() - open_ended);
    if (open_ended ? name.size() < fixed.size() : name.size() != fixed.size()) return false;
    for (size_t i = 0; i < fixed.size(); ++i) {
      if (fixed[i] != '?' && fixed[i] != name[i]) return false;
    }
    return true;
  }
};

}  // namespace korvex
