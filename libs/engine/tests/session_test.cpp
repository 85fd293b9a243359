#include <gtest/gtest.h>

#include "engine_test_support.hpp"

using namespace enginetest;
using cr::CellRef;
using cr::RangeRef;

namespace {
RangeRef rr(std::string_view a1) { return *cr::parse_range_a1(a1); }
}  // namespace

TEST(Session, Defaults) {
  eng::Session s;
  EXPECT_FALSE(s.recording);
  EXPECT_TRUE(s.documents.empty());
  EXPECT_EQ(s.active, 0u);
  EXPECT_EQ(s.active_document(), nullptr);
  EXPECT_TRUE(s.options.autocomplete);
  EXPECT_EQ(s.options.enter_direction, "down");
  EXPECT_EQ(s.options.user_name, "Vorlane Redive User");
  EXPECT_EQ(s.options.default_font, "Calibri");
  EXPECT_EQ(s.options.default_font_size, 11.0f);
  EXPECT_EQ(s.options.sheets_in_new_workbook, 1u);
  EXPECT_FALSE(s.options.r1c1);
  EXPECT_TRUE(s.options.formula_bar);
  EXPECT_EQ(s.ink_width, 0.0f);
  EXPECT_EQ(s.input_mode, eng::InputMode::Ready);
  EXPECT_FALSE(s.clipboard);
}

TEST(Session, NewBookNamesFillTheFirstGap) {
  eng::Session s;
  eng::new_book_document(s);
  eng::new_book_document(s);
  eng::new_book_document(s);
  EXPECT_EQ(s.documents[2].name, "Book3");
  eng::close_document(s, 1);  // Book1, Book3 remain
  eng::new_book_document(s);
  EXPECT_EQ(s.documents.back().name, "Book2");
  EXPECT_EQ(s.active, 2u);

  // A document with a path does not block its name.
  eng::Session t;
  eng::new_book_document(t);
  t.documents[0].path = "/tmp/Book1.xlsx";
  t.documents[0].name = "Book1";
  eng::new_book_document(t);
  EXPECT_EQ(t.documents[1].name, "Book1");
  EXPECT_EQ(eng::document_display_name(t.documents[0]), "Book1.xlsx");
  EXPECT_EQ(eng::document_display_name(t.documents[1]), "Book1");
}

TEST(Session, SheetsInNewWorkbook) {
  struct Case {
    std::uint32_t want;
    std::size_t got;
  };
  for (const Case c : {Case{0, 1}, Case{1, 1}, Case{3, 3}, Case{300, 255}}) {
    eng::Session s;
    s.options.sheets_in_new_workbook = c.want;
    eng::new_book_document(s);
    const mdl::Workbook& wb = *doc(s).current;
    ASSERT_EQ(wb.sheets.size(), c.got) << c.want;
    for (std::size_t i = 0; i < wb.sheets.size(); ++i) EXPECT_EQ(wb.sheets[i]->name, fmt::format("Sheet{}", i + 1));
  }
}

TEST(Session, DocumentIdsRiseAcrossSessions) {
  eng::Session a, b;
  eng::new_book_document(a);
  eng::new_book_document(b);
  eng::new_book_document(a);
  EXPECT_LT(a.documents[0].id, b.documents[0].id);
  EXPECT_LT(b.documents[0].id, a.documents[1].id);
  EXPECT_GE(a.documents[0].id, 1u);
  EXPECT_EQ(a.documents[0].change_counter, 1u);
  EXPECT_FALSE(a.documents[0].modified());
}

TEST(Session, CloseDocument) {
  eng::Session one;
  eng::new_book_document(one);
  eng::close_document(one, 0);
  EXPECT_EQ(one.active, 0u);
  EXPECT_EQ(one.active_document(), nullptr);
  eng::close_document(one, 0);  // out of range: nothing

  eng::Session three;
  for (int i = 0; i < 3; ++i) eng::new_book_document(three);
  eng::close_document(three, 2);  // the last, active one: the one before it
  EXPECT_EQ(three.active, 1u);

  eng::Session other;
  for (int i = 0; i < 3; ++i) eng::new_book_document(other);
  other.active = 1;
  const std::uint64_t third = other.documents[2].id;
  eng::close_document(other, 0);
  EXPECT_EQ(other.active, 1u);
  EXPECT_EQ(other.active_document()->id, third);
}

TEST(Session, ActivateSheet) {
  eng::Session s = session_with_book(3);
  eng::Document& d = doc(s);
  d.selection = eng::single_cell_selection(4, 2);
  const mdl::WorkbookRc before = d.current;

  eng::activate_sheet(d, 0);  // already active: nothing, not even the remembered selections
  EXPECT_TRUE(d.current.ptr_eq(before));
  EXPECT_TRUE(d.sheet_selections.empty());
  eng::activate_sheet(d, 7);  // out of range
  EXPECT_TRUE(d.current.ptr_eq(before));

  eng::activate_sheet(d, 2);
  EXPECT_EQ(d.current->active_sheet, 2u);
  EXPECT_FALSE(d.modified());  // switching sheets never marks a document modified
  EXPECT_EQ(d.selection, eng::default_selection());
  ASSERT_EQ(d.sheet_selections.size(), 3u);
  EXPECT_EQ(d.sheet_selections[0], eng::single_cell_selection(4, 2));

  eng::activate_sheet(d, 0);
  EXPECT_EQ(d.selection, eng::single_cell_selection(4, 2));

  // A modified document stays modified.
  d.current.make_mut().props.title = "changed";
  ASSERT_TRUE(d.modified());
  eng::activate_sheet(d, 1);
  EXPECT_TRUE(d.modified());
}

