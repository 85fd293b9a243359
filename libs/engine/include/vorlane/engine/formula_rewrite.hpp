#pragma once
// Formula rewriting shared by the rename and paste bodies: a sheet renamed in a
// formula text, the leaf rule of a table rename, a copied or cut formula moved
// to its paste position, and pasted style ids carried into the target workbook.
// All of them work on the parsed tree and print it back in canonical form.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "vorlane/core/refs.hpp"
#include "vorlane/formula/expr.hpp"
#include "vorlane/model/cell.hpp"
#include "vorlane/model/style.hpp"

namespace vorlane::engine {

// The formula text with every reference to `old_name` (ASCII case ignored, each
// end of a 3-D span on its own, sheet-qualified names too) pointed at `new_name`.
// Text that does not parse comes back unchanged; any other comes back canonical.
std::string rename_sheet_in_formula(std::string_view old_name, std::string_view new_name,
                                    std::string_view formula_text);

struct TableRenameContext {
  std::string_view old_name;
  std::string_view new_name;
  // A defined name spelled like the old table name is visible to the formula:
  // then a bare name leaf means that defined name and stays.
  bool defined_name_exists = false;
};

// The leaf rule of a table rename, for formula::rewrite_expr: structured
// references to the old table, and bare name leaves equal to it, get the new name.
formula::Expr rename_name_in_expression(formula::Expr leaf, const TableRenameContext& ctx);

// What the paste engine knows about one paste; `style_map` starts empty each paste.
struct PasteContext {
  bool is_move = false;  // a cut pasted into the document it was cut from
  std::uint64_t source_sheet = 0;
  std::uint64_t target_sheet = 0;
  std::string source_sheet_name;
  core::CellRef source;  // the cell being pasted, where it was copied
  core::CellRef target;  // and where it lands
  bool styles_shared = false;  // the copied style ids already belong to the target workbook
  const model::StyleTable* source_styles = nullptr;  // null counts as an empty table
  std::unordered_map<model::StyleId, model::StyleId> style_map;
};

// The formula a pasted cell gets, or an empty handle when there is none (no
// formula, or text that does not parse). A copy shifts relative references and
// turns those pushed off the grid into #REF!; a move keeps its references,
// naming the source sheet when it lands on another sheet, and carries its array
// range along (dropped when a corner would leave the grid).
model::FormulaRc adjust_pasted_formula(const PasteContext& ctx, const model::Formula* formula);

// A reference without a sheet part gets `sheet`; every other leaf stays.
formula::Expr qualify_unsheeted_ref(formula::Expr leaf, std::string_view sheet);

// The target style id for a pasted cell's style id, interning the source style
// into `target` once per paste.
model::StyleId remap_pasted_style(PasteContext& ctx, model::StyleTable& target, model::StyleId source_id);

}  // namespace vorlane::engine
