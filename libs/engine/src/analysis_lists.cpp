#include "vorlane/engine/analysis_lists.hpp"

#include <algorithm>
#include <cmath>

namespace vorlane::engine {

namespace {

constexpr std::uint64_t kRows = 1'048'576;
constexpr std::uint64_t kCols = 16'384;

core::Value value_at(const model::Sheet& sheet, std::uint64_t row, std::uint64_t col) {
  if (row >= kRows || col >= kCols) return {};
  return model::sheet_value_at(sheet, std::uint32_t(row), std::uint32_t(col));
}

}  // namespace

std::vector<std::vector<double>> identity_matrix_rows(std::size_t n, std::size_t first, std::size_t last) {
  std::vector<std::vector<double>> out;
  for (std::size_t r = first; r < last; ++r) {
    std::vector<double> row(n, 0.0);
    if (r < n) row[r] = 1.0;
    out.push_back(std::move(row));
  }
  return out;
}

std::vector<double> histogram_bin_edges(double min, double max, std::size_t bins) {
  std::vector<double> out;
  out.reserve(bins + 1);
  for (std::size_t i = 0; i <= bins; ++i) out.push_back((double(i) * (max - min)) / double(bins) + min);
  return out;
}

std::vector<std::pair<core::Value, std::uint64_t>> histogram_rows(std::span<const double> edges,
                                                                  const core::Value& more,
                                                                  std::span<const std::uint64_t> counts) {
  std::vector<std::pair<core::Value, std::uint64_t>> out;
  const std::size_t n = std::min(edges.size() + 1, counts.size());
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    if (i == edges.size()) {
      out.emplace_back(more, counts[i]);
      break;
    }
    const double e = edges[i];
    core::Value label = std::isfinite(e) ? core::Value::number(e == 0 ? 0.0 : e) : core::Value::error(core::CellError::Num);
    out.emplace_back(std::move(label), counts[i]);
  }
  return out;
}

std::vector<double> paired_differences(std::span<const double> x, std::span<const double> y, std::size_t first,
                                       std::size_t last) {
  std::vector<double> out;
  last = std::min({last, x.size(), y.size()});
  for (std::size_t i = first; i < last; ++i) out.push_back(x[i] - y[i]);
  return out;
}

std::vector<double> negated_coefficients(std::span<const double> c) {
  std::vector<double> out;
  out.reserve(c.size());
  for (double v : c) out.push_back(-v);
  return out;
}

std::vector<bool> simplex_column_mask(std::size_t variables, std::size_t slacks, std::size_t columns,
                                      std::size_t first, std::size_t last) {
  std::vector<bool> out;
  for (std::size_t i = first; i < last; ++i) out.push_back(i < variables + slacks || i >= columns);
  return out;
}

std::vector<core::Value> analysis_group_values(const model::Sheet& sheet, core::CellRef corner, bool by_rows,
                                               std::uint32_t k, std::uint32_t length) {
  std::vector<core::Value> out;
  out.reserve(length);
  for (std::uint32_t i = 0; i < length; ++i) {
    if (by_rows)
      out.push_back(value_at(sheet, std::uint64_t(corner.row) + k, std::uint64_t(corner.col) + i));
    else
      out.push_back(value_at(sheet, std::uint64_t(corner.row) + i, std::uint64_t(corner.col) + k));
  }
  return out;
}

std::vector<core::Value> what_if_output_values(const model::Workbook& wb, std::span<const CellKey> cells) {
  std::vector<core::Value> out;
  out.reserve(cells.size());
  for (const CellKey& k : cells) {
    if (k.sheet < wb.sheets.size())
      out.push_back(model::sheet_value_at(*wb.sheets[k.sheet], k.row, k.col));
    else
      out.emplace_back();
  }
  return out;
}

}  // namespace vorlane::engine
