#include "vorlane/xlsx/style_ids.hpp"

#include <unordered_map>

#include "vorlane/core/utf8.hpp"
#include "vorlane/xlsx/number_formats.hpp"

namespace vorlane::xlsx {

std::vector<model::StyleId> style_ids_for_cell_formats(std::vector<model::Style> formats, model::StyleTable& table) {
  std::vector<model::StyleId> ids;
  ids.reserve(formats.size());
  for (std::size_t i = 0; i < formats.size(); ++i)
    ids.push_back(i == 0 ? model::StyleId{0} : model::style_table_intern(table, std::move(formats[i])));
  return ids;
}

std::vector<model::StyleId> style_ids_for_xls_formats(std::span<const std::uint16_t> format_indexes,
                                                      const XlsNumberFormatMap& formats, model::StyleTable& table) {
  std::vector<model::StyleId> ids;
  ids.reserve(format_indexes.size());
  // Files repeat a handful of indexes across thousands of records.
  std::unordered_map<std::uint16_t, model::StyleId> seen;
  for (std::uint16_t index : format_indexes) {
    if (auto it = seen.find(index); it != seen.end()) {
      ids.push_back(it->second);
      continue;
    }
    std::string_view code = "General";
    if (auto it = formats.find(index); it != formats.end())
      code = it->second;
    else if (auto builtin = builtin_number_format(index))
      code = *builtin;
    model::StyleId id = 0;
    if (!(code.size() == 7 && core::utf8::eq_ignore_ascii_case(code, "general"))) {
      model::Style s = model::default_style();
      s.num_fmt = core::SharedText(code);
      id = model::style_table_intern(table, std::move(s));
    }
    seen.emplace(index, id);
    ids.push_back(id);
  }
  return ids;
}

}  // namespace vorlane::xlsx
