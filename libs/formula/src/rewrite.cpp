#include "vorlane/formula/rewrite.hpp"

#include "vorlane/core/utf8.hpp"

namespace vorlane::formula {

namespace utf8 = core::utf8;
using core::kMaxCol;
using core::kMaxRow;

core::RangeRef ref_to_range(const Reference& r) noexcept {
  return std::visit(
      [](const auto& t) -> core::RangeRef {
        using T = std::decay_t<decltype(t)>;
        if constexpr (std::is_same_v<T, CellTarget>) {
          return core::RangeRef::cell(t.cell.cell());
        } else if constexpr (std::is_same_v<T, RangeTarget>) {
          return {{std::min(t.start.row, t.end.row), std::min(t.start.col, t.end.col)},
                  {std::max(t.start.row, t.end.row), std::max(t.start.col, t.end.col)}};
        } else if constexpr (std::is_same_v<T, RowsTarget>) {
          return {{std::min(t.first, t.last), 0}, {std::max(t.first, t.last), kMaxCol}};
        } else {
          return {{0, std::min(t.first, t.last)}, {kMaxRow, std::max(t.first, t.last)}};
        }
      },
      r.target);
}

namespace {

bool has_relative_part(const RefTarget& target) {
  return std::visit(
      [](const auto& t) {
        using T = std::decay_t<decltype(t)>;
        if constexpr (std::is_same_v<T, CellTarget>) {
          return !t.cell.row_abs || !t.cell.col_abs;
        } else if constexpr (std::is_same_v<T, RangeTarget>) {
          return !t.start.row_abs || !t.start.col_abs || !t.end.row_abs || !t.end.col_abs;
        } else {
          return !t.first_abs || !t.last_abs;
        }
      },
      target);
}

// Applies f(value, absolute, max) -> bool to every row and column number of the
// target; false from any call makes the whole target invalid.
template <class F>
bool for_each_coordinate(RefTarget& target, F&& f) {
  auto cell = [&](CellAddr& a) { return f(a.row, a.row_abs, kMaxRow) && f(a.col, a.col_abs, kMaxCol); };
  return std::visit(
      [&](auto& t) {
        using T = std::decay_t<decltype(t)>;
        if constexpr (std::is_same_v<T, CellTarget>) {
          return cell(t.cell);
        } else if constexpr (std::is_same_v<T, RangeTarget>) {
          return cell(t.start) && cell(t.end);
        } else if constexpr (std::is_same_v<T, RowsTarget>) {
          return f(t.first, t.first_abs, kMaxRow) && f(t.last, t.last_abs, kMaxRow);
        } else {
          return f(t.first, t.first_abs, kMaxCol) && f(t.last, t.last_abs, kMaxCol);
        }
      },
      target);
}

template <class Names>
Expr delete_sheet_refs_impl(Expr e, std::string_view deleted, const Names& names) {
  auto find = [&](std::string_view n) -> std::ptrdiff_t {
    for (std::size_t i = 0; i < names.size(); ++i)
      if (utf8::eq_ignore_ascii_case(names[i], n)) return std::ptrdiff_t(i);
    return -1;
  };
  return rewrite_expr(std::move(e), [&](Expr node) {
    auto* r = node.get_if<Expr::Ref>();
    if (!r) return node;
    const SheetPrefix& p = r->sheet;
    if (p.is_one()) {
      if (utf8::eq_ignore_ascii_case(p.name(), deleted)) return Expr::error(core::CellError::Ref);
      return node;
    }
    if (!p.is_span()) return node;
    const bool first_gone = utf8::eq_ignore_ascii_case(p.first(), deleted);
    const bool last_gone = utf8::eq_ignore_ascii_case(p.last(), deleted);
    if (!first_gone && !last_gone) return node;
    std::ptrdiff_t b = find(p.first());
    std::ptrdiff_t f = find(p.last());
    if (b < 0 || f < 0) return node;
    if (b == f) return Expr::error(core::CellError::Ref);
    // The end that named the deleted sheet moves one sheet toward the other end.
    auto step = [](std::ptrdiff_t from, std::ptrdiff_t toward) {
      return from < toward ? from + 1 : std::max<std::ptrdiff_t>(from - 1, 0);
    };
    if (first_gone)
      b = step(b, f);
    else
      f = step(f, b);
    if (b >= std::ptrdiff_t(names.size()) || f >= std::ptrdiff_t(names.size())) return Expr::error(core::CellError::Ref);
    std::string nb(names[std::size_t(b)]);
    std::string nf(names[std::size_t(f)]);
    r->sheet = nb == nf ? SheetPrefix::one(std::move(nb)) : SheetPrefix::span(std::move(nb), std::move(nf));
    return node;
  });
}

}  // namespace

void collect_refs(const Expr& e, std::vector<const Reference*>& out) {
  walk_expr(e, [&](const Expr& n) {
    if (auto* r = n.get_if<Expr::Ref>()) out.push_back(r);
  });
}

void collect_call_names(const Expr& e, std::vector<std::string_view>& out) {
  walk_expr(e, [&](const Expr& n) {
    if (auto* c = n.get_if<Expr::Call>()) out.push_back(c->name);
  });
}

bool expr_has_relative_ref(const Expr& e) {
  bool found = false;
  walk_expr(e, [&](const Expr& n) {
    if (auto* r = n.get_if<Expr::Ref>()) found = found || has_relative_part(r->target);
  });
  return found;
}

Expr shift_relative_refs(Expr e, std::int64_t dr, std::int64_t dc) {
  return rewrite_expr(std::move(e), [&](Expr node) {
    auto* r = node.get_if<Expr::Ref>();
    if (!r) return node;
    bool ok = for_each_coordinate(r->target, [&](std::uint32_t& v, bool absolute, std::uint32_t max) {
      if (absolute) return true;
      const std::int64_t moved = std::int64_t(v) + (max == kMaxRow ? dr : dc);
      if (moved < 0 || moved > std::int64_t(max)) return false;
      v = std::uint32_t(moved);
      return true;
    });
    return ok ? std::move(node) : Expr::error(core::CellError::Ref);
  });
}

Expr rebase_relative_refs_wrapping(Expr e, std::int32_t dr, std::int32_t dc) {
  return rewrite_expr(std::move(e), [&](Expr node) {
    auto* r = node.get_if<Expr::Ref>();
    if (!r) return node;
    for_each_coordinate(r->target, [&](std::uint32_t& v, bool absolute, std::uint32_t max) {
      // The sheet's sizes are powers of two, so masking the 32-bit sum wraps correctly.
      if (!absolute) v = (v + std::uint32_t(max == kMaxRow ? dr : dc)) & max;
      return true;
    });
    return node;
  });
}

Expr rename_sheet_refs(Expr e, std::string_view old_name, std::string_view new_name) {
  return rewrite_expr(std::move(e), [&](Expr node) {
    if (auto* r = node.get_if<Expr::Ref>()) {
      const SheetPrefix& p = r->sheet;
      if (p.is_one() && utf8::eq_ignore_ascii_case(p.name(), old_name)) {
        r->sheet = SheetPrefix::one(std::string(new_name));
      } else if (p.is_span()) {
        bool a = utf8::eq_ignore_ascii_case(p.first(), old_name);
        bool b = utf8::eq_ignore_ascii_case(p.last(), old_name);
        if (a || b)
          r->sheet = SheetPrefix::span(a ? std::string(new_name) : std::string(p.first()),
                                       b ? std::string(new_name) : std::string(p.last()));
      }
    } else if (auto* n = node.get_if<Expr::Name>()) {
      std::string_view t = n->text;
      if (t.size() > old_name.size() && t[old_name.size()] == '!' &&
          utf8::eq_ignore_ascii_case(t.substr(0, old_name.size()), old_name))
        n->text = std::string(new_name) + std::string(t.substr(old_name.size()));
    }
    return node;
  });
}

Expr delete_sheet_refs(Expr e, std::string_view deleted, std::span<const std::string> sheet_names) {
  return delete_sheet_refs_impl(std::move(e), deleted, sheet_names);
}

Expr delete_sheet_refs(Expr e, std::string_view deleted, std::span<const std::string_view> sheet_names) {
  return delete_sheet_refs_impl(std::move(e), deleted, sheet_names);
}

}  // namespace vorlane::formula
