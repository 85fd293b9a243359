#include <vector>

#include "vorlane/functions/args.hpp"
#include "vorlane/functions/registry.hpp"

namespace vorlane::functions {

using core::CellError;
using core::Value;

namespace {

std::uint8_t kind_at(std::span<const std::uint8_t> kinds, std::size_t i) noexcept {
  return i < kinds.size() ? kinds[i] : kinds.back();
}

}  // namespace

Value call_function(const FunctionSpec& spec, std::span<const CallArg> args, FunctionContext& ctx) {
  const std::size_t count = args.size();
  if (count > kMaxCallArgs || count < spec.min_args || count > spec.max_args) return Value::error(CellError::Value);
  if (count == 0 || spec.arg_kinds.empty()) return spec.implementation(args, ctx);

  // Positions whose argument lifts the call, and the result shape they span.
  std::vector<std::size_t> lifting;
  std::uint64_t rows = 0, cols = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (kind_at(spec.arg_kinds, i) == 0 || !args[i].value.is_array()) continue;
    lifting.push_back(i);
    const core::Array& a = args[i].value.as_array();
    if (a.rows > rows) rows = a.rows;
    if (a.cols > cols) cols = a.cols;
  }
  if (lifting.empty()) return spec.implementation(args, ctx);

  std::uint64_t cells = 0;
  if (__builtin_mul_overflow(rows, cols, &cells) || cells > kMaxResultCells) return Value::error(CellError::Num);

  // One copy of the argument list; only the lifting positions change per element.
  std::vector<CallArg> call(args.begin(), args.end());
  std::vector<Value> results;
  results.reserve(cells);
  for (std::uint64_t r = 0; r < rows; ++r) {
    for (std::uint64_t c = 0; c < cols; ++c) {
      for (std::size_t i : lifting) {
        const core::Array& a = args[i].value.as_array();
        std::uint64_t rr = a.rows == 1 ? 0 : r;
        std::uint64_t cc = a.cols == 1 ? 0 : c;
        std::uint64_t idx = rr * a.cols + cc;
        if (rr < a.rows && cc < a.cols && idx < a.data.size()) call[i].value = core::value_top_left_clone(a.data[idx]);
        else call[i].value = Value::error(CellError::NA);
      }
      Value v = spec.implementation(call, ctx);
      if (v.is_array()) v = core::value_top_left_clone(v);
      results.push_back(std::move(v));
    }
  }
  if (rows == 1 && cols == 1) return std::move(results[0]);
  auto arr = core::array_new(rows, cols, std::move(results));
  if (!arr) return Value::error(CellError::Calc);
  return Value::array(std::move(*arr));
}

}  // namespace vorlane::functions
