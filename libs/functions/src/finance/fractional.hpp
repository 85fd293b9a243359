#pragma once
// Fractional price notation and the fixed euro conversion rates.
#include <array>
#include <expected>
#include <optional>
#include <string_view>

#include "vorlane/core/value.hpp"

namespace vorlane::functions::finance {

using core::CellError;
using Num = std::expected<double, CellError>;

Num dollarde(double fractional_dollar, double fraction);
Num dollarfr(double decimal_dollar, double fraction);

struct EuroCurrency {
  std::string_view code;
  double units_per_euro;
  int decimals;  // decimals a converted amount is rounded to
};
extern const std::array<EuroCurrency, 14> euro_currency_table;

// The table entry whose code equals the trimmed text, ASCII case ignored.
const EuroCurrency* find_euro_currency(std::string_view text);
// triangulation: the significant digits of the intermediate euro amount (3..17), or none.
double euroconvert(double number, const EuroCurrency& source, const EuroCurrency& target, bool full_precision,
                   std::optional<int> triangulation);

}  // namespace vorlane::functions::finance
