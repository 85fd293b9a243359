// Support routines of the evaluator's built-ins.
#include <cmath>
#include <limits>

#include "vorlane/calc/function_context.hpp"
#include "vorlane/calc/support.hpp"
#include "vorlane/core/utf8.hpp"
#include "vorlane/functions/registry.hpp"

namespace vorlane::calc {

using core::CellError;
using core::Value;

std::expected<void, Value> sum_count_accumulate(EvalContext& ctx, SumCountMode mode, Value value,
                                                bool from_reference, SumCount& totals) {
  static const functions::FunctionSpec* const sum = functions::lookup_function("SUM");
  static const functions::FunctionSpec* const count = functions::lookup_function("COUNT");
  if (!sum || !count) return std::unexpected(Value::error(CellError::Name));
  functions::CallArg arg{std::move(value), from_reference};
  CallContext fctx(ctx);
  if (mode != SumCountMode::Count) {
    Value r = functions::call_function(*sum, std::span<const functions::CallArg>(&arg, 1), fctx);
    if (!r.is_number()) return std::unexpected(std::move(r));
    totals.sum += r.as_number();
  }
  if (mode != SumCountMode::Sum) {
    Value r = functions::call_function(*count, std::span<const functions::CallArg>(&arg, 1), fctx);
    if (!r.is_number()) return std::unexpected(std::move(r));
    const double n = r.as_number();
    std::uint64_t k = 0;
    if (n >= 18446744073709551615.0)
      k = std::numeric_limits<std::uint64_t>::max();
    else if (n > 0)
      k = std::uint64_t(n);
    totals.add_count(k);
  }
  return {};
}

bool SumCountVisitor::operator()(const Value& v) noexcept {
  if (v.is_number()) {
    totals_.sum += v.as_number();
    totals_.add_count(1);
    return true;
  }
  if (v.is_error()) {
    if (mode_ == SumCountMode::Count) return true;
    error_ = v.as_error();
    return false;
  }
  return true;
}

R1C1Part r1c1_part(std::string_view text, std::uint64_t base, std::uint64_t limit) noexcept {
  if (text.empty()) return {base, base < limit ? R1C1Kind::Relative : R1C1Kind::OutOfRange};
  if (text.front() == '[') {
    if (text.back() != ']' || text.size() < 3) return {0, R1C1Kind::Invalid};
    std::string_view inner = text.substr(1, text.size() - 2);
    bool neg = false;
    if (inner.front() == '+' || inner.front() == '-') {
      neg = inner.front() == '-';
      inner.remove_prefix(1);
    }
    if (inner.empty()) return {0, R1C1Kind::Invalid};
    std::uint64_t mag = 0;
    for (char c : inner) {
      if (!core::utf8::is_ascii_digit(c)) return {0, R1C1Kind::Invalid};
      const std::uint64_t d = std::uint64_t(c - '0');
      if (mag > (std::uint64_t(std::numeric_limits<std::int64_t>::max()) + (neg ? 1 : 0) - d) / 10)
        return {0, R1C1Kind::Invalid};
      mag = mag * 10 + d;
    }
    // base + n in signed 64 bits: out of range when it overflows, is negative or reaches the limit.
    const std::int64_t b = std::int64_t(base);
    std::int64_t sum = 0;
    if (neg) {
      if (mag > std::uint64_t(std::numeric_limits<std::int64_t>::max())) {
        // n = INT64_MIN: base + n is negative for any base below 2^63.
        return {0, R1C1Kind::OutOfRange};
      }
      sum = b - std::int64_t(mag);
    } else {
      if (__builtin_add_overflow(b, std::int64_t(mag), &sum)) return {0, R1C1Kind::OutOfRange};
    }
    if (sum < 0 || std::uint64_t(sum) >= limit) return {0, R1C1Kind::OutOfRange};
    return {std::uint64_t(sum), R1C1Kind::Relative};
  }
  std::string_view digits = text;
  if (digits.front() == '+') digits.remove_prefix(1);
  if (digits.empty()) return {0, R1C1Kind::Invalid};
  std::uint64_t n = 0;
  for (char c : digits) {
    if (!core::utf8::is_ascii_digit(c)) return {0, R1C1Kind::Invalid};
    n = n * 10 + std::uint64_t(c - '0');
    if (n > std::numeric_limits<std::uint32_t>::max()) return {0, R1C1Kind::Invalid};
  }
  if (n < 1 || n > limit) return {0, R1C1Kind::OutOfRange};
  return {n - 1, R1C1Kind::Absolute};
}

std::optional<std::expected<std::string, CellError>> r1c1_to_a1(std::string_view text, std::uint32_t base_row,
                                                                 std::uint32_t base_col) {
  const std::string upper = core::utf8::ascii_uppercase(text);
  if (upper.empty() || upper.front() != 'R') return std::nullopt;
  std::string_view rest = std::string_view(upper).substr(1);
  const auto c = rest.find('C');
  if (c == std::string_view::npos) return std::nullopt;
  const R1C1Part row = r1c1_part(rest.substr(0, c), base_row, core::kRowCount);
  const R1C1Part col = r1c1_part(rest.substr(c + 1), base_col, core::kColCount);
  if (row.kind == R1C1Kind::Invalid || col.kind == R1C1Kind::Invalid) return std::nullopt;
  if (row.kind == R1C1Kind::OutOfRange || col.kind == R1C1Kind::OutOfRange)
    return std::unexpected(CellError::Ref);
  std::string out;
  if (col.kind == R1C1Kind::Absolute) out += '$';
  out += core::column_letters(std::uint32_t(col.index));
  if (row.kind == R1C1Kind::Absolute) out += '$';
  out += std::to_string(row.index + 1);
  return out;
}

std::optional<std::expected<std::string, CellError>> r1c1_text_to_a1(std::string_view text, std::uint32_t base_row,
                                                                      std::uint32_t base_col) {
  std::string out;
  if (auto bang = text.rfind('!'); bang != std::string_view::npos) {
    out.assign(text.substr(0, bang + 1));
    text.remove_prefix(bang + 1);
  }
  std::string_view parts[2] = {text, {}};
  std::size_t count = 1;
  if (auto colon = text.find(':'); colon != std::string_view::npos) {
    parts[0] = text.substr(0, colon);
    parts[1] = text.substr(colon + 1);
    count = 2;
  }
  std::optional<CellError> error;
  std::string converted[2];
  for (std::size_t i = 0; i < count; ++i) {
    auto part = r1c1_to_a1(parts[i], base_row, base_col);
    if (!part) return std::nullopt;
    if (!*part) {
      if (!error) error = part->error();
      continue;
    }
    converted[i] = std::move(**part);
  }
  if (error) return std::unexpected(*error);
  out += converted[0];
  if (count == 2) {
    out += ':';
    out += converted[1];
  }
  return out;
}

double column_width_chars(const model::Sheet* sheet, std::uint32_t col) noexcept {
  if (!sheet) return 8.43;
  double w = sheet->default_col_width;
  if (auto it = sheet->cols.find(col); it != sheet->cols.end()) {
    if (it->second.hidden)
      w = 0;
    else if (it->second.size)
      w = double(*it->second.size);
  }
  if (w <= 12) return std::round(w / 12 * 100) / 100;
  return std::trunc((w - 5) / 7 * 100 + 0.5) / 100;
}

std::string cell_format_code(const model::StyleTable& styles, const model::Sheet& sheet, std::uint32_t row,
                             std::uint32_t col) {
  model::StyleId id = 0;
  if (const model::Cell* c = model::cell_store_get(sheet.cells, row, col)) {
    id = c->style;
  } else if (auto r = sheet.rows.find(row); r != sheet.rows.end() && r->second.style) {
    id = *r->second.style;
  } else if (auto k = sheet.cols.find(col); k != sheet.cols.end() && k->second.style) {
    id = *k->second.style;
  }
  return model::style_by_id(styles, id).num_fmt.str();
}

EvalResult sheet_number_of_area(const std::optional<Area>& area, EvalResult fallback) {
  if (!area) return fallback;
  return Value::number(double(area->sheet + 1));
}

}  // namespace vorlane::calc
