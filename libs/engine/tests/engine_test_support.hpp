#pragma once
// Shared fixtures of the command-system tests: a session with a new book,
// direct cell writes, and small commands registered at run time.
#include <string>

#include <fmt/format.h>
#include <string_view>

#include "vorlane/core/value.hpp"
#include "vorlane/engine/body.hpp"
#include "vorlane/engine/dispatch.hpp"
#include "vorlane/engine/params.hpp"
#include "vorlane/engine/registry.hpp"
#include "vorlane/engine/session.hpp"
#include "vorlane/model/cell.hpp"

namespace enginetest {

namespace eng = vorlane::engine;
namespace mdl = vorlane::model;
namespace cr = vorlane::core;

// A session with one new book ("Book1", one sheet) active.
inline eng::Session session_with_book(std::uint32_t sheets = 1) {
  eng::Session s;
  s.options.sheets_in_new_workbook = sheets;
  eng::new_book_document(s);
  return s;
}

inline eng::Document& doc(eng::Session& s) { return *s.active_document(); }

// Writes straight into the active document's current snapshot (outside the
// command system): for setting up fixtures.
inline mdl::Sheet& fixture_sheet(eng::Session& s, std::size_t index = 0) {
  mdl::Workbook& wb = doc(s).current.make_mut();
  doc(s).saved = doc(s).current;
  return mdl::sheet_make_mut(wb.sheets[index]);
}

inline void put(mdl::Sheet& sheet, std::string_view a1, cr::Value v, mdl::StyleId style = 0) {
  const auto c = *cr::parse_cell_a1(a1);
  mdl::Cell cell;
  cell.value = std::move(v);
  cell.style = style;
  mdl::sheet_set_cell(sheet, c.row, c.col, std::move(cell));
}

inline void put_formula(mdl::Sheet& sheet, std::string_view a1, std::string_view text, cr::Value cached = {}) {
  const auto c = *cr::parse_cell_a1(a1);
  mdl::Cell cell;
  cell.value = std::move(cached);
  cell.formula = cr::make_rc<mdl::Formula>(mdl::formula_from_text(text));
  mdl::sheet_set_cell(sheet, c.row, c.col, std::move(cell));
}

inline cr::Value num(double x) { return cr::Value::number(x); }
inline cr::Value txt(std::string_view s) { return cr::Value::text(s); }

// The value of a JSON parameter as a cell: strings starting with "=" are formulas.
inline mdl::Cell cell_from_json(const eng::Json& v) {
  mdl::Cell cell;
  if (v.is_number()) cell.value = cr::Value::number(v.get<double>());
  else if (v.is_boolean()) cell.value = cr::Value::boolean(v.get<bool>());
  else if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    if (s.starts_with('=')) cell.formula = cr::make_rc<mdl::Formula>(mdl::formula_from_text(s));
    else cell.value = cr::Value::text(s);
  }
  return cell;
}

// test.setCell {cell, value, sheet?}: a minimal edit through the body pipeline.
inline eng::CommandResult handle_test_set_cell(eng::Session& s, const eng::Json& params) {
  auto sheet = eng::resolve_sheet_param(s, params);
  if (!sheet) return std::unexpected(sheet.error());
  auto cell = eng::resolve_cell_param(s, params, "cell", *sheet);
  if (!cell) return std::unexpected(cell.error());
  if (!*cell) return std::unexpected(eng::invalid_params_error("test.setCell", "missing `cell`"));
  const cr::CellRef at = **cell;
  const eng::Json value = params.is_object() && params.contains("value") ? params["value"] : eng::Json();
  return eng::run_command_body(s, [&](eng::EditContext& ctx) -> eng::CommandResult {
    auto w = eng::sheet_mut_or_error(ctx.workbook, *sheet);
    if (!w) return std::unexpected(w.error());
    mdl::Cell c = cell_from_json(value);
    c.style = mdl::sheet_cell_style(w->get(), at.row, at.col);
    mdl::sheet_set_cell(w->get(), at.row, at.col, std::move(c));
    ctx.changed.push_back({*sheet, at.row, at.col});
    return eng::Json(nullptr);
  });
}

// test.touch: an undoable command whose handler leaves the snapshot alone.
inline eng::CommandResult handle_test_touch(eng::Session&, const eng::Json&) { return eng::Json(nullptr); }

// test.failAfterEdit: writes its copy, then fails.
inline eng::CommandResult handle_test_fail(eng::Session& s, const eng::Json&) {
  return eng::run_command_body(s, [&](eng::EditContext& ctx) -> eng::CommandResult {
    mdl::sheet_set_value(mdl::sheet_make_mut(ctx.workbook.sheets[0]), 0, 0, cr::Value::number(99));
    ctx.changed.push_back({0, 0, 0});
    return std::unexpected(eng::CommandError::failed("refused on purpose"));
  });
}

// test.throw: an edit step that throws after changing the document directly.
inline eng::CommandResult handle_test_throw(eng::Session& s, const eng::Json&) {
  s.active_document()->selection = eng::single_cell_selection(9, 9);
  return eng::run_command_body(s, [&](eng::EditContext&) -> eng::CommandResult { throw std::runtime_error("boom"); });
}

// test.log: logged, needs no document.
inline eng::CommandResult handle_test_log(eng::Session&, const eng::Json& params) { return params; }

inline void register_test_commands() {
  static const bool once = [] {
    static constexpr std::string_view kNoMenu[] = {"Test"};
    eng::register_runtime_command({std::nullopt, "test.setCell", "Set Test Cell\u2026", kNoMenu, "{cell, value}",
                                   eng::available_with_workbook, handle_test_set_cell, true, true});
    eng::register_runtime_command({std::nullopt, "test.touch", "Touch", {}, "{}", eng::available_with_workbook,
                                   handle_test_touch, true, true});
    eng::register_runtime_command({std::nullopt, "test.failAfterEdit", "Fail", {}, "{}",
                                   eng::available_with_workbook, handle_test_fail, true, true});
    eng::register_runtime_command({std::nullopt, "test.throw", "Throw", {}, "{}", eng::available_with_workbook,
                                   handle_test_throw, true, true});
    eng::register_runtime_command(
        {std::nullopt, "test.log", "Log", {}, "{}", eng::available_always, handle_test_log, true, false});
    return true;
  }();
  (void)once;
}

inline eng::Json set_cell(std::string_view cell, eng::Json value) {
  return eng::Json{{"cell", std::string(cell)}, {"value", std::move(value)}};
}

}  // namespace enginetest
