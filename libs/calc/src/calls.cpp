// Function calls: the evaluator's own built-ins by name, and calls into the
// worksheet-function table (with SUM, COUNT and AVERAGE streamed over references).
#include <algorithm>
#include <bit>
#include <cmath>

#include "builtins_internal.hpp"
#include "vorlane/calc/elementwise.hpp"
#include "vorlane/calc/function_context.hpp"
#include "vorlane/calc/lambda.hpp"
#include "vorlane/calc/support.hpp"
#include "vorlane/functions/cell_area.hpp"
#include "vorlane/functions/registry.hpp"

namespace vorlane::calc {

using core::CellError;
using core::Value;
using formula::Expr;

bool arg_omitted(ArgList args, std::size_t index) noexcept {
  return index >= args.size() || args[index].is(formula::ExprKind::Missing);
}

std::expected<double, CellError> number_arg_or(EvalContext& ctx, ArgList args, std::size_t index, double fallback) {
  if (arg_omitted(args, index)) return fallback;
  Value v = eval_operand_value(ctx, args[index]);
  if (v.is_array()) {
    const core::Array& a = v.as_array();
    if (a.data.empty()) return 0.0;
    Value first = a.data.front();
    v = std::move(first);
  }
  return core::value_to_number_1900(v);
}

namespace {

using Args = std::span<const Expr>;

// Reference arguments of the conditional aggregates at least this large may
// be walked over their stored cells instead of being read as an array.
constexpr std::uint64_t kWalkedAreaCells = 1024;
// A row stepped through by a walk costs about as much as this many array
// elements scanned (rows are stored apart, array elements side by side).
constexpr std::uint64_t kWalkRowCost = 4;

// A reference argument of a conditional aggregate, passed unread: the
// function walks its stored cells and looks up the cells it needs.
class AreaCells final : public functions::CellArea {
 public:
  AreaCells(EvalContext& ctx, const Area& area) noexcept : ctx_(ctx), area_(area) {}

  std::uint64_t rows() const override { return area_.range.rows(); }
  std::uint64_t cols() const override { return area_.range.cols(); }

  bool for_each_stored(functions::CellVisitor visit) override {
    const core::CellRef origin = area_.range.start;
    auto at_offset = [&](std::uint32_t r, std::uint32_t c, const Value& v) {
      return visit(r - origin.row, c - origin.col, v);
    };
    return ctx_.host->visit_range_cells(area_.sheet, area_.range, at_offset);
  }

  Value value_at(std::uint64_t row, std::uint64_t col) override {
    if (row >= rows() || col >= cols()) return Value();
    return ctx_.host->cell_value(area_.sheet, area_.range.start.row + std::uint32_t(row),
                                 area_.range.start.col + std::uint32_t(col));
  }

  Value read() override { return range_to_value(ctx_, area_); }

