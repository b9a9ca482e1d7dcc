// Parses texts in the test's own process, and shows parse trees in a form close to PDDL.
#pragma once

#include <string>
#include <vector>

#include "harness/run_korvex.h"
#include "pddl/parse_tree.h"

namespace korvex::testing {

// Replaces `gparsed` with the parse of whole files.
void parse_files(const Task& task, Dialect dialect);

// The same for the sections of a domain D and of a problem for it, whose goal is empty unless
// `problem` states one.
void parse_sections(Dialect dialect, const std::string& domain, const std::string& problem = "");

// Marks follow a node: @s, @e and @o for its time, and #N for preference N.
std::string show(const PlNode& node);
std::string show(const ParseExpNode& exp);
std::string show(const TypedList& list);

template <class Item>
Words names_of(const std::vector<Item>& items) {
  Words names;
  for (const Item& item : items) names.push_back(item.name);
  return names;
}

inline Words shown(const std::vector<PlNode>& nodes) {
  Words texts;
  for (const PlNode& node : nodes) texts.push_back(show(node));
  return texts;
}

}  // namespace korvex::testing
