// COMPLEX and the IM functions. Complex numbers travel as text (3+4i, -2.5j): one
// parser reads them, one formatter writes them, and results keep their operands'
// suffix letter.
#include <cmath>
#include <string>

#include "engineering/engineering_functions.hpp"
#include "vorlane/functions/args.hpp"
#include "vorlane/functions/complex.hpp"

namespace vorlane::functions::eng {

namespace {

using core::CellError;
using core::Value;

struct ParsedComplex {
  double re = 0;
  double im = 0;
  char suffix = 0;  // 0 when the input gave no letter
};

std::optional<double> parse_complex_part(std::string_view text) noexcept { return is_plain_numeric_text(text); }

FnExpected<ParsedComplex> parse_complex(const Value& value) {
  const Value& v = scalar_of(value);
  switch (v.kind()) {
    case core::ValueKind::Empty: return ParsedComplex{};
    case core::ValueKind::Number: return ParsedComplex{v.as_number(), 0, 0};
    case core::ValueKind::Bool: return std::unexpected(CellError::Value);
    case core::ValueKind::Error: return std::unexpected(v.as_error());
    default: break;
  }
  const std::string_view text = v.as_text();
  if (text.empty()) return ParsedComplex{};
  const char last = text.back();
  if (last != 'i' && last != 'j') {
    const auto re = parse_complex_part(text);
    if (!re) return std::unexpected(CellError::Num);
    return ParsedComplex{*re, 0, 0};
  }
  const std::string_view body = text.substr(0, text.size() - 1);
  if (body.empty()) return ParsedComplex{0, 1, last};
  // The last sign that starts the imaginary part: not the first character, not an exponent's.
  std::size_t split = std::string_view::npos;
  for (std::size_t i = body.size() - 1; i >= 1; --i) {
    if ((body[i] == '+' || body[i] == '-') && body[i - 1] != 'e' && body[i - 1] != 'E') {
      split = i;
      break;
    }
  }
  double re = 0;
  std::string_view imag = body;
  if (split != std::string_view::npos) {
    const auto r = parse_complex_part(body.substr(0, split));
    if (!r) return std::unexpected(CellError::Num);
    re = *r;
    imag = body.substr(split);
  }
  double im = 0;
  if (imag == "+") {
    im = 1;
  } else if (imag == "-") {
    im = -1;
  } else {
    const auto m = parse_complex_part(imag);
    if (!m) return std::unexpected(CellError::Num);
    im = *m;
  }
  return ParsedComplex{re, im, last};
}

Value complex_to_text(double re, double im, char suffix) {
  if (!std::isfinite(re) || !std::isfinite(im)) return result_to_value(CellError::Num);
  re = core::round_to_15_digits(re);
  im = core::round_to_15_digits(im);
  if (im == 0) return Value::text(core::number_to_text(re));
  std::string out;
  if (re != 0) {
    out = core::number_to_text(re);
    if (im > 0) out.push_back('+');
  }
  if (im == -1) {
    out.push_back('-');
  } else if (im != 1) {
    out += core::number_to_text(im);
  }
  out.push_back(suffix ? suffix : 'i');
  return result_to_value(Value::text(out));
}

Value complex_result(Complex z, char suffix) { return complex_to_text(z.re, z.im, suffix); }

// N / D by components; none when D is zero.
std::optional<Complex> divide(Complex n, Complex d) {
  const double m = d.re * d.re + d.im * d.im;
  if (m == 0) return std::nullopt;
  return Complex{(n.re * d.re + n.im * d.im) / m, (n.im * d.re - n.re * d.im) / m};
}

std::optional<Complex> reciprocal(Complex d) {
  const double m = d.re * d.re + d.im * d.im;
  if (m == 0) return std::nullopt;
  return Complex{d.re / m, -d.im / m};
}

Complex sin_of(double a, double b) { return {std::sin(a) * std::cosh(b), std::cos(a) * std::sinh(b)}; }
Complex cos_of(double a, double b) { return {std::cos(a) * std::cosh(b), -std::sin(a) * std::sinh(b)}; }
Complex sinh_of(double a, double b) { return {std::sinh(a) * std::cos(b), std::cosh(a) * std::sin(b)}; }
Complex cosh_of(double a, double b) { return {std::cosh(a) * std::cos(b), std::sinh(a) * std::sin(b)}; }

Complex ln_of(double a, double b) { return {std::log(std::hypot(a, b)), std::atan2(b, a)}; }

// The one-operand functions: the operand read from argument 0, then the kernel.
template <class Kernel>
Value unary(std::span<const CallArg> args, Kernel kernel) {
  auto z = parse_complex(arg_scalar(args, 0));
  if (!z) return result_to_value(z.error());
  return kernel(*z);
}

template <class F>
Value unary_complex(std::span<const CallArg> args, F f) {
  return unary(args, [&](const ParsedComplex& z) { return complex_result(f(z.re, z.im), z.suffix); });
}

template <class F>
Value unary_quotient(std::span<const CallArg> args, F f) {
  return unary(args, [&](const ParsedComplex& z) {
    const auto r = f(z.re, z.im);
    return r ? complex_result(*r, z.suffix) : result_to_value(CellError::Num);
  });
}

Value unary_log(std::span<const CallArg> args, double divisor) {
  return unary(args, [&](const ParsedComplex& z) {
    if (z.re == 0 && z.im == 0) return result_to_value(CellError::Num);
    Complex l = ln_of(z.re, z.im);
    if (divisor != 1) l = {l.re / divisor, l.im / divisor};
    return complex_result(l, z.suffix);
  });
}

// The suffix of a result of two operands, or #VALUE! when they mix letters.
FnExpected<char> agree(char a, char b) {
  if (a && b && a != b) return std::unexpected(CellError::Value);
  return a ? a : b;
}

template <class Kernel>
Value complex_binary_op(std::span<const CallArg> args, Kernel kernel) {
  auto z1 = parse_complex(arg_scalar(args, 0));
  if (!z1) return result_to_value(z1.error());
  auto z2 = parse_complex(arg_scalar(args, 1));
  if (!z2) return result_to_value(z2.error());
  auto suffix = agree(z1->suffix, z2->suffix);
  if (!suffix) return result_to_value(suffix.error());
  const auto r = kernel(Complex{z1->re, z1->im}, Complex{z2->re, z2->im});
  if (!r) return result_to_value(CellError::Num);
  return complex_result(*r, *suffix);
}

Value fold_complex_args(std::span<const CallArg> args, Complex start, ComplexStep step) {
  Complex acc = start;
  char suffix = 0;
  auto take = [&](const Value& v) -> std::optional<CellError> {
    auto z = parse_complex(v);
    if (!z) return z.error();
    if (z->suffix) {
      if (suffix && suffix != z->suffix) return CellError::Value;
      suffix = z->suffix;
    }
    acc = step(acc.re, acc.im, z->re, z->im);
    return std::nullopt;
  };
  for (const CallArg& arg : args) {
    if (arg.value.is_array()) {
      // Empty cells of a range are skipped; a lone empty argument counts as 0.
      for (const Value& v : arg.value.as_array().data) {
        if (v.is_empty()) continue;
        if (auto e = take(v)) return result_to_value(*e);
      }
    } else if (auto e = take(arg.value)) {
      return result_to_value(*e);
    }
  }
  return complex_result(acc, suffix);
}

}  // namespace

Value fn_complex(std::span<const CallArg> args, FunctionContext&) {
  auto re = arg_number(args, 0);
  if (!re) return result_to_value(re.error());
  auto im = arg_number(args, 1);
  if (!im) return result_to_value(im.error());
  char suffix = 'i';
  if (args.size() == 3 && arg_given(args, 2)) {
    auto text = core::value_to_text(arg_scalar(args, 2));
    if (!text) return result_to_value(text.error());
    if (*text == "j") {
      suffix = 'j';
    } else if (!text->empty() && *text != "i") {
      return result_to_value(CellError::Value);
    }
  }
  return complex_to_text(*re, *im, suffix);
}

Value fn_imabs(std::span<const CallArg> a, FunctionContext&) {
  return unary(a, [](const ParsedComplex& z) { return number_result(std::hypot(z.re, z.im)); });
}
Value fn_imaginary(std::span<const CallArg> a, FunctionContext&) {
  return unary(a, [](const ParsedComplex& z) { return number_result(z.im); });
}
Value fn_imreal(std::span<const CallArg> a, FunctionContext&) {
  return unary(a, [](const ParsedComplex& z) { return number_result(z.re); });
}
Value fn_imargument(std::span<const CallArg> a, FunctionContext&) {
  return unary(a, [](const ParsedComplex& z) {
    if (z.re == 0 && z.im == 0) return result_to_value(CellError::Div0);
    return number_result(std::atan2(z.im, z.re));
  });
}
Value fn_imconjugate(std::span<const CallArg> a, FunctionContext&) {
  return unary_complex(a, [](double re, double im) { return Complex{re, -im}; });
}
Value fn_imcos(std::span<const CallArg> a, FunctionContext&) { return unary_complex(a, cos_of); }
Value fn_imcosh(std::span<const CallArg> a, FunctionContext&) { return unary_complex(a, cosh_of); }
Value fn_imsin(std::span<const CallArg> a, FunctionContext&) { return unary_complex(a, sin_of); }
Value fn_imsinh(std::span<const CallArg> a, FunctionContext&) { return unary_complex(a, sinh_of); }
Value fn_imtan(std::span<const CallArg> a, FunctionContext&) {
  return unary_quotient(a, [](double re, double im) { return divide(sin_of(re, im), cos_of(re, im)); });
}
Value fn_imcot(std::span<const CallArg> a, FunctionContext&) {
  return unary_quotient(a, [](double re, double im) { return divide(cos_of(re, im), sin_of(re, im)); });
}
Value fn_imsec(std::span<const CallArg> a, FunctionContext&) {
  return unary_quotient(a, [](double re, double im) { return reciprocal(cos_of(re, im)); });
}
Value fn_imcsc(std::span<const CallArg> a, FunctionContext&) {
  return unary_quotient(a, [](double re, double im) { return reciprocal(sin_of(re, im)); });
}
Value fn_imsech(std::span<const CallArg> a, FunctionContext&) {
  return unary_quotient(a, [](double re, double im) { return reciprocal(cosh_of(re, im)); });
}
Value fn_imcsch(std::span<const CallArg> a, FunctionContext&) {
  return unary_quotient(a, [](double re, double im) { return reciprocal(sinh_of(re, im)); });
}
Value fn_imexp(std::span<const CallArg> a, FunctionContext&) {
  return unary_complex(a, [](double re, double im) {
    const double e = std::exp(re);
    return Complex{std::cos(im) * e, e * std::sin(im)};
  });
}
Value fn_imln(std::span<const CallArg> a, FunctionContext&) { return unary_log(a, 1); }
Value fn_imlog10(std::span<const CallArg> a, FunctionContext&) { return unary_log(a, 2.302585092994046); }
Value fn_imlog2(std::span<const CallArg> a, FunctionContext&) { return unary_log(a, 0.6931471805599453); }
Value fn_imsqrt(std::span<const CallArg> a, FunctionContext&) {
  return unary_complex(a, [](double re, double im) {
    const double r = std::pow(std::hypot(re, im), 0.5);
    const double t = std::atan2(im, re) * 0.5;
    return Complex{r * std::cos(t), r * std::sin(t)};
  });
}

Value fn_impower(std::span<const CallArg> args, FunctionContext&) {
  auto z = parse_complex(arg_scalar(args, 0));
  if (!z) return result_to_value(z.error());
  auto p = arg_number(args, 1);
  if (!p) return result_to_value(p.error());
  const bool zero = z->re == 0 && z->im == 0;
  if (*p == std::trunc(*p) && std::fabs(*p) <= 64 && !zero) {
    // Whole powers by repeated products, so that i^2 is exactly -1.
    Complex w{1, 0};
    for (int k = 0; k < static_cast<int>(std::fabs(*p)); ++k) w = complex_mul_step(w.re, w.im, z->re, z->im);
    if (*p < 0) {
      const auto r = reciprocal(w);
      if (!r) return result_to_value(CellError::Num);
      w = *r;
    }
    return complex_result(w, z->suffix);
  }
  if (zero) return *p > 0 ? Value::text("0") : result_to_value(CellError::Num);
  const double r = std::pow(std::hypot(z->re, z->im), *p);
  const double t = std::atan2(z->im, z->re) * *p;
  return complex_result({r * std::cos(t), r * std::sin(t)}, z->suffix);
}

Value fn_imsub(std::span<const CallArg> a, FunctionContext&) {
  return complex_binary_op(a, [](Complex x, Complex y) { return std::optional<Complex>{{x.re - y.re, x.im - y.im}}; });
}
Value fn_imdiv(std::span<const CallArg> a, FunctionContext&) {
  return complex_binary_op(a, [](Complex x, Complex y) { return divide(x, y); });
}
Value fn_imsum(std::span<const CallArg> a, FunctionContext&) { return fold_complex_args(a, {0, 0}, complex_add_step); }
Value fn_improduct(std::span<const CallArg> a, FunctionContext&) {
  return fold_complex_args(a, {1, 0}, complex_mul_step);
}

}  // namespace vorlane::functions::eng
