#include "vorlane/engine/html_export.hpp"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "export_walk.hpp"
#include "vorlane/engine/cell_text.hpp"
#include "vorlane/numfmt/cell_text.hpp"

namespace vorlane::engine {
namespace {

constexpr std::string_view kFonts = "font-family:Calibri,Carlito,Arial,sans-serif;font-size:11pt";

void append_escaped(std::string& out, std::string_view text) {
  for (char ch : text) {
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += ch;
    }
  }
}

void append_color(std::string& out, std::string_view property, const model::Color& color, const model::Theme& theme) {
  const auto rgb = model::color_to_rgb(color, theme);
  if (!rgb) return;
  fmt::format_to(std::back_inserter(out), "{}:#{:02X}{:02X}{:02X};", property, rgb->r, rgb->g, rgb->b);
}

void append_cell_css(std::string& out, const model::Workbook& wb, model::StyleId style_id, bool shows_number) {
  const model::Style& st = model::style_by_id(wb.styles, style_id);
  if (st.font.bold) out += "font-weight:bold;";
  if (st.font.italic) out += "font-style:italic;";
  append_color(out, "color", st.font.color, wb.theme);
  if (st.fill.pattern != model::PatternType::None) append_color(out, "background", st.fill.fg, wb.theme);
  switch (st.align.h) {
    case model::HAlign::Left: out += "text-align:left;"; break;
    case model::HAlign::Center: out += "text-align:center;"; break;
    case model::HAlign::Right: out += "text-align:right;"; break;
    default: out += shows_number ? "text-align:right;" : "text-align:left;"; break;
  }
}

// The text the grid shows: the formula when the sheet shows formulas (and it is not hidden), else the display text.
std::string shown_text(numfmt::StyleFormats& formats, const model::Workbook& wb, const model::Sheet& sheet,
                       std::uint32_t row, std::uint32_t col, const core::Value& shown, const model::Cell* stored,
                       model::StyleId style) {
  if (sheet.show_formulas && stored && stored->formula && !is_formula_hidden(wb, sheet, row, col))
    return "=" + stored->formula->text;
  if (shown.is_empty()) return {};
  return numfmt::display_text(numfmt::format_value(shown, formats.format_of(style), formats.date1904()));
}

// One position of a row as the exports see it.
struct Position {
  std::uint32_t col;
  const core::Value* shown;
  const model::Cell* stored;
};

std::vector<Position>& collect_row(std::vector<Position>& out, const model::Sheet& sheet, std::uint32_t row,
                                   std::uint32_t c1, std::uint32_t c2) {
  out.clear();
  detail::for_each_filled_in_row(sheet, row, c1, c2, [&](std::uint32_t col, const core::Value& v, const model::Cell* c) {
    out.push_back({col, &v, c});
  });
  return out;
}

bool row_hidden(const model::Sheet& sheet, std::uint32_t row) {
  const auto it = sheet.rows.find(row);
  return it != sheet.rows.end() && it->second.hidden;
}

// The merged areas that touch the rows walked so far, kept in list order; areas
// whose last row has passed are dropped as the walk goes down.
class MergeTracker {
 public:
  explicit MergeTracker(const std::vector<core::RangeRef>& merges) : merges_(merges) {
    order_.resize(merges.size());
    for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = i;
    std::stable_sort(order_.begin(), order_.end(),
                     [&](std::size_t a, std::size_t b) { return merges[a].start.row < merges[b].start.row; });
  }
  void advance_to(std::uint32_t row) {
    bool added = false;
    while (next_ < order_.size() && merges_[order_[next_]].start.row <= row) {
      active_.push_back(order_[next_++]);
      added = true;
    }
    std::erase_if(active_, [&](std::size_t i) { return merges_[i].end.row < row; });
    if (added) std::sort(active_.begin(), active_.end());
  }
  // The first area in list order that holds the position.
  const core::RangeRef* at(std::uint32_t row, std::uint32_t col) const {
    for (std::size_t i : active_) {
      const core::RangeRef& m = merges_[i];
      if (m.start.row <= row && row <= m.end.row && m.start.col <= col && col <= m.end.col) return &m;
    }
    return nullptr;
  }
  bool any() const noexcept { return !active_.empty(); }

