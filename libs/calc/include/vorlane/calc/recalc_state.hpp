#pragma once
// The working state of one recalculation sweep or one one-off evaluation: the
// evaluator's host. It evaluates the formula cells it owns on demand, each at
// most once, remembers their values and the arrays that spill, and answers
// every other read from the stored workbook.
#include <cstdint>
#include <optional>
#include <vector>

#include "vorlane/calc/cell_key.hpp"
#include "vorlane/calc/eval.hpp"
#include "vorlane/model/workbook.hpp"

namespace vorlane::calc {

// Formula cells nested deeper than this, or with less stack left than
// kDeferStackBytes, are not evaluated inside their reader: the reader's
// evaluation is abandoned and retried once they are computed, so dependency
// chains of any length compute without deep recursion.
inline constexpr std::uint64_t kDeferCellDepth = 256;
inline constexpr std::size_t kDeferStackBytes = std::size_t(2) << 20;

// The random generator's state of a one-off evaluation.
inline constexpr std::uint64_t kOneOffRandomSeed = 0x123456789ABCDEF0ULL;

enum class SlotState : std::uint8_t { Pending, InProgress, Computed, Waiting };

// One formula cell a run may evaluate: its parse, and its value once computed.
struct FormulaSlot {
  formula::SharedExpr expr;
  core::Value value;
  SlotState state = SlotState::Pending;
  bool groupby_root = false;  // outermost call GROUPBY or PIVOTBY: Empty elements stay Empty
};
using FormulaMap = FlatMap<CellKey, FormulaSlot>;

// The date serial of the current UTC time; 46302.5 for a clock before 1970.
double now_serial_from_clock();
// One xorshift64* step: the next number in [0, 1).
double next_random(std::uint64_t& state) noexcept;

// The value a legacy array formula spreads over its range.
core::Value fit_to_array_range(const core::Value& value, const core::RangeRef& range);
// A copy of the array with Empty elements as 0 (the same array when none is Empty).
core::Rc<core::Array> zero_empty_elements(const core::Rc<core::Array>& array);

class RecalcState final : public EvalHost {
 public:
  RecalcState(const model::Workbook& wb, FormulaMap& formulas, std::uint64_t& random_state, double now_serial,
              bool iterative_mode);

  const model::Workbook& workbook() const override { return *wb_; }
  core::Value cell_value(std::uint64_t sheet, std::uint32_t row, std::uint32_t col) override;
  double now() override { return now_serial_; }
  double random() override { return next_random(*random_state_); }
  void dynamic_ref_hook() override {}
  std::optional<core::RangeRef> spill_range(std::uint64_t sheet, std::uint32_t row, std::uint32_t col) override;
  std::vector<core::Value> range_values(std::uint64_t sheet, const core::RangeRef& range) override;
  std::optional<core::RangeRef> used_range(std::uint64_t sheet) override;
  bool visit_range(std::uint64_t sheet, const core::RangeRef& range, RangeVisitor visitor) override;
  bool visit_range_cells(std::uint64_t sheet, const core::RangeRef& range, CellPositionVisitor visitor) override;
  const core::Value* recall(const ReadKey& key) override;
  void remember(const ReadKey& key, const core::Value& value, std::uint64_t unsettled_before) override;
  std::uint64_t unsettled_reads() const override { return unsettled_; }

  // The value of one cell in this run, evaluating it when it is a pending formula.
  core::Value eval_formula_cell(const CellKey& key);
  // Evaluates a seed completely: cells deferred by deep chains are evaluated
  // from an explicit work stack and the readers retried.
  void evaluate_seed(const CellKey& key);
  // Reopens a computed cell for an iterative pass.
  void reopen(const CellKey& key);

  FormulaMap& formulas() noexcept { return *formulas_; }
  std::uint64_t computed_count() const noexcept;

  std::vector<CellKey> cycle_cells;
  std::vector<CellKey> eval_stack;
  FlatMap<CellKey, core::Rc<core::Array>> spill_anchors;
  FlatMap<std::uint64_t, std::optional<core::RangeRef>> used_ranges;
  FlatMap<CellKey, core::Value> previous_values;
  FlatSet<CellKey> cycle_members;
  FlatSet<CellKey> provisional;

 private:
  const model::Workbook* wb_;
  FormulaMap* formulas_;
  std::uint64_t* random_state_;
  double now_serial_;
  std::uint64_t cell_depth_ = 0;
  bool iterative_mode_;
  bool read_provisional_ = false;
  bool read_deferred_ = false;
  std::vector<CellKey> deferred_;
  std::vector<CellKey> work_;
  std::uint64_t unsettled_ = 0;
  FlatSet<std::pair<std::uint64_t, std::uint32_t>> formula_columns_;  // (sheet, column) holding formulas of this run
  bool has_run_formulas_in(std::uint64_t sheet, const core::RangeRef& range) const;
  struct ReadKeyHash {
    std::size_t operator()(const ReadKey& k) const noexcept;
  };
  FlatMap<ReadKey, core::Value, ReadKeyHash> memo_;  // reads that can no longer change in this run

  core::Value stored_value(const CellKey& key) const;
  template <class F>
  bool walk_stored(std::uint64_t sheet, const core::RangeRef& range, F&& f);
  core::Value circular_read(const CellKey& key, SlotState state);
  bool spill_blocked(const CellKey& key, const core::Array& array) const;
  const core::Value* spilled_element(std::uint64_t sheet, std::uint32_t row, std::uint32_t col);
};

}  // namespace vorlane::calc
