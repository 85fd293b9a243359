#pragma once
// Fixtures shared by the tests of the command-line program.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "cli_process.hpp"

namespace clitest {

namespace fs = std::filesystem;

// The usage text, byte for byte: 14 lines, no line break at the end.
inline constexpr std::string_view kUsage =
    "usage:\n"
    "  vorlane-tables-cli info <file> [--json]                      sheets, used ranges, tables, charts, names\n"
    "  vorlane-tables-cli convert <in> <out> [--sheet NAME]         xlsx/csv/tsv/json/html by extension\n"
    "  vorlane-tables-cli eval <formula> [--in FILE] [--sheet S] [--cell A1] [--json]\n"
    "  vorlane-tables-cli cat <file> [--range A1:D20] [--sheet S] [--formulas] [--csv]\n"
    "  vorlane-tables-cli check <file-or-dir>... [--json] [--tolerance 1e-9] [--max-report N]\n"
    "                     cached-value calc oracle + XLSX round-trip fidelity (exit 1 on any difference)\n"
    "  vorlane-tables-cli run [--in FILE | --sample NAME] [--cmd 'id={json}']... [--script FILE.jsonl]\n"
    "                     [--out FILE] [--print RANGE] [--quiet]\n"
    "  vorlane-tables-cli commands [--json] [--search X]\n"
    "  vorlane-tables-cli functions [--json] [--search X] [--category C]\n"
    "  vorlane-tables-cli mcp [--connect PORT] [--in FILE | --sample NAME]\n"
    "  vorlane-tables-cli send <port> <method> [json]\n"
    "  vorlane-tables-cli version";

// The LibreOffice-written workbook of tests/data (see its README).
inline std::string sales_xlsx() { return std::string(VORLANE_TEST_DATA) + "/sales.xlsx"; }

inline std::string failure(std::string_view message) {
  return "vorlane-tables-cli: " + std::string(message) + "\n";
}

inline std::string fmt_wrote(std::string_view name, std::uintmax_t bytes) {
  return "wrote " + std::string(name) + " (" + std::to_string(bytes) + " bytes)\n";
}

// A fresh directory per test, removed afterwards.
class CliDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           (std::string("vorlane-cli-") + info->test_suite_name() + "-" + info->name() + "-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  Proc run_here(const std::vector<std::string>& args) { return run_cli(args, RunOptions{dir_, -1}); }
  std::string path(std::string_view name) const { return (dir_ / name).string(); }
  void write(std::string_view name, std::string_view text) const {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }

  fs::path dir_;
};

}  // namespace clitest
