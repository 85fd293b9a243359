#include "vorlane/engine/table_lists.hpp"

#include <cstdint>
#include <utility>

#include "vorlane/core/refs.hpp"

namespace vorlane::engine {

Json tables_to_json(const model::Sheet& sheet) {
  Json out = Json::array();
  for (const model::Table& t : sheet.tables) {
    const std::uint32_t a = t.range.start.row, b = t.range.end.row;
    out.push_back(Json{{"name", t.name},
                       {"sheet", sheet.name},
                       {"range", core::write_range_a1(t.range)},
                       {"rows", std::uint64_t(b > a ? b - a : 0)}});
  }
  return out;
}

std::vector<model::TableColumn> table_columns_from_names(std::vector<std::string>&& names) {
  std::vector<model::TableColumn> out;
  out.reserve(names.size());
  for (std::string& n : names) {
    model::TableColumn c;
    c.name = std::move(n);
    out.push_back(std::move(c));
  }
  return out;
}

std::vector<model::TableColumn> table_columns_from_names(std::span<const std::string> names) {
  std::vector<model::TableColumn> out;
  out.reserve(names.size());
  for (const std::string& n : names) {
    model::TableColumn c;
    c.name = n;
    out.push_back(std::move(c));
  }
  return out;
}

}  // namespace vorlane::engine
