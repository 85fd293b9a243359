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

  // Scientific form: the most mantissa digits that fit. Each try rounds the 15 digits to
  // e + 1 significant ones (half-up; a carry out gives 1 and the next exponent) and counts the
  // text without building it.
  for (std::int64_t e = std::min<std::int64_t>(w, 14);; --e) {
    std::uint8_t m[15];
    const int keep = static_cast<int>(e) + 1;  // 1 to 15
    std::copy(rec->d.begin(), rec->d.begin() + keep, m);
    std::int64_t exp10 = c;
    if (keep < 15 && rec->d[static_cast<std::size_t>(keep)] >= 5) {
      int i = keep - 1;
      while (i >= 0 && m[i] == 9) m[i--] = 0;
      if (i >= 0) {
        ++m[i];
      } else {
        m[0] = 1;
        ++exp10;
      }
    }
    int frac = keep - 1;
    while (frac > 0 && m[frac] == 0) --frac;
    const std::int64_t ae = exp10 < 0 ? -exp10 : exp10;
    const std::string exp_digits = std::to_string(ae);
    const std::int64_t len = (neg ? 1 : 0) + 1 + (frac > 0 ? 1 + frac : 0) + 2 +
                             std::max<std::int64_t>(2, static_cast<std::int64_t>(exp_digits.size()));
    if (len <= w) {
      std::string text;
      text.reserve(static_cast<std::size_t>(len));
      if (neg) text += '-';
      text += static_cast<char>('0' + m[0]);
      if (frac > 0) {
        text += '.';
        for (int i = 1; i <= frac; ++i) text += static_cast<char>('0' + m[i]);
      }
      text += 'E';
      text += exp10 < 0 ? '-' : '+';
      if (ae < 10) text += '0';
      text += exp_digits;
      return text;
    }
    if (e <= 0) return std::nullopt;
  }
}

}  // namespace vorlane::numfmt
