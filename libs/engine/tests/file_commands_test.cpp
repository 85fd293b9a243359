#include <gtest/gtest.h>

#include "engine_test_support.hpp"
#include "file_test_support.hpp"
#include "vorlane/engine/families.hpp"
#include "vorlane/engine/file_io.hpp"
#include "vorlane/xlsx/detect.hpp"
#include "vorlane/xlsx/package.hpp"

using namespace enginetest;
using eng::Json;

namespace {

Json ok(eng::Session& s, std::string_view id, const Json& p = Json::object()) {
  register_test_commands();
  auto r = eng::execute(s, id, p);
  EXPECT_TRUE(r) << id << ": " << (r ? "" : eng::command_error_text(r.error()));
  return r ? *r : Json();
}

std::string fails(eng::Session& s, std::string_view id, const Json& p = Json::object()) {
  auto r = eng::execute(s, id, p);
  EXPECT_FALSE(r) << id << " succeeded with " << (r ? r->dump() : "");
  return r ? std::string() : eng::command_error_text(r.error());
}

const eng::DialogEffect* last_dialog(const eng::Session& s) {
  return s.effects.empty() ? nullptr : std::get_if<eng::DialogEffect>(&s.effects.back());
}

}  // namespace

TEST(FileTable, RowsInOrderWithTheirFlags) {
  const auto rows = eng::build_file_command_table();
  const struct {
    const char* id;
    const char* label;
    const char* shortcut;
    bool needs_document, logged, undoable;
  } want[] = {
      {"file.new", "New Workbook", "Cmd+N", false, true, false},
      {"file.open", "Open\u2026", "Cmd+O", false, true, false},
      {"file.save", "Save", "Cmd+S", true, true, false},
      {"file.saveAs", "Save As\u2026", "Cmd+Shift+S", true, true, false},
      {"file.saveBytes", "Encode Workbook", nullptr, true, false, false},
      {"file.close", "Close", "Cmd+W", true, true, false},
      {"file.exportCsv", "Export as CSV", nullptr, true, true, false},
      {"file.exportHtml", "Save as Web Page", nullptr, true, true, false},
      {"file.properties", "Properties", nullptr, true, true, true},
      {"file.options", "Options", nullptr, false, false, false},
      {"window.activate", "Switch Window", nullptr, true, true, false},
  };
  ASSERT_EQ(rows.size(), std::size(want));
  const eng::Session empty;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& r = rows[i];
    EXPECT_EQ(r.id, want[i].id);
    EXPECT_EQ(r.label, want[i].label);
    EXPECT_EQ(r.shortcut, want[i].shortcut ? std::optional<std::string_view>(want[i].shortcut) : std::nullopt) << r.id;
    EXPECT_EQ(r.available(empty).has_value(), want[i].needs_document) << r.id;
    EXPECT_EQ(r.logged, want[i].logged) << r.id;
    EXPECT_EQ(r.undoable, want[i].undoable) << r.id;
  }
  EXPECT_EQ(rows[4].menu.size(), 0u);
  EXPECT_EQ(std::vector<std::string_view>(rows[6].menu.begin(), rows[6].menu.end()),
            (std::vector<std::string_view>{"File", "Export"}));
  EXPECT_EQ(rows[10].menu[0], "Window");
  EXPECT_EQ(rows[4].params, "{format?: xlsx|csv|tsv|json|html} \u2192 {base64}");
}

TEST(FileNew, AddsBooksAndRefusesUnknownSamples) {
  eng::Session s;
  EXPECT_EQ(ok(s, "file.new").dump(), R"({"index":0,"title":"Book1"})");
  EXPECT_EQ(ok(s, "file.new").dump(), R"({"index":1,"title":"Book2"})");
  EXPECT_EQ(fails(s, "file.new", Json{{"sample", "Sales"}}), "invalid parameters for `file.new`: unknown sample `Sales`");
  EXPECT_EQ(s.documents.size(), 2u);
  // Another kind than a text counts as absent.
  EXPECT_EQ(ok(s, "file.new", Json{{"sample", 3}})["title"], "Book3");
}

