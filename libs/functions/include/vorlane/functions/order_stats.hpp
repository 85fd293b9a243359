#pragma once
// Order statistics and sample kernels shared by the descriptive worksheet functions and by
// SUBTOTAL/AGGREGATE, so that both give the same answers: percentiles, quartiles, the k-th
// value, the median, the modes, the sample variance, the percent rank, and the collectors of
// paired numbers and of MODE's numbers.
#include <expected>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "vorlane/core/value.hpp"
#include "vorlane/functions/function_entry.hpp"

namespace vorlane::functions {

using NumberOutcome = std::expected<double, core::CellError>;

// Sorts ascending in IEEE total order (−0 before +0): insertion sort up to 20 values.
void sort_numbers(std::span<double> xs) noexcept;
// Sorts ascending, keeping equal values in their order (stable).
void stable_sort_numbers(std::span<double> xs);

// The kernels below that take a list by value own it and sort it in place.
// Inclusive percentile: the value at rank p·(n − 1); #NUM! for an empty list or p outside [0, 1].
NumberOutcome percentile_inclusive(std::vector<double> list, double p);
// Exclusive percentile: the value at rank p·(n + 1) − 1; #NUM! unless 0 < p < 1 and the rank fits.
NumberOutcome percentile_exclusive(std::vector<double> list, double p);
// Quartile q (truncated, 0..4) by the inclusive percentile.
NumberOutcome quartile_inclusive(std::vector<double> list, double q);
// Quartile q (truncated, 1..3) by the exclusive percentile.
NumberOutcome quartile_exclusive(std::vector<double> list, double q);
// The ceiling(k)-th largest (largest = true) or smallest value; #NUM! when k is out of range.
NumberOutcome kth_value(std::vector<double> list, double k, bool largest);
// The median; #NUM! for an empty list. The mean of two huge middle values does not overflow.
NumberOutcome median_of(std::vector<double> list);

// The values that occur most often (when that count is above 1), in order of first appearance;
// −0 and +0 are one value. Sorts a copy of the numbers, so large inputs are not quadratic.
std::vector<double> mode_values(std::span<const double> numbers);
// The first of mode_values; #N/A when there is none.
NumberOutcome mode_single(std::span<const double> numbers);
// Σ(x − mean)²/(n − 1), two-pass; #DIV/0! for fewer than two numbers.
NumberOutcome sample_variance(std::span<const double> numbers);

// The rank fraction of x among an ascending list of `count` (N) values: with c the count of
// values strictly below x, (c + 1)/(N + 1) in the exclusive form; c/(N − 1) in the inclusive
// form (1 when N <= 1).
double percent_rank_of(std::span<const double> sorted, bool exclusive, double count, double x) noexcept;

// Two number lists of equal length, the pairs of a two-array function.
struct PairedNumbers {
  std::vector<double> x;
  std::vector<double> y;
};

// Pairs two arguments element by element in row-major order (a non-array is a list of one):
// #N/A when the element counts differ; at each position an error of the first, then of the
// second, stops the walk; positions where both are numbers give a pair, all others are skipped.
std::expected<PairedNumbers, core::CellError> paired_numbers(const core::Value& first, const core::Value& second);
// The same over the call arguments at positions i and j; #VALUE! when either is missing.
std::expected<PairedNumbers, core::CellError> paired_numbers(std::span<const CallArg> args, std::size_t i,
                                                             std::size_t j);

// The numbers of MODE and its kin, argument by argument: an Empty argument is #VALUE!, numbers
// are taken, texts and booleans skipped, an error stops; arrays give their numbers (an error
// element stops, other kinds are skipped).
std::expected<std::vector<double>, core::CellError> mode_numbers(std::span<const core::Value> args);
std::expected<std::vector<double>, core::CellError> mode_numbers(std::span<const CallArg> args);
// One argument's step of mode_numbers: appends its numbers, or gives the error that stops.
std::optional<core::CellError> append_mode_numbers(const core::Value& arg, std::vector<double>& out);

}  // namespace vorlane::functions
