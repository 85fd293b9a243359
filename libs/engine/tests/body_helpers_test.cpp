#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine_test_support.hpp"
#include "vorlane/engine/chart_defaults.hpp"
#include "vorlane/engine/forecast_rows.hpp"
#include "vorlane/engine/ink_strokes.hpp"
#include "vorlane/engine/outline_spans.hpp"
#include "vorlane/engine/pivot_fields.hpp"

using namespace enginetest;
using eng::Json;

TEST(BodyHelpers, StrokeNearPoint) {
  const float t10x40 = 0.15f * 10.0f;  // threshold of a 10 x 40 box
  const float t2x2 = 0.15f * 8.0f;     // a small box counts its sides as 8
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float x, w, h;
    bool near;
  };
  const Case cases[] = {
      {t10x40 * 0.99f, 10, 40, true}, {t10x40, 10, 40, false}, {t2x2 * 0.99f, 2, 2, true},
      {t2x2, 2, 2, false},            {1.4f, nan, 10, true},   {1.6f, nan, 10, false},
      {1.19f, nan, nan, true},        {1.21f, nan, nan, false},
  };
  for (const Case& c : cases) {
    const eng::StrokePoint pts[] = {{100, 100}, {c.x, 0}};
    EXPECT_EQ(eng::stroke_near_point(pts, 0, 0, c.w, c.h), c.near) << c.x << " " << c.w << "x" << c.h;
  }
  EXPECT_FALSE(eng::stroke_near_point({}, 0, 0, 10, 10));
}

TEST(BodyHelpers, StrokePointTexts) {
  const eng::StrokePointD pts[] = {{10, 20}, {12.26, 21}, {22.34, 25}};
  EXPECT_EQ(eng::stroke_point_texts(pts, 10, 20), (std::vector<std::string>{"0.0,0.0", "2.3,1.0", "12.3,5.0"}));
}

TEST(BodyHelpers, AxisTitleAndOutlineSpans) {
  EXPECT_EQ(eng::default_axis_title(), "Axis Title");
  const mdl::OutlineGroup g{2, 6, 1, false};  // rows 3..7, summary row 8
  EXPECT_TRUE(eng::outline_group_covers_span({3, 5}, g));
  EXPECT_TRUE(eng::outline_group_covers_span({2, 6}, g));
  EXPECT_FALSE(eng::outline_group_covers_span({1, 5}, g));
  EXPECT_FALSE(eng::outline_group_covers_span({3, 7}, g));
  EXPECT_TRUE(eng::outline_summary_in_span({7, 7}, g));
  EXPECT_FALSE(eng::outline_summary_in_span({3, 6}, g));
  EXPECT_FALSE(eng::outline_summary_in_span({8, 9}, g));
  const mdl::OutlineGroup last{5, 0xFFFFFFFFu, 1, false};
  EXPECT_TRUE(eng::outline_summary_in_span({0xFFFFFFFFu, 0xFFFFFFFFu}, last));
  EXPECT_FALSE(eng::outline_summary_in_span({0, 5}, last));
}

namespace {

// A stand-in for the pivot family: knows two functions and the month level.
class FakePlacer : public eng::PivotFieldPlacer {
 public:
  std::vector<std::string> calls;
  bool knows_function(std::string_view w) const override { return w == "sum" || w == "median"; }
  std::expected<void, eng::CommandError> add_field(mdl::PivotTable& p, std::string_view field, std::string_view area,
                                                   std::optional<std::string_view> func,
                                                   std::optional<std::string_view> caption) override {
    if (field == "Nope") return std::unexpected(eng::CommandError::failed("no field `Nope` in the source data"));
    calls.push_back(fmt::format("{}:{}:{}:{}", area, field, func.value_or("-"), caption.value_or("-")));
    if (area == "rows") p.rows.push_back({std::string(field), {}});
    if (area == "columns") p.columns.push_back({std::string(field), {}});
    if (area == "values") p.values.push_back({std::string(field)});
    return {};
  }
  void set_date_group(mdl::PivotField& f, std::string_view word) override {
    if (word == "months") f.collapsed_items.push_back("grouped by months");
  }
};

const std::vector<eng::PivotSourceField> kSource = {{"Region", false}, {"Date", true}, {"Sales", false}};

}  // namespace

