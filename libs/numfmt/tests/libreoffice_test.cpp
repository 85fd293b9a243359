// The rendering cases checked against LibreOffice's TEXT() (English locale). The results are
// committed test data (data/libreoffice_text.tsv, made by data/make_libreoffice_text.py).
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <tuple>

#include "case_table.hpp"

using namespace vorlane;
using namespace vorlane::numfmt;

namespace {

using Key = std::tuple<std::string, std::string, std::string>;  // value, code, 1904 flag

// Where LibreOffice departs from this system's rules, with the reason; our result holds.
const std::map<Key, std::string_view> kDisagreements = {
    {{"5", "[COLOR+10]0", "0"}, "LibreOffice rejects a sign in a colour number"},
    {{"5", "0.0,0", "0"}, "LibreOffice reads a comma after the point as a digit separator"},
    {{"5", "0.##", "0"}, "LibreOffice drops a point with no digits after it"},
    {{"1234567890123455", "0", "0"}, "LibreOffice shows 16 significant digits"},
    {{"0.5", "0%%", "0"}, "LibreOffice scales by 100 only once"},
    {{"1", "E+00", "0"}, "LibreOffice rejects an exponent without a digit before it"},
    {{"1.5", "0.0/4", "0"}, "LibreOffice makes a fraction after a decimal point"},
    {{"1.5", "?/?/?", "0"}, "LibreOffice rejects a second fraction bar"},
    {{"0.5", "h:mm A/P", "0"}, "LibreOffice lower-cases the A/P letters"},
    {{"0.999999", "hh:mm:ss", "0"}, "LibreOffice truncates to the shown second instead of rounding"},
    {{"1.0000142886", "ss.0000", "0"}, "LibreOffice shows a fourth sub-second digit; here it is always 0"},
    {{"60", "d-mmm-yyyy", "0"}, "LibreOffice has no 29 February 1900"},
    {{"0", "d/m/yyyy", "0"}, "LibreOffice's serial 0 is 30 December 1899"},
    {{"-1", "d/m/yyyy", "0"}, "LibreOffice shows dates before its epoch; here a negative date is #VALUE!"},
    {{"-1", "d/m/yyyy;d/m/yyyy", "0"}, "LibreOffice keeps the sign for a date in the second section"},
    {{"2958465.9999999", "yyyy", "0"}, "LibreOffice truncates the time and shows the last day"},
    {{"2958466", "yyyy", "0"}, "LibreOffice shows dates past the year 9999"},
    {{"2957004", "yyyy", "1"}, "LibreOffice shows dates past the year 9999"},
    {{"-5", "0;@;0", "0"}, "LibreOffice shows a number in a text section as empty text"},
    {{"TRUE", "0", "0"}, "LibreOffice formats TRUE as the number 1"},
    {{"1", "0*", "0"}, "LibreOffice rejects a trailing fill marker"},
    {{"0.33333333333333331", "General", "0"}, "LibreOffice's General is not limited to 11 characters"},
    {{"0.66666666666666663", "General", "0"}, "LibreOffice's General is not limited to 11 characters"},
    {{"0.00001", "General", "0"}, "LibreOffice's General is not limited to 11 characters"},
    {{"1.5e-300", "General", "0"}, "LibreOffice shows tiny numbers as 0"},
    {{"1e100", "General", "0"}, "LibreOffice's General is not limited to 11 characters"},
    {{"12345678901.2", "General", "0"}, "LibreOffice's General is not limited to 11 characters"},
    {{"123456789012", "General", "0"}, "LibreOffice's General is not limited to 11 characters"},
    {{"-12345678901", "General", "0"}, "LibreOffice's General is not limited to 11 characters"},
    {{"1234567890123", "General", "0"}, "LibreOffice's General is not limited to 11 characters"},
    {{"99999999999.5", "General", "0"}, "LibreOffice's General is not limited to 11 characters"},
    {{"-1234567.891", "General\" kg\"", "0"}, "LibreOffice's General is not limited to 10 characters"},
};

std::string text_result(const core::Value& v, const std::string& code, bool d1904) {
  auto r = format_value_with_code(v, code, d1904);
  return r ? *r : std::string(core::error_literal(r.error()));
}

}  // namespace

TEST(LibreOffice, TextFunctionAgrees) {
  std::ifstream in(table::case_data("libreoffice_text.tsv"));
  ASSERT_TRUE(in) << "missing libreoffice_text.tsv";
  std::string line;
  int n = 0, compared = 0, disagreed = 0;
  while (std::getline(in, line)) {
    ++n;
    if (line.empty() || line.starts_with("//")) continue;
    auto f = table::split_tabs(line);
    ASSERT_EQ(f.size(), 4u) << "libreoffice_text.tsv:" << n;
    const std::string ours = text_result(table::parse_table_value(f[0]), f[1], f[2] == "1");
    const Key key{f[0], f[1], f[2]};
    if (auto it = kDisagreements.find(key); it != kDisagreements.end()) {
      ++disagreed;
      EXPECT_NE(ours, f[3]) << "listed as a disagreement but now agrees: " << f[0] << " with \"" << f[1] << "\"";
      continue;
    }
    ++compared;
    EXPECT_EQ(ours, f[3]) << "libreoffice_text.tsv:" << n << ": " << f[0] << " with \"" << f[1] << "\"";
  }
  EXPECT_EQ(disagreed, static_cast<int>(kDisagreements.size()));
  EXPECT_GT(compared, 100);
}
