// cat and the range printer that run's --print shares: aligned columns for a
// terminal, or CSV for other programs.
#include <algorithm>

#include "cli.hpp"
#include "vorlane/core/utf8.hpp"

namespace vorlane::cli {
namespace {

constexpr std::size_t kMaxColumnWidth = 60;

using Grid = std::vector<std::vector<std::string>>;

void append_csv_field(std::string& out, std::string_view text, char sep) {
  if (text.find_first_of(std::string_view{"\"\n\r"}) == std::string_view::npos && text.find(sep) == std::string_view::npos) {
    out.append(text);
    return;
  }
  out.push_back('"');
  for (char c : text) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
}

Grid grid_from(const Json& text_read) {
  Grid grid;
  auto values = text_read.is_object() ? text_read.find("values") : text_read.end();
  if (!text_read.is_object() || values == text_read.end() || !values->is_array()) return grid;
  grid.reserve(values->size());
  for (const Json& row : *values) {
    std::vector<std::string>& cells = grid.emplace_back();
    if (!row.is_array()) continue;
    cells.reserve(row.size());
    for (const Json& entry : row)
      cells.push_back(entry.is_string() ? entry.get_ref<const std::string&>() : result_value_text(entry));
  }
  return grid;
}

std::vector<std::size_t> column_widths(const Grid& grid) {
  std::vector<std::size_t> widths;
  for (const auto& row : grid) {
    if (row.size() > widths.size()) widths.resize(row.size(), 0);
    for (std::size_t c = 0; c < row.size(); ++c)
      widths[c] = std::max(widths[c], std::min(core::utf8::count_code_points(row[c]), kMaxColumnWidth));
  }
  return widths;
}

bool raw_is_number(const Json& raw_values, std::size_t r, std::size_t c) {
  if (!raw_values.is_array() || r >= raw_values.size()) return false;
  const Json& row = raw_values[r];
  return row.is_array() && c < row.size() && row[c].is_number();
}

}  // namespace

Outcome print_range(Session& s, const std::optional<std::string>& range, const std::optional<std::string>& sheet,
                    bool formulas, bool csv) {
  Json params = Json::object();
  if (range) params["range"] = *range;
  // Always a name: "2" means the sheet called 2, never the third sheet.
  if (sheet) params["sheet"] = *sheet;
  auto raw = run_engine_command(s, "sheet.read", params);
  if (!raw) return std::unexpected(std::move(raw.error()));
  params["formatted"] = true;
  params["formulas"] = formulas;
  auto texts = run_engine_command(s, "sheet.read", params);
  if (!texts) return std::unexpected(std::move(texts.error()));

  const Grid grid = grid_from(*texts);
  StdoutBuffer out;
  if (csv) {
    for (const auto& row : grid) {
      for (std::size_t c = 0; c < row.size(); ++c) {
        if (c > 0) out.text().push_back(',');
        append_csv_field(out.text(), row[c], ',');
      }
      out.text().push_back('\n');
      out.maybe_flush();
    }
    return {};
  }

  const Json empty;
  const Json& raw_values = raw->is_object() && raw->contains("values") ? (*raw)["values"] : empty;
  const std::vector<std::size_t> widths = column_widths(grid);
  std::string line;
  for (std::size_t r = 0; r < grid.size(); ++r) {
    line.clear();
    const auto& row = grid[r];
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (c > 0) line.append("  ");
      std::string cell = row[c];
      std::replace_if(cell.begin(), cell.end(), [](char ch) { return ch == '\t' || ch == '\n'; }, ' ');
      const std::size_t len = core::utf8::count_code_points(cell);
      const std::size_t pad = len < widths[c] ? widths[c] - len : 0;
      if (!formulas && raw_is_number(raw_values, r, c)) {
        line.append(pad, ' ');
        line.append(cell);
      } else {
        line.append(cell);
        line.append(pad, ' ');
      }
    }
    out.text().append(core::utf8::trim_end(line));
    out.text().push_back('\n');
    out.maybe_flush();
  }
  return {};
}

Outcome cmd_cat(Args args) {
  static constexpr std::string_view kValues[] = {"range", "sheet"};
  static constexpr std::string_view kFlags[] = {"formulas", "csv"};
  static constexpr std::string_view kPositionals[] = {"<file>"};
  auto parsed = parse_flags(args, kValues, kFlags);
  if (!parsed) return std::unexpected(std::move(parsed.error()));
  if (auto ok = require_positionals(*parsed, kPositionals); !ok) return ok;
  auto session = open_input(parsed->positionals[0]);
  if (!session) return std::unexpected(std::move(session.error()));
  return print_range(*session, option_value(*parsed, "range"), option_value(*parsed, "sheet"),
                     has_flag(*parsed, "formulas"), has_flag(*parsed, "csv"));
}

}  // namespace vorlane::cli
