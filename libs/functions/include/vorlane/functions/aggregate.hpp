#pragma once
// The aggregate behind SUBTOTAL and AGGREGATE: the evaluator chooses the values (hidden rows,
// nested subtotals, skipped errors) and hands them here with the function number.
#include <cstdint>
#include <expected>
#include <span>

#include "vorlane/core/value.hpp"

namespace vorlane::functions {

// Function numbers 1..19 (101..111 read as 1..11): AVERAGE, COUNT, COUNTA, MAX, MIN, PRODUCT,
// STDEV, STDEVP, SUM, VAR, VARP, MEDIAN, MODE, LARGE, SMALL, PERCENTILE.INC, QUARTILE.INC,
// PERCENTILE.EXC, QUARTILE.EXC. `k` is AGGREGATE's fourth argument (nullptr when absent),
// needed by 14..19. The first error among the values wins over everything else.
std::expected<double, core::CellError> aggregate_by_function_number(std::uint32_t code,
                                                                    std::span<const core::Value> values,
                                                                    const core::Value* k);
// SUBTOTAL's entry: the aggregate as a cell value (non-finite gives #NUM!, −0 gives 0).
core::Value subtotal_by_code(std::uint32_t code, std::span<const core::Value> values);
// AGGREGATE's entry, with its k (nullptr when absent).
core::Value aggregate_by_code(std::uint32_t code, std::span<const core::Value> values, const core::Value* k);

}  // namespace vorlane::functions
