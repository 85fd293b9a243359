#include "vorlane/engine/page_breaks.hpp"

#include <optional>
#include <string_view>

#include "vorlane/core/numtext.hpp"
#include "vorlane/core/utf8.hpp"

namespace vorlane::engine {

namespace {

constexpr std::uint64_t kRows = 1'048'576;
constexpr std::uint64_t kCols = 16'384;

// A JSON number written as a whole, non-negative integer.
std::optional<std::uint64_t> whole_number(const Json& v) {
  if (v.is_number_unsigned()) return v.get<std::uint64_t>();
  if (v.is_number_integer()) {
    const std::int64_t n = v.get<std::int64_t>();
    if (n >= 0) return std::uint64_t(n);
  }
  return std::nullopt;
}

std::optional<std::uint64_t> row_number(const Json& v) {
  if (v.is_string()) return core::numtext::parse_u64(core::utf8::trim(v.get_ref<const std::string&>()));
  return whole_number(v);
}

// One to three letters of either case, in bijective base 26 (A = 1).
std::optional<std::uint64_t> column_number(std::string_view s) {
  if (s.empty() || s.size() > 3) return std::nullopt;
  std::uint64_t n = 0;
  for (char c : s) {
    if (!core::utf8::is_ascii_alpha(c)) return std::nullopt;
    n = n * 26 + std::uint64_t(core::utf8::ascii_upper(c) - 'A' + 1);
  }
  return n;
}

std::optional<std::uint64_t> col_number(const Json& v) {
  if (v.is_string()) {
    std::string_view s = core::utf8::trim(v.get_ref<const std::string&>());
    while (!s.empty() && s.front() == '$') s.remove_prefix(1);
    return column_number(s);
  }
  return whole_number(v);
}

template <class Read>
std::vector<std::uint32_t> break_positions(const Json& list, std::size_t limit, std::uint64_t count, Read read) {
  std::vector<std::uint32_t> out;
  if (!list.is_array()) return out;
  for (const Json& v : list) {
    if (out.size() >= limit) break;
    const std::optional<std::uint64_t> n = read(v);
    // The first line never starts a page of its own.
    if (n && *n >= 2 && *n <= count) out.push_back(std::uint32_t(*n - 1));
  }
  return out;
}

}  // namespace

std::vector<std::uint32_t> row_break_positions(const Json& list, std::size_t limit) {
  return break_positions(list, limit, kRows, row_number);
}

std::vector<std::uint32_t> col_break_positions(const Json& list, std::size_t limit) {
  return break_positions(list, limit, kCols, col_number);
}

}  // namespace vorlane::engine
