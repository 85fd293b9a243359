#include "vorlane/functions/conditional.hpp"

#include <cmath>

#include "vorlane/functions/criteria.hpp"

namespace vorlane::functions {

using core::CellError;
using core::Value;

FnExpected<std::vector<double>> sumif_kernel(std::span<const CallArg> args) {
  if (args.size() < 2) return std::unexpected(CellError::Value);
  core::Rc<core::Array> criteria_block = value_as_array(args[0].value);
  auto criterion = parse_criterion(args[1].value);
  if (!criterion) return std::unexpected(criterion.error());

  // Without a values argument (or with an omitted one) the criteria cells are summed.
  core::Rc<core::Array> values_block = criteria_block;
  if (args.size() >= 3 && !(args[2].value.is_empty() && !args[2].from_reference))
    values_block = value_as_array(args[2].value);

  const core::Array& cb = *criteria_block;
  const core::Array& vb = *values_block;
  std::vector<double> out;
  for (std::uint64_t i = 0; i < cb.rows; ++i) {
    for (std::uint64_t j = 0; j < cb.cols; ++j) {
      std::uint64_t idx = i * cb.cols + j;
      if (idx >= cb.data.size()) continue;
      if (!criterion_matches(*criterion, cb.data[idx])) continue;
      if (i >= vb.rows || j >= vb.cols) continue;
      std::uint64_t vidx = i * vb.cols + j;
      if (vidx >= vb.data.size()) continue;
      const Value& v = vb.data[vidx];
      if (v.is_number()) out.push_back(v.as_number());
      else if (v.is_error()) return std::unexpected(v.as_error());
    }
  }
  return out;
}

FnExpected<std::vector<std::uint8_t>> ifs_mask(std::span<const CallArg> args, std::size_t first_pair,
                                               std::uint64_t rows, std::uint64_t cols) {
  if (args.size() <= first_pair) return std::unexpected(CellError::Value);
  std::size_t remaining = args.size() - first_pair;
  if (remaining % 2 != 0) return std::unexpected(CellError::Value);
  std::uint64_t cells = 0;
  if (__builtin_mul_overflow(rows, cols, &cells)) return std::unexpected(CellError::Value);
  std::vector<std::uint8_t> mask(cells, 1);
  const bool strict = remaining == 2;
  for (std::size_t k = first_pair; k + 1 < args.size(); k += 2) {
    core::Rc<core::Array> block = value_as_array(args[k].value);
    if (block->rows != rows || block->cols != cols) return std::unexpected(CellError::Value);
    Criterion criterion;
    if (strict) {
      auto c = parse_criterion(args[k + 1].value);
      if (!c) return std::unexpected(c.error());
      criterion = std::move(*c);
    } else {
      criterion = criterion_from_value(args[k + 1].value);
    }
    std::uint64_t n = std::min<std::uint64_t>(block->data.size(), cells);
    for (std::uint64_t i = 0; i < n; ++i)
      if (mask[i] && !criterion_matches(criterion, block->data[i])) mask[i] = 0;
  }
  return mask;
}

FnExpected<std::vector<double>> ifs_kernel(std::span<const CallArg> args) {
  if (args.empty()) return std::unexpected(CellError::Value);
  core::Rc<core::Array> target = value_as_array(args[0].value);
  auto mask = ifs_mask(args, 1, target->rows, target->cols);
  if (!mask) return std::unexpected(mask.error());
  std::vector<double> out;
  std::uint64_t n = std::min<std::uint64_t>(mask->size(), target->data.size());
  for (std::uint64_t j = 0; j < n; ++j) {
    if (!(*mask)[j]) continue;
    const Value& v = target->data[j];
    if (v.is_number()) out.push_back(v.as_number());
    else if (v.is_error()) return std::unexpected(v.as_error());
  }
  return out;
}

FnExpected<std::vector<std::uint64_t>> integer_args(std::span<const CallArg> args) {
  auto numbers = collect_numbers(args);
  if (!numbers) return std::unexpected(numbers.error());
  std::vector<std::uint64_t> out;
  out.reserve(numbers->size());
  for (double x : *numbers) {
    double t = std::trunc(x);
    if (!(t >= 0) || t >= kMaxExactInteger) return std::unexpected(CellError::Num);
    out.push_back(static_cast<std::uint64_t>(t));
  }
  return out;
}

Value numbers_to_array(std::uint64_t rows, std::uint64_t cols, const std::vector<double>& numbers) {
  std::vector<Value> values;
  values.reserve(numbers.size());
  for (double x : numbers) values.push_back(std::isfinite(x) ? Value::number(x) : Value::error(CellError::Num));
  return array_result(rows, cols, std::move(values));
}

Value ceiling_precise(std::span<const CallArg> args) {
  auto number = arg_number(args, 0);
  if (!number) return result_to_value(number.error());
  double significance = 1;
  if (args.size() >= 2 && !(args[1].value.is_empty() && !args[1].from_reference)) {
    auto s = arg_number(args, 1);
    if (!s) return result_to_value(s.error());
    significance = *s;
  }
  if (*number == 0 || significance == 0) return Value::number(0);
  double s = std::fabs(significance);
  // Rounding the quotient to 15 digits first absorbs noise such as 0.3 / 0.1.
  double q = round_significant(*number / s, 15);
  return number_result(round_significant(std::ceil(q) * s, 15));
}

}  // namespace vorlane::functions
