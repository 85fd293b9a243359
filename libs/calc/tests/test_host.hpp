#pragma once
// An evaluation host over a workbook's stored values, for tests and benchmarks:
// formula cells give their stored value, spilled elements come from the spill maps.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vorlane/calc/eval.hpp"
#include "vorlane/model/sheet.hpp"
#include "vorlane/model/workbook.hpp"

namespace vorlane::calc::testing {

class StoredValueHost : public EvalHost {
 public:
  explicit StoredValueHost(const model::Workbook& wb) : wb_(&wb) {}

  const model::Workbook& workbook() const override { return *wb_; }
  core::Value cell_value(std::uint64_t sheet, std::uint32_t row, std::uint32_t col) override {
    ++cell_reads;
    if (sheet >= wb_->sheets.size()) return {};
    return model::sheet_value_at(*wb_->sheets[sheet], row, col);
  }
  double now() override { return 45000.5; }
  double random() override {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return double((state_ * 0x2545F4914F6CDD1DULL) >> 11) * 0x1.0p-53;
  }
  void dynamic_ref_hook() override { ++hook_calls; }
  std::optional<core::RangeRef> spill_range(std::uint64_t sheet, std::uint32_t row, std::uint32_t col) override {
    if (sheet >= wb_->sheets.size()) return std::nullopt;
    const auto& m = wb_->sheets[sheet]->spill_ranges;
    auto it = m.find({row, col});
    if (it == m.end()) return std::nullopt;
    return it->second;
  }
  std::vector<core::Value> range_values(std::uint64_t sheet, const core::RangeRef& g) override {
    ++range_reads;
    last_range_cells = g.cell_count();
    std::vector<core::Value> out(g.cell_count());
    if (sheet >= wb_->sheets.size()) return out;
    const model::Sheet& s = *wb_->sheets[sheet];
    const std::uint64_t cols = g.cols();
    model::cell_store_for_each_in(s.cells, g, [&](std::uint32_t r, std::uint32_t c, const model::Cell& cell) {
      out[(r - g.start.row) * cols + (c - g.start.col)] = cell.value;
    });
    for (const auto& [pos, v] : s.spilled_values)
      if (g.contains(pos)) {
        auto& slot = out[(pos.row - g.start.row) * cols + (pos.col - g.start.col)];
        if (slot.is_empty()) slot = v;
      }
    return out;
  }
  std::optional<core::RangeRef> used_range(std::uint64_t sheet) override {
    if (sheet >= wb_->sheets.size()) return std::nullopt;
    return model::sheet_used_range(*wb_->sheets[sheet]);
  }
  bool visit_range(std::uint64_t sheet, const core::RangeRef& g, RangeVisitor visitor) override {
    if (!allow_visit) return false;
    if (sheet >= wb_->sheets.size()) return true;
    const model::Sheet& s = *wb_->sheets[sheet];
    model::cell_store_for_each_in(s.cells, g, [&](std::uint32_t, std::uint32_t, const model::Cell& cell) {
      return visitor(cell.value);
    });
    return true;
  }

  bool visit_range_cells(std::uint64_t sheet, const core::RangeRef& g, CellPositionVisitor visitor) override {
    if (!allow_visit) return false;
    ++cell_walks;
    if (sheet >= wb_->sheets.size()) return true;
    const model::Sheet& s = *wb_->sheets[sheet];
    model::cell_store_for_each_in(s.cells, g, [&](std::uint32_t r, std::uint32_t c, const model::Cell& cell) {
      return visitor(r, c, cell.value);
    });
    return true;
  }

  std::uint64_t cell_reads = 0;
  std::uint64_t range_reads = 0;
  std::uint64_t last_range_cells = 0;
  std::uint64_t hook_calls = 0;
  std::uint64_t cell_walks = 0;
  bool allow_visit = true;

 private:
  const model::Workbook* wb_;
  std::uint64_t state_ = 0x123456789ABCDEF0ULL;
};

}  // namespace vorlane::calc::testing
