// Texts that are put together before they are printed or stored.
#pragma once

#include <string>

namespace korvex {

// What printf would print.
[[gnu::format(printf, 1, 2)]] std::string formatted(const char* format, ...);

}  // namespace korvex
