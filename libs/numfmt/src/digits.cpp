#include "vorlane/numfmt/digits.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace vorlane::numfmt {

namespace {

// Significant digits of x (positive, finite) in scientific form: writes `count` digits to
// out and returns the decimal exponent of the first one.
std::int32_t sci_digits(double x, int count, char* out) {
  char buf[900];
  auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, count - 1);
  const char* p = buf;
  out[0] = *p++;
  if (count > 1) {
    ++p;  // the point
    std::copy(p, p + (count - 1), out + 1);
    p += count - 1;
  }
  ++p;  // 'e'
  int exp = 0;
  bool neg = *p == '-';
  ++p;
  std::from_chars(p, r.ptr, exp);
  return neg ? -exp : exp;
}

// Adds one unit in the last of `count` digits; false when it carried out of the first one
// (the digits are then 1 followed by zeros).
bool increment_digits(std::uint8_t* d, int count) {
  int i = count - 1;
  while (i >= 0 && d[i] == 9) d[i--] = 0;
  if (i >= 0) {
    ++d[i];
    return true;
  }
  d[0] = 1;
  return false;
}

bool zeros_after(const char* digits, int from, int to) {
  for (int i = from; i < to; ++i)
    if (digits[i] != '0') return false;
  return true;
}

}  // namespace

std::optional<DigitRecord> significant_digits(double x) noexcept {
  x = std::fabs(x);
  if (!std::isfinite(x) || !std::isnormal(x)) return std::nullopt;
  DigitRecord rec;
  // Whole numbers below 1e15 have exact digits; skip the conversion to text.
  if (x < 1e15 && x == std::floor(x)) {
    auto v = static_cast<std::uint64_t>(x);
    char buf[20];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    int len = static_cast<int>(r.ptr - buf);
    for (int i = 0; i < 15; ++i) rec.d[i] = static_cast<std::uint8_t>(i < len ? buf[i] - '0' : 0);
    rec.exponent = len - 1;
    return rec;
  }
  // Fast path through the shortest round-trip form S (correctly rounded, at most 17 digits).
  //  - At most 15 digits: S is the answer; x lies within 2.3 units of its 16th digit.
  //  - 17 digits: S rounded to 16 digits is x's 16-digit rounding unless its 17th digit is 5.
  //  - 16 digits: S may be one unit off x's 16-digit rounding, which cannot change the
  //    15-digit result unless its 16th digit is 4, 5 or 6.
  // The remaining cases, and ties on the 16th digit, take the exact path below.
  {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
    const char* p = buf;
    int n = 0;
    std::uint8_t d[18];
    for (; p < r.ptr && *p != 'e'; ++p)
      if (*p != '.') d[n++] = static_cast<std::uint8_t>(*p - '0');
    int exp = 0;
    ++p;
    const bool neg = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    std::from_chars(p, r.ptr, exp);
    if (neg) exp = -exp;
    bool fast = true;
    if (n == 17) {
      if (d[16] == 5) fast = false;
      else if (d[16] > 5 && !increment_digits(d, 16)) ++exp;
      n = 16;
    } else if (n == 16) {
      fast = d[15] < 4 || d[15] > 6;
    }
    if (fast) {
      for (int i = 0; i < 15; ++i) rec.d[i] = i < n ? d[i] : 0;
      rec.exponent = exp;
      if (n == 16 && d[15] > 5 && !increment_digits(rec.d.data(), 15)) ++rec.exponent;
      if (n == 16 && d[15] == 5) fast = false;  // a tie on the 16th digit needs the exact value
      else return rec;
    }
  }
  char d16[16];
  rec.exponent = sci_digits(x, 16, d16);
  for (int i = 0; i < 15; ++i) rec.d[i] = static_cast<std::uint8_t>(d16[i] - '0');
  const int last = d16[15] - '0';
  bool round_up = last > 5;
  if (last == 5) {
    // 16 rounded digits ending in 5: an exact tie stays down, anything else rounds correctly.
    char d30[30];
    sci_digits(x, 30, d30);
    bool tie = d30[15] == '5' && zeros_after(d30, 16, 30);
    if (tie) {
      static thread_local char d800[800];
      sci_digits(x, 800, d800);
      tie = d800[15] == '5' && zeros_after(d800, 16, 800);
    }
    if (!tie) {
      char d15[15];
      rec.exponent = sci_digits(x, 15, d15);
      for (int i = 0; i < 15; ++i) rec.d[i] = static_cast<std::uint8_t>(d15[i] - '0');
    }
  }
  if (round_up && !increment_digits(rec.d.data(), 15)) ++rec.exponent;
  return rec;
}

SplitDigits split_rounded_digits(const DigitRecord& r, std::int64_t p, std::int64_t f) {
  if (f < 0) f = 0;
  const std::int64_t f_eff = std::min<std::int64_t>(f, 400);
  const std::int64_t n = p + f_eff + 1;  // digits kept
  std::string s;
  if (n == 0) {
    if (r.d[0] >= 5) s = "1";
  } else if (n > 0) {
    s.resize(static_cast<std::size_t>(n), '0');
    const std::int64_t have = std::min<std::int64_t>(n, 15);
    for (std::int64_t i = 0; i < have; ++i) s[static_cast<std::size_t>(i)] = static_cast<char>('0' + r.d[i]);
    if (n < 15 && r.d[n] >= 5) {
      std::int64_t i = n - 1;
      while (i >= 0 && s[static_cast<std::size_t>(i)] == '9') s[static_cast<std::size_t>(i--)] = '0';
      if (i >= 0) ++s[static_cast<std::size_t>(i)];
      else s.insert(s.begin(), '1');
    }
    std::size_t nz = s.find_first_not_of('0');
    s.erase(0, nz == std::string::npos ? s.size() : nz);
  }
  SplitDigits out;
  const auto fe = static_cast<std::size_t>(f_eff);
  if (s.size() > fe) {
    out.integer.assign(s, 0, s.size() - fe);
    out.fraction.assign(s, s.size() - fe, fe);
  } else {
    out.fraction.assign(fe - s.size(), '0');
    out.fraction += s;
  }
  if (f > f_eff) out.fraction.append(static_cast<std::size_t>(f - f_eff), '0');
  return out;
}

std::string integer_digits(double x) {
  if (!(x >= 1)) return {};
  if (!std::isfinite(x)) x = std::numeric_limits<double>::max();
  auto rec = significant_digits(x);
  if (!rec) return {};
  return split_rounded_digits(*rec, rec->exponent, 0).integer;
}

}  // namespace vorlane::numfmt
