// info, convert, eval and cat on a workbook written by LibreOffice.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli_test_support.hpp"

using namespace clitest;

namespace {

const std::string kSalesPlain =
    "Region  Amount   Date        Price      Note\n"
    "North      1200  2024-01-15      $9.50  a,b\n"
    "South        85  2024-02-01  $1,234.50  say \"hi\"\n"
    "East       3.25  2024-03-31     -$2.00  line1 line2\n"
    "Total   1288.25                 $19.00  "
    "This note is eighty characters long so that its column stops at sixty chars wide\n";

// CSV files end their records in CRLF; cat ends its lines in LF.
const std::string kSalesCsvFile =
    "Region,Amount,Date,Price,Note\r\n"
    "North,1200,2024-01-15,$9.50,\"a,b\"\r\n"
    "South,85,2024-02-01,\"$1,234.50\",\"say \"\"hi\"\"\"\r\n"
    "East,3.25,2024-03-31,-$2.00,\"line1\nline2\"\r\n"
    "Total,1288.25,,$19.00,This note is eighty characters long so that its column stops at sixty chars wide\r\n";

const std::string kSalesCsv =
    "Region,Amount,Date,Price,Note\n"
    "North,1200,2024-01-15,$9.50,\"a,b\"\n"
    "South,85,2024-02-01,\"$1,234.50\",\"say \"\"hi\"\"\"\n"
    "East,3.25,2024-03-31,-$2.00,\"line1\nline2\"\n"
    "Total,1288.25,,$19.00,This note is eighty characters long so that its column stops at sixty chars wide\n";

}  // namespace