 private:
  const std::vector<core::RangeRef>& merges_;
  std::vector<std::size_t> order_;
  std::vector<std::size_t> active_;
  std::size_t next_ = 0;
};

}  // namespace

std::string escape_html(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  append_escaped(out, text);
  return out;
}

std::string html_cell_style(const model::Workbook& wb, const model::Sheet& sheet, std::uint32_t row,
                            std::uint32_t col) {
  std::string out;
  append_cell_css(out, wb, model::sheet_cell_style(sheet, row, col), model::sheet_value_at(sheet, row, col).is_number());
  return out;
}

std::expected<std::string, CommandError> export_html_page(const model::Workbook& wb, std::uint64_t sheet_index) {
  std::string out;
  if (sheet_index >= wb.sheets.size()) return out;
  const model::Sheet& sheet = *wb.sheets[sheet_index];
  const auto used = model::sheet_used_range(sheet);
  if (used) {
    const std::uint64_t rows = std::uint64_t(used->end.row) - used->start.row + 1;
    if (rows > kHtmlPageMaxRows)
      return std::unexpected(CommandError::failed(
          fmt::format("the sheet is too tall for a web page ({} rows, at most {}). Save as .xlsx or CSV instead.", rows,
                      kHtmlPageMaxRows)));
  }

  out += "<!doctype html><html><head><meta charset=\"utf-8\"><title>";
  append_escaped(out, sheet.name);
  out += "</title><style>table{border-collapse:collapse;";
  out += kFonts;
  out += "}td{border:1px solid #d4d4d4;padding:2px 4px;white-space:nowrap}</style></head><body><table>";

  if (used) {
    const std::uint32_t c1 = used->start.col, c2 = used->end.col;
    numfmt::StyleFormats formats(wb);
    MergeTracker merges(sheet.merges);
    std::vector<Position> filled;
    for (std::uint32_t row = used->start.row;; ++row) {
      if (!row_hidden(sheet, row)) {
        merges.advance_to(row);
        const auto row_style = detail::line_style(sheet.rows, row);
        collect_row(filled, sheet, row, c1, c2);
        auto next = filled.begin();
        out += "<tr>";
        for (std::uint32_t col = c1;; ++col) {
          const Position* p = next != filled.end() && next->col == col ? &*next++ : nullptr;
          const core::RangeRef* m = merges.any() ? merges.at(row, col) : nullptr;
          if (!m || (m->start.row == row && m->start.col == col)) {
            const model::Cell* stored = p ? p->stored : nullptr;
            static const core::Value kEmpty;
            const core::Value& shown = p ? *p->shown : kEmpty;
            const model::StyleId style = detail::effective_style(sheet, row_style, col, stored);
            out += "<td style=\"";
            append_cell_css(out, wb, style, shown.is_number());
            out += '"';
            if (m)
              fmt::format_to(std::back_inserter(out), " rowspan=\"{}\" colspan=\"{}\"", m->end.row - row + 1,
                             m->end.col - col + 1);
            out += '>';
            append_escaped(out, shown_text(formats, wb, sheet, row, col, shown, stored, style));
            out += "</td>";
          }
          if (col == c2) break;
        }
        out += "</tr>";
      }
      if (row == used->end.row) break;
    }
  }
  out += "</table></body></html>";
  return out;
}

