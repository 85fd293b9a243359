// The evaluator's single recursive entry: literals, array constants, operator
// chains, unary arithmetic, invocations and parentheses; other node kinds are
// handed to their own files.
#include <cmath>

#include "eval_internal.hpp"
#include "vorlane/calc/elementwise.hpp"
#include "vorlane/calc/lambda.hpp"
#include "vorlane/calc/stack.hpp"

namespace vorlane::calc {

using core::CellError;
using core::Value;
using formula::BinaryOp;
using formula::Expr;
using formula::ExprKind;
using formula::UnaryOp;

void AreaList::push_back(const Area& a) {
  if (n_ == 0) {
    one_ = a;
  } else {
    if (n_ == 1) more_.push_back(one_);
    more_.push_back(a);
  }
  ++n_;
}

void AreaList::append(const AreaList& o) {
  for (std::size_t i = 0; i < o.size(); ++i) push_back(o[i]);
}

bool operator==(const AreaList& a, const AreaList& b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!(a[i] == b[i])) return false;
  return true;
}

EvalResult eval_nested(EvalContext& ctx, const Expr& e) {
  if (ctx.depth + 1 > kMaxEvalDepth || evaluation_stack_low()) return EvalResult::error(CellError::Calc);
  ++ctx.depth;
  EvalResult r = eval_expr(ctx, e);
  --ctx.depth;
  return r;
}

Value eval_operand_value(EvalContext& ctx, const Expr& e) { return deref_result(ctx, eval_nested(ctx, e)); }

Value deref_result(EvalContext& ctx, EvalResult r) {
  if (r.is_value()) return std::move(r.value());
  if (r.is_ref()) {
    if (r.areas().size() != 1) return Value::error(CellError::Value);
    return range_to_value(ctx, r.areas().front());
  }
  return Value::error(CellError::Calc);
}

Value eval_formula_value(EvalHost& host, const Expr& e, std::uint64_t sheet, std::uint32_t row, std::uint32_t col) {
  EvalContext ctx(host, sheet, row, col, 1);
  EvalResult r = eval_expr(ctx, e);
  ctx.depth = 0;
  return deref_result(ctx, std::move(r));
}

namespace {

Value eval_array_const(EvalContext& ctx, const Expr::ArrayConst& a) {
  const std::uint64_t rows = a.rows.size();
  const std::uint64_t cols = rows ? a.rows.front().size() : 0;
  std::vector<Value> data;
  std::size_t total = 0;
  for (const auto& row : a.rows) total += row.size();
  data.reserve(total);
  for (const auto& row : a.rows)
    for (const Expr& x : row) data.push_back(eval_operand_value(ctx, x));
  auto arr = core::array_new(rows, cols, std::move(data));
  if (!arr) return Value::error(CellError::Value);
  return Value::array(std::move(*arr));
}

// A left-leaning chain of arithmetic, text and comparison operators, walked
// with an explicit stack: the whole chain costs one nesting level however long it is.
Value eval_operator_chain(EvalContext& ctx, const Expr& top) {
  struct Pending {
    BinaryOp op;
    const Expr* right;
  };
  constexpr std::size_t kInline = 16;
  Pending inline_stack[kInline];
  std::vector<Pending> heap_stack;
  std::size_t n = 0;
  const Expr* cur = &top;
  while (const auto* b = cur->get_if<Expr::Binary>()) {
    if (b->op > BinaryOp::Ge || !b->left || !b->right) break;
    if (n < kInline) {
      inline_stack[n] = {b->op, b->right.get()};
    } else {
      if (n == kInline) heap_stack.assign(inline_stack, inline_stack + kInline);
      heap_stack.push_back({b->op, b->right.get()});
    }
    ++n;
    cur = b->left.get();
  }
  Value left = eval_operand_value(ctx, *cur);
  const bool d1904 = ctx.host->date1904();
  while (n > 0) {
    --n;
    const Pending p = heap_stack.empty() ? inline_stack[n] : heap_stack[n];
    Value right = eval_operand_value(ctx, *p.right);
    if (left.is_number() && right.is_number())
      left = binary_op_scalar(p.op, left, right, d1904);
    else
      left = binary_op_value(p.op, std::move(left), std::move(right), d1904);
  }
  return left;
}

Value eval_unary_arithmetic(EvalContext& ctx, const Expr::Unary& u) {
  if (!u.operand) return Value::error(CellError::Value);
  Value operand = eval_operand_value(ctx, *u.operand);
  const bool d1904 = ctx.host->date1904();
  return map_unary_elementwise(operand, UnaryNumberStep(u.op), u.op == UnaryOp::Plus, d1904);
}

EvalResult eval_invoke(EvalContext& ctx, const Expr::Invoke& inv) {
  if (!inv.callee) return EvalResult::error(CellError::Value);
  EvalResult callee = eval_nested(ctx, *inv.callee);
  if (callee.is_lambda()) {
    LambdaRc f = callee.lambda();
    return apply_lambda(ctx, *f, inv.args);
  }
  if (callee.is_error()) return callee;
  return EvalResult::error(CellError::Value);
}

}  // namespace

EvalResult eval_expr(EvalContext& ctx, const Expr& e) {
  switch (e.kind()) {
    case ExprKind::Number: {
      const double x = e.get<Expr::Number>().value;
      if (!std::isfinite(x)) return EvalResult::error(CellError::Num);
      return Value::number(x == 0 ? 0.0 : x);
    }
    case ExprKind::Text:
      return Value::text(e.get<Expr::Text>().text);
    case ExprKind::Bool:
      return Value::boolean(e.get<Expr::Bool>().value);
    case ExprKind::Error:
      return Value::error(e.get<Expr::Error>().code);
    case ExprKind::ArrayConst:
      return eval_array_const(ctx, e.get<Expr::ArrayConst>());
    case ExprKind::Ref:
      return resolve_reference(ctx, e.get<Expr::Ref>());
    case ExprKind::Name:
      return eval_name(ctx, e.get<Expr::Name>().text);
    case ExprKind::StructRef:
      return eval_struct_ref(ctx, e.struct_ref());
    case ExprKind::Unary: {
      const auto& u = e.get<Expr::Unary>();
      switch (u.op) {
        case UnaryOp::Neg:
        case UnaryOp::Plus:
        case UnaryOp::Percent:
          return eval_unary_arithmetic(ctx, u);
        case UnaryOp::Implicit:
          return eval_implicit(ctx, u);
        case UnaryOp::Spill:
          return eval_spill(ctx, u);
        case UnaryOp::TrimLeading:
        case UnaryOp::TrimTrailing:
        case UnaryOp::TrimAll:
          return eval_trim_operator(ctx, u);
      }
      return EvalResult::error(CellError::Value);
    }
    case ExprKind::Binary: {
      const auto& b = e.get<Expr::Binary>();
      if (b.op == BinaryOp::Range || b.op == BinaryOp::Union || b.op == BinaryOp::Intersect)
        return eval_reference_operator(ctx, b);
      return eval_operator_chain(ctx, e);
    }
    case ExprKind::Call: {
      const auto& c = e.get<Expr::Call>();
      return call_expr(ctx, c.name, c.args);
    }
    case ExprKind::Invoke:
      return eval_invoke(ctx, e.get<Expr::Invoke>());
    case ExprKind::Missing:
      return Value();
    case ExprKind::Paren: {
      const auto& p = e.get<Expr::Paren>();
      if (!p.inner) return Value();
      return eval_nested(ctx, *p.inner);
    }
  }
  return EvalResult::error(CellError::Value);
}

}  // namespace vorlane::calc
