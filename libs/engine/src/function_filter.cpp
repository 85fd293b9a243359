#include "vorlane/engine/function_filter.hpp"

#include <string>

#include "vorlane/core/utf8.hpp"

namespace vorlane::engine {

namespace {

const std::string* text_member(const Json& entry, const char* key) {
  if (!entry.is_object()) return nullptr;
  auto it = entry.find(key);
  return it != entry.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
}

bool lowered_contains(const std::string* text, std::string_view needle) {
  return text && core::utf8::ascii_lowercase(*text).find(needle) != std::string::npos;
}

bool keep(const Json& entry, std::optional<std::string_view> category, std::optional<std::string_view> search) {
  if (category) {
    const std::string* c = text_member(entry, "category");
    if (!c || core::utf8::ascii_lowercase(*c) != *category) return false;
  }
  if (search && !search->empty()) {
    if (!lowered_contains(text_member(entry, "name"), *search) &&
        !lowered_contains(text_member(entry, "description"), *search))
      return false;
  }
  return true;
}

}  // namespace

Json filter_function_list(Json list, std::optional<std::string_view> category, std::optional<std::string_view> search) {
  if (!list.is_array()) return list;
  Json out = Json::array();
  for (Json& entry : list)
    if (keep(entry, category, search)) out.push_back(std::move(entry));
  return out;
}

}  // namespace vorlane::engine
