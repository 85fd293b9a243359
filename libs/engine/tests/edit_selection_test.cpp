// The selection commands: moves, jumps, extension, Enter/Tab order, select
// all, rows, columns, and explicit selections.
#include "edit_test_support.hpp"

using namespace edittest;

namespace {

eng::Selection sel(std::string_view ranges, std::string_view active, std::string_view anchor) {
  eng::Selection out;
  for (std::size_t start = 0; start <= ranges.size();) {
    const std::size_t comma = std::min(ranges.find(',', start), ranges.size());
    out.ranges.push_back(rng(ranges.substr(start, comma - start)));
    start = comma + 1;
  }
  out.active = *cr::parse_cell_a1(active);
  out.anchor = *cr::parse_cell_a1(anchor);
  return out;
}

struct MoveCase {
  const char* note;
  const char* ranges;
  const char* active;
  const char* anchor;
  const char* params;
  const char* selection;  // expected
  const char* active_after;
};

// Data in A1:A5 and A9, rows 5 to 7 and column E hidden, B2:C4 merged.
const MoveCase kMoveCases[] = {
    {"last row stays", "A1048576", "A1048576", "A1048576", R"({"dr":1,"dc":0})", "A1048576", "A1048576"},
    {"clamped at row 1", "A3", "A3", "A3", R"({"dr":-5})", "A1", "A1"},
    {"over hidden rows", "A4", "A4", "A4", R"({"dr":1})", "A8", "A8"},
    {"over a hidden column", "D1", "D1", "D1", R"({"dc":1})", "F1", "F1"},
    {"fraction is no move", "A1:B2", "B1", "A1", R"({"dr":1.0})", "B1", "B1"},
    {"text is no move", "A1", "A1", "A1", R"({"dr":"1"})", "A1", "A1"},
    {"too large is no move", "A1", "A1", "A1", R"({"dr":9223372036854775808})", "A1", "A1"},
    {"largest saturates", "A1", "A1", "A1", R"({"dr":9223372036854775807})", "A1048576", "A1048576"},
    {"smallest saturates", "C9", "C9", "C9", R"({"dr":-9223372036854775808})", "C1", "C1"},
    {"collapse to merged area", "A1:D9", "B3", "A1", R"({"dr":0,"dc":0})", "B2:C4", "B2"},
    {"down out of a merged area", "B2:C4", "B2", "B2", R"({"dr":1})", "B5", "B5"},
    {"right out of a merged area", "B2:C4", "B2", "B2", R"({"dc":1})", "D2", "D2"},
    {"up out of a merged area", "B2:C4", "B2", "B2", R"({"dr":-1})", "B1", "B1"},
    {"into a merged area", "B6", "B6", "B6", R"({"dr":-2})", "B2:C4", "B2"},
    {"extend down", "F10:H13", "F10", "F10", R"({"dr":1,"extend":true})", "F10:H14", "F10"},
    {"extend left", "F10:H13", "F10", "F10", R"({"dc":-2,"extend":true})", "F10:F13", "F10"},
    {"extend from the far corner", "F10:H13", "H13", "H13", R"({"dr":1,"extend":true})", "F11:H13", "H13"},
    {"extend over a merged area", "D3", "D3", "D3", R"({"dc":-1,"extend":true})", "B2:D4", "D3"},
    {"extend without ranges", "", "D3", "D3", R"({"dr":1,"extend":true})", "D3:D4", "D3"},
    {"jump to the end of a run", "A1", "A1", "A1", R"({"dr":1,"jump":true})", "A5", "A5"},
    {"jump to the next value", "A5", "A5", "A5", R"({"dr":1,"jump":true})", "A9", "A9"},
    {"jump to the last row", "A9", "A9", "A9", R"({"dr":1,"jump":true})", "A1048576", "A1048576"},
    {"jump up", "A9", "A9", "A9", R"({"dr":-1,"jump":true})", "A5", "A5"},
    {"jump up to row 1", "A5", "A5", "A5", R"({"dr":-1,"jump":true})", "A1", "A1"},
    {"jump right past the data", "C20", "C20", "C20", R"({"dc":1,"jump":true})", "XFD20", "XFD20"},
    {"jump left to column A", "C20", "C20", "C20", R"({"dc":-1,"jump":true})", "A20", "A20"},
    {"jump by the sign only", "A1", "A1", "A1", R"({"dr":40,"jump":true})", "A5", "A5"},
    {"jump and extend", "A1", "A1", "A1", R"({"dr":1,"jump":true,"extend":true})", "A1:A5", "A1"},
    {"jump nowhere", "A3", "A3", "A3", R"({"jump":true})", "A3", "A3"},
};

TEST(SelectionMove, CaseTable) {
  eng::Session s = session_with_book();
  mdl::Sheet& fx = fixture_sheet(s);
  for (const char* a1 : {"A1", "A2", "A3", "A4", "A5", "A9"}) put(fx, a1, num(1));
  for (std::uint32_t r = 4; r <= 6; ++r) fx.rows[r].hidden = true;
  fx.cols[4].hidden = true;
  fx.merges.push_back(rng("B2:C4"));
  for (const MoveCase& c : kMoveCases) {
    SCOPED_TRACE(c.note);
    if (*c.ranges)
      doc(s).selection = sel(c.ranges, c.active, c.anchor);
    else
      doc(s).selection = eng::Selection{{}, *cr::parse_cell_a1(c.active), *cr::parse_cell_a1(c.anchor)};
    const Json r = run_ok(s, "selection.move", Json::parse(c.params));
    EXPECT_EQ(r["selection"], c.selection);
    EXPECT_EQ(r["active"], c.active_after);
    EXPECT_EQ(eng::ranges_to_a1_text(doc(s).selection.ranges), c.selection);
  }
  // Moves are journalled and never undone.
  EXPECT_TRUE(doc(s).undo.empty());
  EXPECT_EQ(s.journal.size(), std::size(kMoveCases));
}

TEST(SelectionMove, EdgesOfTheSheet) {
  eng::Session s = session_with_book();
  // Every row below hidden: the move ends on the last row, hidden or not.
  mdl::Sheet& fx = fixture_sheet(s);
  for (std::uint32_t r = 1'000'000; r <= cr::kMaxRow; ++r) fx.rows[r].hidden = true;
  doc(s).selection = eng::single_cell_selection(999'999, 0);
  EXPECT_EQ(run_ok(s, "selection.move", Json{{"dr", 1}})["active"], "A1048576");
  // On an empty sheet a jump goes to the edge at once.
  eng::Session e = session_with_book();
  doc(e).selection = eng::single_cell_selection(2, 2);
  EXPECT_EQ(run_ok(e, "selection.move", Json{{"dc", 1}, {"jump", true}})["active"], "XFD3");
  EXPECT_EQ(run_ok(e, "selection.move", Json{{"dr", -1}, {"jump", true}})["active"], "XFD1");
}

TEST(SelectionNext, EnterAndTabOrder) {
  eng::Session s = session_with_book();
  struct Case {
    const char* params;
    std::vector<std::string> visits;
  };
  const Case cases[] = {
      {R"({})", {"A2", "B1", "B2", "A1"}},
      {R"({"byRow":true})", {"B1", "A2", "B2", "A1"}},
      {R"({"forward":false})", {"B2", "B1", "A2", "A1"}},
      {R"({"forward":false,"byRow":true})", {"B2", "A2", "B1", "A1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params);
    doc(s).selection = sel("D9,A1:B2", "A1", "A1");
    std::vector<std::string> got;
    for (std::size_t i = 0; i < c.visits.size(); ++i)
      got.push_back(run_ok(s, "selection.next", Json::parse(c.params))["active"]);
    EXPECT_EQ(got, c.visits);
    EXPECT_EQ(eng::ranges_to_a1_text(doc(s).selection.ranges), "D9,A1:B2");
  }
  doc(s).selection = eng::single_cell_selection(3, 3);
  EXPECT_EQ(run_ok(s, "selection.next")["active"], "D4");
}

TEST(SelectionCommands, SelectAllRowsAndColumns) {
  eng::Session s = session_with_book();
  mdl::Sheet& fx = fixture_sheet(s);
  put(fx, "B2", num(1));
  put(fx, "C3", num(1));
  doc(s).selection = eng::single_cell_selection(1, 1);
  EXPECT_EQ(run_ok(s, "edit.selectAll")["selection"], "B2:C3");
  EXPECT_EQ(run_ok(s, "edit.selectAll")["selection"], "A1:XFD1048576");
  EXPECT_EQ(doc(s).selection.active, (cr::CellRef{1, 1}));
  // A cell with no neighbour: the whole sheet at once.
  doc(s).selection = eng::single_cell_selection(9, 9);
  EXPECT_EQ(run_ok(s, "edit.selectAll")["selection"], "A1:XFD1048576");
  EXPECT_EQ(doc(s).selection.anchor, (cr::CellRef{0, 0}));

  doc(s).selection = eng::single_cell_selection(2, 2);
  EXPECT_EQ(run_ok(s, "selection.currentRegion")["selection"], "B2:C3");
  EXPECT_EQ(doc(s).selection.anchor, (cr::CellRef{1, 1}));
  EXPECT_EQ(doc(s).selection.active, (cr::CellRef{2, 2}));

  doc(s).selection = sel("B2:C4", "C3", "B2");
  EXPECT_EQ(run_ok(s, "selection.row")["selection"], "2:4");
  EXPECT_EQ(doc(s).selection.anchor, (cr::CellRef{1, 0}));
  EXPECT_EQ(doc(s).selection.active, (cr::CellRef{2, 2}));
  doc(s).selection = sel("B2:D4", "C3", "B2");
  EXPECT_EQ(run_ok(s, "selection.column")["selection"], "B:D");
  EXPECT_EQ(doc(s).selection.anchor, (cr::CellRef{0, 1}));
}

TEST(SelectionSet, RangesActiveCellAndSheets) {
  eng::Session s = session_with_book(2);
  fixture_sheet(s, 1).merges.push_back(rng("B5:C6"));

  EXPECT_EQ(run_ok(s, "selection.set", Json{{"range", "Sheet2!A1:B2,D4"}}),
            (Json{{"selection", "A1:B2,D4"}, {"active", "D4"}}));
  EXPECT_EQ(doc(s).current->active_sheet, 1u);
  EXPECT_EQ(doc(s).selection.anchor, (cr::CellRef{3, 3}));

  EXPECT_EQ(run_ok(s, "selection.set", Json{{"range", "A1:B2"}, {"active", "Z9"}}),
            (Json{{"selection", "A1:B2"}, {"active", "Z9"}}));
  EXPECT_EQ(doc(s).selection.anchor, (cr::CellRef{0, 0}));

  // Merged areas widen the ranges, not the active cell.
  EXPECT_EQ(run_ok(s, "selection.set", Json{{"range", "C6"}}), (Json{{"selection", "B5:C6"}, {"active", "C6"}}));

  // Without a range: the same ranges, the active cell at the last one's corner.
  doc(s).selection = sel("A1:B2,C3:D4", "D4", "C3");
  EXPECT_EQ(run_ok(s, "selection.set"), (Json{{"selection", "A1:B2,C3:D4"}, {"active", "C3"}}));

  // `sheet` decides; the prefix of `range` is dropped. Each sheet remembers its selection.
  EXPECT_EQ(run_ok(s, "selection.set", Json{{"sheet", "Sheet1"}, {"range", "Sheet2!A1"}})["selection"], "A1");
  EXPECT_EQ(doc(s).current->active_sheet, 0u);
  run_ok(s, "selection.set", Json{{"sheet", 1}});
  EXPECT_EQ(eng::ranges_to_a1_text(doc(s).selection.ranges), "A1:B2,C3:D4");

  EXPECT_EQ(run_err(s, "selection.set", Json{{"range", "A1:B"}}), "invalid parameters for `range`: not a range: `A1:B`");
  EXPECT_EQ(run_err(s, "selection.set", Json{{"range", "A1"}, {"active", "Sheet1!A1"}}),
            "invalid parameters for `cell`: `Sheet1!A1` for `active` names a sheet other than the one this command "
            "works on");
  EXPECT_EQ(run_err(s, "selection.set", Json{{"range", "A1"}, {"active", 3}}),
            "invalid parameters for `cell`: invalid cell reference `3` for `active`");
  EXPECT_EQ(run_err(s, "selection.set", Json{{"sheet", "Nope"}}), "invalid parameters for `sheet`: no sheet named `Nope`");
  EXPECT_TRUE(doc(s).undo.empty());
}

}  // namespace
