// The entry of vorlane-tables-cli: one subcommand per invocation, chosen by the
// first argument; a failure is one message on standard error and status 1.
#include <csignal>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "cli.hpp"

namespace vorlane::cli {

const std::string_view kUsage =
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

namespace {

Outcome dispatch(const std::string& name, Args rest) {
  if (name == "help" || name == "--help" || name == "-h") {
    write_stdout(fmt::format("{}\n", kUsage));
    return {};
  }
  if (name == "version" || name == "--version" || name == "-V") {
    write_stdout(fmt::format("{}\n", kVersionLine));
    return {};
  }
  if (name == "info") return cmd_info(rest);
  if (name == "convert") return cmd_convert(rest);
  if (name == "eval") return cmd_eval(rest);
  if (name == "cat") return cmd_cat(rest);
  if (name == "run") return cmd_run(rest);
  if (name == "commands") return cmd_commands(rest);
  if (name == "functions") return cmd_functions(rest);
  if (name == "mcp") return cmd_mcp(rest);
  if (name == "send") return cmd_send(rest);
  return std::unexpected(fmt::format("unknown subcommand `{}`\n{}", name, kUsage));
}

}  // namespace

int cli_main(int argc, char** argv) {
  // A reader that goes away early must not kill the program: writes then fail
  // with EPIPE, which write_stdout turns into a quiet end.
  std::signal(SIGPIPE, SIG_IGN);

  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  if (args.empty()) {
    write_stderr(fmt::format("vorlane-tables-cli: {}\n", kUsage));
    return 1;
  }
  const Args rest = Args(args).subspan(1);
  if (args[0] == "check") return cmd_check(rest);
  const Outcome outcome = dispatch(args[0], rest);
  if (outcome) return 0;
  write_stderr(fmt::format("vorlane-tables-cli: {}\n", outcome.error()));
  return 1;
}

}  // namespace vorlane::cli

int main(int argc, char** argv) { return vorlane::cli::cli_main(argc, argv); }
