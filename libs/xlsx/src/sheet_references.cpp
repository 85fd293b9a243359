#include "vorlane/xlsx/sheet_references.hpp"

#include "vorlane/core/utf8.hpp"

namespace vorlane::xlsx {

namespace {

constexpr bool ends_name(char c) noexcept {
  return c == ' ' || c == '!' || c == '\'' || c == '(' || c == ')' || c == ',';
}

void keep_if_sheet(std::vector<std::string>& out, std::string name, std::string_view rest) {
  if (!rest.empty() && rest.front() == '!' && !name.empty() && name.front() != '[') out.push_back(std::move(name));
}

std::string_view first_31_chars(std::string_view s) noexcept {
  return s.substr(0, core::utf8::offset_of_code_point(s, 31));
}

}  // namespace

std::vector<std::string> sheet_names_in_formula_text(std::string_view text) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '\'') {
      std::string name;
      std::size_t j = i + 1;
      for (; j < text.size(); ++j) {
        if (text[j] != '\'') {
          name.push_back(text[j]);
        } else if (j + 1 < text.size() && text[j + 1] == '\'') {
          name.push_back('\'');
          ++j;
        } else {
          break;
        }
      }
      // j is at the closing quote, or at the end of an unclosed name.
      const std::size_t after = j < text.size() ? j + 1 : j;
      keep_if_sheet(out, std::move(name), text.substr(after));
      i = after;
    } else if (ends_name(text[i])) {
      ++i;
    } else {
      std::size_t j = i;
      while (j < text.size() && !ends_name(text[j])) ++j;
      keep_if_sheet(out, std::string(text.substr(i, j - i)), text.substr(j));
      i = j;
    }
  }
  return out;
}

bool sheet_name_missing(std::string_view name, std::span<const model::SheetRc> sheets) noexcept {
  const std::string_view wanted = first_31_chars(name);
  for (const model::SheetRc& s : sheets)
    if (core::utf8::eq_ignore_ascii_case(first_31_chars(s->name), wanted)) return false;
  return true;
}

bool references_missing_sheet(std::span<const std::string> texts, std::span<const model::SheetRc> sheets) {
  for (const std::string& text : texts)
    for (const std::string& name : sheet_names_in_formula_text(text))
      if (sheet_name_missing(name, sheets)) return true;
  return false;
}

}  // namespace vorlane::xlsx
