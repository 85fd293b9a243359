#include "finance/fractional.hpp"

#include <cmath>

#include "vorlane/functions/args.hpp"
#include "vorlane/core/utf8.hpp"

namespace vorlane::functions::finance {

namespace {

// The fraction's digits as a power of ten: the smallest power not below f.
double decimal_scale(double f) {
  double p = 1;
  while (p < f) p *= 10;
  return p;
}

std::expected<double, CellError> checked_fraction(double fraction) {
  const double f = std::trunc(fraction);
  if (f < 0) return std::unexpected(CellError::Num);
  if (!(f >= 1)) return std::unexpected(CellError::Div0);
  return f;
}

}  // namespace

Num dollarde(double x, double fraction) {
  auto f = checked_fraction(fraction);
  if (!f) return f;
  const double w = std::trunc(x);
  return (x - w) * decimal_scale(*f) / *f + w;
}

Num dollarfr(double x, double fraction) {
  auto f = checked_fraction(fraction);
  if (!f) return f;
  const double w = std::trunc(x);
  return (x - w) * *f / decimal_scale(*f) + w;
}

const std::array<EuroCurrency, 14> euro_currency_table = {{
    {"BEF", 40.3399, 0},
    {"LUF", 40.3399, 0},
    {"DEM", 1.95583, 2},
    {"ESP", 166.386, 0},
    {"FRF", 6.55957, 2},
    {"IEP", 0.787564, 2},
    {"ITL", 1936.27, 0},
    {"NLG", 2.20371, 2},
    {"ATS", 13.7603, 2},
    {"PTE", 200.482, 0},
    {"FIM", 5.94573, 2},
    {"GRD", 340.75, 0},
    {"SIT", 239.64, 2},
    {"EUR", 1, 2},
}};

const EuroCurrency* find_euro_currency(std::string_view text) {
  const std::string_view code = core::utf8::trim(text);
  for (const auto& c : euro_currency_table)
    if (core::utf8::eq_ignore_ascii_case(code, c.code)) return &c;
  return nullptr;
}

double euroconvert(double number, const EuroCurrency& source, const EuroCurrency& target, bool full_precision,
                   std::optional<int> triangulation) {
  if (source.code == target.code) return number;
  double euros = number / source.units_per_euro;
  if (triangulation && source.code != "EUR") euros = round_significant(euros, *triangulation);
  const double result = euros * target.units_per_euro;
  return full_precision ? result : round_to_decimals(result, target.decimals);
}

}  // namespace vorlane::functions::finance
