#include "vorlane/engine/list_rules.hpp"

#include <algorithm>
#include <unordered_set>

#include "vorlane/core/utf8.hpp"

namespace vorlane::engine {

namespace {

using core::utf8::eq_ignore_ascii_case;

bool inside(const core::RangeRef& r, const core::RangeRef& t) {
  return t.start.row <= r.start.row && r.start.row <= t.end.row && t.start.col <= r.start.col &&
         r.start.col <= t.end.col && t.start.row <= r.end.row && r.end.row <= t.end.row &&
         t.start.col <= r.end.col && r.end.col <= t.end.col;
}

bool intersects(const core::RangeRef& a, const core::RangeRef& b) {
  return a.start.row <= b.end.row && b.start.row <= a.end.row && a.start.col <= b.end.col &&
         b.start.col <= a.end.col;
}

bool in_names(std::span<const std::string> names, std::string_view s) {
  return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return eq_ignore_ascii_case(n, s); });
}

template <class T>
void keep_in_source(std::vector<T>& list, std::span<const std::string> names, std::vector<std::string>& dropped) {
  std::erase_if(list, [&](const T& e) {
    if (in_names(names, e.source_col)) return false;
    dropped.push_back(e.source_col);
    return true;
  });
}

}  // namespace

void remove_names_scoped_to_sheet(std::vector<model::DefinedName>& names, std::uint64_t sheet) {
  std::erase_if(names, [&](const model::DefinedName& n) { return n.scope == sheet; });
}

void remove_defined_name(std::vector<model::DefinedName>& names, std::string_view name,
                         std::optional<std::uint64_t> scope) {
  std::erase_if(names,
                [&](const model::DefinedName& n) { return n.scope == scope && eq_ignore_ascii_case(n.name, name); });
}

void remove_defined_names_matching(std::vector<model::DefinedName>& names, std::string_view name,
                                   NameScopeSelector selector) {
  std::erase_if(names, [&](const model::DefinedName& n) {
    if (!eq_ignore_ascii_case(n.name, name)) return false;
    switch (selector.kind) {
      case NameScopeSelector::Kind::Any: return true;
      case NameScopeSelector::Kind::Workbook: return !n.scope.has_value();
      case NameScopeSelector::Kind::Sheet: return n.scope == selector.sheet;
    }
    return false;
  });
}

void remove_workbook_name(std::vector<model::DefinedName>& names, std::string_view name) {
  remove_defined_name(names, name, std::nullopt);
}

void remove_names_equal(std::vector<model::DefinedName>& names, std::string_view name) {
  std::erase_if(names, [&](const model::DefinedName& n) { return n.name == name; });
}

void remove_watch_names(std::vector<model::DefinedName>& names) { remove_names_equal(names, "_vx_watch"); }

void remove_scenario_store_name(std::vector<model::DefinedName>& names) {
  remove_defined_name(names, "_vx_scenarios", std::nullopt);
}

void remove_solver_names_of_sheet(std::vector<model::DefinedName>& names, std::uint64_t sheet) {
  std::erase_if(names, [&](const model::DefinedName& n) {
    return n.scope == sheet && core::utf8::starts_with_ignore_ascii_case(n.name, "solver_");
  });
}

void remove_cell_styles_named(std::vector<std::pair<std::string, model::Style>>& styles, std::string_view name) {
  std::erase_if(styles, [&](const auto& s) { return eq_ignore_ascii_case(s.first, name); });
}

void remove_ranges_inside(std::vector<core::RangeRef>& ranges, const core::RangeRef& range, bool& removed) {
  if (std::erase_if(ranges, [&](const core::RangeRef& r) { return inside(r, range); }) > 0) removed = true;
}

void remove_ranges_inside(core::CowVec<core::RangeRef>& ranges, const core::RangeRef& range, bool& removed) {
  if (core::erase_if(ranges, [&](const core::RangeRef& r) { return inside(r, range); }) > 0) removed = true;
}

void remove_ranges_intersecting(std::vector<core::RangeRef>& ranges, std::span<const core::RangeRef> cut) {
  std::erase_if(ranges, [&](const core::RangeRef& r) {
    return std::any_of(cut.begin(), cut.end(), [&](const core::RangeRef& c) { return intersects(r, c); });
  });
}

void remove_cond_formats_without_ranges(std::vector<model::CondFormat>& formats) {
  std::erase_if(formats, [](const model::CondFormat& f) { return f.ranges.empty(); });
}

void mark_table_deleted(model::Table& table) { table.columns.clear(); }

void remove_deleted_tables(std::vector<model::Table>& tables) {
  std::erase_if(tables, [](const model::Table& t) { return t.columns.empty(); });
}

void remove_sheet_background_images(std::vector<model::Image>& images) {
  std::erase_if(images, [](const model::Image& i) { return i.alt == "Sheet background"; });
}

void remove_images_by_id(std::vector<model::Image>& images, std::uint32_t id) {
  std::erase_if(images, [&](const model::Image& i) { return i.id == id; });
}

void remove_shapes_by_id(std::vector<model::Shape>& shapes, std::uint32_t id) {
  std::erase_if(shapes, [&](const model::Shape& s) { return s.id == id; });
}

void remove_sparklines_at_cell(std::vector<model::Sparkline>& sparklines, core::CellRef cell) {
  std::erase_if(sparklines, [&](const model::Sparkline& s) { return s.cell == cell; });
}

void remove_texts_in_list_ignore_case(std::vector<std::string>& list, std::span<const std::string> labels) {
  std::erase_if(list, [&](const std::string& s) { return in_names(labels, s); });
}

void keep_pivot_values_in_source(std::vector<model::PivotValue>& values, std::span<const std::string> source_names,
                                 std::vector<std::string>& dropped) {
  keep_in_source(values, source_names, dropped);
}

void keep_pivot_filters_in_source(std::vector<model::PivotFilter>& filters, std::span<const std::string> source_names,
                                  std::vector<std::string>& dropped) {
  keep_in_source(filters, source_names, dropped);
}

void remove_unselected_filters_of_column(std::vector<model::PivotFilter>& filters, std::string_view column) {
  std::erase_if(filters, [&](const model::PivotFilter& f) {
    return !f.selected.has_value() && eq_ignore_ascii_case(f.source_col, column);
  });
}

void remove_filters_of_column(std::vector<model::PivotFilter>& filters, std::string_view column) {
  std::erase_if(filters, [&](const model::PivotFilter& f) { return eq_ignore_ascii_case(f.source_col, column); });
}

void remove_calc_fields_named(std::vector<model::PivotCalcField>& fields, std::string_view name) {
  std::erase_if(fields, [&](const model::PivotCalcField& f) { return eq_ignore_ascii_case(f.name, name); });
}

void remove_equal_strings(std::vector<std::string>& list, std::string_view text) {
  std::erase_if(list, [&](const std::string& s) { return s == text; });
}

void dedup_strings(std::vector<std::string>& list) { list.erase(std::unique(list.begin(), list.end()), list.end()); }

void dedup_cells_unordered(std::vector<core::CellRef>& cells) {
  std::unordered_set<std::uint64_t> seen;
  seen.reserve(cells.size());
  std::erase_if(cells, [&](const core::CellRef& c) { return !seen.insert(std::uint64_t(c.row) << 32 | c.col).second; });
}

void dedup_sorted_keys(std::vector<RowToFit>& keys) { keys.erase(std::unique(keys.begin(), keys.end()), keys.end()); }

}  // namespace vorlane::engine
