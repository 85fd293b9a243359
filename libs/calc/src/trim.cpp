// Trimmed ranges and the TRIMRANGE flag arguments.
#include <algorithm>
#include <cmath>
#include <limits>

#include "eval_internal.hpp"
#include "vorlane/calc/trim.hpp"
#include "vorlane/core/typed_input.hpp"
#include "vorlane/core/utf8.hpp"

namespace vorlane::calc {

using core::CellError;
using core::RangeRef;
using core::Value;
using formula::UnaryOp;

namespace {

std::uint32_t add_saturating(std::uint32_t a, std::uint64_t b) {
  const std::uint64_t s = std::uint64_t(a) + b;
  return s > std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max()
                                                       : std::uint32_t(s);
}

struct Extent {
  std::uint64_t r_min = std::numeric_limits<std::uint64_t>::max(), r_max = 0;
  std::uint64_t c_min = std::numeric_limits<std::uint64_t>::max(), c_max = 0;
  bool any = false;
  void add(std::uint64_t r, std::uint64_t c) {
    any = true;
    r_min = std::min(r_min, r);
    r_max = std::max(r_max, r);
    c_min = std::min(c_min, c);
    c_max = std::max(c_max, c);
  }
};

std::expected<EvalResult, CellError> trim_area(EvalHost& host, const Area& area, TrimFlags f) {
  const RangeRef g0 = area.range;
  RangeRef g = g0;
  if (area.sheet < host.workbook().sheets.size()) {
    auto used = host.used_range(area.sheet);
    if (!used) {
      g.end = g.start;
    } else {
      g.end.row = std::min(std::max(used->end.row, g.start.row), g0.end.row);
      g.end.col = std::min(std::max(used->end.col, g.start.col), g0.end.col);
    }
  }
  if (g.cell_count() > kMaxReadCells) return std::unexpected(CellError::Num);
  const std::vector<Value> values = host.range_values(area.sheet, g);
  const std::uint64_t cols = g.cols();
  Extent ext;
  for (std::size_t i = 0; i < values.size(); ++i)
    if (!values[i].is_empty()) ext.add(i / cols, i % cols);
  if (!ext.any) return std::unexpected(CellError::Calc);
  const std::uint32_t r1 = g0.start.row, c1 = g0.start.col;
  const std::uint32_t nr1 = f.rows_leading ? add_saturating(r1, ext.r_min) : r1;
  const std::uint32_t nr2 = f.rows_trailing ? add_saturating(r1, ext.r_max) : add_saturating(r1, g0.end.row - r1);
  const std::uint32_t nc1 = f.cols_leading ? add_saturating(c1, ext.c_min) : c1;
  const std::uint32_t nc2 = f.cols_trailing ? add_saturating(c1, ext.c_max) : add_saturating(c1, g0.end.col - c1);
  return EvalResult(Area{{{std::min(nr1, nr2), std::min(nc1, nc2)}, {std::max(nr1, nr2), std::max(nc1, nc2)}},
                         area.sheet});
}

std::expected<EvalResult, CellError> trim_array(const core::Array& a, TrimFlags f) {
  const std::uint64_t cols = a.cols == 0 ? 1 : a.cols;
  Extent ext;
  for (std::size_t i = 0; i < a.data.size(); ++i)
    if (!a.data[i].is_empty()) ext.add(i / cols, i % cols);
  if (!ext.any) return std::unexpected(CellError::Calc);
  const std::uint64_t rk1 = f.rows_leading ? ext.r_min : 0;
  const std::uint64_t rk2 = f.rows_trailing ? ext.r_max : (a.rows ? a.rows - 1 : 0);
  const std::uint64_t ck1 = f.cols_leading ? ext.c_min : 0;
  const std::uint64_t ck2 = f.cols_trailing ? ext.c_max : (a.cols ? a.cols - 1 : 0);
  const std::uint64_t rows = rk2 >= rk1 ? rk2 - rk1 + 1 : 0;
  const std::uint64_t ncols = ck2 >= ck1 ? ck2 - ck1 + 1 : 0;
  std::vector<Value> data;
  data.reserve(rows * ncols);
  for (std::uint64_t r = rk1; r < rk1 + rows; ++r)
    for (std::uint64_t c = ck1; c < ck1 + ncols; ++c)
      data.push_back(r < a.rows && c < a.cols ? a.data[r * a.cols + c] : Value());
  auto out = core::array_new(rows, ncols, std::move(data));
  if (!out) return std::unexpected(CellError::Value);
  return EvalResult(Value::array(std::move(*out)));
}

}  // namespace

std::expected<EvalResult, CellError> trim_range(EvalHost& host, EvalResult operand, TrimFlags flags) {
  if (operand.is_lambda()) return std::unexpected(CellError::Value);
  if (operand.is_ref()) {
    if (operand.areas().size() != 1) return std::unexpected(CellError::Value);
    if (!flags.any()) return operand;
    return trim_area(host, operand.areas().front(), flags);
  }
  const Value& v = operand.value();
  if (v.is_error()) return std::unexpected(v.as_error());
  if (v.is_empty()) {
    if (flags.any()) return std::unexpected(CellError::Calc);
    return operand;
  }
  if (v.is_array()) {
    if (!flags.any()) return operand;
    return trim_array(v.as_array(), flags);
  }
  return operand;
}

std::expected<std::pair<bool, bool>, CellError> trim_flags_arg(EvalContext& ctx, std::span<const formula::Expr> args,
                                                               std::size_t position) {
  if (position >= args.size() || args[position].is(formula::ExprKind::Missing)) return std::pair{true, true};
  Value v = eval_operand_value(ctx, args[position]);
  if (v.is_array()) {
    const core::Array& a = v.as_array();
    Value first = a.data.empty() ? Value() : a.data.front();
    v = std::move(first);
  }
  double x = 0;
  switch (v.kind()) {
    case core::ValueKind::Error:
      return std::unexpected(v.as_error());
    case core::ValueKind::Empty:
      x = 0;
      break;
    case core::ValueKind::Number:
      x = v.as_number();
      break;
    case core::ValueKind::Bool:
      x = v.as_bool() ? 1 : 0;
      break;
    case core::ValueKind::Text: {
      auto n = core::parse_typed_number(core::utf8::trim(v.as_text()), false);
      if (!n) return std::unexpected(CellError::Value);
      x = n->value;
      break;
    }
    case core::ValueKind::Array:
      return std::unexpected(CellError::Value);
  }
  if (!std::isfinite(x)) return std::unexpected(CellError::Value);
  const double t = std::trunc(x);
  if (t == 0) return std::pair{false, false};
  if (t == 1) return std::pair{true, false};
  if (t == 2) return std::pair{false, true};
  if (t == 3) return std::pair{true, true};
  return std::unexpected(CellError::Value);
}

EvalResult eval_trim_operator(EvalContext& ctx, const formula::Expr::Unary& u) {
  if (!u.operand) return EvalResult::error(CellError::Value);
  EvalResult operand = eval_nested(ctx, *u.operand);
  TrimFlags f;
  const bool leading = u.op == UnaryOp::TrimLeading || u.op == UnaryOp::TrimAll;
  const bool trailing = u.op == UnaryOp::TrimTrailing || u.op == UnaryOp::TrimAll;
  f.rows_leading = f.cols_leading = leading;
  f.rows_trailing = f.cols_trailing = trailing;
  auto r = trim_range(*ctx.host, std::move(operand), f);
  if (!r) return EvalResult::error(r.error());
  return std::move(*r);
}

}  // namespace vorlane::calc
