// The database functions over a small table, through the function table.
#include <gtest/gtest.h>

#include <string>

#include "function_test_support.hpp"
#include "vorlane/functions/database.hpp"

namespace vorlane::functions {
namespace {

using namespace fntest;

// Replaces "DB" in a call with the database below, given as a referenced range.
std::string with_db(std::string_view call) {
  static constexpr std::string_view kDb =
      R"(@{"Name","Region","Price","Qty";"Apple","East",10,5;"Pear","West",20,"x";"abc","East",30,;)"
      R"("ABCD","West",#N/A,2;"Plum","North",2024,0})";
  std::string s(call);
  for (std::size_t p; (p = s.find("DB")) != std::string::npos;) s.replace(p, 2, kDb);
  return s;
}

void expect_db_cases(std::span<const CallCase> cases, FunctionContext& ctx) {
  for (const CallCase& c : cases) {
    std::string call = with_db(c.call);
    Value got = call_text(ctx, call);
    EXPECT_TRUE(same_value(got, V(c.expected))) << c.call << "\n  gave " << show(got) << " want " << c.expected;
  }
}

TEST(DatabaseFunctions, FieldResolution) {
  const CallCase cases[] = {
      {R"(DCOUNTA(DB, 2.9, @{"Name"}))", "5"},  // column 2, Region
      {R"(DSUM(DB, 0, @{"Name"}))", "#VALUE!"},
      {R"(DSUM(DB, -1, @{"Name"}))", "#VALUE!"},
      {R"(DSUM(DB, 5, @{"Name"}))", "#VALUE!"},
      {R"(DSUM(DB, 4, @{"Name"}))", "7"},
      {R"(DSUM(DB, TRUE, @{"Name"}))", "#VALUE!"},
      {R"(DSUM(DB, "Cost", @{"Name"}))", "#VALUE!"},
      {R"(DSUM(DB, " price ", @{"Name"}))", "2084"},  // trimmed, any case; #N/A skipped
      {R"(DSUM(DB, {"Price","Qty"}, @{"Name"}))", "2084"},
      {R"(DSUM(@{"a",2024;1,5}, "2024", @{"a"}))", "5"},  // a number header by its General text
      {R"(DSUM(@{"x","X";1,2;3,4}, "x", @{"x"}))", "4"},  // the first of equal headers
      // Errors in order: database, criteria, field.
      {R"(DSUM(#REF!, #NUM!, #N/A))", "#REF!"},
      {R"(DSUM(DB, #NUM!, #N/A))", "#N/A"},
      {R"(DSUM(DB, #NUM!, @{"Name"}))", "#NUM!"},
      {R"(DSUM(DB, "Price"))", "#VALUE!"},
  };
  TestContext ctx;
  expect_db_cases(cases, ctx);
}

TEST(DatabaseFunctions, CriteriaRows) {
  const CallCase cases[] = {
      // Only a header row, or a blank criteria row, selects every record.
      {R"(DSUM(DB, "Price", @{"Region"}))", "2084"},
      {R"(DSUM(DB, "Price", @{"Region";"East";}))", "2084"},
      // A plain word matches values that begin with it, in any case.
      {R"(DSUM(DB, "Price", @{"Name";"abc"}))", "30"},
      {R"(DCOUNTA(DB, "Price", @{"Name";"abc"}))", "2"},
      {R"(DCOUNTA(DB, "Price", @{"Name";"=abc"}))", "1"},
      {R"(DSUM(DB, "Price", @{"Name";"=ABC"}))", "30"},
      {R"(DSUM(DB, "Price", @{"Qty";5}))", "10"},
      {R"(DSUM(DB, "Price", @{"Qty";"5"}))", "10"},
      {R"(DSUM(DB, "Price", @{"Name";"p*"}))", "2044"},
      {R"(DSUM(DB, "Price", @{"Price";">15"}))", "2074"},
      // Conditions in one row must all hold; rows are alternatives.
      {R"(DSUM(DB, "Price", @{"Region","Price";"East",">15"}))", "30"},
      {R"(DSUM(DB, "Price", @{"Region";"East";"North"}))", "2064"},
      {R"(DSUM(DB, "Price", @{"Region","Price";"East",;,">1000"}))", "2064"},
      // Criteria headers are matched like fields (trimmed, any case).
      {R"(DSUM(DB, "Price", @{" REGION ";"west"}))", "20"},
      // A header naming no column makes a computed condition; a plain value there rejects every record.
      {R"(DCOUNT(DB, , @{"Big";1}))", "0"},
      {R"(DCOUNT(DB, , @{"Big";1;"zz"}))", "0"},
  };
  TestContext ctx;
  expect_db_cases(cases, ctx);
}

TEST(DatabaseFunctions, ComputedConditionsAskTheContext) {
  TestContext ctx;
  std::vector<std::uint64_t> asked;
  // Stands for a criteria formula such as =C2>15, evaluated per record.
  ctx.criterion_formula = [&](std::uint64_t row, std::uint64_t col, const Array& db,
                              std::uint64_t record) -> std::optional<bool> {
    EXPECT_EQ(row, 1u);
    EXPECT_EQ(col, 1u);
    asked.push_back(record);
    const Value& price = db.at(record, 2);
    return price.is_number() && price.as_number() > 15;
  };
  Value got = call_text(ctx, with_db(R"(DSUM(DB, "Price", @{"Region","Price>15";"<>North",TRUE}))"));
  EXPECT_TRUE(same_value(got, num(50))) << show(got);
  // The field condition fails first for North, so the context is not asked for that record.
  EXPECT_EQ(asked, (std::vector<std::uint64_t>{1, 2, 3, 4}));

  // Without a criteria range the context answers none: every computed condition rejects.
  TestContext plain;
  EXPECT_TRUE(same_value(call_text(plain, with_db(R"(DCOUNT(DB, , {"Big";TRUE}))")), num(0)));
  // Ordinary conditions work with a criteria array as with a range.
  EXPECT_TRUE(same_value(call_text(plain, with_db(R"(DCOUNT(DB, , {"Region";"East"}))")), num(2)));
}

TEST(DatabaseFunctions, Aggregates) {
  const CallCase cases[] = {
      {R"(DCOUNT(DB, , @{"Region";"East"}))", "2"},
      {R"(DCOUNT(DB, "Qty", @{"Region"}))", "3"},  // the text x and the empty cell are not numbers
      {R"(DCOUNTA(DB, "Qty", @{"Region"}))", "4"},
      {R"(DCOUNTA(@{"a";"";1}, "a", @{"a"}))", "2"},  // an empty text counts
      {R"(DCOUNTA(DB, "Price", @{"Region";"West"}))", "2"},  // #N/A counts
      {R"(DSUM(DB, "Price", @{"Region";"West"}))", "20"},    // #N/A is skipped
      {R"(DAVERAGE(DB, "Price", @{"Region";"East"}))", "20"},
      {R"(DAVERAGE(DB, "Name", @{"Region"}))", "#DIV/0!"},
      {R"(DMAX(DB, "Price", @{"Region"}))", "2024"},
      {R"(DMIN(DB, "Price", @{"Region"}))", "10"},
      {R"(DMAX(DB, "Name", @{"Region"}))", "0"},
      {R"(DMIN(DB, "Name", @{"Region"}))", "0"},
      {R"(DPRODUCT(DB, "Qty", @{"Name";"Apple";"ABCD"}))", "10"},
      {R"(DPRODUCT(DB, "Name", @{"Region"}))", "0"},
      {R"(DVAR(DB, "Price", @{"Price";"<100"}))", "100"},
      {R"(DVARP(DB, "Price", @{"Price";"<100"}))", "66.66666666666667"},
      {R"(DSTDEV(DB, "Price", @{"Price";"<100"}))", "10"},
      {R"(DSTDEVP(DB, "Price", @{"Price";"<100"}))", "8.16496580927726"},
      {R"(DSTDEV(DB, "Price", @{"Name";"Apple"}))", "#DIV/0!"},
      {R"(DVAR(DB, "Price", @{"Name";"Apple"}))", "#DIV/0!"},
      {R"(DSTDEVP(DB, "Price", @{"Name";"Apple"}))", "0"},
      {R"(DVARP(DB, "Price", @{"Name";"Zed"}))", "#DIV/0!"},
      {R"(DGET(DB, "Price", @{"Name";"Apple"}))", "10"},
      {R"(DGET(DB, "Price", @{"Region";"East"}))", "#NUM!"},
      {R"(DGET(DB, "Qty", @{"Name";"=abc";"Apple"}))", "5"},  // the blank field of abc does not count
      {R"(DGET(DB, "Price", @{"Name";"Zed"}))", "#VALUE!"},
      {R"(DGET(DB, "Price", @{"Name";"ABCD"}))", "#N/A"},  // the single value is the result, errors too
      {R"(DGET(DB, , @{"Name";"Apple"}))", "#VALUE!"},
      {R"(DSUM(@{"a";1E308;1E308}, "a", @{"a"}))", "#NUM!"},
  };
  TestContext ctx;
  expect_db_cases(cases, ctx);
}

TEST(DatabaseRows, AlternativesConjunctionsAndBounds) {
  TestContext ctx;
  Array db{3, 2, {txt("Region"), txt("Amount"), txt("East"), num(150), txt("West"), num(50)}};
  auto east = parse_criterion_text("East");
  auto big = parse_criterion_text(">100");
  std::vector<DbCriteriaRow> both{{1, {{0, 0, east}, {1, 1, big}}}};
  EXPECT_EQ(db_matching_rows(false, both, db, ctx, 1, 3), (std::vector<std::uint64_t>{1}));
  // A field beyond the database's width compares against Empty.
  std::vector<DbCriteriaRow> wide{{1, {{5, 0, parse_criterion_text("=")}}}};
  EXPECT_EQ(db_matching_rows(false, wide, db, ctx, 1, 3), (std::vector<std::uint64_t>{1, 2}));
  EXPECT_TRUE(db_matching_rows(false, both, db, ctx, 3, 1).empty());
  EXPECT_EQ(db_matching_rows(true, {}, db, ctx, 1, 3), (std::vector<std::uint64_t>{1, 2}));
}

}  // namespace
}  // namespace vorlane::functions
