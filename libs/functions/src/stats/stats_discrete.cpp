// Binomial, Poisson, hypergeometric and negative binomial probabilities.
#include <algorithm>
#include <cmath>

#include "stats/stats_args.hpp"
#include "stats/stats_functions.hpp"
#include "vorlane/functions/distributions.hpp"
#include "vorlane/functions/gamma_beta.hpp"

namespace vorlane::functions::stats {

using core::CellError;

namespace {

bool is_probability(double p) { return p >= 0.0 && p <= 1.0; }

}  // namespace

Value fn_binom_dist(Args args, FunctionContext&) {
  auto s = arg_count(args, 0);
  if (!s) return result_to_value(s.error());
  auto trials = arg_count(args, 1);
  if (!trials) return result_to_value(trials.error());
  auto p = arg_number(args, 2);
  if (!p) return result_to_value(p.error());
  auto cumulative = arg_bool(args, 3);
  if (!cumulative) return result_to_value(cumulative.error());
  if (*s < 0.0 || *s > *trials || !is_probability(*p)) return result_to_value(CellError::Num);
  return number_result(*cumulative ? binomial_cdf(*s, *trials, *p) : binomial_pmf(*s, *trials, *p));
}

Value fn_binom_dist_range(Args args, FunctionContext&) {
  auto trials = arg_count(args, 0);
  if (!trials) return result_to_value(trials.error());
  auto p = arg_number(args, 1);
  if (!p) return result_to_value(p.error());
  auto s1 = arg_count(args, 2);
  if (!s1) return result_to_value(s1.error());
  double s2 = *s1;
  if (arg_given(args, 3)) {
    auto v = arg_count(args, 3);
    if (!v) return result_to_value(v.error());
    s2 = *v;
  }
  const double n = *trials;
  if (!(n >= 0.0 && n <= 1e15) || !(s2 <= n) || !(*s1 <= n) || !is_probability(*p) || !(*s1 >= 0.0) || !(*s1 <= s2)) {
    return result_to_value(CellError::Num);
  }
  if (s2 - *s1 > 10000.0) return number_result(binomial_cdf(s2, n, *p) - binomial_cdf(*s1 - 1.0, n, *p));
  double sum = 0.0;
  if (*p == 0.0) {
    sum = *s1 == 0.0 ? 1.0 : 0.0;
  } else if (*p == 1.0) {
    sum = (*s1 <= n && n <= s2) ? 1.0 : 0.0;
  } else {
    const double ln_p = std::log(*p);
    const double ln_q = std::log(1.0 - *p);
    for (double k = *s1; k <= s2; k += 1.0) {
      sum += std::exp((n - k) * ln_q + k * ln_p + ln_gamma(n + 1.0) - ln_gamma(k + 1.0) - ln_gamma(n - k + 1.0));
    }
  }
  return number_result(sum);
}

Value fn_binom_inv(Args args, FunctionContext&) {
  auto trials = arg_count(args, 0);
  if (!trials) return result_to_value(trials.error());
  auto p = arg_number(args, 1);
  if (!p) return result_to_value(p.error());
  auto alpha = arg_number(args, 2);
  if (!alpha) return result_to_value(alpha.error());
  if (*trials < 0.0 || !is_probability(*p) || !is_probability(*alpha)) return result_to_value(CellError::Num);
  if (binomial_cdf(0.0, *trials, *p) >= *alpha) return number_result(0.0);
  double hi = *trials;
  double lo = 0.0;
  while (hi - lo > 1.0) {
    const double mid = std::floor((hi + lo) / 2.0);
    if (binomial_cdf(mid, *trials, *p) >= *alpha) {
      hi = mid;
    } else {
      lo = mid;
    }
  }
  return number_result(hi);
}

Value fn_poisson_dist(Args args, FunctionContext&) {
  auto x = arg_count(args, 0);
  if (!x) return result_to_value(x.error());
  auto mean = arg_number(args, 1);
  if (!mean) return result_to_value(mean.error());
  auto cumulative = arg_bool(args, 2);
  if (!cumulative) return result_to_value(cumulative.error());
  const double k = *x;
  const double m = *mean;
  if (k < 0.0 || m < 0.0) return result_to_value(CellError::Num);
  if (*cumulative) {
    if (m == 0.0) return number_result(1.0);
    if (k > 1000.0) return number_result(gamma_q(k + 1.0, m));
    const double ln_m = std::log(m);
    double sum = 0.0;
    for (double i = 0.0; i <= k; i += 1.0) sum += std::exp(i * ln_m - m - ln_gamma(i + 1.0));
    return number_result(std::min(sum, 1.0));
  }
  if (m == 0.0) return number_result(k == 0.0 ? 1.0 : 0.0);
  return number_result(std::exp(k * std::log(m) - m - ln_gamma(k + 1.0)));
}

Value fn_hypgeom_dist(Args args, FunctionContext&) {
  double v[4];
  for (std::size_t i = 0; i < 4; ++i) {
    auto c = arg_count(args, i);
    if (!c) return result_to_value(c.error());
    v[i] = *c;
  }
  bool cumulative = false;
  if (args.size() >= 5) {
    auto c = arg_bool(args, 4);
    if (!c) return result_to_value(c.error());
    cumulative = *c;
  }
  const auto [x, sample, successes, population] = v;
  if (!(x <= std::min(sample, successes)) || !(successes <= population) || !(sample <= population) || !(x >= 0.0) ||
      !(sample > 0.0) || !(successes > 0.0) || !(population > 0.0)) {
    return result_to_value(CellError::Num);
  }
  const double lo = std::max(0.0, sample - population + successes);
  if (x < lo) return result_to_value(CellError::Num);
  auto pmf = [&](double k) { return hypergeometric_pmf(k, successes, population, sample); };
  if (!cumulative) return number_result(pmf(x));
  if (x - lo > 1'000'000.0 || lo + 1.0 == lo) return result_to_value(CellError::Num);
  double sum = 0.0;
  for (double k = lo; k <= x; k += 1.0) sum += pmf(k);
  return number_result(std::min(sum, 1.0));
}

Value fn_negbinom_dist(Args args, FunctionContext&) {
  auto f = arg_count(args, 0);
  if (!f) return result_to_value(f.error());
  auto s = arg_count(args, 1);
  if (!s) return result_to_value(s.error());
  auto p = arg_number(args, 2);
  if (!p) return result_to_value(p.error());
  bool cumulative = false;
  if (args.size() >= 4) {
    auto c = arg_bool(args, 3);
    if (!c) return result_to_value(c.error());
    cumulative = *c;
  }
  if (*f < 0.0 || *s < 1.0 || !is_probability(*p)) return result_to_value(CellError::Num);
  if (cumulative) {
    if (*p == 0.0) return number_result(0.0);
    return number_result(beta_regularized(*p, *s, *f + 1.0));
  }
  if (*p > 0.0 && *p < 1.0) {
    return number_result(
        std::exp(ln_binomial(*f + *s - 1.0, *s - 1.0) + *s * std::log(*p) + *f * std::log(1.0 - *p)));
  }
  return number_result(*f == 0.0 && *p == 1.0 ? 1.0 : 0.0);
}

}  // namespace vorlane::functions::stats
