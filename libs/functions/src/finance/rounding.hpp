#pragma once
// Stand-in until the shared argument readers land: decimal rounding on the 15-digit text.
#include <algorithm>
#include <cmath>
#include <string>

#include "vorlane/core/numtext.hpp"

namespace vorlane::functions::finance {

inline double round_significant(double x, int n) {
  if (x == 0 || !std::isfinite(x)) return x;
  const int p = std::clamp(n - 1, 0, 30);
  auto v = core::numtext::parse_decimal(core::numtext::format_scientific(x, p));
  return v ? *v : x;
}

inline double round_to_decimals(double x, int d) {
  if (x == 0 || !std::isfinite(x)) return x;
  const std::string t = core::numtext::format_scientific(std::fabs(x), 14);
  const auto e_pos = t.find('e');
  std::string digits = t.substr(0, 1) + t.substr(2, e_pos - 2);
  int exponent = std::stoi(t.substr(e_pos + 1));
  d = std::clamp(d, -400, 400);
  const int keep = exponent + d + 1;
  if (keep >= 15) return round_significant(x, 15);
  if (keep < 0) return 0;
  const char first_cut = digits[static_cast<std::size_t>(keep)];
  digits.resize(static_cast<std::size_t>(keep));
  int shift = 1;
  if (first_cut >= '5') {
    int i = keep - 1;
    while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') digits[static_cast<std::size_t>(i--)] = '0';
    if (i >= 0)
      ++digits[static_cast<std::size_t>(i)];
    else {
      digits.insert(digits.begin(), '1');
      shift = 2;
    }
  }
  if (digits.empty()) return 0;
  auto v = core::numtext::parse_decimal("0." + digits + "e" + std::to_string(exponent + shift));
  return std::copysign(v ? *v : 0.0, x);
}

}  // namespace vorlane::functions::finance
