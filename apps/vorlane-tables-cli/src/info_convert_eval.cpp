// info, convert and eval: one engine operation on one workbook each.
#include <fmt/format.h>

#include "cli.hpp"
#include "vorlane/engine/encode_target.hpp"
#include "vorlane/engine/file_io.hpp"
#include "vorlane/engine/json_text.hpp"
#include "vorlane/engine/programmatic.hpp"

namespace vorlane::cli {
namespace {

const std::string* text_member(const Json& obj, const char* key) {
  if (!obj.is_object()) return nullptr;
  auto it = obj.find(key);
  return it != obj.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
}

std::string_view text_or(const Json& obj, const char* key, std::string_view fallback) {
  const std::string* t = text_member(obj, key);
  return t ? std::string_view(*t) : fallback;
}

std::optional<std::uint64_t> count_member(const Json& obj, const char* key) {
  if (!obj.is_object()) return std::nullopt;
  auto it = obj.find(key);
  if (it == obj.end()) return std::nullopt;
  if (it->is_number_unsigned()) return it->get<std::uint64_t>();
  if (it->is_number_integer() && it->get<std::int64_t>() >= 0) return std::uint64_t(it->get<std::int64_t>());
  return std::nullopt;
}

const Json* list_member(const Json& obj, const char* key) {
  if (!obj.is_object()) return nullptr;
  auto it = obj.find(key);
  return it != obj.end() && it->is_array() ? &*it : nullptr;
}

void append_sheet_lines(std::string& out, const Json& sheet, bool active) {
  std::string visibility;
  if (const std::string* v = text_member(sheet, "visibility"); v && *v != "Visible") visibility = fmt::format(" ({})", *v);
  out.append(fmt::format("{} {}{}: used {}, {} cells\n", active ? "*" : " ", text_or(sheet, "name", "?"), visibility,
                         text_or(sheet, "usedRange", "(empty)"), count_member(sheet, "cells").value_or(0)));
  if (const Json* tables = list_member(sheet, "tables"))
    for (const Json& t : *tables)
      out.append(fmt::format("    table {} {} ({})\n", text_or(t, "name", "?"), text_or(t, "range", "?"),
                             text_or(t, "style", "")));
  if (const Json* charts = list_member(sheet, "charts")) {
    for (const Json& c : *charts) {
      std::string title;
      if (const std::string* t = text_member(c, "title")) title = fmt::format(" \"{}\"", *t);
      const Json series = c.is_object() && c.contains("series") ? c["series"] : Json(nullptr);
      out.append(fmt::format("    chart {}{} at {}, {} series\n", text_or(c, "kind", "?"), title, text_or(c, "at", "?"),
                             engine::json_compact_text(series)));
    }
  }
  if (const std::string* filter = text_member(sheet, "autofilter")) out.append(fmt::format("    filter {}\n", *filter));
}

}  // namespace

Outcome cmd_info(Args args) {
  static constexpr std::string_view kFlags[] = {"json"};
  static constexpr std::string_view kPositionals[] = {"<file>"};
  auto parsed = parse_flags(args, {}, kFlags);
  if (!parsed) return std::unexpected(std::move(parsed.error()));
  if (auto ok = require_positionals(*parsed, kPositionals); !ok) return ok;
  const std::string& file = parsed->positionals[0];

  auto session = open_input(file);
  if (!session) return std::unexpected(std::move(session.error()));
  auto report = run_engine_command(*session, "document.inspect", Json::object());
  if (!report) return std::unexpected(std::move(report.error()));

  if (has_flag(*parsed, "json")) {
    write_stdout(engine::json_pretty_text(*report) + "\n");
    return {};
  }
  std::string out;
  out.append(text_or(*report, "title", file));
  out.push_back('\n');
  const std::optional<std::uint64_t> active = count_member(*report, "activeSheet");
  if (const Json* sheets = list_member(*report, "sheets"))
    for (std::size_t i = 0; i < sheets->size(); ++i) append_sheet_lines(out, (*sheets)[i], active == i);
  if (const Json* names = list_member(*report, "names"); names && !names->empty()) {
    out.append("names:\n");
    for (const Json& n : *names)
      out.append(fmt::format("  {} {}\n", text_or(n, "name", "?"), text_or(n, "refersTo", "")));
  }
  write_stdout(out);
  return {};
}

Outcome cmd_convert(Args args) {
  static constexpr std::string_view kValues[] = {"sheet"};
  static constexpr std::string_view kPositionals[] = {"<in>", "<out>"};
  auto parsed = parse_flags(args, kValues, {});
  if (!parsed) return std::unexpected(std::move(parsed.error()));
  if (auto ok = require_positionals(*parsed, kPositionals); !ok) return ok;
  const std::string& in = parsed->positionals[0];
  const std::string& out = parsed->positionals[1];

  // Refused before the input is read, so a slow or missing input never hides the mistake.
  if (!engine::format_from_extension(out))
    return std::unexpected(fmt::format("{}: unknown output format (use .xlsx, .csv, .tsv, .json or .html)", out));

  auto session = open_input(in);
  if (!session) return std::unexpected(std::move(session.error()));
  if (auto ok = select_sheet_arg(*session, option_value(*parsed, "sheet")); !ok) return ok;
  const engine::Document* doc = session->active_document();
  if (!doc) return std::unexpected(engine::command_error_text(engine::CommandError::no_workbook()));

  auto bytes = engine::encode_for_path(*doc->current, out);
  if (!bytes) return std::unexpected(engine::command_error_text(bytes.error()));
  if (auto w = engine::write_file_via_temp(out, *bytes); !w) return std::unexpected(engine::command_error_text(w.error()));
  write_stderr(fmt::format("wrote {} ({} bytes)\n", out, bytes->size()));
  return {};
}

Outcome cmd_eval(Args args) {
  static constexpr std::string_view kValues[] = {"in", "sheet", "cell"};
  static constexpr std::string_view kFlags[] = {"json"};
  static constexpr std::string_view kPositionals[] = {"<formula>"};
  auto parsed = parse_flags(args, kValues, kFlags);
  if (!parsed) return std::unexpected(std::move(parsed.error()));
  if (auto ok = require_positionals(*parsed, kPositionals); !ok) return ok;

  Session session;
  if (const auto in = option_value(*parsed, "in")) {
    auto opened = open_input(*in);
    if (!opened) return std::unexpected(std::move(opened.error()));
    session = std::move(*opened);
  } else {
    session = engine::new_headless_session();
    engine::new_book_document(session);
  }
  if (auto ok = select_sheet_arg(session, option_value(*parsed, "sheet")); !ok) return ok;

  const std::string& given = parsed->positionals[0];
  Json params{{"formula", given.starts_with('=') ? given : "=" + given}};
  if (const auto cell = option_value(*parsed, "cell")) params["cell"] = *cell;
  auto value = run_engine_command(session, "formulas.evaluate", params);
  if (!value) return std::unexpected(std::move(value.error()));

  std::string text = has_flag(*parsed, "json") ? engine::json_compact_text(*value) : result_value_text(*value);
  text.push_back('\n');
  write_stdout(text);
  return {};
}

}  // namespace vorlane::cli
