#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "test_util.hpp"
#include "vorlane/formula/printer.hpp"

using namespace vorlane::formula;
using vorlane::core::CellError;
using vorlane::formula::test::cell;

namespace {

Expr num(double v) { return Expr::number(v); }
Expr bin(BinaryOp op, Expr a, Expr b) { return Expr::binary(op, std::move(a), std::move(b)); }
Expr un(UnaryOp op, Expr a) { return Expr::unary(op, std::move(a)); }
Expr range(std::uint32_t r1, std::uint32_t c1, std::uint32_t r2, std::uint32_t c2) {
  return Expr::ref(SheetPrefix(), RangeTarget{{r1, c1}, {r2, c2}});
}
Expr on_sheet(std::string sheet) { return Expr::cell({0, 0}, SheetPrefix::one(std::move(sheet))); }
std::string str(const Expr& e) { return formula_to_string(e); }

}  // namespace

TEST(Printer, ParenthesesComeOnlyFromParenNodes) {
  EXPECT_EQ(str(bin(BinaryOp::Mul, Expr::paren(bin(BinaryOp::Add, cell(0, 0), cell(0, 1))), num(2))), "(A1+B1)*2");
  EXPECT_EQ(str(bin(BinaryOp::Mul, bin(BinaryOp::Add, cell(0, 0), cell(0, 1)), num(2))), "A1+B1*2");
  EXPECT_EQ(str(un(UnaryOp::Neg, un(UnaryOp::Percent, cell(0, 0)))), "-A1%");
  EXPECT_EQ(str(bin(BinaryOp::Intersect, range(0, 0, 4, 1), range(1, 1, 2, 2))), "A1:B5 B2:C3");
  EXPECT_EQ(str(Expr::paren(bin(BinaryOp::Union, cell(0, 0), cell(0, 1)))), "(A1,B1)");
  EXPECT_EQ(str(bin(BinaryOp::Range, cell(0, 0), Expr::name("x"))), "A1:x");
}

TEST(Printer, Literals) {
  EXPECT_EQ(str(Expr::text("He said \"hi\"")), "\"He said \"\"hi\"\"\"");
  EXPECT_EQ(str(Expr::text("")), "\"\"");
  std::vector<std::vector<Expr>> rows(2);
  rows[0].push_back(num(1));
  rows[0].push_back(num(2));
  rows[1].push_back(num(3));
  rows[1].push_back(num(4));
  EXPECT_EQ(str(Expr::array(std::move(rows))), "{1,2;3,4}");
  const std::pair<double, const char*> numbers[] = {
      {1.5, "1.5"}, {-2, "-2"}, {0.1 + 0.2, "0.3"}, {1e20, "1E+20"}, {1e-10, "1E-10"},
      {123456789012345.0, "123456789012345"}, {std::numeric_limits<double>::infinity(), "1E+309"},
      {-std::numeric_limits<double>::infinity(), "-1E+309"}};
  for (auto [v, want] : numbers) EXPECT_EQ(str(num(v)), want) << v;
  EXPECT_EQ(str(Expr::boolean(true)), "TRUE");
  EXPECT_EQ(str(Expr::error(CellError::GettingData)), "#GETTING_DATA");
  EXPECT_EQ(str(Expr::error(CellError::Circ)), "#CIRC!");
}

TEST(Printer, CallsAndMissingArguments) {
  std::vector<Expr> args;
  args.push_back(cell(0, 0));
  args.push_back(Expr::missing());
  args.push_back(num(2));
  EXPECT_EQ(str(Expr::call("IF", std::move(args))), "IF(A1,,2)");
  EXPECT_EQ(str(Expr::call("NOW", {})), "NOW()");
  std::vector<Expr> one;
  one.push_back(num(2));
  EXPECT_EQ(str(Expr::invoke(Expr::name("f"), std::move(one))), "f(2)");
}

TEST(Printer, SpillAndTrimOperators) {
  EXPECT_EQ(str(un(UnaryOp::Spill, cell(0, 0))), "A1#");
  EXPECT_EQ(str(un(UnaryOp::Spill, Expr::error(CellError::Ref))), "#REF!");
  EXPECT_EQ(str(un(UnaryOp::TrimAll, range(0, 0, 8, 2))), "A1.:.C9");
  EXPECT_EQ(str(un(UnaryOp::TrimLeading, Expr::ref(SheetPrefix(), RowsTarget{0, 2, false, false}))), "1.:3");
  EXPECT_EQ(str(un(UnaryOp::TrimTrailing, Expr::ref(SheetPrefix::one("S"), ColsTarget{0, 2, true, false}))),
            "S!$A:.C");
  EXPECT_EQ(str(un(UnaryOp::TrimTrailing, cell(0, 0))), "TRIMRANGE(A1,2,2)");
  EXPECT_EQ(str(un(UnaryOp::TrimAll, Expr::name("x"))), "TRIMRANGE(x,3,3)");
  EXPECT_EQ(str(un(UnaryOp::TrimLeading, Expr::error(CellError::Ref))), "#REF!");
  EXPECT_EQ(str(un(UnaryOp::TrimLeading, bin(BinaryOp::Range, cell(0, 0), Expr::name("x")))), "A1.:x");
  EXPECT_EQ(str(un(UnaryOp::Implicit, range(0, 0, 8, 0))), "@A1:A9");
}

