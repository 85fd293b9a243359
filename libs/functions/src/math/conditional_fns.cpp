// SUMIF, SUMIFS, COUNTIF, COUNTIFS, AVERAGEIF, AVERAGEIFS, MAXIFS and MINIFS
// over the selection of the shared conditional cores.
#include <algorithm>

#include "math_functions.hpp"
#include "vorlane/functions/args.hpp"
#include "vorlane/functions/conditional.hpp"
#include "vorlane/functions/criteria.hpp"

namespace vorlane::functions::math {

using core::CellError;

namespace {

double sum_of(const std::vector<double>& xs) {
  double s = 0;
  for (double x : xs) s += x;
  return s;
}

Value sum_selected(const FnExpected<std::vector<double>>& selected) {
  if (!selected) return result_to_value(selected.error());
  return number_result(sum_of(*selected));
}

Value average_selected(const FnExpected<std::vector<double>>& selected) {
  if (!selected) return result_to_value(selected.error());
  if (selected->empty()) return Value::error(CellError::Div0);
  return number_result(sum_of(*selected) / static_cast<double>(selected->size()));
}

Value extreme_selected(const FnExpected<std::vector<double>>& selected, bool largest) {
  if (!selected) return result_to_value(selected.error());
  if (selected->empty()) return Value::number(0);
  auto it = largest ? std::max_element(selected->begin(), selected->end())
                    : std::min_element(selected->begin(), selected->end());
  return number_result(*it);
}

}  // namespace

Value fn_sumif(Args args, FunctionContext&) { return sum_selected(sumif_kernel(args)); }
Value fn_averageif(Args args, FunctionContext&) { return average_selected(sumif_kernel(args)); }
Value fn_sumifs(Args args, FunctionContext&) { return sum_selected(ifs_kernel(args)); }
Value fn_averageifs(Args args, FunctionContext&) { return average_selected(ifs_kernel(args)); }
Value fn_maxifs(Args args, FunctionContext&) { return extreme_selected(ifs_kernel(args), true); }
Value fn_minifs(Args args, FunctionContext&) { return extreme_selected(ifs_kernel(args), false); }

Value fn_countif(Args args, FunctionContext&) {
  if (args.size() < 2) return Value::error(CellError::Value);
  auto criterion = parse_criterion(args[1].value);
  if (!criterion) return result_to_value(criterion.error());
  double count = 0;
  for (const Value& v : arg_values(args[0].value))
    if (criterion_matches(*criterion, v)) ++count;
  return Value::number(count);
}

Value fn_countifs(Args args, FunctionContext&) {
  if (args.empty()) return Value::error(CellError::Value);
  std::uint64_t rows = 1, cols = 1;
  if (args[0].value.is_array()) {
    rows = args[0].value.as_array().rows;
    cols = args[0].value.as_array().cols;
  }
  auto mask = ifs_mask(args, 0, rows, cols);
  if (!mask) return result_to_value(mask.error());
  return Value::number(static_cast<double>(std::count(mask->begin(), mask->end(), std::uint8_t{1})));
}

}  // namespace vorlane::functions::math
