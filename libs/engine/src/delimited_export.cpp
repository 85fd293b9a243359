#include "vorlane/engine/delimited_export.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include <fmt/format.h>

#include "export_walk.hpp"
#include "vorlane/core/utf8.hpp"
#include "vorlane/numfmt/cell_text.hpp"
#include "vorlane/numfmt/render.hpp"

namespace vorlane::engine {
namespace {

constexpr std::uint64_t kMiB = 1'048'576;

xlsx::XlsxError too_large(std::string_view size_text, std::uint64_t limit) {
  return xlsx::XlsxError::too_large(fmt::format("the CSV would be {}, over the limit of {} MiB; export a smaller range",
                                                size_text, limit / kMiB));
}

// Whether each style's code is "General": those numbers are written in full precision.
class GeneralStyles {
 public:
  explicit GeneralStyles(const model::StyleTable& styles) : styles_(styles), state_(styles.styles.size(), 0) {}
  bool is_general(model::StyleId id) {
    if (id >= state_.size()) id = 0;
    if (state_.empty()) return general_code(model::style_by_id(styles_, id));
    std::uint8_t& s = state_[id];
    if (s == 0) s = general_code(styles_.styles[id]) ? 1 : 2;
    return s == 1;
  }

 private:
  static bool general_code(const model::Style& st) {
    return core::utf8::eq_ignore_ascii_case(st.num_fmt.view(), "General");
  }
  const model::StyleTable& styles_;
  std::vector<std::uint8_t> state_;  // 0 unknown, 1 General, 2 other
};

}  // namespace

void append_plain_shortest(std::string& out, double x) {
  if (x == 0) {
    out += '0';  // also for a negative zero
    return;
  }
  // Fixed notation of the shortest round-trip digits: at most 309 integer digits
  // or 324 places after the point, plus sign and point.
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
  if (r.ec == std::errc()) out.append(buf, r.ptr);
}

xlsx::XlsxResult<std::string> write_delimited_text(const model::Workbook& wb, const model::Sheet& sheet,
                                                   std::uint8_t delimiter, std::uint64_t limit) {
  std::string out;
  const auto used = model::sheet_used_range(sheet);
  if (!used) return out;

  char delim[2];
  std::size_t w = 1;
  if (delimiter == 0) delimiter = ',';
  if (delimiter < 0x80) {
    delim[0] = char(delimiter);
  } else {
    delim[0] = char(0xC0 | (delimiter >> 6));
    delim[1] = char(0x80 | (delimiter & 0x3F));
    w = 2;
  }
  const std::string_view delim_text(delim, w);

  const std::uint32_t r1 = used->start.row, r2 = used->end.row, c1 = used->start.col, c2 = used->end.col;
  const std::uint64_t rows = std::uint64_t(r2) - r1 + 1, cols = std::uint64_t(c2) - c1 + 1;
  // Separators and line endings alone; a block that cannot fit is refused before any cell is formatted.
  std::uint64_t per_row = (cols - 1) * w + 2;
  std::uint64_t estimate = 0;
  const bool overflow = __builtin_mul_overflow(rows, per_row, &estimate);
  if (overflow) estimate = std::numeric_limits<std::uint64_t>::max();
  if (overflow || estimate > limit)
    return xlsx::xlsx_fail(
        too_large(fmt::format("at least {} MiB ({} rows by {} columns)", estimate / kMiB, rows, cols), limit));

  // Separators plus a few bytes for each stored cell: one allocation for typical sheets.
  out.reserve(std::size_t(std::min<std::uint64_t>(estimate + sheet.cells.len() * 8, limit + 1)));
  numfmt::StyleFormats formats(wb);
  GeneralStyles general(wb.styles);
  const bool date1904 = wb.date1904();
  // Bytes that force quoting; for a two-byte delimiter its lead byte, confirmed by the next byte.
  std::array<bool, 256> special{};
  special[std::uint8_t('"')] = special[std::uint8_t('\n')] = special[std::uint8_t('\r')] = true;
  special[std::uint8_t(delim[0])] = true;
  auto needs_quotes = [&](std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char ch = text[i];
      if (!special[std::uint8_t(ch)]) continue;
      if (w == 1 || ch != delim[0] || (i + 1 < text.size() && text[i + 1] == delim[1])) return true;
    }
    return false;
  };

  auto write_field = [&](std::string_view text) {
    if (!needs_quotes(text)) {
      out += text;
      return;
    }
    out += '"';
    for (char ch : text) {
      if (ch == '"') out += '"';
      out += ch;
    }
    out += '"';
  };

  std::string scratch;
  for (std::uint32_t row = r1;; ++row) {
    const auto row_style = detail::line_style(sheet.rows, row);
    std::uint64_t fields_before = 0;  // delimiters written in this row so far
    detail::for_each_filled_in_row(sheet, row, c1, c2, [&](std::uint32_t col, const core::Value& v, const model::Cell* stored) {
      const std::uint64_t field = col - c1;
      for (; fields_before < field; ++fields_before) out += delim_text;
      if (v.is_empty()) return;
      const model::StyleId style = detail::effective_style(sheet, row_style, col, stored);
      if (v.is_number() && std::isfinite(v.as_number()) && general.is_general(style)) {
        append_plain_shortest(out, v.as_number());
        return;
      }
      const numfmt::NumberFormat& f = formats.format_of(style);
      switch (v.kind()) {
        case core::ValueKind::Text:
          if (!f.text_section) return write_field(v.as_text());
          break;
        case core::ValueKind::Bool: return write_field(v.as_bool() ? "TRUE" : "FALSE");
        case core::ValueKind::Error: return write_field(core::error_literal(v.as_error()));
        default: break;
      }
      scratch = numfmt::display_text(numfmt::format_value(v, f, date1904));
      write_field(scratch);
    });
    for (; fields_before < cols - 1; ++fields_before) out += delim_text;
    out += "\r\n";
    if (out.size() > limit)
      return xlsx::xlsx_fail(too_large(fmt::format("more than {} MiB (stopped at row {})", limit / kMiB, row + 1), limit));
    if (row == r2) break;
  }
  return out;
}

std::expected<std::string, CommandError> export_delimited(const model::Workbook& wb, const model::Sheet& sheet,
                                                          std::uint8_t delimiter) {
  auto r = write_delimited_text(wb, sheet, delimiter, kDelimitedSizeLimit);
  if (!r) return std::unexpected(CommandError::failed(r.error().text()));
  return std::move(*r);
}

}  // namespace vorlane::engine
