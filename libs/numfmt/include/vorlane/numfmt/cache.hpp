#pragma once
// Caches of compiled formats, and the category of a format.
#include <cstdint>
#include <string_view>

#include "vorlane/numfmt/format.hpp"

namespace vorlane::numfmt {

// Per-thread cache (at most 64 codes, emptied when full): no lock, for callers such as the
// TEXT function that compile codes one value at a time. Codes over 256 bytes bypass it.
SharedNumberFormat compile_number_format_cached(std::string_view code);

// Process-wide cache shared by every thread, behind one lock; emptied when a miss finds it
// holding more than 4,096 codes. Hot paths resolve a format once per style, not per cell.
SharedNumberFormat cached_number_format(std::string_view code);

enum class FormatCategory : std::uint8_t {
  General = 0,
  Number = 1,
  Currency = 2,
  Accounting = 3,
  Date = 4,
  Time = 5,
  Percentage = 6,
  Fraction = 7,
  Scientific = 8,
  Text = 9,
  Special = 10,
  Custom = 11,
};

FormatCategory format_category(const NumberFormat& format);
// The category's English name ("General", "Number", ...).
std::string_view format_category_name(FormatCategory c);

namespace detail {
// Entries held by the calling thread's cache / the process-wide cache (for tests).
std::size_t thread_cache_size();
std::size_t shared_cache_size();
void clear_shared_cache();
}  // namespace detail

}  // namespace vorlane::numfmt
