#include "pddl/parser/scanner.h"

#include <algorithm>
#include <cstdio>
#include <span>
#include <utility>

namespace korvex {
namespace {

using enum TokenKind;
using Keyword = std::pair<std::string_view, TokenKind>;

// clang-format off
constexpr Keyword kCommonKeywords[] = {
    {"DEFINE", Define}, {":CONSTRAINTS", Constraints}, {"PREFERENCE", Preference},
    {"AND", And}, {"OR", Or}, {"NOT", Not}, {"IMPLY", Imply}, {"EXISTS", Exists}, {"FORALL", Forall},
    {"ALWAYS", Always}, {"SOMETIME", Sometime}, {"WITHIN", Within}, {"AT-MOST-ONCE", AtMostOnce},
    {"SOMETIME-AFTER", SometimeAfter}, {"SOMETIME-BEFORE", SometimeBefore}, {"ALWAYS-WITHIN", AlwaysWithin},
    {"HOLD-DURING", HoldDuring}, {"HOLD-AFTER", HoldAfter}};

constexpr Keyword kDomainKeywords[] = {
    {"DOMAIN", Domain}, {":REQUIREMENTS", Requirements}, {":TYPES", Types}, {":CONSTANTS", Constants},
    {":PREDICATES", Predicates}, {":FUNCTIONS", Functions}, {":ACTION", Action}, {":DURATIVE-ACTION", DurativeAction},
    {":DERIVED", Derived}, {":PARAMETERS", Parameters}, {":VARS", Vars}, {":PRECONDITION", Precondition},
    {":CONDITION", Condition}, {":DURATION", Duration}, {":EFFECT", Effect}, {"?DURATION", DurationVar},
    {"WHEN", When}, {"ASSIGN", Assign}, {"SCALE-UP", ScaleUp}, {"SCALE-DOWN", ScaleDown},
    {"INCREASE", Increase}, {"DECREASE", Decrease}};

constexpr Keyword kNumericDomainKeywords[] = {{":IMPLIES", Unusable}};

constexpr Keyword kProblemKeywords[] = {
    {"PROBLEM", Problem}, {":DOMAIN", ForDomain}, {":OBJECTS", Objects}, {":INIT", Init}, {":GOAL", Goal},
    {":METRIC", Metric}, {"IS-VIOLATED", IsViolated}, {"SITUATION", Unusable}, {":SITUATION", Unusable}};

constexpr Keyword kFirstProblemKeywords[] = {
    {"MINIMIZE", Optimization}, {"MAXIMIZE", Optimization}, {kTotalTimeName, TotalTime},
    {":LENGTH", Unusable}, {":SERIAL", Unusable}, {":PARALLEL", Unusable}};
// clang-format on

constexpr std::string_view kSkippedInDomain[] = {":EXTENDS", ":DOMAIN-VARIABLES", ":TIMELESS"};
constexpr std::string_view kRequirementsHead = ":REQUIREMENTS";
constexpr std::string_view kSkippedInProblem[] = {":EXTENDS", ":LENGTH", kRequirementsHead};
constexpr std::string_view kLispPackage = "IN-PACKAGE";

constexpr char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr bool is_letter(char c) { return upper(c) >= 'A' && upper(c) <= 'Z'; }
constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
constexpr bool continues_name(char c) { return is_letter(c) || is_digit(c) || c == '-' || c == '_'; }
constexpr bool continues_variable(char c) { return continues_name(c) || c == '[' || c == ']'; }
constexpr bool is_foreign(char c) { return static_cast<unsigned char>(c) >= 0x80; }
constexpr bool is_separator(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// A name ends at a separator, a parenthesis, a comment or a quote. One that runs into any other
// character, such as "c!", is refused whole, for were the character passed over, "c!" and "c"
// would be one name.
constexpr std::string_view kAfterName = "();\"";
constexpr bool may_end_name(char c) { return is_separator(c) || kAfterName.find(c) != std::string_view::npos; }

// Where a comment from `start` ends: before the end of its line, which is left to be counted.
std::size_t comment_end(std::string_view text, std::size_t start) {
  return std::min(text.find_first_of("\r\n", start), text.size());
}

}  // namespace

// A variable's or a keyword's sign stands first, and is the fault only when no name follows it.
// A number may run into a letter or a second point.
char stray_character(std::string_view stray) {
  std::size_t at = stray.size() > 1 && (stray[0] == '?' || stray[0] == ':') ? 1 : 0;
  const auto skip = [&](auto holds) {
    while (at < stray.size() && holds(stray[at])) ++at;
  };
  const bool is_number = is_digit(stray[at]) || (stray.size() > at + 1 && is_digit(stray[at + 1]));
  if (is_number) {
    if (stray[at] == '-') ++at;
    skip(is_digit);
    if (at < stray.size() && stray[at] == '.') ++at;  // a number holds one point; the second is the fault
    skip(is_digit);
  } else if (is_letter(stray[at])) {
    skip(continues_name);
  }
  return at < stray.size() ? stray[at] : stray[0];
}

Scanner::Scanner(std::string text, FileKind file, Dialect dialect)
    : text_(std::move(text)), file_(file), dialect_(dialect) {
  if (text_.starts_with(kByteOrderMark)) position_ = kByteOrderMark.size();  // an editor's mark, no text
  const auto reserve = [&](std::span<const Keyword> words) { keywords_.insert(words.begin(), words.end()); };
  reserve(kCommonKeywords);
  if (file == FileKind::Domain) {
    reserve(kDomainKeywords);
    if (dialect == Dialect::Numeric) reserve(kNumericDomainKeywords);
  } else {
    reserve(kProblemKeywords);
    if (dialect == Dialect::First) reserve(kFirstProblemKeywords);
  }
}

Token Scanner::next() {
  while (position_ < text_.size()) {
    const char first = text_[position_];
    const char second = at(position_ + 1);
    const std::size_t one = position_ + 1;
    const std::size_t two = position_ + 2;
    if (is_letter(first) || (first == ':' && is_letter(second))) return word(Name);
    if (starts_foreign_name()) return foreign_name();
    if (starts_number()) return number();
    switch (first) {
      case '(':
        if (const std::string_view head = skipped_section_head(); !head.empty()) {
          if (const Token repeated = skip_section(head); repeated.kind == Repeated) return repeated;
          continue;
        }
        ++depth_;
        return cut(Open, one);
      case ')': --depth_; return cut(Close, one);
      case '<': return second == '=' ? cut(LessEqual, two) : cut(Less, one);
      case '>': return second == '=' ? cut(GreaterEqual, two) : cut(Greater, one);
      case '=': return cut(Equal, one);
      case '+': return cut(Plus, one);
      case '-': return cut(Minus, one);
      case '*': return cut(Times, one);
      case '/': return cut(Divide, one);
      case '?':
        if (is_letter(second)) return word(Variable);
        return stray();
      case '#':
        if (upper(second) == 'T' && file_ == FileKind::Domain) return cut(TimeVar, two);
        return stray();
      case ';': pass_comment(); continue;
      case '"':
        ++position_;
        pass_quoted(Quoted::Echoed);
        continue;
      default:
        if (!is_separator(first)) return stray();
        take_counting_lines();
    }
  }
  return cut(End, position_);
}

char Scanner::take_counting_lines() {
  const char taken = text_[position_++];
  if (taken == '\n' || (taken == '\r' && at(position_) != '\n')) ++line_;
  return taken;
}

Token Scanner::cut(TokenKind kind, std::size_t end) {
  const std::size_t length = end - position_;
  const std::string_view text(text_.data() + position_, std::min(length, kMaxTokenLength));
  position_ = end;
  const bool shown_whole = kind == Foreign || kind == Stray;
  return {length > kMaxTokenLength && !shown_whole ? TooLong : kind, line_, depth_, text};
}

Token Scanner::word(TokenKind kind) {
  std::size_t end = position_ + 1;
  while (kind == Variable ? continues_variable(at(end)) : continues_name(at(end))) ++end;
  if (is_foreign(at(end))) return foreign_name();
  if (is_stray(end)) return stray();
  std::transform(text_.begin() + position_, text_.begin() + end, text_.begin() + position_, upper);
  Token token = cut(kind, end);
  if (const auto keyword = keywords_.find(token.text); keyword != keywords_.end()) token.kind = keyword->second;
  return token;
}

// Outside comments and quoted text, a character beyond ASCII is taken for part of a name, which the
// reader refuses: were it skipped, "café" and "cafè" would be one name.
bool Scanner::starts_foreign_name() const {
  const char first = text_[position_];
  return is_foreign(first) || ((first == ':' || first == '?') && is_foreign(at(position_ + 1)));
}

// The whole name as written, for the report.
Token Scanner::foreign_name() {
  std::size_t end = position_ + 1;
  while (continues_variable(at(end)) || is_foreign(at(end))) ++end;
  return cut(Foreign, end);
}

bool Scanner::is_stray(std::size_t position) const {
  return position < text_.size() && !is_foreign(text_[position]) && !continues_name(text_[position]) &&
         !may_end_name(text_[position]);
}

// The whole word as written, for the report: up to a separator, a parenthesis or a comment.
Token Scanner::stray() {
  std::size_t end = position_ + 1;
  while (end < text_.size() && !may_end_name(text_[end])) ++end;
  return cut(Stray, end);
}

// A number holds a digit on one side of its point at least: a point alone, or after a sign, is a
// stray character in every file, for it would be read as 0.
bool Scanner::starts_number() const {
  const std::size_t start = position_ + (text_[position_] == '-' ? 1 : 0);
  return is_digit(at(start)) || (at(start) == '.' && is_digit(at(start + 1)));
}

Token Scanner::number() {
  std::size_t end = position_;
  if (at(end) == '-') ++end;
  while (is_digit(at(end))) ++end;
  if (at(end) == '.') ++end;
  while (is_digit(at(end))) ++end;
  if (is_letter(at(end)) || at(end) == '_' || is_stray(end)) return stray();  // as in "3rd"
  return cut(Number, end);
}

// Where the next token starts: past separators, comments and quoted text.
std::size_t Scanner::after_filler(std::size_t position) const {
  while (position < text_.size()) {
    if (text_[position] == ';') {
      position = comment_end(text_, position);
    } else if (text_[position] == '"') {
      position = std::min(text_.find('"', position + 1), text_.size() - 1) + 1;
    } else if (is_separator(text_[position])) {
      ++position;
    } else {
      break;
    }
  }
  return position;
}

// Gives the head as the tables spell it, or nothing. The parenthesis and the head may stand apart
// as any two tokens may.
std::string_view Scanner::skipped_section_head() const {
  if (file_ == FileKind::Domain && dialect_ == Dialect::Numeric) return {};
  const std::size_t start = after_filler(position_ + 1);
  const auto is_head = [&](std::string_view head) {
    return std::ranges::equal(std::string_view(text_).substr(start, head.size()), head, {}, upper) &&
           !continues_name(at(start + head.size()));
  };
  // Inside a section, in-package can only be a predicate.
  if (at(start) != ':') return depth_ <= 1 && is_head(kLispPackage) ? kLispPackage : std::string_view();
  const auto& heads = file_ == FileKind::Domain ? kSkippedInDomain : kSkippedInProblem;
  const auto* const head = std::ranges::find_if(heads, is_head);
  return head == std::end(heads) ? std::string_view() : *head;
}

// Nothing in a passed section is read, so only a second section of requirements, which the
// domain's rules refuse as well, is worth a word. Its comments and quoted text are passed as
// anywhere else: a parenthesis in them would end the section early or late, and take in the
// sections after it.
Token Scanner::skip_section(std::string_view head) {
  const Token repeated = {Repeated, line_, depth_, head};
  const bool is_repeated = head == kRequirementsHead && std::ranges::find(skipped_heads_, head) != skipped_heads_.end();
  skipped_heads_.push_back(head);
  int open = 0;
  do {
    const char taken = take_counting_lines();
    if (taken == '(') ++open;
    if (taken == ')') --open;
    if (taken == ';') pass_comment();
    if (taken == '"') pass_quoted(Quoted::Silent);
  } while (open > 0 && position_ < text_.size());
  return is_repeated ? repeated : Token{};
}

void Scanner::pass_comment() { position_ = comment_end(text_, position_); }

// From after the opening quote to after the closing one.
void Scanner::pass_quoted(Quoted quoted) {
  while (position_ < text_.size()) {
    const char taken = take_counting_lines();
    if (taken == '"') return;
    if (taken != '\n' && quoted == Quoted::Echoed) std::putchar(taken);
  }
}

}  // namespace korvex
