#include "vorlane/engine/params.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "vorlane/core/utf8.hpp"

namespace vorlane::engine {
namespace {

const Json* member(const Json& params, std::string_view key) {
  if (!params.is_object()) return nullptr;
  auto it = params.find(key);
  return it == params.end() ? nullptr : &*it;
}

// A JSON integer that is not negative, whether it was read as unsigned or signed.
std::optional<std::uint64_t> non_negative_integer(const Json& v) {
  if (v.is_number_unsigned()) return v.get<std::uint64_t>();
  if (v.is_number_integer()) {
    const std::int64_t i = v.get<std::int64_t>();
    if (i >= 0) return std::uint64_t(i);
  }
  return std::nullopt;
}

// The text of "range", else of "cell".
std::optional<std::string_view> range_or_cell_text(const Json& params) {
  if (auto r = param_str(params, "range")) return r;
  return param_str(params, "cell");
}

}  // namespace

std::optional<bool> param_bool(const Json& params, std::string_view key) {
  const Json* v = member(params, key);
  if (!v || !v->is_boolean()) return std::nullopt;
  return v->get<bool>();
}

std::optional<double> param_number(const Json& params, std::string_view key) {
  const Json* v = member(params, key);
  if (!v || !v->is_number()) return std::nullopt;
  return v->get<double>();
}

std::optional<std::string_view> param_str(const Json& params, std::string_view key) {
  const Json* v = member(params, key);
  if (!v || !v->is_string()) return std::nullopt;
  return std::string_view(v->get_ref<const std::string&>());
}

std::optional<std::uint32_t> param_u32(const Json& params, std::string_view key) {
  const Json* v = member(params, key);
  if (!v) return std::nullopt;
  auto n = non_negative_integer(*v);
  if (!n) return std::nullopt;
  return std::uint32_t(std::min<std::uint64_t>(*n, std::numeric_limits<std::uint32_t>::max()));
}

SheetPrefixSplit split_sheet_prefix(std::string_view text) {
  const std::size_t bang = text.rfind('!');
  if (bang == std::string_view::npos) return {std::nullopt, text};
  std::string_view part = text.substr(0, bang);
  while (!part.empty() && part.front() == '\'') part.remove_prefix(1);
  while (!part.empty() && part.back() == '\'') part.remove_suffix(1);
  std::string name;
  name.reserve(part.size());
  for (std::size_t i = 0; i < part.size(); ++i) {
    name += part[i];
    if (part[i] == '\'' && i + 1 < part.size() && part[i + 1] == '\'') ++i;
  }
  return {std::move(name), text.substr(bang + 1)};
}

std::optional<std::uint64_t> find_sheet_by_name(const model::Workbook& wb, std::string_view name) noexcept {
  for (std::size_t i = 0; i < wb.sheets.size(); ++i)
    if (core::utf8::eq_ignore_ascii_case(wb.sheets[i]->name, name)) return i;
  return std::nullopt;
}

std::expected<std::uint64_t, CommandError> resolve_sheet_param(const Session& session, const Json& params) {
  const Document* doc = session.active_document();
  if (!doc) return std::unexpected(CommandError::no_workbook());
  const model::Workbook& wb = *doc->current;
  if (const Json* v = member(params, "sheet")) {
    if (v->is_string()) {
      const std::string& name = v->get_ref<const std::string&>();
      if (auto i = find_sheet_by_name(wb, name)) return *i;
      return std::unexpected(invalid_params_error("sheet", fmt::format("no sheet named `{}`", name)));
    }
    if (auto i = non_negative_integer(*v)) {
      if (*i < wb.sheets.size()) return *i;
      return std::unexpected(invalid_params_error("sheet", "no such sheet"));
    }
  }
  if (auto text = range_or_cell_text(params)) {
    SheetPrefixSplit split = split_sheet_prefix(*text);
    if (split.sheet) {
      if (auto i = find_sheet_by_name(wb, *split.sheet)) return *i;
      return std::unexpected(invalid_params_error("range", fmt::format("no sheet named `{}`", *split.sheet)));
    }
  }
  return wb.active_sheet;
}

std::expected<std::optional<core::CellRef>, CommandError> resolve_cell_param(const Session& session,
                                                                             const Json& params,
                                                                             std::string_view key,
                                                                             std::uint64_t sheet) {
  const Json* v = member(params, key);
  if (!v || v->is_null()) return std::optional<core::CellRef>{};
  if (!v->is_string())
    return std::unexpected(
        invalid_params_error("cell", fmt::format("invalid cell reference `{}` for `{}`", v->dump(), key)));
  const std::string& text = v->get_ref<const std::string&>();
  SheetPrefixSplit split = split_sheet_prefix(text);
  const std::optional<core::CellRef> cell = core::parse_cell_a1(split.reference);
  if (!cell)
    return std::unexpected(
        invalid_params_error("cell", fmt::format("invalid cell reference `{}` for `{}`", text, key)));
  if (split.sheet) {
    const Document* doc = session.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const model::Workbook& wb = *doc->current;
    if (sheet >= wb.sheets.size() || !core::utf8::eq_ignore_ascii_case(wb.sheets[sheet]->name, *split.sheet))
      return std::unexpected(invalid_params_error(
          "cell", fmt::format("`{}` for `{}` names a sheet other than the one this command works on", text, key)));
  }
  return std::optional<core::CellRef>(*cell);
}

std::expected<std::optional<core::CellRef>, CommandError> resolve_cell_param_in_active(const Session& session,
                                                                                       const Json& params,
                                                                                       std::string_view key) {
  const Document* doc = session.active_document();
  if (!doc) return std::unexpected(CommandError::no_workbook());
  return resolve_cell_param(session, params, key, doc->current->active_sheet);
}

std::expected<std::vector<core::RangeRef>, CommandError> resolve_range_param(const Session& session,
                                                                             const Json& params) {
  if (auto text = range_or_cell_text(params)) {
    const std::string_view refs = split_sheet_prefix(*text).reference;
    std::vector<core::RangeRef> out;
    std::size_t start = 0;
    for (;;) {
      const std::size_t comma = refs.find(',', start);
      const std::string_view piece =
          refs.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
      auto r = core::parse_range_a1(piece);
      if (!r) return std::unexpected(invalid_params_error("range", fmt::format("not a range: `{}`", piece)));
      out.push_back(*r);
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
    return out;
  }
  const Document* doc = session.active_document();
  if (!doc) return std::unexpected(CommandError::no_workbook());
  return doc->selection.ranges;
}

std::expected<std::reference_wrapper<model::Sheet>, CommandError> sheet_mut_or_error(model::Workbook& wb,
                                                                                     std::uint64_t sheet) {
  if (sheet >= wb.sheets.size()) return std::unexpected(CommandError::failed("no such sheet"));
  return std::ref(model::sheet_make_mut(wb.sheets[sheet]));
}

std::optional<model::AnchorMode> parse_anchor_mode(const Json& params) {
  auto text = param_str(params, "mode");
  if (!text) text = param_str(params, "anchorMode");
  if (!text) return std::nullopt;
  std::string key;
  for (char c : *text) {
    if (c == ' ' || c == '\'' || c == '-' || c == '_') continue;
    key += core::utf8::ascii_lower(c);
  }
  if (key == "moveandsize" || key == "twocell" || key == "moveandsizeandcells") return model::AnchorMode::MoveAndSize;
  if (key == "moveonly" || key == "onecell" || key == "movebutdontsize" || key == "movebutdontsizewithcells")
    return model::AnchorMode::MoveOnly;
  if (key == "absolute" || key == "none" || key == "dontmoveorsize" || key == "dontmoveorsizewithcells")
    return model::AnchorMode::Absolute;
  return std::nullopt;
}

Json value_to_json(const core::Value& v) {
  switch (v.kind()) {
    case core::ValueKind::Empty: return nullptr;
    case core::ValueKind::Number: {
      const double x = v.as_number();
      return std::isfinite(x) ? Json(x) : Json(nullptr);
    }
    case core::ValueKind::Text: return std::string(v.as_text());
    case core::ValueKind::Bool: return v.as_bool();
    case core::ValueKind::Error: return Json{{"error", std::string(core::error_literal(v.as_error()))}};
    case core::ValueKind::Array: {
      const core::Array& a = v.as_array();
      Json rows = Json::array();
      for (std::uint64_t r = 0; r < a.rows; ++r) {
        Json row = Json::array();
        for (std::uint64_t c = 0; c < a.cols; ++c) row.push_back(value_to_json(a.at(r, c)));
        rows.push_back(std::move(row));
      }
      return rows;
    }
  }
  return nullptr;
}

}  // namespace vorlane::engine
