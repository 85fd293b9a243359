// Workbooks calculated by LibreOffice (data/crosscheck, made by make_crosscheck.py):
// every formula is calculated again after opening and must give the value the
// file cached, unless the row is listed below with the reason the two differ.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "file_test_support.hpp"
#include "vorlane/core/refs.hpp"
#include "vorlane/core/value.hpp"
#include "vorlane/engine/file_open.hpp"
#include "vorlane/engine/recalc.hpp"
#include "vorlane/model/sheet.hpp"
#include "vorlane/model/workbook.hpp"

namespace {

namespace eng = vorlane::engine;
namespace mdl = vorlane::model;
namespace cr = vorlane::core;

const std::string kDir = std::string(VORLANE_TEST_DATA) + "/crosscheck/";

// Results that differ from LibreOffice's on purpose, by file and formula text (an
// element of an array formula by "{" and the array formula's text "}"). Most come
// from LibreOffice keeping logical values as the numbers 1 and 0 and from its own
// error codes; the rest are listed with the rule this engine follows instead.
struct ExpectedDifference {
  const char* file;
  std::vector<const char*> formulas;
  const char* reason;
};

const std::vector<ExpectedDifference>& expected_differences() {
  static const std::vector<ExpectedDifference> kTable = {
      // Logical values: LibreOffice has no logical kind, so TRUE and FALSE in cells and
      // results are 1 and 0 to it; here they are logical values, left out of sums, counts
      // and statistics over ranges and written "TRUE" and "FALSE" as text.
      {"refs.xlsx",
       {"Data!F2&\"\"", "Data!G2&Data!G8", "TRUE()>\"z\"", "SUM(Data!F2:F9)", "SUM(Data!F2,Data!F3,TRUE())",
        "SUM(Data!2:2)", "COUNT(Data!A1:H9)", "COUNT(Data!F2:F9,TRUE(),\"1\")", "MAXA(Data!F2:F9)",
        "AGGREGATE(9,6,Data!G2:G9)"},
       "LibreOffice keeps logical values as numbers"},
      {"text_dates_lookup.xlsx", {"-0.5&\"|\"&TRUE()", "TEXT(TRUE(),\"0\")"},
       "LibreOffice keeps logical values as numbers"},
      {"stats_finance.xlsx",
       {"STDEV(Data!F2:F9)", "COUNT(Data!F2:F9)", "SUM(Data!F2:F9)", "AVERAGE(Data!F2:F9)", "MEDIAN(Data!F2:F9)"},
       "LibreOffice keeps logical values as numbers"},
      {"arrays.xlsx", {"{AND(Data!B2:B6>0)}", "{ISNUMBER(Data!C2:C6)}"},
       "LibreOffice keeps logical values as numbers"},
      {"arrays.xlsx", {"\"TRUE\"+0", "COUNT(A3:F4)"},
       "the text TRUE is no number here (and so the count has one number less)"},
      {"edges.xlsx", {"COUNT(Data!E2:E9)", "VALUE(\"TRUE\")"}, "LibreOffice keeps logical values as numbers"},
      // Error codes: LibreOffice's own errors reach the file as #VALUE! or #NAME?.
      {"refs.xlsx", {"SQRT(-1)"}, "a negative square root is #NUM!"},
      {"refs.xlsx", {"INDEX(Qty,20)"}, "an index beyond the area is #REF!"},
      {"text_dates_lookup.xlsx", {"VLOOKUP(\"C300\",Lookup!A2:D6,5,FALSE())", "INDEX(Lookup!A2:D6,6,1)"},
       "a column or row beyond the table is #REF!"},
      {"text_dates_lookup.xlsx", {"DATEDIF(Lookup!A10,Lookup!B10,\"d\")"}, "an end before the start is #NUM!"},
      {"stats_finance.xlsx", {"LARGE(Data!C2:C9,9)"}, "k beyond the count is #NUM!"},
      {"edges.xlsx", {"0^-1"}, "zero to a negative power is #DIV/0!"},
      {"edges.xlsx", {"TIME(0,0,-1)"}, "a negative time is #NUM!"},
      {"edges.xlsx", {"OFFSET(Data!A1,-1,0)"}, "a reference moved off the sheet is #REF!"},
      {"edges.xlsx", {"SUM(Data!A2:A3 Data!B4:B5)", "Data!A2:A9 Data!C2:C9"},
       "areas that do not meet intersect to #NULL!"},
      {"edges.xlsx", {"#N/A=#N/A", "IF(#VALUE!,1,2)", "ERROR.TYPE(#NULL!)"},
       "LibreOffice does not read error literals in this formula syntax"},
      {"arrays.xlsx", {"F6", "A5+1", "B5*F6", "C5+Data!B2", "E6", "MIN(A5:F5)", "A5+10"},
       "a circular reference without iteration is #CIRC!"},
      // Rules this engine follows where LibreOffice has its own.
      {"refs.xlsx", {"SUM(\"3\",4)"}, "a number typed as text in an argument is added"},
      {"refs.xlsx", {"SUM(Data!B2:D5 Data!C3:C9)"}, "LibreOffice does not intersect areas in this syntax"},
      {"refs.xlsx", {"COUNTIF(Data!G2:G9,7)"}, "a number criterion also matches a text that reads as that number"},
      {"refs.xlsx", {"SUBTOTAL(2,Data!A1:H9)"}, "an error among a subtotal's values is its result, whatever the function"},
      {"refs.xlsx", {"IF(Data!G3,\"t\",\"f\")"}, "a text condition other than TRUE or FALSE is #VALUE!"},
      {"text_dates_lookup.xlsx", {"ADDRESS(1,1,1,TRUE(),\"Sheet 2\")"}, "the sheet is joined with \"!\""},
      {"text_dates_lookup.xlsx", {"UPPER(Lookup!B9)"}, "the full upper-case mapping makes \"ß\" \"SS\""},
      {"text_dates_lookup.xlsx", {"1E+20&\"\"", "1.23456789012346E+17&\"\""},
       "the exponent of a number's text has at least two digits"},
      {"text_dates_lookup.xlsx", {"DATE(1900,1,1)", "DATE(1900,3,1)-DATE(1900,2,28)", "MONTH(0)", "YEAR(-1)"},
       "the 1900 date system counts 1900-02-29 and starts at serial 0 = 1900-01-00"},
      {"stats_finance.xlsx", {"PERCENTRANK.EXC(Data!C2:C9,16)", "PERCENTRANK(Data!C2:C9,10)"},
       "the rank fraction counts the values below and is cut, not rounded, to its digits"},
      {"stats_finance.xlsx", {"PROB(Data!A2:A5,{0.1,0.2,0.3,0.4},2,3)"},
       "a range and an array of the same count pair up"},
      {"stats_finance.xlsx", {"IMSQRT(\"-4\")"}, "small real parts are not snapped to 0"},
      {"stats_finance.xlsx", {"RATE(10,-100,1000,0,0,0.1)"},
       "the exact rate is 0: both iterations stop at a different tiny residue"},
      {"stats_finance.xlsx",
       {"DURATION(DATE(2018,7,1),DATE(2048,1,1),0.08,0.09,2,1)",
        "MDURATION(DATE(2008,1,1),DATE(2016,1,1),0.08,0.09,2,1)",
        "ODDFPRICE(DATE(2008,11,11),DATE(2021,3,1),DATE(2008,10,15),DATE(2009,3,1),0.0785,0.0625,100,2,1)"},
       "the standard bond formulas (10.9191453, 5.73567 and 113.5977 for these textbook cases)"},
      {"arrays.xlsx", {"SUM(Data!B2:B6*2)", "MAX(LEN(Data!A2:A6&Data!D2:D6))"},
       "every formula evaluates arrays; LibreOffice intersects outside array formulas"},
      {"arrays.xlsx", {"{LINEST(Data!C2:C3,Data!B2:B3,TRUE(),TRUE())}"},
       "a fit without degrees of freedom has no standard errors and no F: #NUM!"},
      {"arrays.xlsx", {"{MINVERSE({1,2;2,4})}"}, "a singular matrix has no inverse: #NUM!"},
      {"arrays.xlsx", {"{{1,\"a\";TRUE,#N/A}}"},
       "LibreOffice does not read logical values and errors in array constants in this syntax"},
      {"arrays.xlsx", {"{Data!B2:B6=Data!B2:B6}"}, "LibreOffice keeps logical values as numbers"},
      {"edges.xlsx", {"INDEX(Data!A1:E9,0,0)", "ROW(Data!A3:A5)"},
       "an array result spills, and is blocked by the formulas below it"},
      {"edges.xlsx", {"(-8)^(1/3)", "0^0"}, "a negative base with a fractional power, and 0^0, are #NUM!"},
      {"edges.xlsx", {"MOD(-1E-20,1)"}, "a remainder that rounds to the divisor is 0"},
      {"edges.xlsx", {"1.23456789012346E+15&\"\""}, "a number's text has at most 15 significant digits"},
      {"edges.xlsx", {"\"é\">\"f\""}, "texts compare by their lower-cased characters' code points"},
      {"edges.xlsx", {"FIND(\"\",\"abc\")"}, "an empty text is found at the start"},
      {"edges.xlsx", {"CODE(\"é\")", "CHAR(233)"}, "CHAR and CODE use the Windows-1252 code page"},
      {"edges.xlsx", {"DATEVALUE(\"2024/2/29\")", "DATEVALUE(\"5-Mar\")"},
       "typed input reads year/month/day and day-month (this year) dates"},
      {"edges.xlsx", {"DOLLAR(-0.5)"}, "negative currency is shown in parentheses"},
      {"edges.xlsx", {"DATE(1899,12,31)", "DATE(10000,1,1)"},
       "a year below 1900 has 1900 added; a year past 9999 is #NUM!"},
      {"edges.xlsx", {"DATEDIF(Data!C3,DATE(2025,3,1),\"yd\")"},
       "the anniversary of 29 February falls on 28 February in other years"},
      {"edges.xlsx", {"HOUR(0.99999999)", "MINUTE(\"12:59:59.9999\")"},
       "time parts round to the nearest second and do not carry into the next day"},
      {"edges.xlsx", {"CELL(\"address\",Data!B3)"}, "the address is given without its sheet"},
      {"lookup_info.xlsx", {"DGET(Db!A1:E7,\"Yield\",Db!A13:B14)"}, "more than one matching record is #NUM!"},
      {"lookup_info.xlsx", {"FORMULATEXT(B1)"}, "LibreOffice writes the formula in its own syntax"},
      {"lookup_info.xlsx", {"INDEX(Db!A2:A7,0)"}, "an array result spills, and is blocked by the formulas below it"},
      {"lookup_info.xlsx", {"LOOKUP(\"Pear\",Db!A2:A7,Db!E2:E7)"},
       "on unsorted data the binary search lands where its own steps lead"},
      {"dates1904.xlsx", {"DATE(1903,12,31)"}, "a date before the 1904 system's first day is #NUM!"},
      {"functions.xlsx",
       {"PERCENTILE.EXC({1,2,3,4,5},0.9)", "STANDARDIZE(1,2,0)", "FISHER(1)", "GAMMA(0)", "COMBIN(5,6)", "FACT(171)",
        "DEC2BIN(512)"},
       "an argument outside the function's domain is #NUM!"},
      {"functions.xlsx", {"CONVERT(1,\"m\",\"lbm\")"}, "units of different kinds are #N/A"},
      {"functions.xlsx", {"FACTDOUBLE(-1)"}, "the double factorial of -1 is 1"},
      {"functions.xlsx", {"IMPOWER(\"1+i\",2)"}, "a whole power is a repeated product, so (1+i)^2 is exactly 2i"},
      {"functions.xlsx", {"IMTAN(\"1\")"}, "LibreOffice does not know IMTAN in this syntax"},
      {"functions.xlsx", {"CONVERT(1,\"lbm\",\"kg\")", "CONVERT(1,\"atm\",\"Pa\")"},
       "the defined factors: a pound is 0.45359237 kg, an atmosphere 101325 Pa"},
      {"functions.xlsx", {"BESSELK(1.5,1)"}, "K1(1.5) is 0.2773878004568; LibreOffice's series stops at 1e-8"},
      {"functions.xlsx",
       {"YIELD(In!A3,In!B3,In!E3,In!G3,100,1,1)", "ACCRINTM(In!C3,In!A3,In!E3,1000,1)",
        "INTRATE(In!A3,In!B3,990,1000,4)", "TBILLPRICE(In!A3,In!B3,0.05)", "TBILLYIELD(In!A3,In!B3,97.5)",
        "TBILLEQ(In!A3,In!B3,0.05)"},
       "day counts as the standard defines them: actual days for Treasury bills (183 here), the actual/actual "
       "year of 366 days across 29 February, the European 30/360 count of 180 days"},
      {"functions.xlsx",
       {"ACCRINT(In!C2,In!D2,In!A2,In!E2,1000,2,0,FALSE())",
        "ODDFYIELD(DATE(2008,11,11),DATE(2021,3,1),DATE(2008,10,15),DATE(2009,3,1),0.0575,84.5,100,2,0)"},
       "LibreOffice refuses these arguments (the textbook ODDFYIELD case is 0.0772455)"},
  };
  return kTable;
}

std::string describe(const cr::Value& v) {
  switch (v.kind()) {
    case cr::ValueKind::Empty:
      return "(empty)";
    case cr::ValueKind::Number:
      return fmt::format("{:.17g}", v.as_number());
    case cr::ValueKind::Text:
      return fmt::format("\"{}\"", v.as_text());
    case cr::ValueKind::Bool:
      return v.as_bool() ? "TRUE" : "FALSE";
    case cr::ValueKind::Error:
      return cr::value_display_text(v);
    case cr::ValueKind::Array:
      return "(array)";
  }
  return "?";
}

bool same_result(const cr::Value& cached, const cr::Value& ours) {
  if (cached.is_number() && ours.is_number()) {
    const double a = cached.as_number(), b = ours.as_number();
    return a == b || std::fabs(a - b) <= 1e-9 * std::max(std::fabs(a), std::fabs(b)) ||
           std::fabs(a - b) < 1e-14;
  }
  return cached == ours;
}

// The formula text, or for a mirror of an array formula's element "{" and the array
// formula's text "}".
std::string formula_key(const mdl::Sheet& sheet, const std::string& text) {
  const auto ref = cr::parse_cell_a1(text);
  if (!ref) return text;
  std::string key = text;
  mdl::cell_store_for_each(sheet.cells, [&](std::uint32_t, std::uint32_t, const mdl::Cell& c) {
    if (!c.formula || !c.formula->array || !c.formula->array->contains(*ref)) return true;
    key = "{" + c.formula->text + "}";
    return false;
  });
  return key;
}

struct Mismatch {
  std::string cell, formula, cached, ours;
};

// Opens the file as the open command does, recalculates every formula and lists
// the cells whose result is not the one LibreOffice cached.
std::vector<Mismatch> recalculated_mismatches(const std::string& file, std::size_t& formulas) {
  const std::string path = kDir + file;
  const std::string bytes = enginetest::slurp(path);
  auto opened = eng::open_workbook_bytes(path, bytes, std::nullopt);
  EXPECT_TRUE(opened) << file;
  if (!opened) return {};
  const mdl::Workbook cached = opened->workbook;
  mdl::Workbook wb = opened->workbook;
  eng::RecalcContext ctx;
  eng::run_recalc_all(ctx, wb);

  std::vector<Mismatch> out;
  formulas = 0;
  for (std::size_t s = 0; s < cached.sheets.size(); ++s) {
    const mdl::Sheet& before = *cached.sheets[s];
    const mdl::Sheet& after = *wb.sheets[s];
    mdl::cell_store_for_each(before.cells, [&](std::uint32_t row, std::uint32_t col, const mdl::Cell& cell) {
      if (!cell.formula || cell.formula->array) return;  // array elements are checked through mirror cells
      ++formulas;
      const cr::Value ours = mdl::sheet_value_at(after, row, col);
      if (same_result(cell.value, ours)) return;
      out.push_back({before.name + "!" + cr::write_cell_a1(cr::CellRef{row, col}),
                     formula_key(before, cell.formula->text), describe(cell.value), describe(ours)});
    });
  }
  return out;
}

class CrossCheck : public testing::TestWithParam<const char*> {};

TEST_P(CrossCheck, EveryFormulaGivesLibreOfficesResult) {
  const std::string file = GetParam();
  std::map<std::string, std::string> expected;
  for (const auto& d : expected_differences())
    if (file == d.file)
      for (const char* f : d.formulas) expected[f] = d.reason;

  std::size_t formulas = 0;
  std::set<std::string> seen;
  for (const Mismatch& m : recalculated_mismatches(file, formulas)) {
    seen.insert(m.formula);
    if (expected.contains(m.formula)) continue;
    ADD_FAILURE() << file << " " << m.cell << " =" << m.formula << ": LibreOffice " << m.cached << ", ours "
                  << m.ours;
  }
  EXPECT_GT(formulas, 25u) << file;
  // A listed difference that no longer differs is stale.
  for (const auto& [formula, reason] : expected)
    EXPECT_TRUE(seen.contains(formula)) << file << " =" << formula << " agrees now (" << reason << ")";
}

INSTANTIATE_TEST_SUITE_P(LibreOfficeWorkbooks, CrossCheck,
                         testing::Values("refs.xlsx", "text_dates_lookup.xlsx", "stats_finance.xlsx", "arrays.xlsx", "edges.xlsx", "lookup_info.xlsx",
                                         "dates1904.xlsx", "functions.xlsx"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           std::string n = info.param;
                           return n.substr(0, n.find('.'));
                         });

}  // namespace
