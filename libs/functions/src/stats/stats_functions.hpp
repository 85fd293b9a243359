#pragma once
// Implementations of the statistical worksheet functions, one family per source file,
// joined into the statistical table by table_statistical.cpp.
#include <span>

#include "vorlane/core/value.hpp"
#include "vorlane/functions/function_entry.hpp"

namespace vorlane::functions::stats {

using Args = std::span<const CallArg>;
using core::Value;

#define VORLANE_STATS_FN(name) Value name(Args args, FunctionContext& ctx)

// Averages, spread, extremes and counts.
VORLANE_STATS_FN(fn_average);
VORLANE_STATS_FN(fn_averagea);
VORLANE_STATS_FN(fn_median);
VORLANE_STATS_FN(fn_mode_sngl);
VORLANE_STATS_FN(fn_mode_mult);
VORLANE_STATS_FN(fn_stdev_s);
VORLANE_STATS_FN(fn_stdev_p);
VORLANE_STATS_FN(fn_stdeva);
VORLANE_STATS_FN(fn_stdevpa);
VORLANE_STATS_FN(fn_var_s);
VORLANE_STATS_FN(fn_var_p);
VORLANE_STATS_FN(fn_vara);
VORLANE_STATS_FN(fn_varpa);
VORLANE_STATS_FN(fn_min);
VORLANE_STATS_FN(fn_mina);
VORLANE_STATS_FN(fn_max);
VORLANE_STATS_FN(fn_maxa);
VORLANE_STATS_FN(fn_count);
VORLANE_STATS_FN(fn_counta);
VORLANE_STATS_FN(fn_countblank);

// Deviation, shape and frequency.
VORLANE_STATS_FN(fn_devsq);
VORLANE_STATS_FN(fn_avedev);
VORLANE_STATS_FN(fn_geomean);
VORLANE_STATS_FN(fn_harmean);
VORLANE_STATS_FN(fn_trimmean);
VORLANE_STATS_FN(fn_kurt);
VORLANE_STATS_FN(fn_skew);
VORLANE_STATS_FN(fn_skew_p);
VORLANE_STATS_FN(fn_standardize);
VORLANE_STATS_FN(fn_frequency);

// Ranks, percentiles and quartiles.
VORLANE_STATS_FN(fn_large);
VORLANE_STATS_FN(fn_small);
VORLANE_STATS_FN(fn_rank_eq);
VORLANE_STATS_FN(fn_rank_avg);
VORLANE_STATS_FN(fn_percentile_inc);
VORLANE_STATS_FN(fn_percentile_exc);
VORLANE_STATS_FN(fn_quartile_inc);
VORLANE_STATS_FN(fn_quartile_exc);
VORLANE_STATS_FN(fn_percentrank_inc);
VORLANE_STATS_FN(fn_percentrank_exc);
VORLANE_STATS_FN(fn_prob);

// Correlation, covariance and linear forecast.
VORLANE_STATS_FN(fn_correl);
VORLANE_STATS_FN(fn_rsq);
VORLANE_STATS_FN(fn_slope);
VORLANE_STATS_FN(fn_intercept);
VORLANE_STATS_FN(fn_steyx);
VORLANE_STATS_FN(fn_forecast_linear);
VORLANE_STATS_FN(fn_covariance_p);
VORLANE_STATS_FN(fn_covariance_s);

// Normal family.
VORLANE_STATS_FN(fn_norm_dist);
VORLANE_STATS_FN(fn_norm_inv);
VORLANE_STATS_FN(fn_norm_s_dist);
VORLANE_STATS_FN(fn_norm_s_inv);
VORLANE_STATS_FN(fn_lognorm_dist);
VORLANE_STATS_FN(fn_lognorm_inv);
VORLANE_STATS_FN(fn_phi);
VORLANE_STATS_FN(fn_gauss);
VORLANE_STATS_FN(fn_fisher);
VORLANE_STATS_FN(fn_fisherinv);
VORLANE_STATS_FN(fn_confidence_norm);
VORLANE_STATS_FN(fn_confidence_t);

// Linear and exponential regression.
VORLANE_STATS_FN(fn_trend);
VORLANE_STATS_FN(fn_growth);
VORLANE_STATS_FN(fn_linest);
VORLANE_STATS_FN(fn_logest);

// Student t, chi-square and F.
VORLANE_STATS_FN(fn_t_dist);
VORLANE_STATS_FN(fn_t_dist_2t);
VORLANE_STATS_FN(fn_t_dist_rt);
VORLANE_STATS_FN(fn_tdist);
VORLANE_STATS_FN(fn_t_inv);
VORLANE_STATS_FN(fn_t_inv_2t);
VORLANE_STATS_FN(fn_chisq_dist);
VORLANE_STATS_FN(fn_chisq_dist_rt);
VORLANE_STATS_FN(fn_chisq_inv);
VORLANE_STATS_FN(fn_chisq_inv_rt);
VORLANE_STATS_FN(fn_f_dist);
VORLANE_STATS_FN(fn_f_dist_rt);
VORLANE_STATS_FN(fn_f_inv);
VORLANE_STATS_FN(fn_f_inv_rt);

// Gamma, beta, exponential and Weibull.
VORLANE_STATS_FN(fn_gamma);
VORLANE_STATS_FN(fn_gamma_dist);
VORLANE_STATS_FN(fn_gamma_inv);
VORLANE_STATS_FN(fn_gammaln);
VORLANE_STATS_FN(fn_beta_dist);
VORLANE_STATS_FN(fn_betadist);
VORLANE_STATS_FN(fn_beta_inv);
VORLANE_STATS_FN(fn_expon_dist);
VORLANE_STATS_FN(fn_weibull_dist);

// Discrete distributions.
VORLANE_STATS_FN(fn_binom_dist);
VORLANE_STATS_FN(fn_binom_dist_range);
VORLANE_STATS_FN(fn_binom_inv);
VORLANE_STATS_FN(fn_poisson_dist);
VORLANE_STATS_FN(fn_hypgeom_dist);
VORLANE_STATS_FN(fn_negbinom_dist);

// Hypothesis tests.
VORLANE_STATS_FN(fn_t_test);
VORLANE_STATS_FN(fn_chisq_test);
VORLANE_STATS_FN(fn_f_test);
VORLANE_STATS_FN(fn_z_test);

#undef VORLANE_STATS_FN

}  // namespace vorlane::functions::stats
