// Function calls: the evaluator's own built-ins by name, and calls into the
// worksheet-function table (with SUM, COUNT and AVERAGE streamed over references).
#include <cmath>

#include "vorlane/calc/elementwise.hpp"
#include "vorlane/calc/function_context.hpp"
#include "vorlane/calc/lambda.hpp"
#include "vorlane/calc/support.hpp"
#include "vorlane/calc/trim.hpp"
#include "vorlane/functions/registry.hpp"

namespace vorlane::calc {

using core::CellError;
using core::Value;
using formula::Expr;

namespace {

using Args = std::span<const Expr>;

EvalResult builtin_lambda(EvalContext& ctx, Args args) {
  if (args.empty()) return EvalResult::error(CellError::Value);
  Lambda f;
  f.params.reserve(args.size() - 1);
  for (std::size_t i = 0; i + 1 < args.size(); ++i) {
    const auto* n = args[i].get_if<Expr::Name>();
    if (!n) return EvalResult::error(CellError::Value);
    std::string_view p = n->text;
    while (!p.empty() && p.front() == '[') p.remove_prefix(1);
    while (!p.empty() && p.back() == ']') p.remove_suffix(1);
    f.params.emplace_back(p);
  }
  f.captured = ctx.bindings;
  f.body = formula::clone_expr(args.back());
  return core::make_rc<Lambda>(std::move(f));
}

EvalResult builtin_let(EvalContext& ctx, Args args) {
  if (args.size() < 3 || args.size() % 2 == 0) return EvalResult::error(CellError::Value);
  const std::size_t mark = ctx.bindings.size();
  for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
    const auto* n = args[i].get_if<Expr::Name>();
    if (!n) {
      ctx.bindings.resize(mark);
      return EvalResult::error(CellError::Value);
    }
    EvalResult v = eval_nested(ctx, args[i + 1]);
    ctx.bindings.push_back(Binding{n->text, std::move(v)});
  }
  EvalResult r = eval_nested(ctx, args.back());
  ctx.bindings.resize(mark);
  return r;
}

EvalResult builtin_isomitted(EvalContext& ctx, Args args) {
  if (args.empty()) return Value::boolean(false);
  const auto* n = args[0].get_if<Expr::Name>();
  if (!n) return Value::boolean(false);
  const Binding* b = find_binding(ctx.bindings, n->text);
  return Value::boolean(b && b->value.is_value() && b->value.value().is_empty());
}

EvalResult builtin_text(EvalContext& ctx, Args args) {
  if (args.size() != 2) return EvalResult::error(CellError::Value);
  Value v = eval_operand_value(ctx, args[0]);
  Value f = eval_operand_value(ctx, args[1]);
  return text_elementwise(v, f, ctx.host->date1904());
}

EvalResult builtin_trimrange(EvalContext& ctx, Args args) {
  if (args.empty() || args.size() > 3) return EvalResult::error(CellError::Value);
  auto rows = trim_flags_arg(ctx, args, 1);
  if (!rows) return EvalResult::error(rows.error());
  auto cols = trim_flags_arg(ctx, args, 2);
  if (!cols) return EvalResult::error(cols.error());
  EvalResult operand = eval_nested(ctx, args[0]);
  auto r = trim_range(*ctx.host, std::move(operand), {rows->first, rows->second, cols->first, cols->second});
  if (!r) return EvalResult::error(r.error());
  return std::move(*r);
}

EvalResult builtin_sheet(EvalContext& ctx, Args args) {
  const model::Workbook& wb = ctx.host->workbook();
  if (args.empty()) return Value::number(double(ctx.sheet + 1));
  EvalResult v = eval_nested(ctx, args[0]);
  if (v.is_ref()) {
    std::optional<Area> first;
    if (!v.areas().empty()) first = v.areas().front();
    return sheet_number_of_area(first, EvalResult::error(CellError::Ref));
  }
  if (v.is_value() && v.value().is_text()) {
    auto s = find_sheet_index(wb, v.value().as_text());
    if (!s) return EvalResult::error(CellError::NA);
    return Value::number(double(*s + 1));
  }
  return EvalResult::error(CellError::NA);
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

}  // namespace

EvalResult call_registered(EvalContext& ctx, std::string_view name, Args args) {
  const functions::FunctionSpec* spec = functions::lookup_function(name);
  if (!spec) {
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
      Area a = r.areas().front();
      const std::uint64_t last_row = std::min<std::uint64_t>(a.range.start.row + (shape->first - 1), core::kMaxRow);
      const std::uint64_t last_col = std::min<std::uint64_t>(a.range.start.col + (shape->second - 1), core::kMaxCol);
      a.range = {{std::min<std::uint32_t>(a.range.start.row, std::uint32_t(last_row)),
                  std::min<std::uint32_t>(a.range.start.col, std::uint32_t(last_col))},
                 {std::max<std::uint32_t>(a.range.start.row, std::uint32_t(last_row)),
                  std::max<std::uint32_t>(a.range.start.col, std::uint32_t(last_col))}};
      r = EvalResult(a);
    }
    if (r.is_ref() && r.areas().size() >= 2) {
      call_args.push_back({flatten_areas(ctx, r.areas()), true});
      continue;
    }
    const bool from_ref = r.is_ref();
    call_args.push_back({deref_result(ctx, std::move(r)), from_ref});
  }
  CallContext fctx(ctx, criteria);
  return functions::call_function(*spec, call_args, fctx);
}

EvalResult call_expr(EvalContext& ctx, std::string_view name, Args args) {
  switch (name.size()) {
    case 3:
      if (name == "LET") return builtin_let(ctx, args);
      if (name == "NOW") ctx.host->dynamic_ref_hook();
      break;
    case 4:
      if (name == "TEXT") return builtin_text(ctx, args);
      if (name == "RAND") ctx.host->dynamic_ref_hook();
      break;
    case 5:
      if (name == "SHEET") return builtin_sheet(ctx, args);
      if (name == "TODAY") ctx.host->dynamic_ref_hook();
      break;
    case 6:
      if (name == "LAMBDA") return builtin_lambda(ctx, args);
      break;
    case 9:
      if (name == "TRIMRANGE") return builtin_trimrange(ctx, args);
      if (name == "ISOMITTED") return builtin_isomitted(ctx, args);
      if (name == "RANDARRAY") ctx.host->dynamic_ref_hook();
      break;
    case 11:
      if (name == "RANDBETWEEN") ctx.host->dynamic_ref_hook();
      break;
    default:
      break;
  }
  return call_registered(ctx, name, args);
}

}  // namespace vorlane::calc
