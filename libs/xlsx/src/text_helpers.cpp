#include "vorlane/xlsx/text_helpers.hpp"

namespace vorlane::xlsx {

std::string_view trim_braces(std::string_view s) noexcept {
  auto brace = [](char c) { return c == '{' || c == '}'; };
  while (!s.empty() && brace(s.front())) s.remove_prefix(1);
  while (!s.empty() && brace(s.back())) s.remove_suffix(1);
  return s;
}

std::string strip_dollar_signs(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s)
    if (c != '$') out.push_back(c);
  return out;
}

}  // namespace vorlane::xlsx
