#pragma once
// Texts that must be valid UTF-8 before they go into a JSON result.
#include <string>
#include <string_view>

#include "vorlane/core/utf8.hpp"

namespace vorlane::engine::detail {

// Invalid sequences become U+FFFD.
inline std::string utf8_lossy(std::string_view raw) {
  if (core::utf8::is_valid(raw)) return std::string(raw);
  std::string out;
  out.reserve(raw.size());
  for (std::size_t pos = 0; pos < raw.size();) core::utf8::append(out, core::utf8::decode(raw, pos));
  return out;
}

}  // namespace vorlane::engine::detail
