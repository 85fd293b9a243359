// BAHTTEXT: an amount spelled in Thai words, baht and satang.
#include <cmath>

#include "text/text_functions.hpp"

namespace vorlane::functions::text {

using core::CellError;

namespace {

constexpr std::string_view kDigitWords[10] = {
    "ศูนย์", "หนึ่ง", "สอง", "สาม", "สี่", "ห้า", "หก", "เจ็ด", "แปด", "เก้า",
};
constexpr std::string_view kPlaceWords[6] = {"", "สิบ", "ร้อย", "พัน", "หมื่น", "แสน"};
constexpr std::string_view kMillion = "ล้าน";
constexpr std::string_view kTen = "สิบ";
constexpr std::string_view kTwenty = "ยี่สิบ";
constexpr std::string_view kFinalOne = "เอ็ด";
constexpr std::string_view kMinus = "ลบ";
constexpr std::string_view kBaht = "บาท";
constexpr std::string_view kSatang = "สตางค์";
constexpr std::string_view kExactly = "ถ้วน";
constexpr std::string_view kZero = "ศูนย์";

// Digits in groups of six from the right, each group joined to the next by
// the word for million.
void thai_number_words(std::string& out, std::string_view text) {
  std::string digits;
  std::size_t i = text.find_first_of("123456789");
  if (i != std::string_view::npos)
    for (; i < text.size(); ++i)
      if (text[i] >= '0' && text[i] <= '9') digits.push_back(text[i]);
  if (digits.empty()) {
    out += kZero;
    return;
  }
  std::size_t first = digits.size() % 6;
  if (first == 0) first = 6;
  for (std::size_t g = 0; g < digits.size(); g += (g == 0 ? first : 6)) {
    std::size_t size = g == 0 ? first : 6;
    std::string_view group = std::string_view(digits).substr(g, size);
    bool has_higher = group.substr(0, size - 1).find_first_not_of('0') != std::string_view::npos;
    for (std::size_t k = 0; k < size; ++k) {
      int d = group[k] - '0';
      std::size_t place = size - 1 - k;
      if (d == 0) continue;
      if (d == 1 && place == 1) out += kTen;
      else if (d == 1 && place == 0 && has_higher) out += kFinalOne;
      else if (d == 2 && place == 1) out += kTwenty;
      else out.append(kDigitWords[d]).append(kPlaceWords[place]);
    }
    if (g + size < digits.size()) out += kMillion;
  }
}

}  // namespace

FnResult bahttext(std::span<const CallArg> args) {
  auto x = arg_count(args, 0);
  if (!x) return std::unexpected(x.error());
  double r = round_to_decimals(*x, 2);
  if (!std::isfinite(r)) return std::unexpected(CellError::Num);
  std::string fixed = format_fixed(std::fabs(r), 2, false);
  std::size_t point = fixed.find('.');
  std::string_view whole = std::string_view(fixed).substr(0, point);
  std::string_view cents = point == std::string::npos ? std::string_view("00") : std::string_view(fixed).substr(point + 1);
  bool int_nonzero = whole.find_first_not_of('0') != std::string_view::npos;
  bool frac_nonzero = cents.find_first_not_of('0') != std::string_view::npos;
  std::string out;
  if (r < 0 && (int_nonzero || frac_nonzero)) out += kMinus;
  if (!(frac_nonzero && !int_nonzero)) {
    thai_number_words(out, whole);
    out += kBaht;
  }
  if (frac_nonzero) {
    thai_number_words(out, cents);
    out += kSatang;
  } else {
    out += kExactly;
  }
  return text_value(out);
}

}  // namespace vorlane::functions::text
