// The aggregations of GROUPBY and PIVOTBY, how their function argument is
// read, the common input step and the ordered distinct keys.
#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <unordered_set>

#include "dynamic_args.hpp"
#include "vorlane/core/numtext.hpp"
#include "vorlane/core/utf8.hpp"
#include "vorlane/functions/dynamic.hpp"

namespace vorlane::functions {

using core::CellError;
using core::Value;
using core::ValueKind;

namespace {

FnExpected<AggregationKind> aggregation_by_number(double x) {
  static constexpr AggregationKind kByCode[] = {
      AggregationKind::Average, AggregationKind::Count, AggregationKind::CountA, AggregationKind::Max,
      AggregationKind::Min,     AggregationKind::Product, AggregationKind::StdevS, AggregationKind::StdevP,
      AggregationKind::Sum,     AggregationKind::VarS,  AggregationKind::VarP,
  };
  double t = std::trunc(x);
  if (t == 12) return AggregationKind::Median;
  if (t >= 101 && t <= 111) t -= 100;
  if (t >= 1 && t <= 11) return kByCode[static_cast<int>(t) - 1];
  return std::unexpected(CellError::Value);
}

FnExpected<AggregationKind> aggregation_by_name(std::string_view text) {
  std::string name = core::utf8::ascii_uppercase(core::utf8::trim(text));
  std::string_view n = name;
  if (n.starts_with("_XLFN.")) n.remove_prefix(6);
  struct Named {
    std::string_view name;
    AggregationKind kind;
  };
  static constexpr Named kNames[] = {
      {"SUM", AggregationKind::Sum},         {"AVERAGE", AggregationKind::Average}, {"COUNT", AggregationKind::Count},
      {"COUNTA", AggregationKind::CountA},   {"MAX", AggregationKind::Max},         {"MIN", AggregationKind::Min},
      {"PRODUCT", AggregationKind::Product}, {"MEDIAN", AggregationKind::Median},   {"STDEV", AggregationKind::StdevS},
      {"STDEV.S", AggregationKind::StdevS},  {"STDEVP", AggregationKind::StdevP},   {"STDEV.P", AggregationKind::StdevP},
      {"VAR", AggregationKind::VarS},        {"VAR.S", AggregationKind::VarS},      {"VARP", AggregationKind::VarP},
      {"VAR.P", AggregationKind::VarP},
  };
  for (const Named& e : kNames)
    if (e.name == n) return e.kind;
  return std::unexpected(CellError::Value);
}

Value aggregate_result(double x) {
  if (!std::isfinite(x)) return Value::error(CellError::Num);
  return Value::number(x == 0 ? 0.0 : x);
}

}  // namespace

FnExpected<AggregationKind> aggregation_from_value(const CallArg& arg) {
  const Value& v = scalar_of(arg.value);
  switch (v.kind()) {
    case ValueKind::Number: return aggregation_by_number(v.as_number());
    case ValueKind::Text: return aggregation_by_name(v.as_text());
    case ValueKind::Error: return std::unexpected(v.as_error());
    default: return std::unexpected(CellError::Value);
  }
}

Value aggregate_values(AggregationKind kind, std::span<const Value> values) {
  if (kind == AggregationKind::CountA) {
    auto n = std::count_if(values.begin(), values.end(), [](const Value& v) { return !v.is_empty(); });
    return Value::number(static_cast<double>(n));
  }
  std::vector<double> xs;
  for (const Value& v : values) {
    if (v.is_number()) xs.push_back(v.as_number());
    else if (v.is_error() && kind != AggregationKind::Count) return Value::error(v.as_error());
  }
  const double n = static_cast<double>(xs.size());
  double sum = 0;
  for (double x : xs) sum += x;
  auto squared_deviations = [&] {
    double mean = sum / n, ss = 0;
    for (double x : xs) ss += (x - mean) * (x - mean);
    return ss;
  };
  switch (kind) {
    case AggregationKind::Sum: return aggregate_result(sum);
    case AggregationKind::Average:
      if (xs.empty()) return Value::error(CellError::Div0);
      return aggregate_result(sum / n);
    case AggregationKind::Count: return Value::number(n);
    case AggregationKind::Max:
      return aggregate_result(xs.empty() ? 0.0 : *std::max_element(xs.begin(), xs.end()));
    case AggregationKind::Min:
      return aggregate_result(xs.empty() ? 0.0 : *std::min_element(xs.begin(), xs.end()));
    case AggregationKind::Product: {
      if (xs.empty()) return Value::number(0);
      double p = 1;
      for (double x : xs) p *= x;
      return aggregate_result(p);
    }
    case AggregationKind::Median: {
      if (xs.empty()) return Value::error(CellError::Num);
      std::sort(xs.begin(), xs.end());
      std::size_t m = xs.size() / 2;
      return aggregate_result(xs.size() % 2 ? xs[m] : (xs[m - 1] + xs[m]) / 2);
    }
    case AggregationKind::VarS:
    case AggregationKind::StdevS: {
      if (xs.size() < 2) return Value::error(CellError::Div0);
      double var = squared_deviations() / (n - 1);
      return aggregate_result(kind == AggregationKind::VarS ? var : std::sqrt(var));
    }
    case AggregationKind::VarP:
    case AggregationKind::StdevP: {
      if (xs.empty()) return Value::error(CellError::Div0);
      double var = squared_deviations() / n;
      return aggregate_result(kind == AggregationKind::VarP ? var : std::sqrt(var));
    }
    case AggregationKind::CountA: break;
  }
  return Value::error(CellError::Value);
}

FnExpected<GroupingInput> prepare_grouping(std::span<const core::Array* const> key_fields, const core::Array& values,
                                           bool header_mode_given, double header_mode, const core::Array* filter) {
  for (const core::Array* k : key_fields)
    if (k->rows != values.rows) return std::unexpected(CellError::Value);
  int mode = 0;
  if (header_mode_given) {
    double t = std::trunc(header_mode);
    if (!(t >= 0 && t <= 3)) return std::unexpected(CellError::Value);
    mode = static_cast<int>(t);
  } else if (values.rows > 1) {
    auto all_text = [&](std::uint64_t r) {
      for (std::uint64_t c = 0; c < values.cols; ++c)
        if (!values.at(r, c).is_text()) return false;
      return true;
    };
    if (all_text(0) && !all_text(1)) mode = 3;
  }
  const bool header_row = mode == 1 || mode == 3;
  GroupingInput in;
  in.show_headers = mode == 2 || mode == 3;

  std::uint64_t field = 0;
  for (const core::Array* k : key_fields) {
    for (std::uint64_t c = 0; c < k->cols; ++c) {
      ++field;
      if (header_row) in.key_labels.push_back(k->rows > 0 ? k->at(0, c) : Value());
      else in.key_labels.push_back(Value::text("Field " + core::numtext::format_int(static_cast<std::int64_t>(field))));
    }
  }
  for (std::uint64_t c = 0; c < values.cols; ++c) {
    if (header_row) in.value_labels.push_back(values.rows > 0 ? values.at(0, c) : Value());
    else in.value_labels.push_back(Value::text("Value " + core::numtext::format_int(static_cast<std::int64_t>(c + 1))));
  }

  for (std::uint64_t u = header_row ? 1 : 0; u < values.rows; ++u) {
    if (filter) {
      if (u >= filter->data.size()) continue;
      const Value& f = filter->data[u];
      if (f.is_empty()) continue;
      if (f.is_text()) return std::unexpected(CellError::Value);
      auto b = core::value_to_bool(f);
      if (!b) return std::unexpected(b.error());
      if (!*b) continue;
    }
    in.included_rows.push_back(u);
  }
  return in;
}

std::vector<std::vector<Value>> distinct_sorted_keys(const std::vector<std::vector<Value>>& keys, std::int64_t s) {
  std::vector<std::vector<Value>> distinct;
  std::unordered_set<std::string> seen;
  for (const auto& k : keys)
    if (seen.insert(group_key_text(k)).second) distinct.push_back(k);
  const std::size_t n = keys.empty() ? 0 : keys.front().size();
  const std::vector<int> ascending(n, 1);
  auto by_all = [&](const std::vector<Value>& a, const std::vector<Value>& b) {
    return compare_sort_keys(a, b, ascending) == core::Ordering::Less;
  };
  const std::uint64_t field = static_cast<std::uint64_t>(s < 0 ? -s : s);
  if (s != 0 && field <= n) {
    const int dir = s > 0 ? 1 : -1;
    std::stable_sort(distinct.begin(), distinct.end(), [&](const auto& a, const auto& b) {
      auto o = compare_sort_key(a[field - 1], b[field - 1], dir);
      if (o != core::Ordering::Equal) return o == core::Ordering::Less;
      return by_all(a, b);
    });
  } else {
    std::stable_sort(distinct.begin(), distinct.end(), by_all);
  }
  return distinct;
}

}  // namespace vorlane::functions