 private:
  EvalContext& ctx_;
  Area area_;
};

// Rows of the store holding at least one cell, from r1 to r2: what a walk of
// any columns of those rows steps through.
std::uint64_t populated_rows(const model::CellStore& store, std::uint32_t r1, std::uint32_t r2) {
  const std::uint32_t k1 = r1 / model::kBandRows, k2 = r2 / model::kBandRows;
  auto bands = store.bands();
  auto it = std::lower_bound(bands.begin(), bands.end(), k1,
                             [](const model::BandSlot& s, std::uint32_t k) { return s.number < k; });
  std::uint64_t n = 0;
  for (; it != bands.end() && it->number <= k2; ++it) {
    std::uint64_t mask = it->band->row_mask();
    if (it->number == k1) mask &= ~std::uint64_t(0) << (r1 % model::kBandRows);
    if (it->number == k2 && r2 % model::kBandRows != model::kBandRows - 1)
      mask &= (std::uint64_t(1) << (r2 % model::kBandRows + 1)) - 1;
    n += std::uint64_t(std::popcount(mask));
  }
  return n;
}

// The area of a one-area reference argument when walking its stored rows is
// clearly cheaper than scanning it as an array: a walk steps row by row
// through every populated row, an array scan through every cell.
std::optional<Area> walkable_area(EvalHost& host, const EvalResult& r) {
  if (!r.is_ref() || r.areas().size() != 1) return std::nullopt;
  const Area& a = r.areas().front();
  if (a.range.cell_count() < kWalkedAreaCells) return std::nullopt;
  const model::Workbook& wb = host.workbook();
  if (a.sheet >= wb.sheets.size()) return std::nullopt;
  const core::RangeRef g = read_rectangle(host, a);
  if (g.cell_count() > kMaxReadCells) return std::nullopt;  // read as an array: #NUM!
  const std::uint64_t rows = populated_rows(wb.sheets[a.sheet]->cells, g.start.row, g.end.row);
  if (rows * kWalkRowCost >= g.cell_count()) return std::nullopt;
  return Area{g, a.sheet};
}

// A reference of several areas as one row of every value, area after area.
Value flatten_areas(EvalContext& ctx, const AreaList& areas) {
  std::vector<Value> all;
  for (std::size_t i = 0; i < areas.size(); ++i) {
    Value v = range_to_value(ctx, areas[i]);
    if (v.is_array()) {
      const core::Array& a = v.as_array();
      all.insert(all.end(), a.data.begin(), a.data.end());
    } else {
      all.push_back(std::move(v));
    }
  }
  if (all.empty()) return Value::array(core::array_row_from_values({Value::error(CellError::Calc)}));
  return Value::array(core::array_row_from_values(std::move(all)));
}

// SUM, COUNT and AVERAGE fold their arguments into two totals without building
// arrays: multi-cell areas are walked by the host over the stored cells only.
EvalResult stream_sum_count(EvalContext& ctx, SumCountMode mode, Args args) {
  SumCount totals;
  std::optional<EvalResult> early;
  const SumCountMode walk_mode = mode == SumCountMode::Count ? SumCountMode::Count : SumCountMode::Sum;
  for (const Expr& arg : args) {
    EvalResult r = eval_nested(ctx, arg);
    if (r.is_ref()) {
      const AreaList& areas = r.areas();
      for (std::size_t i = 0; i < areas.size(); ++i) {
        const Area& a = areas[i];
        if (a.range.start != a.range.end) {
          // A first contribution can come from the host's memory of this run:
          // adding to zero totals gives the same bits as adding cell by cell.
          const bool fresh = totals.sum == 0 && totals.count == 0;
          const ReadKey key{a.sheet, a.range, mode == SumCountMode::Sum     ? ReadKind::Sum
                                              : mode == SumCountMode::Count ? ReadKind::Count
                                                                            : ReadKind::SumCount};
          if (fresh) {
            if (const Value* known = ctx.host->recall(key)) {
              const core::Array& t = known->as_array();
              totals.sum = t.data[0].as_number();
              totals.count = std::uint64_t(t.data[1].as_number());
              if (t.data[2].is_error() && !early) early = EvalResult(t.data[2]);
              continue;
            }
          }
          const std::uint64_t unsettled = ctx.host->unsettled_reads();
          std::optional<CellError> err;
          SumCountVisitor visitor(totals, walk_mode, err);
          if (ctx.host->visit_range(a.sheet, a.range, visitor)) {
            if (err && !early) early = EvalResult::error(*err);
            if (fresh)
              ctx.host->remember(key,
                                 Value::array(core::array_row_from_values(
                                     {Value::number(totals.sum), Value::number(double(totals.count)),
                                      err ? Value::error(*err) : Value()})),
                                 unsettled);
            continue;
          }
        }
        auto ok = sum_count_accumulate(ctx, mode, range_to_value(ctx, a), true, totals);
        if (!ok && !early) early = EvalResult(std::move(ok.error()));
      }
      continue;
    }
    auto ok = sum_count_accumulate(ctx, mode, deref_result(ctx, std::move(r)), false, totals);
    if (!ok && !early) early = EvalResult(std::move(ok.error()));
  }
  if (early) return std::move(*early);
  switch (mode) {
    case SumCountMode::Sum:
      return finish_number(totals.sum);
    case SumCountMode::Count:
      return Value::number(double(totals.count));
    case SumCountMode::Both:
      if (totals.count == 0) return EvalResult::error(CellError::Div0);
      return finish_number(totals.sum / double(totals.count));
  }
  return EvalResult::error(CellError::Value);
}

// An evaluated argument as an implementation receives it.
functions::CallArg call_arg(EvalContext& ctx, EvalResult r) {
  if (r.is_ref() && r.areas().size() >= 2) return {flatten_areas(ctx, r.areas()), true};
  const bool from_ref = r.is_ref();
  return {deref_result(ctx, std::move(r)), from_ref};
}

}  // namespace

EvalResult call_registered(EvalContext& ctx, std::string_view name, Args args) {
  const functions::FunctionSpec* spec = functions::lookup_function(name);
  if (!spec) {
    // A name that calls itself without end stops here, at the level that
    // crosses the nesting limit, with the limit's error.
    if (ctx.depth + 1 > kMaxEvalDepth) return EvalResult::error(CellError::Calc);
    EvalResult f = eval_name(ctx, name);
    if (f.is_lambda()) {
      LambdaRc keep = f.lambda();
      return apply_lambda(ctx, *keep, args);
    }
    return EvalResult::error(CellError::Name);
  }
  if (args.size() < spec->min_args || args.size() > spec->max_args) return EvalResult::error(CellError::Value);
  if (spec->name == "SUM") return stream_sum_count(ctx, SumCountMode::Sum, args);
  if (spec->name == "COUNT") return stream_sum_count(ctx, SumCountMode::Count, args);
  if (spec->name == "AVERAGE") return stream_sum_count(ctx, SumCountMode::Both, args);

  std::vector<functions::CallArg> call_args;
  call_args.reserve(args.size());
  std::optional<Area> criteria;
  const bool reshape = (spec->name == "SUMIF" || spec->name == "AVERAGEIF") && args.size() == 3;
  std::optional<std::pair<std::uint64_t, std::uint64_t>> shape;
  // The conditional aggregates may walk their large reference arguments.
  const bool walks = functions::accepts_cell_area(*spec, 0);
  std::vector<std::optional<AreaCells>> cells(walks ? args.size() : 0);
  std::vector<functions::CellArea*> cells_at(walks ? args.size() : 0, nullptr);
  for (std::size_t j = 0; j < args.size(); ++j) {
    EvalResult r = eval_nested(ctx, args[j]);
    if (spec->category == functions::FunctionCategory::Database && j == 2 && r.is_ref() && r.areas().size() == 1)
      criteria = r.areas().front();
    if (reshape && j == 0) {
      if (r.is_ref() && r.areas().size() == 1)
        shape = std::pair{r.areas().front().range.rows(), r.areas().front().range.cols()};
      else if (r.is_value() && r.value().is_array())
        shape = std::pair{std::min<std::uint64_t>(r.value().as_array().rows, UINT32_MAX),
                          std::min<std::uint64_t>(r.value().as_array().cols, UINT32_MAX)};
      else if (r.is_value())
        shape = std::pair{1, 1};
    }
    if (reshape && j == 2 && shape && r.is_ref() && r.areas().size() == 1) {
      // The sum range takes the criteria range's shape from its top-left cell.
      Area a = r.areas().front();
      const std::uint64_t last_row = std::min<std::uint64_t>(a.range.start.row + (shape->first - 1), core::kMaxRow);
      const std::uint64_t last_col = std::min<std::uint64_t>(a.range.start.col + (shape->second - 1), core::kMaxCol);
      a.range = {{std::min<std::uint32_t>(a.range.start.row, std::uint32_t(last_row)),
                  std::min<std::uint32_t>(a.range.start.col, std::uint32_t(last_col))},
                 {std::max<std::uint32_t>(a.range.start.row, std::uint32_t(last_row)),
                  std::max<std::uint32_t>(a.range.start.col, std::uint32_t(last_col))}};
      r = EvalResult(a);
    }
    if (walks && functions::accepts_cell_area(*spec, j)) {
      if (auto area = walkable_area(*ctx.host, r)) {
        cells[j].emplace(ctx, *area);
        cells_at[j] = &*cells[j];
        call_args.push_back({Value(), true});
        continue;
      }
    }
    call_args.push_back(call_arg(ctx, std::move(r)));
  }
  CallContext fctx(ctx, criteria, cells_at);
  return functions::call_function(*spec, call_args, fctx);
}

EvalResult call_expr(EvalContext& ctx, std::string_view name, Args args) {
  // By length, then by name: no case folding and no table lookup for built-ins.
  switch (name.size()) {
    case 2:
      if (name == "IF") return builtin_if(ctx, args);
      break;
    case 3:
      if (name == "IFS") return builtin_ifs(ctx, args);
      if (name == "ROW") return builtin_row_column(ctx, args, true);
      if (name == "LET") return builtin_let(ctx, args);
      if (name == "MAP") return builtin_map(ctx, args);
      if (name == "NOW") ctx.host->dynamic_ref_hook();
      break;
    case 4:
      if (name == "IFNA") return builtin_iferror(ctx, args, true);
      if (name == "ROWS") return builtin_rows_columns(ctx, args, true);
      if (name == "CELL") return builtin_cell(ctx, args);
      if (name == "TEXT") return builtin_text(ctx, args);
      if (name == "SCAN") return builtin_reduce(ctx, args, true);
      if (name == "RAND") ctx.host->dynamic_ref_hook();
      break;
    case 5:
      if (name == "AREAS") return builtin_areas(ctx, args);
      if (name == "ISREF") return builtin_isref(ctx, args);
      if (name == "SHEET") return builtin_sheet(ctx, args);
      if (name == "INDEX") return builtin_index(ctx, args);
      if (name == "BYROW") return builtin_by(ctx, args, true);
      if (name == "BYCOL") return builtin_by(ctx, args, false);
      if (name == "TODAY") ctx.host->dynamic_ref_hook();
      break;
    case 6:
      if (name == "CHOOSE") return builtin_choose(ctx, args);
      if (name == "SWITCH") return builtin_switch(ctx, args);
      if (name == "COLUMN") return builtin_row_column(ctx, args, false);
      if (name == "SHEETS") return builtin_sheets(ctx, args);
      if (name == "OFFSET") return eval_offset(ctx, args);
      if (name == "LAMBDA") return builtin_lambda(ctx, args);
      if (name == "REDUCE") return builtin_reduce(ctx, args, false);
      break;
    case 7:
      if (name == "IFERROR") return builtin_iferror(ctx, args, false);
      if (name == "COLUMNS") return builtin_rows_columns(ctx, args, false);
      if (name == "XLOOKUP") return eval_xlookup(ctx, args);
      if (name == "GROUPBY") return builtin_grouping(ctx, name, args, 2);
      if (name == "PIVOTBY") return builtin_grouping(ctx, name, args, 3);
      break;
    case 8:
      if (name == "INDIRECT") return builtin_indirect(ctx, args);
      if (name == "SUBTOTAL") return builtin_subtotal(ctx, args);
      break;
    case 9:
      if (name == "ISFORMULA") return builtin_formula_info(ctx, args, false);
      if (name == "TRIMRANGE") return builtin_trimrange(ctx, args);
      if (name == "AGGREGATE") return builtin_aggregate(ctx, args);
      if (name == "ISOMITTED") return builtin_isomitted(ctx, args);
      if (name == "MAKEARRAY") return builtin_makearray(ctx, args);
      if (name == "RANDARRAY") ctx.host->dynamic_ref_hook();
      break;
    case 11:
      if (name == "FORMULATEXT") return builtin_formula_info(ctx, args, true);
      if (name == "RANDBETWEEN") ctx.host->dynamic_ref_hook();
      break;
    default:
      break;
  }
  return call_registered(ctx, name, args);
}

}  // namespace vorlane::calc