std::optional<std::string> clipboard_html_table(const model::Workbook& wb, std::uint64_t sheet_index,
                                                core::RangeRef range, std::uint64_t text_length) {
  const std::uint64_t cells =
      (std::uint64_t(range.end.row) - range.start.row + 1) * (std::uint64_t(range.end.col) - range.start.col + 1);
  if (cells > 2'000'000) {
    range.end.row = std::min<std::uint32_t>(range.start.row + 1999, core::kMaxRow);
    range.end.col = std::min<std::uint32_t>(range.start.col + 999, core::kMaxCol);
  }
  const std::uint64_t narrowed =
      (std::uint64_t(range.end.row) - range.start.row + 1) * (std::uint64_t(range.end.col) - range.start.col + 1);
  if (text_length > kClipboardHtmlMaxBytes || narrowed > kClipboardHtmlMaxCells || sheet_index >= wb.sheets.size())
    return std::nullopt;

  const model::Sheet& sheet = *wb.sheets[sheet_index];
  numfmt::StyleFormats formats(wb);
  std::string out;
  // Every chunk goes in only while the whole stays within the limit.
  auto fits = [&](std::size_t more) { return out.size() + more <= kClipboardHtmlMaxBytes; };
  std::string chunk;
  auto put = [&](std::string_view s) {
    if (!fits(s.size())) return false;
    out += s;
    return true;
  };

  if (!put(fmt::format("<table style=\"border-collapse:collapse;{}\">", kFonts))) return std::nullopt;
  const std::uint32_t r1 = range.start.row, r2 = range.end.row, c1 = range.start.col, c2 = range.end.col;
  for (std::uint32_t row = r1;; ++row) {
    if (!row_hidden(sheet, row)) {
      if (!put("<tr>")) return std::nullopt;
      for (std::uint32_t col = c1;; ++col) {
        const core::RangeRef* area = nullptr;
        for (const core::RangeRef& m : sheet.merges) {
          if (m.start.row <= row && row <= m.end.row && m.start.col <= col && col <= m.end.col) {
            area = &m;
            break;
          }
        }
        std::string spans;
        bool skip = false;
        if (area) {
          // The anchor inside the copy: the first row of the area that is copied and not hidden.
          const std::uint32_t last_row = std::min(area->end.row, r2);
          const std::uint32_t first_col = std::max(area->start.col, c1);
          std::uint32_t anchor_row = std::max(area->start.row, r1);
          while (anchor_row < last_row && row_hidden(sheet, anchor_row)) ++anchor_row;
          if (row != anchor_row || col != first_col) {
            skip = true;
          } else {
            std::uint32_t visible = 0;
            for (std::uint32_t r = row;; ++r) {
              if (!row_hidden(sheet, r)) ++visible;
              if (r == last_row) break;
            }
            spans = fmt::format(" rowspan=\"{}\" colspan=\"{}\"", visible, std::min(area->end.col, c2) - col + 1);
          }
        }
        if (!skip) {
          chunk = "<td style=\"border:1px solid #d4d4d4;padding:2px 4px;white-space:pre-wrap;";
          chunk += html_cell_style(wb, sheet, row, col);
          chunk += '"';
          chunk += spans;
          chunk += '>';
          if (!put(chunk)) return std::nullopt;
          chunk.clear();
          const std::string text = [&] {
            if (sheet.show_formulas) return cell_shown_text(wb, sheet, row, col);
            return numfmt::cell_display_text(formats, sheet, row, col);
          }();
          for (std::size_t i = 0; i < text.size(); ++i) {
            const char ch = text[i];
            switch (ch) {
              case '\r':
                if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
                chunk += "<br>";
                break;
              case '\n': chunk += "<br>"; break;
              case '"': chunk += "&quot;"; break;
              case '&': chunk += "&amp;"; break;
              case '<': chunk += "&lt;"; break;
              case '>': chunk += "&gt;"; break;
              default: chunk += ch;
            }
          }
          chunk += "</td>";
          if (!put(chunk)) return std::nullopt;
          chunk.clear();
        }
        if (col == c2) break;
      }
      if (!put("</tr>")) return std::nullopt;
    }
    if (row == r2) break;
  }
  if (!put("</table>")) return std::nullopt;
  return out;
}

}  // namespace vorlane::engine
