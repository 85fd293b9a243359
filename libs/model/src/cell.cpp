#include "vorlane/model/cell.hpp"

namespace vorlane::model {

bool value_bits_eq(const core::Value& x, const core::Value& y) noexcept {
  using core::ValueKind;
  if (x.kind() != y.kind()) return false;
  switch (x.kind()) {
    case ValueKind::Empty:
      return true;
    case ValueKind::Number:
      return x.as_number() == y.as_number();
    case ValueKind::Text:
      return x.shared_text().ptr_eq(y.shared_text()) || x.as_text() == y.as_text();
    case ValueKind::Bool:
      return x.as_bool() == y.as_bool();
    case ValueKind::Error:
      return x.as_error() == y.as_error();
    case ValueKind::Array: {
      // No shortcut for a shared array: a NaN element is unequal even to itself.
      const core::Array& a = x.as_array();
      const core::Array& b = y.as_array();
      if (a.rows != b.rows || a.cols != b.cols || a.data.size() != b.data.size()) return false;
      for (std::size_t i = 0; i < a.data.size(); ++i)
        if (!value_bits_eq(a.data[i], b.data[i])) return false;
      return true;
    }
  }
  return false;
}

bool cell_eq(const Cell& x, const Cell& y) noexcept {
  if (x.style != y.style || !value_bits_eq(x.value, y.value)) return false;
  if (bool(x.formula) != bool(y.formula)) return false;
  if (!x.formula || x.formula.ptr_eq(y.formula)) return true;
  return formula_eq(*x.formula, *y.formula);
}

std::string cell_input_text(const Cell& cell) {
  if (cell.formula) return "=" + cell.formula->text;
  const core::Value& v = cell.value;
  if (v.is_text()) return std::string(v.as_text());
  if (v.is_error()) return std::string(core::error_literal(v.as_error()));
  auto text = core::value_to_text(v);
  return text ? std::move(*text) : std::string();
}

}  // namespace vorlane::model