TEST(Session, MakeDocumentTakesTheRememberedActiveCell) {
  mdl::Workbook wb = mdl::workbook_new();
  mdl::sheet_make_mut(wb.sheets[0]).view_active = CellRef{4, 2};
  eng::Document d = eng::make_document(std::move(wb), std::nullopt, "x");
  EXPECT_EQ(d.selection.ranges, std::vector{rr("C5")});
  EXPECT_EQ(d.selection.active, (CellRef{4, 2}));
  EXPECT_EQ(d.selection.anchor, (CellRef{4, 2}));
  EXPECT_TRUE(d.current.ptr_eq(d.saved));

  mdl::Workbook empty;  // no sheets: A1
  empty.active_sheet = 3;
  EXPECT_EQ(eng::make_document(std::move(empty), std::nullopt, "y").selection, eng::default_selection());
}

TEST(Selection, Helpers) {
  EXPECT_EQ(eng::ranges_to_a1_text(std::vector{rr("B2"), rr("A1:C3")}), "B2,A1:C3");
  EXPECT_EQ(eng::ranges_to_a1_text(std::vector{rr("A:C"), rr("2:5")}), "A:C,2:5");
  EXPECT_EQ(eng::ranges_to_a1_text({}), "");

  std::vector<RangeRef> ranges{rr("A1")};
  const std::vector<RangeRef> merges{rr("B1:B3"), rr("A1:B1")};
  eng::expand_to_merged_cells(ranges, merges);
  EXPECT_EQ(ranges, std::vector{rr("A1:B3")});

  std::vector<RangeRef> apart{rr("D5"), rr("B2")};
  eng::expand_to_merged_cells(apart, merges);
  EXPECT_EQ(apart, (std::vector{rr("D5"), rr("A1:B3")}));
}

TEST(Selection, CurrentRegion) {
  mdl::Sheet sheet = eng::new_sheet("S");
  for (const char* a1 : {"A1", "B1", "C1", "A2", "B2", "C2", "A3", "B3", "C3"}) put(sheet, a1, num(1));
  put(sheet, "F10", num(1));
  put(sheet, "G11", cr::Value(), 3);  // a style alone does not fill a cell
  EXPECT_EQ(eng::current_region(sheet, 9, 5), rr("F10"));
  EXPECT_EQ(eng::current_region(sheet, 3, 3), rr("A1:D4"));  // D4 touches C3 diagonally
  EXPECT_EQ(eng::current_region(sheet, 1, 1), rr("A1:C3"));
  EXPECT_EQ(eng::current_region(sheet, 20, 20), rr("U21"));

  // Spilled elements fill their positions.
  sheet.spilled_values[{9, 6}] = num(2);
  EXPECT_EQ(eng::current_region(sheet, 9, 5), rr("F10:G10"));
}

TEST(NewSheet, Defaults) {
  const mdl::Sheet s = eng::new_sheet("Data");
  EXPECT_EQ(s.name, "Data");
  EXPECT_TRUE(s.cells.empty());
  EXPECT_EQ(s.default_col_width, 64.0f);
  EXPECT_EQ(s.default_row_height, 20.0f);
  EXPECT_TRUE(s.show_gridlines);
  EXPECT_TRUE(s.show_headings);
  EXPECT_FALSE(s.show_formulas);
  EXPECT_TRUE(s.show_zeros);
  EXPECT_FALSE(s.right_to_left);
  EXPECT_EQ(s.zoom, 100);
  EXPECT_FALSE(s.freeze);
  EXPECT_FALSE(s.tab_color);
  EXPECT_FALSE(s.protection);
  EXPECT_EQ(s.visibility, mdl::SheetVisibility::Visible);
  EXPECT_EQ(s.view, mdl::SheetViewMode::Normal);
  EXPECT_EQ(s.view_active, (CellRef{0, 0}));
  EXPECT_EQ(s.view_top_left, (CellRef{0, 0}));
  const mdl::PrintSettings& p = s.print;
  EXPECT_EQ(p.orientation, mdl::Orientation::Portrait);
  EXPECT_EQ(p.paper, "Letter");
  EXPECT_EQ(p.margins, (std::array<float, 6>{0.7f, 0.7f, 0.75f, 0.75f, 0.3f, 0.3f}));
  EXPECT_EQ(p.scale, 100);
  EXPECT_FALSE(p.print_area);
  EXPECT_FALSE(p.fit_to);
  EXPECT_FALSE(p.gridlines);  // shown on screen, not printed
  EXPECT_FALSE(p.headings);
  EXPECT_TRUE(p.hf_scale_with_doc);
  EXPECT_TRUE(p.hf_align_with_margins);
  // The first sheet of a new workbook has the same settings apart from its name.
  mdl::Sheet first = *mdl::workbook_new().sheets[0];
  first.name = "Data";
  EXPECT_EQ(first.print, s.print);
  EXPECT_EQ(first.zoom, s.zoom);
}
