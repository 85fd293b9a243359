// TREND, GROWTH, LINEST and LOGEST around the least-squares core.
#include <cmath>
#include <vector>

#include "stats/stats_functions.hpp"
#include "vorlane/functions/args.hpp"
#include "vorlane/functions/regression.hpp"

namespace vorlane::functions::stats {

using core::CellError;

namespace {

struct Prepared {
  RegressionInputs in;
  RegressionFit fit;
  bool constant = true;
  bool stats = false;
};

// Reads known_ys and known_xs, takes logarithms for the exponential forms, reads const (and
// stats) and fits. const sits at const_pos; stats, when stats_pos is set, at stats_pos.
FnExpected<Prepared> prepare(Args args, bool exponential, std::size_t const_pos, std::optional<std::size_t> stats_pos) {
  if (args.empty()) return std::unexpected(CellError::Value);
  const Value* known_x = arg_given(args, 1) ? &args[1].value : nullptr;
  auto in = regression_inputs(args[0].value, known_x);
  if (!in) return std::unexpected(in.error());
  if (exponential) {
    for (double y : in->y) {
      if (!(y > 0.0)) return std::unexpected(CellError::Num);
    }
    for (double& y : in->y) y = std::log(y);
  }
  Prepared p;
  if (arg_given(args, const_pos)) {
    auto c = arg_bool(args, const_pos);
    if (!c) return std::unexpected(c.error());
    p.constant = *c;
  }
  if (stats_pos && arg_given(args, *stats_pos)) {
    auto s = arg_bool(args, *stats_pos);
    if (!s) return std::unexpected(s.error());
    p.stats = *s;
  }
  auto fit = least_squares_fit(in->y, in->rows, in->k, p.constant);
  if (!fit) return std::unexpected(fit.error());
  p.in = std::move(*in);
  p.fit = std::move(*fit);
  return p;
}

Value cell(double x) { return std::isfinite(x) ? Value::number(x + 0.0) : Value::error(CellError::Num); }
Value cell(const FnExpected<double>& x) { return x ? cell(*x) : Value::error(x.error()); }

double predict(const RegressionFit& fit, std::span<const double> xs, bool exponential) {
  double s = fit.intercept;
  for (std::size_t i = 0; i < xs.size(); ++i) s += fit.coefficients[i] * xs[i];
  return exponential ? std::exp(s) : s;
}

FnExpected<double> number_element(const Value& v) {
  if (v.is_number()) return v.as_number();
  if (v.is_error()) return std::unexpected(v.as_error());
  return std::unexpected(CellError::Value);
}

Value trend(Args args, bool exponential) {
  auto p = prepare(args, exponential, 3, std::nullopt);
  if (!p) return result_to_value(p.error());
  const RegressionInputs& in = p->in;
  const std::size_t k = in.k;
  std::vector<Value> out;
  if (!arg_given(args, 2)) {
    const std::size_t n = in.y.size();
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) out.push_back(cell(predict(p->fit, in.row(i), exponential)));
    return array_result(in.y_rows, in.y_cols, std::move(out));
  }
  const Value& new_xs = args[2].value;
  const core::Array single{1, 1, {new_xs}};
  const core::Array& nx = new_xs.is_array() ? new_xs.as_array() : single;
  std::vector<double> obs(k);
  auto observe = [&](auto element_at) -> std::optional<CellError> {
    for (std::size_t i = 0; i < k; ++i) {
      auto x = number_element(element_at(i));
      if (!x) return x.error();
      obs[i] = *x;
    }
    out.push_back(cell(predict(p->fit, obs, exponential)));
    return std::nullopt;
  };
  if (k == 1) {
    out.reserve(nx.data.size());
    for (const Value& v : nx.data) {
      if (auto e = observe([&](std::size_t) -> const Value& { return v; })) return result_to_value(*e);
    }
    return array_result(nx.rows, nx.cols, std::move(out));
  }
  if (in.y_is_row) {
    if (nx.rows != k) return result_to_value(CellError::Ref);
    for (std::uint64_t c = 0; c < nx.cols; ++c) {
      if (auto e = observe([&](std::size_t i) -> const Value& { return nx.at(i, c); })) return result_to_value(*e);
    }
    return array_result(1, nx.cols, std::move(out));
  }
  if (nx.cols != k) return result_to_value(CellError::Ref);
  for (std::uint64_t r = 0; r < nx.rows; ++r) {
    if (auto e = observe([&](std::size_t i) -> const Value& { return nx.at(r, i); })) return result_to_value(*e);
  }
  return array_result(nx.rows, 1, std::move(out));
}

Value linest(Args args, bool exponential) {
  auto p = prepare(args, exponential, 2, 3);
  if (!p) return result_to_value(p.error());
  const RegressionFit& fit = p->fit;
  const std::size_t k = p->in.k;
  const std::size_t cols = k + 1;
  auto shown = [&](double x) { return cell(exponential ? std::exp(x) : x); };
  std::vector<Value> out;
  out.reserve(p->stats ? 5 * cols : cols);
  for (std::size_t i = k; i-- > 0;) out.push_back(shown(fit.coefficients[i]));
  out.push_back(shown(fit.intercept));
  if (!p->stats) return array_result(1, cols, std::move(out));
  for (std::size_t i = k; i-- > 0;) out.push_back(cell(fit.coefficient_se[i]));
  out.push_back(fit.intercept_se ? cell(*fit.intercept_se) : Value::error(CellError::NA));
  const Value na = Value::error(CellError::NA);
  const Value rows[3][2] = {{cell(fit.r2), cell(fit.se_y)},
                            {cell(fit.f), cell(fit.df)},
                            {cell(fit.ss_reg), cell(fit.ss_resid)}};
  for (const auto& row : rows) {
    out.push_back(row[0]);
    out.push_back(row[1]);
    for (std::size_t i = 2; i < cols; ++i) out.push_back(na);
  }
  return array_result(5, cols, std::move(out));
}

}  // namespace

Value fn_trend(Args args, FunctionContext&) { return trend(args, false); }
Value fn_growth(Args args, FunctionContext&) { return trend(args, true); }
Value fn_linest(Args args, FunctionContext&) { return linest(args, false); }
Value fn_logest(Args args, FunctionContext&) { return linest(args, true); }

}  // namespace vorlane::functions::stats
