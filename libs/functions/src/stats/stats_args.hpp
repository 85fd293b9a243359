#pragma once
// Reading helpers shared by the statistical families.
#include <cmath>
#include <cstddef>
#include <optional>

#include "vorlane/functions/args.hpp"

namespace vorlane::functions::stats {

// Reads the numbers at positions [first, first + N) into out, in order; the first failure is
// returned before any later position is read.
template <std::size_t N>
std::optional<core::CellError> read_numbers(std::span<const CallArg> args, double (&out)[N], std::size_t first = 0) {
  for (std::size_t i = 0; i < N; ++i) {
    auto x = arg_number(args, first + i);
    if (!x) return x.error();
    out[i] = *x;
  }
  return std::nullopt;
}

// A count argument: the number truncated toward zero.
inline FnExpected<double> arg_count(std::span<const CallArg> args, std::size_t i) {
  auto x = arg_number(args, i);
  if (!x) return x;
  return std::trunc(*x);
}

}  // namespace vorlane::functions::stats
