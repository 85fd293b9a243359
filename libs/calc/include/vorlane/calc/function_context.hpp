#pragma once
// The context the evaluator hands to worksheet functions.
#include <optional>
#include <span>

#include "vorlane/calc/eval.hpp"
#include "vorlane/functions/function_entry.hpp"

namespace vorlane::calc {

class CallContext final : public functions::FunctionContext {
 public:
  explicit CallContext(EvalContext& ctx, std::optional<Area> criteria = std::nullopt,
                       std::span<functions::CellArea* const> areas = {}) noexcept
      : ctx_(ctx), criteria_(criteria), areas_(areas) {}

  bool date1904() const override;
  double now() override;
  double random() override;
  // Evaluates the formula of a computed database criterion for one record:
  // written for the first record, moved down by record_row - 1 rows, with the
  // database's headers bound as names. None when it does not apply.
  std::optional<bool> eval_criterion_formula(std::uint64_t criteria_row, std::uint64_t criteria_col,
                                             const core::Array& database, std::uint64_t record_row) override;
  // The reference behind an argument passed unread, for functions that walk its stored cells.
  functions::CellArea* arg_area(std::size_t index) override {
    return index < areas_.size() ? areas_[index] : nullptr;
  }

 private:
  EvalContext& ctx_;
  std::optional<Area> criteria_;  // a database function's criteria range
  std::span<functions::CellArea* const> areas_;  // by argument position; null where the value holds the data
};

}  // namespace vorlane::calc
