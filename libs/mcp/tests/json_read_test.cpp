#include <gtest/gtest.h>

#include <string>

#include "vorlane/mcp/json_text.hpp"

using vorlane::mcp::Json;
using vorlane::mcp::parse_json;

TEST(JsonRead, ParseFaults) {
  EXPECT_TRUE(parse_json(" {\"a\":1} ").has_value());
  for (const char* bad : {"{} {}", "{bad", "", "[1,]", "\xEF\xBB\xBF{}", "01"}) {
    auto r = parse_json(bad);
    ASSERT_FALSE(r.has_value()) << bad;
    EXPECT_FALSE(r.error().empty());
    EXPECT_EQ(r.error().find("json.exception"), std::string::npos) << r.error();
  }
  EXPECT_NE(parse_json("{} {}").error().find("line 1"), std::string::npos) << parse_json("{} {}").error();
}

TEST(JsonRead, NestingIsLimitedTo128Levels) {
  const std::string ok = std::string(128, '[') + std::string(128, ']');
  const std::string deep = std::string(129, '[') + std::string(129, ']');
  EXPECT_TRUE(parse_json(ok).has_value());
  EXPECT_FALSE(parse_json(deep).has_value());
  // Brackets inside strings do not count.
  EXPECT_TRUE(parse_json("[\"" + std::string(200, '[') + "\\\"\"]").has_value());
}