TEST(Printer, SheetNames) {
  const std::pair<const char*, const char*> cases[] = {
      {"Sheet1", "Sheet1!A1"},     {"Ventas.2024", "Ventas.2024!A1"}, {"Überblick", "Überblick!A1"},
      {"_x", "_x!A1"},             {"My Sheet", "'My Sheet'!A1"},     {"2024", "'2024'!A1"},
      {"A1", "'A1'!A1"},           {"ABC123", "'ABC123'!A1"},         {"xfd1", "'xfd1'!A1"},
      {"true", "'true'!A1"},       {"FALSE", "'FALSE'!A1"},           {"Rock'n'Roll", "'Rock''n''Roll'!A1"},
      {"XFE1", "XFE1!A1"},         {"ABCD1", "ABCD1!A1"},             {"", "''!A1"},
      {"a-b", "'a-b'!A1"},         {"a$b", "'a$b'!A1"},               {"R1C1", "R1C1!A1"},
      {"日本", "日本!A1"},         {"1st", "'1st'!A1"},
  };
  for (const auto& [name, want] : cases) EXPECT_EQ(str(on_sheet(name)), want) << name;
  auto span = [](std::string a, std::string b) {
    return str(Expr::cell({1, 1}, SheetPrefix::span(std::move(a), std::move(b))));
  };
  EXPECT_EQ(span("Jan", "Mar"), "Jan:Mar!B2");
  EXPECT_EQ(span("Jan 1", "Mar"), "'Jan 1:Mar'!B2");
  EXPECT_EQ(span("It's", "Mar"), "'It''s:Mar'!B2");
  EXPECT_EQ(str(Expr::name("Budget 2024!Total")), "'Budget 2024'!Total");
  EXPECT_EQ(str(Expr::name("a!b!Total")), "'a!b'!Total");
  EXPECT_EQ(str(Expr::name("TaxRate")), "TaxRate");
}

TEST(Printer, WholeRowsAndColumns) {
  EXPECT_EQ(str(Expr::ref(SheetPrefix(), RowsTarget{4, 4, false, false})), "5:5");
  EXPECT_EQ(str(Expr::ref(SheetPrefix(), ColsTarget{0, 2, true, true})), "$A:$C");
  EXPECT_EQ(str(Expr::ref(SheetPrefix(), ColsTarget{16383, 16383, false, false})), "XFD:XFD");
  EXPECT_EQ(str(Expr::ref(SheetPrefix(), RowsTarget{0, 1048575, false, true})), "1:$1048576");
  EXPECT_EQ(write_cell_addr({9, 27, true, false}), "AB$10");
}

TEST(Printer, StructuredReferences) {
  auto sr = [](std::string table, std::vector<TableItem> items, std::optional<std::string> c1 = {},
               std::optional<std::string> c2 = {}) {
    return StructRef{std::move(table), std::move(items), std::move(c1), std::move(c2)};
  };
  using TI = TableItem;
  const std::pair<StructRef, const char*> cases[] = {
      {sr("Sales", {}), "Sales[]"},
      {sr("Sales", {TI::ThisRow}), "Sales[@]"},
      {sr("Sales", {TI::Totals}), "Sales[#Totals]"},
      {sr("Sales", {TI::Headers, TI::Data}), "Sales[[#Headers],[#Data]]"},
      {sr("Sales", {}, "Qty"), "Sales[Qty]"},
      {sr("Sales", {}, " Qty"), "Sales[[ Qty]]"},
      {sr("Sales", {}, "Unit Price"), "Sales[Unit Price]"},
      {sr("Sales", {}, "@x"), "Sales[[@x]]"},
      {sr("Sales", {TI::ThisRow}, "Qty"), "Sales[@Qty]"},
      {sr("Sales", {TI::ThisRow}, "Unit Price"), "Sales[@[Unit Price]]"},
      {sr("Sales", {TI::ThisRow}, "a,b"), "Sales[@[a,b]]"},
      {sr("Sales", {TI::Headers}, "Qty", "Price"), "Sales[[#Headers],[Qty]:[Price]]"},
      {sr("Sales", {TI::Totals}, "Qty"), "Sales[[#Totals],[Qty]]"},
      {sr("Sales", {}, "a]b"), "Sales[a']b]"},
      {sr("Sales", {}, "Q[1]"), "Sales[Q'[1']]"},
      {sr("Sales", {}, "It's"), "Sales[It''s]"},
      {sr("Sales", {}, "#"), "Sales['#]"},
      {sr("", {TI::ThisRow}, "Qty"), "[@Qty]"},
      {sr("Sales", {}, std::nullopt, "Price"), "Sales[]"},
  };
  for (const auto& [s, want] : cases) EXPECT_EQ(write_struct_ref(s), want) << want;
  EXPECT_EQ(write_struct_ref(sr("Sales", {TI::ThisRow}, "Qty"), false), "Sales[[#This Row],[Qty]]");
  EXPECT_EQ(write_struct_ref(sr("Sales", {TI::ThisRow}), false), "Sales[#This Row]");
  EXPECT_EQ(str(Expr::struct_ref(sr("T", {TI::ThisRow}, "Qty"))), "T[@Qty]");
}

TEST(Printer, AppendsToTheBuffer) {
  std::string out = "=";
  write_expr(out, bin(BinaryOp::Add, num(1), num(2)));
  EXPECT_EQ(out, "=1+2");
}
