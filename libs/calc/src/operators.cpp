// Arithmetic, text and comparison operators on values, broadcast over arrays,
// and the numeric reading of their operands.
#include <cmath>

#include "vorlane/calc/elementwise.hpp"
#include "vorlane/core/typed_input.hpp"
#include "vorlane/core/utf8.hpp"

namespace vorlane::calc {

using core::CellError;
using core::Value;
using core::ValueKind;
using formula::BinaryOp;
using formula::UnaryOp;

namespace {
// "&" refuses joined texts over this many bytes before counting characters.
constexpr std::size_t kMaxConcatBytes = 4 * kMaxConcatChars;
}  // namespace

namespace detail {
std::expected<double, CellError> text_operand_number(std::string_view text, bool date1904) {
  auto n = core::parse_typed_number(core::utf8::trim(text), date1904);
  if (!n) return std::unexpected(CellError::Value);
  return n->value;
}
}  // namespace detail

std::expected<double, CellError> operand_number(const Value& v, bool date1904) {
  const Value* p = &v;
  while (p->is_array()) {
    const core::Array& a = p->as_array();
    if (a.data.empty()) return 0.0;
    p = &a.data.front();
  }
  switch (p->kind()) {
    case ValueKind::Number:
      return p->as_number();
    case ValueKind::Empty:
      return 0.0;
    case ValueKind::Bool:
      return p->as_bool() ? 1.0 : 0.0;
    case ValueKind::Text:
      return detail::text_operand_number(p->as_text(), date1904);
    case ValueKind::Error:
      return std::unexpected(p->as_error());
    case ValueKind::Array:
      break;
  }
  return 0.0;
}

Value finish_number(double x) noexcept {
  if (!std::isfinite(x)) return Value::error(CellError::Num);
  if (x == 0) return Value::number(0.0);
  return Value::number(x);
}

Value UnaryNumberStep::operator()(double x) const noexcept {
  if (!std::isfinite(x)) return Value::error(CellError::Num);
  double r = x;
  if (op_ == UnaryOp::Neg)
    r = -x;
  else if (op_ == UnaryOp::Percent)
    r = x / 100.0;
  if (r == 0) return Value::number(0.0);
  return Value::number(r);
}

namespace {

Value arithmetic(BinaryOp op, double a, double b) {
  switch (op) {
    case BinaryOp::Add:
      return finish_number(a + b);
    case BinaryOp::Sub:
      return finish_number(a - b);
    case BinaryOp::Mul:
      return finish_number(a * b);
    case BinaryOp::Div:
      if (b == 0) return Value::error(CellError::Div0);
      return finish_number(a / b);
    case BinaryOp::Pow:
      if (a == 0 && b == 0) return Value::error(CellError::Num);
      if (a == 0 && b < 0) return Value::error(CellError::Div0);
      return finish_number(std::pow(a, b));
    default:
      return Value::error(CellError::Value);
  }
}

Value concat(const Value& left, const Value& right) {
  auto a = core::value_to_text(left);
  if (!a) return Value::error(a.error());
  auto b = core::value_to_text(right);
  if (!b) return Value::error(b.error());
  const std::size_t bytes = a->size() + b->size();
  if (bytes > kMaxConcatBytes) return Value::error(CellError::Value);
  if (bytes > kMaxConcatChars &&
      core::utf8::count_code_points(*a) + core::utf8::count_code_points(*b) > kMaxConcatChars)
    return Value::error(CellError::Value);
  if (b->empty()) return core::value_text_from_string(std::move(*a));
  a->append(*b);
  return core::value_text_from_string(std::move(*a));
}

bool order_holds(BinaryOp op, core::Ordering o) {
  switch (op) {
    case BinaryOp::Eq:
      return o == core::Ordering::Equal;
    case BinaryOp::Ne:
      return o != core::Ordering::Equal;
    case BinaryOp::Lt:
      return o == core::Ordering::Less;
    case BinaryOp::Gt:
      return o == core::Ordering::Greater;
    case BinaryOp::Le:
      return o != core::Ordering::Greater;
    case BinaryOp::Ge:
      return o != core::Ordering::Less;
    default:
      return false;
  }
}

}  // namespace

Value binary_op_scalar(BinaryOp op, const Value& left, const Value& right, bool date1904) {
  if (left.is_number() && right.is_number() && op <= BinaryOp::Pow)
    return arithmetic(op, left.as_number(), right.as_number());
  if (left.is_error()) return left;
  if (right.is_error()) return right;
  switch (op) {
    case BinaryOp::Add:
    case BinaryOp::Sub:
    case BinaryOp::Mul:
    case BinaryOp::Div:
    case BinaryOp::Pow:
      return numeric_operands(left, right, date1904, [op](double a, double b) { return arithmetic(op, a, b); });
    case BinaryOp::Concat:
      return concat(left, right);
    case BinaryOp::Eq:
    case BinaryOp::Ne:
    case BinaryOp::Lt:
    case BinaryOp::Gt:
    case BinaryOp::Le:
    case BinaryOp::Ge:
      return Value::boolean(order_holds(op, core::compare_values(left, right)));
    default:
      return Value::error(CellError::Value);
  }
}

void BroadcastShape::add(const Value& v) noexcept {
  std::uint64_t r = 1, c = 1;
  if (v.is_array()) {
    r = v.as_array().rows;
    c = v.as_array().cols;
  }
  rows = rows == 1 ? r : (r == 1 ? rows : std::max(rows, r));
  cols = cols == 1 ? c : (c == 1 ? cols : std::max(cols, c));
}

const Value& broadcast_at(const Value& v, std::uint64_t i, std::uint64_t j) noexcept {
  static const Value na = Value::error(CellError::NA);
  if (!v.is_array()) return v;
  const core::Array& a = v.as_array();
  const std::uint64_t r = a.rows == 1 ? 0 : i;
  const std::uint64_t c = a.cols == 1 ? 0 : j;
  if (r >= a.rows || c >= a.cols) return na;
  return a.data[r * a.cols + c];
}

Value binary_op_value(BinaryOp op, Value left, Value right, bool date1904) {
  if (!left.is_array() && !right.is_array()) return binary_op_scalar(op, left, right, date1904);
  return broadcast_pair(left, right,
                        [&](const Value& l, const Value& r) { return binary_op_scalar(op, l, r, date1904); });
}

}  // namespace vorlane::calc
