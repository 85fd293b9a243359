#pragma once
// Reads the arguments of a financial function in order; the first failure is kept and
// every later read is skipped, so that the first error in argument order decides.
#include <optional>
#include <span>

#include "finance/daycount.hpp"
#include "vorlane/functions/args.hpp"

namespace vorlane::functions::finance {

class ArgReader {
 public:
  explicit ArgReader(std::span<const CallArg> args) : args_(args) {}

  bool ok() const { return !error_; }
  CellError error() const { return *error_; }
  core::Value fail() const { return result_to_value(*error_); }

  double number(std::size_t i) { return keep(arg_number(args_, i)); }
  double number_or(std::size_t i, double def) { return keep(arg_number_or(args_, i, def)); }
  bool boolean_or(std::size_t i, bool def) {
    if (error_) return def;
    auto b = arg_bool_or(args_, i, def);
    if (!b) {
      error_ = b.error();
      return def;
    }
    return *b;
  }
  // A date: truncated, 0..2958465.
  double serial(std::size_t i) { return then(number(i), serial_value); }
  // 1, 2 or 4.
  int frequency(std::size_t i) { return static_cast<int>(then(number(i), frequency_value)); }
  // 0..4, 0 when absent.
  int basis(std::size_t i) { return static_cast<int>(then(number_or(i, 0), basis_value)); }
  // A face value: 1000 when absent or omitted; an empty referenced cell reads 0.
  double par(std::size_t i) {
    if (i >= args_.size() || (args_[i].value.is_empty() && !args_[i].from_reference)) return 1000;
    return number(i);
  }

 private:
  std::span<const CallArg> args_;
  std::optional<CellError> error_;

  double keep(FnExpected<double> r) {
    if (error_) return 0;
    if (!r) {
      error_ = r.error();
      return 0;
    }
    return *r;
  }
  double then(double x, Num (*check)(double)) {
    if (error_) return 0;
    return keep(check(x));
  }
};

}  // namespace vorlane::functions::finance
