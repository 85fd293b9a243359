// LET, LAMBDA, ISOMITTED and the functions that call a lambda per element,
// row or column: MAP, REDUCE, SCAN, MAKEARRAY, BYROW and BYCOL.
#include <cmath>

#include "builtins_internal.hpp"
#include "vorlane/calc/elementwise.hpp"
#include "vorlane/calc/lambda.hpp"

namespace vorlane::calc {

using core::CellError;
using core::Value;
using formula::Expr;

EvalResult builtin_let(EvalContext& ctx, ArgList args) {
  if (args.size() < 3 || args.size() % 2 == 0) return EvalResult::error(CellError::Value);
  const std::size_t mark = ctx.bindings.size();
  for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
    const auto* n = args[i].get_if<Expr::Name>();
    if (!n) {
      ctx.bindings.resize(mark);
      return EvalResult::error(CellError::Value);
    }
    EvalResult v = eval_nested(ctx, args[i + 1]);
    ctx.bindings.push_back(Binding{n->text, std::move(v)});
  }
  EvalResult r = eval_nested(ctx, args.back());
  ctx.bindings.resize(mark);
  return r;
}

EvalResult builtin_lambda(EvalContext& ctx, ArgList args) {
  if (args.empty()) return EvalResult::error(CellError::Value);
  Lambda f;
  f.params.reserve(args.size() - 1);
  for (std::size_t i = 0; i + 1 < args.size(); ++i) {
    const auto* n = args[i].get_if<Expr::Name>();
    if (!n) return EvalResult::error(CellError::Value);
    // An optional parameter is written [x] and named x.
    std::string_view p = n->text;
    while (!p.empty() && p.front() == '[') p.remove_prefix(1);
    while (!p.empty() && p.back() == ']') p.remove_suffix(1);
    f.params.emplace_back(p);
  }
  f.captured = ctx.bindings;
  f.body = formula::clone_expr(args.back());
  return core::make_rc<Lambda>(std::move(f));
}

EvalResult builtin_isomitted(EvalContext& ctx, ArgList args) {
  if (args.empty()) return Value::boolean(false);
  const auto* n = args[0].get_if<Expr::Name>();
  if (!n) return Value::boolean(false);
  const Binding* b = find_binding(ctx.bindings, n->text);
  return Value::boolean(b && b->value.is_value() && b->value.value().is_empty());
}

namespace {

// The element an operand contributes at (i, j) of a broadcast result.
const Value& element_at(const core::Array& a, std::uint64_t i, std::uint64_t j) noexcept {
  static const Value na = Value::error(CellError::NA);
  const std::uint64_t r = a.rows == 1 ? 0 : i, c = a.cols == 1 ? 0 : j;
  if (r >= a.rows || c >= a.cols) return na;
  return a.data[r * a.cols + c];
}

// One call of the lambda with its first parameters bound to the values; the
// result as a single value.
Value call_for_element(EvalContext& ctx, const Lambda& f, std::span<const Value> values) {
  std::vector<Binding> bound;
  const std::size_t n = std::min(values.size(), f.params.size());
  bound.reserve(n);
  for (std::size_t k = 0; k < n; ++k) bound.push_back(Binding{f.params[k], values[k]});
  return core::value_top_left_clone(deref_result(ctx, eval_lambda_body(ctx, f, std::move(bound))));
}

Value array_or_calc(std::uint64_t rows, std::uint64_t cols, std::vector<Value> data) {
  auto out = core::array_new(rows, cols, std::move(data));
  if (!out) return Value::error(CellError::Calc);
  return Value::array(std::move(*out));
}

}  // namespace

EvalResult builtin_map(EvalContext& ctx, ArgList args) {
  if (args.size() < 2) return EvalResult::error(CellError::Value);
  auto f = lambda_from_argument(ctx, args.back(), args.size() - 1);
  if (!f) return EvalResult::error(CellError::Value);
  std::vector<core::Rc<core::Array>> arrays;
  arrays.reserve(args.size() - 1);
  std::uint64_t rows = 0, cols = 0;
  for (std::size_t i = 0; i + 1 < args.size(); ++i) {
    arrays.push_back(value_as_array(eval_operand_value(ctx, args[i])));
    rows = std::max(rows, arrays.back()->rows);
    cols = std::max(cols, arrays.back()->cols);
  }
  if (double(rows) * double(cols) > double(kMaxBuiltinArrayCells)) return EvalResult::error(CellError::Num);
  const Lambda& fn = **f;
  const std::size_t bound = std::min(arrays.size(), fn.params.size());
  std::vector<Value> values(bound);
  std::vector<Value> data;
  data.reserve(rows * cols);
  for (std::uint64_t i = 0; i < rows; ++i) {
    for (std::uint64_t j = 0; j < cols; ++j) {
      for (std::size_t k = 0; k < bound; ++k) values[k] = element_at(*arrays[k], i, j);
      data.push_back(call_for_element(ctx, fn, values));
    }
  }
  return array_or_calc(rows, cols, std::move(data));
}

