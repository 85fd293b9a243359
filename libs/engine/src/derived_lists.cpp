#include "vorlane/engine/derived_lists.hpp"

namespace vorlane::engine {

std::vector<std::pair<std::uint32_t, std::uint32_t>> delete_bands_highest_first(std::span<const LineBand> bands) {
  std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
  out.reserve(bands.size());
  for (auto it = bands.rbegin(); it != bands.rend(); ++it) out.emplace_back(it->first, it->second - it->first + 1);
  return out;
}

std::vector<std::string> name_abbreviations(std::span<const std::string> names) {
  std::vector<std::string> out;
  out.reserve(names.size());
  for (const std::string& n : names) {
    // A UTF-8 continuation byte is 10xxxxxx: cutting before it would split a character.
    const bool cut_between_chars = n.size() > 3 && (static_cast<unsigned char>(n[3]) & 0xC0) != 0x80;
    out.push_back(cut_between_chars ? n.substr(0, 3) : n);
  }
  return out;
}

}  // namespace vorlane::engine
