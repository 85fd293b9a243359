#pragma once
// Numeric and value lists the analysis tools, the solver and the what-if tools
// build before they compute: identity rows, histogram bins, paired
// differences, the simplex's columns, and values read off the sheets.
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "vorlane/core/refs.hpp"
#include "vorlane/core/value.hpp"
#include "vorlane/engine/recalc.hpp"
#include "vorlane/model/sheet.hpp"
#include "vorlane/model/workbook.hpp"

namespace vorlane::engine {

// Rows first..last-1 of the n-by-n identity matrix.
std::vector<std::vector<double>> identity_matrix_rows(std::size_t n, std::size_t first, std::size_t last);

// bins + 1 edges, edge i = (i * (max - min)) / bins + min.
std::vector<double> histogram_bin_edges(double min, double max, std::size_t bins);

// (label, count) rows: each edge with the next count, then `more` with the
// count after that, until labels or counts run out. An edge that is not finite
// becomes #NUM!, a negative zero becomes zero.
std::vector<std::pair<core::Value, std::uint64_t>> histogram_rows(std::span<const double> edges,
                                                                  const core::Value& more,
                                                                  std::span<const std::uint64_t> counts);

// x[i] - y[i] for i in [first, last), stopping where a list ends.
std::vector<double> paired_differences(std::span<const double> x, std::span<const double> y, std::size_t first,
                                       std::size_t last);

// Every coefficient with its sign flipped (a maximisation handed to a minimiser).
std::vector<double> negated_coefficients(std::span<const double> c);

// Per column i in [first, last): false exactly for the artificial columns,
// which follow the decision and slack columns and come before `columns`.
std::vector<bool> simplex_column_mask(std::size_t variables, std::size_t slacks, std::size_t columns,
                                      std::size_t first, std::size_t last);

// Group k of an analysis input of `length` cells from the corner (top, left):
// by rows, row top + k read rightwards; by columns, column left + k read downwards.
// Positions past the sheet's edge read Empty.
std::vector<core::Value> analysis_group_values(const model::Sheet& sheet, core::CellRef corner, bool by_rows,
                                               std::uint32_t k, std::uint32_t length);

// The value shown at each (sheet, row, column); Empty for a sheet index past the last.
std::vector<core::Value> what_if_output_values(const model::Workbook& wb, std::span<const CellKey> cells);

}  // namespace vorlane::engine
