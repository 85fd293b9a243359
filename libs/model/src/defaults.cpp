// Default contents of records that several callers create.
#include <cmath>

#include "vorlane/model/objects.hpp"
#include "vorlane/model/pivot.hpp"
#include "vorlane/model/print_settings.hpp"
#include "vorlane/model/sheet_names.hpp"
#include "vorlane/model/table.hpp"

namespace vorlane::model {

PrintSettings print_settings_default() { return PrintSettings{}; }

PivotTable pivot_table_default() {
  PivotTable p;
  p.name = "PivotTable1";
  p.style = "PivotStyleLight16";
  return p;
}

std::vector<CfValueKind> icon_set_default_criteria(std::string_view icon_set) {
  int n = 3;
  if (!icon_set.empty() && icon_set[0] >= '0' && icon_set[0] <= '9') {
    const int d = icon_set[0] - '0';
    n = d <= 3 ? 3 : d == 4 ? 4 : 5;
  }
  std::vector<CfValueKind> out;
  out.reserve(std::size_t(n));
  for (int i = 0; i < n; ++i) out.push_back(CfValueKind::percent(std::round(i * 100.0 / n)));
  return out;
}

const Style* cf_rule_style(const CfRule& rule) noexcept {
  return std::visit(
      [](const auto& r) -> const Style* {
        if constexpr (requires { r.style; })
          return &r.style;
        else
          return nullptr;
      },
      rule.kind);
}

std::optional<std::size_t> table_column_index(const Table& table, std::string_view name) noexcept {
  for (std::size_t i = 0; i < table.columns.size(); ++i)
    if (names_eq(table.columns[i].name, name)) return i;
  return std::nullopt;
}

}  // namespace vorlane::model
