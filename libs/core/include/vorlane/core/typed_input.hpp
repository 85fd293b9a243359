#pragma once
// Reading of typed cell input with English conventions, and the number
// formats inferred from how a number was written.
#include <optional>
#include <string_view>

#include "vorlane/core/value.hpp"

namespace vorlane::core {

struct TypedNumber {
  double value = 0;
  std::optional<std::string_view> format;  // one of the static inferred format texts
};

struct TypedInput {
  Value value;
  std::optional<std::string_view> format;
};

TypedInput parse_typed_input(std::string_view text, bool date1904);
// `text` is already trimmed by the caller.
std::optional<TypedNumber> parse_typed_number(std::string_view text, bool date1904);
std::optional<double> parse_number_text(std::string_view text);
bool has_decimal_point(std::string_view text) noexcept;

}  // namespace vorlane::core
