#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "vorlane/mcp/json_text.hpp"

using vorlane::mcp::Json;
using vorlane::mcp::json_compact_text;
using vorlane::mcp::json_pretty_text;
using vorlane::mcp::parse_json;

TEST(JsonText, FloatsAreShortestWithAFractionOrExponent) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {2.0, "2.0"},
      {-0.0, "-0.0"},
      {0.0, "0.0"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1.5, "1.5"},
      {12.0, "12.0"},
      {1e15, "1000000000000000.0"},
      {1e16, "1e16"},
      {1234567890123456.0, "1234567890123456.0"},
      {12345678901234567.0, "1.2345678901234568e16"},
      {1e21, "1e21"},
      {1.5e300, "1.5e300"},
      {0.0001, "0.0001"},
      {0.00001, "0.00001"},
      {0.000001, "1e-6"},
      {1.25e-7, "1.25e-7"},
      {-3.75, "-3.75"},
      {5e-324, "5e-324"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e308"},
  };
  for (const Case& c : cases) EXPECT_EQ(json_compact_text(Json(c.value)), c.text) << c.value;
  EXPECT_EQ(json_compact_text(Json(std::nan(""))), "null");
}

TEST(JsonText, NumbersKeepTheKindTheyWereReadAs) {
  EXPECT_EQ(json_compact_text(Json::parse("[7,-7,2.0,1e3,18446744073709551615,18446744073709551616,-0]")),
            "[7,-7,2.0,1000.0,18446744073709551615,1.8446744073709552e19,0]");
}

TEST(JsonText, StringsEscapeOnlyWhatJsonRequires) {
  const std::string s = std::string("q\"b\\ t\t n\n r\r f\f b\b ") + '\x01' + '\x1f' + " \x7f — …";
  EXPECT_EQ(json_compact_text(Json(s)), "\"q\\\"b\\\\ t\\t n\\n r\\r f\\f b\\b \\u0001\\u001f \x7f — …\"");
  // A stray byte would make the line unreadable; it goes out as U+FFFD.
  EXPECT_EQ(json_compact_text(Json(std::string("a\xff" "b"))), "\"a\xEF\xBF\xBD" "b\"");
}

TEST(JsonText, MembersInByteOrderAndPrettyLayout) {
  Json v = Json::object();
  v["b"] = 1;
  v["a"] = Json::array({true});
  v["B"] = Json::object();
  v["c"] = Json::array();
  EXPECT_EQ(json_compact_text(v), R"({"B":{},"a":[true],"b":1,"c":[]})");
  EXPECT_EQ(json_pretty_text(v), "{\n  \"B\": {},\n  \"a\": [\n    true\n  ],\n  \"b\": 1,\n  \"c\": []\n}");
  EXPECT_EQ(json_pretty_text(Json("x")), "\"x\"");
  EXPECT_EQ(json_pretty_text(Json::object()), "{}");
}

TEST(JsonText, ParseFaults) {
  EXPECT_TRUE(parse_json(" {\"a\":1} ").has_value());
  for (const char* bad : {"{} {}", "{bad", "", "[1,]", "\xEF\xBB\xBF{}", "01"}) {
    auto r = parse_json(bad);
    ASSERT_FALSE(r.has_value()) << bad;
    EXPECT_FALSE(r.error().empty());
    EXPECT_EQ(r.error().find("json.exception"), std::string::npos) << r.error();
  }
  EXPECT_NE(parse_json("{} {}").error().find("line 1"), std::string::npos) << parse_json("{} {}").error();
}

TEST(JsonText, NestingIsLimitedTo128Levels) {
  const std::string ok = std::string(128, '[') + std::string(128, ']');
  const std::string deep = std::string(129, '[') + std::string(129, ']');
  EXPECT_TRUE(parse_json(ok).has_value());
  EXPECT_FALSE(parse_json(deep).has_value());
  // Brackets inside strings do not count.
  EXPECT_TRUE(parse_json("[\"" + std::string(200, '[') + "\\\"\"]").has_value());
}
