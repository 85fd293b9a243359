#include <algorithm>
#include <bit>
#include <span>
#include <vector>

#include "vorlane/xlsx/array_form.hpp"
#include "vorlane/xlsx/worksheet_writer.hpp"
#include "vorlane/xlsx/formula_text.hpp"
#include "vorlane/xlsx/xml_write.hpp"
#include "worksheet_parts.hpp"

namespace vorlane::xlsx::detail {

namespace {

constexpr std::uint64_t kMaxSpillVisit = 1'000'000;

// The stored rows of a cell store, in ascending order.
class StoreRows {
 public:
  explicit StoreRows(const model::CellStore& store) : bands_(store.bands()) { settle(); }
  bool done() const noexcept { return band_ >= bands_.size(); }
  std::uint32_t row() const noexcept { return row_; }
  std::span<const model::CellEntry> cells() const noexcept {
    return bands_[band_].band->rows()[slot_];
  }
  void next() noexcept {
    mask_ &= mask_ - 1;
    ++slot_;
    if (mask_ == 0) {
      ++band_;
      slot_ = 0;
      settle();
    } else {
      row_ = bands_[band_].number * model::kBandRows + std::uint32_t(std::countr_zero(mask_));
    }
  }

 private:
  void settle() noexcept {
    for (; band_ < bands_.size(); ++band_) {
      mask_ = bands_[band_].band->row_mask();
      if (mask_) {
        row_ = bands_[band_].number * model::kBandRows + std::uint32_t(std::countr_zero(mask_));
        return;
      }
    }
  }
  std::span<const model::BandSlot> bands_;
  std::size_t band_ = 0;
  std::size_t slot_ = 0;
  std::uint64_t mask_ = 0;
  std::uint32_t row_ = 0;
};

// SpreadsheetML cells carry no #SPILL!, #CALC! or #CIRC!.
const core::Value& file_value(const core::Value& v, core::Value& scratch) {
  const core::Value* x = &v;
  if (x->is_array()) {
    const core::Array& a = x->as_array();
    if (a.rows >= 1 && a.cols >= 1 && !a.empty()) {
      x = &a.data[0];
    } else {
      scratch = core::Value();
      return scratch;
    }
  }
  if (x->is_error()) {
    switch (x->as_error()) {
      case core::CellError::Spill:
      case core::CellError::Calc: scratch = core::Value::error(core::CellError::Value); return scratch;
      case core::CellError::Circ: scratch = core::Value::number(0); return scratch;
      default: break;
    }
  }
  return *x;
}

void append_number(std::string& out, double x) { append_xml_number_text(out, x); }

class CellWriter {
 public:
  CellWriter(const model::Workbook& wb, std::size_t index, const CellPlan& plan, PackageWriter& w, PartOut& out)
      : wb_(wb),
        sheet_(*wb.sheets[index]),
        index_(index),
        plan_(plan),
        w_(w),
        out_(out),
        style_count_(wb.styles.styles.size()) {}

  void run() {
    std::string& t = out_.text();
    t += "<sheetData>";

    // Positions the store does not give, by row.
    std::map<std::uint32_t, std::vector<std::uint32_t>> extras;
    for (const auto& [pos, pic] : sheet_.cell_pictures) extras[pos.row].push_back(pos.col);
    for (const auto& [pos, v] : plan_.spill_extras) extras[pos.row].push_back(pos.col);
    for (const auto& [pos, name] : plan_.header_names) extras[pos.row].push_back(pos.col);
    for (auto& [row, cols] : extras) {
      std::sort(cols.begin(), cols.end());
      cols.erase(std::unique(cols.begin(), cols.end()), cols.end());
    }

    StoreRows store(sheet_.cells);
    auto extra = extras.begin();
    auto line = sheet_.rows.begin();
    static const std::vector<std::uint32_t> kNone;
    while (!store.done() || extra != extras.end() || line != sheet_.rows.end()) {
      std::uint32_t row = UINT32_MAX;
      if (!store.done()) row = std::min(row, store.row());
      if (extra != extras.end()) row = std::min(row, extra->first);
      if (line != sheet_.rows.end()) row = std::min(row, line->first);

      std::span<const model::CellEntry> cells;
      if (!store.done() && store.row() == row) cells = store.cells();
      const std::vector<std::uint32_t>& more = extra != extras.end() && extra->first == row ? extra->second : kNone;
      const model::LineInfo* info = line != sheet_.rows.end() && line->first == row ? &line->second : nullptr;

      write_row(row, cells, more, info);

      if (!store.done() && store.row() == row) store.next();
      if (extra != extras.end() && extra->first == row) ++extra;
      if (info) ++line;
      out_.flush_if_large();
    }
    out_.text() += "</sheetData>";
  }

