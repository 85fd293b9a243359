// check: the argument handling of the workbook checker. The checker itself is
// not part of this build yet, so a well-formed call is refused instead of
// reporting a result it did not compute.
#include <cmath>

#include <fmt/format.h>

#include "cli.hpp"
#include "vorlane/core/numtext.hpp"

namespace vorlane::cli {
namespace {

int argument_failure(std::string_view message) {
  write_stderr(fmt::format("vorlane-tables-cli: {}\n{}\n", message, kUsage));
  return 2;
}

}  // namespace

int cmd_check(Args args) {
  static constexpr std::string_view kValues[] = {"tolerance", "max-report"};
  static constexpr std::string_view kFlags[] = {"json"};
  auto parsed = parse_flags(args, kValues, kFlags);
  if (!parsed) return argument_failure(parsed.error());
  if (parsed->positionals.empty()) return argument_failure("missing <file-or-dir>");
  if (const auto t = option_value(*parsed, "tolerance")) {
    const auto x = core::numtext::parse_decimal(*t);
    if (!x || !std::isfinite(*x) || *x < 0)
      return argument_failure(fmt::format("--tolerance needs a number \u2265 0, not `{}`", *t));
  }
  if (const auto m = option_value(*parsed, "max-report"); m && !core::numtext::parse_u64(*m))
    return argument_failure(fmt::format("--max-report needs a whole number, not `{}`", *m));
  write_stderr("vorlane-tables-cli: the workbook checker is not available in this build\n");
  return 1;
}

}  // namespace vorlane::cli
