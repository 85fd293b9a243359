// The aggregations, the grouping input and the GROUPBY and PIVOTBY tables.
#include <gtest/gtest.h>

#include "function_test_support.hpp"
#include "vorlane/functions/dynamic.hpp"

namespace vorlane::functions {
namespace {

using namespace fntest;

TEST(DynamicGrouping, FunctionArgument) {
  struct Case {
    const char* arg;
    std::optional<AggregationKind> want;  // none: #VALUE!
  };
  const Case cases[] = {
      {R"("sum")", AggregationKind::Sum},
      {R"("  Sum ")", AggregationKind::Sum},
      {R"("_xlfn.SUM")", AggregationKind::Sum},
      {R"("_XLFN.stdev.s")", AggregationKind::StdevS},
      {R"("SUMA")", std::nullopt},
      {R"("_xlfn._xlfn.SUM")", std::nullopt},
      {"9", AggregationKind::Sum},
      {"109", AggregationKind::Sum},
      {"12", AggregationKind::Median},
      {"112", std::nullopt},
      {"7.9", AggregationKind::StdevS},
      {"0", std::nullopt},
      {"{4}", AggregationKind::Max},
      {"TRUE", std::nullopt},
      {"", std::nullopt},
      {R"("VARP")", AggregationKind::VarP},
      {R"("COUNTA")", AggregationKind::CountA},
  };
  for (const Case& c : cases) {
    auto k = aggregation_from_value(CallArg{V(c.arg), false});
    if (c.want) {
      ASSERT_TRUE(k) << c.arg;
      EXPECT_EQ(*k, *c.want) << c.arg;
    } else {
      ASSERT_FALSE(k) << c.arg;
      EXPECT_EQ(k.error(), CellError::Value) << c.arg;
    }
  }
  auto e = aggregation_from_value(CallArg{err(CellError::Ref), false});
  ASSERT_FALSE(e);
  EXPECT_EQ(e.error(), CellError::Ref);
}

TEST(DynamicGrouping, Aggregates) {
  struct Case {
    AggregationKind kind;
    const char* values;
    const char* want;
  };
  const Case cases[] = {
      {AggregationKind::Sum, R"({"a"})", "0"},
      {AggregationKind::Average, R"({"a","b"})", "#DIV/0!"},
      {AggregationKind::Max, R"({"a"})", "0"},
      {AggregationKind::Min, "{3,-2}", "-2"},
      {AggregationKind::Product, R"({"a"})", "0"},
      {AggregationKind::Product, "{2,3}", "6"},
      {AggregationKind::Median, "{1,3,2,4}", "2.5"},
      {AggregationKind::Median, "{5,1,3}", "3"},
      {AggregationKind::Median, R"({"a"})", "#NUM!"},
      {AggregationKind::Count, R"({1,"a",#N/A,TRUE})", "1"},
      {AggregationKind::CountA, R"({1,"a",#N/A,TRUE,})", "4"},
      {AggregationKind::Sum, R"({1,"a",#N/A,TRUE})", "#N/A"},
      {AggregationKind::VarS, "{5}", "#DIV/0!"},
      {AggregationKind::StdevS, "{5}", "#DIV/0!"},
      {AggregationKind::VarP, "{5}", "0"},
      {AggregationKind::VarS, "{1,2,3,4}", "1.6666666666666667"},
      {AggregationKind::StdevP, "{1,3}", "1"},
      {AggregationKind::VarP, R"({"a"})", "#DIV/0!"},
      {AggregationKind::Sum, "{1E308,1E308}", "#NUM!"},
  };
  for (const Case& c : cases) {
    Value v = V(c.values);
    Value got = aggregate_values(c.kind, v.as_array().data);
    EXPECT_TRUE(same_value(got, V(c.want))) << int(c.kind) << " " << c.values << " gave " << show(got);
  }
}

TEST(DynamicGrouping, PrepareInput) {
  auto arr = [](const char* lit) { return V(lit).as_array(); };
  // Detected header: first row all text, second row not.
  Array keys = arr(R"({"Region";"x";"y"})"), values = arr(R"({"Amount";5;7})");
  const Array* kf[] = {&keys};
  auto in = prepare_grouping(kf, values, false, 0, nullptr);
  ASSERT_TRUE(in);
  EXPECT_TRUE(in->show_headers);
  EXPECT_EQ(in->value_labels, std::vector<Value>{txt("Amount")});
  EXPECT_EQ(in->key_labels, std::vector<Value>{txt("Region")});
  EXPECT_EQ(in->included_rows, (std::vector<std::uint64_t>{1, 2}));
  // Two texts before the first number: no header.
  Array v2 = arr(R"({"a";"b";5})"), k3 = arr("{1;2;3}");
  const Array* kf3[] = {&k3};
  auto in2 = prepare_grouping(kf3, v2, false, 0, nullptr);
  ASSERT_TRUE(in2);
  EXPECT_FALSE(in2->show_headers);
  EXPECT_EQ(in2->included_rows, (std::vector<std::uint64_t>{0, 1, 2}));
  // A single row is never a header.
  Array one = arr(R"({"a"})"), onek = arr("{1}");
  const Array* kf1[] = {&onek};
  EXPECT_FALSE(prepare_grouping(kf1, one, false, 0, nullptr)->show_headers);
  // Generated labels number the key columns across the field arrays.
  Array rows2 = arr("{1,2;3,4}"), cols1 = arr("{5;6}"), vals2 = arr("{1,2;3,4}");
  const Array* kf2[] = {&rows2, &cols1};
  auto in3 = prepare_grouping(kf2, vals2, true, 2, nullptr);
  ASSERT_TRUE(in3);
  EXPECT_EQ(in3->key_labels, (std::vector<Value>{txt("Field 1"), txt("Field 2"), txt("Field 3")}));
  EXPECT_EQ(in3->value_labels, (std::vector<Value>{txt("Value 1"), txt("Value 2")}));
  // Header modes and shape checks.
  EXPECT_EQ(prepare_grouping(kf2, vals2, true, 4, nullptr).error(), CellError::Value);
  EXPECT_EQ(prepare_grouping(kf2, vals2, true, -1, nullptr).error(), CellError::Value);
  EXPECT_EQ(prepare_grouping(kf, vals2, false, 0, nullptr).error(), CellError::Value);
  // Filters: shorter than the data, numbers as flags, texts refused.
  Array f1 = arr("{1;0}");
  auto in4 = prepare_grouping(kf3, arr("{1;2;3}"), true, 0, &f1);
  ASSERT_TRUE(in4);
  EXPECT_EQ(in4->included_rows, (std::vector<std::uint64_t>{0}));
  Array f2 = arr(R"({1;"x";1})");
  EXPECT_EQ(prepare_grouping(kf3, arr("{1;2;3}"), true, 0, &f2).error(), CellError::Value);
  Array f3 = arr("{1;#N/A;1}");
  EXPECT_EQ(prepare_grouping(kf3, arr("{1;2;3}"), true, 0, &f3).error(), CellError::NA);
}

TEST(DynamicGrouping, DistinctSortedKeys) {
  std::vector<std::vector<Value>> keys{{txt("b")}, {txt("a")}, {txt("B")}};
  auto up = distinct_sorted_keys(keys, 1);
  ASSERT_EQ(up.size(), 2u);
  EXPECT_EQ(up[0][0], txt("a"));
  EXPECT_EQ(up[1][0], txt("b"));
  auto down = distinct_sorted_keys(keys, -1);
  EXPECT_EQ(down[0][0], txt("b"));
  EXPECT_EQ(down[1][0], txt("a"));
  // By the second field, then all fields ascending.
  std::vector<std::vector<Value>> two{{num(2), num(1)}, {num(1), num(1)}, {num(0), num(5)}};
  auto by2 = distinct_sorted_keys(two, 2);
  EXPECT_EQ(by2[0][0], num(1));
  EXPECT_EQ(by2[1][0], num(2));
  EXPECT_EQ(by2[2][0], num(0));
  auto beyond = distinct_sorted_keys(two, 3);
  EXPECT_EQ(beyond[0][0], num(0));
}

TEST(DynamicGroupBy, Tables) {
  const CallCase cases[] = {
      {R"(GROUPBY({"b";"a";"b"}, {1;2;3}, "SUM", 0))", R"({"a",2;"b",4;"Total",6})"},
      {R"(GROUPBY({"b";"a";"b"}, {1;2;3}, "SUM", 0, 0))", R"({"a",2;"b",4})"},
      {R"(GROUPBY({"b";"a";"b"}, {1;2;3}, "SUM", 0, -1))", R"({"Total",6;"a",2;"b",4})"},
      {R"(GROUPBY({"b";"a";"b"}, {1;2;3}, "SUM", 0, 1, -1))", R"({"b",4;"a",2;"Total",6})"},
      {R"(GROUPBY({"B";"a";"b"}, {1;2;3}, "SUM", 0))", R"({"a",2;"B",4;"Total",6})"},
      {R"(GROUPBY({"b";"a";"b"}, {1;2;3}, 9, 0, 3))", R"({"a",2;"b",4;"Total",6})"},  // only the sign counts
      // A detected header row heads the output and takes no part in the groups.
      {R"(GROUPBY({"Key";"b";"a"}, {"Amount";1;2}, "SUM"))", R"({"Key","Amount";"a",2;"b",1;"Total",3})"},
      {R"(GROUPBY({"b";"a"}, {1;2}, "SUM", 2))", R"({"Field 1","Value 1";"a",2;"b",1;"Total",3})"},
      {R"(GROUPBY({"Key";"b"}, {"Amount";1}, "SUM", 1))", R"({"b",1;"Total",1})"},
      {R"(GROUPBY({"b";"a"}, {1;2}, "SUM", 4))", "#VALUE!"},
      {R"(GROUPBY({"b";"a"}, {1;2}, "SUM", 1E16))", "#NUM!"},
      {R"(GROUPBY({"x";"y";"x"}, {1,30;2,20;3,5}, "SUM", 0, 0, 3))", R"({"y",2,20;"x",4,35})"},
      {R"(GROUPBY({"x";"y";"x"}, {1,10;2,20;3,5}, "SUM", 0, 0, -2))", R"({"x",4,15;"y",2,20})"},
      {R"(GROUPBY({"y";"x";"y"}, {1,10;2,20;3,5}, "SUM", 0, 0, 9))", R"({"x",2,20;"y",4,15})"},
      {R"(GROUPBY({"x";"y"}, {"a";1}, "AVERAGE", 0, 0))", R"({"x",#DIV/0!;"y",1})"},
      {R"(GROUPBY({"x";"y"}, {1;2}, "SUM", 0, 0, 1, {0;0}))", "#CALC!"},
      {R"(GROUPBY({"x";"y"}, {1;2}, "SUM", 0, 1, 1, {0;0}))", R"({"Total",0})"},
      {R"(GROUPBY({"x";"y"}, {1;2;3}, "SUM"))", "#VALUE!"},
      {R"(GROUPBY({"x";"y"}, {1;2}, "SUMA"))", "#VALUE!"},
      {R"(GROUPBY({"x";"y"}, {1;2}, #N/A))", "#N/A"},
      {R"(GROUPBY(#REF!, {1;2}, "SUM"))", "#REF!"},
      {R"(GROUPBY({"x";"y";"x"}, {1;#N/A;3}, "SUM", 0))", R"({"x",4;"y",#N/A;"Total",#N/A})"},
      {R"(GROUPBY({"x";"y";"x"}, {1;#N/A;3}, "COUNT", 0))", R"({"x",2;"y",0;"Total",2})"},
      {R"(GROUPBY({"x",1;"x",2;"x",1}, {1;2;3}, "SUM", 0))", R"({"x",1,4;"x",2,2;"Total",,6})"},
      {R"(GROUPBY({"x";"y";"x"}, {1;2;3}, "SUM", 0, 1, 1, {1;0;1}))", R"({"x",4;"Total",4})"},
      {R"(GROUPBY({"x";"y"}, {1;2}, "SUM", , , , , 1))", R"({"x",1;"y",2;"Total",3})"},
  };
  expect_cases(cases);
}

TEST(DynamicPivotBy, Tables) {
  const CallCase cases[] = {
      {R"(PIVOTBY({"x";"x";"y"}, {"p";"q";"p"}, {1;2;3}, "SUM"))",
       R"({,"p","q","Total";"x",1,2,3;"y",3,,3;"Total",4,2,6})"},
      {R"(PIVOTBY({"x";"x";"y"}, {"p";"q";"p"}, {1;2;3}, "SUM", , , , -1))",
       R"({,"Total","p","q";"x",3,1,2;"y",3,3,;"Total",6,4,2})"},
      {R"(PIVOTBY({"x";"x";"y"}, {"p";"q";"p"}, {1;2;3}, "SUM", , , , 0))", R"({,"p","q";"x",1,2;"y",3,;"Total",4,2})"},
      {R"(PIVOTBY({"x";"x";"y"}, {"p";"q";"p"}, {1;2;3}, "SUM", , 0))", R"({,"p","q","Total";"x",1,2,3;"y",3,,3})"},
      {R"(PIVOTBY({"x";"x";"y"}, {"p";"q";"p"}, {1;2;3}, "SUM", , -1))",
       R"({,"p","q","Total";"Total",4,2,6;"x",1,2,3;"y",3,,3})"},
      {R"(PIVOTBY({"x";"y"}, {"p";"p"}, {1,10;2,20}, "SUM", , , , 0))",
       R"({,"p","p";,"Value 1","Value 2";"x",1,10;"y",2,20;"Total",3,30})"},
      {R"(PIVOTBY({"y";"x"}, {"p";"p"}, {1;2}, "SUM", , , 5, 0))", R"({,"p";"x",2;"y",1;"Total",3})"},
      {R"(PIVOTBY({"y";"x"}, {"p";"p"}, {1;2}, "SUM", , , -1, 0))", R"({,"p";"y",1;"x",2;"Total",3})"},
      {R"(PIVOTBY({"K";"y";"x"}, {"C";"p";"q"}, {"V";1;2}, "SUM", 3, 0, 1, 0))", R"({,"p","q";"K","V","V";"x",,2;"y",1,})"},
      {R"(PIVOTBY({"x";"y"}, {"p";"q"}, {1;2}, "SUM", 2, 0, 1, 0))",
       R"({,"p","q";"Field 1","Value 1","Value 1";"x",1,;"y",,2})"},
      {R"(PIVOTBY({"x";"y"}, {"p";"q"}, {1;2;3}, "SUM"))", "#VALUE!"},
      {R"(PIVOTBY({"x";"y"}, {"p";"q"}, {1;2}, "SUM", 4))", "#VALUE!"},
      {R"(PIVOTBY({"x";"y"}, {"p";"q"}, {1;2}, "SUM", , , 1E16))", "#NUM!"},
      {R"(PIVOTBY({"x";"y"}, {"p";"q"}, {1;2}, "SUM", , , , , , {0;0}))", R"({,"Total";"Total",})"},
      {R"(PIVOTBY({"x";"x"}, {"p";"q"}, {1;#N/A}, "COUNTA", , 0, 1, 0))", R"({,"p","q";"x",1,1})"},
  };
  expect_cases(cases);
}

}  // namespace
}  // namespace vorlane::functions