TEST(BodyHelpers, PivotFieldSpecs) {
  FakePlacer placer;
  mdl::PivotTable p;
  auto ok = eng::parse_pivot_field_specs(kSource, p, Json::parse(R"(["Region", {"field": "date", "group": "months"}])"),
                                         "rows", placer);
  ASSERT_TRUE(ok);
  ASSERT_EQ(p.rows.size(), 2u);
  EXPECT_EQ(p.rows[1].collapsed_items, std::vector<std::string>{"grouped by months"});
  EXPECT_TRUE(eng::parse_pivot_field_specs(
      kSource, p, Json::parse(R"([{"field": "Sales", "func": "sum", "name": "Total", "group": "months"}])"), "values",
      placer));
  // Grouping a field that holds no dates, or one placed under filters, is ignored.
  EXPECT_TRUE(eng::parse_pivot_field_specs(kSource, p, Json::parse(R"([{"field": "Region", "group": "months"}])"),
                                           "columns", placer));
  EXPECT_TRUE(p.columns[0].collapsed_items.empty());
  EXPECT_TRUE(eng::parse_pivot_field_specs(kSource, p, Json::array(), "filters", placer));
  EXPECT_EQ(placer.calls, (std::vector<std::string>{"rows:Region:-:-", "rows:date:-:-", "values:Sales:sum:Total",
                                                    "columns:Region:-:-"}));

  struct Bad {
    const char* items;
    const char* message;
  };
  const Bad bad[] = {
      {R"([{"field": "Sales", "func": "median?"}])",
       "invalid parameters for `insert.pivotTable`: unknown function `median?`"},
      {R"([3])", "invalid parameters for `insert.pivotTable`: fields are names or {field, func?, name?}"},
      {R"([null])", "invalid parameters for `insert.pivotTable`: fields are names or {field, func?, name?}"},
      {R"([{"name": "x"}])", "invalid parameters for `insert.pivotTable`: a field object needs `field`"},
      {R"([{"field": 5}])", "invalid parameters for `insert.pivotTable`: a field object needs `field`"},
      {R"(["Region", "Nope", "Sales"])", "no field `Nope` in the source data"},
  };
  for (const Bad& b : bad) {
    mdl::PivotTable q;
    auto r = eng::parse_pivot_field_specs(kSource, q, Json::parse(b.items), "values", placer);
    ASSERT_FALSE(r) << b.items;
    EXPECT_EQ(eng::command_error_text(r.error()), b.message);
  }
  // Fields placed before the failing entry stay.
  mdl::PivotTable q;
  (void)eng::parse_pivot_field_specs(kSource, q, Json::parse(R"(["Region", "Nope", "Sales"])"), "rows", placer);
  EXPECT_EQ(q.rows.size(), 1u);
  // A func that is not a text is ignored.
  placer.calls.clear();
  EXPECT_TRUE(eng::parse_pivot_field_specs(kSource, q, Json::parse(R"([{"field": "Sales", "func": 3}])"), "values",
                                           placer));
  EXPECT_EQ(placer.calls, std::vector<std::string>{"values:Sales:-:-"});
}

TEST(BodyHelpers, PivotMoveFieldErrors) {
  EXPECT_EQ(eng::command_error_text(eng::field_not_in_values_error("Sales")),
            "invalid parameters for `pivot.moveField`: `Sales` isn't in the values area");
  EXPECT_EQ(eng::command_error_text(eng::field_not_in_area_error("Region", "columns")),
            "invalid parameters for `pivot.moveField`: `Region` isn't in the columns area");
}

TEST(BodyHelpers, ForecastRowFormulas) {
  mdl::Sheet sheet = mdl::sheet_new("Forecast");
  sheet.cell_pictures[{13, 4}] = cr::make_rc<mdl::CellPicture>();
  eng::ForecastContext ctx{"$B$2:$B$13", "$A$2:$A$13", "1,1,1", 7, 0.95};
  eng::write_forecast_row_formulas(ctx, sheet, 14);
  auto formula_at = [&](std::uint32_t row, std::uint32_t col) -> std::string {
    const mdl::Cell* c = mdl::cell_store_get(sheet.cells, row, col);
    if (!c || !c->formula) return {};
    EXPECT_EQ(c->style, 7u);
    EXPECT_TRUE(c->value.is_empty());
    EXPECT_TRUE(c->formula->parsed);
    return c->formula->text;
  };
  EXPECT_EQ(formula_at(13, 2), "FORECAST.ETS(A14,$B$2:$B$13,$A$2:$A$13,1,1,1)");
  EXPECT_EQ(formula_at(13, 3), "C14-FORECAST.ETS.CONFINT(A14,$B$2:$B$13,$A$2:$A$13,0.95,1,1,1)");
  EXPECT_EQ(formula_at(13, 4), "C14+FORECAST.ETS.CONFINT(A14,$B$2:$B$13,$A$2:$A$13,0.95,1,1,1)");
  EXPECT_TRUE(sheet.cell_pictures.empty());

  ctx.confidence.reset();
  eng::write_forecast_row_formulas(ctx, sheet, 20);
  EXPECT_EQ(formula_at(19, 2), "FORECAST.ETS(A20,$B$2:$B$13,$A$2:$A$13,1,1,1)");
  EXPECT_EQ(formula_at(19, 3), "");
  EXPECT_EQ(formula_at(19, 4), "");
  const auto count = sheet.cells.len();
  eng::write_forecast_row_formulas(ctx, sheet, 0);
  EXPECT_EQ(sheet.cells.len(), count);
}

TEST(BodyHelpers, DateFormatFlags) {
  const std::vector<std::optional<std::string>> codes = {
      "m/d/yyyy", "[h]:mm", "0.00;@", std::nullopt, "General", "0.00;m/d/yyyy", "@", "yyyy-mm-dd hh:mm"};
  EXPECT_EQ(eng::date_format_flags(codes), (std::vector<bool>{true, true, false, false, false, true, false, true}));
}