 private:
  void write_row(std::uint32_t row, std::span<const model::CellEntry> cells, const std::vector<std::uint32_t>& more,
                 const model::LineInfo* info) {
    const bool empty = cells.empty() && more.empty();
    if (empty && !(info && (info->size || info->style || info->hidden || info->collapsed || info->custom ||
                            info->outline > 0)))
      return;
    std::string& t = out_.text();
    t += "<row r=\"";
    append_uint(t, std::uint64_t(row) + 1);
    t += '"';
    if (info) {
      if (info->style) {
        t += " s=\"";
        append_uint(t, *info->style < style_count_ ? *info->style : 0);
        t += "\" customFormat=\"1\"";
      }
      if (info->size) {
        t += " ht=\"";
        append_number(t, row_height_points(*info->size));
        t += '"';
        if (info->custom) t += " customHeight=\"1\"";
      }
      if (info->hidden) t += " hidden=\"1\"";
      if (info->outline > 0) {
        t += " outlineLevel=\"";
        append_uint(t, std::min<std::uint8_t>(info->outline, 7));
        t += '"';
      }
      if (info->collapsed) t += " collapsed=\"1\"";
    }
    if (empty) {
      t += "/>";
      return;
    }
    t += '>';
    // Merge the stored cells with the extra positions, each column once.
    std::size_t i = 0, j = 0;
    while (i < cells.size() || j < more.size()) {
      const std::uint32_t ci = i < cells.size() ? cells[i].col : UINT32_MAX;
      const std::uint32_t cj = j < more.size() ? more[j] : UINT32_MAX;
      if (ci <= cj) {
        write_cell(row, ci, &cells[i]);
        ++i;
        if (cj == ci) ++j;
      } else {
        write_cell(row, cj, nullptr);
        ++j;
      }
    }
    t += "</row>";
  }

