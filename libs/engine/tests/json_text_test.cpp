// The JSON text forms written by the command-line program and the MCP server.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "vorlane/engine/json_text.hpp"

namespace eng = vorlane::engine;
using eng::Json;

TEST(JsonText, NumbersKeepTheirKindAndShortestForm) {
  const struct {
    Json value;
    const char* text;
  } cases[] = {
      {Json(2.0), "2.0"},
      {Json(2), "2"},
      {Json(-2), "-2"},
      {Json(0.0), "0.0"},
      {Json(-0.0), "-0.0"},
      {Json(0.1), "0.1"},
      {Json(0.1 + 0.2), "0.30000000000000004"},
      {Json(1e15), "1000000000000000.0"},
      {Json(1e16), "1e16"},
      {Json(1e21), "1e21"},
      {Json(1.2345678901234567e20), "1.2345678901234567e20"},
      {Json(123456.789), "123456.789"},
      {Json(0.00001), "0.00001"},
      {Json(1.5e-7), "1.5e-7"},
      {Json(-2.5e-300), "-2.5e-300"},
      {Json(std::numeric_limits<double>::quiet_NaN()), "null"},
      {Json(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615"},
      {Json(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
      {Json(HUGE_VAL), "null"},
      {Json::parse("3"), "3"},
      {Json::parse("3.0"), "3.0"},
  };
  for (const auto& c : cases) EXPECT_EQ(eng::json_compact_text(c.value), c.text) << c.text;
}

TEST(JsonText, StringsAreEscapedAndUtf8KeptWhole) {
  const struct {
    std::string in;
    const char* text;
  } cases[] = {
      {"plain", "\"plain\""},
      {"q\"b\\s/", "\"q\\\"b\\\\s/\""},
      {"\n\r\t\b\f\x01\x1f", "\"\\n\\r\\t\\b\\f\\u0001\\u001f\""},
      {"\xC3\xA9\xE2\x80\xA6\xF0\x9F\x98\x80", "\"\xC3\xA9\xE2\x80\xA6\xF0\x9F\x98\x80\""},
      {"a\xFF" "b\xC3", "\"a\xEF\xBF\xBD" "b\xEF\xBF\xBD\""},
  };
  for (const auto& c : cases) EXPECT_EQ(eng::json_compact_text(Json(c.in)), c.text) << c.text;
}

TEST(JsonText, CompactAndPrettyLayoutWithKeysInByteOrder) {
  Json v;
  v["b"] = Json::array({1, 2.5, nullptr});
  v["a"] = Json::object();
  v["B"] = Json::array();
  v["\xC3\xA9"] = true;
  v["c"] = Json{{"z", false}, {"y", "t"}};
  EXPECT_EQ(eng::json_compact_text(v), "{\"B\":[],\"a\":{},\"b\":[1,2.5,null],\"c\":{\"y\":\"t\",\"z\":false},\"\xC3\xA9\":true}");
  EXPECT_EQ(eng::json_pretty_text(v),
            "{\n"
            "  \"B\": [],\n"
            "  \"a\": {},\n"
            "  \"b\": [\n"
            "    1,\n"
            "    2.5,\n"
            "    null\n"
            "  ],\n"
            "  \"c\": {\n"
            "    \"y\": \"t\",\n"
            "    \"z\": false\n"
            "  },\n"
            "  \"\xC3\xA9\": true\n"
            "}");
  EXPECT_EQ(eng::json_pretty_text(Json(nullptr)), "null");
  EXPECT_EQ(eng::json_pretty_text(Json::array()), "[]");
}
