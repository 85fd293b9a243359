#include "information_internal.hpp"
#include "vorlane/functions/tables.hpp"

namespace vorlane::functions {

namespace {
constexpr FunctionCategory kInfo = FunctionCategory::Information;
constexpr FunctionCategory kLogical = FunctionCategory::Logical;
constexpr FunctionCategory kWeb = FunctionCategory::Web;
constexpr FunctionCategory kCube = FunctionCategory::Cube;
constexpr auto kScalar = kArgKindsScalar;
constexpr auto kWhole = kArgKindsWhole;
}  // namespace

std::vector<FunctionSpec> information_function_table() {
  using namespace info_impl;
  return {
      {"ISBLANK", kScalar, "ISBLANK(value)", "TRUE when the value refers to an empty cell.", 1, 1, isblank, kInfo,
       false},
      {"ISERR", kScalar, "ISERR(value)", "TRUE when the value is any error other than #N/A.", 1, 1, iserr, kInfo,
       false},
      {"ISERROR", kScalar, "ISERROR(value)", "TRUE when the value is any error.", 1, 1, iserror, kInfo, false},
      {"ISNA", kScalar, "ISNA(value)", "TRUE when the value is the #N/A error.", 1, 1, isna, kInfo, false},
      {"ISNUMBER", kScalar, "ISNUMBER(value)", "TRUE when the value is a number.", 1, 1, isnumber, kInfo, false},
      {"ISTEXT", kScalar, "ISTEXT(value)", "TRUE when the value is text.", 1, 1, istext, kInfo, false},
      {"ISNONTEXT", kScalar, "ISNONTEXT(value)", "TRUE when the value is anything other than text.", 1, 1, isnontext,
       kInfo, false},
      {"ISLOGICAL", kScalar, "ISLOGICAL(value)", "TRUE when the value is TRUE or FALSE.", 1, 1, islogical, kInfo,
       false},
      {"ISEVEN", kScalar, "ISEVEN(number)", "TRUE when the integer part of a number is even.", 1, 1, iseven, kInfo,
       false},
      {"ISODD", kScalar, "ISODD(number)", "TRUE when the integer part of a number is odd.", 1, 1, isodd, kInfo, false},
      {"TYPE", kWhole, "TYPE(value)",
       "Returns a code for the kind of value: 1 number, 2 text, 4 logical, 16 error, 64 array.", 1, 1, type, kInfo,
       false},
      {"ERROR.TYPE", kScalar, "ERROR.TYPE(error_val)",
       "Returns the number identifying an error value, or #N/A if it is not an error.", 1, 1, error_type, kInfo,
       false},
      {"NA", kScalar, "NA()", "Returns the #N/A error value.", 0, 0, na, kInfo, false},
      {"N", kWhole, "N(value)", "Converts a value to a number: numbers stay, TRUE is 1, everything else is 0.", 1, 1,
       n, kInfo, false},
      {"INFO", kScalar, "INFO(type_text)", "Returns information about the operating environment.", 1, 1, info, kInfo,
       false},

      {"AND", kWhole, "AND(logical1, [logical2], ...)", "TRUE when every argument is TRUE.", 1, kVariadic, and_,
       kLogical, false},
      {"OR", kWhole, "OR(logical1, [logical2], ...)", "TRUE when at least one argument is TRUE.", 1, kVariadic, or_,
       kLogical, false},
      {"XOR", kWhole, "XOR(logical1, [logical2], ...)", "TRUE when an odd number of arguments are TRUE.", 1,
       kVariadic, xor_, kLogical, false},
      {"NOT", kScalar, "NOT(logical)", "Reverses a logical value.", 1, 1, not_, kLogical, false},
      {"TRUE", kScalar, "TRUE()", "Returns the logical value TRUE.", 0, 0, true_, kLogical, false},
      {"FALSE", kScalar, "FALSE()", "Returns the logical value FALSE.", 0, 0, false_, kLogical, false},

      {"IF", kWhole, "IF(logical_test, [value_if_true], [value_if_false])",
       "Returns one value when a condition is TRUE and another when it is FALSE.", 2, 3, if_, kLogical, false},
      {"IFS", kWhole, "IFS(logical_test1, value_if_true1, ...)",
       "Returns the value paired with the first condition that is TRUE.", 2, kVariadic, ifs, kLogical, false},
      {"IFERROR", kWhole, "IFERROR(value, value_if_error)",
       "Returns a fallback when the value is an error, otherwise the value.", 2, 2, iferror, kLogical, false},
      {"IFNA", kWhole, "IFNA(value, value_if_na)", "Returns a fallback when the value is #N/A, otherwise the value.", 2,
       2, ifna, kLogical, false},
      {"SWITCH", kWhole, "SWITCH(expression, value1, result1, [default_or_value2, result2], ...)",
       "Compares an expression with a list of values and returns the result paired with the first match.", 3,
       kVariadic, switch_, kLogical, false},
      {"CHOOSE", kWhole, "CHOOSE(index_num, value1, [value2], ...)", "Picks a value from the list by its position.", 2,
       kVariadic, choose, FunctionCategory::Lookup, false},

      {"HYPERLINK", kScalar, "HYPERLINK(link_location, [friendly_name])",
       "Creates a link; the cell shows the friendly name, or the link itself.", 1, 2, hyperlink, kInfo, false},
      {"ENCODEURL", kScalar, "ENCODEURL(text)", "Percent-encodes text for use in a URL.", 1, 1, encodeurl, kWeb, false},
      {"WEBSERVICE", kScalar, "WEBSERVICE(url)", "Fetches data from a web service (not available; returns #VALUE!).",
       1, 1, webservice, kWeb, false},
      {"FILTERXML", kScalar, "FILTERXML(xml, xpath)",
       "Extracts data from XML with an XPath (not available; returns #VALUE!).", 2, 2, webservice, kWeb, false},
      {"CUBEKPIMEMBER", kWhole, "CUBEKPIMEMBER(connection, kpi_name, kpi_property, [caption])",
       "Returns a key performance indicator property from a cube (no cube connections; #N/A).", 3, 4, na, kCube,
       false},
      {"CUBEMEMBER", kWhole, "CUBEMEMBER(connection, member_expression, [caption])",
       "Returns a member or tuple from a cube (no cube connections; #N/A).", 2, 3, na, kCube, false},
      {"CUBEMEMBERPROPERTY", kWhole, "CUBEMEMBERPROPERTY(connection, member_expression, property)",
       "Returns a property of a cube member (no cube connections; #N/A).", 3, 3, na, kCube, false},
      {"CUBERANKEDMEMBER", kWhole, "CUBERANKEDMEMBER(connection, set_expression, rank, [caption])",
       "Returns the nth member of a cube set (no cube connections; #N/A).", 3, 4, na, kCube, false},
      {"CUBESET", kWhole, "CUBESET(connection, set_expression, [caption], [sort_order], [sort_by])",
       "Defines a set of cube members (no cube connections; #N/A).", 2, 5, na, kCube, false},
      {"CUBESETCOUNT", kWhole, "CUBESETCOUNT(set)", "Counts the items in a cube set (no cube connections; #N/A).", 1,
       1, na, kCube, false},
      {"CUBEVALUE", kWhole, "CUBEVALUE(connection, [member_expression1], ...)",
       "Returns an aggregated value from a cube (no cube connections; #N/A).", 1, kVariadic, na, kCube, false},
  };
}

}  // namespace vorlane::functions