EvalResult builtin_reduce(EvalContext& ctx, ArgList args, bool scan) {
  if (args.size() != 3) return EvalResult::error(CellError::Value);
  Value acc = eval_operand_value(ctx, args[0]);
  const core::Rc<core::Array> array = value_as_array(eval_operand_value(ctx, args[1]));
  auto f = lambda_from_argument(ctx, args[2], 2);
  if (!f || (*f)->params.size() != 2) return EvalResult::error(CellError::Value);
  const Lambda& fn = **f;
  std::vector<Value> recorded;
  if (scan) recorded.reserve(array->data.size());
  for (const Value& element : array->data) {
    // The accumulator is handed on whole, an array or an error included.
    std::vector<Binding> bound;
    bound.reserve(2);
    bound.push_back(Binding{fn.params[0], std::move(acc)});
    bound.push_back(Binding{fn.params[1], element});
    acc = deref_result(ctx, eval_lambda_body(ctx, fn, std::move(bound)));
    if (scan) recorded.push_back(core::value_top_left_clone(acc));
  }
  if (!scan) return acc;
  return array_or_calc(array->rows, array->cols, std::move(recorded));
}

EvalResult builtin_makearray(EvalContext& ctx, ArgList args) {
  if (args.size() != 3) return EvalResult::error(CellError::Value);
  auto rows = number_arg_or(ctx, args, 0, 0);
  auto cols = number_arg_or(ctx, args, 1, 0);
  if (!rows) return EvalResult::error(rows.error());
  if (!cols) return EvalResult::error(cols.error());
  const double r = std::trunc(*rows), c = std::trunc(*cols);
  if (!(r >= 1) || !(c >= 1) || r * c > double(kMaxBuiltinArrayCells)) return EvalResult::error(CellError::Value);
  auto f = lambda_from_argument(ctx, args[2], 2);
  if (!f || (*f)->params.size() != 2) return EvalResult::error(CellError::Value);
  const Lambda& fn = **f;
  const auto nr = std::uint64_t(r), nc = std::uint64_t(c);
  std::vector<Value> data;
  data.reserve(nr * nc);
  Value pos[2];
  for (std::uint64_t i = 1; i <= nr; ++i) {
    for (std::uint64_t j = 1; j <= nc; ++j) {
      pos[0] = Value::number(double(i));
      pos[1] = Value::number(double(j));
      data.push_back(call_for_element(ctx, fn, pos));
    }
  }
  return array_or_calc(nr, nc, std::move(data));
}

EvalResult builtin_by(EvalContext& ctx, ArgList args, bool by_row) {
  if (args.size() != 2) return EvalResult::error(CellError::Value);
  const core::Rc<core::Array> array = value_as_array(eval_operand_value(ctx, args[0]));
  auto f = lambda_from_argument(ctx, args[1], 1);
  if (!f || (*f)->params.empty()) return EvalResult::error(CellError::Value);
  const Lambda& fn = **f;
  const core::Array& a = *array;
  const std::uint64_t lines = by_row ? a.rows : a.cols;
  std::vector<Value> out;
  out.reserve(lines);
  Value line;
  for (std::uint64_t k = 0; k < lines; ++k) {
    std::vector<Value> cells;
    if (by_row) {
      cells.assign(a.data.begin() + std::ptrdiff_t(k * a.cols), a.data.begin() + std::ptrdiff_t((k + 1) * a.cols));
      line = Value::array(core::array_row_from_values(std::move(cells)));
    } else {
      cells.reserve(a.rows);
      for (std::uint64_t i = 0; i < a.rows; ++i) cells.push_back(a.data[i * a.cols + k]);
      line = Value::array(core::array_column_from_values(std::move(cells)));
    }
    out.push_back(call_for_element(ctx, fn, std::span<const Value>(&line, 1)));
  }
  return Value::array(by_row ? core::array_column_from_values(std::move(out))
                             : core::array_row_from_values(std::move(out)));
}

}  // namespace vorlane::calc
