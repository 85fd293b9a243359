#pragma once
// Narrowing the worksheet-function catalogue by category and search text.
#include <optional>
#include <string_view>

#include "vorlane/engine/json.hpp"

namespace vorlane::engine {

// The catalogue (a JSON array of entries with "name", "category" and
// "description") without the entries that fail a filter, order kept. Both texts
// come lower-cased (ASCII). A category keeps the entries whose "category",
// ASCII lower-cased, equals it; a search text keeps those whose lower-cased
// "name", else "description", contains it.
Json filter_function_list(Json list, std::optional<std::string_view> category, std::optional<std::string_view> search);

}  // namespace vorlane::engine
