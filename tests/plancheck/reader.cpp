/*
 * Turns PDDL definitions and plan files into trees and step lists. A Scanner loads and lower-cases
 * the whole text and keeps one token of lookahead, which callers test, take or require. readNode
 * recurses over it to build a Node tree for readDefinition, while readPlan consumes tokens
 * directly and splits on more marks. Syntax errors leave through failAt as an InputError with path
 * and line.
 */
#include "reader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// readNode calls itself once per level, so this bounds the call stack. The outermost list has
// depth 0, so 2001 lists may be nested and the next one fails.
constexpr size_t kMaxNesting = 2000;

[[noreturn]] void failAt(const char* path, int line, const std::string& message) {
  throw InputError(std::string(path) + ":" + std::to_string(line) + ": " + message);
}

std::string readLowerCase(const char* path) {
  std::ifstream in(path, std::ios::binary);
  // Opening a directory as a stream succeeds on some platforms, hence the separate test.
  if (!in || std::filesystem::is_directory(path)) throw InputError(std::string(path) + ": cannot be read");
  std::ostringstream buffer;
  buffer << in.rdbuf();
  std::string text = std::move(buffer).str();
  // tolower is undefined for negative values, which a plain char may hold for bytes above 127.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Through the unsigned cast, bytes above 127 count as word characters rather than as blanks.
bool isBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Splits a text into words and single punctuation marks, skipping `;` comments.
class Scanner {
 public:
  Scanner(const char* path, std::string_view punctuation)
      : path_(path), text_(readLowerCase(path)), punctuation_(punctuation) {
    advance();
  }

  // advance() yields at least one character unless the text is used up, so an empty token can only
  // mean the end.
  bool atEnd() const { return token_.empty(); }
  bool atWord() const { return !atEnd() && !isPunctuation(token_[0]); }
  // The line of the token not yet taken. Read it before take(), which moves on to the next token
  // and its line.
  int line() const { return line_; }

  std::string take() {
    std::string token(token_);
    advance();
    return token;
  }

  bool accept(std::string_view mark) {
    if (token_ != mark) return false;
    advance();
    return true;
  }

  void expect(const std::string& mark) {
    if (!accept(mark)) failExpecting("'" + mark + "'");
  }

  double takeNumber(const std::string& what) {
    // At the end of the file the token is empty, which is no number either. Nothing is consumed
    // before a failure, so the message shows the offending token.
    const auto number = toNumber(token_);
    if (!number) failExpecting(what);
    advance();
    return *number;
  }

  [[noreturn]] void failExpecting(const std::string& what) const {
    const std::string found = atEnd() ? "the end of the file" : "'" + std::string(token_.substr(0, 60)) + "'";
    failAt(path_, line_, "expected " + what + " but found " + found);
  }

 private:
  bool isPunctuation(char c) const { return punctuation_.find(c) != std::string_view::npos; }
  bool isWordCharacter(char c) const { return !isBlank(c) && c != ';' && !isPunctuation(c); }

  void advance() {
    // Either '\n' or '\r' ends a comment, but only '\n' counts as a line, so "\r\n" counts once.
    for (bool inComment = false; next_ < text_.size(); ++next_) {
      const char c = text_[next_];
      inComment = c != '\n' && c != '\r' && (inComment || c == ';');
      if (c == '\n') ++line_;
      if (!inComment && !isBlank(c)) break;
    }
    const size_t begin = next_;
    while (next_ < text_.size() && isWordCharacter(text_[next_])) ++next_;
    // The word loop did not move, so this is a punctuation mark and forms a token by itself. With
    // the marks of readPlan, "0.5:(go" becomes "0.5", ":", "(" and "go".
    if (next_ == begin && next_ < text_.size()) ++next_;
    token_ = std::string_view(text_).substr(begin, next_ - begin);
  }

  const char* path_;
  const std::string text_;
  const std::string_view punctuation_;
  // A view into text_, which is const so that the view stays valid.
  std::string_view token_;
  size_t next_ = 0;
  int line_ = 1;
};

Node readNode(Scanner& scanner, const char* path, size_t depth) {
  Node node;
  node.file = path;
  node.line = scanner.line();
  if (scanner.atWord()) {
    node.word = scanner.take();
    return node;
  }
  if (depth > kMaxNesting) node.fail("lists are nested too deeply");
  scanner.expect("(");
  while (!scanner.accept(")")) {
    // Fails at the line of the innermost open '(' instead of at the end of the file, where the
    // cause would be hard to find.
    if (scanner.atEnd()) node.fail("this '(' is never closed");
    node.items.push_back(readNode(scanner, path, depth + 1));
  }
  return node;
}

}  // namespace

const Node& Node::operator[](size_t index) const {
  if (index >= items.size()) fail(isList() ? "the list is too short" : "expected a list but found '" + word + "'");
  return items[index];
}

// The size includes the head word, so (not a) has size 2 and the message speaks of 1 argument.
void Node::expectSize(size_t size) const {
  if (items.size() != size) fail("'" + std::string(head()) + "' takes " + std::to_string(size - 1) + " argument(s)");
}

void Node::fail(const std::string& message) const { failAt(file, line, message); }

std::optional<double> toNumber(std::string_view text) {
  double value = 0;
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  // The whole text must be a number: "3x" stops before the end, "1e999" is out of range, and "inf"
  // parses but is not finite.
  if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

Node readDefinition(const char* path, const std::string& kind) {
  Scanner scanner(path, "()");
  std::optional<Node> definition;
  while (!scanner.atEnd()) {
    Node node = readNode(scanner, path, 0);
    if (node.head() == "in-package") continue;
    // A bare word has an empty head and fails here too. A second definition is reported at its own
    // line.
    if (definition || node.head() != "define" || node[1].head() != kind)
      node.fail("expected a single (define (" + kind + " ...) ...)");
    definition = std::move(node);
  }
  if (!definition) failAt(path, 1, "no " + kind + " is defined");
  return std::move(*definition);
}

std::vector<PlanStep> readPlan(const char* path) {
  Scanner scanner(path, "()[]:");
  std::vector<PlanStep> plan;
  std::optional<bool> timeStamped;
  while (!scanner.atEnd()) {
    PlanStep step;
    step.line = scanner.line();
    // The default for a step without a time: the third step gets 3.
    step.time = static_cast<double>(plan.size() + 1);
    const bool hasTime = scanner.atWord();
    if (hasTime) {
      step.time = scanner.takeNumber("a start time or '('");
      scanner.expect(":");
    }
    // The first step is compared with itself and passes; it then fixes the style for the rest. The
    // scanner has moved on by now, so the saved line is used.
    if (timeStamped.value_or(hasTime) != hasTime) failAt(path, step.line, "steps with and without times are mixed");
    timeStamped = hasTime;

    scanner.expect("(");
    if (!scanner.atWord()) scanner.failExpecting("an action name");
    step.action = scanner.take();
    while (scanner.atWord()) step.arguments.push_back(scanner.take());
    scanner.expect(")");
    if (scanner.accept("[")) {
      step.duration = scanner.takeNumber("a duration");
      scanner.expect("]");
    }
    plan.push_back(std::move(step));
  }
  return plan;
}
