#include "finance/finance_entries.hpp"
#include "vorlane/functions/tables.hpp"

namespace vorlane::functions {

std::vector<FunctionSpec> financial_function_table() {
  auto table = finance::periodic_entries();
  for (auto* part : {finance::security_entries, finance::euro_entries}) {
    auto more = part();
    table.insert(table.end(), more.begin(), more.end());
  }
  return table;
}

}  // namespace vorlane::functions
