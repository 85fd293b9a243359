#include "vorlane/engine/session.hpp"

#include <algorithm>
#include <atomic>

#include <fmt/format.h>

#include "vorlane/core/utf8.hpp"
#include "vorlane/model/sheet_names.hpp"

namespace vorlane::engine {
namespace {

// Ids stay unique across every Session of the process.
std::atomic<std::uint64_t> g_next_document_id{1};

constexpr std::uint32_t kMaxSheetsInNewWorkbook = 255;

}  // namespace

Selection single_cell_selection(std::uint32_t row, std::uint32_t col) {
  const core::CellRef c{row, col};
  return Selection{{core::RangeRef{c, c}}, c, c};
}

Selection default_selection() { return single_cell_selection(0, 0); }

Document* Session::find_document(std::uint64_t id) noexcept {
  for (Document& d : documents)
    if (d.id == id) return &d;
  return nullptr;
}

model::Sheet new_sheet(std::string name) {
  // The model's constructor holds exactly these defaults.
  return model::sheet_new(std::move(name));
}

Document make_document(model::Workbook workbook, std::optional<std::filesystem::path> path, std::string name) {
  Document doc;
  run_recalc_all(doc.recalc, workbook);
  doc.current = core::make_rc<model::Workbook>(std::move(workbook));
  doc.saved = doc.current;
  const model::Workbook& wb = *doc.current;
  if (wb.active_sheet < wb.sheets.size()) {
    const core::CellRef a = wb.sheets[wb.active_sheet]->view_active;
    doc.selection = single_cell_selection(a.row, a.col);
  } else {
    doc.selection = default_selection();
  }
  doc.name = std::move(name);
  doc.path = std::move(path);
  doc.id = g_next_document_id.fetch_add(1, std::memory_order_relaxed);
  return doc;
}

std::size_t add_document(Session& session, Document doc) {
  session.documents.push_back(std::move(doc));
  session.active = session.documents.size() - 1;
  return session.active;
}

std::size_t new_book_document(Session& session) {
  std::uint64_t n = 1;
  for (bool taken = true; taken;) {
    taken = false;
    const std::string candidate = fmt::format("Book{}", n);
    for (const Document& d : session.documents) {
      if (!d.path && d.name == candidate) {
        taken = true;
        ++n;
        break;
      }
    }
  }
  model::Workbook wb = model::workbook_new();
  const std::uint32_t want = std::min(session.options.sheets_in_new_workbook, kMaxSheetsInNewWorkbook);
  while (wb.sheets.size() < want) {
    std::string name = model::next_sheet_name(wb.sheets);
    wb.sheets.push_back(core::make_rc<model::Sheet>(new_sheet(std::move(name))));
  }
  return add_document(session, make_document(std::move(wb), std::nullopt, fmt::format("Book{}", n)));
}

void activate_sheet(Document& doc, std::uint64_t index) {
  const model::Workbook& wb = *doc.current;
  const std::size_t count = wb.sheets.size();
  if (index >= count || index == wb.active_sheet) return;
  if (doc.sheet_selections.size() < count) doc.sheet_selections.resize(count, default_selection());
  if (wb.active_sheet < doc.sheet_selections.size()) doc.sheet_selections[wb.active_sheet] = doc.selection;
  // Switching sheets never marks a document modified.
  const bool was_saved = doc.current.ptr_eq(doc.saved);
  doc.current.make_mut().active_sheet = index;
  if (was_saved) doc.saved = doc.current;
  doc.selection = index < doc.sheet_selections.size() ? doc.sheet_selections[index] : default_selection();
}

void close_document(Session& session, std::size_t index) {
  if (index >= session.documents.size()) return;
  session.documents.erase(session.documents.begin() + std::ptrdiff_t(index));
  if (session.active >= session.documents.size())
    session.active = session.documents.empty() ? 0 : session.documents.size() - 1;
}

std::string document_display_name(const Document& doc) {
  if (doc.path && doc.path->has_filename()) {
    const std::string raw = doc.path->filename().string();
    if (!raw.empty()) {
      std::string out;
      out.reserve(raw.size());
      for (std::size_t pos = 0; pos < raw.size();) core::utf8::append(out, core::utf8::decode(raw, pos));
      return out;
    }
  }
  return doc.name;
}

// ---------------------------------------------------------------- selection helpers

namespace {
bool overlaps(const core::RangeRef& a, const core::RangeRef& b) noexcept {
  return a.start.row <= b.end.row && a.end.row >= b.start.row && a.start.col <= b.end.col &&
         a.end.col >= b.start.col;
}
}  // namespace

void expand_to_merged_cells(std::vector<core::RangeRef>& ranges, std::span<const core::RangeRef> merges) {
  for (core::RangeRef& r : ranges) {
    for (bool widened = true; widened;) {
      widened = false;
      for (const core::RangeRef& m : merges) {
        if (!overlaps(m, r)) continue;
        const core::RangeRef w{{std::min(r.start.row, m.start.row), std::min(r.start.col, m.start.col)},
                               {std::max(r.end.row, m.end.row), std::max(r.end.col, m.end.col)}};
        if (w != r) {
          r = w;
          widened = true;
        }
      }
    }
  }
}

std::string ranges_to_a1_text(std::span<const core::RangeRef> ranges) {
  std::string out;
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    if (i) out += ',';
    out += core::write_range_a1(ranges[i]);
  }
  return out;
}

