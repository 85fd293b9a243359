#include "vorlane/model/workbook.hpp"

#include <algorithm>

#include "vorlane/model/sheet_names.hpp"

namespace vorlane::model {

Workbook workbook_new() {
  Workbook wb;
  wb.sheets.push_back(core::make_rc<Sheet>(sheet_new("Sheet1")));
  return wb;
}

const DefinedName* workbook_find_defined_name(const Workbook& wb, std::string_view name, std::uint64_t sheet) noexcept {
  for (const DefinedName& n : wb.names)
    if (n.scope && *n.scope == sheet && names_eq(n.name, name)) return &n;
  for (const DefinedName& n : wb.names)
    if (!n.scope && names_eq(n.name, name)) return &n;
  return nullptr;
}

std::optional<std::pair<std::size_t, std::size_t>> workbook_find_table(const Workbook& wb,
                                                                       std::string_view name) noexcept {
  for (std::size_t s = 0; s < wb.sheets.size(); ++s) {
    const auto& tables = wb.sheets[s]->tables;
    for (std::size_t t = 0; t < tables.size(); ++t)
      if (names_eq(tables[t].name, name)) return std::pair{s, t};
  }
  return std::nullopt;
}

namespace {
template <class F>
void for_each_object_id(const Workbook& wb, F&& f) {
  for (const SheetRc& sheet : wb.sheets) {
    for (const Table& x : sheet->tables) f(x.id);
    for (const Chart& x : sheet->charts) f(x.id);
    for (const Image& x : sheet->images) f(x.id);
    for (const Shape& x : sheet->shapes) f(x.id);
    for (const Slicer& x : sheet->slicers) f(x.id);
  }
}
}  // namespace

std::uint32_t workbook_next_object_id(const Workbook& wb) {
  std::uint32_t largest = 0;
  bool any = false;
  for_each_object_id(wb, [&](std::uint32_t id) {
    largest = std::max(largest, id);
    any = true;
  });
  if (!any) return 1;
  if (largest < 0xFFFFFFFFu) return largest + 1;
  // The id space must not wrap to 0: take the smallest id nobody holds.
  std::vector<std::uint32_t> ids;
  for_each_object_id(wb, [&](std::uint32_t id) { ids.push_back(id); });
  std::sort(ids.begin(), ids.end());
  std::uint32_t candidate = 1;
  for (std::uint32_t id : ids) {
    if (id < candidate) continue;
    if (id > candidate) break;
    ++candidate;
  }
  return candidate;
}

}  // namespace vorlane::model
