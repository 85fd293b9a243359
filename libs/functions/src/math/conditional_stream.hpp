#pragma once
// The conditional aggregates over range arguments that arrive as cell areas:
// the same selections as the conditional cores, walking stored cells only.
#include <cstdint>
#include <limits>
#include <optional>

#include "vorlane/functions/args.hpp"

namespace vorlane::functions::math {

// The selected numbers, folded as they are met (in row order).
struct Selection {
  double sum = 0;
  std::uint64_t count = 0;
  double max = -std::numeric_limits<double>::infinity();
  double min = std::numeric_limits<double>::infinity();
  void add(double x) noexcept {
    sum += x;
    ++count;
    if (x > max) max = x;
    if (x < min) min = x;
  }
};

// Each answers none when no range argument of the call arrives as an area
// (the caller then takes the array road).
std::optional<FnExpected<Selection>> streamed_sumif(std::span<const CallArg> args, FunctionContext& ctx);
std::optional<FnExpected<Selection>> streamed_ifs(std::span<const CallArg> args, FunctionContext& ctx);
std::optional<FnExpected<double>> streamed_countif(std::span<const CallArg> args, FunctionContext& ctx);
std::optional<FnExpected<double>> streamed_countifs(std::span<const CallArg> args, FunctionContext& ctx);

}  // namespace vorlane::functions::math
