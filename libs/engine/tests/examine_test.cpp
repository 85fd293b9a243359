#include <gtest/gtest.h>

#include "engine_test_support.hpp"
#include "vorlane/engine/examine.hpp"
#include "vorlane/engine/style_json.hpp"

using namespace enginetest;
using eng::Json;

namespace {

eng::CommandResult run(eng::Session& s, std::string_view id, const Json& p = Json::object()) {
  register_test_commands();
  return eng::execute(s, id, p);
}

std::string err(const eng::CommandResult& r) { return r ? r->dump() : eng::command_error_text(r.error()); }

cr::RangeRef rr(std::string_view a1) { return *cr::parse_range_a1(a1); }

}  // namespace

TEST(SheetRead, RangesAndClipping) {
  eng::Session s = session_with_book();
  EXPECT_EQ(run(s, "sheet.read")->dump(), R"({"range":null,"values":[]})");
  EXPECT_EQ(err(run(s, "sheet.read", Json{{"range", "A:A"}})),
            "invalid parameters for `sheet.read`: range larger than 1,000,000 cells; read it in parts");
  auto row = run(s, "sheet.read", Json{{"range", "1:1"}});
  ASSERT_TRUE(row);
  EXPECT_EQ((*row)["values"][0].size(), 16384u);
  EXPECT_EQ((*row)["range"], "1:1");

  {
    mdl::Sheet& sh = fixture_sheet(s);
    put(sh, "A1", num(1));
    put(sh, "C10", txt("x"));
  }
  auto a = run(s, "sheet.read", Json{{"range", "A:A"}});
  ASSERT_TRUE(a);
  EXPECT_EQ((*a)["range"], "A1:A10");
  EXPECT_EQ((*a)["sheet"], "Sheet1");
  EXPECT_EQ((*a)["values"].size(), 10u);
  EXPECT_EQ(run(s, "sheet.read", Json{{"range", "Z:Z"}})->dump(), R"({"range":"Z1","sheet":"Sheet1","values":[[null]]})");
  EXPECT_EQ(run(s, "sheet.read", Json{{"range", "A1:B2,D4"}})->at("range"), "A1:B2");
  EXPECT_EQ(run(s, "sheet.read", Json{{"range", 5}})->at("range"), "A1:C10");  // not a string: the used range
  EXPECT_TRUE(run(s, "sheet.read", Json{{"range", "D5:ALO1004"}}));            // 1,000 x 1,000
  EXPECT_EQ(err(run(s, "sheet.read", Json{{"range", "D5:ALP1004"}})),
            "invalid parameters for `sheet.read`: range larger than 1,000,000 cells; read it in parts");
  EXPECT_EQ(err(run(s, "sheet.read", Json{{"range", "Nope!A1"}})),
            "invalid parameters for `range`: no sheet named `Nope`");
}

TEST(SheetRead, FormulasAndFormatting) {
  eng::Session s = session_with_book();
  mdl::Style pct = mdl::default_style();
  pct.num_fmt = cr::SharedText("0%");
  const mdl::StyleId p = mdl::style_table_intern(doc(s).current.make_mut().styles, pct);
  {
    mdl::Sheet& sh = fixture_sheet(s);
    put(sh, "A1", num(0.5), p);
    put_formula(sh, "B1", "SUM(A1:A3)", num(0.5));
    put_formula(sh, "C1", "SEQUENCE(3)", num(1));
    sh.spill_ranges[{0, 2}] = rr("C1:C3");
    sh.spilled_values[{1, 2}] = num(2);
    sh.spilled_values[{2, 2}] = num(3);
  }
  auto plain = run(s, "sheet.read", Json{{"range", "A1:C3"}});
  EXPECT_EQ((*plain)["values"].dump(), R"([[0.5,0.5,1.0],[null,null,2.0],[null,null,3.0]])");
  auto formulas = run(s, "sheet.read", Json{{"range", "A1:C2"}, {"formulas", true}});
  EXPECT_EQ((*formulas)["values"].dump(), R"j([[0.5,"=SUM(A1:A3)","=SEQUENCE(3)"],[null,null,2.0]])j");
  auto both = run(s, "sheet.read", Json{{"range", "A1:C2"}, {"formulas", true}, {"formatted", true}});
  EXPECT_EQ((*both)["values"].dump(), R"j([["50%","=SUM(A1:A3)","=SEQUENCE(3)"],["","","2"]])j");
  fixture_sheet(s).show_formulas = true;
  auto shown = run(s, "sheet.read", Json{{"range", "A1:B1"}, {"formatted", true}, {"formulas", "yes"}});
  EXPECT_EQ((*shown)["values"].dump(), R"j([["50%","=SUM(A1:A3)"]])j");
}

