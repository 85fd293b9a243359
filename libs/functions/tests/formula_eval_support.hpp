#pragma once
// Evaluates small self-contained formulas for table-driven tests: nested function calls
// through the function table, literals (numbers, "texts", TRUE/FALSE, error literals,
// array constants) and the arithmetic operators + - * / ^ with unary minus on single
// values. An argument left empty is an omitted argument.
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "function_test_support.hpp"

namespace vorlane::functions::fntest {

class FormulaEval {
 public:
  FormulaEval(FunctionContext& ctx, std::string_view text) : ctx_(ctx), s_(text) {}

  Value run() {
    if (!s_.empty() && s_[0] == '=') ++pos_;
    Value v = additive();
    skip_ws();
    if (pos_ != s_.size()) return bad("trailing text");
    return v;
  }

 private:
  FunctionContext& ctx_;
  std::string_view s_;
  std::size_t pos_ = 0;
  bool failed_ = false;

  Value bad(const char* what) {
    if (!failed_) ADD_FAILURE() << "formula reader: " << what << " at " << pos_ << " in " << s_;
    failed_ = true;
    return Value::error(CellError::Name);
  }
  char peek() {
    skip_ws();
    return pos_ < s_.size() ? s_[pos_] : '\0';
  }
  void skip_ws() {
    while (pos_ < s_.size() && s_[pos_] == ' ') ++pos_;
  }

  static Value arith(char op, const Value& a, const Value& b) {
    auto x = core::value_to_number(a, false);
    if (!x) return Value::error(x.error());
    auto y = core::value_to_number(b, false);
    if (!y) return Value::error(y.error());
    double r = 0;
    switch (op) {
      case '+': r = *x + *y; break;
      case '-': r = *x - *y; break;
      case '*': r = *x * *y; break;
      case '/':
        if (*y == 0) return Value::error(CellError::Div0);
        r = *x / *y;
        break;
      default: r = std::pow(*x, *y); break;
    }
    return std::isfinite(r) ? Value::number(r) : Value::error(CellError::Num);
  }

  Value additive() {
    Value v = term();
    for (char c = peek(); c == '+' || c == '-'; c = peek()) {
      ++pos_;
      v = arith(c, v, term());
    }
    return v;
  }
  Value term() {
    Value v = power();
    for (char c = peek(); c == '*' || c == '/'; c = peek()) {
      ++pos_;
      v = arith(c, v, power());
    }
    return v;
  }
  Value power() {
    Value v = unary();
    while (peek() == '^') {
      ++pos_;
      v = arith('^', v, unary());
    }
    return v;
  }
  Value unary() {
    char c = peek();
    if (c == '-' || c == '+') {
      ++pos_;
      Value v = unary();
      return c == '-' ? arith('*', Value::number(-1), v) : v;
    }
    return primary();
  }

  Value primary() {
    char c = peek();
    if (c == '(') {
      ++pos_;
      Value v = additive();
      if (peek() != ')') return bad("missing )");
      ++pos_;
      return v;
    }
    if (core::utf8::is_ascii_alpha(c) || c == '_') {
      std::size_t start = pos_;
      while (pos_ < s_.size() && (core::utf8::is_ascii_alpha(s_[pos_]) || core::utf8::is_ascii_digit(s_[pos_]) ||
                                  s_[pos_] == '.' || s_[pos_] == '_'))
        ++pos_;
      std::string_view name = s_.substr(start, pos_ - start);
      if (peek() == '(') return call(name);
      pos_ = start;  // TRUE / FALSE
    }
    // A literal: read it with the literal reader on the rest of the text.
    std::size_t end = literal_end();
    Value v = V(s_.substr(pos_, end - pos_));
    pos_ = end;
    return v;
  }

  // The end of the literal that starts here: a quoted text, a braced array or a run of
  // characters up to the next operator or separator.
  std::size_t literal_end() {
    std::size_t i = pos_;
    if (i < s_.size() && s_[i] == '"') {
      for (++i; i < s_.size(); ++i)
        if (s_[i] == '"') {
          if (i + 1 < s_.size() && s_[i + 1] == '"')
            ++i;
          else
            return i + 1;
        }
      return i;
    }
    if (i < s_.size() && s_[i] == '{') {
      bool in_text = false;
      for (; i < s_.size(); ++i) {
        if (s_[i] == '"') in_text = !in_text;
        if (!in_text && s_[i] == '}') return i + 1;
      }
      return i;
    }
    for (; i < s_.size(); ++i) {
      const char c = s_[i];
      const bool exponent_sign = (c == '+' || c == '-') && i > pos_ && (s_[i - 1] == 'E' || s_[i - 1] == 'e') &&
                                 core::utf8::is_ascii_digit(s_[pos_]);
      if (exponent_sign) continue;
      if (c == ',' || c == ')' || c == '+' || c == '-' || c == '*' || c == '/' || c == '^' || c == ' ') break;
    }
    return i;
  }

  Value call(std::string_view name) {
    ++pos_;  // (
    std::vector<CallArg> args;
    if (peek() == ')') {
      ++pos_;
    } else {
      for (;;) {
        char c = peek();
        if (c == ',' || c == ')')
          args.push_back(CallArg{Value(), false});
        else if (c == '@') {
          ++pos_;
          char d = peek();
          args.push_back(CallArg{(d == ',' || d == ')') ? Value() : additive(), true});
        } else
          args.push_back(CallArg{additive(), false});
        c = peek();
        ++pos_;
        if (c == ')') break;
        if (c != ',') return bad("expected , or )");
      }
    }
    if (failed_) return Value::error(CellError::Name);
    const FunctionSpec* spec = lookup_function(name);
    if (!spec) return bad("unknown function");
    return call_function(*spec, args, ctx_);
  }
};

inline Value eval_formula(FunctionContext& ctx, std::string_view text) { return FormulaEval(ctx, text).run(); }

}  // namespace vorlane::functions::fntest
