#include "vorlane/functions/database.hpp"

#include <cmath>

#include "vorlane/core/typed_input.hpp"
#include "vorlane/core/utf8.hpp"

namespace vorlane::functions {

using core::CellError;
using core::Value;
namespace utf8 = core::utf8;

namespace {

bool equal_ignore_case(std::string_view a, std::string_view b) {
  return a == b || core::compare_text_ignore_case(a, b) == core::Ordering::Equal;
}

// A text criteria cell: operators, numbers, booleans, error literals and
// patterns ending in "*" are read as written; any other text matches the
// values that begin with it.
Criterion cell_criterion(const Value& cell) {
  const Value& v = scalar_of(cell);
  if (!v.is_text()) {
    Criterion c;
    switch (v.kind()) {
      case core::ValueKind::Number: c.operand = v.as_number(); break;
      case core::ValueKind::Bool: c.operand = v.as_bool(); break;
      case core::ValueKind::Error: c.operand = v.as_error(); break;
      default: c.operand = 0.0; break;
    }
    return c;
  }
  std::string_view t = v.as_text();
  bool as_written = (!t.empty() && (t[0] == '>' || t[0] == '<' || t[0] == '=')) ||
                    core::parse_typed_number(utf8::trim(t), false).has_value() ||
                    utf8::eq_ignore_ascii_case(t, "true") || utf8::eq_ignore_ascii_case(t, "false") ||
                    core::parse_error_literal(t).has_value() || (!t.empty() && t.back() == '*');
  if (as_written) return parse_criterion_text(t);
  std::string with_star(t);
  with_star.push_back('*');
  return parse_criterion_text(with_star);
}

std::optional<std::uint64_t> header_field(const core::Array& db, const Value& header) {
  if (header.is_text()) return db_find_field(db, header.as_text());
  if (header.is_number()) return db_find_field(db, core::number_to_text(header.as_number()));
  return std::nullopt;
}

}  // namespace

std::optional<std::uint64_t> db_find_field(const core::Array& db, std::string_view text) {
  std::string_view wanted = utf8::trim(text);
  if (db.rows == 0 || db.cols == 0) return std::nullopt;
  for (std::uint64_t c = 0; c < db.cols && c < db.data.size(); ++c) {
    const Value& h = db.data[c];
    if (h.is_text() && equal_ignore_case(utf8::trim(h.as_text()), wanted)) return c;
    if (h.is_number() && core::number_to_text(h.as_number()) == wanted) return c;
  }
  return std::nullopt;
}

FnExpected<DbQuery> db_query(std::span<const CallArg> args, FunctionContext& ctx) {
  if (args.size() < 3) return std::unexpected(CellError::Value);
  if (args[0].value.is_error()) return std::unexpected(args[0].value.as_error());
  if (args[2].value.is_error()) return std::unexpected(args[2].value.as_error());
  DbQuery q;
  q.database = value_as_array(args[0].value);
  core::Rc<core::Array> criteria_block = value_as_array(args[2].value);
  const core::Array& db = *q.database;
  const core::Array& crit = *criteria_block;

  const Value& field = args[1].value.is_array() ? core::value_top_left_clone(args[1].value) : args[1].value;
  switch (field.kind()) {
    case core::ValueKind::Empty: break;
    case core::ValueKind::Number: {
      double n = std::trunc(field.as_number());
      if (!(n >= 1) || n > static_cast<double>(db.cols)) return std::unexpected(CellError::Value);
      q.field = static_cast<std::uint64_t>(n) - 1;
      break;
    }
    case core::ValueKind::Text:
      q.field = db_find_field(db, field.as_text());
      if (!q.field) return std::unexpected(CellError::Value);
      break;
    case core::ValueKind::Error: return std::unexpected(field.as_error());
    default: return std::unexpected(CellError::Value);
  }

  std::vector<DbCriteriaRow> rows;
  for (std::uint64_t r = 1; r < crit.rows; ++r) {
    DbCriteriaRow row{r, {}};
    for (std::uint64_t c = 0; c < crit.cols; ++c) {
      std::uint64_t idx = r * crit.cols + c;
      if (idx >= crit.data.size() || crit.data[idx].is_empty()) continue;
      std::optional<std::uint64_t> found;
      if (c < crit.data.size()) found = header_field(db, crit.data[c]);
      row.cells.push_back(DbCriterionCell{found, c, cell_criterion(crit.data[idx])});
    }
    rows.push_back(std::move(row));
  }
  q.rows = db_matching_rows(crit.rows <= 1, rows, db, ctx, 1, db.rows);
  return q;
}

FnExpected<std::vector<double>> db_field_numbers(std::span<const CallArg> args, FunctionContext& ctx) {
  auto q = db_query(args, ctx);
  if (!q) return std::unexpected(q.error());
  if (!q->field) return std::unexpected(CellError::Value);
  const core::Array& db = *q->database;
  std::vector<double> out;
  out.reserve(q->rows.size());
  for (std::uint64_t r : q->rows) {
    std::uint64_t idx = r * db.cols + *q->field;
    if (idx < db.data.size() && db.data[idx].is_number()) out.push_back(db.data[idx].as_number());
  }
  return out;
}

}  // namespace vorlane::functions