TEST(FileOpen, AsksForAFileOrRefusesWhatItCannotRead) {
  eng::Session s;
  EXPECT_TRUE(ok(s, "file.open").is_null());
  ASSERT_NE(last_dialog(s), nullptr);
  EXPECT_EQ(last_dialog(s)->name, "open");
  EXPECT_EQ(last_dialog(s)->params, Json::object());

  EXPECT_EQ(fails(s, "file.open", Json{{"base64", "QU-D"}}), "invalid parameters for `file.open`: invalid base64");
  TempDir dir;
  EXPECT_EQ(fails(s, "file.open", Json{{"path", dir.file("gone.xlsx")}}),
            dir.file("gone.xlsx") + ": No such file or directory");
  // Bytes of no known kind named as a workbook go to the workbook reader, whose message follows the name.
  const std::string junk = eng::to_base64(std::string("\x01\x02\x03\x00\x05", 5));
  EXPECT_TRUE(fails(s, "file.open", Json{{"base64", junk}, {"name", "x.xlsx"}}).starts_with("We can't open 'x.xlsx': "));
  EXPECT_TRUE(s.documents.empty());
  EXPECT_EQ(s.effects.size(), 1u);
}

TEST(FileOpen, APathAlreadyOpenIsActivatedNotRead) {
  eng::Session s = session_with_book();
  doc(s).path = std::filesystem::path("/nowhere/report.xlsx");
  eng::new_book_document(s);
  EXPECT_EQ(ok(s, "file.open", Json{{"path", "/nowhere/report.xlsx"}}).dump(), R"({"alreadyOpen":true,"index":0})");
  EXPECT_EQ(s.active, 0u);
  // Compared byte for byte: another spelling of the same file is read (and here fails).
  fails(s, "file.open", Json{{"path", "/nowhere/../nowhere/report.xlsx"}});
}

TEST(FileSave, AsksForAPathWhenTheDocumentHasNone) {
  eng::Session s = session_with_book();
  EXPECT_TRUE(ok(s, "file.save").is_null());
  ASSERT_NE(last_dialog(s), nullptr);
  EXPECT_EQ(last_dialog(s)->name, "saveAs");
  s.effects.clear();
  // Save As asks even when the document has a path.
  doc(s).path = std::filesystem::path("/nowhere/a.xlsx");
  EXPECT_TRUE(ok(s, "file.saveAs", Json{{"path", 1}}).is_null());
  ASSERT_NE(last_dialog(s), nullptr);
  EXPECT_EQ(last_dialog(s)->name, "saveAs");
}

TEST(FileSave, CsvLeavesThePathAndModifiedStateAlone) {
  TempDir dir;
  eng::Session s = session_with_book();
  ok(s, "test.setCell", set_cell("A1", "x,y"));
  ok(s, "test.setCell", set_cell("B2", 2.5));
  const std::string target = dir.file("out.csv");
  EXPECT_EQ(ok(s, "file.save", Json{{"path", target}}), (Json{{"bytes", 14}, {"path", target}}));
  EXPECT_EQ(slurp(target), "\"x,y\",\r\n,2.5\r\n");
  EXPECT_FALSE(doc(s).path);
  EXPECT_TRUE(doc(s).modified());
  EXPECT_EQ(s.journal.back().id, "file.save");

  const std::string tsv = dir.file("out.tsv");
  ok(s, "file.saveAs", Json{{"path", tsv}});
  EXPECT_EQ(slurp(tsv), "x,y\t\r\n\t2.5\r\n");
}

TEST(FileSave, RefusalsAndFailuresChangeNothing) {
  TempDir dir;
  eng::Session s = session_with_book();
  ok(s, "test.setCell", set_cell("A1", 1));
  const struct {
    std::string path;
    std::string message;
  } cases[] = {
      {dir.file("x.ods"), "ODS is supported for data import only. Save as .xlsx or another supported export format."},
      {dir.file("x.XLS"),
       "Excel 97-2003 (.xls) is supported for import only. Save as .xlsx or another supported export format."},
      {dir.file("x.xlsb"), "XLSB is supported for data import only. Save as .xlsx or another supported export format."},
      {dir.file("notes"), "notes: unknown file format. Save as .xlsx, .csv, .tsv, .json or .html."},
      {dir.file("missing/out.csv"), dir.file("missing/out.csv") + ": No such file or directory"},
  };
  for (const auto& c : cases) EXPECT_EQ(fails(s, "file.save", Json{{"path", c.path}}), c.message) << c.path;
  EXPECT_TRUE(dir.entries().empty());
  EXPECT_TRUE(doc(s).modified());
  EXPECT_FALSE(doc(s).path);
  EXPECT_EQ(s.journal.back().id, "test.setCell");
}

