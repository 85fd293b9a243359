// Formula, small workbook -> result: the evaluator's behaviour as one table.
#include <gtest/gtest.h>

#include "eval_test_support.hpp"
#include "vorlane/model/table.hpp"

namespace vorlane::calc::testing {
namespace {

struct Case {
  std::string formula;
  Fixture fixture;
  std::string expected;
  std::string at = "A100";
};

Fixture cells(std::vector<std::pair<std::string, std::string>> c) { return Fixture{std::move(c), 3, {}}; }

// A1:A10 hold 1..10, B1 "x", B2 TRUE, C1:E1 hold 7, 8, 9.
Fixture grid() {
  std::vector<std::pair<std::string, std::string>> c;
  for (int i = 1; i <= 10; ++i) c.push_back({"A" + std::to_string(i), std::to_string(i)});
  c.push_back({"B1", "x"});
  c.push_back({"B2", "TRUE"});
  c.push_back({"C1", "7"});
  c.push_back({"D1", "8"});
  c.push_back({"E1", "9"});
  return cells(std::move(c));
}

// Sales on A1:C10 with header and totals rows; Bare on E1:F1 (header only);
// NoTotals on H1:I4 (header, no totals).
Fixture tables() {
  Fixture f;
  f.setup = [](model::Workbook& wb) {
    model::Sheet& s = model::sheet_make_mut(wb.sheets[0]);
    model::Table sales;
    sales.name = "Sales";
    sales.range = {{0, 0}, {9, 2}};
    sales.header_row = sales.totals_row = true;
    sales.columns = {{"Name"}, {"Qty"}, {"Price"}};
    model::Table bare;
    bare.name = "Bare";
    bare.range = {{0, 4}, {0, 5}};
    bare.header_row = true;
    bare.columns = {{"X"}, {"Y"}};
    model::Table nt;
    nt.name = "NoTotals";
    nt.range = {{0, 7}, {3, 8}};
    nt.header_row = true;
    nt.columns = {{"P"}, {"Q"}};
    s.tables = {sales, bare, nt};
  };
  f.cells = {{"B2", "5"}, {"B3", "6"}, {"B4", "7"}};
  return f;
}

Fixture names() {
  Fixture f;
  f.setup = [](model::Workbook& wb) {
    wb.names.push_back({"Rate", 1, "=10", "", false});
    wb.names.push_back({"Rate", std::nullopt, "=1", "", false});
    wb.names.push_back({"Here", std::nullopt, "=A1", "", false});
    wb.names.push_back({"Fixed", std::nullopt, "=$A$1", "", false});
    wb.names.push_back({"Up", std::nullopt, "=A1048576", "", false});
    wb.names.push_back({"Loop", std::nullopt, "=Loop+1", "", false});
    wb.names.push_back({"Double", std::nullopt, "=LAMBDA(x,x*2)", "", false});
    wb.names.push_back({"Broken", std::nullopt, "=1+", "", false});
    wb.names.push_back({"Where", 1, "=SHEET()", "", false});
  };
  f.cells = {{"A1", "100"}, {"C3", "33"}, {"A4", "44"}, {"Sheet2!A1", "200"}};
  return f;
}

// Values in B3:C5 only; C5 holds an empty text.
Fixture trimmed() {
  return cells({{"B3", "1"}, {"C4", "2"}, {"B5", "3"}, {"C5", "=\"\""}});
}

std::vector<Case> cases() {
  return {
      // Literals, precedence and chains.
      {"1+2*3", {}, "7"},
      {"(1+2)*3", {}, "9"},
      {"10-2-3", {}, "5"},
      {"2^3^2", {}, "64"},
      {"-2^2", {}, "4"},
      {"2*3^2", {}, "18"},
      {"1+2&3", {}, "\"33\""},
      {"1+1=2", {}, "TRUE"},
      {"\"a\"&1.5", {}, "\"a1.5\""},
      {"TRUE&\"\"", {}, "\"TRUE\""},
      {"TRUE+TRUE", {}, "2"},
      {"A1+1", {}, "1"},
      {"\"3\"+1", {}, "4"},
      {"\" 12 \"+0", {}, "12"},
      {"\"1,000\"+0", {}, "1000"},
      {"\"50%\"+0", {}, "0.5"},
      {"\"abc\"+1", {}, "#VALUE!"},
      {"#DIV/0!+\"abc\"", {}, "#DIV/0!"},
      {"\"abc\"+#DIV/0!", {}, "#DIV/0!"},
      {"1/0+NA()", {}, "#DIV/0!"},
      {"1/0", {}, "#DIV/0!"},
      {"0^0", {}, "#NUM!"},
      {"0^-1", {}, "#DIV/0!"},
      {"(-8)^(1/3)", {}, "#NUM!"},
      {"1E308*10", {}, "#NUM!"},
      {"0*-1", {}, "0"},
      {"\"a\"=\"A\"", {}, "TRUE"},
      {"1=\"1\"", {}, "FALSE"},
      {"#N/A=1", {}, "#N/A"},
      {"\"b\">\"a\"", {}, "TRUE"},
      {"2<=2", {}, "TRUE"},
      {"1<>1", {}, "FALSE"},
      {"A1=0", {}, "TRUE"},
      {"A1=\"\"", {}, "TRUE"},
      // Unary operators.
      {"-A1", {}, "0"},
      {"-FALSE", {}, "0"},
      {"+TRUE", {}, "1"},
      {"-TRUE", {}, "-1"},
      {"TRUE%", {}, "0.01"},
      {"50%", {}, "0.5"},
      {"+\"abc\"", {}, "\"abc\""},
      {"+\" 7 \"", {}, "\" 7 \""},
      {"-\"abc\"", {}, "#VALUE!"},
      {"-\" 7 \"", {}, "-7"},
      {"-\"1/2/1900\"", {}, "-2"},
      {"-#N/A", {}, "#N/A"},
      {"-{1,\"x\";TRUE,#N/A}", {}, "{-1,#VALUE!;-1,#N/A}"},
      {"+{1,\"x\";TRUE,#N/A}", {}, "{1,\"x\";1,#N/A}"},
      {"-(A1:C1)", cells({{"A1", "1"}, {"C1", "x"}}), "{-1,0,#VALUE!}"},
      {"-(A1,B1)", {}, "#VALUE!"},
      // Array constants and broadcasting.
      {"{1,2;3,4}", {}, "{1,2;3,4}"},
      {"{1,#N/A}", {}, "{1,#N/A}"},
      {"{1,2,3}+{10;20}", {}, "{11,12,13;21,22,23}"},
      {"{1,2}+{1,2,3}", {}, "{2,4,#N/A}"},
      {"{1,2}*2", {}, "{2,4}"},
      {"-{1,2}", {}, "{-1,-2}"},
      {"{1;2}&\"x\"", {}, "{\"1x\";\"2x\"}"},
      {"{1,2}={1;2}", {}, "{TRUE,FALSE;FALSE,TRUE}"},
      {"A1:A3*10", grid(), "{10;20;30}"},
      {"A1:A2+C1:E1", grid(), "{8,9,10;9,10,11}"},
      // References and reference operators.
      {"A1", grid(), "Sheet1!A1"},
      {"(A1)", grid(), "Sheet1!A1"},
      {"B2:A1", grid(), "Sheet1!A1:B2"},
      {"A1:B2:C3", grid(), "Sheet1!A1:C3"},
      {"A1:B2 C1:C5", grid(), "#NULL!"},
      {"A1:C3 B2:D4", grid(), "Sheet1!B2:C3"},
      {"(A1:B2,Sheet2!C3)", grid(), "Sheet1!A1:B2,Sheet2!C3"},
      {"(A1:B2,Sheet2!C3)+0", grid(), "#VALUE!"},
      {"(A1:A3,C1:C3) A2:C2", grid(), "Sheet1!A2,Sheet1!C2"},
      {"Sheet1!A1:Sheet2!B2", grid(), "#VALUE!"},
      {"A1:1", grid(), "#VALUE!"},
      {"sheet2!B5", grid(), "Sheet2!B5"},
      {"Sheet3:Sheet1!A1", grid(), "Sheet1!A1,Sheet2!A1,Sheet3!A1"},
      {"Sheet1:Sheet3!A1", grid(), "Sheet1!A1,Sheet2!A1,Sheet3!A1"},
      {"Sheet1:Nosuch!A1", grid(), "#REF!"},
      {"Nosuch!A1", grid(), "#REF!"},
      {"A:A", grid(), "Sheet1!A:A"},
      {"3:3", grid(), "Sheet1!3:3"},
      {"A1+0", grid(), "1"},
      {"B1&B2", grid(), "\"xTRUE\""},
      // Implicit intersection.
      {"@A1:A10", grid(), "5", "C5"},
      {"@A20:A30", grid(), "#VALUE!", "C5"},
      {"@A1:B10", grid(), "#VALUE!", "C5"},
      {"@A1", grid(), "1", "C5"},
      {"@C1:E1", grid(), "8", "D20"},
      {"@C1:E1", grid(), "#VALUE!", "F20"},
      {"@Sheet2!A1:A10", cells({{"Sheet2!A5", "55"}}), "55", "C5"},
      {"@{4,5}", {}, "4"},
      {"@(A1,A2)", grid(), "#VALUE!"},
      // Spill references.
      {"A1#", cells({{"A1", "={1;2;3}"}}), "Sheet1!A1:A3"},
      {"A1#*2", cells({{"A1", "={1;2;3}"}}), "{2;4;6}"},
      {"A2+0", cells({{"A1", "={1;2;3}"}}), "2"},
      {"A1#", cells({{"A1", "5"}}), "#REF!"},
      // Whole-column reads are clipped to the used range.
      {"A:A+0", cells({{"A5", "1"}, {"A10", "2"}}),
       "{0;0;0;0;1;0;0;0;0;2}"},
      {"A:A+0", {}, "{0}"},
      {"B:B+0", cells({{"A3", "1"}}), "{0;0;0}"},
      {"A:ALL+0", cells({{"ALL16001", "1"}}), "#NUM!"},
      // Lambdas and LET.
      {"LAMBDA(x,x*2)(21)", {}, "42"},
      {"LAMBDA(x,x+1)(2)", {}, "3"},
      {"LAMBDA(x,y,x+y)(1)", {}, "#VALUE!"},
      {"LAMBDA(x,ISOMITTED(x))()", {}, "TRUE"},
      {"LAMBDA(x,y,ISOMITTED(y))(1,)", {}, "TRUE"},
      {"LAMBDA(x,y,ISOMITTED(y))(1,2)", {}, "FALSE"},
      {"ISOMITTED(A1)", {}, "FALSE"},
      {"ISOMITTED()", {}, "FALSE"},
      {"LAMBDA(x,x+1)", {}, "<lambda>"},
      {"LAMBDA(A1,1)", {}, "#VALUE!"},
      {"(1)(2)", {}, "#VALUE!"},
      {"NA()(2)", {}, "#N/A"},
      {"LET(a,10,f,LAMBDA(x,x+a),LET(a,1,f(5)))", {}, "15"},
      {"LET(x,1,LAMBDA(x,x*10)(2))", {}, "20"},
      {"LET(x,2,y,x*3,x+y)", {}, "8"},
      {"LET(x,1,x,2,x)", {}, "2"},
      {"LET(x,1,LET(x,2,x))", {}, "2"},
      {"LET(rate,3,RATE*2)", {}, "6"},
      {"LET(A1,1,2)", {}, "#VALUE!"},
      {"LET(x,1)", {}, "#VALUE!"},
      {"LET(x,1,y,2)", {}, "#VALUE!"},
      {"LET(r,A1:A3,r)", grid(), "Sheet1!A1:A3"},
      {"LET(r,A1:A3,ROWS(r))", grid(), "3"},
      {"LAMBDA(r,ROWS(r))(A1:A5)", grid(), "5"},
      {"LET(f,LAMBDA(a,a*2),f(21))", {}, "42"},
      {"LET(k,10,f,LAMBDA(x,x+k),f)", {}, "<lambda>"},
      {"LET(e,1/0,LAMBDA(x,7)(e))", {}, "7"},
      {"LET(f,LAMBDA(g,x,g(g,x)),f(f,1))", {}, "#CALC!"},
      {"NOSUCHFN(1)", {}, "#NAME?"},
      {"nosuchname", {}, "#NAME?"},
      // Defined names and table names.
      {"Rate", names(), "1"},
      {"Where", names(), "#NAME?"},
      {"Sheet2!Where", names(), "2"},
      {"'Sheet2'!Rate", names(), "10"},
      {"sheet2!Rate", names(), "10"},
      {"Nosuch!Rate", names(), "#NAME?"},
      {"Here+0", names(), "33", "C3"},
      {"Fixed+0", names(), "100", "C3"},
      {"Up+0", names(), "44", "A5"},
      {"Here", names(), "Sheet1!C3", "C3"},
      {"Loop", names(), "#CALC!"},
      {"Double(21)", names(), "42"},
      {"Broken", names(), "#NAME?"},
      {"Sales", tables(), "Sheet1!A2:C9"},
      {"Bare", tables(), "#NAME?"},
      // Structured references.
      {"Sales[Qty]", tables(), "Sheet1!B2:B9"},
      {"sales[qty]", tables(), "Sheet1!B2:B9"},
      {"Sales[#All]", tables(), "Sheet1!A1:C10"},
      {"Sales[#Data]", tables(), "Sheet1!A2:C9"},
      {"Sales[[#Headers],[Qty]]", tables(), "Sheet1!B1"},
      {"Sales[[#Totals],[Price]]", tables(), "Sheet1!C10"},
      {"Sales[[#Headers],[#Data]]", tables(), "Sheet1!A1:C9"},
      {"Sales[[#Headers],[#Totals]]", tables(), "Sheet1!A1:C10"},
      {"Sales[[Price]:[Name]]", tables(), "Sheet1!A2:C9"},
      {"Sales[Nope]", tables(), "#REF!"},
      {"Nosuch[Qty]", tables(), "#REF!"},
      {"[@Qty]", tables(), "Sheet1!B4", "C4"},
      {"[@Qty]+0", tables(), "7", "C4"},
      {"Sales[@Qty]", tables(), "#VALUE!", "E12"},
      {"[@Qty]", tables(), "#REF!", "K4"},
      {"Bare[X]", tables(), "#REF!"},
      {"Bare[[#Headers],[X]]", tables(), "Sheet1!E1"},
      {"NoTotals[[#Data],[#Totals]]", tables(), "#REF!"},
      {"NoTotals[[#Totals]]", tables(), "#REF!"},
      // Trimmed ranges.
      {"A1:.D10", trimmed(), "Sheet1!A1:C5"},
      {"A1.:D10", trimmed(), "Sheet1!B3:D10"},
      {"A1.:.D10", trimmed(), "Sheet1!B3:C5"},
      {"E1:.F5", trimmed(), "#CALC!"},
      {"A1:.D10", {}, "#CALC!"},
      {"(A1.:.D10)+0", trimmed(), "{1,0;0,2;3,#VALUE!}"},
      {"TRIMRANGE(A1:D10)", trimmed(), "Sheet1!B3:C5"},
      {"TRIMRANGE(A1:D10,0,0)", trimmed(), "Sheet1!A1:D10"},
      {"TRIMRANGE(A1:D10,2.9)", trimmed(), "Sheet1!B1:C5"},
      {"TRIMRANGE(A1:D10,4)", trimmed(), "#VALUE!"},
      {"TRIMRANGE(A1:D10,\"x\")", trimmed(), "#VALUE!"},
      {"TRIMRANGE(A1:D10,1/0)", trimmed(), "#DIV/0!"},
      {"TRIMRANGE()", trimmed(), "#VALUE!"},
      {"TRIMRANGE({1,2})", {}, "{1,2}"},
      {"TRIMRANGE({1,2;3,4}+{\"\",\"\"})", {}, "{#VALUE!,#VALUE!;#VALUE!,#VALUE!}"},
      {"TRIMRANGE(5)", {}, "5"},
      {"TRIMRANGE((A1,B1))", {}, "#VALUE!"},
      {"TRIMRANGE(LAMBDA(x,x))", {}, "#VALUE!"},
      {"A1:.D10 B1:B2", trimmed(), "Sheet1!B1:B2"},
      {"A1:.D10 E1:E2", trimmed(), "#NULL!"},
      // TEXT, SHEET and streamed counts.
      {"TEXT({1,2},\"0.00\")", {}, "{\"1.00\",\"2.00\"}"},
      {"TEXT(1,{\"0\",\"0.0\"})", {}, "{\"1\",\"1.0\"}"},
      {"TEXT(NA(),\"0\")", {}, "#N/A"},
      {"TEXT(1,1/0)", {}, "#DIV/0!"},
      {"TEXT(1)", {}, "#VALUE!"},
      {"SHEET()", {}, "1"},
      {"SHEET(Sheet3!A1)", {}, "3"},
      {"SHEET(\"sheet2\")", {}, "2"},
      {"SHEET(\"nosuch\")", {}, "#N/A"},
      {"SHEET(5)", {}, "#N/A"},
      {"COUNT(A1:A3)", cells({{"A1", "1"}, {"A2", "#DIV/0!"}, {"A3", "x"}}), "1"},
      {"COUNT(A:A)", grid(), "10"},
      {"SUM(A1:A3)", cells({{"A1", "1"}, {"A2", "#DIV/0!"}, {"A3", "x"}}), "#DIV/0!"},
      {"COUNT(A1:A3)", cells({{"A1", "1"}, {"A2", "#DIV/0!"}, {"A3", "x"}}), "1"},
      {"SUM(A:A,C1:E1)", grid(), "79"},
      {"SUM(A1:B2)", grid(), "3"},
      {"AVERAGE(A1:A10)", grid(), "5.5"},
      {"AVERAGE(B1:B2)", grid(), "#DIV/0!"},
      {"SUM((A1:A2,C1))", grid(), "10"},
      {"SUM(1E308,A:A,1E308)", grid(), "#NUM!"},
      {"COUNT(A1:A3,C1:E1)", grid(), "6"},
  };
}

TEST(EvalCases, Table) {
  for (const Case& c : cases()) {
    const model::Workbook wb = make_workbook(c.fixture);
    EXPECT_EQ(eval_show(wb, c.formula, c.at), c.expected) << "=" << c.formula << " at " << c.at;
  }
}

}  // namespace
}  // namespace vorlane::calc::testing
