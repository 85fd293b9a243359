// OFFSET and XLOOKUP as references: SUM(OFFSET(...)) or a range consumer fed
// by XLOOKUP reads only the cells the result covers.
#include <cmath>
#include <limits>

#include "builtins_internal.hpp"
#include "vorlane/calc/function_context.hpp"
#include "vorlane/core/numtext.hpp"
#include "vorlane/functions/registry.hpp"

namespace vorlane::calc {

using core::CellError;
using core::RangeRef;
using core::Value;

namespace {

std::int64_t add_saturating(std::int64_t a, std::int64_t b) noexcept {
  std::int64_t r = 0;
  if (!__builtin_add_overflow(a, b, &r)) return r;
  return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

// The span of `size` lines from `top`: downwards for a positive size, upwards
// (ending at `top`) for a negative one.
std::pair<std::int64_t, std::int64_t> span_from(std::int64_t top, std::int64_t size) noexcept {
  if (size > 0) return {top, add_saturating(top, size - 1)};
  return {add_saturating(top, size + 1), top};
}

}  // namespace

EvalResult eval_offset(EvalContext& ctx, ArgList args) {
  ctx.host->dynamic_ref_hook();
  if (args.size() < 3 || args.size() > 5) return EvalResult::error(CellError::Value);
  EvalResult base = eval_nested(ctx, args[0]);
  if (base.is_error()) return base;
  if (!base.is_ref() || base.areas().size() != 1) return EvalResult::error(CellError::Value);
  const Area a = base.areas().front();
  const RangeRef& g = a.range;
  std::int64_t n[4];
  const double fallback[4] = {0, 0, double(g.rows()), double(g.cols())};
  for (std::size_t i = 0; i < 4; ++i) {
    auto x = number_arg_or(ctx, args, i + 1, fallback[i]);
    if (!x) return EvalResult::error(x.error());
    n[i] = core::numtext::saturate_i64(std::trunc(*x));
  }
  if (n[2] == 0 || n[3] == 0) return EvalResult::error(CellError::Ref);
  const auto rows = span_from(add_saturating(g.start.row, n[0]), n[2]);
  const auto cols = span_from(add_saturating(g.start.col, n[1]), n[3]);
  if (rows.first < 0 || cols.first < 0 || rows.second > std::int64_t(core::kMaxRow) ||
      cols.second > std::int64_t(core::kMaxCol))
    return EvalResult::error(CellError::Ref);
  return Area{{{std::uint32_t(rows.first), std::uint32_t(cols.first)},
               {std::uint32_t(rows.second), std::uint32_t(cols.second)}},
              a.sheet};
}

EvalResult eval_xlookup(EvalContext& ctx, ArgList args) {
  auto fall_back = [&] { return call_registered(ctx, "XLOOKUP", args); };
  if (args.size() < 3 || args.size() > 6) return fall_back();
  EvalResult lookup = eval_nested(ctx, args[1]);
  EvalResult returned = eval_nested(ctx, args[2]);
  static const functions::FunctionSpec* const xmatch = functions::lookup_function("XMATCH");
  if (!lookup.is_ref() || lookup.areas().size() != 1 || !returned.is_ref() || returned.areas().size() != 1 || !xmatch)
    return fall_back();
  Value key = eval_operand_value(ctx, args[0]);
  if (key.is_array()) return fall_back();
  const Area la = lookup.areas().front(), ra = returned.areas().front();
  const std::uint64_t h = la.range.rows(), w = la.range.cols();
  const bool vertical = h > 1 && w == 1;
  if (vertical ? ra.range.rows() != h : !(h == 1 && w >= 2 && ra.range.cols() == w)) return fall_back();

  std::vector<functions::CallArg> call;
  call.reserve(4);
  call.push_back({std::move(key), false});
  call.push_back({range_to_value(ctx, la), true});
  const bool search_mode = args.size() == 6 && !arg_omitted(args, 5);
  const bool match_mode = (args.size() >= 5 && !arg_omitted(args, 4)) || search_mode;
  if (match_mode) call.push_back({arg_omitted(args, 4) ? Value::number(0) : eval_operand_value(ctx, args[4]), false});
  if (search_mode) call.push_back({eval_operand_value(ctx, args[5]), false});
  CallContext fctx(ctx);
  const Value found = functions::call_function(*xmatch, call, fctx);

  if (found.is_number() && found.as_number() >= 1) {
    const std::uint64_t p = core::numtext::saturate_u32(std::trunc(found.as_number()));
    RangeRef g = ra.range;
    if (vertical) {
      g.start.row = g.end.row = std::uint32_t(std::min<std::uint64_t>(g.start.row + p - 1, core::kMaxRow));
    } else {
      g.start.col = g.end.col = std::uint32_t(std::min<std::uint64_t>(g.start.col + p - 1, core::kMaxCol));
    }
    return Area{g, ra.sheet};
  }
  if (found.is_error()) {
    if (found.as_error() == CellError::NA && args.size() >= 4 && !arg_omitted(args, 3)) return eval_nested(ctx, args[3]);
    return found;
  }
  return EvalResult::error(CellError::Value);
}

}  // namespace vorlane::calc
