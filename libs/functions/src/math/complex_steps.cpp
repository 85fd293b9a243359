#include "vorlane/functions/complex.hpp"

#include <cmath>

#include "vorlane/core/numtext.hpp"

namespace vorlane::functions {

Complex complex_add_step(double a, double b, double c, double d) noexcept { return {a + c, b + d}; }

Complex complex_mul_step(double a, double b, double c, double d) noexcept {
  // ISO C++ mode builds with -ffp-contract=off, so each product is rounded on its own.
  return {a * c - b * d, b * c + a * d};
}

std::optional<double> is_plain_numeric_text(std::string_view text) noexcept {
  auto v = core::numtext::parse_decimal(text);
  if (!v || !std::isfinite(*v)) return std::nullopt;
  return v;
}

}  // namespace vorlane::functions
