#pragma once
// The arithmetic steps and the numeric-piece test behind the complex-number
// (IM...) functions.
#include <optional>
#include <string_view>

namespace vorlane::functions {

// A complex number: real part, imaginary part.
struct Complex {
  double re = 0;
  double im = 0;
};

// One step of a running complex fold: (a + bi) op (c + di). IMSUM and IMPRODUCT
// share one loop and pass the step; the running value is always the first operand.
using ComplexStep = Complex (*)(double a, double b, double c, double d) noexcept;

// (a + c, b + d), plain double additions.
Complex complex_add_step(double a, double b, double c, double d) noexcept;
// (a·c − b·d, b·c + a·d): each product rounded on its own (no fused multiply-add),
// no overflow scaling; infinities and NaN pass through as computed.
Complex complex_mul_step(double a, double b, double c, double d) noexcept;

// The value of a plain decimal text: [+-] (digits [. digits*] | . digits) ([eE] [+-] digits),
// nothing else (no white space, no other letters, no commas). A value that
// overflows to infinity is refused; one that underflows is a signed zero.
std::optional<double> is_plain_numeric_text(std::string_view text) noexcept;

}  // namespace vorlane::functions
