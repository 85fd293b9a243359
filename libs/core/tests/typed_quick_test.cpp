// The quick rejections of the date, time and typed-number readers must turn away
// only texts the full readings turn away: random texts built from the pieces of
// dates, times and numbers are read both ways and must agree.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <string>

#include "typed_readings.hpp"
#include "vorlane/core/datetime_text.hpp"
#include "vorlane/core/typed_input.hpp"

using namespace vorlane::core;

namespace {

// Non-finite values (a fraction such as 1 1e400/1e400) compare equal to themselves.
bool same(const std::optional<TypedNumber>& a, const std::optional<TypedNumber>& b) {
  if (!a || !b) return !a && !b;
  if (a->format != b->format) return false;
  return a->value == b->value || (std::isnan(a->value) && std::isnan(b->value));
}

const char* const kPieces[] = {
    "0", "1", "3", "12", "14", "29", "31", "00", "2024", "1900", "9999", "10000", "1e3", "1.5", ".5", "007",
    "-", "+", "/", ".", ",", ":", " ", " ", " ", "  ", "\t", "\xC2\xA0" /* no-break space */,
    "\xE3\x80\x80" /* ideographic space */, "\xC3\xA9" /* e acute */, "\xFF" /* stray byte */, "am", "PM", "a",
    "p", "m", "e", "E", "Mar", "march", "SEPT", "Ja", "dec", "x", "customer", "north", "(", ")", "$", "%", "\"",
    "#", "'", "\x01", "true",
};

template <std::size_t N>
const char* pick(std::mt19937& rng, const char* const (&from)[N]) {
  return from[std::uniform_int_distribution<std::size_t>(0, N - 1)(rng)];
}

// Pieces in any order, or the shape of a date, a time or a fraction with a few
// pieces inserted, so that both the successes and the near misses are reached.
std::string random_text(std::mt19937& rng) {
  static const char* const kNumbers[] = {"1", "3", "12", "14", "28", "29", "30", "31", "24", "2024", "1900", "07", "0"};
  static const char* const kNames[] = {"Mar", "march", "SEPT", "Feb", "dec", "Ja", "Janx"};
  static const char* const kSeparators[] = {"/", "-", ".", " ", ", ", " - "};
  static const char* const kTimes[] = {"10:30", "9:05:10", "5 pm", "12 am", "36:00", "1.5:30", "11:15a", "13:00 PM"};
  std::string s;
  switch (rng() % 4) {
    case 0:
      for (int n = 1 + int(rng() % 7); n > 0; --n) s += pick(rng, kPieces);
      return s;
    case 1: {  // a date, maybe followed by a time
      const int parts = 2 + int(rng() % 2);
      const char* sep = pick(rng, kSeparators);
      for (int k = 0; k < parts; ++k) {
        if (k) s += sep;
        s += rng() % 4 ? pick(rng, kNumbers) : pick(rng, kNames);
      }
      if (rng() % 3 == 0) s += std::string(" ") + pick(rng, kTimes);
      break;
    }
    case 2:
      s = pick(rng, kTimes);
      break;
    default:  // a fraction
      s = std::string(pick(rng, kNumbers)) + " " + pick(rng, kNumbers) + "/" + pick(rng, kNumbers);
      if (rng() % 2) s.insert(0, "-");
      break;
  }
  for (int n = int(rng() % 3); n > 0; --n) {
    const std::size_t at = rng() % (s.size() + 1);
    if (rng() % 3) s.insert(at, pick(rng, kPieces));
    else if (at < s.size()) s.erase(at, 1);
  }
  // White space at the ends, which callers usually trim away but need not.
  static const char* const kWhite[] = {" ", "\t", "\xC2\xA0", " \t"};
  if (rng() % 6 == 0) s += pick(rng, kWhite);
  if (rng() % 12 == 0) s.insert(0, pick(rng, kWhite));
  return s;
}

}  // namespace

TEST(QuickRejection, AgreesWithTheFullReadings) {
  std::mt19937 rng(20240314);
  int times = 0, dates = 0, numbers = 0;
  for (int i = 0; i < 300000; ++i) {
    const std::string s = random_text(rng);
    const bool date1904 = i % 5 == 0;
    const auto time = parse_time_text(s);
    ASSERT_EQ(time, detail::read_time_text(s)) << '[' << s << ']';
    const auto date = parse_date_text(s, date1904);
    ASSERT_EQ(date, detail::read_date_text(s, date1904)) << '[' << s << ']';
    const auto number = parse_typed_number(s, date1904);
    ASSERT_TRUE(same(number, detail::read_typed_number(s, date1904))) << '[' << s << ']';
    times += time.has_value();
    dates += date.has_value();
    numbers += number.has_value() && number->format && number->format != kFormatScientific;
  }
  // The texts must reach the readings' successes, not only their failures.
  EXPECT_GT(times, 3000);
  EXPECT_GT(dates, 3000);
  EXPECT_GT(numbers, 10000);
}
