#include <gtest/gtest.h>

#include <string>

#include "vorlane/mcp/validate.hpp"

using vorlane::mcp::Json;
using vorlane::mcp::validate_arguments;

namespace {

struct Case {
  const char* tool;
  const char* args;
  const char* error;  // empty: passes
};

}  // namespace

TEST(Validate, Cases) {
  const Case cases[] = {
      {"get_cell", "{}", "get_cell: missing required argument `cell`"},
      {"get_cell", R"({"cell":null})", "get_cell: missing required argument `cell`"},
      {"get_cell", R"({"cell":"B2"})", ""},
      {"Get_cell", "{}", "unknown tool `Get_cell`"},
      {"nope", R"({"x":1})", "unknown tool `nope`"},
      // Required names in the order of the "required" array.
      {"write_range", "{}", "write_range: missing required argument `range`"},
      {"write_range", R"({"range":"A1"})", "write_range: missing required argument `values`"},
      // Inner items of `values` set no condition here.
      {"write_range", R"({"range":"A1","values":[[{"x":1}]]})", ""},
      {"format_range", R"({"range":"A1","zoom":2})", "format_range: unknown argument `zoom`"},
      {"inspect_workbook", "{}", ""},
      {"inspect_workbook", R"({"sheet":"Sheet1"})", "inspect_workbook: unknown argument `sheet`"},
      // Members in name order: bold before wrapText.
      {"format_range", R"({"range":"A1","wrapText":"no","bold":"yes"})",
       R"(format_range: argument `bold` must be of type "boolean")"},
      {"set_cell", R"({"cell":"B2","input":{}})",
       R"(set_cell: argument `input` must be of type ["string","number","boolean"])"},
      {"set_cell", R"({"cell":["B2"],"input":1})", R"(set_cell: argument `cell` must be of type "string")"},
      {"set_cell", R"({"cell":"B2","input":true})", ""},
      {"undo", R"({"steps":2})", ""},
      {"undo", R"({"steps":2.0})", R"(undo: argument `steps` must be of type "integer")"},
      {"undo", R"({"steps":-1})", ""},
      {"format_range", R"({"range":"A1","fontSize":0})", ""},
      {"format_range", R"({"range":"A1","fontSize":1000})", ""},
      {"format_range", R"({"range":"A1","fontSize":"12"})", R"(format_range: argument `fontSize` must be of type "number")"},
      {"format_range", R"({"range":"A1","horizontalAlign":"middle"})",
       R"(format_range: `horizontalAlign` must be one of ["left","center","right","justify"])"},
      {"new_workbook", R"({"sample":"Budget"})", R"(new_workbook: `sample` must be one of ["budget","sales","grades"])"},
      {"new_workbook", R"({"sample":"budget"})", ""},
      {"format_range", R"({"range":"A1","borders":"thick"})",
       R"(format_range: argument `borders` does not match the schema: "A border preset name, or {preset, style?, color?}")"},
      {"format_range", R"({"range":"A1","borders":"outside"})", ""},
      {"format_range", R"({"range":"A1","borders":{"preset":"all","style":null}})", ""},
      {"format_range", R"({"range":"A1","borders":{"preset":"all","style":"thick","color":"#FF0000"}})", ""},
      {"format_range", R"({"range":"A1","borders":{"style":"thick"}})",
       R"(format_range: argument `borders` does not match the schema: "A border preset name, or {preset, style?, color?}")"},
      {"format_range", R"({"range":"A1","borders":{"preset":"all","width":2}})",
       R"(format_range: argument `borders` does not match the schema: "A border preset name, or {preset, style?, color?}")"},
      {"format_range", R"({"range":"A1","borders":{"preset":"diagonal"}})",
       R"(format_range: argument `borders` does not match the schema: "A border preset name, or {preset, style?, color?}")"},
      {"sort_range", R"({"keys":"B"})", R"(sort_range: argument `keys` must be of type "array")"},
      {"sort_range", R"({"keys":[]})", ""},
      {"sort_range", R"({"keys":["B",{"column":"C","order":"desc"},{"column":"D","order":null}]})", ""},
      {"sort_range", R"({"keys":[{"column":"B","order":"up"}]})",
       R"(sort_range: argument `keys` does not match the schema: "Sort levels, most significant first")"},
      {"sort_range", R"({"keys":[{"order":"asc"}]})",
       R"(sort_range: argument `keys` does not match the schema: "Sort levels, most significant first")"},
      {"sort_range", R"({"keys":[3]})",
       R"(sort_range: argument `keys` does not match the schema: "Sort levels, most significant first")"},
      {"read_range", R"({"range":null})", R"(read_range: argument `range` must be of type "string")"},
      {"execute_command", R"({"command":"cell.set","params":[]})",
       R"(execute_command: argument `params` must be of type "object")"},
      {"execute_command", R"({"command":"cell.set","params":{"anything":[1,{"deep":true}]}})", ""},
      {"filter", R"({"column":"C","values":["a",1,true],"custom":{"op":">"}})", ""},
  };
  for (const Case& c : cases) {
    auto r = validate_arguments(c.tool, Json::parse(c.args));
    if (*c.error == '\0') {
      EXPECT_TRUE(r.has_value()) << c.tool << " " << c.args << ": " << r.error();
    } else {
      ASSERT_FALSE(r.has_value()) << c.tool << " " << c.args;
      EXPECT_EQ(r.error(), c.error) << c.tool << " " << c.args;
    }
  }
}

TEST(Validate, ArgumentsMustBeAnObject) {
  EXPECT_EQ(validate_arguments("undo", Json::array()).error(), "tool arguments must be an object");
  // The tool is looked up first.
  EXPECT_EQ(validate_arguments("nope", Json(nullptr)).error(), "unknown tool `nope`");
}

TEST(Validate, TypeNamesAndEnumEquality) {
  using vorlane::mcp::schema_matches;
  using vorlane::mcp::type_matches;
  EXPECT_TRUE(type_matches("integer", Json(3)));
  EXPECT_TRUE(type_matches("integer", Json(-3)));
  EXPECT_FALSE(type_matches("integer", Json(3.0)));
  EXPECT_TRUE(type_matches("number", Json(3.0)));
  EXPECT_TRUE(type_matches("whatever", Json::array()));
  // Numbers are equal only within one kind; an empty enum refuses everything.
  EXPECT_FALSE(schema_matches(Json::parse(R"({"enum":[2]})"), Json(2.0)));
  EXPECT_TRUE(schema_matches(Json::parse(R"({"enum":[2]})"), Json(2)));
  EXPECT_FALSE(schema_matches(Json::parse(R"({"enum":[]})"), Json(2)));
  EXPECT_FALSE(schema_matches(Json::parse(R"({"oneOf":[]})"), Json(2)));
  // An empty "properties" refuses every member; no "properties" accepts any.
  EXPECT_FALSE(schema_matches(Json::parse(R"({"properties":{}})"), Json::parse(R"({"a":1})")));
  EXPECT_TRUE(schema_matches(Json::parse(R"({"type":"object"})"), Json::parse(R"({"a":1})")));
}
