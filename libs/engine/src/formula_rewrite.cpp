#include "vorlane/engine/formula_rewrite.hpp"

#include <algorithm>
#include <optional>
#include <utility>

#include "vorlane/core/utf8.hpp"
#include "vorlane/formula/parser.hpp"
#include "vorlane/formula/printer.hpp"
#include "vorlane/formula/rewrite.hpp"

namespace vorlane::engine {

namespace {

constexpr std::int64_t kLastRow = 1'048'575;
constexpr std::int64_t kLastCol = 16'383;

// A corner moved by the offset, or none when it leaves the grid.
std::optional<core::CellRef> moved_cell(core::CellRef c, std::int64_t dr, std::int64_t dc) {
  const std::int64_t r = std::int64_t(c.row) + dr;
  const std::int64_t k = std::int64_t(c.col) + dc;
  if (r < 0 || r > kLastRow || k < 0 || k > kLastCol) return std::nullopt;
  return core::CellRef{std::uint32_t(r), std::uint32_t(k)};
}

}  // namespace

std::string rename_sheet_in_formula(std::string_view old_name, std::string_view new_name,
                                    std::string_view formula_text) {
  auto tree = formula::parse_formula(formula_text);
  if (!tree) return std::string(formula_text);
  return formula::formula_to_string(formula::rename_sheet_refs(std::move(*tree), old_name, new_name));
}

formula::Expr rename_name_in_expression(formula::Expr leaf, const TableRenameContext& ctx) {
  if (auto* s = leaf.get_if<formula::Expr::Structured>()) {
    if (s->ref && core::utf8::eq_ignore_ascii_case(s->ref->table, ctx.old_name)) s->ref->table = ctx.new_name;
    return leaf;
  }
  if (auto* n = leaf.get_if<formula::Expr::Name>()) {
    if (!ctx.defined_name_exists && core::utf8::eq_ignore_ascii_case(n->text, ctx.old_name))
      return formula::Expr::name(std::string(ctx.new_name));
  }
  return leaf;
}

formula::Expr qualify_unsheeted_ref(formula::Expr leaf, std::string_view sheet) {
  if (auto* r = leaf.get_if<formula::Expr::Ref>(); r && r->sheet.is_none())
    r->sheet = formula::SheetPrefix::one(std::string(sheet));
  return leaf;
}

model::FormulaRc adjust_pasted_formula(const PasteContext& ctx, const model::Formula* formula) {
  if (!formula) return {};
  std::optional<formula::Expr> tree = model::formula_expr(*formula);
  if (!tree) return {};
  const std::int64_t dr = std::int64_t(ctx.target.row) - std::int64_t(ctx.source.row);
  const std::int64_t dc = std::int64_t(ctx.target.col) - std::int64_t(ctx.source.col);
  if (ctx.is_move) {
    if (ctx.source_sheet != ctx.target_sheet) {
      const std::string_view sheet = ctx.source_sheet_name;
      *tree = formula::rewrite_expr(std::move(*tree),
                                    [sheet](formula::Expr e) { return qualify_unsheeted_ref(std::move(e), sheet); });
    }
    model::Formula out = model::formula_from_expr(std::move(*tree));
    if (formula->array) {
      auto a = moved_cell(formula->array->start, dr, dc);
      auto b = moved_cell(formula->array->end, dr, dc);
      if (a && b)
        out.array = core::RangeRef{{std::min(a->row, b->row), std::min(a->col, b->col)},
                                   {std::max(a->row, b->row), std::max(a->col, b->col)}};
    }
    return core::make_rc<model::Formula>(std::move(out));
  }
  return core::make_rc<model::Formula>(model::formula_from_expr(formula::shift_relative_refs(std::move(*tree), dr, dc)));
}

model::StyleId remap_pasted_style(PasteContext& ctx, model::StyleTable& target, model::StyleId source_id) {
  if (ctx.styles_shared) return source_id;
  if (auto it = ctx.style_map.find(source_id); it != ctx.style_map.end()) return it->second;
  static const model::StyleTable kEmpty{};
  const model::StyleTable& source = ctx.source_styles ? *ctx.source_styles : kEmpty;
  const model::StyleId id = model::style_table_intern(target, model::style_by_id(source, source_id));
  ctx.style_map.emplace(source_id, id);
  return id;
}

}  // namespace vorlane::engine
