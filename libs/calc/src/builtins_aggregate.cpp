// SUBTOTAL and AGGREGATE, which look at the cells behind their references
// (hidden and filtered rows, nested totals); TEXT; and GROUPBY and PIVOTBY,
// whose function argument may be a bare function name.
#include <cmath>

#include "builtins_internal.hpp"
#include "vorlane/calc/elementwise.hpp"
#include "vorlane/calc/lambda.hpp"
#include "vorlane/core/utf8.hpp"
#include "vorlane/functions/aggregate.hpp"
#include "vorlane/model/cell_store.hpp"
#include "vorlane/model/geometry.hpp"

namespace vorlane::calc {

using core::CellError;
using core::RangeRef;
using core::Value;

namespace {

struct Collect {
  bool skip_hidden = false;
  bool skip_filtered = false;
  bool skip_nested = false;
  bool skip_errors = false;
};

// Reads per chunk of rows are bounded so a wide area never builds one huge array.
constexpr std::uint64_t kChunkCells = 1 << 16;

// Whether the text holds the upper-case word in any ASCII letter case.
bool holds_ignoring_case(std::string_view text, std::string_view word) noexcept {
  if (word.size() > text.size()) return false;
  for (std::size_t i = 0; i + word.size() <= text.size(); ++i) {
    std::size_t k = 0;
    while (k < word.size() && core::utf8::ascii_upper(text[i + k]) == word[k]) ++k;
    if (k == word.size()) return true;
  }
  return false;
}

bool nested_total(const model::Cell& cell) {
  if (!cell.formula) return false;
  const std::string_view text = cell.formula->text;
  return holds_ignoring_case(text, "SUBTOTAL(") || holds_ignoring_case(text, "AGGREGATE(");
}

class Collector {
 public:
  Collector(EvalContext& ctx, Collect how) : ctx_(ctx), how_(how) {}

  void add(const Value& v) {
    // Blanks count for nothing in any aggregation.
    if (v.is_empty() || (how_.skip_errors && v.is_error())) return;
    values_.push_back(v);
  }

  // False when the argument is a lambda: the whole call is then #VALUE!.
  bool add_argument(const formula::Expr& arg) {
    EvalResult r = eval_nested(ctx_, arg);
    if (r.is_lambda()) return false;
    if (r.is_ref()) {
      r.areas().for_each([&](const Area& a) { add_area(a); });
      return true;
    }
    const Value& v = r.value();
    if (v.is_array()) {
      for (const Value& e : v.as_array().data) add(e);
    } else if (!v.is_empty()) {
      values_.push_back(v);  // a direct value counts whatever the switches say
    }
    return true;
  }

  std::vector<Value>& values() { return values_; }

 private:
  EvalContext& ctx_;
  Collect how_;
  std::vector<Value> values_;
  std::vector<std::uint8_t> skip_;  // per chunk: cells holding nested totals

  void add_area(const Area& area) {
    EvalHost& host = *ctx_.host;
    const model::Workbook& wb = host.workbook();
    // Cells of a missing or empty sheet are all blank and add nothing.
    if (area.sheet >= wb.sheets.size()) return;
    const model::Sheet& sheet = *wb.sheets[area.sheet];
    auto used = host.used_range(area.sheet);
    if (!used) return;
    RangeRef g = area.range;
    g.end.row = std::min(std::max(used->end.row, g.start.row), area.range.end.row);
    g.end.col = std::min(std::max(used->end.col, g.start.col), area.range.end.col);
    const std::uint64_t chunk_rows = std::max<std::uint64_t>(1, kChunkCells / g.cols());
    std::uint64_t row = g.start.row;
    const std::uint64_t end = g.end.row;
    while (row <= end) {
      if (row_skipped(sheet, std::uint32_t(row))) {
        ++row;
        continue;
      }
      const std::uint64_t last = std::min({end, row + chunk_rows - 1, next_skipped(sheet, row, end) - 1});
      add_rows(area.sheet, sheet, {{std::uint32_t(row), g.start.col}, {std::uint32_t(last), g.end.col}});
      row = last + 1;
    }
  }

  bool row_skipped(const model::Sheet& sheet, std::uint32_t row) const {
    if (how_.skip_hidden) return model::sheet_row_hidden(sheet, row);
    if (how_.skip_filtered) return model::row_filtered_out(sheet, row);
    return false;
  }

  // The first skipped row after `row`, or end + 1; only hidden rows have records that matter.
  std::uint64_t next_skipped(const model::Sheet& sheet, std::uint64_t row, std::uint64_t end) const {
    if (!how_.skip_hidden && !how_.skip_filtered) return end + 1;
    for (auto it = sheet.rows.upper_bound(std::uint32_t(row)); it != sheet.rows.end() && it->first <= end; ++it)
      if (it->second.hidden && row_skipped(sheet, it->first)) return it->first;
    return end + 1;
  }

