#include "finance/cashflow.hpp"

#include <cmath>

#include "finance/annuity.hpp"
#include "vorlane/core/typed_input.hpp"
#include "vorlane/core/utf8.hpp"

namespace vorlane::functions::finance {

namespace {

bool has_both_signs(std::span<const double> values) {
  bool pos = false, neg = false;
  for (double v : values) {
    pos = pos || v > 0;
    neg = neg || v < 0;
  }
  return pos && neg;
}

// Periodic discounting with the factor built by multiplication, the first value undiscounted
// when `first_period` is 0.
double discounted_sum(double rate, std::span<const double> values, int first_period) {
  const double step = 1 + rate;
  double factor = first_period == 0 ? 1 : step, sum = 0;
  for (double v : values) {
    sum += v / factor;
    factor *= step;
  }
  return sum;
}

double dated_sum(double rate, const DatedFlows& flows) {
  double sum = 0;
  const double first = flows.dates.front();
  for (std::size_t i = 0; i < flows.values.size(); ++i)
    sum += flows.values[i] / std::pow(1 + rate, (flows.dates[i] - first) / 365.0);
  return sum;
}

std::span<const core::Value> elements_of(const core::Value& v) {
  if (v.is_array()) return v.as_array().data;
  return {&v, 1};
}

std::expected<double, CellError> date_element(const core::Value& v) {
  switch (v.kind()) {
    case core::ValueKind::Number: return std::trunc(v.as_number());
    case core::ValueKind::Text: {
      auto n = core::parse_typed_number(core::utf8::trim(v.as_text()), false);
      if (!n) return std::unexpected(CellError::Value);
      return std::trunc(n->value);
    }
    case core::ValueKind::Error: return std::unexpected(v.as_error());
    default: return std::unexpected(CellError::Value);
  }
}

}  // namespace

Num npv(double rate, std::span<const double> values) {
  if (rate == -1) return std::unexpected(CellError::Div0);
  return discounted_sum(rate, values, 1);
}

std::expected<DatedFlows, CellError> xnpv_inputs(const core::Value& values_arg, const core::Value& dates_arg) {
  const auto values = elements_of(values_arg);
  const auto dates = elements_of(dates_arg);
  if (values.size() != dates.size()) return std::unexpected(CellError::Num);
  DatedFlows flows;
  flows.values.reserve(values.size());
  flows.dates.reserve(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    const auto& v = values[i];
    if (v.is_error()) return std::unexpected(v.as_error());
    if (!v.is_number()) return std::unexpected(CellError::Value);
    flows.values.push_back(v.as_number());
    auto d = date_element(dates[i]);
    if (!d) return std::unexpected(d.error());
    flows.dates.push_back(*d);
  }
  if (flows.values.empty()) return std::unexpected(CellError::Num);
  for (double d : flows.dates)
    if (!(d >= 0) || d < flows.dates.front()) return std::unexpected(CellError::Num);
  return flows;
}

Num xnpv(double rate, const DatedFlows& flows) {
  if (rate <= -1) return std::unexpected(CellError::Num);
  return dated_sum(rate, flows);
}

Num irr(std::span<const double> values, double guess) {
  if (!has_both_signs(values)) return std::unexpected(CellError::Num);
  auto r = rate_search([&](double rate) { return discounted_sum(rate, values, 0); }, guess);
  if (r && std::isinf(*r)) return std::unexpected(CellError::Num);
  return r;
}

Num xirr(const DatedFlows& flows, double guess) {
  if (!has_both_signs(flows.values)) return std::unexpected(CellError::Num);
  auto r = rate_search([&](double rate) { return dated_sum(rate, flows); }, guess);
  if (r && std::isinf(*r)) return std::unexpected(CellError::Num);
  return r;
}

Num mirr(std::span<const double> values, double finance_rate, double reinvest_rate) {
  const std::size_t n = values.size();
  if (n <= 1) return std::unexpected(CellError::Div0);
  double pos = 0, neg = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double v = values[i];
    if (v > 0)
      pos += v / std::pow(1 + reinvest_rate, static_cast<double>(i));
    else if (v < 0)
      neg += v / std::pow(1 + finance_rate, static_cast<double>(i));
  }
  if (neg == 0) return std::unexpected(CellError::Div0);
  const double periods = static_cast<double>(n - 1);
  return std::pow(std::pow(1 + reinvest_rate, periods) * (-pos) / neg, 1 / periods) - 1;
}

Num fvschedule(double principal, std::span<const core::Value> schedule) {
  double value = principal;
  for (const auto& r : schedule) {
    switch (r.kind()) {
      case core::ValueKind::Empty: break;
      case core::ValueKind::Number: value *= 1 + r.as_number(); break;
      case core::ValueKind::Error: return std::unexpected(r.as_error());
      default: return std::unexpected(CellError::Value);
    }
  }
  return value;
}

}  // namespace vorlane::functions::finance
