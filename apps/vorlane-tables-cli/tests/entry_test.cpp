// The entry: dispatch, usage, version, option errors, exit status, and output
// to a reader that has gone away.
#include <gtest/gtest.h>

#include "cli_test_support.hpp"

using namespace clitest;

TEST(CliEntry, UsageTextIsFourteenLinesOf989Characters) {
  EXPECT_EQ(kUsage.size(), 989u);
  EXPECT_EQ(std::count(kUsage.begin(), kUsage.end(), '\n'), 13);
  // The descriptions of info and convert start in column 64.
  const std::size_t info = kUsage.find("  vorlane-tables-cli info");
  EXPECT_EQ(kUsage.find("sheets, used", info) - info, 63u);
  const std::size_t convert = kUsage.find("  vorlane-tables-cli convert");
  EXPECT_EQ(kUsage.find("xlsx/csv", convert) - convert, 63u);
}

TEST(CliEntry, NoArgumentsPrintsTheUsageAsAFailure) {
  const Proc r = run_cli({});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, failure(kUsage));
}

TEST(CliEntry, HelpAndVersionWordsPrintOnStandardOutput) {
  const std::string usage = std::string(kUsage) + "\n";
  const struct {
    const char* arg;
    std::string out;
  } cases[] = {
      {"help", usage},
      {"--help", usage},
      {"-h", usage},
      {"version", "vorlane-tables-cli 0.1.0\n"},
      {"--version", "vorlane-tables-cli 0.1.0\n"},
      {"-V", "vorlane-tables-cli 0.1.0\n"},
  };
  for (const auto& c : cases) {
    const Proc r = run_cli({c.arg, "ignored"});
    EXPECT_EQ(r.status, 0) << c.arg;
    EXPECT_EQ(r.out, c.out) << c.arg;
    EXPECT_EQ(r.err, "") << c.arg;
  }
}

TEST(CliEntry, SubcommandNamesAreExactAndComeFirst) {
  for (const char* name : {"-H", "Help", "INFO", "--json", "bogus"}) {
    const Proc r = run_cli({name});
    EXPECT_EQ(r.status, 1) << name;
    EXPECT_EQ(r.out, "") << name;
    EXPECT_EQ(r.err, failure(std::string("unknown subcommand `") + name + "`\n" + std::string(kUsage))) << name;
  }
}

TEST(CliEntry, OptionAndArgumentErrors) {
  const std::string usage(kUsage);
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"info", "book.xlsx", "--sheet", "S"}, "unknown option --sheet"},
      {{"eval", "1+1", "--sheet"}, "--sheet needs a value"},
      {{"eval", "1+1", "--json=yes"}, "unknown option --json"},
      {{"eval", "1+1", "--json="}, "unknown option --json"},
      {{"eval", "1", "--bogus=x=y"}, "unknown option --bogus"},
      {{"cat"}, "missing <file>\n" + usage},
      {{"cat", "a.xlsx", "b.xlsx"}, "unexpected argument `b.xlsx`"},
      {{"convert"}, "missing <in>\n" + usage},
      {{"convert", "in.xlsx"}, "missing <out>\n" + usage},
      {{"convert", "a", "b.csv", "c"}, "unexpected argument `c`"},
      {{"eval"}, "missing <formula>\n" + usage},
      {{"info"}, "missing <file>\n" + usage},
      {{"commands", "--search"}, "--search needs a value"},
      {{"functions", "--json=1"}, "unknown option --json"},
      {{"run", "extra"}, "unexpected argument `extra`"},
      {{"run", "--in", "a.xlsx", "--sample", "sales"}, "give --in or --sample, not both"},
  };
  for (const auto& c : cases) {
    const Proc r = run_cli(c.args);
    EXPECT_EQ(r.status, 1) << c.args[0] << " " << c.message;
    EXPECT_EQ(r.out, "") << c.message;
    EXPECT_EQ(r.err, failure(c.message)) << c.message;
  }
}

TEST(CliEntry, AValueOptionTakesTheNextArgumentWhateverItLooksLike) {
  // "--json" is the sheet's name here, so no JSON flag is set and the sheet is not found.
  const Proc r = run_cli({"eval", "1", "--sheet", "--json"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, failure("invalid parameters for `sheet`: no sheet named `--json`"));
  // A lone "--" is a positional: here the formula.
  const Proc dash = run_cli({"eval", "--"});
  EXPECT_EQ(dash.status, 0);
  EXPECT_EQ(dash.out, "#NAME?\n");
}

TEST(CliEntry, CheckArgumentsFailWithStatusTwoAndTheUsage) {
  const std::string usage(kUsage);
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"check"}, "missing <file-or-dir>"},
      {{"check", "a.xlsx", "--tolerance", "-1"}, "--tolerance needs a number \u2265 0, not `-1`"},
      {{"check", "a.xlsx", "--tolerance=abc"}, "--tolerance needs a number \u2265 0, not `abc`"},
      {{"check", "a.xlsx", "--max-report", "-3"}, "--max-report needs a whole number, not `-3`"},
      {{"check", "a.xlsx", "--max-report"}, "--max-report needs a value"},
      {{"check", "a.xlsx", "--fast"}, "unknown option --fast"},
  };
  for (const auto& c : cases) {
    const Proc r = run_cli(c.args);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "vorlane-tables-cli: " + c.message + "\n" + usage + "\n");
  }
  // Until the checker exists a well-formed call never claims that nothing differs.
  EXPECT_NE(run_cli({"check", sales_xlsx()}).status, 0);
}

TEST(CliEntry, AClosedPipeEndsTheProgramQuietlyWithStatusZero) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"functions"}, {"commands", "--json"}, {"-h"}, {"eval", "1+1"}, {"cat", sales_xlsx()}}) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ::close(fds[0]);  // the reader is gone before the first write
    const Proc r = run_cli(args, RunOptions{{}, fds[1]});
    ::close(fds[1]);
    EXPECT_EQ(r.status, 0) << args[0];
    EXPECT_EQ(r.err, "") << args[0];
  }
}

TEST(CliEntry, AnyOtherWriteFailureIsReported) {
  // /dev/full refuses every write with "No space left on device".
  const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  if (full < 0) GTEST_SKIP() << "no /dev/full";
  const Proc r = run_cli({"version"}, RunOptions{{}, full});
  ::close(full);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, failure("can't write to stdout: No space left on device"));
}
