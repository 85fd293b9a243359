// SEQUENCE and RANDARRAY.
#include <cmath>

#include "dynamic_args.hpp"
#include "dynamic_functions.hpp"

namespace vorlane::functions::dynamic {

namespace {

constexpr double kMaxRows = 1'048'576;
constexpr double kMaxCols = 16'384;

struct Dims {
  std::uint64_t rows = 1, cols = 1;
};

// Rows and columns of the generated array, each 1 unless given.
FnExpected<Dims> array_dims_args(Args args) {
  double counts[2] = {1, 1};
  for (std::size_t i = 0; i < 2; ++i) {
    if (!arg_given(args, i)) continue;
    auto x = scalar_number(args[i].value);
    if (!x) return std::unexpected(x.error());
    counts[i] = std::trunc(*x);
  }
  for (double c : counts)
    if (!std::isfinite(c) || c < 0) return std::unexpected(CellError::Value);
  for (double c : counts)
    if (c == 0) return std::unexpected(CellError::Calc);
  if (counts[0] > kMaxRows || counts[1] > kMaxCols || counts[0] * counts[1] > static_cast<double>(kMaxResultCells))
    return std::unexpected(CellError::Num);
  return Dims{static_cast<std::uint64_t>(counts[0]), static_cast<std::uint64_t>(counts[1])};
}

// A finite number as it is (−0 as 0); anything else the error #NUM! in its cell.
Value cell_number(double x) {
  if (!std::isfinite(x)) return Value::error(CellError::Num);
  return Value::number(x == 0 ? 0.0 : x);
}

FnExpected<double> number_or(Args args, std::size_t i, double def) {
  if (!arg_given(args, i)) return def;
  return scalar_number(args[i].value);
}

}  // namespace

Value fn_sequence(Args args, FunctionContext&) {
  auto dims = array_dims_args(args);
  if (!dims) return result_to_value(dims.error());
  auto start = number_or(args, 2, 1);
  if (!start) return result_to_value(start.error());
  auto step = number_or(args, 3, 1);
  if (!step) return result_to_value(step.error());
  const std::uint64_t n = dims->rows * dims->cols;
  std::vector<Value> cells;
  cells.reserve(n);
  for (std::uint64_t k = 0; k < n; ++k) cells.push_back(cell_number(static_cast<double>(k) * *step + *start));
  return array_result(dims->rows, dims->cols, std::move(cells));
}

Value fn_randarray(Args args, FunctionContext& ctx) {
  auto dims = array_dims_args(args);
  if (!dims) return result_to_value(dims.error());
  double lo = 0, hi = 1;
  bool whole_numbers = false;
  if (args.size() >= 3) {
    auto mn = number_or(args, 2, 0);
    if (!mn) return result_to_value(mn.error());
    lo = *mn;
    auto mx = number_or(args, 3, 1);
    if (!mx) return result_to_value(mx.error());
    hi = *mx;
    if (args.size() == 5 && arg_given(args, 4)) {
      auto w = arg_bool_or(args, 4, false);
      if (!w) return result_to_value(w.error());
      whole_numbers = *w;
    }
  }
  if (lo > hi) return Value::error(CellError::Value);
  if (whole_numbers) {
    lo = std::ceil(lo);
    hi = std::floor(hi);
    if (lo > hi) return Value::error(CellError::Value);
  }
  const std::uint64_t n = dims->rows * dims->cols;
  std::vector<Value> cells;
  cells.reserve(n);
  for (std::uint64_t k = 0; k < n; ++k) {
    double r = ctx.random();
    double x = whole_numbers ? std::min(std::floor(r * (hi - lo + 1)) + lo, hi) : r * (hi - lo) + lo;
    cells.push_back(cell_number(x));
  }
  return array_result(dims->rows, dims->cols, std::move(cells));
}

}  // namespace vorlane::functions::dynamic
