// Additive Holt–Winters smoothing in error-correction form and its weight search.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "forecast/ets.hpp"

namespace vorlane::functions::ets {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// One pass of the recurrence; residuals are kept when asked for. The seasonal
// offsets are worked on in place, so callers pass a copy.
double smooth(std::span<const double> series, std::span<double> s, double& level, double& trend,
              const SmoothingParams& p, std::vector<double>* residuals) {
  const std::size_t m = s.size();
  const double gain = p.beta * p.alpha;
  double l = level;
  double b = trend;
  double sse = 0;
  std::size_t j = 0;
  for (std::size_t t = 0; t < series.size(); ++t) {
    const double l1 = l + b;
    const double forecast = m > 0 ? l1 + s[j] : l1;
    const double e = series[t] - forecast;
    if (m > 0) {
      s[j] = p.gamma * e + s[j];
      if (++j == m) j = 0;
    }
    l = p.alpha * e + l1;
    b = gain * e + b;
    sse = sse + e * e;
    if (residuals) residuals->push_back(e);
  }
  level = l;
  trend = b;
  return sse;
}

// Least-squares slope and intercept of y against x = x0, x0 + 1, ...
void line_fit(std::span<const double> y, double x0, double& slope, double& intercept) {
  const double n = static_cast<double>(y.size());
  double sx = 0;
  double sy = 0;
  for (std::size_t t = 0; t < y.size(); ++t) {
    sx += x0 + static_cast<double>(t);
    sy += y[t];
  }
  const double mx = sx / n;
  const double my = sy / n;
  double sxy = 0;
  double sxx = 0;
  for (std::size_t t = 0; t < y.size(); ++t) {
    const double dx = x0 + static_cast<double>(t) - mx;
    sxy += dx * (y[t] - my);
    sxx += dx * dx;
  }
  slope = sxx > 0 ? sxy / sxx : 0.0;
  intercept = my - mx * slope;
}

std::vector<double> initial_seasonal(std::span<const double> y, std::size_t m) {
  const std::size_t n = y.size();
  std::vector<double> bucket(m, 0.0);
  std::vector<std::size_t> count(m, 0);
  if (n >= 2 * m) {
    const std::size_t big_n = std::min(n, 4 * m);
    const std::size_t half = m / 2;
    std::vector<double> prefix(big_n + 1, 0.0);
    for (std::size_t i = 0; i < big_n; ++i) prefix[i + 1] = prefix[i] + y[i];
    const double dm = static_cast<double>(m);
    for (std::size_t c = half; c + half < big_n; ++c) {
      double average;
      if (m % 2 == 1) {
        average = (prefix[c + half + 1] - prefix[c - half]) / dm;
      } else {
        average = (0.5 * y[c - half] + (prefix[c + half] - prefix[c - half + 1]) + 0.5 * y[c + half]) / dm;
      }
      bucket[c % m] += y[c] - average;
      ++count[c % m];
    }
  } else {
    double slope = 0;
    double intercept = 0;
    line_fit(y, 0.0, slope, intercept);
    for (std::size_t t = 0; t < n; ++t) {
      bucket[t % m] += y[t] - (intercept + slope * static_cast<double>(t));
      ++count[t % m];
    }
  }
  double mean = 0;
  for (std::size_t j = 0; j < m; ++j) {
    bucket[j] = count[j] ? bucket[j] / static_cast<double>(count[j]) : 0.0;
    mean += bucket[j];
  }
  mean /= static_cast<double>(m);
  for (double& s : bucket) s -= mean;
  return bucket;
}

using Weights = std::array<double, 3>;

struct Vertex {
  Weights w{};
  double sum = kInf;
};

}  // namespace

double ets_additive_sse(std::span<const double> series, const SmoothingState& state, const SmoothingParams& params) {
  std::vector<double> s(state.seasonal);
  double level = state.level;
  double trend = state.trend;
  const double sse = smooth(series, s, level, trend, params, nullptr);
  return std::isfinite(sse) ? sse : kInf;
}

SmoothingState ets_initial_state(std::span<const double> values, std::size_t m) {
  SmoothingState state;
  if (m >= 2) state.seasonal = initial_seasonal(values, m);
  const std::size_t k = std::min<std::size_t>(values.size(), 10);
  std::vector<double> z(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k));
  if (m >= 2) {
    for (std::size_t t = 0; t < k; ++t) z[t] -= state.seasonal[t % m];
  }
  double trend = 0;
  double level = 0;
  line_fit(z, 1.0, trend, level);
  state.level = level;
  state.trend = trend;
  return state;
}

