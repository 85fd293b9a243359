#include "vorlane/functions/criteria.hpp"

#include <algorithm>
#include <cmath>

#include "vorlane/core/typed_input.hpp"
#include "vorlane/core/utf8.hpp"

namespace vorlane::functions {

using core::CellError;
using core::Ordering;
using core::Value;
using core::ValueKind;
namespace utf8 = core::utf8;

namespace {

// The operator at the start of a criterion text and the number of bytes it takes.
std::pair<CriterionOp, std::size_t> read_operator(std::string_view t) {
  if (t.size() >= 2) {
    std::string_view two = t.substr(0, 2);
    if (two == ">=") return {CriterionOp::GreaterEqual, 2};
    if (two == "<=") return {CriterionOp::LessEqual, 2};
    if (two == "<>") return {CriterionOp::NotEqual, 2};
  }
  if (!t.empty()) {
    if (t[0] == '<') return {CriterionOp::Less, 1};
    if (t[0] == '=') return {CriterionOp::Equal, 1};
    if (t[0] == '>') return {CriterionOp::Greater, 1};
  }
  return {CriterionOp::Equal, 0};
}

bool applies(CriterionOp op, Ordering o) {
  switch (op) {
    case CriterionOp::Equal: return o == Ordering::Equal;
    case CriterionOp::NotEqual: return o != Ordering::Equal;
    case CriterionOp::Less: return o == Ordering::Less;
    case CriterionOp::LessEqual: return o != Ordering::Greater;
    case CriterionOp::Greater: return o == Ordering::Greater;
    case CriterionOp::GreaterEqual: return o != Ordering::Less;
  }
  return false;
}

Ordering order_of(double x, double y) { return x < y ? Ordering::Less : (x > y ? Ordering::Greater : Ordering::Equal); }

// Numbers are equal when identical, or within 1e-13 of the larger magnitude and
// equal once rounded to 15 significant digits.
Ordering compare_numbers(double x, double n) {
  if (x == n) return Ordering::Equal;
  if (std::fabs(x - n) <= 1e-13 * std::max(std::fabs(x), std::fabs(n)))
    return order_of(core::round_to_15_digits(x), core::round_to_15_digits(n));
  return order_of(x, n);
}

// The byte length of the longest prefix of at most 255 UTF-16 units, and its unit count.
std::pair<std::size_t, std::size_t> cut_at_units(std::string_view s) {
  std::size_t units = 0;
  std::size_t pos = 0;
  while (pos < s.size()) {
    std::size_t next = pos;
    char32_t cp = utf8::decode(s, next);
    std::size_t w = cp >= 0x10000 ? 2 : 1;
    if (units + w > kMaxCriterionUnits) break;
    units += w;
    pos = next;
  }
  return {pos, units};
}

Criterion text_criterion(std::string_view rest, CriterionOp op) {
  Criterion c;
  c.op = op;
  c.operand = CriterionText{std::string(rest), compile_wildcard_pattern(rest)};
  return c;
}

Criterion scalar_criterion(const Value& v) {
  Criterion c;
  switch (v.kind()) {
    case ValueKind::Number: c.operand = v.as_number(); break;
    case ValueKind::Bool: c.operand = v.as_bool(); break;
    case ValueKind::Error: c.operand = v.as_error(); break;
    default: c.operand = 0.0; break;  // an empty criteria cell means equal to 0
  }
  return c;
}

}  // namespace

Criterion parse_criterion_text(std::string_view t) {
  Criterion c;
  if (t.empty()) {
    c.empty_text = true;
    return c;
  }
  auto [op, len] = read_operator(t);
  c.op = op;
  std::string_view r = t.substr(len);
  if (r.empty()) return c;
  if (auto n = core::parse_typed_number(utf8::trim(r), false)) {
    c.operand = n->value;
    return c;
  }
  if (utf8::eq_ignore_ascii_case(r, "true") || utf8::eq_ignore_ascii_case(r, "false")) {
    c.operand = utf8::eq_ignore_ascii_case(r, "true");
    return c;
  }
  if (auto e = core::parse_error_literal(r)) {
    c.operand = *e;
    return c;
  }
  return text_criterion(r, op);
}

FnExpected<Criterion> parse_criterion(const Value& value) {
  const Value& v = scalar_of(value);
  if (v.is_text()) {
    std::string_view s = v.as_text();
    if (s.size() > kMaxCriterionUnits && utf8::count_utf16_units(s) > kMaxCriterionUnits)
      return std::unexpected(CellError::Value);
    return parse_criterion_text(s);
  }
  return scalar_criterion(v);
}

Criterion criterion_from_value(const Value& value) {
  const Value& v = scalar_of(value);
  if (!v.is_text()) return scalar_criterion(v);
  std::string_view s = v.as_text();
  if (s.size() <= kMaxCriterionUnits) return parse_criterion_text(s);
  auto [bytes, units] = cut_at_units(s);
  if (bytes == s.size() || units == kMaxCriterionUnits) return parse_criterion_text(s.substr(0, bytes));
  // Cut before a character that needs two units: the prefix never equals a cell.
  std::string_view prefix = s.substr(0, bytes);
  auto [op, len] = read_operator(prefix);
  Criterion c;
  c.op = op;
  c.operand = CriterionLongText{std::string(prefix.substr(len))};
  return c;
}

bool criterion_matches(const Criterion& c, const Value& value) {
  const Value& v = scalar_of(value);
  if (c.empty_text) return v.is_empty() || (v.is_text() && v.as_text().empty());
  const CriterionOp op = c.op;
  const bool not_equal = op == CriterionOp::NotEqual;
  const bool equality = op == CriterionOp::Equal || not_equal;

  if (const double* n = std::get_if<double>(&c.operand)) {
    if (v.is_number()) return applies(op, compare_numbers(v.as_number(), *n));
    if (v.is_text() && equality) {
      auto x = core::parse_number_text(v.as_text());
      if (!x) return not_equal;
      return applies(op, compare_numbers(*x, *n));
    }
    return not_equal;
  }
  if (const bool* b = std::get_if<bool>(&c.operand)) {
    if (!v.is_bool()) return not_equal;
    bool x = v.as_bool();
    return applies(op, x == *b ? Ordering::Equal : (x ? Ordering::Greater : Ordering::Less));
  }
  if (const CellError* e = std::get_if<CellError>(&c.operand)) {
    if (!v.is_error()) return not_equal;
    return applies(op, order_of(core::error_type_number(v.as_error()), core::error_type_number(*e)));
  }
  if (const CriterionText* t = std::get_if<CriterionText>(&c.operand)) {
    if (equality) {
      if (!v.is_text()) return not_equal;
      bool m = wildcard_matches(t->pattern, v.as_text());
      return not_equal ? !m : m;
    }
    if (!v.is_text()) return false;
    return applies(op, core::compare_text_ignore_case(v.as_text(), t->text));
  }
  if (const CriterionLongText* t = std::get_if<CriterionLongText>(&c.operand)) {
    switch (op) {
      case CriterionOp::Equal: return false;
      case CriterionOp::NotEqual: return true;
      case CriterionOp::Less:
      case CriterionOp::LessEqual:
        return v.is_text() && core::compare_text_ignore_case(v.as_text(), t->text) != Ordering::Greater;
      case CriterionOp::Greater:
      case CriterionOp::GreaterEqual:
        return v.is_text() && core::compare_text_ignore_case(v.as_text(), t->text) == Ordering::Greater;
    }
    return false;
  }
  // Blank: an operator written alone.
  switch (op) {
    case CriterionOp::Equal: return v.is_empty();
    case CriterionOp::NotEqual: return !v.is_empty();
    case CriterionOp::Less:
    case CriterionOp::LessEqual: return false;
    case CriterionOp::Greater:
    case CriterionOp::GreaterEqual: return v.is_text() && !v.as_text().empty();
  }
  return false;
}

}  // namespace vorlane::functions
