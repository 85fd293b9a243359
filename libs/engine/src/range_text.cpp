#include "vorlane/engine/range_text.hpp"

#include <fmt/format.h>

#include "vorlane/core/refs.hpp"
#include "vorlane/core/utf8.hpp"
#include "vorlane/engine/params.hpp"

namespace vorlane::engine {

namespace {

void append_absolute(std::string& out, core::CellRef c) {
  fmt::format_to(std::back_inserter(out), "${}${}", core::column_letters(c.col), std::uint64_t(c.row) + 1);
}

}  // namespace

std::optional<std::string> absolute_range_text(std::string_view reference, std::string_view sheet) {
  const std::string_view rest = core::utf8::trim(split_sheet_prefix(reference).reference);
  const std::optional<core::RangeRef> range = core::parse_range_a1(rest);
  if (!range) return std::nullopt;
  std::string out(sheet);
  out += '!';
  append_absolute(out, range->start);
  if (range->end != range->start) {
    out += ':';
    append_absolute(out, range->end);
  }
  return out;
}

}  // namespace vorlane::engine