TEST(FileSave, PdfPathsGoToThePdfExport) {
  if (eng::lookup_command("file.exportPdf")) GTEST_SKIP() << "the PDF export is tested with its own family";
  eng::Session s = session_with_book();
  EXPECT_EQ(fails(s, "file.save", Json{{"path", "/nowhere/out.PDF"}}), "unknown command `file.exportPdf`");
}

TEST(FileSaveBytes, EncodesByFormatWord) {
  eng::Session s = session_with_book();
  ok(s, "test.setCell", set_cell("A1", 7));
  const Json r = ok(s, "file.saveBytes", Json{{"format", "csv"}});
  EXPECT_EQ(r["name"], "Book1.csv");
  EXPECT_EQ(r["bytes"], 3);
  EXPECT_EQ(eng::decode_base64_payload(r["base64"].get<std::string>()), "7\r\n");
  EXPECT_EQ(ok(s, "file.saveBytes", Json{{"format", "html"}})["name"], "Book1.html");
  EXPECT_EQ(fails(s, "file.saveBytes", Json{{"format", "pdf"}}),
            "x.pdf: unknown file format. Save as .xlsx, .csv, .tsv, .json or .html.");
  EXPECT_TRUE(doc(s).modified());
  EXPECT_EQ(s.journal.back().id, "test.setCell");  // not journalled
}

TEST(FileClose, HoldsBackModifiedDocumentsUnlessForced) {
  eng::Session s = session_with_book();
  eng::new_book_document(s);
  eng::new_book_document(s);
  s.active = 1;
  ok(s, "test.setCell", set_cell("A1", 1));
  EXPECT_EQ(ok(s, "file.close").dump(), R"({"closed":false,"dirty":true})");
  ASSERT_NE(last_dialog(s), nullptr);
  EXPECT_EQ(last_dialog(s)->name, "saveChanges");
  EXPECT_EQ(last_dialog(s)->params, (Json{{"title", "Book2"}}));
  EXPECT_EQ(s.documents.size(), 3u);

  // The active index then names the document that followed.
  EXPECT_EQ(ok(s, "file.close", Json{{"force", true}}).dump(), R"({"closed":true})");
  EXPECT_EQ(s.documents.size(), 2u);
  EXPECT_EQ(eng::document_display_name(doc(s)), "Book3");
  // Closing the last in the list moves to the one before.
  ok(s, "file.close");
  EXPECT_EQ(s.active, 0u);
  ok(s, "file.close");
  EXPECT_TRUE(s.documents.empty());
  EXPECT_EQ(fails(s, "file.close"), "command `file.close` is not available right now: no workbook open");
}

TEST(FileExport, AppendsTheExtensionAndLeavesTheDocumentAlone) {
  TempDir dir;
  eng::Session s = session_with_book(2);
  ok(s, "test.setCell", set_cell("A1", 1));
  ok(s, "test.setCell", Json{{"cell", "A1"}, {"value", "second"}, {"sheet", 1}});
  EXPECT_EQ(ok(s, "file.exportCsv", Json{{"path", dir.file("data.CSV")}})["path"], dir.file("data.CSV.csv"));
  EXPECT_EQ(slurp(dir.file("data.CSV.csv")), "1\r\n");
  EXPECT_EQ(ok(s, "file.exportCsv", Json{{"path", dir.file("b.csv")}, {"sheet", "Sheet2"}})["path"], dir.file("b.csv"));
  EXPECT_EQ(slurp(dir.file("b.csv")), "second\r\n");
  EXPECT_EQ(ok(s, "file.exportHtml", Json{{"path", dir.file("page.htm")}})["path"], dir.file("page.htm.html"));
  EXPECT_TRUE(slurp(dir.file("page.htm.html")).starts_with("<!doctype html>"));
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"b.csv", "data.CSV.csv", "page.htm.html"}));
  EXPECT_EQ(doc(s).current->active_sheet, 0u);
  EXPECT_FALSE(doc(s).path);

  EXPECT_EQ(fails(s, "file.exportCsv", Json{{"sheet", 0}}), "invalid parameters for `file.export`: missing `path`");
  EXPECT_EQ(fails(s, "file.exportHtml", Json{{"path", dir.file("p")}, {"sheet", "Nope"}}),
            "invalid parameters for `sheet`: no sheet named `Nope`");
}

