#pragma once
// Values of cash-flow series: periodic (NPV, IRR, MIRR), dated (XNPV, XIRR) and a
// principal under a schedule of rates (FVSCHEDULE).
#include <expected>
#include <span>
#include <vector>

#include "vorlane/core/value.hpp"

namespace vorlane::functions::finance {

using core::CellError;
using Num = std::expected<double, CellError>;

Num npv(double rate, std::span<const double> values);

struct DatedFlows {
  std::vector<double> values;
  std::vector<double> dates;  // whole 1900-system serials; the first is the reference date
};
// Reads the values and dates arguments of XNPV and XIRR, each taken whole.
std::expected<DatedFlows, CellError> xnpv_inputs(const core::Value& values, const core::Value& dates);
Num xnpv(double rate, const DatedFlows& flows);

Num irr(std::span<const double> values, double guess);
Num xirr(const DatedFlows& flows, double guess);
Num mirr(std::span<const double> values, double finance_rate, double reinvest_rate);
// Elements of the schedule argument, arrays already expanded.
Num fvschedule(double principal, std::span<const core::Value> schedule);

}  // namespace vorlane::functions::finance
