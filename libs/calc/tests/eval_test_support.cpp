#include "eval_test_support.hpp"

#include <gtest/gtest.h>

#include "vorlane/core/refs.hpp"
#include "vorlane/core/typed_input.hpp"
#include "vorlane/formula/parser.hpp"

namespace vorlane::calc::testing {

namespace {

std::pair<std::uint64_t, core::CellRef> place(const model::Workbook& wb, std::string_view text) {
  std::uint64_t sheet = 0;
  if (auto bang = text.find('!'); bang != std::string_view::npos) {
    sheet = *find_sheet_index(wb, text.substr(0, bang));
    text = text.substr(bang + 1);
  }
  return {sheet, *core::parse_cell_a1(text)};
}

}  // namespace

model::Workbook make_workbook(const Fixture& f) {
  model::Workbook wb = model::workbook_new();
  for (int i = 2; i <= f.sheets; ++i) wb.sheets.push_back(core::make_rc<model::Sheet>(model::sheet_new("Sheet" + std::to_string(i))));
  if (f.setup) f.setup(wb);
  for (const auto& [where, input] : f.cells) {
    auto [s, cell] = place(wb, where);
    if (input.starts_with("=")) {
      auto tree = formula::parse_formula(input);
      EXPECT_TRUE(tree) << input;
      StoredValueHost host(wb);
      core::Value v = eval_formula_value(host, *tree, s, cell.row, cell.col);
      model::Sheet& sh = model::sheet_make_mut(wb.sheets[s]);
      model::Cell c;
      c.formula = core::make_rc<model::Formula>(model::formula_from_text(input));
      if (v.is_array()) {
        const core::Array& a = v.as_array();
        c.value = a.data.front();
        sh.spill_ranges[cell] = {cell, {cell.row + std::uint32_t(a.rows) - 1, cell.col + std::uint32_t(a.cols) - 1}};
        for (std::uint64_t i = 0; i < a.rows; ++i)
          for (std::uint64_t j = 0; j < a.cols; ++j)
            if (i || j) sh.spilled_values[{cell.row + std::uint32_t(i), cell.col + std::uint32_t(j)}] = a.at(i, j);
      } else {
        c.value = std::move(v);
      }
      model::sheet_set_cell(sh, cell.row, cell.col, std::move(c));
    } else {
      model::Sheet& sh = model::sheet_make_mut(wb.sheets[s]);
      model::sheet_set_value(sh, cell.row, cell.col, core::parse_typed_input(input, false).value);
    }
  }
  return wb;
}

std::string show_value(const core::Value& v) {
  switch (v.kind()) {
    case core::ValueKind::Empty:
      return "<empty>";
    case core::ValueKind::Number:
      return core::number_to_text(v.as_number());
    case core::ValueKind::Text:
      return "\"" + std::string(v.as_text()) + "\"";
    case core::ValueKind::Bool:
      return v.as_bool() ? "TRUE" : "FALSE";
    case core::ValueKind::Error:
      return std::string(core::error_literal(v.as_error()));
    case core::ValueKind::Array: {
      const core::Array& a = v.as_array();
      std::string s = "{";
      for (std::uint64_t i = 0; i < a.rows; ++i) {
        if (i) s += ";";
        for (std::uint64_t j = 0; j < a.cols; ++j) {
          if (j) s += ",";
          s += show_value(a.at(i, j));
        }
      }
      return s + "}";
    }
  }
  return "?";
}

std::string show_result(const model::Workbook& wb, const EvalResult& r) {
  if (r.is_value()) return show_value(r.value());
  if (r.is_lambda()) return "<lambda>";
  std::string s;
  for (std::size_t i = 0; i < r.areas().size(); ++i) {
    const Area& a = r.areas()[i];
    if (i) s += ",";
    s += (a.sheet < wb.sheets.size() ? wb.sheets[a.sheet]->name : "?") + "!";
    s += a.range.start == a.range.end ? core::write_cell_a1(a.range.start) : core::write_range_a1(a.range);
  }
  return s;
}

EvalResult eval_text(EvalHost& host, std::string_view formula, std::string_view at, std::uint64_t sheet) {
  auto tree = formula::parse_formula(formula);
  if (!tree) return EvalResult::error(core::CellError::GettingData);
  const core::CellRef c = *core::parse_cell_a1(at);
  EvalContext ctx(host, sheet, c.row, c.col, 1);
  EvalResult r = eval_expr(ctx, *tree);
  EXPECT_EQ(ctx.depth, 1u) << formula;
  EXPECT_TRUE(ctx.bindings.empty()) << formula;
  return r;
}

std::string eval_show(const model::Workbook& wb, std::string_view formula, std::string_view at) {
  StoredValueHost host(wb);
  return show_result(wb, eval_text(host, formula, at));
}

}  // namespace vorlane::calc::testing
