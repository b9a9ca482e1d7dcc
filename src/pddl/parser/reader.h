// The token stream that the rules descend over: two tokens of lookahead, the bound on nesting, and
// the syntax-error report. The first error ends the run, so no rule has a failure result.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "pddl/parser/scanner.h"
#include "support/scoped_value.h"

namespace korvex {

// A type that a typed list names after its '-'.
struct TypeUse {
  std::string name;
  int line = 0;
};

class Reader {
 public:
  Reader(const std::string& path, FileKind file, Dialect dialect);

  bool numeric() const { return dialect_ == Dialect::Numeric; }
  bool in_problem() const { return file_ == FileKind::Problem; }

  const Token& current() const { return current_; }
  const Token& following() const { return following_; }
  bool sees(TokenKind kind) const { return current_.kind == kind; }

  // What follows the opening parenthesis at hand, or End when there is no such parenthesis.
  TokenKind head() const { return sees(TokenKind::Open) ? following_.kind : TokenKind::End; }

  // Each of these moves past what it names. The `accept` ones say whether it was there; for the
  // others it must be.
  std::string_view advance();
  bool accept(TokenKind kind);
  bool accept_word(std::string_view name);
  bool accept_open(TokenKind head);
  bool accept_open_word(std::string_view name);
  std::string_view expect(TokenKind kind);
  void expect_open(TokenKind head);

  // Passes the parenthesis that ends a construct, and hands on what was built for it.
  template <class Built>
  Built closed(Built built) {
    expect(TokenKind::Close);
    return built;
  }

  // Counts levels that a tree gains without parentheses in the file, for the length of a scope.
  [[nodiscard]] ScopedValue<int> deepen(int levels) { return {unwritten_depth_, unwritten_depth_ + levels}; }

  // At the opening parenthesis of a section: ends the run when it is one that a file holds at most
  // once and this file has held it before. Else notes it.
  void enter_section();
  bool has_held(TokenKind section) const;

  // Sets the explanation of every syntax error from here on.
  void arm(std::string message) { pending_message_ = std::move(message); }
  // Adds a line to it that says more than the armed message can.
  void add_to_message(std::string_view line) { pending_message_ += "\n" + std::string(line); }

  [[noreturn]] void syntax_error() const;

  // For a file that is well formed but not what the run needs: names the file and says why.
  [[noreturn]] void refuse_file(const char* reason) const;

  // For a fault that a line of the file holds: names the file and the line, and says why.
  [[noreturn]] void refuse_line(int line, const std::string& reason) const;

  // For a section that the file holds a second time.
  [[noreturn]] void refuse_repeated_section(int line, std::string_view section) const;

  // For a construct that no rule starts like: the fault is at its head, if it has one.
  [[noreturn]] void unknown_construct();

  // What the rules need to know about the constructs around them.
  PlOperator* action = nullptr;
  TypedList enclosing_variables;  // of the foralls around a preference or constraint
  std::unordered_set<std::string> marker_names;
  std::unordered_set<std::string> action_names;  // of the actions and durative actions read so far
  std::vector<TypeUse> used_types;               // every type after a '-', to be checked against the domain's

 private:
  std::string path_;
  FileKind file_;
  Dialect dialect_;
  Scanner scanner_;
  Token current_;
  Token following_;
  int unwritten_depth_ = 0;
  std::string pending_message_;
  std::vector<TokenKind> sections_held_;

  Token scan();
};

}  // namespace korvex
