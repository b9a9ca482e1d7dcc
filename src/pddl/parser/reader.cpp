/*
 * Feeds the grammar rules from a scanner, holding the token at hand and the one after it. The
 * constructor loads the text and fills both places; from then on tokens move only through advance,
 * which the accept and expect methods build on. Rules arm a message before they read, and
 * syntax_error prints whatever is armed at that time. The reader also remembers which sections it
 * has met, so that a repeated one is refused. Every refusal flushes standard output, writes to
 * standard error and ends the run.
 */
#include "pddl/parser/reader.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pddl/parser/parser.h"
#include "pddl/stated/single_precision.h"
#include "support/fatal.h"
#include "support/formatted.h"

namespace korvex {
namespace {

constexpr std::size_t kShownPrefix = 40;  // of a token too long to be shown whole
// The code just after '~'. Together with the test against ' ' it keeps bytes beyond ASCII out
// whether char is signed or not: they are either negative or greater than this.
constexpr char kDelete = 0x7F;
constexpr std::size_t kDigitsThatFloatHolds = 7;  // every whole number below 10^7 is exact in float

// A second one would replace the first, or add to it, without a word. Actions and derived rules
// may be many.
constexpr TokenKind kOnceOnlySections[] = {TokenKind::Requirements, TokenKind::Types,     TokenKind::Constants,
                                           TokenKind::Predicates,   TokenKind::Functions, TokenKind::Constraints,
                                           TokenKind::Objects,      TokenKind::Init,      TokenKind::Goal,
                                           TokenKind::Metric,       TokenKind::ForDomain};

std::string read_text(const std::string& path, FileKind file, Dialect dialect) {
  const std::string* const text = input_text(path);
  if (text == nullptr) {
    // Taken before the flush, which may change errno.
    const char* const reason = std::strerror(errno);
    std::fflush(stdout);
    std::fprintf(stderr, "\n%s find %s file: %s\n\n: %s\n", dialect == Dialect::First ? " Can't" : "qet: can't",
                 file == FileKind::Domain ? "operator" : "fact", path.c_str(), reason);
    end_run(ExitStatus::Error);
  }
  return *text;  // a copy, which the scanner turns to upper case
}

// The text as written, with every character that a terminal would not show as its code.
std::string shown(std::string_view text) {
  // For example, "c!é" in UTF-8 becomes "c!\xC3\xA9".
  std::string shown;
  for (const char c : text)
    shown += c > ' ' && c < kDelete ? std::string(1, c) : formatted("\\x%02X", static_cast<unsigned char>(c));
  return shown;
}

// For "c!" the fault is '!', and the report reads "the character '!' in 'c!' belongs to ...". A
// stray character on its own is not quoted a second time.
std::string stray_report(std::string_view stray) {
  const char character = stray_character(stray);
  const std::string quoted = character > ' ' && character < kDelete
                                 ? formatted("'%c'", character)
                                 : formatted("0x%02X", static_cast<unsigned char>(character));
  return "the character " + quoted + (stray.size() > 1 ? " in '" + shown(stray) + "'" : "") +
         " belongs to no name or number: a name is a letter followed by letters, digits, '-' and '_'";
}

}  // namespace

// The members are initialised in the order the class declares them, and scan runs twice on the
// way. It may use the path, file kind and scanner, but not the pending message or the sections
// held, which are declared later and do not exist yet.
Reader::Reader(const std::string& path, FileKind file, Dialect dialect)
    : path_(path),
      file_(file),
      dialect_(dialect),
      scanner_(read_text(path, file, dialect), file, dialect),
      current_(scan()),
      following_(scan()) {
  // Preferences loaded before this reader was made count as names already in use.
  for (const PrefNode& preference : gparsed.gloaded_preferences) marker_names.insert(preference.name);
}

// Every recursion of the rules passes a parenthesis, so this one test bounds them all.
std::string_view Reader::advance() {
  // The test is on the token being passed, before it moves: depth exactly at the limit is
  // accepted, one level more is not. The scanner counts the written parentheses, deepen the levels
  // without any.
  if (current_.depth + unwritten_depth_ > kMaxNesting) {
    add_to_message(
        "the file is nested deeper than the limit of " + std::to_string(kMaxNesting) +
        (unwritten_depth_ == 0 ? " parentheses" : " levels, of parentheses, quantified variables and implications"));
    syntax_error();
  }
  // The inner exchange puts the new token second and hands the old second to the first place. The
  // text returned is a view into the scanner's buffer, so it outlives the move but not the reader.
  return std::exchange(current_, std::exchange(following_, scan())).text;
}

// These tokens are refused as soon as they are scanned, so that no rule gives them a message of
// its own.
Token Reader::scan() {
  // This token is up to two ahead of the rules, so reports here must use its own line, not that of
  // the current token.
  const Token token = scanner_.next();
  // The scanner passes a mark only at the very start, so a later one arrives as part of a foreign
  // name. It is tested first, or the general message below would take it.
  if (token.kind == TokenKind::Foreign && token.text.find(kByteOrderMark) != std::string_view::npos) {
    refuse_line(token.line, "a byte-order mark, which may stand only at the start of a file");
  }
  if (token.kind == TokenKind::Foreign) {
    refuse_line(token.line, "the name '" + std::string(token.text) + "' holds a character outside ASCII");
  }
  if (token.kind == TokenKind::Stray) refuse_line(token.line, stray_report(token.text));
  // The length spares short numbers the conversion: 1234567 is not tested, 16777217 is. A sign and
  // a point count towards it. A rounded number is only recorded, and reading goes on.
  if (token.kind == TokenKind::Number && token.text.size() > kDigitsThatFloatHolds &&
      is_rounded_by_float(std::strtod(std::string(token.text).c_str(), nullptr))) {
    gparsed.inexact_numbers.emplace_back(token.text);
  }
  if (token.kind == TokenKind::Repeated) refuse_repeated_section(token.line, token.text);
  if (token.kind == TokenKind::TooLong) {
    // The scanner has already cut the text down to the limit, and only its start is quoted.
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

// The scanner has put words in upper case, so the name must be given that way. A keyword with the
// same text is not accepted, as its kind is not Name.
bool Reader::accept_word(std::string_view name) { return current_.text == name && accept(TokenKind::Name); }

// Both tokens are checked before either is passed, so a false result leaves the reader where it
// was and a rule can try one head after another.
bool Reader::accept_open(TokenKind wanted) { return head() == wanted && accept(TokenKind::Open) && accept(wanted); }

bool Reader::accept_open_word(std::string_view name) { return following_.text == name && accept_open(TokenKind::Name); }

std::string_view Reader::expect(TokenKind kind) {
  if (!sees(kind)) syntax_error();
  return advance();
}

// Unlike accept_open this passes the parenthesis first, so a wrong head is itself the token that
// the error quotes.
void Reader::expect_open(TokenKind wanted) {
  expect(TokenKind::Open);
  expect(wanted);
}

void Reader::enter_section() {
  const TokenKind section = head();
  // Actions, misspelt heads and a missing parenthesis, for which head gives End, are left to the
  // caller unrecorded.
  if (std::ranges::find(kOnceOnlySections, section) == std::end(kOnceOnlySections)) return;
  if (has_held(section)) refuse_repeated_section(following_.line, following_.text);
  sections_held_.push_back(section);
}

// Answers only for the kinds that enter_section notes; for an action it is false however many were
// read.
bool Reader::has_held(TokenKind section) const {
  return std::ranges::find(sections_held_, section) != sections_held_.end();
}

void Reader::refuse_repeated_section(int line, std::string_view section) const {
  refuse_line(line, std::string(in_problem() ? "the problem" : "the domain") + " holds a second " +
                        std::string(section) + " section");
}

// A file cut off in the middle ends inside a construct, which the expected one alone would not say.
void Reader::syntax_error() const {
  // At the end of the file this is the number of parentheses never closed: "(define (problem p)"
  // leaves 1.
  const int open = current_.depth;
  const std::string cut_off =
      sees(TokenKind::End) && open > 0
          ? formatted("\nthe file ends before %d %s closed", open, open == 1 ? "parenthesis is" : "parentheses are")
          : "";
  std::fflush(stdout);
  std::fprintf(stderr, "\n%s: syntax error in line %d, '%s':\n%s%s\n", path_.c_str(), current_.line,
               std::string(current_.text).c_str(), pending_message_.c_str(), cut_off.c_str());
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

// Passing the parenthesis makes the error quote the unknown head instead of "(".
void Reader::unknown_construct() {
  accept(TokenKind::Open);
  syntax_error();
}

}  // namespace korvex