TEST(CliInfo, ReportsSheetsUsedRangesVisibilityAndNames) {
  const Proc r = run_cli({"info", sales_xlsx()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "sales.xlsx\n"
            "* Sales: used A1:E5, 24 cells\n"
            "    filter A1:E4\n"
            "  2019: used A1:B1, 2 cells\n"
            "  Notes: used A1, 1 cells\n"
            "  Hidden (Hidden): used (empty), 0 cells\n"
            "names:\n"
            "  Rate =Sales!$B$2\n");
}

TEST(CliInfo, JsonIsTheWholeInspectionPrettyPrintedInKeyOrder) {
  const Proc r = run_cli({"info", "--json", sales_xlsx()});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto doc = nlohmann::json::parse(r.out);
  EXPECT_EQ(doc["title"], "sales.xlsx");
  EXPECT_EQ(doc["sheets"].size(), 4u);
  EXPECT_EQ(doc["sheets"][3]["visibility"], "Hidden");
  // Two-space indentation, keys in byte order, one trailing line break.
  EXPECT_TRUE(r.out.starts_with("{\n  \"activeCell\": \"A1\",\n  \"activeSheet\": 0,\n")) << r.out.substr(0, 80);
  EXPECT_TRUE(r.out.ends_with("\n}\n"));
  EXPECT_EQ(r.out, nlohmann::json::parse(r.out).dump(2) + "\n");
}

TEST(CliInfo, AMissingFileFailsWithTheOpenError) {
  const Proc r = run_cli({"info", "/nonexistent/book.xlsx"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(r.err.starts_with("vorlane-tables-cli: /nonexistent/book.xlsx")) << r.err;
}

class CliConvert : public CliDirTest {};

TEST_F(CliConvert, AnUnknownOutputFormatIsRefusedBeforeTheInputIsRead) {
  for (const char* out : {"out.pdf", "out", "out.xlsx.bak"}) {
    const Proc r = run_here({"convert", "missing-input.xlsx", out});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, failure(std::string(out) + ": unknown output format (use .xlsx, .csv, .tsv, .json or .html)"));
    EXPECT_FALSE(fs::exists(dir_ / out));
  }
}

TEST_F(CliConvert, ImportOnlyFormatsAreRefusedAndNothingIsWritten) {
  const struct {
    const char* out;
    const char* message;
  } cases[] = {
      {"out.xls", "Excel 97-2003 (.xls) is supported for import only. Save as .xlsx or another supported export format."},
      {"out.xlsb", "XLSB is supported for data import only. Save as .xlsx or another supported export format."},
      {"out.ods", "ODS is supported for data import only. Save as .xlsx or another supported export format."},
  };
  for (const auto& c : cases) {
    const Proc r = run_here({"convert", sales_xlsx(), c.out});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, failure(c.message));
    EXPECT_FALSE(fs::exists(dir_ / c.out));
  }
}

TEST_F(CliConvert, WritesTheFormatTheExtensionNamesAndSaysHowMuch) {
  // Upper-case XLSX still writes XLSX; the result opens again and reads the same.
  const Proc x = run_here({"convert", sales_xlsx(), "copy.XLSX"});
  ASSERT_EQ(x.status, 0) << x.err;
  EXPECT_EQ(x.out, "");
  EXPECT_EQ(x.err, fmt_wrote("copy.XLSX", fs::file_size(dir_ / "copy.XLSX")));
  EXPECT_EQ(slurp(dir_ / "copy.XLSX").substr(0, 2), "PK");
  const Proc back = run_here({"cat", "copy.XLSX", "--csv"});
  EXPECT_EQ(back.out, kSalesCsv) << back.err;

  // CSV and TSV hold the active sheet: the input's, or the one --sheet names.
  ASSERT_EQ(run_here({"convert", sales_xlsx(), "sales.csv"}).status, 0);
  EXPECT_EQ(slurp(dir_ / "sales.csv"), kSalesCsvFile);
  ASSERT_EQ(run_here({"convert", sales_xlsx(), "year.csv", "--sheet", "2019"}).status, 0);
  EXPECT_EQ(slurp(dir_ / "year.csv"), "Year,2019\r\n");
  ASSERT_EQ(run_here({"convert", "--sheet=2", sales_xlsx(), "notes.tsv"}).status, 0);
  EXPECT_EQ(slurp(dir_ / "notes.tsv"), "third\r\n");
  ASSERT_EQ(run_here({"convert", sales_xlsx(), "page.html"}).status, 0);
  EXPECT_NE(slurp(dir_ / "page.html").find("1,234.50"), std::string::npos);
}

TEST_F(CliConvert, FailuresLeaveAnExistingOutputUntouched) {
  write("keep.csv", "old\n");
  const Proc r = run_here({"convert", sales_xlsx(), "keep.csv", "--sheet", "Nope"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, failure("invalid parameters for `sheet`: no sheet named `Nope`"));
  EXPECT_EQ(slurp(dir_ / "keep.csv"), "old\n");
  const Proc dir = run_here({"convert", sales_xlsx(), "no/such/dir/out.csv"});
  EXPECT_EQ(dir.status, 1);
  EXPECT_EQ(dir.err, failure("no/such/dir/out.csv: No such file or directory"));
}

TEST_F(CliConvert, TheSamePathAsInputAndOutputRewritesTheFile) {
  fs::copy_file(sales_xlsx(), dir_ / "self.xlsx");
  const Proc r = run_here({"convert", "self.xlsx", "self.xlsx"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(run_here({"cat", "self.xlsx", "--csv"}).out, kSalesCsv);
}

TEST(CliEval, PrintsValuesAsTextOrJson) {
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"1+1"}, "2\n"},
      {{"=1+1", "--json"}, "2.0\n"},
      {{"1+1", "--json"}, "2.0\n"},
      {{"0.1+0.2"}, "0.30000000000000004\n"},
      {{"1/0"}, "#DIV/0!\n"},
      {{"1/0", "--json"}, "{\"error\":\"#DIV/0!\"}\n"},
      {{"\"a\"&\"b\""}, "ab\n"},
      {{"\"a\"&\"b\"", "--json"}, "\"ab\"\n"},
      {{"{1,2;3,4}"}, "1\t2\n3\t4\n"},
      {{"{1,2;3,4}", "--json"}, "[[1.0,2.0],[3.0,4.0]]\n"},
      {{"1>2"}, "FALSE\n"},
      {{"2>=2"}, "TRUE\n"},
      {{"10^20"}, "100000000000000000000\n"},
      {{"10^21", "--json"}, "1e21\n"},
      {{"-0.5"}, "-0.5\n"},
      {{"SUM("}, "#NAME?\n"},
      {{"SUM(", "--json"}, "{\"error\":\"#NAME?\"}\n"},
      {{""}, "#NAME?\n"},
      {{"A1"}, "\n"},
      {{"A1", "--json"}, "null\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"eval"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Proc r = run_cli(args);
    EXPECT_EQ(r.status, 0) << c.args[0] << ": " << r.err;
    EXPECT_EQ(r.out, c.out) << c.args[0];
    EXPECT_EQ(r.err, "") << c.args[0];
  }
}

TEST(CliEval, InAFileOnAChosenSheetAndCell) {
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"SUM(B2:B4)", "--in", sales_xlsx()}, "1288.25\n"},
      {{"=Rate*2", "--in", sales_xlsx()}, "2400\n"},
      {{"B1", "--in", sales_xlsx(), "--sheet", "2019"}, "2019\n"},  // a name even though it is a number
      {{"A1", "--in", sales_xlsx(), "--sheet", "2"}, "third\n"},    // no sheet is named 2: the third
      {{"A1", "--in", sales_xlsx(), "--sheet", "notes"}, "third\n"},
      {{"B5", "--in", sales_xlsx(), "--cell", "Sales!H9"}, "1288.25\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"eval"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Proc r = run_cli(args);
    EXPECT_EQ(r.status, 0) << c.args[0] << ": " << r.err;
    EXPECT_EQ(r.out, c.out) << c.args[0];
  }
}

