// General display: plain decimals when they fit the budget, else scientific notation
// with as many mantissa digits as fit.
#include <algorithm>
#include <cmath>

#include "vorlane/numfmt/digits.hpp"
#include "vorlane/numfmt/render.hpp"

namespace vorlane::numfmt {

namespace {

void trim_trailing_zeros(std::string& s) {
  while (!s.empty() && s.back() == '0') s.pop_back();
}

}  // namespace

std::optional<std::string> format_general_number(double x, std::size_t width) {
  if (!std::isfinite(x)) return std::nullopt;
  if (x == 0) {
    if (width >= 1) return std::string("0");
    return std::nullopt;
  }
  const auto rec = significant_digits(x);
  if (!rec) {
    // Subnormals have no digit record; they show as zero like any value that rounds away.
    if (width >= 1) return std::string("0");
    return std::nullopt;
  }
  const bool neg = x < 0;
  const std::int64_t c = rec->exponent;
  const std::int64_t w = static_cast<std::int64_t>(std::min<std::size_t>(width, 1u << 20));
  const std::int64_t d = std::max<std::int64_t>(c, 0) + (neg ? 1 : 0);

  if (c >= -4 && d < w) {
    for (std::int64_t n = std::max<std::int64_t>(w - d - 2, 0);; --n) {
      SplitDigits parts = split_rounded_digits(*rec, c, n);
      trim_trailing_zeros(parts.fraction);
      if (parts.integer.empty() && parts.fraction.empty()) break;
      std::string text;
      if (neg) text += '-';
      text += parts.integer.empty() ? std::string_view("0") : std::string_view(parts.integer);
      if (!parts.fraction.empty()) {
        text += '.';
        text += parts.fraction;
      }
      if (static_cast<std::int64_t>(text.size()) <= w) return text;
      if (n == 0) break;
    }
  }

  for (std::int64_t e = std::min<std::int64_t>(w, 14);; --e) {
    std::int64_t exp10 = c;
    SplitDigits parts = split_rounded_digits(*rec, 0, e);
    if (parts.integer.size() > 1) {
      parts = split_rounded_digits(*rec, -1, e);
      exp10 = c + 1;
    }
    trim_trailing_zeros(parts.fraction);
    std::string text;
    if (neg) text += '-';
    text += parts.integer.empty() ? std::string_view("0") : std::string_view(parts.integer);
    if (!parts.fraction.empty()) {
      text += '.';
      text += parts.fraction;
    }
    text += 'E';
    text += exp10 < 0 ? '-' : '+';
    const std::int64_t ae = exp10 < 0 ? -exp10 : exp10;
    if (ae < 10) text += '0';
    text += std::to_string(ae);
    if (static_cast<std::int64_t>(text.size()) <= w) return text;
    if (e <= 0) return std::nullopt;
  }
}

}  // namespace vorlane::numfmt