TEST(CellGet, Members) {
  eng::Session s = session_with_book(2);
  {
    mdl::Sheet& sh = fixture_sheet(s);
    put_formula(sh, "B1", "SEQUENCE(3)", num(1));
    sh.spill_ranges[{0, 1}] = rr("B1:B3");
    sh.spilled_values[{1, 1}] = num(2);
    sh.merges.push_back(rr("D1:E2"));
    sh.rows[6].style = 0;
    auto pic = cr::make_rc<mdl::CellPicture>(mdl::CellPicture{"image/png", "logo", {1, 2, 3}});
    mdl::sheet_set_cell_picture(sh, 9, 0, pic);
  }
  auto empty = run(s, "cell.get", Json{{"cell", "Z9"}});
  ASSERT_TRUE(empty) << err(empty);
  EXPECT_EQ((*empty)["type"], "empty");
  EXPECT_TRUE((*empty)["value"].is_null());
  EXPECT_TRUE((*empty)["formula"].is_null());
  EXPECT_EQ((*empty)["input"], "");
  EXPECT_EQ((*empty)["text"], "");
  EXPECT_EQ((*empty)["style"], eng::style_to_json_value(mdl::default_style()));
  EXPECT_EQ(empty->size(), 13u);

  auto anchor = run(s, "cell.get", Json{{"cell", "B1"}});
  EXPECT_EQ((*anchor)["spill"], "B1:B3");
  EXPECT_TRUE((*anchor)["spilledFrom"].is_null());
  EXPECT_EQ((*anchor)["formula"], "=SEQUENCE(3)");
  EXPECT_EQ((*anchor)["input"], "=SEQUENCE(3)");
  EXPECT_EQ((*anchor)["type"], "number");

  auto inside = run(s, "cell.get", Json{{"cell", "B2"}});
  EXPECT_EQ((*inside)["spilledFrom"], "B1");
  EXPECT_TRUE((*inside)["spill"].is_null());
  EXPECT_EQ((*inside)["value"], 2.0);
  EXPECT_EQ((*inside)["text"], "2");

  EXPECT_EQ(run(s, "cell.get", Json{{"cell", "E2"}})->at("merge"), "D1:E2");
  auto pic = run(s, "cell.get", Json{{"cell", "A10"}});
  EXPECT_EQ((*pic)["type"], "picture");
  EXPECT_EQ((*pic)["input"], "");
  EXPECT_EQ((*pic)["picture"].dump(), R"({"alt":"logo","bytes":3,"mime":"image/png"})");
  EXPECT_EQ((*pic)["value"].dump(), R"({"error":"#VALUE!"})");

  // Without "cell": the active cell, also when "sheet" names another sheet.
  doc(s).selection = eng::single_cell_selection(1, 1);
  EXPECT_EQ(run(s, "cell.get", Json{{"sheet", "Sheet2"}})->at("cell"), "B2");
  EXPECT_EQ(err(run(s, "cell.get", Json{{"sheet", "Sheet1"}, {"cell", "Sheet2!A1"}})),
            "invalid parameters for `cell`: `Sheet2!A1` for `cell` names a sheet other than the one this command works on");
}

TEST(CellGet, CommentAndLink) {
  eng::Session s = session_with_book();
  {
    mdl::Sheet& sh = fixture_sheet(s);
    sh.comments[{0, 0}] = mdl::Comment{"Ann", "Check", {}, {}, false, false, true};
    sh.comments[{1, 0}] = mdl::Comment{"Bob", "Why?", {{"Ann", "Because"}}, {"2024-03-01T10:15:00Z"}, true, true, false};
    sh.hyperlinks[{0, 0}] = mdl::Hyperlink{"https://example.com/", std::nullopt, true};
    sh.hyperlinks[{1, 0}] = mdl::Hyperlink{"Sheet1!C3", "Go", false};
  }
  auto a1 = run(s, "cell.get", Json{{"cell", "A1"}});
  ASSERT_TRUE(a1) << err(a1);
  // No dates: no "dates" member; with dates it stands between "author" and "replies".
  EXPECT_EQ((*a1)["comment"].dump(),
            R"({"author":"Ann","replies":[],"resolved":false,"text":"Check","threaded":false,"visible":true})");
  EXPECT_EQ((*a1)["hyperlink"].dump(), R"({"external":true,"target":"https://example.com/","tooltip":null})");
  auto a2 = run(s, "cell.get", Json{{"cell", "A2"}});
  EXPECT_EQ((*a2)["comment"].dump(),
            R"({"author":"Bob","dates":["2024-03-01T10:15:00Z"],"replies":[["Ann","Because"]],"resolved":true,)"
            R"("text":"Why?","threaded":true,"visible":false})");
  EXPECT_EQ((*a2)["hyperlink"].dump(), R"({"external":false,"target":"Sheet1!C3","tooltip":"Go"})");
  EXPECT_TRUE(run(s, "cell.get", Json{{"cell", "A3"}})->at("comment").is_null());
}

TEST(SelectionStats, Cases) {
  mdl::Sheet sh = eng::new_sheet("S");
  put(sh, "A1", num(1));
  put(sh, "A2", num(2));
  put(sh, "A3", txt("x"));
  put(sh, "A4", cr::Value::boolean(true));
  put(sh, "C1", num(-5));
  put(sh, "D1", cr::Value::error(cr::CellError::Div0));
  put(sh, "F6", num(7));
  sh.rows[5].hidden = true;  // row 6
  put(sh, "G1", num(9));
  sh.cols[6].hidden = true;  // column G still counts

  auto stats = [&](std::vector<cr::RangeRef> ranges) { return eng::selection_stats_to_json(eng::selection_statistics(sh, ranges)).dump(); };
  EXPECT_EQ(stats({}), R"({"average":null,"count":0,"max":0.0,"min":0.0,"numeric":0,"sum":0.0})");
  EXPECT_EQ(stats({rr("A1:A4")}), R"({"average":1.5,"count":4,"max":2.0,"min":1.0,"numeric":2,"sum":3.0})");
  EXPECT_EQ(stats({rr("C1")}), R"({"average":-5.0,"count":1,"max":-5.0,"min":-5.0,"numeric":1,"sum":-5.0})");
  EXPECT_EQ(stats({rr("D1")}), R"({"average":null,"count":1,"max":0.0,"min":0.0,"numeric":0,"sum":0.0})");
  EXPECT_EQ(stats({rr("F1:G10")}), R"({"average":9.0,"count":1,"max":9.0,"min":9.0,"numeric":1,"sum":9.0})");
  // A2 lies in both ranges and counts once.
  EXPECT_EQ(stats({rr("A1:B2"), rr("A2:C3")}), R"({"average":1.5,"count":3,"max":2.0,"min":1.0,"numeric":2,"sum":3.0})");
  EXPECT_EQ(eng::selection_statistics(sh, std::vector{rr("A:A")}).count, 4u);

  // Spilled numbers count unless a stored cell sits on their position.
  mdl::Sheet sp = eng::new_sheet("S");
  put_formula(sp, "E1", "SEQUENCE(3,1,10,10)", num(10));
  sp.spill_ranges[{0, 4}] = rr("E1:E3");
  sp.spilled_values[{1, 4}] = num(20);
  sp.spilled_values[{2, 4}] = num(30);
  EXPECT_EQ(eng::selection_statistics(sp, std::vector{rr("E:E")}).sum, 60.0);
  put(sp, "E2", cr::Value(), 1);  // a cell with only a style takes the position
  const eng::SelectionStats st = eng::selection_statistics(sp, std::vector{rr("E1:E3")});
  EXPECT_EQ(st.sum, 40.0);
  EXPECT_EQ(st.count, 2u);
  EXPECT_EQ(eng::selection_statistics(sp, std::vector{rr("E1:E3"), rr("E2:E3")}).sum, 40.0);

  eng::Session s = session_with_book();
  put(fixture_sheet(s), "A1", num(4));
  EXPECT_EQ(run(s, "selection.stats")->at("sum"), 4.0);
}

TEST(HistoryAndCommands, Lists) {
  eng::Session s = session_with_book();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(run(s, "test.setCell", set_cell("A1", i)));
  doc(s).undo[0].label = "First";
  ASSERT_TRUE(run(s, "edit.undo"));
  EXPECT_EQ(run(s, "history.list")->dump(),
            R"({"redo":["Set Test Cell"],"undo":["Set Test Cell","First"]})");

  auto ids = [&](const Json& params) {
    std::vector<std::string> out;
    const Json listing = *run(s, "app.commands", params);
    for (const Json& c : listing) out.push_back(c["id"]);
    return out;
  };
  EXPECT_EQ(ids(Json{{"search", "INSPECT"}}), std::vector<std::string>{"document.inspect"});
  EXPECT_EQ(ids(Json{{"search", "read range"}}), std::vector<std::string>{"sheet.read"});
  EXPECT_TRUE(ids(Json{{"search", "A1:D10"}}).empty());
  EXPECT_EQ(ids(Json{{"search", ""}}).size(), eng::command_registry().size());
  EXPECT_EQ(ids(Json{{"search", 5}}).size(), eng::command_registry().size());

  eng::Session none;
  auto listing = run(none, "app.commands");
  ASSERT_TRUE(listing);
  for (const Json& c : *listing) {
    if (c["id"] == "app.commands") {
      EXPECT_EQ(c["enabled"], true);
    }
    if (c["id"] == "sheet.read") {
      EXPECT_EQ(c["disabled_reason"], "no workbook open");
    }
  }
  EXPECT_EQ(err(run(none, "history.list")), "command `history.list` is not available right now: no workbook open");
  EXPECT_EQ(eng::handle_history_list(none, Json::object()).error(), eng::CommandError::no_workbook());
}

TEST(DocumentInspect, NewBook) {
  eng::Session s = session_with_book();
  auto r = run(s, "document.inspect");
  ASSERT_TRUE(r);
  const std::string book = doc(s).current->theme.name;
  EXPECT_EQ(r->dump(),
            R"({"activeCell":"A1","activeSheet":0,"calcMode":"Automatic","dirty":false,"mode":"Ready","names":[],)"
            R"("path":null,"redo":[],"selection":"A1","sheets":[{"autofilter":null,"cells":0,"charts":[],"comments":0,)"
            R"("conditionalFormats":0,"freeze":null,"images":0,"merges":[],"name":"Sheet1","protected":false,)"
            R"("shapes":0,"tabColor":null,"tables":[],"usedRange":null,"validations":0,"visibility":"Visible",)"
            R"("zoom":100}],"theme":)" + Json(book).dump() + R"(,"title":"Book1","undo":[]})");
}

TEST(DocumentInspect, Contents) {
  eng::Session s = session_with_book(3);
  {
    mdl::Workbook& wb = doc(s).current.make_mut();
    wb.names.push_back({"Rate", std::nullopt, "Sheet1!$A$1", "", false});
    wb.names.push_back({"Local", 1, "=Sheet2!$B$2", "", true});
    wb.calc.mode = mdl::CalcMode::Manual;
    mdl::Sheet& a = mdl::sheet_make_mut(wb.sheets[0]);
    a.tab_color = mdl::Color::from_theme(4, -250);
    a.freeze = std::pair<std::uint32_t, std::uint32_t>{1, 0};
    put(a, "B2", cr::Value(), 1);  // a style alone is a stored cell
    a.merges.push_back(rr("D4:E5"));
    mdl::sheet_set_cell_picture(a, 0, 0, cr::make_rc<mdl::CellPicture>());
    a.charts.push_back(mdl::Chart{7});
    mdl::Table t;
    t.name = "Sales";
    t.range = rr("A1:B3");
    t.style = "TableStyleMedium2";
    t.totals_row = true;
    t.columns = {{"Region"}, {"Amount"}};
    a.tables.push_back(t);
    mdl::Sheet& b = mdl::sheet_make_mut(wb.sheets[1]);
    b.visibility = mdl::SheetVisibility::Hidden;
    b.tab_color = mdl::Color::from_theme(13, 0);
    b.autofilter = mdl::AutoFilter{rr("A1:C9"), {}};
    b.protection = mdl::SheetProtection{};
    b.zoom = 85;
    mdl::Sheet& c = mdl::sheet_make_mut(wb.sheets[2]);
    c.visibility = mdl::SheetVisibility::VeryHidden;
    c.tab_color = mdl::Color::from_rgb(0x00B050);
    doc(s).saved = doc(s).current;
  }
  doc(s).selection = eng::Selection{{rr("A1:B3"), rr("D5")}, {4, 3}, {4, 3}};
  s.input_mode = eng::InputMode::Edit;
  auto r = run(s, "document.inspect");
  ASSERT_TRUE(r);
  EXPECT_EQ((*r)["selection"], "A1:B3,D5");
  EXPECT_EQ((*r)["activeCell"], "D5");
  EXPECT_EQ((*r)["calcMode"], "Manual");
  EXPECT_EQ((*r)["mode"], "Edit");
  EXPECT_EQ((*r)["names"].dump(),
            R"([{"name":"Rate","refersTo":"=Sheet1!$A$1","scope":null},{"name":"Local","refersTo":"=Sheet2!$B$2","scope":1}])");
  const Json& a = (*r)["sheets"][0];
  const mdl::Rgb dark = mdl::tint_color(mdl::Rgb::from_u32(doc(s).current->theme.colors[4]), -0.25);
  EXPECT_EQ(a["tabColor"], fmt::format("#{:02X}{:02X}{:02X}", dark.r, dark.g, dark.b));
  EXPECT_EQ(a["freeze"].dump(), "[1,0]");
  EXPECT_EQ(a["cells"], 2);  // the styled cell and the picture's cell
  EXPECT_EQ(a["images"], 0);
  EXPECT_EQ(a["usedRange"], "A1:B2");
  EXPECT_EQ(a["merges"].dump(), R"(["D4:E5"])");
  EXPECT_EQ(a["tables"].dump(),
            R"([{"columns":["Region","Amount"],"name":"Sales","range":"A1:B3","style":"TableStyleMedium2","totals":true}])");
  EXPECT_EQ(a["charts"][0]["id"], 7);
  const Json& b = (*r)["sheets"][1];
  EXPECT_EQ(b["visibility"], "Hidden");
  EXPECT_EQ(b["tabColor"], "#000000");
  EXPECT_EQ(b["autofilter"], "A1:C9");
  EXPECT_EQ(b["protected"], true);
  EXPECT_EQ(b["zoom"], 85);
  EXPECT_EQ((*r)["sheets"][2]["visibility"], "VeryHidden");
  EXPECT_EQ((*r)["sheets"][2]["tabColor"], "#00B050");
}

TEST(DocumentInspect, UndoLabelsAreTheNewestTwenty) {
  eng::Session s = session_with_book();
  for (int i = 0; i < 25; ++i) {
    ASSERT_TRUE(run(s, "test.setCell", set_cell("A1", i)));
    doc(s).undo.back().label = fmt::format("Edit {}", i);
  }
  auto r = run(s, "document.inspect");
  ASSERT_EQ((*r)["undo"].size(), 20u);
  EXPECT_EQ((*r)["undo"][0], "Edit 24");
  EXPECT_EQ((*r)["undo"][19], "Edit 5");
  EXPECT_EQ((*r)["dirty"], true);
  EXPECT_EQ(run(s, "history.list")->at("undo").size(), 25u);
}

TEST(StyleJson, DefaultStyle) {
  EXPECT_EQ(eng::style_to_json_value(mdl::default_style()).dump(),
            R"({"align":{"h":"General","indent":0,"rotation":0,"shrink":false,"v":"Bottom","wrap":false},)"
            R"("borders":{"bottom":{"color":"Auto","style":"None"},"diag_down":{"color":"Auto","style":"None"},)"
            R"("diag_up":{"color":"Auto","style":"None"},"left":{"color":"Auto","style":"None"},)"
            R"("right":{"color":"Auto","style":"None"},"top":{"color":"Auto","style":"None"}},)"
            R"("fill":{"bg":"Auto","fg":"Auto","pattern":"None"},)"
            R"("font":{"bold":false,"color":"Auto","italic":false,"name":"Calibri","size":11.0,"strike":false,)"
            R"("underline":"None","vert":"Baseline"},"num_fmt":"General","protection":{"hidden":false,"locked":true}})");
  mdl::Style st = mdl::default_style();
  st.font.size = 11.1f;
  st.font.color = mdl::Color::from_rgb(0xFF0000);
  st.fill.fg = mdl::Color::from_theme(4, -250);
  st.align.rotation = -90;
  st.borders.left.style = mdl::BorderStyle::MediumDashDotDot;
  const Json j = eng::style_to_json_value(st);
  EXPECT_EQ(j["font"]["size"].dump(), "11.100000381469727");
  EXPECT_EQ(j["font"]["color"].dump(), R"({"Rgb":16711680})");
  EXPECT_EQ(j["fill"]["fg"].dump(), R"({"Theme":[4,-250]})");
  EXPECT_EQ(j["align"]["rotation"], -90);
  EXPECT_EQ(j["borders"]["left"]["style"], "MediumDashDotDot");
}
