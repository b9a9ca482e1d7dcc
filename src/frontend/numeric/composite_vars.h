// Composite numeric variables. On the first road every fluent, constant, expression, comparison
// and numeric effect is one entry of `gcomp_var`, and equal ones share an entry. An entry's operands
// have lower numbers than it has. The numeric set-up fills the table; the action graph keeps a
// value for every entry on every level.
#pragma once

#include <span>
#include <vector>

#include "support/bit_rows.h"

namespace korvex {

enum class NumOp {
  Mul,
  Div,
  Minus,
  UnaryMinus,
  Plus,
  FixNumber,
  Variable,
  Increase,  // the effects change fluent `first_op` by or to the value of `second_op`
  Decrease,
  ScaleUp,
  ScaleDown,
  Assign,
  Less,  // the comparisons have the value 1 or 0
  LessEqual,
  Equal,
  Greater,
  GreaterEqual,
  Minimize,
  Maximize,
};

constexpr bool is_arithmetic(NumOp op) { return op <= NumOp::Plus; }
constexpr bool is_numeric_effect(NumOp op) { return op >= NumOp::Increase && op <= NumOp::Assign; }
constexpr bool is_comparison(NumOp op) { return op >= NumOp::Less && op <= NumOp::GreaterEqual; }

// The names that the dumps print, by `NumOp`.
inline constexpr const char* goperator_table[] = {"MUL_OP",
                                                  "DIV_OP",
                                                  "MINUS_OP",
                                                  "UMINUS_OP",
                                                  "PLUS_OP",
                                                  "FIX_NUMBER",
                                                  "VARIABLE_OP",
                                                  "INCREASE_OP",
                                                  "DECREASE_OP",
                                                  "SCALE_UP_OP",
                                                  "SCALE_DOWN_OP",
                                                  "ASSIGN_OP",
                                                  "LESS_THAN_OP",
                                                  "LESS_THAN_OR_EQUAL_OP",
                                                  "EQUAL_OP",
                                                  "GREATER_THAN_OP",
                                                  "GREATER_OR_EQUAL_OP",
                                                  "MINIMIZE_OP",
                                                  "MAXIMIZE_OP"};

inline constexpr int kNoOperand = -1;
inline constexpr int kTotalTimeVar = 1;

// The value of the one entry that all fluents without an initial value share.
inline constexpr float kUndefinedValue = -1000000;

struct CompositeNumVar {
  NumOp op = NumOp::FixNumber;
  int first_op = kNoOperand;  // of a fluent: its own number, or none when it has no initial value
  int second_op = kNoOperand;
  std::vector<int> affects;       // the expressions and comparisons over it, oldest first
  std::vector<int> increased_by;  // of a fluent: actions whose end may raise it
  std::vector<int> decreased_by;
};

inline std::vector<CompositeNumVar> gcomp_var;
inline std::vector<float> gcomp_var_value;  // in the initial state

// By entry: no action changes it. A clear bit promises nothing.
inline BitRow gis_inertial;

// The entry of the metric, or -1.
inline int goptimization_exp = -1;

// The entry of a constant, of the next fluent with an initial value, of the fluents without one,
// and of an operator over other entries. All but the second give an equal entry if there is one.
int index_of_constant(float value);
int add_initial_fluent(float value);
int index_of_undefined_fluent();
int index_of_operation(NumOp op, int first, int second);

// Marks the entries that exist as inertial. Each numeric effect made later takes marks away.
void mark_all_inertial();

// Sets the bit of every fluent with an initial value that an expression or comparison reads.
void mark_fluents_of(int var, BitSpan fluents);

// The result of an arithmetic operator or a comparison, or the fluent's new value under an effect.
// Equality is exact, and division by zero gets no special treatment.
float apply_num_op(NumOp op, float first, float second);

// The value of an entry, computed from its leaves in `values`. An effect is applied to `values`.
float eval_comp_var(int var, std::span<float> values);

// Evaluates an expression or effect with its leaves read from `source`. Every result is stored in
// `target`, where an effect also finds the present value of its fluent.
float try_num_eff_in_level(int var, std::span<const float> source, std::span<float> target);

// No action is shorter; an instantaneous one in a durative task takes this long.
inline constexpr float kMinDuration = 0.00001F;

// A duration as plans state it, to a thousandth.
float round_duration(float duration);

// Clears the bit of `var` and those of the marked entries computed from it.
void sub_affects_list(int var, BitSpan bits);

// Turns the inertial entries into constants and finds the durations that actions change.
void propagate_inertias();

}  // namespace korvex