TEST(FileProperties, AnUndoableEditOfTheSixTexts) {
  eng::Session s = session_with_book();
  const Json r = ok(s, "file.properties", Json{{"title", "Plan"}, {"author", "Ann"}, {"company", 5}});
  EXPECT_EQ(r.dump(),
            R"({"author":"Ann","company":"","description":"","keywords":"","subject":"","title":"Plan"})");
  EXPECT_EQ(doc(s).current->props.title, "Plan");
  EXPECT_TRUE(doc(s).modified());
  ok(s, "edit.undo");
  EXPECT_EQ(doc(s).current->props.title, "");
}

TEST(FileOptions, QueuesTheDialogAndReportsCalculation) {
  eng::Session s;
  EXPECT_EQ(ok(s, "file.options").dump(), R"({"calculation":null})");
  ASSERT_NE(last_dialog(s), nullptr);
  EXPECT_EQ(last_dialog(s)->name, "options");
  eng::new_book_document(s);
  fixture_sheet(s);
  mdl::CalcSettings& calc = doc(s).current.make_mut().calc;
  calc.mode = mdl::CalcMode::AutomaticExceptTables;
  calc.max_change = std::numeric_limits<double>::infinity();
  EXPECT_EQ(ok(s, "file.options").dump(),
            R"({"calculation":{"iterative":false,"maxChange":null,"maxIterations":100,"mode":"automaticExceptTables"}})");
}

TEST(WindowActivate, TakesAWholeIndexInRange) {
  eng::Session s = session_with_book();
  eng::new_book_document(s);
  EXPECT_EQ(fails(s, "window.activate", Json{{"index", 1.0}}), "invalid parameters for `window.activate`: missing `index`");
  EXPECT_EQ(fails(s, "window.activate", Json{{"index", -1}}), "invalid parameters for `window.activate`: missing `index`");
  EXPECT_EQ(fails(s, "window.activate", Json{{"index", 2}}), "invalid parameters for `window.activate`: no such window");
  EXPECT_TRUE(ok(s, "window.activate", Json{{"index", 0}}).is_null());
  EXPECT_EQ(s.active, 0u);
}

namespace {

// The content type the package declares for its workbook part.
std::string workbook_content_type(const std::string& bytes) {
  auto pkg = vorlane::xlsx::open_package(bytes);
  if (!pkg) return "not a package";
  auto types = vorlane::xlsx::read_package_part(*pkg, "[Content_Types].xml");
  if (!types || !*types) return "no content types";
  const std::string& xml = **types;
  const std::size_t at = xml.find("PartName=\"/xl/workbook.xml\"");
  if (at == std::string::npos) return "no workbook part";
  const std::size_t ct = xml.find("ContentType=\"", at);
  return xml.substr(ct + 13, xml.find('"', ct + 13) - ct - 13);
}

}  // namespace

TEST(FileSave, XlsxMakesTheDocumentSavedAndKeepsThePackageKind) {
  TempDir dir;
  eng::Session s = session_with_book();
  ok(s, "test.setCell", set_cell("A1", 1));
  const struct {
    const char* name;
    const char* content_type;
  } cases[] = {
      {"copy.xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"},
      {"copy.xlsm", "application/vnd.ms-excel.sheet.macroEnabled.main+xml"},
      {"copy.xltx", "application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml"},
      {"copy.XLTM", "application/vnd.ms-excel.template.macroEnabled.main+xml"},
  };
  for (const auto& c : cases) {
    const std::string target = dir.file(c.name);
    const Json r = ok(s, "file.save", Json{{"path", target}});
    const std::string bytes = slurp(target);
    EXPECT_EQ(r["bytes"], bytes.size());
    EXPECT_EQ(workbook_content_type(bytes), c.content_type) << c.name;
    EXPECT_FALSE(doc(s).modified());
    EXPECT_EQ(doc(s).path->native(), target);
    EXPECT_EQ(eng::document_display_name(doc(s)), c.name);
  }
  // Without "path" the document's own path is used.
  ok(s, "test.setCell", set_cell("A1", 2));
  EXPECT_EQ(ok(s, "file.save")["path"], dir.file("copy.XLTM"));
  EXPECT_FALSE(doc(s).modified());
}

