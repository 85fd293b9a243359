// run end to end: scripts that build or edit a workbook, undo and redo, save it,
// and the saved file opened again and edited further.
#include <gtest/gtest.h>

#include "cli_test_support.hpp"

using namespace clitest;

namespace {

class CliRunScenario : public CliDirTest {};

const std::string kRefs = std::string(VORLANE_SOURCE_ROOT) + "/libs/engine/tests/data/crosscheck/refs.xlsx";

std::string read_line(std::string_view range, std::string_view values, std::string_view sheet = "Sheet1") {
  return "{\"command\":\"sheet.read\",\"result\":{\"range\":\"" + std::string(range) + "\",\"sheet\":\"" +
         std::string(sheet) + "\",\"values\":" + std::string(values) + "}}\n";
}

// The lines of a run's output that come from one command id, in order.
std::string lines_of(const std::string& out, std::string_view id) {
  std::string picked;
  const std::string head = "{\"command\":\"" + std::string(id) + "\"";
  for (std::size_t at = 0; at < out.size();) {
    const std::size_t end = out.find('\n', at);
    const std::string line = out.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
    if (line.starts_with(head)) picked += line;
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return picked;
}

}  // namespace

TEST_F(CliRunScenario, AnInvoiceBuiltEditedUndoneSavedAndEditedAgain) {
  write("invoice.jsonl",
        "# Items, line totals filled from one formula, tax and total.\n"
        "range.setValues {\"range\":\"A1:C4\",\"values\":[[\"Item\",\"Qty\",\"Price\"],[\"Widget\",4,2.5],"
        "[\"Gadget\",1,19.99],[\"Cable\",3,\"4.75\"]]}\n"
        "cell.set {\"cell\":\"D1\",\"input\":\"Line\"}\n"
        "selection.set {\"range\":\"D2:D4\",\"active\":\"D2\"}\n"
        "range.fill {\"input\":\"=B2*C2\"}\n"
        "cell.set {\"cell\":\"C5\",\"input\":\"Subtotal\"}\n"
        "cell.set {\"cell\":\"D5\",\"input\":\"=SUM(D2:D4)\"}\n"
        "cell.set {\"cell\":\"C6\",\"input\":\"Tax\"}\n"
        "cell.set {\"cell\":\"E6\",\"input\":\"8.5%\"}\n"
        "cell.set {\"cell\":\"D6\",\"input\":\"=ROUND(D5*E6,2)\"}\n"
        "cell.set {\"cell\":\"C7\",\"input\":\"Total\"}\n"
        "cell.set {\"cell\":\"D7\",\"input\":\"=D5+D6\"}\n"
        "cell.set {\"cell\":\"F1\",\"input\":\"2024-02-29\"}\n"
        "cell.set {\"cell\":\"F2\",\"input\":\"=EDATE(F1,1)\"}\n"
        "sheet.read {\"range\":\"D2:D7\",\"formatted\":true}\n"
        "cell.set {\"cell\":\"B3\",\"input\":\"2\"}\n"
        "sheet.read {\"range\":\"D5:D7\",\"formatted\":true}\n"
        "edit.undo\n"
        "sheet.read {\"range\":\"D5:D7\",\"formatted\":true}\n"
        "edit.redo\n"
        "sheet.read {\"range\":\"D5:D7\",\"formatted\":true}\n");
  const Proc r = run_here({"run", "--script", "invoice.jsonl", "--out", "invoice.xlsx"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(lines_of(r.out, "sheet.read"),
            read_line("D2:D7", R"([["10"],["19.99"],["14.25"],["44.24"],["3.76"],["48"]])") +
                read_line("D5:D7", R"([["64.23"],["5.46"],["69.69"]])") +
                read_line("D5:D7", R"([["44.24"],["3.76"],["48"]])") +
                read_line("D5:D7", R"([["64.23"],["5.46"],["69.69"]])"));
  EXPECT_EQ(lines_of(r.out, "edit.undo"), "{\"command\":\"edit.undo\",\"result\":{\"undone\":\"Enter Cell\"}}\n");
  EXPECT_EQ(r.err, fmt_wrote("invoice.xlsx", fs::file_size(dir_ / "invoice.xlsx")));

  // The saved file holds the redone state, its formulas and the formats entry gave.
  EXPECT_EQ(run_here({"cat", "invoice.xlsx"}).out,
            "Item    Qty  Price     Line          2024-02-29\n"
            "Widget    4       2.5     10          3/29/2024\n"
            "Gadget    2     19.99  39.98\n"
            "Cable     3      4.75  14.25\n"
            "             Subtotal  64.23\n"
            "             Tax        5.46  8.50%\n"
            "             Total     69.69\n");
  EXPECT_EQ(run_here({"cat", "invoice.xlsx", "--formulas", "--range", "D2:D7"}).out,
            "=B2*C2\n=B3*C3\n=B4*C4\n=SUM(D2:D4)\n=ROUND(D5*E6,2)\n=D5+D6\n");

  // Opened again, an edit still flows through every formula.
  const Proc again = run_here({"run", "--in", "invoice.xlsx", "--quiet", "--cmd",
                               R"(cell.set={"cell":"C2","input":"3"})", "--print", "D2:D7"});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out, "   12\n39.98\n14.25\n66.23\n 5.63\n71.86\n");
}

TEST_F(CliRunScenario, EditsOfAnotherProgramsWorkbookReachNamesAndOtherSheets) {
  const Proc r = run_here(
      {"run", "--in", kRefs,
       "--cmd", R"x(formulas.evaluate={"formula":"=SUMIF(Regions,\"north\",Qty)"})x",
       "--cmd", R"(cell.set={"sheet":"Data","cell":"B2","input":"100"})",
       "--cmd", R"(cell.set={"sheet":"Data","cell":"E3","input":"north"})",
       "--cmd", R"x(formulas.evaluate={"formula":"=SUMIF(Regions,\"north\",Qty)"})x",
       "--cmd", R"(sheet.read={"sheet":"Calc","range":"B34:B35"})",
       "--cmd", R"(cell.set={"sheet":"Data","cell":"B5","input":"=1/0"})",
       "--cmd", R"(sheet.read={"sheet":"Calc","range":"B34:B35"})",
       "--cmd", R"(edit.undo={"steps":3})",
       "--cmd", R"x(formulas.evaluate={"formula":"=SUMIF(Regions,\"north\",Qty)"})x",
       "--cmd", R"(sheet.activate={"sheet":"Other"})",
       "--out", "other.csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  // North and north: Apples (10), Plums (empty) and Limes (0); then Pears (5) joins and Apples is 100.
  EXPECT_EQ(lines_of(r.out, "formulas.evaluate"),
            "{\"command\":\"formulas.evaluate\",\"result\":10.0}\n"
            "{\"command\":\"formulas.evaluate\",\"result\":105.0}\n"
            "{\"command\":\"formulas.evaluate\",\"result\":10.0}\n");
  EXPECT_EQ(lines_of(r.out, "sheet.read"),
            read_line("B34:B35", "[[129.0],[129.0]]", "Calc") +
                read_line("B34:B35", R"([[{"error":"#DIV/0!"}],[{"error":"#DIV/0!"}]])", "Calc"));
  // The active sheet is written; its formula on the other sheet follows the undone edits.
  EXPECT_EQ(slurp(dir_ / "other.csv"), "5,five,TRUE\r\n6,,\r\n20,,\r\n");
}

TEST_F(CliRunScenario, SpilledArraysAreBlockedFreedSavedAndComputedAgain) {
  write("spill.jsonl",
        "range.setValues {\"range\":\"A1:B6\",\"values\":[[\"Name\",\"Score\"],[\"ann\",82],[\"bob\",95],"
        "[\"cy\",67],[\"di\",95],[\"ed\",71]]}\n"
        "cell.set {\"cell\":\"D1\",\"input\":\"=SORT(A2:B6,2,-1)\"}\n"
        "cell.set {\"cell\":\"G1\",\"input\":\"=SEQUENCE(3)*10\"}\n"
        "cell.set {\"cell\":\"H1\",\"input\":\"=SUM(G1#)\"}\n"
        "cell.set {\"cell\":\"G3\",\"input\":\"x\"}\n"
        "sheet.read {\"range\":\"G1:H3\"}\n"
        "edit.undo\n"
        "sheet.read {\"range\":\"G1:H3\"}\n"
        "cell.set {\"cell\":\"B4\",\"input\":\"99\"}\n"
        "sheet.read {\"range\":\"D1:E2\"}\n");
  const Proc r = run_here({"run", "--script", "spill.jsonl", "--out", "spill.xlsx"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(lines_of(r.out, "sheet.read"),
            read_line("G1:H3", R"([[{"error":"#SPILL!"},{"error":"#REF!"}],[null,null],["x",null]])") +
                read_line("G1:H3", "[[10.0,60.0],[20.0,null],[30.0,null]]") +
                read_line("D1:E2", R"([["cy",99.0],["bob",95.0]])"));
  EXPECT_EQ(run_here({"cat", "spill.xlsx", "--range", "D1:H5"}).out,
            "cy   99    10  60\n"
            "bob  95    20\n"
            "di   95    30\n"
            "ann  82\n"
            "ed   71\n");
  // Opened again, the arrays spill from their formulas and follow new data.
  const Proc again = run_here({"run", "--in", "spill.xlsx", "--cmd", R"(cell.set={"cell":"B2","input":"100"})",
                               "--cmd", R"(sheet.read={"range":"D1:E3"})", "--cmd",
                               R"(cell.get={"cell":"E2"})"});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(lines_of(again.out, "sheet.read"), read_line("D1:E3", R"([["ann",100.0],["cy",99.0],["bob",95.0]])"));
  EXPECT_NE(lines_of(again.out, "cell.get").find("\"spilledFrom\":\"D1\""), std::string::npos) << again.out;
}
