#pragma once
// Shared test support for the function library: a settable FunctionContext and
// a small reader of literal calls such as
//   VLOOKUP(5, {1,"a";5,"b"}, 2, FALSE)
// Literals: numbers, "texts" ("" doubles a quote), TRUE/FALSE, error literals
// (#N/A ...), array constants {1,2;3,4} (an element may be left empty). An
// argument left empty is an omitted argument; a leading @ marks a value that
// came from a reference (@ alone is an empty referenced cell, @{...} a range).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/core/numtext.hpp"
#include "vorlane/core/utf8.hpp"
#include "vorlane/core/value.hpp"
#include "vorlane/functions/function_entry.hpp"
#include "vorlane/functions/registry.hpp"

namespace vorlane::functions::fntest {

using core::Array;
using core::CellError;
using core::Value;

// A context with fixed answers; the criterion callback stands for the evaluator.
class TestContext : public FunctionContext {
 public:
  bool use_1904 = false;
  double now_serial = 45292.5;  // 2024-01-01 12:00
  std::vector<double> randoms{0.25};
  std::size_t random_pos = 0;
  std::function<std::optional<bool>(std::uint64_t, std::uint64_t, const Array&, std::uint64_t)> criterion_formula;

  bool date1904() const override { return use_1904; }
  double now() override { return now_serial; }
  double random() override {
    double r = randoms.empty() ? 0.5 : randoms[random_pos % randoms.size()];
    ++random_pos;
    return r;
  }
  std::optional<bool> eval_criterion_formula(std::uint64_t row, std::uint64_t col, const Array& db,
                                             std::uint64_t record) override {
    if (!criterion_formula) return std::nullopt;
    return criterion_formula(row, col, db, record);
  }
};

inline Value num(double x) { return Value::number(x); }
inline Value txt(std::string_view s) { return Value::text(s); }
inline Value boolean(bool b) { return Value::boolean(b); }
inline Value err(CellError e) { return Value::error(e); }
inline CallArg lit(Value v) { return CallArg{std::move(v), false}; }
inline CallArg ref(Value v) { return CallArg{std::move(v), true}; }
// A rows×cols array from values given row by row.
inline Value arr(std::uint64_t rows, std::uint64_t cols, std::vector<Value> data) {
  return Value::array(Array{rows, cols, std::move(data)});
}

class LiteralReader {
 public:
  explicit LiteralReader(std::string_view s) : s_(s) {}

  // NAME(args): the name and the arguments.
  std::pair<std::string, std::vector<CallArg>> read_call() {
    skip_ws();
    std::size_t start = pos_;
    while (pos_ < s_.size() && (core::utf8::is_ascii_alpha(s_[pos_]) || core::utf8::is_ascii_digit(s_[pos_]) ||
                                s_[pos_] == '.' || s_[pos_] == '_'))
      ++pos_;
    std::string name(s_.substr(start, pos_ - start));
    skip_ws();
    expect('(');
    std::vector<CallArg> args;
    skip_ws();
    if (peek() == ')') {
      ++pos_;
      return {name, args};
    }
    for (;;) {
      args.push_back(read_arg());
      skip_ws();
      if (peek() == ',') {
        ++pos_;
        continue;
      }
      expect(')');
      break;
    }
    skip_ws();
    if (pos_ != s_.size()) fail("trailing text");
    return {name, args};
  }

  Value read_whole_value() {
    skip_ws();
    Value v = at_separator() ? Value() : read_value();
    skip_ws();
    if (pos_ != s_.size()) fail("trailing text");
    return v;
  }

 private:
  std::string_view s_;
  std::size_t pos_ = 0;

  [[noreturn]] void fail(const char* what) const {
    ADD_FAILURE() << "literal reader: " << what << " at " << pos_ << " in " << s_;
    throw std::runtime_error("bad literal");
  }
  char peek() const { return pos_ < s_.size() ? s_[pos_] : '\0'; }
  void skip_ws() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t')) ++pos_;
  }
  void expect(char c) {
    if (peek() != c) fail("unexpected character");
    ++pos_;
  }
  bool at_separator() const {
    char c = peek();
    return c == ',' || c == ')' || c == ';' || c == '}' || c == '\0';
  }

  CallArg read_arg() {
    skip_ws();
    bool from_ref = false;
    if (peek() == '@') {
      from_ref = true;
      ++pos_;
      skip_ws();
    }
    Value v = at_separator() ? Value() : read_value();
    skip_ws();
    return CallArg{std::move(v), from_ref};
  }

  Value read_value() {
    char c = peek();
    if (c == '"') return read_text();
    if (c == '{') return read_array();
    if (c == '#') return read_error();
    if (c == '-' || c == '+' || c == '.' || core::utf8::is_ascii_digit(c)) return read_number();
    std::string_view rest = s_.substr(pos_);
    if (core::utf8::starts_with_ignore_ascii_case(rest, "TRUE")) {
      pos_ += 4;
      return Value::boolean(true);
    }
    if (core::utf8::starts_with_ignore_ascii_case(rest, "FALSE")) {
      pos_ += 5;
      return Value::boolean(false);
    }
    fail("unknown literal");
  }

  Value read_text() {
    ++pos_;
    std::string out;
    for (;;) {
      if (pos_ >= s_.size()) fail("unterminated text");
      char c = s_[pos_++];
      if (c == '"') {
        if (peek() == '"') {
          out.push_back('"');
          ++pos_;
          continue;
        }
        break;
      }
      out.push_back(c);
    }
    return Value::text(std::string_view(out));
  }

