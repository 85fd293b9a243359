#pragma once
// Numeric cores of the math functions that other families reuse.
#include <cstdint>

#include "vorlane/functions/args.hpp"

namespace vorlane::functions {

// ROUNDUP (away set), ROUNDDOWN and TRUNC (away clear): x cut at `digits`
// decimals (negative: left of the point), after a 15-digit cleanup so that
// binary noise never decides (ROUNDUP(0.1+0.2, 1) is 0.3). Returns x itself
// when it cannot be scaled (zero, non-finite, or a scaled value from 1e17 up).
double round_directed(double x, std::int64_t digits, bool away) noexcept;

// The binomial coefficient C(n, k) for whole n, k with 0 <= k <= n: exact by a
// multiplicative loop (rounded to a whole number below 9e15), through
// log-gamma when the smaller index exceeds 10,000,000. Overflow gives #NUM!.
FnExpected<double> binomial_coefficient(double n, double k) noexcept;

}  // namespace vorlane::functions
