// The table that maps the signature of a domain to its class.
#include <algorithm>
#include <optional>
#include <string_view>

#include "driver/classification.h"
#include "pddl/parse_tree.h"
#include "support/brel.h"
#include "support/containers.h"

namespace korvex {
namespace {

// The smallest and the largest of some numbers.
struct Extent {
  static constexpr int kMinOfNothing = 100;  // matches no row

  // With nothing taken, min stays 100 and max stays 0, so is(0, 0) is false and a domain without
  // operators is not taken for a fully grounded one.
  int min = kMinOfNothing;
  int max = 0;

  void take(int number) {
    min = std::min(min, number);
    max = std::max(max, number);
  }
  bool is(int smallest, int largest) const { return min == smallest && max == largest; }
};

// What the rows and rules compare. The extents `name_length` and `parameters` run over the whole
// operator list, while the lifted fields leave out operators without parameters, so that grounded
// helpers do not disturb the match.
struct Signature {
  int operators = 0;
  Extent name_length;
  Extent parameters;
  int lifted_operators = 0;  // those with parameters
  Extent lifted_parameters;
  int relations = 0;  // predicates and functions with arguments
};

// The subclass tells variants of one class apart; it stays 0 unless the row or rule that matched
// names another.
struct Match {
  DomainClass domain_class;
  int subclass = 0;
};

bool between(int number, int low, int high) { return low <= number && number <= high; }

// Gathers the counts in one pass over the loaded operators and one over the declarations.
// Operators with 0, 2 and 3 parameters give `parameters` 0 to 3, but two lifted operators with
// `lifted_parameters` 2 to 3.
Signature signature_of(const ParsedTask& domain) {
  Signature signature;
  signature.operators = size_of(domain.gloaded_ops);
  for (const PlOperator& op : domain.gloaded_ops) {
    signature.name_length.take(size_of(op.name));
    signature.parameters.take(op.number_of_real_params);
    if (op.number_of_real_params == 0) continue;
    ++signature.lifted_operators;
    signature.lifted_parameters.take(op.number_of_real_params);
  }
  for (const auto* declarations : {&domain.gparse_predicates, &domain.gparse_functions}) {
    // The negated test adds 1 or 0, so a predicate or function without arguments is not counted.
    for (const Declaration& declaration : *declarations) signature.relations += !declaration.args.empty();
  }
  return signature;
}

// A domain model is recognised by counts alone, because its variants name their actions differently.
struct ModelRow {
  int lifted_operators;
  Extent lifted_parameters;
  int relations;
  Match match;
};

// No two rows agree on the operator count, the extent and the relation count together, so their
// order does not matter. A new row that repeats such a triple would never be reached. The extent
// can be what decides: five lifted operators and 7 relations mean Carriers with 3 to 7 parameters,
// but Storage with 3 to 5.
constexpr ModelRow kModelRows[] = {
    {5, {3, 3}, 12, {DomainClass::Carriers}},       {5, {3, 7}, 7, {DomainClass::Carriers}},
    {3, {3, 3}, 6, {DomainClass::Carriers}},        {4, {3, 7}, 7, {DomainClass::Carriers}},
    {5, {2, 3}, 8, {DomainClass::OrderSequencing}}, {3, {1, 3}, 8, {DomainClass::OrderSequencing}},
    {4, {1, 1}, 6, {DomainClass::OrderSequencing}}, {4, {2, 4}, 7, {DomainClass::Deliveries}},
    {4, {4, 5}, 10, {DomainClass::Deliveries}},     {5, {3, 5}, 7, {DomainClass::Storage}},
    {5, {3, 5}, 8, {DomainClass::Storage}},         {5, {1, 3}, 8, {DomainClass::Reactions}},
    {5, {1, 3}, 15, {DomainClass::Reactions}},      {9, {2, 6}, 25, {DomainClass::Rovers}},
    {9, {2, 6}, 26, {DomainClass::Rovers}},         {10, {2, 6}, 28, {DomainClass::Rovers, 1}},
};

// A fully grounded reaction domain has nothing to count, but is named "GROUNDED-PA...".
bool is_named_like_grounded_reactions(std::string_view domain_name) {
  constexpr std::size_t kPrefixLength = std::string_view("GROUNDED-").size();
  // Only the length of the prefix is used; its letters are not compared. The name needs "PA" right
  // after its first nine characters, and the size test comes first because substr throws when it
  // starts beyond the end.
  return domain_name.size() > kPrefixLength && domain_name.substr(kPrefixLength).starts_with("PA");
}

std::optional<Match> match_domain_model(const Signature& signature, std::string_view domain_name) {
  for (const ModelRow& row : kModelRows) {
    if (signature.lifted_operators == row.lifted_operators && signature.relations == row.relations &&
        signature.lifted_parameters.is(row.lifted_parameters.min, row.lifted_parameters.max)) {
      return row.match;
    }
  }
  // Reached only when no row fits, as for a domain without lifted operators, whose
  // `lifted_parameters` is still the empty extent.
  if (signature.relations == 0 && is_named_like_grounded_reactions(domain_name)) return Match{DomainClass::Reactions};
  return std::nullopt;
}

// The names of fully grounded actions spell out their arguments, so their lengths tell domains apart.
std::optional<Match> match_grounded_domain(Extent name) {
  if (name.min == 8) return Match{DomainClass::GroundSwitching};
  if (between(name.min, 55, 60)) {
    if (between(name.max, 94, 101)) return Match{DomainClass::RingStations};
    if (between(name.max, 80, 88)) return Match{DomainClass::RingDiners};
  }
  if (between(name.min, 38, 41)) {
    if (between(name.max, 107, 113)) return Match{DomainClass::RingStations, 1};
    if (between(name.max, 84, 89)) return Match{DomainClass::RingDiners, 1};
  }
  return std::nullopt;
}

bool looks_like_pipelines(const Signature& signature) {
  return signature.operators == 6 && signature.name_length.is(7, 16);
}

// The order matters: the first match decides.
std::optional<Match> match_strategy(const Signature& signature) {
  const int count = signature.operators;
  const Extent name = signature.name_length;
  const Extent parameters = signature.parameters;
  using enum DomainClass;

  if (count == 11 && name.is(5, 28) && parameters.is(3, 5)) return Match{NumericProtocols};
  if (count == 5 && name.is(4, 8) && parameters.is(0, 1)) return Match{PowerRestorationCompiled};
  if (name.min == 6 && between(name.max, 50, 70) && parameters.is(0, 1)) return Match{TaxiingTimeline};
  if (name.is(7, 19) && parameters.is(0, 4)) return Match{ObservationsTimeline};
  if (between(name.min, 20, 30) && parameters.is(1, 1)) return Match{Taxiing};
  if (parameters.is(0, 0)) {
    // A grounded domain that no length range fits goes on to the rules below. Of these only the
    // pipelines test can still accept it, since the others ask for operators with parameters.
    if (const auto match = match_grounded_domain(name)) return match;
  }
  if (looks_like_pipelines(signature)) return Match{Pipelines};
  if (count == 24 && name.is(4, 16) && parameters.is(1, 3)) return Match{Settlements};
  if (name.is(7, 10) && parameters.is(2, 4)) return Match{Observations};
  if (name.is(2, 4) && parameters.is(3, 6)) return Match{CallSetup};
  if (name.is(2, 19) && parameters.is(0, 6)) return Match{CallSetup};
  return std::nullopt;
}

Match match_domain(const ParsedTask& domain) {
  const Signature signature = signature_of(domain);
  // The model rows come before the test for preferences, so a domain that fits one keeps that
  // class even if it has preferences or constraints.
  if (const auto match = match_domain_model(signature, domain.gdomain_name)) return *match;

  // No strategy handles preferences or constraints; for pipelines a model takes over.
  if (has_preferences_or_constraints()) {
    return {looks_like_pipelines(signature) ? DomainClass::Pipelines : DomainClass::General};
  }
  return match_strategy(signature).value_or(Match{DomainClass::General});
}

}  // namespace

// Classifies the parsed task, so parsing must be finished. The class is returned and also stored
// in `Brel`; the subclass is only stored there.
DomainClass search_ops_modal() {
  const Match match = match_domain(gparsed);
  Brel.domain_subclass = match.subclass;
  return Brel.domain_class = match.domain_class;
}

}  // namespace korvex
