// IF, IFS, IFERROR, IFNA, CHOOSE and SWITCH: only the arguments that decide
// the result and the chosen branch are evaluated, and a chosen reference or
// lambda reaches the caller unchanged.
#include <cmath>

#include "builtins_internal.hpp"
#include "vorlane/calc/elementwise.hpp"
#include "vorlane/calc/function_context.hpp"
#include "vorlane/core/numtext.hpp"
#include "vorlane/functions/registry.hpp"

namespace vorlane::calc {

using core::CellError;
using core::Value;

EvalResult builtin_if(EvalContext& ctx, ArgList args) {
  if (args.empty() || args.size() > 3) return EvalResult::error(CellError::Value);
  Value condition = eval_operand_value(ctx, args[0]);
  if (!condition.is_array()) {
    auto b = core::value_to_bool(condition);
    if (!b) return EvalResult::error(b.error());
    const std::size_t branch = *b ? 1 : 2;
    if (args.size() <= branch) return Value::boolean(*b);
    if (args[branch].is(formula::ExprKind::Missing)) return Value::number(0);
    return eval_nested(ctx, args[branch]);
  }
  const Value if_true = args.size() >= 2 ? eval_operand_value(ctx, args[1]) : Value::boolean(true);
  const Value if_false = args.size() >= 3 ? eval_operand_value(ctx, args[2]) : Value::boolean(false);
  return if_elementwise(condition, if_true, if_false);
}

EvalResult builtin_ifs(EvalContext& ctx, ArgList args) {
  if (args.size() < 2 || args.size() % 2 != 0) return EvalResult::error(CellError::Value);
  for (std::size_t i = 0; i < args.size(); i += 2) {
    // Not element-wise: an array condition stands for its first element.
    auto b = core::value_to_bool(core::value_top_left_clone(eval_operand_value(ctx, args[i])));
    if (!b) return EvalResult::error(b.error());
    if (*b) return eval_nested(ctx, args[i + 1]);
  }
  return EvalResult::error(CellError::NA);
}

namespace {

bool qualifies(const Value& v, bool na_only) noexcept {
  return v.is_error() && (!na_only || v.as_error() == CellError::NA);
}

bool holds_qualifying(const core::Array& a, bool na_only) noexcept {
  for (const Value& v : a.data)
    if (qualifies(v, na_only)) return true;
  return false;
}

}  // namespace

Value iferror_elementwise(const core::Array& a, const Value& fallback, bool na_only) {
  const Value replacement = core::value_top_left_clone(fallback);
  std::vector<Value> data;
  data.reserve(a.data.size());
  for (const Value& v : a.data) data.push_back(qualifies(v, na_only) ? replacement : v);
  auto out = core::array_new(a.rows, a.cols, std::move(data));
  if (!out) return Value::error(CellError::Value);
  return Value::array(std::move(*out));
}

EvalResult builtin_iferror(EvalContext& ctx, ArgList args, bool na_only) {
  if (args.size() != 2) return EvalResult::error(CellError::Value);
  EvalResult v = eval_nested(ctx, args[0]);
  if (v.is_lambda()) return v;
  // A reference is looked at through its value but returned as it is.
  Value looked;
  const Value* value = nullptr;
  if (v.is_ref()) {
    looked = deref_result(ctx, v);
    value = &looked;
  } else {
    value = &v.value();
  }
  if (qualifies(*value, na_only)) return eval_nested(ctx, args[1]);
  if (value->is_array() && holds_qualifying(value->as_array(), na_only))
    return iferror_elementwise(value->as_array(), eval_operand_value(ctx, args[1]), na_only);
  return v;
}

EvalResult builtin_choose(EvalContext& ctx, ArgList args) {
  if (args.size() < 2) return EvalResult::error(CellError::Value);
  Value index = eval_operand_value(ctx, args[0]);
  if (index.is_array()) {
    // An array of indexes picks element by element: the table's CHOOSE does
    // that, with every choice evaluated.
    static const functions::FunctionSpec* const choose = functions::lookup_function("CHOOSE");
    if (!choose) return EvalResult::error(CellError::Name);
    std::vector<functions::CallArg> call;
    call.reserve(args.size());
    call.push_back({std::move(index), false});
    for (std::size_t i = 1; i < args.size(); ++i) call.push_back({eval_operand_value(ctx, args[i]), false});
    CallContext fctx(ctx);
    return functions::call_function(*choose, call, fctx);
  }
  auto n = core::value_to_number_1900(index);
  if (!n) return EvalResult::error(n.error());
  const std::int64_t k = core::numtext::saturate_i64(std::trunc(*n));
  if (k < 1 || std::uint64_t(k) >= args.size()) return EvalResult::error(CellError::Value);
  return eval_nested(ctx, args[std::size_t(k)]);
}

EvalResult builtin_switch(EvalContext& ctx, ArgList args) {
  if (args.size() < 3) return EvalResult::error(CellError::Value);
  const Value x = core::value_top_left_clone(eval_operand_value(ctx, args[0]));
  if (x.is_error()) return x;
  std::size_t i = 1;
  for (; i + 1 < args.size(); i += 2) {
    const Value c = core::value_top_left_clone(eval_operand_value(ctx, args[i]));
    if (c.is_error()) continue;
    // Equal in the sorting order and of one kind, so 1 never matches TRUE;
    // an empty value matches 0 and the empty text.
    const bool same_kind = x.is_empty() || c.is_empty() || x.kind() == c.kind();
    if (same_kind && core::compare_values(x, c) == core::Ordering::Equal) return eval_nested(ctx, args[i + 1]);
  }
  if (i < args.size()) return eval_nested(ctx, args[i]);
  return EvalResult::error(CellError::NA);
}

}  // namespace vorlane::calc
