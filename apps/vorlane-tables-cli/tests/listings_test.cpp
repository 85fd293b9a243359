// commands and functions listings.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli_test_support.hpp"

using namespace clitest;

TEST(CliCommands, SearchByPositionalOrOptionInAnyCase) {
  const Proc positional = run_cli({"commands", "SAVE"});
  const Proc option = run_cli({"commands", "--search", "save"});
  ASSERT_EQ(positional.status, 0);
  EXPECT_EQ(positional.out, option.out);
  EXPECT_NE(positional.out.find("\nfile.saveAs      Save As (File) [Cmd+Shift+S]\n"), std::string::npos)
      << positional.out;
  // Every kept command has two lines; the count goes to standard error.
  const auto lines = std::count(positional.out.begin(), positional.out.end(), '\n');
  EXPECT_EQ(positional.err, std::to_string(lines / 2) + " commands\n");
}

TEST(CliCommands, TextLinesPadTheIdAndShowTheDocumentation) {
  const Proc r = run_cli({"commands", "--search", "activate sheet"});
  ASSERT_EQ(r.status, 0);
  // An empty menu and no shortcut: the id, two spaces and the label only.
  EXPECT_EQ(r.out, "sheet.activate  Activate Sheet\n                  {sheet: index | name}\n");
  EXPECT_EQ(r.err, "1 commands\n");
  const Proc open = run_cli({"commands", "file.open"});
  EXPECT_EQ(open.out.substr(0, open.out.find('\n')), "file.open  Open (File) [Cmd+O]");  // "…" dropped
}

TEST(CliCommands, NoMatchPrintsNothingButTheCount) {
  const Proc r = run_cli({"commands", "zzzz-no-such-command"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "0 commands\n");
}

TEST(CliCommands, JsonListsIdLabelMenuParamsAndShortcut) {
  const Proc r = run_cli({"commands", "--json", "file.open"});
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  const auto list = nlohmann::json::parse(r.out);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]["label"], "Open\u2026");
  EXPECT_EQ(list[0]["menu"], nlohmann::json::array({"File"}));
  EXPECT_EQ(list[0]["shortcut"], "Cmd+O");
  EXPECT_EQ(r.out, list.dump(2) + "\n");
  const auto activate = nlohmann::json::parse(run_cli({"commands", "--json", "sheet.activate"}).out);
  EXPECT_TRUE(activate[0]["shortcut"].is_null());
}

TEST(CliFunctions, CategoryMustMatchWholeInAnyCase) {
  const Proc logical = run_cli({"functions", "--category", "LOGICAL"});
  ASSERT_EQ(logical.status, 0);
  EXPECT_NE(logical.out.find("IF(logical_test, [value_if_true], [value_if_false])\n    Logical: "), std::string::npos);
  for (std::size_t at = logical.out.find("\n    "); at != std::string::npos; at = logical.out.find("\n    ", at + 1))
    EXPECT_EQ(logical.out.compare(at + 5, 9, "Logical: "), 0) << logical.out.substr(at, 40);
  const auto lines = std::count(logical.out.begin(), logical.out.end(), '\n');
  EXPECT_EQ(logical.err, std::to_string(lines / 2) + " functions\n");

  const Proc partial = run_cli({"functions", "--category", "logi"});
  EXPECT_EQ(partial.out, "");
  EXPECT_EQ(partial.err, "0 functions\n");
}

TEST(CliFunctions, SearchByPositionalOrOptionAndJson) {
  const Proc positional = run_cli({"functions", "sum"});
  const Proc option = run_cli({"functions", "--search", "SUM"});
  EXPECT_EQ(positional.out, option.out);
  EXPECT_NE(positional.out.find("SUMIF("), std::string::npos);
  const Proc json = run_cli({"functions", "--json", "--search", "sum", "--category", "mathtrig"});
  ASSERT_EQ(json.status, 0);
  EXPECT_EQ(json.err, "");
  const auto list = nlohmann::json::parse(json.out);
  ASSERT_FALSE(list.empty());
  for (const auto& f : list) {
    EXPECT_EQ(f["category"], "MathTrig");
    EXPECT_EQ(f.size(), 4u);
  }
  EXPECT_EQ(json.out, list.dump(2) + "\n");
}
