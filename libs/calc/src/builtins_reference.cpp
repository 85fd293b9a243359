// Built-ins that take or return references: INDIRECT, INDEX, ROW, COLUMN,
// ROWS, COLUMNS, AREAS, ISREF and TRIMRANGE. They look at a reference without
// reading its cells, or hand one on so that a caller reads only what it covers.
#include <cmath>

#include "builtins_internal.hpp"
#include "vorlane/calc/elementwise.hpp"
#include "vorlane/calc/support.hpp"
#include "vorlane/calc/trim.hpp"
#include "vorlane/core/numtext.hpp"
#include "vorlane/formula/parser.hpp"

namespace vorlane::calc {

using core::CellError;
using core::RangeRef;
using core::Value;
using formula::ExprKind;

EvalResult builtin_indirect(EvalContext& ctx, ArgList args) {
  if (args.empty() || args.size() > 2) return EvalResult::error(CellError::Value);
  ctx.host->dynamic_ref_hook();
  auto text = core::value_to_text(core::value_top_left_clone(eval_operand_value(ctx, args[0])));
  if (!text) return EvalResult::error(text.error());
  bool a1 = true;
  if (!arg_omitted(args, 1)) {
    // An error in the style argument counts as A1 style.
    auto b = core::value_to_bool(core::value_top_left_clone(eval_operand_value(ctx, args[1])));
    a1 = !b || *b;
  }
  bool cell_refs_allowed = a1;
  std::string source = std::move(*text);
  if (!a1) {
    auto converted = r1c1_text_to_a1(source, ctx.row, ctx.col);
    if (converted) {
      if (!*converted) return EvalResult::error(converted->error());
      source = std::move(**converted);
      cell_refs_allowed = true;
    }
  }
  auto tree = formula::parse_formula(source);
  if (!tree) return EvalResult::error(CellError::Ref);
  const ExprKind kind = tree->kind();
  const bool accepted =
      kind == ExprKind::Name || kind == ExprKind::StructRef || (kind == ExprKind::Ref && cell_refs_allowed);
  if (!accepted) return EvalResult::error(CellError::Ref);
  EvalResult r = eval_nested(ctx, *tree);
  if (!r.is_ref()) return EvalResult::error(CellError::Ref);
  return r;
}

namespace {

// An INDEX row or column number: absent 0; else a number truncated to an integer.
std::expected<std::int64_t, CellError> index_number(const Value* v) {
  if (!v) return 0;
  auto n = core::value_to_number_1900(core::value_top_left_clone(*v));
  if (!n) return std::unexpected(n.error());
  return core::numtext::saturate_i64(std::trunc(*n));
}

EvalResult index_select(EvalResult source, std::int64_t row, std::int64_t col, std::int64_t area, bool two_args) {
  if (row < 0 || col < 0) return EvalResult::error(CellError::Value);
  if (source.is_ref()) {
    const AreaList& areas = source.areas();
    const std::int64_t k = area == 0 ? 0 : area - 1;
    if (k < 0 || std::uint64_t(k) >= areas.size()) return EvalResult::error(CellError::Ref);
    const Area a = areas[std::size_t(k)];
    const RangeRef& g = a.range;
    const std::uint64_t h = g.rows(), w = g.cols();
    if (two_args && h == 1) {
      // One row and one number: the number picks a column.
      if (std::uint64_t(row) > w) return EvalResult::error(CellError::Ref);
      if (row == 0) return a;
      const std::uint32_t c = g.start.col + std::uint32_t(row - 1);
      return Area{{{g.start.row, c}, {g.start.row, c}}, a.sheet};
    }
    if (std::uint64_t(row) > h || std::uint64_t(col) > w) return EvalResult::error(CellError::Ref);
    RangeRef out = g;
    if (row > 0) out.start.row = out.end.row = g.start.row + std::uint32_t(row - 1);
    if (col > 0) out.start.col = out.end.col = g.start.col + std::uint32_t(col - 1);
    return Area{out, a.sheet};
  }
  if (source.is_lambda()) return EvalResult::error(CellError::Value);
  const Value& v = source.value();
  if (v.is_error()) return v;
  if (!v.is_array()) {
    if (row <= 1 && col <= 1) return v;
    return EvalResult::error(CellError::Ref);
  }
  const core::Array& a = v.as_array();
  if (two_args && a.rows == 1) {
    if (std::uint64_t(row) > a.cols) return EvalResult::error(CellError::Ref);
    if (row == 0) return v;
    return a.at(0, std::uint64_t(row - 1));
  }
  if (std::uint64_t(row) > a.rows || std::uint64_t(col) > a.cols) return EvalResult::error(CellError::Ref);
  if (row == 0 && col == 0) return v;
  if (row == 0) {
    std::vector<Value> column;
    column.reserve(a.rows);
    for (std::uint64_t i = 0; i < a.rows; ++i) column.push_back(a.at(i, std::uint64_t(col - 1)));
    return Value::array(core::array_column_from_values(std::move(column)));
  }
  if (col == 0) {
    const auto first = a.data.begin() + std::ptrdiff_t(std::uint64_t(row - 1) * a.cols);
    return Value::array(core::array_row_from_values(std::vector<Value>(first, first + std::ptrdiff_t(a.cols))));
  }
  return a.at(std::uint64_t(row - 1), std::uint64_t(col - 1));
}

}  // namespace

EvalResult builtin_index(EvalContext& ctx, ArgList args) {
  if (args.empty() || args.size() > 4) return EvalResult::error(CellError::Value);
  EvalResult source = eval_nested(ctx, args[0]);
  std::optional<Value> row, col;
  if (!arg_omitted(args, 1)) row = eval_operand_value(ctx, args[1]);
  if (!arg_omitted(args, 2)) col = eval_operand_value(ctx, args[2]);
  auto area_number = number_arg_or(ctx, args, 3, 1);
  if (!area_number) return EvalResult::error(area_number.error());
  const std::int64_t area = core::numtext::saturate_i64(std::trunc(*area_number));
  const bool two_args = args.size() == 2;
  const bool row_array = row && row->is_array(), col_array = col && col->is_array();

  if (!row_array && !col_array) {
    auto r = index_number(row ? &*row : nullptr);
    if (!r) return EvalResult::error(r.error());
    auto c = index_number(col ? &*col : nullptr);
    if (!c) return EvalResult::error(c.error());
    return index_select(std::move(source), *r, *c, area, two_args);
  }

  // Element by element over the row and column numbers.
  static const Value zero = Value::number(0);
  const Value& rv = row ? *row : zero;
  const Value& cv = col ? *col : zero;
  BroadcastShape shape;
  shape.add(rv);
  shape.add(cv);
  if (double(shape.rows) * double(shape.cols) > double(kMaxBuiltinArrayCells)) return EvalResult::error(CellError::Num);
  std::vector<Value> data;
  data.reserve(shape.rows * shape.cols);
  for (std::uint64_t i = 0; i < shape.rows; ++i) {
    for (std::uint64_t j = 0; j < shape.cols; ++j) {
      auto r = index_number(&broadcast_at(rv, i, j));
      auto c = index_number(&broadcast_at(cv, i, j));
      if (!r) {
        data.push_back(Value::error(r.error()));
        continue;
      }
      if (!c) {
        data.push_back(Value::error(c.error()));
        continue;
      }
      Value v = deref_result(ctx, index_select(source, *r, *c, area, two_args));
      if (v.is_array()) {
        const core::Array& a = v.as_array();
        v = a.data.size() == 1 ? a.data.front() : Value::error(CellError::Calc);
      }
      data.push_back(std::move(v));
    }
  }
  auto out = core::array_new(shape.rows, shape.cols, std::move(data));
  if (!out) return EvalResult::error(CellError::Value);
  return Value::array(std::move(*out));
}

EvalResult builtin_row_column(EvalContext& ctx, ArgList args, bool row) {
  if (arg_omitted(args, 0)) return Value::number(double(row ? ctx.row : ctx.col) + 1);
  EvalResult v = eval_nested(ctx, args[0]);
  if (v.is_lambda()) return EvalResult::error(CellError::Value);
  if (v.is_value()) return v.is_error() ? v : EvalResult::error(CellError::Value);
  if (v.areas().empty()) return EvalResult::error(CellError::Ref);
  const RangeRef g = clip_whole_line_area(*ctx.host, v.areas().front());
  const std::uint32_t first = row ? g.start.row : g.start.col, last = row ? g.end.row : g.end.col;
  if (first == last) return Value::number(double(first) + 1);
  std::vector<Value> numbers;
  numbers.reserve(std::size_t(last - first) + 1);
  for (std::uint64_t k = first; k <= last; ++k) numbers.push_back(Value::number(double(k) + 1));
  return Value::array(row ? core::array_column_from_values(std::move(numbers))
                          : core::array_row_from_values(std::move(numbers)));
}

EvalResult builtin_rows_columns(EvalContext& ctx, ArgList args, bool rows) {
  if (args.size() != 1) return EvalResult::error(CellError::Value);
  EvalResult v = eval_nested(ctx, args[0]);
  if (v.is_lambda()) return EvalResult::error(CellError::Value);
  if (v.is_ref()) {
    if (v.areas().size() != 1) return EvalResult::error(CellError::Ref);
    const RangeRef& g = v.areas().front().range;
    return Value::number(double(rows ? g.rows() : g.cols()));
  }
  const Value& x = v.value();
  if (x.is_array()) return Value::number(double(rows ? x.as_array().rows : x.as_array().cols));
  if (x.is_error()) return x;
  return Value::number(1);
}

EvalResult builtin_areas(EvalContext& ctx, ArgList args) {
  if (args.empty()) return EvalResult::error(CellError::Value);
  EvalResult v = eval_nested(ctx, args[0]);
  if (v.is_ref()) return Value::number(double(v.areas().size()));
  if (v.is_error()) return v;
  return EvalResult::error(CellError::Value);
}

EvalResult builtin_isref(EvalContext& ctx, ArgList args) {
  if (args.empty()) return Value::boolean(false);
  return Value::boolean(eval_nested(ctx, args[0]).is_ref());
}

EvalResult builtin_trimrange(EvalContext& ctx, ArgList args) {
  if (args.empty() || args.size() > 3) return EvalResult::error(CellError::Value);
  auto rows = trim_flags_arg(ctx, args, 1);
  if (!rows) return EvalResult::error(rows.error());
  auto cols = trim_flags_arg(ctx, args, 2);
  if (!cols) return EvalResult::error(cols.error());
  EvalResult operand = eval_nested(ctx, args[0]);
  auto r = trim_range(*ctx.host, std::move(operand), {rows->first, rows->second, cols->first, cols->second});
  if (!r) return EvalResult::error(r.error());
  return std::move(*r);
}

}  // namespace vorlane::calc