  void add_rows(std::uint64_t sheet_index, const model::Sheet& sheet, const RangeRef& g) {
    bool nested = false;
    if (how_.skip_nested) {
      const std::uint64_t cols = g.cols();
      model::cell_store_for_each_in(sheet.cells, g, [&](std::uint32_t r, std::uint32_t c, const model::Cell& cell) {
        if (!nested_total(cell)) return true;
        if (!nested) skip_.assign(g.cell_count(), 0);
        nested = true;
        skip_[std::size_t(r - g.start.row) * cols + (c - g.start.col)] = 1;
        return true;
      });
    }
    if (!nested) {
      for (const Value& v : ctx_.host->range_values(sheet_index, g)) add(v);
      return;
    }
    // Cells holding nested totals are never read, so a total inside its own
    // range is no circular reference.
    std::size_t i = 0;
    for (std::uint64_t r = g.start.row; r <= g.end.row; ++r)
      for (std::uint64_t c = g.start.col; c <= g.end.col; ++c, ++i)
        if (!skip_[i]) add(ctx_.host->cell_value(sheet_index, std::uint32_t(r), std::uint32_t(c)));
  }
};

// The function number or options argument: truncated and clamped to 0..4294967295.
std::expected<std::uint32_t, CellError> code_arg(EvalContext& ctx, ArgList args, std::size_t index) {
  auto n = number_arg_or(ctx, args, index, 0);
  if (!n) return std::unexpected(n.error());
  const double t = std::trunc(*n);
  if (!(t > 0)) return 0;
  if (t >= 4294967295.0) return 4294967295u;
  return std::uint32_t(t);
}

}  // namespace

EvalResult builtin_subtotal(EvalContext& ctx, ArgList args) {
  if (args.size() < 2) return EvalResult::error(CellError::Value);
  auto n = code_arg(ctx, args, 0);
  if (!n) return EvalResult::error(n.error());
  const std::uint32_t code = *n >= 101 ? *n - 100 : *n;
  if (code < 1 || code > 11) return EvalResult::error(CellError::Value);
  Collect how;
  how.skip_hidden = *n >= 101;
  how.skip_filtered = !how.skip_hidden;
  how.skip_nested = true;
  Collector c(ctx, how);
  for (std::size_t i = 1; i < args.size(); ++i)
    if (!c.add_argument(args[i])) return EvalResult::error(CellError::Value);
  return functions::subtotal_by_code(code, c.values());
}

EvalResult builtin_aggregate(EvalContext& ctx, ArgList args) {
  if (args.size() < 3) return EvalResult::error(CellError::Value);
  auto n = code_arg(ctx, args, 0);
  if (!n) return EvalResult::error(n.error());
  if (*n < 1 || *n > 19) return EvalResult::error(CellError::Value);
  auto options = code_arg(ctx, args, 1);
  if (!options) return EvalResult::error(options.error());
  const std::uint32_t o = *options;
  Collect how;
  how.skip_hidden = o == 1 || o == 3 || o == 5 || o == 7;
  how.skip_errors = o == 2 || o == 3 || o == 6 || o == 7;
  how.skip_nested = o < 4;
  Collector c(ctx, how);
  if (*n >= 14 && args.size() >= 4) {
    const Value k = eval_operand_value(ctx, args[3]);
    if (!c.add_argument(args[2])) return EvalResult::error(CellError::Value);
    return functions::aggregate_by_code(*n, c.values(), &k);
  }
  for (std::size_t i = 2; i < args.size(); ++i)
    if (!c.add_argument(args[i])) return EvalResult::error(CellError::Value);
  return functions::subtotal_by_code(*n, c.values());
}

EvalResult builtin_text(EvalContext& ctx, ArgList args) {
  if (args.size() != 2) return EvalResult::error(CellError::Value);
  Value v = eval_operand_value(ctx, args[0]);
  Value f = eval_operand_value(ctx, args[1]);
  return text_elementwise(v, f, ctx.host->date1904());
}

EvalResult builtin_grouping(EvalContext& ctx, std::string_view name, ArgList args, std::size_t function_position) {
  if (function_position < args.size()) {
    if (auto fname = registry_function_name(ctx, args[function_position])) {
      // The grouping function reads a text function argument as the name of its aggregation.
      std::vector<formula::Expr> copy;
      copy.reserve(args.size());
      for (const formula::Expr& a : args) copy.push_back(formula::clone_expr(a));
      copy[function_position] = formula::Expr::text(*fname);
      return call_registered(ctx, name, copy);
    }
  }
  return call_registered(ctx, name, args);
}

}  // namespace vorlane::calc
