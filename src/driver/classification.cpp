#include "driver/classification.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "driver/class_confirmation.h"
#include "frontend/road_limits.h"
#include "numfront/power_restoration.h"
#include "pddl/parse_tree.h"
#include "pddl/parser/parser.h"
#include "support/brel.h"
#include "support/fatal.h"
#include "support/options.h"
#include "support/scoped_value.h"

namespace korvex {
namespace {

constexpr int kScanLineSize = 1024;  // a longer line is searched piece by piece

// The piece of `text` from `start` that a line reader with a buffer of `line` would give: up to
// and with the next line feed, or as much as the buffer holds. Moves `start` past it.
bool next_piece(const std::string& text, std::size_t& start, char (&line)[kScanLineSize]) {
  if (start >= text.size()) return false;
  const std::size_t line_end = text.find('\n', start);
  const std::size_t room = kScanLineSize - 1;
  const std::size_t length = std::min(line_end == std::string::npos ? text.size() - start : line_end + 1 - start, room);
  text.copy(line, length, start);
  line[length] = '\0';
  start += length;
  return true;
}

// The text search only suggests this class, so the domain is read on trial. The trial leaves no
// trace: the flags that a parse sets would change the order in which actions are grounded.
bool is_power_restoration(const std::string& domain_path) {
  const ScopedValue flags(Brel);
  const ScopedValue parse(gparsed);
  load_ops_file(domain_path, Dialect::Numeric);
  return gparsed.gdomain_name == "PSR" && has_power_restoration_shape(gparsed);
}

void classify_by_signature(const std::string& domain_path) {
  std::puts("\nParsing domain file");
  std::fflush(stdout);
  load_ops_file(domain_path, Dialect::First);
  Brel.derived_predicates = !gparsed.gloaded_dps.empty();
  if (search_ops_modal() == DomainClass::Pipelines && has_preferences_or_constraints()) {
    Brel.domain_class = DomainClass::ConstrainedPipelines;
  }
}

// The domain is judged first, because the problem of a chance match may need the other dialect.
void confirm_first_road_class(const std::string& problem_path) {
  confirm_domain_class(ClassEvidence::Domain);
  if (!takes_first_road(Brel.domain_class)) return;
  if (gcmd_line.display_info > 0) std::puts("\nParsing problem file");
  std::fflush(stdout);
  load_fct_file(problem_path, Dialect::First);
  if (gcmd_line.display_info > 0) std::puts("\n");
  confirm_domain_class(ClassEvidence::Task);
}

}  // namespace

void classify_domain(const std::string& domain_path, const std::string& problem_path) {
  if (get_requirements(domain_path) && Brel.adl && is_power_restoration(domain_path)) {
    Brel.domain_class = DomainClass::PowerRestoration;
    Brel.derived_predicates = true;
  } else {
    classify_by_signature(domain_path);
  }

  // A class of the numeric road is confirmed later, when the problem has been read as well.
  if (takes_first_road(Brel.domain_class)) confirm_first_road_class(problem_path);
  Brel.dis_road = !takes_first_road(Brel.domain_class);

  if (plans_in_action_graph()) {
    Brel.lowmemory = false;
    ComputeMutex = true;
  }
}

bool get_requirements(const std::string& domain_path) {
  const std::string* const domain = input_text(domain_path);
  if (!domain) fail("Can not open %s\n%s\n", domain_path.c_str(), std::strerror(errno));  // missing or unreadable

  bool names_psr = false;
  char line[kScanLineSize];
  for (std::size_t start = 0; next_piece(*domain, start, line);) {
    for (char* c = line; *c != '\0'; ++c) {
      if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');
    }
    const auto holds = [&](const char* text) { return std::strstr(line, text) != nullptr; };
    names_psr |= holds(" PSR");
    if (!holds(":")) continue;
    Brel.adl |= holds(":ADL");
    Brel.derived_predicates |= holds(":DERIVED-PREDICATES");
    Brel.fluents |= holds(":FLUENTS");
    Brel.durative_actions |= holds(":DURATIVE-ACTIONS");
  }
  return names_psr;
}

}  // namespace korvex
