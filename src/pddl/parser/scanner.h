// Cuts the text of a PDDL file into tokens, for the `Reader`. Phrases such as "at start" and
// "- (either" are left to the rules, so their words stay usable as names.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "pddl/parse_tree.h"

namespace korvex {

// clang-format off
enum class TokenKind {
  End, Open, Close, Name, Variable, Number, DurationVar, TimeVar,
  Unusable,  // a reserved word that no rule takes
  TooLong,   // longer than kMaxTokenLength; the reader refuses it
  Foreign,   // a name that holds a character outside ASCII; the reader refuses it
  Stray,     // what holds an ASCII character that no token may hold there; the reader refuses it
  Repeated,  // the head of a section that is passed over, held a second time; the reader refuses it
  Less, LessEqual, Equal, GreaterEqual, Greater, Plus, Minus, Times, Divide,
  Define, Domain, Requirements, Types, Constants, Predicates, Functions, Constraints,
  Action, DurativeAction, Derived, Parameters, Vars, Precondition, Condition, Duration, Effect,
  Problem, ForDomain, Objects, Init, Goal, Metric, Optimization, TotalTime, IsViolated,
  And, Or, Not, Imply, Exists, Forall, When, Preference,
  Always, Sometime, Within, AtMostOnce, SometimeAfter, SometimeBefore, AlwaysWithin, HoldDuring, HoldAfter,
  Assign, ScaleUp, ScaleDown, Increase, Decrease,
};
// clang-format on

inline constexpr std::size_t kMaxTokenLength = 255;
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct Token {
  TokenKind kind = TokenKind::End;
  int line = 1;
  int depth = 0;          // parentheses open after it
  std::string_view text;  // upper case; points into the scanner
};

// The first character of a Stray token that no token may hold where it stands.
char stray_character(std::string_view stray);

class Scanner {
 public:
  Scanner(std::string text, FileKind file, Dialect dialect);
  Scanner(const Scanner&) = delete;
  Scanner& operator=(const Scanner&) = delete;

  Token next();

 private:
  // Gives '\0' at the end of the text, which no token continues with.
  char at(std::size_t position) const { return position < text_.size() ? text_[position] : '\0'; }
  char take_counting_lines();

  Token cut(TokenKind kind, std::size_t end);
  Token word(TokenKind kind);
  bool starts_foreign_name() const;
  Token foreign_name();
  bool is_stray(std::size_t position) const;
  Token stray();
  bool starts_number() const;
  Token number();

  std::size_t after_filler(std::size_t position) const;
  std::string_view skipped_section_head() const;
  Token skip_section(std::string_view head);
  void pass_comment();
  enum class Quoted { Echoed, Silent };  // quoted text is written out where it is read
  void pass_quoted(Quoted quoted);

  std::string text_;
  FileKind file_;
  Dialect dialect_;
  std::unordered_map<std::string_view, TokenKind> keywords_;
  std::size_t position_ = 0;
  int line_ = 1;
  int depth_ = 0;
  std::vector<std::string_view> skipped_heads_;
};

}  // namespace korvex
