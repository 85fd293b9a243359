// References: resolving reference nodes, the range, union and intersection
// operators, implicit intersection, spill references and reading an area as a value.
#include <algorithm>

#include "eval_internal.hpp"
#include "vorlane/core/utf8.hpp"

namespace vorlane::calc {

using core::CellError;
using core::RangeRef;
using core::Value;
using formula::BinaryOp;

std::optional<std::uint64_t> find_sheet_index(const model::Workbook& wb, std::string_view name) noexcept {
  for (std::size_t i = 0; i < wb.sheets.size(); ++i)
    if (core::utf8::eq_ignore_ascii_case(wb.sheets[i]->name, name)) return i;
  return std::nullopt;
}

RangeRef target_range(const formula::RefTarget& t) noexcept {
  switch (formula::target_kind(t)) {
    case formula::RefTargetKind::Cell: {
      const auto c = std::get<formula::CellTarget>(t).cell.cell();
      return {c, c};
    }
    case formula::RefTargetKind::Range: {
      const auto& r = std::get<formula::RangeTarget>(t);
      return {{std::min(r.start.row, r.end.row), std::min(r.start.col, r.end.col)},
              {std::max(r.start.row, r.end.row), std::max(r.start.col, r.end.col)}};
    }
    case formula::RefTargetKind::Rows: {
      const auto& r = std::get<formula::RowsTarget>(t);
      return {{std::min(r.first, r.last), 0}, {std::max(r.first, r.last), core::kMaxCol}};
    }
    case formula::RefTargetKind::Cols: {
      const auto& c = std::get<formula::ColsTarget>(t);
      return {{0, std::min(c.first, c.last)}, {core::kMaxRow, std::max(c.first, c.last)}};
    }
  }
  return {};
}

EvalResult resolve_reference(EvalContext& ctx, const formula::Reference& ref) {
  const RangeRef range = target_range(ref.target);
  switch (ref.sheet.kind()) {
    case formula::SheetPrefix::Kind::None:
      return Area{range, ctx.sheet};
    case formula::SheetPrefix::Kind::One: {
      auto s = find_sheet_index(ctx.host->workbook(), ref.sheet.name());
      if (!s) return EvalResult::error(CellError::Ref);
      return Area{range, *s};
    }
    case formula::SheetPrefix::Kind::Span: {
      const auto& wb = ctx.host->workbook();
      auto a = find_sheet_index(wb, ref.sheet.first());
      auto b = find_sheet_index(wb, ref.sheet.last());
      if (!a || !b) return EvalResult::error(CellError::Ref);
      AreaList areas;
      for (std::uint64_t s = std::min(*a, *b); s <= std::max(*a, *b); ++s) areas.push_back(Area{range, s});
      return areas;
    }
  }
  return EvalResult::error(CellError::Ref);
}

namespace {

EvalResult non_ref_error(const EvalResult& l, const EvalResult& r) {
  if (l.is_error()) return l.value();
  if (r.is_error()) return r.value();
  return EvalResult::error(CellError::Value);
}

}  // namespace

EvalResult eval_reference_operator(EvalContext& ctx, const formula::Expr::Binary& b) {
  if (!b.left || !b.right) return EvalResult::error(CellError::Value);
  EvalResult l = eval_nested(ctx, *b.left);
  EvalResult r = eval_nested(ctx, *b.right);
  if (!l.is_ref() || !r.is_ref()) return non_ref_error(l, r);
  const AreaList& la = l.areas();
  const AreaList& ra = r.areas();
  switch (b.op) {
    case BinaryOp::Range: {
      if (la.empty() && ra.empty()) return EvalResult::error(CellError::Ref);
      const Area& first = la.empty() ? ra.front() : la.front();
      Area out = first;
      bool same_sheet = true;
      auto grow = [&](const Area& a) {
        if (a.sheet != out.sheet) same_sheet = false;
        out.range.start.row = std::min(out.range.start.row, a.range.start.row);
        out.range.start.col = std::min(out.range.start.col, a.range.start.col);
        out.range.end.row = std::max(out.range.end.row, a.range.end.row);
        out.range.end.col = std::max(out.range.end.col, a.range.end.col);
      };
      la.for_each(grow);
      ra.for_each(grow);
      if (!same_sheet) return EvalResult::error(CellError::Value);
      return out;
    }
    case BinaryOp::Union: {
      AreaList out = la;
      out.append(ra);
      return out;
    }
    case BinaryOp::Intersect: {
      AreaList out;
      la.for_each([&](const Area& x) {
        ra.for_each([&](const Area& y) {
          if (x.sheet != y.sheet) return;
          const RangeRef o{{std::max(x.range.start.row, y.range.start.row), std::max(x.range.start.col, y.range.start.col)},
                           {std::min(x.range.end.row, y.range.end.row), std::min(x.range.end.col, y.range.end.col)}};
          if (o.start.row <= o.end.row && o.start.col <= o.end.col) out.push_back(Area{o, x.sheet});
        });
      });
      if (out.empty()) return EvalResult::error(CellError::Null);
      return out;
    }
    default:
      return EvalResult::error(CellError::Value);
  }
}

EvalResult eval_implicit(EvalContext& ctx, const formula::Expr::Unary& u) {
  if (!u.operand) return EvalResult::error(CellError::Value);
  EvalResult r = eval_nested(ctx, *u.operand);
  if (r.is_lambda()) return r;
  if (r.is_value()) {
    if (!r.value().is_array()) return r;
    const core::Array& a = r.value().as_array();
    return a.data.empty() ? Value() : a.data.front();
  }
  if (r.areas().size() != 1) return EvalResult::error(CellError::Value);
  const Area a = r.areas().front();
  const RangeRef& g = a.range;
  if (g.start == g.end) return ctx.host->cell_value(a.sheet, g.start.row, g.start.col);
  if (g.start.col == g.end.col && ctx.row >= g.start.row && ctx.row <= g.end.row)
    return ctx.host->cell_value(a.sheet, ctx.row, g.start.col);
  if (g.start.row != g.end.row) return EvalResult::error(CellError::Value);
  if (ctx.col >= g.start.col && ctx.col <= g.end.col) return ctx.host->cell_value(a.sheet, g.start.row, ctx.col);
  return EvalResult::error(CellError::Value);
}

EvalResult eval_spill(EvalContext& ctx, const formula::Expr::Unary& u) {
  if (!u.operand) return EvalResult::error(CellError::Ref);
  EvalResult r = eval_nested(ctx, *u.operand);
  if (r.is_error()) return r;
  if (!r.is_ref() || r.areas().size() != 1) return EvalResult::error(CellError::Ref);
  const Area a = r.areas().front();
  if (a.range.start != a.range.end) return EvalResult::error(CellError::Ref);
  auto spill = ctx.host->spill_range(a.sheet, a.range.start.row, a.range.start.col);
  if (!spill) return EvalResult::error(CellError::Ref);
  return Area{*spill, a.sheet};
}

namespace {

// The area's end clipped to the sheet's used range (its start stays); an empty
// sheet leaves the top-left cell; a sheet index with no sheet leaves the area.
RangeRef clip_to_used(EvalHost& host, const Area& area) {
  if (area.sheet >= host.workbook().sheets.size()) return area.range;
  RangeRef g = area.range;
  auto used = host.used_range(area.sheet);
  if (!used) return {g.start, g.start};
  g.end.row = std::min(std::max(used->end.row, g.start.row), area.range.end.row);
  g.end.col = std::min(std::max(used->end.col, g.start.col), area.range.end.col);
  return g;
}

}  // namespace

RangeRef read_rectangle(EvalHost& host, const Area& area) {
  if (area.range.cell_count() > kUnclippedReadCells) return clip_to_used(host, area);
  return area.range;
}

Value range_to_value(EvalContext& ctx, const Area& area) {
  EvalHost& host = *ctx.host;
  if (area.range.start == area.range.end) return host.cell_value(area.sheet, area.range.start.row, area.range.start.col);
  const RangeRef g = read_rectangle(host, area);
  if (g.cell_count() > kMaxReadCells) return Value::error(CellError::Num);
  const ReadKey key{area.sheet, g, ReadKind::Array};
  const bool large = g.cell_count() >= kRememberedReadCells;
  if (large)
    if (const Value* known = host.recall(key)) return *known;
  const std::uint64_t unsettled = host.unsettled_reads();
  std::vector<Value> values = host.range_values(area.sheet, g);
  auto arr = core::array_new(g.rows(), g.cols(), std::move(values));
  if (!arr) return Value::error(CellError::Value);
  Value out = Value::array(std::move(*arr));
  if (large) host.remember(key, out, unsettled);
  return out;
}

RangeRef clip_whole_line_area(EvalHost& host, const Area& area) {
  if (area.range.whole_columns() || area.range.whole_rows()) return clip_to_used(host, area);
  return area.range;
}

}  // namespace vorlane::calc