namespace {

// A stored cell with a value or a formula, or a spilled element.
bool row_has_filled(const model::Sheet& sheet, std::uint32_t row, std::uint32_t c1, std::uint32_t c2) {
  for (const model::CellEntry& e : model::cell_store_row_cells(sheet.cells, row, c1, c2))
    if (e.has_content()) return true;
  auto it = sheet.spilled_values.lower_bound({row, c1});
  return it != sheet.spilled_values.end() && it->first.row == row && it->first.col <= c2;
}

bool col_has_filled(const model::Sheet& sheet, std::uint32_t col, std::uint32_t r1, std::uint32_t r2) {
  bool found = false;
  model::cell_store_for_each_in(sheet.cells, core::RangeRef{{r1, col}, {r2, col}},
                                [&](std::uint32_t, std::uint32_t, const model::Cell& c) {
                                  found = c.has_content();
                                  return !found;
                                });
  if (found) return true;
  for (auto it = sheet.spilled_values.lower_bound({r1, col}); it != sheet.spilled_values.end(); ++it) {
    if (it->first.row > r2) break;
    if (it->first.col == col) return true;
  }
  return false;
}

}  // namespace

core::RangeRef current_region(const model::Sheet& sheet, std::uint32_t row, std::uint32_t col) {
  std::uint32_t top = row, bottom = row, left = col, right = col;
  for (;;) {
    const std::uint32_t t0 = top, b0 = bottom, l0 = left, r0 = right;
    const std::uint32_t c1 = left > 0 ? left - 1 : 0, c2 = std::min(right + 1, core::kMaxCol);
    while (top > 0 && row_has_filled(sheet, top - 1, c1, c2)) --top;
    while (bottom < core::kMaxRow && row_has_filled(sheet, bottom + 1, c1, c2)) ++bottom;
    const std::uint32_t r1 = top > 0 ? top - 1 : 0, r2 = std::min(bottom + 1, core::kMaxRow);
    while (left > 0 && col_has_filled(sheet, left - 1, r1, r2)) --left;
    while (right < core::kMaxCol && col_has_filled(sheet, right + 1, r1, r2)) ++right;
    if (top == t0 && bottom == b0 && left == l0 && right == r0) break;
  }
  return core::RangeRef{{top, left}, {bottom, right}};
}

}  // namespace vorlane::engine
