#include "vorlane/core/refs.hpp"

#include <algorithm>

#include "vorlane/core/numtext.hpp"
#include "vorlane/core/utf8.hpp"

namespace vorlane::core {

std::string column_letters(std::uint32_t col) {
  char buf[16];
  int n = 0;
  std::uint64_t v = std::uint64_t(col) + 1;
  while (v > 0) {
    buf[n++] = char('A' + (v - 1) % 26);
    v = (v - 1) / 26;
  }
  std::string s(buf, n);
  std::reverse(s.begin(), s.end());
  return s;
}

std::string write_cell_a1(CellRef c) { return column_letters(c.col) + numtext::format_int(std::int64_t(c.row) + 1); }

std::string write_range_a1(const RangeRef& r) {
  const CellRef& s = r.start;
  const CellRef& e = r.end;
  bool all_cols = s.col == 0 && e.col == kMaxCol;
  bool all_rows = s.row == 0 && e.row == kMaxRow;
  if (!all_cols) {
    if (all_rows) return column_letters(s.col) + ":" + column_letters(e.col);
    if (s == e) return write_cell_a1(s);
    return write_cell_a1(s) + ":" + write_cell_a1(e);
  }
  if (!all_rows) return numtext::format_int(std::int64_t(s.row) + 1) + ":" + numtext::format_int(std::int64_t(e.row) + 1);
  return write_cell_a1(s) + ":" + write_cell_a1(e);
}

std::optional<CellScan> scan_cell_a1(std::string_view s) noexcept {
  CellScan out;
  std::size_t i = 0;
  if (i < s.size() && s[i] == '$') {
    out.col_absolute = true;
    ++i;
    if (i == s.size()) return std::nullopt;
  }
  std::size_t letters = 0;
  std::uint32_t v = 0;
  while (i < s.size() && utf8::is_ascii_alpha(s[i])) {
    if (++letters > 3) return std::nullopt;
    v = v * 26 + std::uint32_t(utf8::ascii_upper(s[i]) - 'A' + 1);
    ++i;
  }
  if (letters == 0 || v > kColCount) return std::nullopt;
  out.col = v - 1;
  if (i < s.size() && s[i] == '$') {
    out.row_absolute = true;
    ++i;
  }
  std::size_t digits = 0;
  std::uint32_t w = 0;
  while (i < s.size() && utf8::is_ascii_digit(s[i])) {
    if (++digits > 7) return std::nullopt;
    w = w * 10 + std::uint32_t(s[i] - '0');
    ++i;
  }
  if (digits == 0 || w == 0 || w > kRowCount) return std::nullopt;
  out.row = w - 1;
  out.rest = s.substr(i);
  return out;
}

std::optional<CellRef> parse_cell_a1(std::string_view s) noexcept {
  auto scan = scan_cell_a1(s);
  if (!scan || !scan->rest.empty()) return std::nullopt;
  return CellRef{scan->row, scan->col};
}

std::optional<std::uint32_t> parse_column_letters(std::string_view s) noexcept {
  if (s.empty() || s.size() > 3) return std::nullopt;
  std::uint32_t v = 0;
  for (char c : s) {
    if (!utf8::is_ascii_alpha(c)) return std::nullopt;
    v = v * 26 + std::uint32_t(utf8::ascii_upper(c) - 'A' + 1);
  }
  if (v > kColCount) return std::nullopt;
  return v - 1;
}

namespace {

std::string_view strip_dollars(std::string_view s) {
  while (!s.empty() && s[0] == '$') s.remove_prefix(1);
  return s;
}

std::optional<std::uint32_t> parse_row_number(std::string_view s) {
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  std::uint64_t v = 0;
  for (char c : s) {
    if (!utf8::is_ascii_digit(c)) return std::nullopt;
    v = v * 10 + std::uint64_t(c - '0');
    if (v > 0xFFFFFFFFull) return std::nullopt;
  }
  if (v < 1 || v > kRowCount) return std::nullopt;
  return std::uint32_t(v);
}

}  // namespace

std::optional<RangeRef> parse_range_a1(std::string_view text) noexcept {
  std::string_view t = utf8::trim(text);
  std::size_t colon = t.find(':');
  if (colon == std::string_view::npos) {
    auto c = parse_cell_a1(t);
    if (!c) return std::nullopt;
    return RangeRef{*c, *c};
  }
  std::string_view left = t.substr(0, colon), right = t.substr(colon + 1);
  auto a = parse_cell_a1(left);
  auto b = parse_cell_a1(right);
  if (a && b) {
    return RangeRef{{std::min(a->row, b->row), std::min(a->col, b->col)},
                    {std::max(a->row, b->row), std::max(a->col, b->col)}};
  }
  auto ca = parse_column_letters(strip_dollars(left));
  auto cb = parse_column_letters(strip_dollars(right));
  if (ca && cb) return RangeRef{{0, std::min(*ca, *cb)}, {kMaxRow, std::max(*ca, *cb)}};
  auto ra = parse_row_number(strip_dollars(left));
  auto rb = parse_row_number(strip_dollars(right));
  if (ra && rb) return RangeRef{{std::min(*ra, *rb) - 1, 0}, {std::max(*ra, *rb) - 1, kMaxCol}};
  return std::nullopt;
}

}  // namespace vorlane::core
