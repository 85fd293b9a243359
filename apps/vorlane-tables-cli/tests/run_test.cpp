// run: steps from --cmd and scripts, their result lines and failures, the save
// and the printing afterwards.
#include <gtest/gtest.h>

#include "cli_test_support.hpp"

using namespace clitest;

class CliRun : public CliDirTest {};

TEST_F(CliRun, NoOptionsMakesAnEmptyBookAndPrintsNothing) {
  const Proc r = run_here({"run"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
}

TEST_F(CliRun, CommandsPrintOneJsonLineEachAndTheSavedFileReadsBack) {
  const Proc r = run_here({"run", "--cmd", R"(cell.set={"cell":"A1","input":"42"})",
                          "--cmd", R"(cell.set {"cell":"B1","input":"a=b"})",
                          "--cmd", "# a note", "--cmd", "",
                          "--cmd=" R"(cell.set	{"cell":"A2","input":"=A1*2"})",
                          "--out", "a.xlsx"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "{\"command\":\"cell.set\",\"result\":{\"cell\":\"A1\",\"value\":\"42\"}}\n"
            "{\"command\":\"cell.set\",\"result\":{\"cell\":\"B1\",\"value\":\"a=b\"}}\n"
            "{\"command\":\"cell.set\",\"result\":{\"cell\":\"A2\",\"value\":\"84\"}}\n");
  EXPECT_EQ(r.err, fmt_wrote("a.xlsx", fs::file_size(dir_ / "a.xlsx")));
  const Proc back = run_here({"cat", "a.xlsx", "--formulas"});
  EXPECT_EQ(back.out, "42     a=b\n=A1*2\n") << back.err;
}

TEST_F(CliRun, EditsAnOpenedWorkbookAndPrintsAfterTheSave) {
  const Proc r = run_here({"run", "--in", sales_xlsx(), "--quiet",
                          "--cmd", R"(range.setValues={"range":"B2:B3","values":[[1],[2]]})",
                          "--out", "first.xlsx", "--out", "edited.xlsx",
                          "--print", "A4:B5", "--print", "used", "--sheet", "2019", "--csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(fs::exists(dir_ / "first.xlsx"));
  EXPECT_EQ(r.err, fmt_wrote("edited.xlsx", fs::file_size(dir_ / "edited.xlsx")));
  // --sheet chooses the printed sheet for every --print, not where the steps act.
  EXPECT_EQ(r.out, ",\n,\nYear,2019\n");
  EXPECT_EQ(run_here({"cat", "edited.xlsx", "--range", "B2:B5"}).out, "   1\n   2\n3.25\n6.25\n");
}

TEST_F(CliRun, JsonLinesAndScripts) {
  write("steps.jsonl",
        "# fill two cells\r\n"
        "// and check them\n"
        "\n"
        "{\"id\":\"cell.set\",\"params\":{\"cell\":\"A1\",\"input\":\"x\"}}\n"
        "{\"command\":\"cell.set\",\"params\":{\"cell\":\"A2\",\"input\":\"y\"}}\r\n"
        "edit.undo\n"
        "  sheet.read   {\"range\":\"A1:A2\"}  ");
  const Proc r = run_here({"run", "--script", "steps.jsonl"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "{\"command\":\"cell.set\",\"result\":{\"cell\":\"A1\",\"value\":\"x\"}}\n"
            "{\"command\":\"cell.set\",\"result\":{\"cell\":\"A2\",\"value\":\"y\"}}\n"
            "{\"command\":\"edit.undo\",\"result\":{\"undone\":\"Enter Cell\"}}\n"
            "{\"command\":\"sheet.read\",\"result\":{\"range\":\"A1:A2\",\"sheet\":\"Sheet1\",\"values\":[[\"x\"],[null]]}}\n");
}

TEST_F(CliRun, FailuresNameTheStepAndStopEverythingAfter) {
  write("bad.jsonl", "# one\n// two\ncell.set {\"cell\":\"A1\",\"input\":\"1\"}\n\nnot.a.command\ncell.set {}\n");
  write("broken.jsonl", "cell.set {\"cell\":\"A1\",\"input\":\"1\"}\n\n{bad\n");
  write("latin1.jsonl", "cell.set {\"cell\":\"A1\",\"input\":\"\xE9\"}\n");
  const struct {
    std::vector<std::string> args;
    std::string out;
    std::string message;
  } cases[] = {
      {{"--cmd", R"(cell.set={"cell":"A1","input":"1"})", "--cmd", R"(cell.set={"cell":"A2"})", "--cmd",
        R"(cell.set={"cell":"A3","input":"3"})", "--out", "never.xlsx"},
       "{\"command\":\"cell.set\",\"result\":{\"cell\":\"A1\",\"value\":\"1\"}}\n",
       "step 2 (--cmd, cell.set): invalid parameters for `cell.set`: missing `input` (or `value`)"},
      // Comment and blank lines count as lines, not as steps.
      {{"--script", "bad.jsonl"}, "{\"command\":\"cell.set\",\"result\":{\"cell\":\"A1\",\"value\":\"1\"}}\n",
       "step 2 (bad.jsonl:5, not.a.command): unknown command `not.a.command`"},
      // A line that does not parse stops the script before any of its lines runs.
      {{"--cmd", R"(cell.set={"cell":"B1","input":"0"})", "--script", "broken.jsonl"},
       "{\"command\":\"cell.set\",\"result\":{\"cell\":\"B1\",\"value\":\"0\"}}\n", "broken.jsonl:3: bad JSON: "},
      {{"--script", "missing.jsonl"}, "", "missing.jsonl: No such file or directory"},
      {{"--script", "latin1.jsonl"}, "", "latin1.jsonl: "},
      {{"--cmd", R"({"command":5,"id":"edit.undo"})"}, "", "JSON command needs a `command` field"},
      {{"--cmd", R"({"params":{}})"}, "", "JSON command needs a `command` field"},
      {{"--cmd", "{nope"}, "", "bad JSON: "},
      {{"--cmd", "cell.set={nope"}, "", "cell.set: bad JSON params: "},
      {{"--cmd", "edit.undo"}, "", "step 1 (--cmd, edit.undo): command `edit.undo` is not available right now: nothing to undo"},
      {{"--cmd", "file.save"}, "",
       "step 1 (--cmd, file.save): invalid parameters for `file.save`: missing `path`: programmatic calls never open dialogs"},
      {{"--cmd", "file.open {}"}, "",
       "step 1 (--cmd, file.open): invalid parameters for `file.open`: missing `path` or `base64`: programmatic calls "
       "never open dialogs"},
      {{"--sample", "nosuch"}, "", "invalid parameters for `file.new`: unknown sample `nosuch`"},
      {{"--in", "missing.xlsx"}, "", "missing.xlsx: "},
      {{"--print", "Q"}, "", "invalid parameters for `range`: not a range: `Q`"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"run"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Proc r = run_here(args);
    EXPECT_EQ(r.status, 1) << c.message;
    EXPECT_EQ(r.out, c.out) << c.message;
    EXPECT_TRUE(r.err.starts_with(failure(c.message).substr(0, 20 + c.message.size())) && r.err.ends_with("\n"))
        << c.message << "\n got: " << r.err;
  }
  EXPECT_FALSE(fs::exists(dir_ / "never.xlsx"));
}

TEST_F(CliRun, QuietKeepsTheNotesOnStandardError) {
  const Proc r = run_here({"run", "--quiet", "--cmd", R"(cell.set={"cell":"A1","input":"1"})", "--out", "q.csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "wrote q.csv (3 bytes)\n");
  EXPECT_EQ(slurp(dir_ / "q.csv"), "1\r\n");
}
