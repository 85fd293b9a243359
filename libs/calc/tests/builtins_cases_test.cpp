// The evaluator's built-ins as one table: formula and small workbook -> value,
// each evaluated through the one-off evaluation entry.
#include <gtest/gtest.h>

#include "eval_test_support.hpp"
#include "vorlane/calc/builtins.hpp"
#include "vorlane/calc/recalc.hpp"
#include "vorlane/model/geometry.hpp"
#include "vorlane/model/style.hpp"

namespace vorlane::calc::testing {
namespace {

struct Case {
  std::string formula;
  Fixture fixture;
  std::string expected;
  std::string at = "Z100";
};

Fixture cells(std::vector<std::pair<std::string, std::string>> c) { return Fixture{std::move(c), 3, {}}; }

// A1:A10 hold 1..10, B1:B10 hold 10..100, C1:C10 "c1".."c10"; E1:I1 hold 1..5, E2:I3 hold 11..15, 21..25.
Fixture grid() {
  std::vector<std::pair<std::string, std::string>> c;
  for (int i = 1; i <= 10; ++i) {
    c.push_back({"A" + std::to_string(i), std::to_string(i)});
    c.push_back({"B" + std::to_string(i), std::to_string(i * 10)});
    c.push_back({"C" + std::to_string(i), "c" + std::to_string(i)});
  }
  const char* cols[] = {"E", "F", "G", "H", "I"};
  for (int j = 0; j < 5; ++j) {
    c.push_back({std::string(cols[j]) + "1", std::to_string(j + 1)});
    c.push_back({std::string(cols[j]) + "2", std::to_string(11 + j)});
    c.push_back({std::string(cols[j]) + "3", std::to_string(21 + j)});
  }
  c.push_back({"Sheet2!A1", "200"});
  c.push_back({"Sheet2!B2", "7"});
  return cells(std::move(c));
}

// A1:A5 hold 1..5 with row 3 hidden: by an autofilter with a criterion, or by hand.
Fixture hidden_row(bool by_filter) {
  Fixture f = cells({{"A1", "1"}, {"A2", "2"}, {"A3", "3"}, {"A4", "4"}, {"A5", "5"}});
  f.setup = [by_filter](model::Workbook& wb) {
    model::Sheet& s = model::sheet_make_mut(wb.sheets[0]);
    s.rows[2].hidden = true;
    if (by_filter) s.autofilter = model::AutoFilter{{{0, 0}, {4, 0}}, {model::FilterColumn{0, {}}}};
  };
  return f;
}

// A1:A4 hold 1..4, A5 a subtotal of them, A6 10, A7 a lower-case subtotal, A8 #DIV/0!.
Fixture nested_totals() {
  return cells({{"A1", "1"},
                {"A2", "2"},
                {"A3", "3"},
                {"A4", "4"},
                {"A5", "=SUBTOTAL(9,A1:A4)"},
                {"A6", "10"},
                {"A7", "=subtotal(9,A1:A2)"},
                {"A8", "#DIV/0!"}});
}

// A database on A1:C6 (Name, Region, Sales) and criteria ranges beside it.
Fixture database() {
  return cells({{"A1", "Name"},       {"B1", "Region"},       {"C1", "Sales"},   {"A2", "ann"},     {"B2", "East"},
                {"C2", "50"},         {"A3", "bob"},          {"B3", "West"},    {"C3", "150"},     {"A4", "cy"},
                {"B4", "East"},       {"C4", "250"},          {"A5", "di"},      {"B5", "North"},   {"C5", "120"},
                {"A6", "ed"},         {"B6", "West"},         {"C6", "90"},      {"E1", "Big"},     {"E2", "=C2>100"},
                {"F1", "Named"},      {"F2", "=Sales>100"},   {"G1", "Fixed"},   {"G2", "=$C$2>100"},
                {"H1", "Region"},     {"H2", "East"},         {"I1", "Bad"},     {"I2", "=1/0"}});
}

// Names: a recursive lambda, a reference and a constant.
Fixture names() {
  Fixture f = grid();
  f.setup = [](model::Workbook& wb) {
    wb.names.push_back({"Deep", std::nullopt, "=LAMBDA(n,IF(n=0,0,1+Deep(n-1)))", "", false});
    wb.names.push_back({"Loop", std::nullopt, "=Loop+1", "", false});
    wb.names.push_back({"Spot", std::nullopt, "=$B$3", "", false});
    wb.names.push_back({"Ten", std::nullopt, "=10", "", false});
  };
  return f;
}

// Formats and widths for CELL.
Fixture formatted() {
  Fixture f = cells({{"A1", "1.5"}, {"B1", "x"}, {"C1", "=1+1"}, {"Sheet2!A1", "5"}});
  f.setup = [](model::Workbook& wb) {
    model::Style two;
    two.num_fmt = core::SharedText("0.00");
    model::Style open;
    open.protection.locked = false;
    const model::StyleId two_id = model::style_table_intern(wb.styles, two);
    const model::StyleId open_id = model::style_table_intern(wb.styles, open);
    model::Sheet& s = model::sheet_make_mut(wb.sheets[0]);
    model::sheet_set_cell_style(s, 0, 0, two_id);
    model::sheet_set_cell_style(s, 0, 1, open_id);
    s.cols[3].size = 150;
  };
  return f;
}

std::vector<Case> cases() {
  return {
      // Dispatch and argument counts.
      {"if(1,2,3)", {}, "2"},
      {"IF()", {}, "#VALUE!"},
      {"IF(1,2,3,4)", {}, "#VALUE!"},
      {"FOO(1)", {}, "#NAME?"},
      {"ROW()", {}, "5", "C5"},
      {"COLUMN()", {}, "3", "C5"},
      {"ISREF()", {}, "FALSE"},
      {"FORMULATEXT()", {}, "#N/A"},
      {"CELL()", {}, "#VALUE!"},
      {"LET(x,1)", {}, "#VALUE!"},
      {"SWITCH(1,2)", {}, "#VALUE!"},
      {"ROWS(A1,A2)", {}, "#VALUE!"},
      {"TEXT(1,2,3)", {}, "#VALUE!"},
      // IF: only the chosen branch; element-wise over an array condition.
      {"IF(TRUE)", {}, "TRUE"},
      {"IF(FALSE)", {}, "FALSE"},
      {"IF(FALSE,1)", {}, "FALSE"},
      {"IF(TRUE,,5)", {}, "0"},
      {"IF(FALSE,5,)", {}, "0"},
      {"IF(\"maybe\",1,2)", {}, "#VALUE!"},
      {"IF(\"true\",1,2)", {}, "1"},
      {"IF(#DIV/0!,1,2)", {}, "#DIV/0!"},
      {"IF(TRUE,1,Loop)", names(), "1"},
      {"IF({TRUE,FALSE},1,2)", {}, "{1,2}"},
      {"IF({TRUE;FALSE},{10,20},0)", {}, "{10,20;0,0}"},
      {"IF({TRUE,FALSE,TRUE},{1,2})", {}, "{1,FALSE,#N/A}"},
      {"IF({1,#N/A},\"y\",\"n\")", {}, "{\"y\",#N/A}"},
      {"SUM(IF(A1>0,A1:A3,B1:B3))", grid(), "6"},
      {"SUM(IF(A1>5,A1:A3,B1:B3))", grid(), "60"},
      {"IFS(FALSE,1)", {}, "#N/A"},
      {"IFS({FALSE,TRUE},1)", {}, "#N/A"},
      {"IFS(1/0,1,TRUE,2)", {}, "#DIV/0!"},
      {"IFS(FALSE,1/0,TRUE,2)", {}, "2"},
      {"IFS(TRUE,1,1/0,2)", {}, "1"},
      {"SUM(IFS(FALSE,A1,TRUE,A1:A3))", grid(), "6"},
      // IFERROR and IFNA: a reference comes back as a reference.
      {"IFERROR(1/0,7)", {}, "7"},
      {"IFNA(1/0,7)", {}, "#DIV/0!"},
      {"IFNA(#N/A,7)", {}, "7"},
      {"IFERROR({1,#DIV/0!,3},0)", {}, "{1,0,3}"},
      {"IFNA({1,#DIV/0!,#N/A},0)", {}, "{1,#DIV/0!,0}"},
      {"IFERROR({1,#N/A},{7,8})", {}, "{1,7}"},
      {"IFERROR(5,1/0)", {}, "5"},
      {"ISREF(IFERROR(A1,0))", grid(), "TRUE"},
      {"ROWS(IFERROR(A1:A3,0))", grid(), "3"},
      {"IFERROR(A1:A2,0)", cells({{"A1", "1"}, {"A2", "#DIV/0!"}}), "{1;0}"},
      {"ISREF(IFNA(A1,0))", cells({{"A1", "#DIV/0!"}}), "TRUE"},
      {"IFERROR((A1,B1),5)", grid(), "5"},
      {"IFERROR(Loop,\"deep\")", names(), "\"deep\""},
      // CHOOSE evaluates only the chosen argument; an array index goes to the table.
      {"CHOOSE(2,1/0,5,1/0)", {}, "5"},
      {"CHOOSE(1,5,Loop)", names(), "5"},
      {"CHOOSE(2,5,Loop)", names(), "#CALC!"},
      {"CHOOSE(0,1,2)", {}, "#VALUE!"},
      {"CHOOSE(3,1,2)", {}, "#VALUE!"},
      {"CHOOSE(2.9,10,20,30)", {}, "20"},
      {"CHOOSE(\"2\",10,20)", {}, "20"},
      {"CHOOSE(1/0,10,20)", {}, "#DIV/0!"},
      {"CHOOSE({1,2},10,20)", {}, "{10,20}"},
      {"CHOOSE({1,2},10,1/0)", {}, "{10,#DIV/0!}"},
      {"SUM(CHOOSE(2,A1:A3,B1:B3))", grid(), "60"},
      {"SWITCH(2,1,10,2,20)", {}, "20"},
      {"SWITCH(3,1,10,2,20)", {}, "#N/A"},
      {"SWITCH(3,1,10,2,20,99)", {}, "99"},
      {"SWITCH(1,TRUE,10,99)", {}, "99"},
      {"SWITCH(\"a\",\"A\",1,2)", {}, "1"},
      {"SWITCH(1,1/0,10,1,20)", {}, "20"},
      {"SWITCH(1/0,1,2,3)", {}, "#DIV/0!"},
      {"SWITCH(A50,0,\"zero\",\"other\")", {}, "\"zero\""},
      {"SWITCH(2,1,Loop,2,20)", names(), "20"},
      // LET and lambdas.
      {"LET(f,LET(k,10,LAMBDA(x,x+k)),k,1,f(5))", {}, "15"},
      {"LET(r,A1:A3,ROWS(r))", grid(), "3"},
      {"MAP({1,2,3},LAMBDA(v,v*v))", {}, "{1,4,9}"},
      {"MAP({1;2},{10,20},LAMBDA(a,b,a+b))", {}, "{11,21;12,22}"},
      {"MAP({1,2,3},{1,2},LAMBDA(a,b,a+b))", {}, "{2,4,#N/A}"},
      {"MAP({1,2},LAMBDA(v,{9,8}))", {}, "{9,9}"},
      {"MAP({-1;2},ABS)", {}, "{1;2}"},
      {"MAP(A1:A2*-1,abs)", grid(), "{1;2}"},
      {"MAP({1,2},LAMBDA(a,b,a))", {}, "{1,2}"},
      {"MAP({1,2},5)", {}, "#VALUE!"},
      {"REDUCE(0,{1,2,3},LAMBDA(a,v,a+v))", {}, "6"},
      {"REDUCE(,{1,2},LAMBDA(a,v,a+v))", {}, "3"},
      {"REDUCE(0,{1,2},LAMBDA(a,a))", {}, "#VALUE!"},
      {"REDUCE(0,{1,2},LAMBDA(a,v,IF(v=1,{5,6},a)))", {}, "{5,6}"},
      {"REDUCE(1,{1,2},LAMBDA(a,v,a/0))", {}, "#DIV/0!"},
      {"REDUCE(0,A1:A10,SUM)", grid(), "55"},
      {"SCAN(0,{1,2,3},LAMBDA(a,v,a+v))", {}, "{1,3,6}"},
      {"SCAN(\"\",{\"a\",\"b\";\"c\",\"d\"},LAMBDA(a,v,a&v))", {}, "{\"a\",\"ab\";\"abc\",\"abcd\"}"},
      {"MAKEARRAY(2,3,LAMBDA(r,c,r*10+c))", {}, "{11,12,13;21,22,23}"},
      {"MAKEARRAY(1.9,2.9,LAMBDA(r,c,c))", {}, "{1,2}"},
      {"MAKEARRAY(0,3,LAMBDA(r,c,1))", {}, "#VALUE!"},
      {"MAKEARRAY(4000,4001,LAMBDA(r,c,1))", {}, "#VALUE!"},
      {"MAKEARRAY(1/0,\"x\",LAMBDA(r,c,1))", {}, "#DIV/0!"},
      {"MAKEARRAY(2,2,LAMBDA(r,r))", {}, "#VALUE!"},
      {"BYROW({1,2;3,4},LAMBDA(r,SUM(r)))", {}, "{3;7}"},
      {"BYCOL({1,2;3,4},LAMBDA(c,SUM(c)))", {}, "{4,6}"},
      {"BYROW(E1:I3,MAX)", grid(), "{5;15;25}"},
      {"BYCOL(E1:G2,LAMBDA(c,ROWS(c)))", grid(), "{2,2,2}"},
      {"BYROW({1,2},LAMBDA(5))", {}, "#VALUE!"},
      {"Deep(20)", names(), "20"},
      {"Deep(500)", names(), "#CALC!"},
      {"IFERROR(Deep(500),\"too deep\")", names(), "\"too deep\""},
      // INDIRECT: A1 and R1C1 texts, names; anything else #REF!.
      {"INDIRECT(\"B2\")", grid(), "20"},
      {"ROWS(INDIRECT(\"Sheet2!A1:B3\"))+SHEET(INDIRECT(\"Sheet2!A1:B3\"))", grid(), "5"},
      {"INDIRECT(\"R2C3\",FALSE)", grid(), "\"c2\""},
      {"INDIRECT(\"R[1]C\",FALSE)", grid(), "30", "B2"},
      {"INDIRECT(\"rc[-1]\",FALSE)", grid(), "2", "B2"},
      {"SUM(INDIRECT(\"R1C1:R3C1\",FALSE))", grid(), "6"},
      {"INDIRECT(\"Sheet2!R2C2\",FALSE)", grid(), "7"},
      {"INDIRECT(\"R0C1\",FALSE)", grid(), "#REF!"},
      {"INDIRECT(\"R1C16385\",FALSE)", grid(), "#REF!"},
      {"INDIRECT(\"B2\",FALSE)", grid(), "#REF!"},
      {"INDIRECT(\"A1\",1/0)", grid(), "1"},
      {"INDIRECT(\"1+1\")", grid(), "#REF!"},
      {"INDIRECT(\"\")", grid(), "#REF!"},
      {"INDIRECT(\"Spot\")", names(), "30"},
      {"INDIRECT(\"Spot\",FALSE)", names(), "30"},
      {"INDIRECT(\"Ten\")", names(), "#REF!"},
      {"INDIRECT(1/0)", grid(), "#DIV/0!"},
      // INDEX returns references; arrays element by element.
      {"CELL(\"address\",INDEX(A1:C3,2,3))", grid(), "\"$C$2\""},
      {"ROWS(INDEX(A1:C3,0,2))&CELL(\"address\",INDEX(A1:C3,0,2))", grid(), "\"3$B$1\""},
      {"COLUMNS(INDEX(A1:C3,2))&CELL(\"address\",INDEX(A1:C3,2))", grid(), "\"3$A$2\""},
      {"CELL(\"address\",INDEX(A1:C1,2))", grid(), "\"$B$1\""},
      {"INDEX(A1:C3,4,1)", grid(), "#REF!"},
      {"INDEX(A1:C3,-1,1)", grid(), "#VALUE!"},
      {"CELL(\"address\",INDEX((A1:B2,D1:E2),1,1,2))", grid(), "\"$D$1\""},
      {"INDEX((A1:B2,D1:E2),1,1,3)", grid(), "#REF!"},
      {"INDEX({1,2;3,4},2,1)", {}, "3"},
      {"INDEX({1,2;3,4},0,2)", {}, "{2;4}"},
      {"INDEX({1,2;3,4},2,0)", {}, "{3,4}"},
      {"INDEX({1,2,3},2)", {}, "2"},
      {"INDEX(5,1,1)", {}, "5"},
      {"INDEX(5,2,1)", {}, "#REF!"},
      {"INDEX({1,2;3,4},{1,2},1)", {}, "{1,3}"},
      {"INDEX(A1:B2,{1;2},0)", grid(), "{#CALC!;#CALC!}"},
      {"INDEX(A1:A10,\"3\")", grid(), "3"},
      {"INDEX(A1:A10,1/0,\"x\")", grid(), "#DIV/0!"},
      {"SUM(A1:INDEX(A1:A10,3))", grid(), "6"},
      // ROW, COLUMN, ROWS, COLUMNS, AREAS and ISREF look at references only.
      {"ROW(C5:D7)", {}, "{5;6;7}"},
      {"ROW(C5)", {}, "5"},
      {"COLUMN(C5:E5)", {}, "{3,4,5}"},
      {"ROW(A:A)", cells({{"B4", "1"}}), "{1;2;3;4}"},
      {"ROWS(A:A)", {}, "1048576"},
      {"ROWS({1,2;3,4})", {}, "2"},
      {"COLUMNS(7)", {}, "1"},
      {"ROWS((A1,B2))", {}, "#REF!"},
      {"ROW(5)", {}, "#VALUE!"},
      {"ROW(1/0)", {}, "#DIV/0!"},
      {"AREAS((A1,B2:C3))", {}, "2"},
      {"AREAS(5)", {}, "#VALUE!"},
      {"ISREF(A1)", {}, "TRUE"},
      {"ISREF(5)", {}, "FALSE"},
      {"ISREF(1/0)", {}, "FALSE"},
      // OFFSET builds a reference without reading cells.
      {"CELL(\"address\",OFFSET(A1,1,1))", {}, "\"$B$2\""},
      {"ROWS(OFFSET(A1:B2,0,0))*COLUMNS(OFFSET(A1:B2,0,0))", {}, "4"},
      {"CELL(\"address\",OFFSET(C5,0,0,-2,1))&ROWS(OFFSET(C5,0,0,-2,1))", {}, "\"$C$42\""},
      {"OFFSET(A1,-1,0)", {}, "#REF!"},
      {"OFFSET(A1,0,0,0)", {}, "#REF!"},
      {"OFFSET(A1,\"1\",0)", grid(), "2"},
      {"OFFSET(A1,\"x\",0)", grid(), "#VALUE!"},
      {"OFFSET(A1,,1)", grid(), "10"},
      {"OFFSET((A1,B1),0,0)", grid(), "#VALUE!"},
      {"OFFSET(1/0,0,0)", {}, "#DIV/0!"},
      {"OFFSET(5,0,0)", {}, "#VALUE!"},
      {"OFFSET(A1,0)", {}, "#VALUE!"},
      {"ROW(OFFSET(A1,1048575,0))", {}, "1048576"},
      {"OFFSET(A1,1048576,0)", {}, "#REF!"},
      {"SUM(OFFSET(A1,2,0,3,2))", grid(), "132"},
      // XLOOKUP by reference where it can, by value otherwise.
      {"CELL(\"address\",XLOOKUP(5,A1:A10,B1:C10))&COLUMNS(XLOOKUP(5,A1:A10,B1:C10))", grid(), "\"$B$52\""},
      {"XLOOKUP(5,A1:A10,B1:B10)", grid(), "50"},
      {"ISREF(XLOOKUP(5,A1:A10,B1:B10))", grid(), "TRUE"},
      {"ISREF(XLOOKUP(2,{1,2},{3,4}))", grid(), "FALSE"},
      {"XLOOKUP(2,{1,2,3},{\"a\",\"b\",\"c\"})", {}, "\"b\""},
      {"ISREF(XLOOKUP(5,A1:A10,B1:B9))", grid(), "FALSE"},
      {"XLOOKUP(99,A1:A10,B1:B10,\"none\")", grid(), "\"none\""},
      {"XLOOKUP(99,A1:A10,B1:B10)", grid(), "#N/A"},
      {"XLOOKUP(99,A1:A10,B1:B10,)", grid(), "#N/A"},
      {"XLOOKUP(5,A1:A10,B1:B10,Loop)", names(), "50"},
      {"XLOOKUP(99,A1:A10,B1:B10,A1:A2)", grid(), "{1;2}"},
      {"XLOOKUP(5.5,A1:A10,B1:B10,,-1)", grid(), "50"},
      {"XLOOKUP(5.5,A1:A10,B1:B10,,1)", grid(), "60"},
      {"XLOOKUP(\"c1?\",C1:C10,A1:A10,,2)", grid(), "10"},
      {"XLOOKUP(\"c1*\",C1:C10,A1:A10,,2,-1)", grid(), "10"},
      {"XLOOKUP(3,E1:I1,E2:I3)", grid(), "{13;23}"},
      {"SUM(XLOOKUP(3,E1:I1,E2:I3))", grid(), "36"},
      {"XLOOKUP(1/0,A1:A10,B1:B10)", grid(), "#DIV/0!"},
      // SUBTOTAL and AGGREGATE skip hidden rows and nested totals.
      {"SUBTOTAL(9,A1:A5)", hidden_row(true), "12"},
      {"SUBTOTAL(9,A1:A5)", hidden_row(false), "15"},
      {"SUBTOTAL(109,A1:A5)", hidden_row(true), "12"},
      {"SUBTOTAL(109,A1:A5)", hidden_row(false), "12"},
      {"SUBTOTAL(9,A:A)", hidden_row(true), "12"},
      {"SUBTOTAL(9,A1:A7)", nested_totals(), "20"},
      {"SUBTOTAL(2,A1:A7)", nested_totals(), "5"},
      {"SUBTOTAL(9,A1:A8)", nested_totals(), "#DIV/0!"},
      {"SUBTOTAL(0,A1)", nested_totals(), "#VALUE!"},
      {"SUBTOTAL(12,A1)", nested_totals(), "#VALUE!"},
      {"SUBTOTAL(112,A1)", nested_totals(), "#VALUE!"},
      {"SUBTOTAL(9.9,A1:A3)", nested_totals(), "6"},
      {"SUBTOTAL(110,A1:A3)", nested_totals(), "1"},
      {"SUBTOTAL(9,{1,2},3,A1)", nested_totals(), "7"},
      {"SUBTOTAL(9,LAMBDA(x,x))", {}, "#VALUE!"},
      {"SUBTOTAL(1/0,A1)", {}, "#DIV/0!"},
      {"SUBTOTAL(9,Sheet3!A:A)", {}, "0"},
      {"AGGREGATE(9,6,A1:A8)", nested_totals(), "33"},
      {"AGGREGATE(9,2,A1:A8)", nested_totals(), "20"},
      {"AGGREGATE(9,4,A1:A7)", nested_totals(), "33"},
      {"AGGREGATE(9,4,A1:A8)", nested_totals(), "#DIV/0!"},
      {"AGGREGATE(9,7,A1:A5)", hidden_row(false), "12"},
      {"AGGREGATE(9,0,A1:A5)", hidden_row(true), "15"},
      {"AGGREGATE(14,6,A1:A8,2)", nested_totals(), "10"},
      {"AGGREGATE(14,2,A1:A8,2)", nested_totals(), "4"},
      {"AGGREGATE(14,6,A1:A8)", nested_totals(), "#VALUE!"},
      {"AGGREGATE(15,6,{3,1,#N/A,2},2)", {}, "2"},
      {"AGGREGATE(4,6,{1,2,3})", {}, "3"},
      {"AGGREGATE(20,0,A1)", {}, "#VALUE!"},
      {"AGGREGATE(109,0,A1)", {}, "#VALUE!"},
      {"AGGREGATE(9,1/0,A1)", {}, "#DIV/0!"},
      // TEXT renders under the workbook's date system.
      {"TEXT(0.5,\"0%\")", {}, "\"50%\""},
      {"TEXT({1,2},\"0.0\")", {}, "{\"1.0\",\"2.0\"}"},
      {"TEXT(1/0,\"0\")", {}, "#DIV/0!"},
      {"TEXT(1234.5,\"#,##0.0\")", {}, "\"1,234.5\""},
      // Sheet and cell information.
      {"SHEET()", {}, "1"},
      {"SHEETS()", {}, "3"},
      {"SHEETS(A1)", {}, "1"},
      {"SHEETS(Sheet1:Sheet3!A1)", {}, "3"},
      {"SHEETS((A1,B1,Sheet2!A1,C1))", {}, "3"},
      {"SHEETS(5)", {}, "#N/A"},
      {"CELL(\"row\",C5)", {}, "5"},
      {"CELL(\"col\")", {}, "3", "C5"},
      {"CELL(\"address\",B2)", {}, "\"$B$2\""},
      {"CELL(\"ROW\",C5)", {}, "5"},
      {"CELL(\"colour\",A1)", {}, "#VALUE!"},
      {"CELL(\"row\",5)", {}, "#VALUE!"},
      {"CELL(\"row\",)", {}, "#VALUE!"},
      {"CELL(1/0,A1)", {}, "#DIV/0!"},
      {"CELL(\"type\",Z1)&CELL(\"type\",B1)&CELL(\"type\",A1)", formatted(), "\"blv\""},
      {"CELL(\"format\",A1)&CELL(\"format\",B1)", formatted(), "\"F2G\""},
      {"CELL(\"protect\",A1)&CELL(\"protect\",B1)", formatted(), "\"10\""},
      {"CELL(\"width\",A1)&\",\"&CELL(\"width\",D1)", formatted(), "\"8,21\""},
      {"CELL(\"contents\",A1)", formatted(), "1.5"},
      {"CELL(\"sheetname\",Sheet2!A1)", formatted(), "\"Sheet2\""},
      {"CELL(\"filename\")&CELL(\"prefix\")&CELL(\"color\")&CELL(\"parentheses\")", formatted(), "\"00\""},
      {"ISFORMULA(C1)", formatted(), "TRUE"},
      {"FORMULATEXT(C1)", formatted(), "\"=1+1\""},
      {"ISFORMULA(A1)", formatted(), "FALSE"},
      {"FORMULATEXT(A1)", formatted(), "#N/A"},
      {"ISFORMULA(5)", formatted(), "#N/A"},
      {"ISFORMULA(A2)", cells({{"A1", "={1;2}"}}), "FALSE"},
      // The conditional sums' sum range takes the criteria range's shape.
      {"SUMIF(A1:B3,\">0\",D1)", cells({{"A1", "1"}, {"B1", "1"}, {"A2", "1"}, {"B2", "1"}, {"A3", "1"}, {"B3", "1"},
                                         {"D1", "1"}, {"E1", "2"}, {"D2", "3"}, {"E2", "4"}, {"D3", "5"}, {"E3", "6"},
                                         {"D4", "100"}, {"F1", "100"}}),
       "21"},
      {"SUMIF(A1:A3,\">1\",C5)", cells({{"A1", "1"}, {"A2", "2"}, {"A3", "3"}, {"C5", "10"}, {"C6", "20"}, {"C7", "40"}}),
       "60"},
      {"AVERAGEIF(A1:A3,\">1\",C5:C5)", cells({{"A1", "1"}, {"A2", "2"}, {"A3", "3"}, {"C6", "20"}, {"C7", "40"}}), "30"},
      {"SUMIF(A1:A3,\">0\",D1048575)", cells({{"A1", "1"}, {"A2", "1"}, {"A3", "1"}, {"D1048575", "5"}, {"D1048576", "6"}}),
       "11"},
      {"SUMIFS(B1:B10,A1:A10,\">3\",A1:A10,\"<6\")", grid(), "90"},
      // Database functions: a computed criterion is the formula of a criteria cell.
      {"DSUM(A1:C6,\"Sales\",E1:E2)", database(), "520"},
      {"DSUM(A1:C6,\"Sales\",F1:F2)", database(), "520"},
      {"DSUM(A1:C6,\"Sales\",G1:G2)", database(), "0"},
      {"DSUM(A1:C6,\"Sales\",H1:H2)", database(), "300"},
      {"DSUM(A1:C6,\"Sales\",E1:E1)", database(), "660"},
      {"DSUM(A1:C6,\"Sales\",I1:I2)", database(), "0"},
      {"DCOUNT(A1:C6,\"Sales\",{\"Big\";TRUE})", database(), "0"},
      // Grouping with a bare function name as its function.
      {"GROUPBY(B2:B6,C2:C6,SUM)", database(), "{\"East\",300;\"North\",120;\"West\",240;\"Total\",660}"},
      {"GROUPBY(B2:B6,C2:C6,count)", database(), "{\"East\",2;\"North\",1;\"West\",2;\"Total\",5}"},
      {"LET(SUM,\"MAX\",GROUPBY(B2:B6,C2:C6,SUM))", database(), "{\"East\",250;\"North\",120;\"West\",150;\"Total\",250}"},
  };
}

TEST(BuiltinCases, Table) {
  for (const Case& c : cases()) {
    const model::Workbook wb = make_workbook(c.fixture);
    const core::CellRef at = *core::parse_cell_a1(c.at);
    EXPECT_EQ(show_value(eval_formula_text_at(wb, 0, at.row, at.col, c.formula)), c.expected)
        << "=" << c.formula << " at " << c.at;
  }
}

TEST(BuiltinCases, FormatClasses) {
  const std::pair<const char*, const char*> codes[] = {
      {"General", "G"},   {"0", "F0"},          {"0.0", "F1"},     {"0.00%", "P2"}, {"0.00E+00", "S2"},
      {"$#,##0.00", "C2"}, {"#,##0.00", ",2"},  {"yyyy-mm-dd", "D1"}, {"h:mm", "D9"},  {"", "F0"},
      {"@", "F0"},         {"0.0.00", "F1"},
  };
  for (const auto& [code, cls] : codes) EXPECT_EQ(cell_format_class(code), cls) << code;
}

}  // namespace
}  // namespace vorlane::calc::testing
