#pragma once
// What every subcommand of the command-line program shares: the option parser,
// standard output and error, the engine calls, and the plain text of a result.
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vorlane/engine/json.hpp"
#include "vorlane/engine/session.hpp"

namespace vorlane::cli {

using engine::Json;
using engine::Session;

// A subcommand ends in success or with one message for standard error.
using Outcome = std::expected<void, std::string>;
using Args = std::span<const std::string>;

extern const std::string_view kUsage;  // 14 lines, no line break at the end
inline constexpr std::string_view kVersionLine = "vorlane-tables-cli 0.1.0";

// ---------------------------------------------------------------- options

struct ParsedArgs {
  std::vector<std::string> positionals;
  std::vector<std::pair<std::string, std::string>> options;  // (name without "--", value), in order
  std::vector<std::string> flags;
};

// "--name value", "--name=value" for the value options, "--name" for flags;
// everything else is positional.
std::expected<ParsedArgs, std::string> parse_flags(Args args, std::span<const std::string_view> value_names,
                                                   std::span<const std::string_view> flag_names);
// The last occurrence wins.
std::optional<std::string> option_value(const ParsedArgs& parsed, std::string_view name);
bool has_flag(const ParsedArgs& parsed, std::string_view name);
// Exactly the placeholders' count of positionals: "missing {}\n{usage}" or "unexpected argument `{}`".
Outcome require_positionals(const ParsedArgs& parsed, std::span<const std::string_view> placeholders);

// ---------------------------------------------------------------- output

// The one way normal output leaves the program. A closed pipe ends the program
// at once with status 0 and no message; any other failure ends it with status 1.
void write_stdout(std::string_view text);
// Failures, warnings and notes; a failed write here is ignored.
void write_stderr(std::string_view text);

// Collects output and hands it to write_stdout in large pieces.
class StdoutBuffer {
 public:
  StdoutBuffer() = default;
  StdoutBuffer(const StdoutBuffer&) = delete;
  StdoutBuffer& operator=(const StdoutBuffer&) = delete;
  ~StdoutBuffer() { flush(); }
  std::string& text() { return buf_; }  // append, then call maybe_flush()
  void append(std::string_view text) {
    buf_.append(text);
    maybe_flush();
  }
  void maybe_flush() {
    if (buf_.size() >= kChunk) flush();
  }
  void flush() {
    if (!buf_.empty()) write_stdout(buf_);
    buf_.clear();
  }

 private:
  static constexpr std::size_t kChunk = 64 * 1024;
  std::string buf_;
};

// The plain text of a command result: "" for null, TRUE/FALSE, numbers without
// exponent, an error object as its text, arrays as tab-separated lines.
std::string result_value_text(const Json& v);
void append_result_value_text(std::string& out, const Json& v);

// ---------------------------------------------------------------- the engine

// Runs a command without dialogs; a failure becomes its display text. The import
// warnings of "file.open" go to standard error.
std::expected<Json, std::string> run_engine_command(Session& s, std::string_view id, const Json& params);
// A new session whose active document is the file.
std::expected<Session, std::string> open_input(const std::string& path);
// Makes the sheet named (or, for a number no sheet is named, numbered) the active one.
Outcome select_sheet_arg(Session& s, const std::optional<std::string>& sheet);
// Prints a range of the active document, aligned or as CSV.
Outcome print_range(Session& s, const std::optional<std::string>& range, const std::optional<std::string>& sheet,
                    bool formulas, bool csv);

// ---------------------------------------------------------------- subcommands

Outcome cmd_info(Args args);
Outcome cmd_convert(Args args);
Outcome cmd_eval(Args args);
Outcome cmd_cat(Args args);
Outcome cmd_run(Args args);
Outcome cmd_commands(Args args);
Outcome cmd_functions(Args args);
Outcome cmd_mcp(Args args);
Outcome cmd_send(Args args);
int cmd_check(Args args);  // its own exit status: 0, 1 or 2

int cli_main(int argc, char** argv);

}  // namespace vorlane::cli
