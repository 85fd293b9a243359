#include "vorlane/engine/pivot_fields.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "vorlane/core/utf8.hpp"
#include "vorlane/numfmt/cache.hpp"

namespace vorlane::engine {

namespace {

constexpr std::string_view kInsertPivot = "insert.pivotTable";
constexpr std::string_view kMoveField = "pivot.moveField";

const std::string* text_member(const Json& obj, const char* key) {
  auto it = obj.find(key);
  if (it == obj.end() || !it->is_string()) return nullptr;
  return &it->get_ref<const std::string&>();
}

model::PivotField* first_field_named(std::vector<model::PivotField>& fields, std::string_view name) {
  for (model::PivotField& f : fields)
    if (core::utf8::eq_ignore_ascii_case(f.source_col, name)) return &f;
  return nullptr;
}

// A grouping word applies only to a date field placed on rows or columns.
void apply_group(std::span<const PivotSourceField> source, model::PivotTable& pivot, std::string_view field,
                 std::string_view area, std::string_view word, PivotFieldPlacer& placer) {
  if (area != "rows" && area != "columns") return;
  auto src = std::find_if(source.begin(), source.end(), [&](const PivotSourceField& f) {
    return core::utf8::eq_ignore_ascii_case(f.name, field);
  });
  if (src == source.end() || !src->is_date) return;
  model::PivotField* target = first_field_named(pivot.rows, field);
  if (!target) target = first_field_named(pivot.columns, field);
  if (target) placer.set_date_group(*target, word);
}

}  // namespace

std::expected<void, CommandError> parse_pivot_field_specs(std::span<const PivotSourceField> source,
                                                          model::PivotTable& pivot, const Json& items,
                                                          std::string_view area, PivotFieldPlacer& placer) {
  if (!items.is_array()) return {};
  for (const Json& item : items) {
    if (item.is_string()) {
      auto placed = placer.add_field(pivot, item.get_ref<const std::string&>(), area, std::nullopt, std::nullopt);
      if (!placed) return placed;
      continue;
    }
    if (!item.is_object())
      return std::unexpected(invalid_params_error(kInsertPivot, "fields are names or {field, func?, name?}"));
    const std::string* field = text_member(item, "field");
    if (!field) return std::unexpected(invalid_params_error(kInsertPivot, "a field object needs `field`"));
    std::optional<std::string_view> function;
    if (const std::string* f = text_member(item, "func")) {
      if (!placer.knows_function(*f))
        return std::unexpected(invalid_params_error(kInsertPivot, fmt::format("unknown function `{}`", *f)));
      function = *f;
    }
    std::optional<std::string_view> caption;
    if (const std::string* n = text_member(item, "name")) caption = *n;
    auto placed = placer.add_field(pivot, *field, area, function, caption);
    if (!placed) return placed;
    if (const std::string* g = text_member(item, "group")) apply_group(source, pivot, *field, area, *g, placer);
  }
  return {};
}

CommandError field_not_in_values_error(std::string_view field) {
  return invalid_params_error(kMoveField, fmt::format("`{}` isn't in the values area", field));
}

CommandError field_not_in_area_error(std::string_view field, std::string_view area) {
  return invalid_params_error(kMoveField, fmt::format("`{}` isn't in the {} area", field, area));
}

std::vector<bool> date_format_flags(std::span<const std::optional<std::string>> codes) {
  std::vector<bool> out;
  out.reserve(codes.size());
  for (const auto& code : codes) {
    if (!code) {
      out.push_back(false);
      continue;
    }
    const numfmt::SharedNumberFormat fmt = numfmt::cached_number_format(*code);
    const std::size_t n = std::min(fmt->numeric_sections, fmt->sections.size());
    out.push_back(std::any_of(fmt->sections.begin(), fmt->sections.begin() + std::ptrdiff_t(n),
                              [](const numfmt::FormatSection& s) { return s.kind == numfmt::SectionKind::DateTime; }));
  }
  return out;
}

}  // namespace vorlane::engine
