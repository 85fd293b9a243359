// Dependency collection and volatility.
#include <algorithm>
#include <array>

#include "vorlane/calc/deps.hpp"
#include "vorlane/formula/rewrite.hpp"
#include "vorlane/functions/registry.hpp"

namespace vorlane::calc {

using formula::Expr;
using formula::ExprKind;

namespace {

constexpr std::array<std::string_view, 9> kVolatile = {"NOW",  "TODAY",  "RAND",     "RANDBETWEEN", "RANDARRAY",
                                                       "CELL", "INFO",   "OFFSET",   "INDIRECT"};
constexpr std::array<std::string_view, 33> kBuiltins = {
    "IF",     "IFS",     "ROW",     "LET",       "MAP",      "IFNA",     "ROWS",      "CELL",      "TEXT",
    "SCAN",   "AREAS",   "ISREF",   "SHEET",     "INDEX",    "BYROW",    "BYCOL",     "CHOOSE",    "SWITCH",
    "COLUMN", "SHEETS",  "OFFSET",  "LAMBDA",    "REDUCE",   "IFERROR",  "COLUMNS",   "INDIRECT",  "SUBTOTAL",
    "ISFORMULA", "TRIMRANGE", "AGGREGATE", "ISOMITTED", "MAKEARRAY", "FORMULATEXT"};

bool is_literal(const Expr& e) {
  switch (e.kind()) {
    case ExprKind::Number:
    case ExprKind::Text:
    case ExprKind::Bool:
    case ExprKind::Error:
    case ExprKind::ArrayConst:
    case ExprKind::Missing:
      return true;
    default:
      return false;
  }
}

void record_sumif_sum_range(const DepCollector& c, const formula::Reference& criteria,
                            const formula::Reference& sum) {
  const core::RangeRef a = target_range(criteria.target);
  const core::RangeRef b = target_range(sum.target);
  auto end_of = [](std::uint32_t start, std::uint64_t span, std::uint32_t cap) {
    const std::uint64_t e = std::min<std::uint64_t>(std::uint64_t(start) + (span - 1), UINT32_MAX);
    return std::uint32_t(std::min<std::uint64_t>(e, cap));
  };
  const std::uint32_t er = end_of(b.start.row, a.rows(), core::kMaxRow);
  const std::uint32_t ec = end_of(b.start.col, a.cols(), core::kMaxCol);
  const core::RangeRef g{{std::min(b.start.row, er), std::min(b.start.col, ec)},
                         {std::max(b.start.row, er), std::max(b.start.col, ec)}};
  record_ref_area(c.sheet, *c.workbook, *c.out, sum.sheet, g);
}

}  // namespace

bool is_evaluator_builtin(std::string_view name) noexcept {
  return std::find(kBuiltins.begin(), kBuiltins.end(), name) != kBuiltins.end();
}

void record_ref_area(std::uint64_t sheet, const model::Workbook& wb, std::vector<Area>& out,
                     const formula::SheetPrefix& prefix, const core::RangeRef& range) {
  switch (prefix.kind()) {
    case formula::SheetPrefix::Kind::None:
      out.push_back(Area{range, sheet});
      return;
    case formula::SheetPrefix::Kind::One:
      if (auto s = find_sheet_index(wb, prefix.name())) out.push_back(Area{range, *s});
      return;
    case formula::SheetPrefix::Kind::Span: {
      auto a = find_sheet_index(wb, prefix.first());
      auto b = find_sheet_index(wb, prefix.last());
      if (!a || !b) return;
      for (std::uint64_t s = std::min(*a, *b); s <= std::max(*a, *b); ++s) out.push_back(Area{range, s});
      return;
    }
  }
}

void collect_deps_of(const Expr& root, DepCollector& collector) { formula::walk_expr(root, collector); }

void collect_formula_deps(DepCollector& c, const Expr& node) { c(node); }

void DepCollector::operator()(const Expr& node) {
  switch (node.kind()) {
    case ExprKind::Ref: {
      const auto& r = node.get<Expr::Ref>();
      record_ref_area(sheet, *workbook, *out, r.sheet, target_range(r.target));
      return;
    }
    case ExprKind::Name:
    case ExprKind::StructRef:
      *is_volatile = true;
      return;
    case ExprKind::Binary: {
      const auto& b = node.get<Expr::Binary>();
      if (b.op != formula::BinaryOp::Range || !b.left || !b.right) return;
      if (b.left->is(ExprKind::Ref) && b.right->is(ExprKind::Ref)) return;
      std::vector<Area> inner;
      bool ignored = false;
      DepCollector sub{sheet, workbook, &inner, &ignored};
      collect_deps_of(*b.left, sub);
      collect_deps_of(*b.right, sub);
      // One bounding rectangle per sheet, in the order of each sheet's first entry.
      std::vector<Area> boxes;
      for (const Area& a : inner) {
        auto it = std::find_if(boxes.begin(), boxes.end(), [&](const Area& x) { return x.sheet == a.sheet; });
        if (it == boxes.end()) {
          boxes.push_back(a);
          continue;
        }
        it->range.start.row = std::min(it->range.start.row, a.range.start.row);
        it->range.start.col = std::min(it->range.start.col, a.range.start.col);
        it->range.end.row = std::max(it->range.end.row, a.range.end.row);
        it->range.end.col = std::max(it->range.end.col, a.range.end.col);
      }
      out->insert(out->end(), boxes.begin(), boxes.end());
      return;
    }
    case ExprKind::Call: {
      const auto& call = node.get<Expr::Call>();
      const std::string_view name = call.name;
      if (std::find(kVolatile.begin(), kVolatile.end(), name) != kVolatile.end()) {
        *is_volatile = true;
        return;
      }
      if ((name == "SUMIF" || name == "AVERAGEIF") && call.args.size() == 3) {
        const Expr& first = call.args[0];
        const Expr& third = call.args[2];
        if (first.is(ExprKind::Ref) && third.is(ExprKind::Ref))
          record_sumif_sum_range(*this, first.get<Expr::Ref>(), third.get<Expr::Ref>());
        else if (!is_literal(third))
          *is_volatile = true;
        return;
      }
      if (functions::lookup_function(name)) return;
      if (is_evaluator_builtin(name)) return;
      *is_volatile = true;
      return;
    }
    default:
      return;
  }
}

}  // namespace vorlane::calc
