// Changes a setting for the length of a scope.
#pragma once

#include <type_traits>
#include <utility>

namespace korvex {

template <class T>
class ScopedValue {
 public:
  // Puts the present value back at the end of the scope, whatever happens to it meanwhile.
  explicit ScopedValue(T& variable) : variable_(variable), saved_(variable) {}
  ScopedValue(T& variable, std::type_identity_t<T> value)
      : variable_(variable), saved_(std::exchange(variable, std::move(value))) {}
  ~ScopedValue() { variable_ = std::move(saved_); }

  ScopedValue(const ScopedValue&) = delete;
  ScopedValue& operator=(const ScopedValue&) = delete;

 private:
  T& variable_;
  T saved_;
};

}  // namespace korvex