TEST(FileSave, AnExtensionlessPathOpenedAsAPackageSavesAsXlsx) {
  TempDir dir;
  eng::Session s = session_with_book();
  ok(s, "test.setCell", set_cell("A1", 1));
  doc(s).path = std::filesystem::path(dir.file("notes"));
  EXPECT_EQ(fails(s, "file.save"), "notes: unknown file format. Save as .xlsx, .csv, .tsv, .json or .html.");
  doc(s).saved_format = eng::FileFormat::Xlsx;
  ok(s, "file.save");
  EXPECT_EQ(vorlane::xlsx::detect_file_kind(slurp(dir.file("notes"))), vorlane::xlsx::DetectedKind::XlsxPackage);
  EXPECT_FALSE(doc(s).modified());
  // The saved format holds only for the path it was read from.
  EXPECT_EQ(fails(s, "file.save", Json{{"path", dir.file("other")}}),
            "other: unknown file format. Save as .xlsx, .csv, .tsv, .json or .html.");
}

TEST(FileSave, WriterRefusalsComeBackAsTheirText) {
  eng::Session s = session_with_book();
  fixture_sheet(s).name = "bad[name]";
  const std::string msg = fails(s, "file.saveBytes");
  EXPECT_TRUE(msg.starts_with("the file is not a valid spreadsheet: ")) << msg;
}

TEST(FileOpen, TextFilesByExtensionAndDelimiter) {
  TempDir dir;
  const std::string text = "a;b;c\r\n1;2;3\r\n";
  const struct {
    const char* name;
    const char* sheet;
    const char* a1;  // tab-delimited keeps each line whole; detection splits at ";"
  } cases[] = {
      {"Report.TXT", "Report", "a;b;c"},
      {"x.tab", "x", "a;b;c"},
      {"x.tsv", "x", "a;b;c"},
      {"x.csv", "x", "a"},
      {"noext", "noext", "a"},
      {"x.xlsx", "x", "a"},  // text that merely has a workbook's name
      {"x.html", "x", "a"},
  };
  for (const auto& c : cases) {
    spit(dir.file(c.name), text);
    eng::Session s;
    const Json r = ok(s, "file.open", Json{{"path", dir.file(c.name)}});
    EXPECT_EQ(r["sheets"], Json::array({c.sheet})) << c.name;
    EXPECT_EQ(r["title"], c.name);
    EXPECT_EQ(doc(s).current->sheets[0]->cells.len(), std::string_view(c.a1) == "a" ? 6u : 2u) << c.name;
    EXPECT_EQ(ok(s, "cell.get", Json{{"cell", "A1"}})["value"], c.a1) << c.name;
    EXPECT_EQ(doc(s).path->native(), dir.file(c.name));
    EXPECT_EQ(doc(s).current->source_path, std::filesystem::path(dir.file(c.name)));
    EXPECT_FALSE(doc(s).modified());
    EXPECT_FALSE(doc(s).saved_format);
  }
}

TEST(FileOpen, CsvRoundTripGivesTheSameBytes) {
  TempDir dir;
  const std::string original =
      "Name,Amount,Share,Note,Flag\r\n"
      "\"Smith, Ann\",1200,0.30000000000000004,\"said \"\"hi\"\"\",TRUE\r\n"
      "Jones,-2.5,0.125,\"two\nlines\",FALSE\r\n"
      "Lee,,1E-3x,,\r\n"
      "Kim,100000000000000000000,0.00000015,#N/A,\r\n";
  spit(dir.file("in.csv"), original);
  eng::Session s;
  ok(s, "file.open", Json{{"path", dir.file("in.csv")}});
  ok(s, "file.save", Json{{"path", dir.file("out.csv")}});
  EXPECT_EQ(slurp(dir.file("out.csv")), original);
  // Saving as CSV does not take the file over: the document keeps the file it came from.
  EXPECT_EQ(doc(s).path->native(), dir.file("in.csv"));
}

