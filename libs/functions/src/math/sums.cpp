// SUM, SUMSQ, PRODUCT, PERCENTOF, SUMPRODUCT and the paired sums of squares.
#include <cmath>

#include "math_functions.hpp"
#include "vorlane/functions/args.hpp"

namespace vorlane::functions::math {

using core::CellError;
using core::ValueKind;

namespace {

// Visits the numbers that collect_numbers would gather, in the same order,
// without building the list: the plain aggregates run over large ranges.
template <class F>
FnExpected<void> for_each_number(const CallArg& arg, F&& f) {
  const Value& v = arg.value;
  switch (v.kind()) {
    case ValueKind::Number: f(v.as_number()); break;
    case ValueKind::Empty: break;
    case ValueKind::Bool:
      if (!arg.from_reference) f(v.as_bool() ? 1.0 : 0.0);
      break;
    case ValueKind::Text:
      if (!arg.from_reference) {
        auto x = read_number(v);
        if (!x) return std::unexpected(x.error());
        f(*x);
      }
      break;
    case ValueKind::Error: return std::unexpected(v.as_error());
    case ValueKind::Array:
      for (const Value& e : v.as_array().data) {
        if (e.is_number()) f(e.as_number());
        else if (e.is_error()) return std::unexpected(e.as_error());
      }
      break;
  }
  return {};
}

template <class F>
FnExpected<void> for_each_number(Args args, F&& f) {
  for (const CallArg& a : args)
    if (auto r = for_each_number(a, f); !r) return r;
  return {};
}

FnExpected<double> plain_sum(Args args) {
  double sum = 0;
  if (auto r = for_each_number(args, [&](double x) { sum += x; }); !r) return std::unexpected(r.error());
  return sum;
}

// One SUMPRODUCT operand: its shape, its elements, and whether it was a single value.
struct Block {
  std::uint64_t rows = 1, cols = 1;
  std::span<const Value> cells;
  bool single = true;
};

using PairFn = double (*)(double, double);

Value pairwise_sum(Args args, PairFn pair) {
  if (args.size() < 2) return Value::error(CellError::Value);
  auto xs = arg_values(args[0].value);
  auto ys = arg_values(args[1].value);
  if (xs.size() != ys.size()) return Value::error(CellError::NA);
  if (xs.empty()) return Value::error(CellError::Div0);
  double sum = 0;
  bool any = false;
  for (std::size_t i = 0; i < xs.size(); ++i) {
    if (xs[i].is_error()) return Value::error(xs[i].as_error());
    if (ys[i].is_error()) return Value::error(ys[i].as_error());
    if (xs[i].is_number() && ys[i].is_number()) {
      sum += pair(xs[i].as_number(), ys[i].as_number());
      any = true;
    }
  }
  if (!any) return Value::error(CellError::Div0);
  return number_result(sum);
}

}  // namespace

Value fn_sum(Args args, FunctionContext&) { return number_result(plain_sum(args)); }

Value fn_sumsq(Args args, FunctionContext&) {
  double sum = 0;
  if (auto r = for_each_number(args, [&](double x) { sum += x * x; }); !r) return result_to_value(r.error());
  return number_result(sum);
}

Value fn_product(Args args, FunctionContext&) {
  double product = 1;
  bool any = false;
  auto r = for_each_number(args, [&](double x) {
    product *= x;
    any = true;
  });
  if (!r) return result_to_value(r.error());
  return number_result(any ? product : 0.0);
}

Value fn_percentof(Args args, FunctionContext&) {
  if (args.size() < 2) return Value::error(CellError::Value);
  auto subset = plain_sum(args.subspan(0, 1));
  if (!subset) return result_to_value(subset.error());
  auto total = plain_sum(args.subspan(1, 1));
  if (!total) return result_to_value(total.error());
  if (*total == 0) return Value::error(CellError::Div0);
  return number_result(*subset / *total);
}

Value fn_sumproduct(Args args, FunctionContext&) {
  if (args.empty()) return Value::error(CellError::Value);
  std::vector<Block> blocks;
  blocks.reserve(args.size());
  for (const CallArg& a : args) {
    Block b;
    if (a.value.is_array()) {
      const core::Array& arr = a.value.as_array();
      b = {arr.rows, arr.cols, std::span<const Value>(arr.data), false};
    } else {
      b.cells = std::span<const Value>(&a.value, 1);
    }
    blocks.push_back(b);
  }
  for (const Block& b : blocks)
    if (b.rows != blocks[0].rows || b.cols != blocks[0].cols) return Value::error(CellError::Value);
  const std::size_t n = blocks[0].cells.size();
  for (const Block& b : blocks)
    if (b.cells.size() != n) return Value::error(CellError::Value);
  double sum = 0;
  for (std::size_t i = 0; i < n; ++i) {
    double product = 1;
    for (const Block& b : blocks) {
      const Value& v = b.cells[i];
      switch (v.kind()) {
        case ValueKind::Number: product *= v.as_number(); break;
        case ValueKind::Error: return Value::error(v.as_error());
        case ValueKind::Text:
          if (b.single) return Value::error(CellError::Value);
          product = 0;
          break;
        default: product = 0; break;
      }
    }
    sum += product;
  }
  return number_result(sum);
}

Value fn_sumx2my2(Args args, FunctionContext&) {
  return pairwise_sum(args, [](double x, double y) { return x * x - y * y; });
}

Value fn_sumx2py2(Args args, FunctionContext&) {
  return pairwise_sum(args, [](double x, double y) { return x * x + y * y; });
}

Value fn_sumxmy2(Args args, FunctionContext&) {
  return pairwise_sum(args, [](double x, double y) { return (x - y) * (x - y); });
}

}  // namespace vorlane::functions::math
