/*
 * Answers from a map filled at the first successful request for a path, so later calls do not open
 * the file again; a path that cannot be opened is not stored.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "pddl/parser/parser.h"
#include "support/fatal.h"

namespace korvex {
namespace {

constexpr std::size_t kReadChunk = 1 << 16;

// By path as given. Never shrinks, so the texts handed out stay where they are.
std::unordered_map<std::string, std::string> texts;

}  // namespace

const std::string* input_text(const std::string& path) {
  if (const auto stored = texts.find(path); stored != texts.end()) return &stored->second;
  std::FILE* const stream = std::fopen(path.c_str(), "rb");
  if (stream == nullptr) return nullptr;
  std::string text;
  char chunk[kReadChunk];
  while (const std::size_t count = std::fread(chunk, 1, sizeof chunk, stream)) text.append(chunk, count);
  // fread() gives 0 both at the end and on an error, and only ferror() tells them apart.
  if (std::ferror(stream) != 0) {
    std::fprintf(stderr, "%s: cannot read the file: %s\n", path.c_str(), std::strerror(errno));
    end_run(ExitStatus::InputLost);
  }
  std::fclose(stream);
  return &texts.emplace(path, std::move(text)).first->second;
}

}  // namespace korvex
