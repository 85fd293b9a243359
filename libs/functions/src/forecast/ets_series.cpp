// From a range of values and a range of timeline points to an evenly spaced series:
// pairing, placing on step positions, aggregation, filling and season detection.
#include <algorithm>
#include <cmath>

#include "forecast/ets.hpp"

namespace vorlane::functions::ets {

namespace {

using core::CellError;
using core::Value;

struct Point {
  double time;
  double value;
  bool missing;
};

// Rounds half away from zero, as positions are rounded to slots.
double round_position(double p) noexcept { return std::round(p); }

}  // namespace

std::optional<double> aggregate_slot(std::vector<double>& present, AggregationKind kind) {
  const std::size_t k = present.size();
  if (kind == AggregationKind::Count || kind == AggregationKind::CountA) return static_cast<double>(k);
  if (k == 0) return std::nullopt;
  switch (kind) {
    case AggregationKind::Max: return *std::max_element(present.begin(), present.end());
    case AggregationKind::Min: return *std::min_element(present.begin(), present.end());
    case AggregationKind::Median: {
      std::sort(present.begin(), present.end());
      if (k % 2 == 1) return present[k / 2];
      return (present[k / 2 - 1] + present[k / 2]) / 2.0;
    }
    default: break;
  }
  double sum = 0;
  for (double v : present) sum += v;
  return kind == AggregationKind::Sum ? sum : sum / static_cast<double>(k);
}

void interpolate_missing(std::vector<std::optional<double>>& slots) {
  const std::size_t n = slots.size();
  std::size_t i = 0;
  std::optional<std::size_t> previous;
  while (i < n) {
    if (slots[i]) {
      previous = i;
      ++i;
      continue;
    }
    std::size_t next = i;
    while (next < n && !slots[next]) ++next;
    for (std::size_t k = i; k < next; ++k) {
      if (!previous && next < n) {
        slots[k] = *slots[next];
      } else if (previous && next == n) {
        slots[k] = *slots[*previous];
      } else if (previous) {
        const double a = *slots[*previous];
        const double b = *slots[next];
        slots[k] = a + static_cast<double>(k - *previous) * (b - a) / static_cast<double>(next - *previous);
      }
    }
    i = next;
  }
}

std::size_t detect_season(std::span<const double> y) {
  const std::size_t n = y.size();
  if (n < 4) return 0;
  const double dn = static_cast<double>(n);
  double st = 0;
  double sy = 0;
  for (std::size_t t = 0; t < n; ++t) {
    st += static_cast<double>(t);
    sy += y[t];
  }
  const double mt = st / dn;
  const double my = sy / dn;
  double stt = 0;
  double sty = 0;
  for (std::size_t t = 0; t < n; ++t) {
    const double dt = static_cast<double>(t) - mt;
    sty += dt * (y[t] - my);
    stt += dt * dt;
  }
  const double slope = stt > 0 ? sty / stt : 0.0;
  const double intercept = my - mt * slope;
  constexpr std::size_t kBlock = 16;
  std::vector<double> r(n + kBlock, 0.0);  // zero padding for the lag blocks below
  double ss = 0;
  double syy = 0;
  for (std::size_t t = 0; t < n; ++t) {
    r[t] = y[t] - (intercept + slope * static_cast<double>(t));
    ss += r[t] * r[t];
    syy += y[t] * y[t];
  }
  if (!std::isfinite(ss) || ss <= std::max(syy, 2.2250738585072014e-308) * 1e-20) return 0;

  const std::size_t max_lag = std::min<std::size_t>(n / 2, 8760);
  const std::size_t last_lag = std::min(n - 1, max_lag + 1);
  std::vector<double> acf(last_lag + 1);
  // Lags in blocks: each lag's sum still runs over t in order (the same rounding as one
  // lag at a time), while the block's independent sums vectorise.
  for (std::size_t k0 = 0; k0 <= last_lag; k0 += kBlock) {
    const std::size_t width = std::min(kBlock, last_lag + 1 - k0);
    double sums[kBlock] = {};
    const std::size_t common = n - (k0 + width - 1);  // t below this serves every lag of the block
    for (std::size_t t = 0; t < common; ++t) {
      const double rt = r[t];
      const double* b = r.data() + t + k0;
      for (std::size_t j = 0; j < kBlock; ++j) sums[j] += rt * b[j];
    }
    for (std::size_t j = 0; j < width; ++j) {
      for (std::size_t t = common; t + k0 + j < n; ++t) sums[j] += r[t] * r[t + k0 + j];
      acf[k0 + j] = sums[j] / ss;
    }
  }
  double threshold = 2.0 / std::sqrt(dn);
  std::size_t result = 0;
  for (std::size_t lag = 2; lag <= last_lag && lag <= max_lag; ++lag) {
    const bool above_next = lag + 1 > last_lag || acf[lag] >= acf[lag + 1];
    if (acf[lag] > acf[lag - 1] && above_next && acf[lag] > threshold) {
      result = lag;
      threshold = acf[lag];
    }
  }
  return result;
}

FnExpected<EtsSeries> build_ets_series(std::span<const CallArg> args, FunctionContext& ctx, std::size_t values_index,
                                       std::size_t timeline_index, const EtsOptions& options) {
  static const Value kEmpty;
  const auto values_arr = value_as_array(values_index < args.size() ? args[values_index].value : kEmpty);
  const auto times_arr = value_as_array(timeline_index < args.size() ? args[timeline_index].value : kEmpty);
  const auto& vs = values_arr->data;
  const auto& ts = times_arr->data;
  if (vs.size() != ts.size()) return std::unexpected(CellError::NA);
  if (vs.size() > kMaxEtsPoints) return std::unexpected(CellError::Num);

  std::vector<Point> points;
  points.reserve(vs.size());
  for (std::size_t i = 0; i < vs.size(); ++i) {
    const Value& v = vs[i];
    const Value& t = ts[i];
    if (t.is_error()) return std::unexpected(t.as_error());
    if (v.is_empty() && t.is_empty()) continue;
    if (t.is_number() && !std::isfinite(t.as_number())) return std::unexpected(CellError::Value);
    if (v.is_empty() && t.is_number()) {
      points.push_back({t.as_number(), 0.0, true});
    } else if (v.is_number() && t.is_number()) {
      points.push_back({t.as_number(), v.as_number(), false});
    } else if (v.is_error()) {
      return std::unexpected(v.as_error());
    } else {
      return std::unexpected(CellError::Value);
    }
  }
  std::stable_sort(points.begin(), points.end(), [](const Point& a, const Point& b) { return a.time < b.time; });

  std::vector<double> distinct;
  distinct.reserve(points.size());
  for (const Point& p : points) {
    if (distinct.empty() || distinct.back() != p.time) distinct.push_back(p.time);
  }
  if (distinct.size() < 2) return std::unexpected(CellError::Num);
  auto timeline = detect_timeline(distinct, ctx.date1904());
  if (!timeline) return std::unexpected(timeline.error());

  const auto last = timeline_position(*timeline, distinct.back());
  if (!last) return std::unexpected(CellError::Num);
  const double p_last = round_position(*last);
  if (!(p_last >= 1) || p_last >= static_cast<double>(kMaxEtsPoints)) return std::unexpected(CellError::Num);
  const std::size_t n = static_cast<std::size_t>(p_last) + 1;

  std::vector<std::optional<double>> slots(n);
  std::vector<double> group;
  std::size_t group_slot = 0;
  bool in_group = false;
  for (const Point& p : points) {
    const auto pos = timeline_position(*timeline, p.time);
    if (!pos) return std::unexpected(CellError::Num);
    const double slot = round_position(*pos);
    if (!(slot >= 0) || slot >= static_cast<double>(n)) return std::unexpected(CellError::Num);
    const auto s = static_cast<std::size_t>(slot);
    if (in_group && s != group_slot) {
      slots[group_slot] = aggregate_slot(group, options.aggregation);
      group.clear();
    }
    group_slot = s;
    in_group = true;
    if (!p.missing) group.push_back(p.value);
  }
  if (in_group) slots[group_slot] = aggregate_slot(group, options.aggregation);

  std::size_t present = 0;
  for (const auto& s : slots) present += s.has_value();
  if (present == 0 || static_cast<double>(n - present) > 0.3 * static_cast<double>(n))
    return std::unexpected(CellError::Num);

  if (options.fill == FillMissing::Interpolate) {
    interpolate_missing(slots);
  } else {
    for (auto& s : slots) {
      if (!s) s = 0.0;
    }
  }

  EtsSeries series;
  series.values.reserve(n);
  for (const auto& s : slots) series.values.push_back(*s);
  series.timeline = *timeline;
  switch (options.season_mode) {
    case SeasonMode::Fixed: series.season = options.season_length; break;
    case SeasonMode::None: series.season = 0; break;
    case SeasonMode::Auto: series.season = n < 4 ? 0 : detect_season(series.values); break;
  }
  series.step_size = timeline->kind == EtsTimelineKind::Numeric
                         ? timeline->step
                         : (distinct.back() - distinct.front()) / static_cast<double>(n - 1);
  return series;
}

FnExpected<EtsOptions> read_ets_options(std::span<const CallArg> args, std::optional<std::size_t> season_index,
                                        std::size_t completion_index, std::size_t aggregation_index) {
  // A given option as its truncated code; none when absent.
  auto code = [&](std::size_t i) -> FnExpected<std::optional<double>> {
    if (!arg_given(args, i)) return std::optional<double>{};
    auto x = arg_number(args, i);
    if (!x) return std::unexpected(x.error());
    if (!std::isfinite(*x)) return std::unexpected(CellError::Num);
    return std::optional<double>{std::trunc(*x)};
  };
  EtsOptions options;
  if (season_index) {
    auto c = code(*season_index);
    if (!c) return std::unexpected(c.error());
    if (*c) {
      const double s = **c;
      if (s == 1) {
        options.season_mode = SeasonMode::Auto;
      } else if (s == 0) {
        options.season_mode = SeasonMode::None;
      } else if (s >= 2 && s <= 8760) {
        options.season_mode = SeasonMode::Fixed;
        options.season_length = static_cast<std::size_t>(s);
      } else {
        return std::unexpected(CellError::Num);
      }
    }
  }
  {
    auto c = code(completion_index);
    if (!c) return std::unexpected(c.error());
    if (*c) {
      if (**c == 1) {
        options.fill = FillMissing::Interpolate;
      } else if (**c == 0) {
        options.fill = FillMissing::Zeros;
      } else {
        return std::unexpected(CellError::Num);
      }
    }
  }
  {
    auto c = code(aggregation_index);
    if (!c) return std::unexpected(c.error());
    if (*c) {
      const double a = **c;
      if (!(a >= 0 && a <= 7)) return std::unexpected(CellError::Num);
      static constexpr AggregationKind kKinds[] = {AggregationKind::Average, AggregationKind::Average,
                                                   AggregationKind::Count,   AggregationKind::CountA,
                                                   AggregationKind::Max,     AggregationKind::Median,
                                                   AggregationKind::Min,     AggregationKind::Sum};
      options.aggregation = kKinds[static_cast<std::size_t>(a)];
    }
  }
  return options;
}

}  // namespace vorlane::functions::ets
