// SUMIF, SUMIFS, COUNTIF, COUNTIFS, AVERAGEIF, AVERAGEIFS, MAXIFS and MINIFS
// over the selection of the shared conditional cores.
#include <algorithm>

#include "conditional_stream.hpp"
#include "math_functions.hpp"
#include "vorlane/functions/args.hpp"
#include "vorlane/functions/conditional.hpp"
#include "vorlane/functions/criteria.hpp"

namespace vorlane::functions::math {

using core::CellError;

namespace {

Selection fold(const std::vector<double>& xs) {
  Selection sel;
  for (double x : xs) sel.add(x);
  return sel;
}

// The selection of a call: walked over cell areas when the evaluator passed
// any, else the conditional core's list over the argument arrays.
template <class Kernel>
FnExpected<Selection> select(Args args, FunctionContext& ctx,
                             std::optional<FnExpected<Selection>> (*streamed)(Args, FunctionContext&), Kernel kernel) {
  if (auto s = streamed(args, ctx)) return *s;
  auto list = kernel(args);
  if (!list) return std::unexpected(list.error());
  return fold(*list);
}

FnExpected<Selection> sumif_selection(Args args, FunctionContext& ctx) {
  return select(args, ctx, streamed_sumif, sumif_kernel);
}

FnExpected<Selection> ifs_selection(Args args, FunctionContext& ctx) {
  return select(args, ctx, streamed_ifs, ifs_kernel);
}

Value sum_selected(const FnExpected<Selection>& sel) {
  if (!sel) return result_to_value(sel.error());
  return number_result(sel->sum);
}

Value average_selected(const FnExpected<Selection>& sel) {
  if (!sel) return result_to_value(sel.error());
  if (sel->count == 0) return Value::error(CellError::Div0);
  return number_result(sel->sum / static_cast<double>(sel->count));
}

Value extreme_selected(const FnExpected<Selection>& sel, bool largest) {
  if (!sel) return result_to_value(sel.error());
  if (sel->count == 0) return Value::number(0);
  return number_result(largest ? sel->max : sel->min);
}

}  // namespace

Value fn_sumif(Args args, FunctionContext& ctx) { return sum_selected(sumif_selection(args, ctx)); }
Value fn_averageif(Args args, FunctionContext& ctx) { return average_selected(sumif_selection(args, ctx)); }
Value fn_sumifs(Args args, FunctionContext& ctx) { return sum_selected(ifs_selection(args, ctx)); }
Value fn_averageifs(Args args, FunctionContext& ctx) { return average_selected(ifs_selection(args, ctx)); }
Value fn_maxifs(Args args, FunctionContext& ctx) { return extreme_selected(ifs_selection(args, ctx), true); }
Value fn_minifs(Args args, FunctionContext& ctx) { return extreme_selected(ifs_selection(args, ctx), false); }

Value fn_countif(Args args, FunctionContext& ctx) {
  if (auto s = streamed_countif(args, ctx)) return number_result(*s);
  if (args.size() < 2) return Value::error(CellError::Value);
  auto criterion = parse_criterion(args[1].value);
  if (!criterion) return result_to_value(criterion.error());
  double count = 0;
  for (const Value& v : arg_values(args[0].value))
    if (criterion_matches(*criterion, v)) ++count;
  return Value::number(count);
}

Value fn_countifs(Args args, FunctionContext& ctx) {
  if (auto s = streamed_countifs(args, ctx)) return number_result(*s);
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
