#include <gtest/gtest.h>

#include "vorlane/model/sheet.hpp"
#include "vorlane/model/workbook.hpp"

using namespace vorlane::model;
using vorlane::core::CellError;
using vorlane::core::CellRef;
using vorlane::core::make_rc;
using vorlane::core::RangeRef;
using vorlane::core::Value;

TEST(Sheet, NewSheetDefaults) {
  const Sheet s = sheet_new("Data");
  EXPECT_EQ(s.name, "Data");
  EXPECT_EQ(s.print.paper, "Letter");
  EXPECT_EQ(s.print.margins, (std::array<float, 6>{0.7f, 0.7f, 0.75f, 0.75f, 0.3f, 0.3f}));
  EXPECT_EQ(s.print.scale, 100);
  EXPECT_EQ(s.print.orientation, Orientation::Portrait);
  EXPECT_TRUE(s.print.hf_scale_with_doc);
  EXPECT_TRUE(s.print.hf_align_with_margins);
  EXPECT_EQ(s.zoom, 100);
  EXPECT_EQ(s.default_col_width, 64.0f);
  EXPECT_EQ(s.default_row_height, 20.0f);
  EXPECT_TRUE(s.show_gridlines);
  EXPECT_TRUE(s.show_headings);
  EXPECT_TRUE(s.show_zeros);
  EXPECT_FALSE(s.show_formulas);
  EXPECT_EQ(sheet_view_mode_text(s.view), "normal");
  EXPECT_EQ(s.view_active, (CellRef{0, 0}));
  EXPECT_EQ(s.view_top_left, (CellRef{0, 0}));
  EXPECT_FALSE(s.protection);
  EXPECT_EQ(s.visibility, SheetVisibility::Visible);
  EXPECT_TRUE(s.cells.empty());
  EXPECT_FALSE(s.passthrough);
  EXPECT_EQ(print_settings_default(), s.print);
}

TEST(Sheet, MakeMutCopiesOnlyWhenShared) {
  SheetRc handle = make_rc<Sheet>(sheet_new("S"));
  for (std::uint32_t r = 0; r < 256; ++r) sheet_set_value(sheet_make_mut(handle), r, 0, Value::number(r));
  const Sheet* before = handle.get();
  sheet_make_mut(handle);
  sheet_make_mut(handle);
  EXPECT_EQ(handle.get(), before);  // the only handle: changed in place

  SheetRc snapshot = handle;
  handle.make_mut().passthrough = make_rc<PackagePassthrough>();
  sheet_set_value(sheet_make_mut(handle), 70, 0, Value::number(-1));
  EXPECT_NE(handle.get(), snapshot.get());
  EXPECT_EQ(sheet_value_at(*snapshot, 70, 0).as_number(), 70);
  EXPECT_EQ(sheet_value_at(*handle, 70, 0).as_number(), -1);
  std::size_t shared = 0;
  for (std::size_t i = 0; i < 4; ++i) shared += handle->cells.bands()[i].band.ptr_eq(snapshot->cells.bands()[i].band);
  EXPECT_EQ(shared, 3u);
  EXPECT_FALSE(snapshot->passthrough);
}

TEST(Sheet, CloneSharesPicturesAndPayloads) {
  Sheet s = sheet_new("S");
  auto pic = make_rc<CellPicture>(CellPicture{"image/png", "logo", {1, 2, 3}});
  sheet_set_cell_picture(s, 1, 1, pic);
  s.spilled_values[{5, 5}] = Value::text("spilled");
  s.passthrough = make_rc<PackagePassthrough>();
  s.tables.push_back(Table{});
  SheetRc copy = clone_sheet(s);
  EXPECT_TRUE(copy->cell_pictures.at({1, 1}).ptr_eq(pic));
  EXPECT_TRUE(copy->spilled_values.at({5, 5}).shared_text().ptr_eq(s.spilled_values.at({5, 5}).shared_text()));
  EXPECT_TRUE(copy->passthrough.ptr_eq(s.passthrough));
  EXPECT_TRUE(copy->cells.bands()[0].band.ptr_eq(s.cells.bands()[0].band));
  s.tables[0].name = "changed";
  EXPECT_EQ(copy->tables[0].name, "");
}

TEST(SheetAccess, SpilledValues) {
  Sheet s = sheet_new("S");
  s.spilled_values[{2, 2}] = Value::number(5);
  s.spilled_values[{3, 2}] = Value::number(6);
  EXPECT_EQ(sheet_value_at(s, 2, 2).as_number(), 5);
  sheet_set_value(s, 2, 2, Value::number(9));
  EXPECT_EQ(sheet_value_at(s, 2, 2).as_number(), 9);
  // A formula cell without a result shows Empty, not the spilled element.
  sheet_set_cell(s, 3, 2, Cell{Value(), make_rc<Formula>(formula_from_text("A1")), 0});
  EXPECT_TRUE(sheet_value_at(s, 3, 2).is_empty());
  // A style-only cell shows the spilled element.
  s.spilled_values[{4, 2}] = Value::number(7);
  sheet_set_cell_style(s, 4, 2, 3);
  EXPECT_EQ(sheet_value_at(s, 4, 2).as_number(), 7);
  EXPECT_TRUE(sheet_value_at(s, 40, 40).is_empty());
}