  void write_cell(std::uint32_t row, std::uint32_t col, const model::Cell* stored) {
    std::string& t = out_.text();
    const core::CellRef pos{row, col};
    const std::uint32_t s = stored && stored->style < style_count_ ? stored->style : 0;
    t += "<c r=\"";
    append_cell_ref(t, row, col);
    t += '"';
    if (s) {
      t += " s=\"";
      append_uint(t, s);
      t += '"';
    }

    if (!sheet_.cell_pictures.empty()) {
      if (auto pic = sheet_.cell_pictures.find(pos); pic != sheet_.cell_pictures.end()) {
        t += " t=\"e\" vm=\"";
        append_uint(t, picture_index(pic->second));
        t += "\"><v>#VALUE!</v></c>";
        return;
      }
    }

    const core::Value* value = nullptr;
    const model::Formula* formula = nullptr;
    core::Value header_text;
    const auto header = plan_.header_names.empty() ? plan_.header_names.end() : plan_.header_names.find(pos);
    if (header != plan_.header_names.end()) {
      header_text = core::Value::text(header->second);
      value = &header_text;
    } else {
      if (stored && stored->formula) formula = stored->formula.get();
      const auto spill = plan_.spill_extras.empty() ? plan_.spill_extras.end() : plan_.spill_extras.find(pos);
      if (spill != plan_.spill_extras.end())
        value = &spill->second;
      else if (stored)
        value = &stored->value;
    }
    static const core::Value kEmpty;
    core::Value scratch;
    const core::Value& v = file_value(value ? *value : kEmpty, scratch);

    if (!formula) {
      switch (v.kind()) {
        case core::ValueKind::Number:
          t += "><v>";
          append_number(t, v.as_number());
          t += "</v></c>";
          return;
        case core::ValueKind::Text:
          t += " t=\"s\"><v>";
          append_uint(t, shared_string_index(w_, v.as_text()));
          t += "</v></c>";
          return;
        case core::ValueKind::Bool:
          t += v.as_bool() ? " t=\"b\"><v>1</v></c>" : " t=\"b\"><v>0</v></c>";
          return;
        case core::ValueKind::Error:
          t += " t=\"e\"><v>";
          t += core::error_literal(v.as_error());
          t += "</v></c>";
          return;
        default: t += "/>"; return;
      }
    }

    // The range of a dynamic array: the spill's, or the cell itself when the
    // formula needs array evaluation to give this engine's result.
    std::optional<core::RangeRef> dynamic;
    if (!formula->array) {
      if (auto anchor = plan_.dynamic_anchors.find(pos); anchor != plan_.dynamic_anchors.end())
        dynamic = anchor->second;
      else if (formula_needs_array_form(wb_, index_, row, col, *formula))
        dynamic = core::RangeRef::cell(pos);
    }
    if (dynamic) {
      t += " cm=\"1\"";
      w_.dynamic_array_metadata_used = true;
    }
    switch (v.kind()) {
      case core::ValueKind::Text: t += " t=\"str\""; break;
      case core::ValueKind::Bool: t += " t=\"b\""; break;
      case core::ValueKind::Error: t += " t=\"e\""; break;
      default: break;
    }
    t += "><f";
    if (formula->array || dynamic) {
      t += " t=\"array\" ref=\"";
      t += core::write_range_a1(formula->array ? *formula->array : *dynamic);
      t += '"';
    }
    t += '>';
    append_xml_escaped_text(t, stored_formula_for_xlsx(*formula));
    t += "</f>";
    switch (v.kind()) {
      case core::ValueKind::Number:
        t += "<v>";
        append_number(t, v.as_number());
        t += "</v>";
        break;
      case core::ValueKind::Text:
        t += "<v>";
        append_xml_escaped_text(t, ooxml_escape_xstring(v.as_text()));
        t += "</v>";
        break;
      case core::ValueKind::Bool: t += v.as_bool() ? "<v>1</v>" : "<v>0</v>"; break;
      case core::ValueKind::Error:
        t += "<v>";
        t += core::error_literal(v.as_error());
        t += "</v>";
        break;
      default: w_.full_calc_on_load = true; break;
    }
    t += "</c>";
  }

  std::uint32_t picture_index(const model::CellPictureRc& pic) {
    const model::CellPicture* key = pic.get();
    if (auto it = w_.cell_picture_ids.find(key); it != w_.cell_picture_ids.end()) return it->second;
    w_.cell_pictures.push_back(pic);
    const auto n = std::uint32_t(w_.cell_pictures.size());
    w_.cell_picture_ids.emplace(key, n);
    return n;
  }

  const model::Workbook& wb_;
  const model::Sheet& sheet_;
  std::size_t index_;
  const CellPlan& plan_;
  PackageWriter& w_;
  PartOut& out_;
  std::size_t style_count_;
};

}  // namespace

CellPlan plan_cells(const model::Sheet& sheet) {
  CellPlan plan;
  for (const auto& [anchor, range] : sheet.spill_ranges) {
    if (range.start == range.end) continue;
    std::uint64_t visited = 0;
    for (std::uint32_t r = range.start.row; r <= range.end.row && visited < kMaxSpillVisit; ++r) {
      for (std::uint32_t c = range.start.col; c <= range.end.col && visited < kMaxSpillVisit; ++c) {
        ++visited;
        const core::CellRef pos{r, c};
        if (pos == anchor) continue;
        auto v = sheet.spilled_values.find(pos);
        if (v == sheet.spilled_values.end()) continue;
        if (const model::Cell* held = model::cell_store_get(sheet.cells, r, c);
            held && (held->formula || !held->value.is_empty()))
          continue;
        plan.spill_extras.insert_or_assign(pos, v->second);
      }
      if (range.end.row == UINT32_MAX) break;
    }
    if (const model::Cell* a = model::cell_store_get(sheet.cells, anchor.row, anchor.col);
        a && a->formula && !a->formula->array)
      plan.dynamic_anchors.emplace(anchor, range);
  }
  return plan;
}

void write_sheet_data(const model::Workbook& wb, std::size_t index, const CellPlan& plan, PackageWriter& w,
                      PartOut& out) {
  CellWriter(wb, index, plan, w, out).run();
}

}  // namespace vorlane::xlsx::detail