EtsModel fit_ets(std::span<const double> values, std::size_t season) {
  const std::size_t m = season >= 2 ? season : 0;
  const SmoothingState state = ets_initial_state(values, m);
  const bool seasonal = m > 0;
  const std::size_t dims = seasonal ? 3 : 2;

  std::vector<double> scratch(state.seasonal.size());
  auto clamp = [&](Weights w) {
    w[0] = std::clamp(w[0], 0.0, 1.0);
    w[1] = std::clamp(w[1], 0.0, 1.0);
    w[2] = seasonal ? std::clamp(w[2], 0.0, 1.0) : 0.0;
    return w;
  };
  auto evaluate = [&](const Weights& w) {
    std::copy(state.seasonal.begin(), state.seasonal.end(), scratch.begin());
    double level = state.level;
    double trend = state.trend;
    const double sse = smooth(values, scratch, level, trend, {w[0], w[1], w[2]}, nullptr);
    return std::isfinite(sse) ? sse : kInf;
  };

  // Coarse grid; the first of equal sums stays the best.
  static constexpr double kGrid[] = {0.05, 0.25, 0.5, 0.75, 0.95};
  Vertex best{{0.5, 0.1, seasonal ? 0.1 : 0.0}, kInf};
  for (double a : kGrid) {
    for (double b : kGrid) {
      if (seasonal) {
        for (double g : kGrid) {
          const double s = evaluate({a, b, g});
          if (s < best.sum) best = {{a, b, g}, s};
        }
      } else {
        const double s = evaluate({a, b, 0.0});
        if (s < best.sum) best = {{a, b, 0.0}, s};
      }
    }
  }

  // Nelder–Mead over the weights, every point clamped into the unit box.
  std::array<Vertex, 4> simplex{};
  simplex[0] = best;
  for (std::size_t d = 0; d < dims; ++d) {
    Weights w = best.w;
    w[d] += w[d] <= 0.5 ? 0.1 : -0.1;
    w = clamp(w);
    simplex[d + 1] = {w, evaluate(w)};
  }
  const std::size_t count = dims + 1;
  auto by_sum = [](const Vertex& x, const Vertex& y) { return x.sum < y.sum; };
  auto point = [&](const Weights& c, const Weights& worst, double f) {
    Weights w{};
    for (std::size_t d = 0; d < 3; ++d) w[d] = c[d] + f * (worst[d] - c[d]);
    w = clamp(w);
    return Vertex{w, evaluate(w)};
  };
  for (int iteration = 0; iteration < 400; ++iteration) {
    std::stable_sort(simplex.begin(), simplex.begin() + static_cast<std::ptrdiff_t>(count), by_sum);
    double spread = 0;
    for (std::size_t i = 1; i < count; ++i) {
      for (std::size_t d = 0; d < dims; ++d) spread = std::max(spread, std::fabs(simplex[i].w[d] - simplex[0].w[d]));
    }
    Vertex& worst = simplex[count - 1];
    if (std::fabs(worst.sum - simplex[0].sum) <= std::fabs(simplex[0].sum) * 1e-12 + 1e-300 || spread < 1e-7) break;
    Weights c{};
    for (std::size_t i = 0; i + 1 < count; ++i) {
      for (std::size_t d = 0; d < 3; ++d) c[d] += simplex[i].w[d];
    }
    for (double& x : c) x /= static_cast<double>(count - 1);
    const Vertex r = point(c, worst.w, -1.0);
    if (r.sum < simplex[0].sum) {
      const Vertex x = point(c, worst.w, -2.0);
      worst = x.sum < r.sum ? x : r;
    } else if (r.sum < simplex[count - 2].sum) {
      worst = r;
    } else {
      const Vertex k = point(c, worst.w, 0.5);
      if (k.sum < worst.sum) {
        worst = k;
      } else {
        for (std::size_t i = 1; i < count; ++i) {
          Weights w{};
          for (std::size_t d = 0; d < 3; ++d) w[d] = simplex[0].w[d] + 0.5 * (simplex[i].w[d] - simplex[0].w[d]);
          w = clamp(w);
          simplex[i] = {w, evaluate(w)};
        }
      }
    }
  }
  std::stable_sort(simplex.begin(), simplex.begin() + static_cast<std::ptrdiff_t>(count), by_sum);
  const Weights w = clamp(simplex[0].w);

  EtsModel model;
  model.alpha = w[0];
  model.beta = w[1];
  model.gamma = w[2];
  model.m = m;
  model.n = values.size();
  model.seasonal = state.seasonal;
  model.level = state.level;
  model.trend = state.trend;
  model.residuals.reserve(values.size());
  model.sse = smooth(values, model.seasonal, model.level, model.trend, {w[0], w[1], w[2]}, &model.residuals);
  return model;
}

}  // namespace vorlane::functions::ets
