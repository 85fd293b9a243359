#pragma once
// Range arguments that the conditional aggregates (SUMIF, SUMIFS, COUNTIF,
// COUNTIFS, AVERAGEIF, AVERAGEIFS, MAXIFS, MINIFS) read cell by cell instead
// of receiving a copied array, so that a large range costs its stored cells
// and no allocation on every call.
//
// The evaluator's side: for a call of one of these functions, at an argument
// position where accepts_cell_area(spec, position) holds and whose expression
// is a reference of exactly one area, it may pass CallArg{Empty, true} and
// answer that position from FunctionContext::arg_area with a CellArea over the
// area, after the same reshaping and clipping it applies when it reads the
// area into an array (the SUMIF/AVERAGEIF sum range resized to the criteria
// range; a large area clipped to the sheet's used range). The area must show
// exactly the values the array would hold (pending formulas computed, spilled
// values included).
#include <cstdint>

#include "vorlane/core/value.hpp"
#include "vorlane/functions/function_entry.hpp"

namespace vorlane::functions {

// Called with the offsets (inside the area) and value of each visited cell;
// returns whether to go on.
class CellVisitor {
 public:
  template <class F>
  CellVisitor(F& f) noexcept  // NOLINT: implicit on purpose, a function reference
      : obj_(&f), fn_([](void* o, std::uint64_t r, std::uint64_t c, const core::Value& v) -> bool {
          return (*static_cast<F*>(o))(r, c, v);
        }) {}
  bool operator()(std::uint64_t row, std::uint64_t col, const core::Value& v) const { return fn_(obj_, row, col, v); }

 private:
  void* obj_;
  bool (*fn_)(void*, std::uint64_t, std::uint64_t, const core::Value&);
};

class CellArea {
 public:
  virtual ~CellArea() = default;
  virtual std::uint64_t rows() const = 0;
  virtual std::uint64_t cols() const = 0;
  // Visits the stored cells row by row, then column by column, until the
  // visitor stops; positions without a stored cell are skipped (they are
  // Empty). False when the walk is declined before any cell was visited.
  virtual bool for_each_stored(CellVisitor visit) = 0;
  // The value at an offset inside the area; Empty where nothing is stored.
  // Called on this and other areas of the call while a walk is running.
  virtual core::Value value_at(std::uint64_t row, std::uint64_t col) = 0;
  // The whole area as the argument's value would have held it (an Array, or
  // the single value of a one-cell area); used when the walk is declined.
  virtual core::Value read() = 0;
};

// Whether argument `position` of a call of `spec` may arrive as a CellArea.
bool accepts_cell_area(const FunctionSpec& spec, std::size_t position) noexcept;

}  // namespace vorlane::functions
