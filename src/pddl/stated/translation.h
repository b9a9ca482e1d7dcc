// Turns the names and formulas of the parse into those of `gstated`, numbering objects, types,
// symbols and variables as it meets them. Private to the snapshot.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "pddl/stated/stated_task.h"

namespace korvex::stated {

Phase phase_of(Timing timing);

class Translator {
 public:
  // Keeps variables visible by their names for as long as it lives.
  class Scope {
   public:
    Scope(Translator& translator, const TypedList& declared);
    ~Scope() { translator_.visible_.resize(translator_.visible_.size() - variables_.size()); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    const std::vector<int>& variables() const { return variables_; }

   private:
    Translator& translator_;
    std::vector<int> variables_;
  };

  // Enters the constants and the objects.
  Translator();

  Pattern atom(const TokenList& tokens) { return pattern(tokens, false); }
  Pattern fluent(const TokenList& tokens) { return pattern(tokens, true); }
  int preference(const std::string& name);
  Expression expression(const ParseExpNode& node);

  // Preferences inside count as true.
  Formula formula(const PlNode& node);

  // What an action's condition asks for in one phase.
  Formula formula_in(Phase phase, const PlNode& node);

 private:
  int object(const std::string& name);
  int type(const TypedName& declared);
  std::vector<int> objects_of(const TokenList& type_names) const;
  std::vector<int> terms(std::span<const std::string> names);
  Pattern pattern(const TokenList& tokens, bool numeric);
  Formula quantified(const PlNode& node, Formula::Kind kind, const auto& translate_body);

  std::vector<std::pair<std::string_view, int>> visible_;  // innermost last
  std::unordered_map<std::string, int> types_;
  std::unordered_map<std::string, int> predicates_;
  std::unordered_map<std::string, int> functions_;
  std::unordered_map<std::string, int> preferences_;
  std::unordered_multimap<std::string_view, std::string_view> subtypes_;
  std::unordered_multimap<std::string_view, int> declared_members_;
};

}  // namespace korvex::stated
