#pragma once
// A stored cell and its shared formula record.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "vorlane/core/rc.hpp"
#include "vorlane/core/refs.hpp"
#include "vorlane/core/value.hpp"
#include "vorlane/formula/expr.hpp"
#include "vorlane/model/style.hpp"

namespace vorlane::model {

// A cell's formula: canonical text without the leading "=", the range an array
// formula fills, and a cached parse. Immutable once made; cells share it.
struct Formula {
  std::string text;
  std::optional<core::RangeRef> array;
  // Run time only: the parse of `text` (empty handle: not parsed, or the text
  // does not parse). It never holds more than the text says, so a value computed
  // from it is what the formula gives after the text is saved and read back.
  formula::SharedExpr parsed;
};

using FormulaRc = core::Rc<Formula>;

// From typed or read text, with or without its leading "=". Text that parses is
// kept in canonical form with its tree; other text is kept as written, without one.
Formula formula_from_text(std::string_view text);
// From a tree the program built or rewrote: the printed text, and the tree.
Formula formula_from_expr(formula::Expr tree);
// The tree for evaluation: the cached one, else a fresh parse; empty when the text does not parse.
formula::SharedExpr formula_parsed(const Formula& f);
// A private copy of the tree, for callers that rewrite it.
std::optional<formula::Expr> formula_expr(const Formula& f);

// Structural equality of trees: numbers as doubles, texts and names byte for byte.
inline bool expr_eq(const formula::Expr& x, const formula::Expr& y) noexcept { return x == y; }

struct Cell {
  core::Value value;  // for a formula cell, the last computed value
  FormulaRc formula;  // empty handle: no formula
  StyleId style = 0;

  // Empty cells are never stored: writing one removes the position.
  bool is_empty() const noexcept { return value.is_empty() && !formula && style == 0; }
  bool has_content() const noexcept { return !value.is_empty() || bool(formula); }
};

// Exact equality of stored cells: numbers as doubles (0 == -0, NaN never equal),
// texts by bytes, the formula's text, parse and array range, and the style id.
bool cell_eq(const Cell& x, const Cell& y) noexcept;
// Same text byte for byte, same cached parse, same array range.
bool formula_eq(const Formula& x, const Formula& y) noexcept;
// Exact value equality used by cell_eq.
bool value_bits_eq(const core::Value& x, const core::Value& y) noexcept;

// The text shown when the cell is edited: "=" and the formula text, else the value as typed.
std::string cell_input_text(const Cell& cell);

}  // namespace vorlane::model