TEST(SheetAccess, EffectiveStyle) {
  Sheet s = sheet_new("S");
  s.rows[3].style = 7;
  s.cols[1].style = 9;
  EXPECT_EQ(sheet_cell_style(s, 3, 1), 7u);
  EXPECT_EQ(sheet_cell_style(s, 4, 1), 9u);
  EXPECT_EQ(sheet_cell_style(s, 4, 2), 0u);
  sheet_set_cell(s, 3, 1, Cell{Value::number(1), {}, 0});
  EXPECT_EQ(sheet_cell_style(s, 3, 1), 0u);

  // A value typed into a styled row takes the row's style into the cell.
  sheet_set_value(s, 3, 5, Value::number(2));
  EXPECT_EQ(cell_store_get(s.cells, 3, 5)->style, 7u);
  // A value over a formula drops the formula and keeps the style.
  sheet_set_cell(s, 6, 6, Cell{Value::number(2), make_rc<Formula>(formula_from_text("1+1")), 4});
  sheet_set_value(s, 6, 6, Value::number(3));
  EXPECT_FALSE(cell_store_get(s.cells, 6, 6)->formula);
  EXPECT_EQ(cell_store_get(s.cells, 6, 6)->style, 4u);
}

TEST(SheetAccess, SetCellStyle) {
  Sheet s = sheet_new("S");
  sheet_set_cell_style(s, 0, 0, 5);
  EXPECT_EQ(s.cells.len(), 1u);
  sheet_set_cell_style(s, 0, 0, 0);  // neither value nor formula: the cell goes
  EXPECT_EQ(s.cells.len(), 0u);
  auto f = make_rc<Formula>(formula_from_text("1+1"));
  sheet_set_cell(s, 1, 1, Cell{Value::number(2), f, 5});
  sheet_set_cell_style(s, 1, 1, 0);
  const Cell* c = cell_store_get(s.cells, 1, 1);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->value.as_number(), 2);
  EXPECT_TRUE(c->formula.ptr_eq(f));
  EXPECT_EQ(c->style, 0u);
}

TEST(SheetAccess, Pictures) {
  Sheet s = sheet_new("S");
  s.cols[2].style = 8;
  sheet_set_cell(s, 1, 2, Cell{Value::number(2), make_rc<Formula>(formula_from_text("1+1")), 0});
  auto p1 = make_rc<CellPicture>(CellPicture{"image/png", "a", {}});
  auto p2 = make_rc<CellPicture>(CellPicture{"image/png", "b", {}});
  sheet_set_cell_picture(s, 1, 2, p1);
  const Cell* c = cell_store_get(s.cells, 1, 2);
  EXPECT_EQ(c->value, Value::error(CellError::Value));
  EXPECT_FALSE(c->formula);
  EXPECT_EQ(c->style, 0u);  // the cell's own style wins over the column's
  sheet_set_cell_picture(s, 1, 2, p2);
  EXPECT_TRUE(s.cell_pictures.at({1, 2}).ptr_eq(p2));
  EXPECT_EQ(p1.use_count(), 1u);

  sheet_set_value(s, 1, 2, Value::number(1));
  EXPECT_TRUE(s.cell_pictures.empty());
  sheet_set_cell_picture(s, 5, 5, p1);
  sheet_remove_cell(s, 5, 5);
  EXPECT_TRUE(s.cell_pictures.empty());
  sheet_set_cell_picture(s, 5, 5, p1);
  sheet_set_cell(s, 5, 5, Cell{Value::number(1), {}, 0});
  EXPECT_TRUE(s.cell_pictures.empty());

  sheet_set_cell_picture(s, 7, 1, p1);
  sheet_set_cell_picture(s, 7, 4, p2);
  sheet_set_cell_picture(s, 9, 1, p2);
  auto taken = sheet_take_range(s, RangeRef{{7, 0}, {8, 3}});
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].col, 1u);
  EXPECT_EQ(s.cell_pictures.size(), 2u);
  EXPECT_TRUE(s.cell_pictures.contains({7, 4}));
  EXPECT_TRUE(s.cell_pictures.contains({9, 1}));
}

TEST(SheetAccess, UsedRange) {
  Sheet s = sheet_new("S");
  EXPECT_EQ(sheet_used_range(s), std::nullopt);
  s.spill_ranges[{2, 2}] = RangeRef{{2, 2}, {9, 3}};
  EXPECT_EQ(sheet_used_range(s), (RangeRef{{2, 2}, {9, 3}}));
  sheet_set_value(s, 0, 0, Value::number(1));
  EXPECT_EQ(sheet_used_range(s), (RangeRef{{0, 0}, {9, 3}}));
}

TEST(SheetAccess, MergeAndTableAt) {
  Sheet s = sheet_new("S");
  s.merges = {RangeRef{{0, 0}, {1, 1}}, RangeRef{{1, 1}, {3, 3}}};
  EXPECT_EQ(sheet_merge_at(s, 1, 1), (RangeRef{{0, 0}, {1, 1}}));
  EXPECT_EQ(sheet_merge_at(s, 3, 2), (RangeRef{{1, 1}, {3, 3}}));
  EXPECT_EQ(sheet_merge_at(s, 4, 4), std::nullopt);
  Table t;
  t.name = "T";
  t.range = RangeRef{{5, 0}, {9, 2}};
  s.tables.push_back(t);
  ASSERT_NE(sheet_table_at(s, 9, 2), nullptr);
  EXPECT_EQ(sheet_table_at(s, 9, 2)->name, "T");
  EXPECT_EQ(sheet_table_at(s, 10, 2), nullptr);
}
