// Text input: parenthesised PDDL files and plan files. All names are folded to lower case.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// An input that cannot be read or understood, as opposed to a plan that is wrong.
struct InputError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A word or a parenthesised list.
struct Node {
  std::string word;  // empty for a list
  std::vector<Node> items;
  const char* file = "";
  int line = 0;

  bool isList() const { return word.empty(); }
  // The first word of a list; empty if there is none.
  std::string_view head() const { return items.empty() ? std::string_view() : items[0].word; }
  const Node& operator[](size_t index) const;
  void expectSize(size_t size) const;
  [[noreturn]] void fail(const std::string& message) const;
};

struct PlanStep {
  int line = 0;
  double time = 0;  // a step without a time stamp gets its position: 1, 2, 3, ...
  std::string action;
  std::vector<std::string> arguments;
  std::optional<double> duration;
};

std::optional<double> toNumber(std::string_view text);

// The (define (KIND name) ...) form of a file. `path` must outlive the result.
Node readDefinition(const char* path, const std::string& kind);

std::vector<PlanStep> readPlan(const char* path);