  Value read_error() {
    std::string_view rest = s_.substr(pos_);
    std::size_t best = 0;
    std::optional<CellError> found;
    for (int i = 0; i < core::kCellErrorCount; ++i) {
      auto e = static_cast<CellError>(i);
      std::string_view lit = core::error_literal(e);
      if (lit.size() > best && core::utf8::starts_with_ignore_ascii_case(rest, lit)) {
        best = lit.size();
        found = e;
      }
    }
    if (!found) fail("unknown error literal");
    pos_ += best;
    return Value::error(*found);
  }

  Value read_number() {
    std::size_t start = pos_;
    if (peek() == '-' || peek() == '+') ++pos_;
    while (pos_ < s_.size() && (core::utf8::is_ascii_digit(s_[pos_]) || s_[pos_] == '.')) ++pos_;
    if (peek() == 'e' || peek() == 'E') {
      ++pos_;
      if (peek() == '-' || peek() == '+') ++pos_;
      while (pos_ < s_.size() && core::utf8::is_ascii_digit(s_[pos_])) ++pos_;
    }
    auto x = core::numtext::parse_decimal(s_.substr(start, pos_ - start));
    if (!x) fail("bad number");
    return Value::number(*x);
  }

  Value read_array() {
    expect('{');
    std::vector<Value> data;
    std::uint64_t rows = 0, cols = 0, in_row = 0;
    for (;;) {
      skip_ws();
      data.push_back(at_separator() ? Value() : read_value());
      ++in_row;
      skip_ws();
      char c = peek();
      if (c == ',') {
        ++pos_;
        continue;
      }
      if (c == ';' || c == '}') {
        ++pos_;
        if (rows == 0) cols = in_row;
        else if (in_row != cols) fail("ragged array");
        ++rows;
        in_row = 0;
        if (c == '}') break;
        continue;
      }
      fail("bad array");
    }
    return Value::array(Array{rows, cols, std::move(data)});
  }
};

inline Value V(std::string_view literal) { return LiteralReader(literal).read_whole_value(); }

inline std::vector<CallArg> args_of(std::string_view call_text) { return LiteralReader(call_text).read_call().second; }

// A value written back as a literal, for failure messages.
inline std::string show(const Value& v) {
  switch (v.kind()) {
    case core::ValueKind::Empty: return "<empty>";
    case core::ValueKind::Number: return core::numtext::format_shortest(v.as_number());
    case core::ValueKind::Text: return "\"" + std::string(v.as_text()) + "\"";
    case core::ValueKind::Bool: return v.as_bool() ? "TRUE" : "FALSE";
    case core::ValueKind::Error: return std::string(core::error_literal(v.as_error()));
    case core::ValueKind::Array: {
      const Array& a = v.as_array();
      std::string out = "{";
      for (std::uint64_t r = 0; r < a.rows; ++r) {
        if (r) out += ";";
        for (std::uint64_t c = 0; c < a.cols; ++c) {
          if (c) out += ",";
          std::uint64_t i = r * a.cols + c;
          out += i < a.data.size() ? (a.data[i].is_empty() ? std::string() : show(a.data[i])) : "?";
        }
      }
      return out + "}";
    }
  }
  return "?";
}

// Same kind and payload; numbers agree to a relative 1e-12 (exactly for zero).
inline bool same_value(const Value& a, const Value& b) {
  if (a.is_number() && b.is_number()) {
    double x = a.as_number(), y = b.as_number();
    if (x == y) return true;
    return std::fabs(x - y) <= 1e-12 * std::max(std::fabs(x), std::fabs(y));
  }
  if (a.is_array() && b.is_array()) {
    const Array& x = a.as_array();
    const Array& y = b.as_array();
    if (x.rows != y.rows || x.cols != y.cols || x.data.size() != y.data.size()) return false;
    for (std::size_t i = 0; i < x.data.size(); ++i)
      if (!same_value(x.data[i], y.data[i])) return false;
    return true;
  }
  return a == b;
}

// Calls a function of the table through lookup_function and call_function.
inline Value call_with(FunctionContext& ctx, std::string_view name, std::span<const CallArg> args) {
  const FunctionSpec* spec = lookup_function(name);
  if (!spec) {
    ADD_FAILURE() << "no function " << name;
    return Value::error(CellError::Name);
  }
  return call_function(*spec, args, ctx);
}

inline Value call_text(FunctionContext& ctx, std::string_view call_text) {
  auto [name, args] = LiteralReader(call_text).read_call();
  return call_with(ctx, name, args);
}

inline Value call_text(std::string_view call_text) {
  TestContext ctx;
  return vorlane::functions::fntest::call_text(ctx, call_text);
}

// One row of a case table: a literal call and the literal result expected.
struct CallCase {
  std::string_view call;
  std::string_view expected;
};

inline void expect_cases(FunctionContext& ctx, std::span<const CallCase> cases) {
  for (const CallCase& c : cases) {
    Value got = call_text(ctx, c.call);
    Value want = V(c.expected);
    EXPECT_TRUE(same_value(got, want)) << c.call << "\n  gave " << show(got) << "\n  want " << show(want);
  }
}

inline void expect_cases(std::span<const CallCase> cases) {
  TestContext ctx;
  expect_cases(ctx, cases);
}

}  // namespace vorlane::functions::fntest
