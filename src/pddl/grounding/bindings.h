// The two ways of running through the bindings of some variables. Both cut a branch as soon as the
// initial state rules it out, which changes neither the bindings that remain nor their order.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "pddl/grounding/lifted_task.h"

namespace korvex {

using BindingVisitor = std::function<void(Binding)>;

// For easy operators: the bindings of variables `first_var`, `first_var + 1`, ... to objects of
// `types` under which all `atoms` hold initially. The atoms bind their variables one after another,
// each in the order of its initial facts; the variables left over then run through their types.
// Equalities and inequalities are only tested. No atom may mention an earlier variable.
void for_each_supported_binding(int first_var, std::span<const int> types, std::span<const Fact> atoms,
                                const BindingVisitor& visit);

// For a variable that no atom binds, under the binding so far: the objects of its type, in its
// order, that it can take at all; or nothing, for all of them.
using Narrowing = std::function<std::optional<std::vector<int>>(int var, Binding binding)>;

// The same, with the leftover variables narrowed. The bindings that remain keep their order.
void for_each_supported_binding(int first_var, std::span<const int> types, std::span<const Fact> atoms,
                                const Narrowing& narrowing, const BindingVisitor& visit);

enum class Objects { MayRepeat, Distinct };

// For hard operators: the extensions of `outer` by `vars`, the first outermost, except some under
// which `condition` is bound to be false. A removed variable takes its type's first object only.
void for_each_plausible_binding(Binding outer, std::span<const Variable> vars, const WffNode& condition,
                                Objects objects, const BindingVisitor& visit);

}  // namespace korvex
