#pragma once
// Command parameters and results. nlohmann::json keeps unsigned, signed and
// floating numbers apart, and its objects are std::maps, so members print in
// byte order of their names whatever order a handler adds them in.
#include <nlohmann/json.hpp>

namespace vorlane::engine {

using Json = nlohmann::json;

}  // namespace vorlane::engine
