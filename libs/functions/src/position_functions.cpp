// INDEX, ROWS, COLUMNS, TRANSPOSE and ADDRESS over array values.
#include <unicode/uchar.h>

#include <cmath>
#include <string>

#include "lookup_internal.hpp"
#include "vorlane/core/numtext.hpp"
#include "vorlane/core/refs.hpp"
#include "vorlane/core/utf8.hpp"
#include "vorlane/functions/args.hpp"
#include "vorlane/functions/arrays.hpp"

namespace vorlane::functions::lookup_impl {

using core::Array;
using core::CellError;
using core::Value;
namespace utf8 = core::utf8;

Value index(std::span<const CallArg> args, FunctionContext&) {
  if (args[0].value.is_error()) return Value::error(args[0].value.as_error());
  double row = 0, col = 0;
  if (arg_given(args, 1)) {
    auto r = arg_number(args, 1);
    if (!r) return result_to_value(r.error());
    row = *r;
  }
  if (arg_given(args, 2)) {
    auto c = arg_number(args, 2);
    if (!c) return result_to_value(c.error());
    col = *c;
  }
  if (args.size() >= 4 && arg_given(args, 3)) {
    auto area = arg_number(args, 3);
    if (!area) return result_to_value(area.error());
    if (std::trunc(*area) != 1) return Value::error(CellError::Ref);
  }
  if (row < 0 || col < 0) return Value::error(CellError::Value);
  row = std::trunc(row);
  col = std::trunc(col);

  core::Rc<Array> a = value_as_array(args[0].value);
  // INDEX(row_vector, n) picks the n-th element of a single row.
  if (args.size() == 2 && a->rows == 1 && a->cols >= 2) {
    col = row;
    row = 1;
  }
  if (row > static_cast<double>(a->rows) || col > static_cast<double>(a->cols)) return Value::error(CellError::Ref);
  auto r = static_cast<std::uint64_t>(row);
  auto c = static_cast<std::uint64_t>(col);
  if (r >= 1 && c >= 1) {
    std::uint64_t idx = (r - 1) * a->cols + (c - 1);
    return idx < a->data.size() ? result_to_value(a->data[idx]) : Value();
  }
  if (r >= 1) {
    auto values = array_row_values(*a, r - 1, 0, a->cols);
    if (values.size() == 1) return result_to_value(values[0]);
    std::uint64_t n = values.size();
    return array_result(1, n, std::move(values));
  }
  if (c >= 1) {
    auto values = array_column_values(*a, c - 1, 0, a->rows);
    if (values.size() == 1) return result_to_value(values[0]);
    std::uint64_t n = values.size();
    return array_result(n, 1, std::move(values));
  }
  return Value::array(Array{a->rows, a->cols, a->data});
}

Value rows(std::span<const CallArg> args, FunctionContext&) {
  const Value& v = args[0].value;
  if (v.is_error()) return v;
  return Value::number(v.is_array() ? static_cast<double>(v.as_array().rows) : 1.0);
}

Value columns(std::span<const CallArg> args, FunctionContext&) {
  const Value& v = args[0].value;
  if (v.is_error()) return v;
  return Value::number(v.is_array() ? static_cast<double>(v.as_array().cols) : 1.0);
}

Value transpose(std::span<const CallArg> args, FunctionContext&) {
  const Value& v = args[0].value;
  if (v.is_array()) return Value::array(core::array_transpose(v.as_array()));
  return result_to_value(v);
}

namespace {

bool is_name_char(char32_t cp) {
  if (cp == '.' || cp == '_') return true;
  if (utf8::is_alphabetic(cp)) return true;
  auto t = u_charType(static_cast<UChar32>(cp));
  return t == U_DECIMAL_DIGIT_NUMBER || t == U_LETTER_NUMBER || t == U_OTHER_NUMBER;
}

bool name_chars_only(std::string_view s) {
  if (s.empty()) return false;
  utf8::CodePoints it(s);
  while (!it.done())
    if (!is_name_char(it.next())) return false;
  return true;
}

bool sheet_name_is_plain(std::string_view s) { return name_chars_only(s) && !utf8::is_ascii_digit(s[0]); }

}  // namespace

// A sheet name as it stands when plain (optionally behind a [workbook] part), else quoted.
std::string sheet_text_for_address(std::string_view name) {
  bool plain = sheet_name_is_plain(name);
  if (!plain && !name.empty() && name[0] == '[') {
    std::size_t close = name.find(']');
    plain = close != std::string_view::npos && name_chars_only(name.substr(1, close - 1)) &&
            sheet_name_is_plain(name.substr(close + 1));
  }
  if (plain) return std::string(name);
  std::string out = "'";
  for (char c : name) {
    out.push_back(c);
    if (c == '\'') out.push_back('\'');
  }
  out.push_back('\'');
  return out;
}

Value address(std::span<const CallArg> args, FunctionContext&) {
  auto row = arg_number(args, 0);
  if (!row) return result_to_value(row.error());
  auto col = arg_number(args, 1);
  if (!col) return result_to_value(col.error());
  std::int64_t abs_num = 1;
  if (arg_given(args, 2)) {
    auto a = arg_integer(args, 2);
    if (!a) return result_to_value(a.error());
    abs_num = *a;
  }
  bool a1 = true;
  if (arg_given(args, 3)) {
    auto b = arg_bool_or(args, 3, true);
    if (!b) return result_to_value(b.error());
    a1 = *b;
  }
  double r = std::trunc(*row), c = std::trunc(*col);
  if (!(r >= 1 && r <= core::kRowCount && c >= 1 && c <= core::kColCount && abs_num >= 1 && abs_num <= 4))
    return Value::error(CellError::Value);
  auto ri = static_cast<std::int64_t>(r), ci = static_cast<std::int64_t>(c);
  bool row_abs = abs_num == 1 || abs_num == 2;
  bool col_abs = abs_num == 1 || abs_num == 3;

  std::string text;
  if (a1) {
    if (col_abs) text += '$';
    text += core::column_letters(static_cast<std::uint32_t>(ci - 1));
    if (row_abs) text += '$';
    text += core::numtext::format_int(ri);
  } else {
    auto part = [&text](char letter, std::int64_t n, bool absolute) {
      text += letter;
      if (absolute) {
        text += core::numtext::format_int(n);
      } else {
        text += '[';
        text += core::numtext::format_int(n);
        text += ']';
      }
    };
    part('R', ri, row_abs);
    part('C', ci, col_abs);
  }

  if (arg_given(args, 4)) {
    auto sheet = arg_text(args, 4);
    if (!sheet) return result_to_value(sheet.error());
    std::string prefix = sheet->empty() ? std::string() : sheet_text_for_address(*sheet);
    text = prefix + "!" + text;
  }
  return result_to_value(Value::text(std::string_view(text)));
}

}  // namespace vorlane::functions::lookup_impl
