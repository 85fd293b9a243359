#include "vorlane/core/typed_input.hpp"

#include <cmath>

#include "vorlane/core/numtext.hpp"
#include "vorlane/core/utf8.hpp"

// Provisional: plain decimal numbers only; the full typed-input reading replaces this.
namespace vorlane::core {

std::optional<TypedNumber> parse_typed_number(std::string_view text, bool) {
  auto v = numtext::parse_decimal(text);
  if (!v || !std::isfinite(*v)) return std::nullopt;
  return TypedNumber{*v, std::nullopt};
}

TypedInput parse_typed_input(std::string_view text, bool date1904) {
  if (text.empty()) return {};
  if (text[0] == '\'') return {Value::text(text.substr(1)), std::nullopt};
  std::string_view t = utf8::trim(text);
  if (utf8::eq_ignore_ascii_case(t, "true")) return {Value::boolean(true), std::nullopt};
  if (utf8::eq_ignore_ascii_case(t, "false")) return {Value::boolean(false), std::nullopt};
  if (auto e = parse_error_literal(t)) return {Value::error(*e), std::nullopt};
  if (auto n = parse_typed_number(t, date1904)) return {Value::number(n->value == 0 ? 0.0 : n->value), n->format};
  return {Value::text(text), std::nullopt};
}

std::optional<double> parse_number_text(std::string_view text) {
  auto n = parse_typed_number(utf8::trim(text), false);
  if (!n) return std::nullopt;
  return n->value;
}

bool has_decimal_point(std::string_view text) noexcept { return text.find('.') != std::string_view::npos; }

}  // namespace vorlane::core