TEST(FileOpen, TheImportedDelimiterIsKeptForCsvButNotTsv) {
  TempDir dir;
  spit(dir.file("semi.csv"), "a;b\r\n1;x,y\r\n");
  eng::Session s;
  ok(s, "file.open", Json{{"path", dir.file("semi.csv")}});
  ok(s, "file.save", Json{{"path", dir.file("again.csv")}});
  EXPECT_EQ(slurp(dir.file("again.csv")), "a;b\r\n1;x,y\r\n");
  ok(s, "file.save", Json{{"path", dir.file("tabs.tsv")}});
  EXPECT_EQ(slurp(dir.file("tabs.tsv")), "a\tb\r\n1\tx,y\r\n");
}

TEST(FileOpen, ReplacesOnlyAnUntouchedFirstBook) {
  TempDir dir;
  spit(dir.file("data.csv"), "1\r\n");
  eng::Session s = session_with_book();
  EXPECT_EQ(ok(s, "file.open", Json{{"path", dir.file("data.csv")}})["index"], 0);
  ASSERT_EQ(s.documents.size(), 1u);
  EXPECT_EQ(eng::document_display_name(doc(s)), "data.csv");

  eng::Session typed = session_with_book();
  ok(typed, "test.setCell", set_cell("A1", 1));
  EXPECT_EQ(ok(typed, "file.open", Json{{"path", dir.file("data.csv")}})["index"], 1);
  EXPECT_EQ(typed.documents.size(), 2u);

}

TEST(FileOpen, ContentWithAPathAndImportOnlyNames) {
  TempDir dir;
  eng::Session s;
  // Content and path together: the bytes come from the content, the path is the document's.
  const Json r = ok(s, "file.open", Json{{"base64", eng::to_base64("7\r\n")}, {"name", "given.csv"}, {"path", dir.file("p.csv")}});
  EXPECT_EQ(r["title"], "p.csv");
  EXPECT_EQ(r["sheets"], Json::array({"given"}));
  EXPECT_EQ(doc(s).current->source_path, std::filesystem::path(dir.file("p.csv")));
  // Content alone: no path, the name as given (or "Book.xlsx").
  EXPECT_EQ(ok(s, "file.open", Json{{"base64", "data:text/csv;base64," + eng::to_base64("1,2\r\n")}, {"name", "dir/n.csv"}})["title"],
            "n.csv");
  EXPECT_FALSE(doc(s).path);
  EXPECT_FALSE(doc(s).current->source_path);
  EXPECT_EQ(ok(s, "file.open", Json{{"base64", eng::to_base64("1\r\n")}})["title"], "Book.xlsx");

  // A file the system only imports opens without a path, so the next save asks where to write.
  spit(dir.file("report.xls"), "a,b\r\n");
  const Json imported = ok(s, "file.open", Json{{"path", dir.file("report.xls")}});
  EXPECT_EQ(imported["title"], "report (imported).xlsx");
  EXPECT_FALSE(doc(s).path);
  s.effects.clear();
  EXPECT_TRUE(ok(s, "file.save").is_null());
  ASSERT_NE(last_dialog(s), nullptr);
  EXPECT_EQ(last_dialog(s)->name, "saveAs");
}

TEST(FileOpen, PasswordsNeverReachTheJournal) {
  eng::Session s;
  ok(s, "file.open", Json{{"base64", eng::to_base64("1\r\n")}, {"name", "a.csv"}, {"password", "hunter2"}});
  ASSERT_EQ(s.journal.size(), 1u);
  EXPECT_EQ(s.journal[0].id, "file.open");
  EXPECT_EQ(s.journal[0].params, (Json{{"base64", eng::to_base64("1\r\n")}, {"name", "a.csv"}}));
  EXPECT_EQ(s.journal[0].params.dump().find("hunter2"), std::string::npos);
}