TEST(CliEval, RefusalsOfTheSheetAndCell) {
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"1", "--sheet", "1"}, "invalid parameters for `sheet`: no such sheet"},
      {{"1", "--in", sales_xlsx(), "--sheet", "Budget"}, "invalid parameters for `sheet`: no sheet named `Budget`"},
      {{"1", "--cell", "ZZZ"}, "invalid parameters for `cell`: invalid cell reference `ZZZ` for `cell`"},
      {{"1", "--cell", "Other!B2"},
       "invalid parameters for `cell`: `Other!B2` for `cell` names a sheet other than the one this command works on"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"eval"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Proc r = run_cli(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, failure(c.message));
  }
}

TEST(CliCat, AlignsNumbersRightAndEverythingElseLeft) {
  const Proc r = run_cli({"cat", sales_xlsx()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, kSalesPlain);
  EXPECT_EQ(r.err, "");
}

TEST(CliCat, CsvQuotesFieldsThatNeedIt) {
  const Proc r = run_cli({"cat", sales_xlsx(), "--csv"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, kSalesCsv);
}

TEST(CliCat, FormulasPrintAsTextAlignedLeft) {
  const Proc r = run_cli({"cat", sales_xlsx(), "--formulas", "--range", "A4:D5"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "East   3.25         2024-03-31  -$2.00\n"
            "Total  =SUM(B2:B4)              =D2*2\n");
}

TEST(CliCat, RangesAndSheets) {
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      // The last --range wins; before or after the file is the same.
      {{"--range", "A1", "cat-file", "--range=B2:B3"}, "1200\n  85\n"},
      {{"cat-file", "--range", "B2:B3"}, "1200\n  85\n"},
      {{"cat-file", "--range", "2019!A1:B1"}, "Year  2019\n"},
      {{"cat-file", "--sheet", "2019"}, "Year  2019\n"},
      {{"cat-file", "--sheet", "HIDDEN"}, ""},  // a sheet with no cells prints nothing
      {{"cat-file", "--range", "C1:C1048576", "--csv"}, "Date\n2024-01-15\n2024-02-01\n2024-03-31\n\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"cat"};
    for (const std::string& a : c.args) args.push_back(a == "cat-file" ? sales_xlsx() : a);
    const Proc r = run_cli(args);
    EXPECT_EQ(r.status, 0) << c.args[1] << ": " << r.err;
    EXPECT_EQ(r.out, c.out) << c.args[1];
  }
}

TEST(CliCat, RefusalsComeBeforeAnyLine) {
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--sheet", "2"}, "invalid parameters for `sheet`: no sheet named `2`"},
      {{"--range", "used"}, "invalid parameters for `range`: not a range: `used`"},
      {{"--range", "A1:Z40000"},
       "invalid parameters for `sheet.read`: range larger than 1,000,000 cells; read it in parts"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"cat", sales_xlsx()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Proc r = run_cli(args);
    EXPECT_EQ(r.status, 1) << c.message;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, failure(c.message));
  }
}

class CliWarnings : public CliDirTest {};

TEST_F(CliWarnings, ImportWarningsGoToStandardErrorEvenWhenQuiet) {
  // A CSV row wider than a sheet: the columns past XFD are dropped with a warning.
  std::string wide;
  for (int i = 0; i < 16390; ++i) wide += i ? ",x" : "x";
  write("wide.csv", wide + "\na,b\n");
  const std::string warning =
      "Warning: some rows have more fields than a sheet has columns; fields after column XFD were not imported\n";
  const Proc info = run_here({"info", "wide.csv"});
  EXPECT_EQ(info.status, 0);
  EXPECT_EQ(info.err, warning);
  EXPECT_TRUE(info.out.starts_with("wide.csv\n* wide: used ")) << info.out;
  const Proc run = run_here({"run", "--in", "wide.csv", "--quiet", "--out", "narrow.csv"});
  EXPECT_EQ(run.err, warning + fmt_wrote("narrow.csv", fs::file_size(dir_ / "narrow.csv")));
}

TEST_F(CliWarnings, ALongTextWidensItsColumnTo60AndPushesTheRestRight) {
  const std::string eighty(80, 'w');
  const Proc r = run_here({"run", "--quiet", "--cmd",
                           R"(range.setValues={"range":"A1:C2","values":[[")" + eighty + R"(","x",""],["y",5,""]]})",
                           "--print", "used"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Trailing empty cells leave no spaces at the end of a line.
  EXPECT_EQ(r.out, eighty + "  x\n" + "y" + std::string(59, ' ') + "  5\n");
  const Proc csv = run_here({"run", "--quiet", "--cmd", R"(range.setValues={"range":"A1:C2","values":[["","",""],["a","",""]]})",
                             "--cmd", R"(cell.set={"cell":"D3","input":"z"})", "--print", "used", "--csv"});
  EXPECT_EQ(csv.out, "a,,,\n,,,z\n");  // CSV keeps the empty fields
}
