/*
 * Formats twice: first to measure the text, then to write it. The first pass uses up the argument
 * list, so it is started anew.
 */
#include "support/formatted.h"

#include <cstdarg>
#include <cstdio>

namespace korvex {

std::string formatted(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  std::string text(std::vsnprintf(nullptr, 0, format, arguments), '\0');
  va_end(arguments);
  va_start(arguments, format);
  std::vsnprintf(text.data(), text.size() + 1, format, arguments);
  va_end(arguments);
  return text;
}

}  // namespace korvex
