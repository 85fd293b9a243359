#pragma once
// Operators and element-wise routines shared by operators and built-ins. One
// broadcasting rule everywhere: a single value counts as 1 x 1, a one-row array
// repeats down, a one-column array across, and positions outside an operand hold #N/A.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "vorlane/core/value.hpp"
#include "vorlane/formula/expr.hpp"

namespace vorlane::calc {

// Texts longer than this many characters are refused by "&".
inline constexpr std::size_t kMaxConcatChars = 32'767;

// An arithmetic, text or comparison operator (Add..Ge) on two values, broadcast
// over arrays. A left error wins over a right one.
core::Value binary_op_value(formula::BinaryOp op, core::Value left, core::Value right, bool date1904);
// The same on two values that are not arrays.
core::Value binary_op_scalar(formula::BinaryOp op, const core::Value& left, const core::Value& right, bool date1904);

// The same two operations under the names the recalculation's callers use.
inline core::Value infix_op_elementwise(formula::BinaryOp op, core::Value left, core::Value right, bool date1904) {
  return binary_op_value(op, std::move(left), std::move(right), date1904);
}
inline core::Value infix_op_pair(formula::BinaryOp op, const core::Value& left, const core::Value& right,
                                 bool date1904) {
  return binary_op_scalar(op, left, right, date1904);
}

// Reads both operands as numbers (an array stands for its first element) and
// applies `step` to them; the left operand's failure is reported first.
template <class Step>
core::Value numeric_operands(const core::Value& left, const core::Value& right, bool date1904, Step&& step);
// One operand of an arithmetic operator as a number, or its error.
std::expected<double, core::CellError> operand_number(const core::Value& v, bool date1904);
// A finished arithmetic result: not finite #NUM!, -0 as 0.
core::Value finish_number(double x) noexcept;

// The per-number step of the unary minus, plus and percent operators.
class UnaryNumberStep {
 public:
  explicit UnaryNumberStep(formula::UnaryOp op) noexcept : op_(op) {}
  core::Value operator()(double x) const noexcept;

 private:
  formula::UnaryOp op_;
};
inline core::Value apply_unary_number(formula::UnaryOp op, double x) noexcept { return UnaryNumberStep(op)(x); }

// Applies a per-number step to a value, element by element over arrays.
// keep_text returns texts unchanged (unary plus); other texts are read as
// typed numbers, #VALUE! when they are not.
template <class Step>
core::Value map_unary_elementwise(const core::Value& operand, const Step& step, bool keep_text, bool date1904);

// IF over an array condition: condition, true value and false value broadcast together.
core::Value if_elementwise(const core::Value& condition, const core::Value& if_true, const core::Value& if_false);
// TEXT over arrays of values and/or format codes.
core::Value text_elementwise(const core::Value& value, const core::Value& format, bool date1904);
core::Value text_of_value(const core::Value& value, const core::Value& format, bool date1904);

// An Array value gives its shared array; anything else a new 1 x 1 array holding it.
core::Rc<core::Array> value_as_array(core::Value v);
// The borrowing form; no value at all gives a 1 x 1 array holding 0.
core::Rc<core::Array> value_as_array_ref(const core::Value* v);
// An array stands for its first element, then value_to_text.
std::expected<std::string, core::CellError> value_to_text_single(core::Value v);

// The shape two or more operands broadcast to.
struct BroadcastShape {
  std::uint64_t rows = 1;
  std::uint64_t cols = 1;
  void add(const core::Value& v) noexcept;
};
// The element of an operand at (i, j) of a broadcast result.
const core::Value& broadcast_at(const core::Value& v, std::uint64_t i, std::uint64_t j) noexcept;

// The array of f(a element, b element) over the broadcast shape of two operands.
template <class F>
core::Value broadcast_pair(const core::Value& a, const core::Value& b, F&& f) {
  BroadcastShape shape;
  shape.add(a);
  shape.add(b);
  core::Array out;
  out.rows = shape.rows;
  out.cols = shape.cols;
  out.data.reserve(shape.rows * shape.cols);
  for (std::uint64_t i = 0; i < shape.rows; ++i)
    for (std::uint64_t j = 0; j < shape.cols; ++j) out.data.push_back(f(broadcast_at(a, i, j), broadcast_at(b, i, j)));
  return core::Value::array(std::move(out));
}

// ---------------------------------------------------------------- templates

namespace detail {
std::expected<double, core::CellError> text_operand_number(std::string_view text, bool date1904);
}

template <class Step>
core::Value numeric_operands(const core::Value& left, const core::Value& right, bool date1904, Step&& step) {
  auto a = operand_number(left, date1904);
  auto b = operand_number(right, date1904);
  if (!a) return core::Value::error(a.error());
  if (!b) return core::Value::error(b.error());
  return step(*a, *b);
}

template <class Step>
core::Value map_unary_elementwise(const core::Value& operand, const Step& step, bool keep_text, bool date1904) {
  switch (operand.kind()) {
    case core::ValueKind::Error:
      return operand;
    case core::ValueKind::Text: {
      if (keep_text) return operand;
      auto n = detail::text_operand_number(operand.as_text(), date1904);
      if (!n) return core::Value::error(n.error());
      return step(*n);
    }
    case core::ValueKind::Array: {
      const core::Array& a = operand.as_array();
      core::Array out;
      out.rows = a.rows;
      out.cols = a.cols;
      out.data.reserve(a.data.size());
      for (const core::Value& x : a.data) {
        if (x.is_number())
          out.data.push_back(step(x.as_number()));
        else
          out.data.push_back(map_unary_elementwise(x, step, keep_text, date1904));
      }
      return core::Value::array(std::move(out));
    }
    case core::ValueKind::Empty:
      return step(0.0);
    case core::ValueKind::Bool:
      return step(operand.as_bool() ? 1.0 : 0.0);
    case core::ValueKind::Number:
      break;
  }
  return step(operand.as_number());
}

}  // namespace vorlane::calc
