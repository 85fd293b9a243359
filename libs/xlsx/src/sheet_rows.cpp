// Rows and cells of a worksheet part, one row element at a time.
#include <algorithm>
#include <cmath>

#include "vorlane/core/numtext.hpp"
#include "vorlane/core/utf8.hpp"
#include "vorlane/formula/printer.hpp"
#include "vorlane/formula/rewrite.hpp"
#include "vorlane/xlsx/formula_text.hpp"
#include "vorlane/xlsx/iso_datetime.hpp"
#include "vorlane/xlsx/worksheet_read.hpp"

namespace vorlane::xlsx {

using core::Value;

namespace {

// Array ranges are listed under bands of this many rows or columns, and under
// at most this many bands each.
constexpr std::uint32_t kBandLines = 64;
constexpr std::uint32_t kMaxListedBands = 64;

// Decimal text after trimming; infinities and NaN do not count.
std::optional<double> read_number(std::string_view s) noexcept {
  auto v = core::numtext::parse_decimal(core::utf8::trim(s));
  if (!v || !std::isfinite(*v)) return std::nullopt;
  return v;
}

// Digits with at most one leading "+".
std::optional<std::uint64_t> read_index(std::string_view s) noexcept {
  s = core::utf8::trim(s);
  if (s.starts_with('+')) s.remove_prefix(1);
  if (s.empty() || s.front() < '0' || s.front() > '9') return std::nullopt;
  return core::numtext::parse_u64(s);
}

model::StyleId style_for(const XlsxReadContext& ctx, std::uint32_t s) noexcept {
  return s < ctx.style_ids.size() ? ctx.style_ids[s] : 0;
}

void read_row_record(XlsxReadContext& ctx, model::Sheet& sheet, const XmlElement& row, std::uint32_t index) {
  model::LineInfo info;
  if (auto ht = xml_attr(row, "ht"))
    if (auto h = read_number(*ht)) {
      const float px = row_height_pixels(*h);
      if (xml_attr_bool(row, "customHeight") == true) {
        info.custom = true;
        info.size = px;
      } else if (std::fabs(px - sheet.default_row_height) > 0.5f) {
        info.size = px;
      }
    }
  info.hidden = xml_attr_bool(row, "hidden") == true;
  info.collapsed = xml_attr_bool(row, "collapsed") == true;
  if (auto level = xml_attr_u32(row, "outlineLevel")) info.outline = std::uint8_t(std::min<std::uint32_t>(*level, 7));
  if (xml_attr_bool(row, "customFormat") == true)
    if (auto s = xml_attr_u32(row, "s")) info.style = style_for(ctx, *s);
  if (info.size || info.style || info.hidden || info.collapsed || info.custom || info.outline > 0)
    sheet.rows[index] = info;
}

const XmlElement* first_child(const XmlElement& e, std::string_view name) noexcept { return xml_child(e, name); }

// The cached value of a cell, by its `t` attribute.
Value read_value(XlsxReadContext& ctx, const XmlElement& c) {
  const XmlElement* v = first_child(c, "v");
  const std::string_view t = xml_attr(c, "t").value_or("n");
  if (t == "s") {
    if (!v) return {};
    auto i = read_index(v->text);
    if (!i) return {};
    if (*i >= ctx.shared_strings.size()) {
      push_warning(ctx.warnings, "some cells refer to missing shared strings");
      return {};
    }
    return Value::text(ctx.shared_strings[std::size_t(*i)]);
  }
  if (t == "inlineStr") {
    if (const XmlElement* is = first_child(c, "is")) return Value::text(string_item_text(*is));
    if (v) return Value::text(ooxml_unescape_xstring(v->text));
    return {};
  }
  if (!v) return {};
  if (t == "str") return Value::text(ooxml_unescape_xstring(v->text));
  const std::string_view text = core::utf8::trim(v->text);
  if (t == "b") return Value::boolean(text == "true" || text == "TRUE" || text == "1");
  if (t == "e") return Value::error(core::parse_error_literal(text).value_or(core::CellError::Value));
  if (t == "d") {
    auto serial = parse_iso_datetime(text, ctx.date1904);
    if (!serial) {
      push_warning(ctx.warnings, "some date cells could not be read");
      return {};
    }
    if (!std::isfinite(*serial)) return Value::error(core::CellError::Num);
    return Value::number(*serial);
  }
  if (text.empty()) return {};
  auto n = read_number(text);
  if (!n) {
    push_warning(ctx.warnings, "some numeric cells could not be read");
    return {};
  }
  return Value::number(*n == 0 ? 0.0 : *n);  // -0 is stored as 0
}

// The formula of a cell's `f` element, or an empty handle.
model::FormulaRc read_formula(XlsxReadContext& ctx, RowReadState& state, const XmlElement& c, const XmlElement& f,
                              std::uint32_t row, std::uint32_t col) {
  const std::string_view kind = xml_attr(f, "t").value_or("normal");
  if (kind == "array") {
    if (f.text.empty()) return {};
    model::Formula formula = formula_from_xlsx(f.text);
    core::RangeRef range = core::RangeRef::cell({row, col});
    if (auto ref = xml_attr(f, "ref"))
      if (auto r = core::parse_range_a1(*ref)) range = *r;
    if (range.cell_count() > 1) state.array_ranges.add(range);
    // A dynamic-array formula spills by itself; only a classic one keeps its range.
    // Its mark is the cell's metadata index, `cm` on the cell (also taken on `f`).
    if (!xml_attr(c, "cm") && !xml_attr(f, "cm")) formula.array = range;
    return core::make_rc<model::Formula>(std::move(formula));
  }
  if (kind == "shared") {
    auto si = xml_attr_u32(f, "si");
    if (!si) return {};
    if (!f.text.empty()) {
      SharedFormulaMaster master;
      master.expr = formula_expr_from_xlsx(f.text);
      master.text = master.expr ? formula::formula_to_string(*master.expr)
                                : std::string(std::string_view(f.text).substr(f.text.starts_with('=') ? 1 : 0));
      master.row = row;
      master.col = col;
      model::Formula formula =
          master.expr ? model::formula_from_expr(formula::clone_expr(*master.expr)) : model::formula_from_text(master.text);
      state.shared_formulas.insert_or_assign(*si, std::move(master));
      return core::make_rc<model::Formula>(std::move(formula));
    }
    auto it = state.shared_formulas.find(*si);
    if (it == state.shared_formulas.end()) {
      push_warning(ctx.warnings, "a shared formula refers to a missing master cell; kept the cached value");
      return {};
    }
    const SharedFormulaMaster& m = it->second;
    if (!m.expr) return core::make_rc<model::Formula>(model::formula_from_text(m.text));
    formula::Expr moved = formula::shift_relative_refs(formula::clone_expr(*m.expr), std::int64_t(row) - m.row,
                                                       std::int64_t(col) - m.col);
    return core::make_rc<model::Formula>(model::formula_from_expr(std::move(moved)));
  }
  if (kind == "dataTable") {
    push_warning(ctx.warnings, "what-if data tables are not supported; kept their values");
    return {};
  }
  if (f.text.empty()) return {};
  return core::make_rc<model::Formula>(formula_from_xlsx(f.text));
}

// A `vm` attribute that names a picture: its 1-based index when valid.
enum class PictureRef { None, Picture, Unsupported };

PictureRef picture_ref(const XlsxReadContext& ctx, const XmlElement& c, std::size_t& index) {
  auto vm = xml_attr(c, "vm");
  if (!vm || *vm == "0") return PictureRef::None;
  std::string_view digits = *vm;
  if (digits.starts_with('+')) digits.remove_prefix(1);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
    return PictureRef::Unsupported;
  auto n = core::numtext::parse_u64(digits);
  if (!n || *n < 1 || *n > ctx.cell_pictures.size() || !ctx.cell_pictures[std::size_t(*n - 1)])
    return PictureRef::Unsupported;
  index = std::size_t(*n - 1);
  return PictureRef::Picture;
}

}  // namespace

float row_height_pixels(double points) noexcept {
  if (!(points > 0)) return 0;
  return float(std::min(points, 409.5) * 4 / 3);
}

void ArrayRangeIndex::add(const core::RangeRef& r) {
  const auto id = std::uint32_t(ranges_.size());
  ranges_.push_back(r);
  const std::uint32_t row_first = r.start.row / kBandLines, row_last = r.end.row / kBandLines;
  const std::uint32_t col_first = r.start.col / kBandLines, col_last = r.end.col / kBandLines;
  if (row_last - row_first < kMaxListedBands) {
    for (std::uint32_t b = row_first; b <= row_last; ++b) by_row_band_[b].push_back(id);
  } else if (col_last - col_first < kMaxListedBands) {
    for (std::uint32_t b = col_first; b <= col_last; ++b) by_col_band_[b].push_back(id);
  } else {
    huge_.push_back(id);
  }
}

bool ArrayRangeIndex::covers_member(std::uint32_t row, std::uint32_t col) const {
  const core::CellRef cell{row, col};
  auto member = [&](std::uint32_t id) {
    const core::RangeRef& r = ranges_[id];
    return r.contains(cell) && r.start != cell;
  };
  auto any_in = [&](const std::unordered_map<std::uint32_t, std::vector<std::uint32_t>>& m, std::uint32_t band) {
    auto it = m.find(band);
    return it != m.end() && std::any_of(it->second.begin(), it->second.end(), member);
  };
  return any_in(by_row_band_, row / kBandLines) || any_in(by_col_band_, col / kBandLines) ||
         std::any_of(huge_.begin(), huge_.end(), member);
}

void read_sheet_row(XlsxReadContext& ctx, model::Sheet& sheet, RowReadState& state, const XmlElement& row) {
  ++state.rows_seen;
  std::uint32_t index;
  if (auto r = xml_attr_u32(row, "r")) {
    if (*r == 0 || *r > core::kRowCount) {
      ++state.dropped;
      return;
    }
    index = *r - 1;
  } else {
    if (state.next_row >= core::kRowCount) {
      ++state.dropped;
      return;
    }
    index = state.next_row;
  }
  state.next_row = index + 1;
  read_row_record(ctx, sheet, row, index);

  std::uint32_t next_col = 0;
  for (const XmlElement& c : row.children) {
    if (c.name != "c") continue;
    std::uint32_t r = index, col = next_col;
    if (auto ref = xml_attr(c, "r")) {
      auto scan = core::scan_cell_a1(*ref);
      if (!scan || !scan->rest.empty()) {
        ++state.dropped;
        continue;
      }
      r = scan->row;
      col = scan->col;
    }
    if (col >= core::kColCount || r >= core::kRowCount) {
      ++state.dropped;
      continue;
    }
    next_col = col + 1;

    model::Cell cell;
    if (auto s = xml_attr_u32(c, "s")) cell.style = style_for(ctx, *s);
    cell.value = read_value(ctx, c);

    std::size_t picture = 0;
    switch (picture_ref(ctx, c, picture)) {
      case PictureRef::Picture:
        if (first_child(c, "f"))
          push_warning(ctx.warnings,
                       "formula-generated cell pictures were imported as static pictures; their formulas were not "
                       "retained");
        model::sheet_set_cell_picture(sheet, r, col, ctx.cell_pictures[picture]);
        model::sheet_set_cell_style(sheet, r, col, cell.style);
        continue;
      case PictureRef::Unsupported:
        push_warning(ctx.warnings,
                     "some cells have unsupported or missing value metadata; kept their scalar fallback (cell "
                     "pictures may be missing)");
        break;
      case PictureRef::None:
        break;
    }

    if (const XmlElement* f = first_child(c, "f")) cell.formula = read_formula(ctx, state, c, *f, r, col);
    // Cached results that array and spilled formulas left in their other cells are computed again.
    if (!cell.formula && !state.array_ranges.ranges().empty() && state.array_ranges.covers_member(r, col))
      cell.value = Value();
    model::cell_store_set(sheet.cells, r, col, std::move(cell));
  }
}

}  // namespace vorlane::xlsx
