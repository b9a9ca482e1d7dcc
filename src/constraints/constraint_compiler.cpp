/*
 * Gathers the operators, predicates, functions and initial facts for each preference, and splices
 * them into gparsed only after the loop over the preferences. A compatibility constraint yields
 * nothing but a weight. The names made here matter later: the constraint table finds a preference
 * by its marker's name, the first of two conditions by the "_1_" in the operator's name, and the
 * weight through the violation function.
 */
#include "constraints/constraint_compiler.h"

#include <cstdlib>
#include <iterator>
#include <unordered_set>
#include <utility>

#include "support/brel.h"
#include "support/containers.h"
#include "support/fatal.h"

namespace korvex {
namespace {

constexpr std::size_t kCompatibilityParameters = 4;
constexpr float kProhibitiveWeight = 1e8;

// What the compiler makes, in the order of making.
struct Additions {
  std::vector<PlOperator> operators;
  std::vector<Declaration> predicates;
  std::vector<Declaration> functions;
  std::vector<PlNode> initial_facts;
  // The names whose violation function has been made already.
  std::unordered_set<std::string> pref_names;
};

// `joint` tells the achievers of two conditions apart, since both add the same marker.
PlOperator marker_operator(const PrefNode& preference, const char* joint, const PlNode& condition) {
  // A goal preference is labelled ATEND whatever its body, so a plain atom there never reaches
  // kind_word, which would end the run. A sometime-after named _P gives _P_1_SOMETIMEAFTER and
  // _P_2_SOMETIMEAFTER.
  const ConKind kind = preference.section == PrefSection::Goals ? ConKind::AtEnd : preference.body.connective;
  return {.name = preference.name + joint + kind_word(kind),
          .kind = OperatorKind::ConstraintMarker,
          .number_of_real_params = size_of(preference.params),
          .params = preference.params,
          .preconds = condition,
          .effects = formula_node(Connective::And, atom_over(preference.name, preference.params)),
          .stated_in = preference.stated_in};
}

// Preferences of one name share a function. No file can declare it or give it a value, because the
// scanner takes no name that starts with '_'.
void add_violation_function(const PrefNode& preference, const char* initial_value, Additions& additions) {
  // The first preference of a name fixes the initial value; later ones add neither a second
  // declaration nor a second value.
  if (!additions.pref_names.insert(preference.pref_name).second) return;
  const std::string function = violation_function(preference.pref_name);
  additions.functions.push_back({function, {}});
  additions.initial_facts.push_back(
      comparison_node(Comparator::Equal, head_exp({function}), number_exp(initial_value)));
}

void compile(const PrefNode& preference, Additions& additions) {
  additions.predicates.push_back({preference.name, preference.params});
  // The parser has made the operator that deletes the marker of a precondition preference.
  if (preference.section == PrefSection::Precondition) {
    add_violation_function(preference, "0", additions);
    // The marker is there from the start, which agrees with a violation count of 0.
    additions.initial_facts.push_back(atom_node({preference.name}));
    return;
  }
  // Starts at 1, the opposite of a precondition preference, because the marker is not yet there.
  add_violation_function(preference, "1", additions);
  const ConNode& body = preference.body;
  if (body.has_two_conditions()) {
    additions.operators.push_back(marker_operator(preference, "_1_", body.cond1));
    additions.operators.push_back(marker_operator(preference, "_2_", body.cond2));
  } else {
    additions.operators.push_back(marker_operator(preference, "_", body.cond1));
  }
}

// Such a preference is named after its weight, with a letter on either side, as in P25A.
float weight_in_name(const std::string& name) {
  // P25A gives the substring "25" and so 25. A name of one or two letters, or one whose middle
  // reads as 0 or as no number, falls back to the prohibitive weight.
  const float weight = name.size() > 2 ? std::strtof(name.substr(1, name.size() - 2).c_str(), nullptr) : 0;
  return weight == 0 ? kProhibitiveWeight : weight;
}

template <class Item>
void prepend_newest_first(std::vector<Item>& list, std::vector<Item>& made) {
  // With A then B made and X in the list, the result is B, A, X. The items are moved out, so
  // `made` must not be read afterwards.
  list.insert(list.begin(), std::make_move_iterator(made.rbegin()), std::make_move_iterator(made.rend()));
}

}  // namespace

const char* kind_word(ConKind kind) {
  switch (kind) {
    case ConKind::AtEnd: return "ATEND";
    case ConKind::Always: return "ALWAYS";
    case ConKind::Sometime: return "SOMETIME";
    case ConKind::Within: return "WITHIN";
    case ConKind::AtMostOnce: return "ATMOSTONCE";
    case ConKind::SometimeAfter: return "SOMETIMEAFTER";
    case ConKind::SometimeBefore: return "SOMETIMEBEFORE";
    case ConKind::AlwaysWithin: return "ALWAYSWITHIN";
    case ConKind::HoldDuring: return "HOLDDURING";
    case ConKind::HoldAfter: return "HOLDAFTER";
    case ConKind::Atom:
    case ConKind::And:
    case ConKind::Forall: break;
  }
  fail_on_stderr("Unexpected error: p->body->connective is ATOM, AND, or FORALL\n");
}

bool is_compatibility_constraint(const PrefNode& preference) {
  return Brel.domain_class == DomainClass::Storage && preference.params.size() == kCompatibilityParameters;
}

void dis_add_constraints() {
  Additions additions;
  for (const PrefNode& preference : gparsed.gloaded_preferences) {
    if (is_compatibility_constraint(preference)) {
      // If there are several such preferences, the weight of the last one stays.
      compatible_weight = weight_in_name(preference.pref_name);
    } else {
      compile(preference, additions);
    }
  }

  prepend_newest_first(gparsed.gloaded_ops, additions.operators);
  prepend_newest_first(gparsed.gparse_predicates, additions.predicates);
  prepend_newest_first(gparsed.gparse_functions, additions.functions);
  prepend_newest_first(gparsed.gorig_initial_facts, additions.initial_facts);
}

}  // namespace korvex
