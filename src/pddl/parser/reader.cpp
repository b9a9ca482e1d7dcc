#include "pddl/parser/reader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "pddl/parser/parser.h"
#include "support/fatal.h"

namespace korvex {
namespace {

constexpr std::size_t kShownPrefix = 40;  // of a token too long to be shown whole

std::string read_text(const std::string& path, FileKind file, Dialect dialect) {
  const std::string* const text = input_text(path);
  if (text == nullptr) {
    const char* const reason = std::strerror(errno);
    std::fflush(stdout);
    std::fprintf(stderr, "\n%s find %s file: %s\n\n: %s\n", dialect == Dialect::First ? " Can't" : "qet: can't",
                 file == FileKind::Domain ? "operator" : "fact", path.c_str(), reason);
    end_run(ExitStatus::Error);
  }
  return *text;  // a copy, which the scanner turns to upper case
}

}  // namespace

Reader::Reader(const std::string& path, FileKind file, Dialect dialect)
    : path_(path),
      file_(file),
      dialect_(dialect),
      scanner_(read_text(path, file, dialect), file, dialect),
      current_(scan()),
      following_(scan()) {
  for (const PrefNode& preference : gparsed.gloaded_preferences) marker_names.insert(preference.name);
}

// Every recursion of the rules passes a parenthesis, so this one test bounds them all.
std::string_view Reader::advance() {
  if (current_.depth + unwritten_depth_ > kMaxNesting) syntax_error();
  return std::exchange(current_, std::exchange(following_, scan())).text;
}

// These tokens are refused as soon as they are scanned, so that no rule gives them a message of
// its own.
Token Reader::scan() {
  const Token token = scanner_.next();
  if (token.kind == TokenKind::Foreign) {
    refuse_line(token.line, "the name '" + std::string(token.text) + "' holds a character outside ASCII");
  }
  if (token.kind == TokenKind::TooLong) {
    refuse_line(token.line, "'" + std::string(token.text.substr(0, kShownPrefix)) +
                                "...' is longer than the limit of " + std::to_string(kMaxTokenLength) + " characters");
  }
  return token;
}

bool Reader::accept(TokenKind kind) {
  if (!sees(kind)) return false;
  advance();
  return true;
}

bool Reader::accept_word(std::string_view name) { return current_.text == name && accept(TokenKind::Name); }

bool Reader::accept_open(TokenKind wanted) { return head() == wanted && accept(TokenKind::Open) && accept(wanted); }

bool Reader::accept_open_word(std::string_view name) { return following_.text == name && accept_open(TokenKind::Name); }

std::string_view Reader::expect(TokenKind kind) {
  if (!sees(kind)) syntax_error();
  return advance();
}

void Reader::expect_open(TokenKind wanted) {
  expect(TokenKind::Open);
  expect(wanted);
}

void Reader::syntax_error() const {
  std::fflush(stdout);
  std::fprintf(stderr, "\n%s: syntax error in line %d, '%s':\n%s\n", path_.c_str(), current_.line,
               std::string(current_.text).c_str(), pending_message_.c_str());
  end_run(ExitStatus::Error);
}

void Reader::refuse_file(const char* reason) const {
  std::fflush(stdout);
  std::fprintf(stderr, "\n%s: %s\n", path_.c_str(), reason);
  end_run(ExitStatus::Error);
}

void Reader::refuse_line(int line, const std::string& reason) const {
  std::fflush(stdout);
  std::fprintf(stderr, "\n%s: line %d: %s\n", path_.c_str(), line, reason.c_str());
  end_run(ExitStatus::Error);
}

void Reader::unknown_construct() {
  accept(TokenKind::Open);
  syntax_error();
}

}  // namespace korvex
