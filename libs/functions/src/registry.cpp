#include "vorlane/functions/registry.hpp"

#include <string>
#include <unordered_map>
#include <vector>

#include "registry_internal.hpp"
#include "vorlane/core/utf8.hpp"
#include "vorlane/functions/tables.hpp"

namespace vorlane::functions {

namespace {

constexpr std::string_view kCategoryTexts[kFunctionCategoryCount] = {
    "Financial", "Logical",     "Text",        "DateTime",      "Lookup", "MathTrig", "Statistical",
    "Engineering", "Information", "Database", "Compatibility", "Web",    "Cube",     "AddIn"};

struct Registry {
  std::vector<FunctionSpec> entries;
  std::unordered_map<std::string_view, std::size_t> by_name;
};

std::atomic<int> g_build_count{0};

Registry build_registry() {
  g_build_count.fetch_add(1, std::memory_order_relaxed);
  using Builder = std::vector<FunctionSpec> (*)();
  static constexpr Builder kBuilders[] = {
      math_function_table,      statistical_function_table,  forecast_function_table, text_function_table,
      date_function_table,      lookup_function_table,       dynamic_function_table,  financial_function_table,
      information_function_table, engineering_function_table, database_function_table,
  };
  Registry r;
  for (Builder b : kBuilders) {
    std::vector<FunctionSpec> part = b();
    r.entries.insert(r.entries.end(), part.begin(), part.end());
  }
  r.by_name.reserve(r.entries.size());
  // The first entry of a name wins; names are static texts, so views stay valid.
  for (std::size_t i = 0; i < r.entries.size(); ++i) r.by_name.try_emplace(r.entries[i].name, i);
  return r;
}

// Built once, by whichever thread asks first; the others wait for it.
const Registry& registry() {
  static const Registry r = build_registry();
  return r;
}

bool starts_with_prefix(std::string_view s) {
  return s.size() >= 6 && (s.starts_with("_XLFN.") || s.starts_with("_XLWS."));
}

}  // namespace

std::string_view category_text(FunctionCategory c) noexcept {
  auto i = static_cast<std::size_t>(c);
  return i < std::size(kCategoryTexts) ? kCategoryTexts[i] : std::string_view();
}

std::optional<FunctionCategory> parse_category(std::string_view s) noexcept {
  for (int i = 0; i < kFunctionCategoryCount; ++i)
    if (core::utf8::eq_ignore_ascii_case(s, kCategoryTexts[i])) return static_cast<FunctionCategory>(i);
  return std::nullopt;
}

const FunctionSpec* lookup_function(std::string_view name) {
  std::string key = core::utf8::ascii_uppercase(core::utf8::trim(name));
  std::string_view k = key;
  while (starts_with_prefix(k)) k.remove_prefix(6);
  const Registry& r = registry();
  auto it = r.by_name.find(k);
  return it == r.by_name.end() ? nullptr : &r.entries[it->second];
}

std::span<const FunctionSpec> function_registry() { return registry().entries; }

namespace detail {
int registry_build_count() noexcept { return g_build_count.load(std::memory_order_relaxed); }
}  // namespace detail

}  // namespace vorlane::functions
