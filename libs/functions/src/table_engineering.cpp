// The engineering builder of the function table: radix and bit functions, unit
// conversion, steps and error functions, complex numbers and Bessel functions.
#include "engineering/engineering_functions.hpp"
#include "vorlane/functions/tables.hpp"

namespace vorlane::functions {

std::vector<FunctionSpec> engineering_function_table() {
  using namespace eng;
  constexpr auto S = kArgKindsScalar;
  constexpr auto W = kArgKindsWhole;
  constexpr auto E = FunctionCategory::Engineering;
  // clang-format off
  return {
      {"BIN2DEC", S, "BIN2DEC(number)", "Converts a binary number to decimal.", 1, 1, fn_bin2dec, E, false},
      {"BIN2HEX", S, "BIN2HEX(number, [places])", "Converts a binary number to hexadecimal.", 1, 2, fn_bin2hex, E, false},
      {"BIN2OCT", S, "BIN2OCT(number, [places])", "Converts a binary number to octal.", 1, 2, fn_bin2oct, E, false},
      {"DEC2BIN", S, "DEC2BIN(number, [places])", "Converts a decimal number to binary.", 1, 2, fn_dec2bin, E, false},
      {"DEC2HEX", S, "DEC2HEX(number, [places])", "Converts a decimal number to hexadecimal.", 1, 2, fn_dec2hex, E, false},
      {"DEC2OCT", S, "DEC2OCT(number, [places])", "Converts a decimal number to octal.", 1, 2, fn_dec2oct, E, false},
      {"HEX2BIN", S, "HEX2BIN(number, [places])", "Converts a hexadecimal number to binary.", 1, 2, fn_hex2bin, E, false},
      {"HEX2DEC", S, "HEX2DEC(number)", "Converts a hexadecimal number to decimal.", 1, 1, fn_hex2dec, E, false},
      {"HEX2OCT", S, "HEX2OCT(number, [places])", "Converts a hexadecimal number to octal.", 1, 2, fn_hex2oct, E, false},
      {"OCT2BIN", S, "OCT2BIN(number, [places])", "Converts an octal number to binary.", 1, 2, fn_oct2bin, E, false},
      {"OCT2DEC", S, "OCT2DEC(number)", "Converts an octal number to decimal.", 1, 1, fn_oct2dec, E, false},
      {"OCT2HEX", S, "OCT2HEX(number, [places])", "Converts an octal number to hexadecimal.", 1, 2, fn_oct2hex, E, false},
      {"BITAND", S, "BITAND(number1, number2)", "Bitwise AND of two non-negative integers.", 2, 2, fn_bitand, E, false},
      {"BITOR", S, "BITOR(number1, number2)", "Bitwise OR of two non-negative integers.", 2, 2, fn_bitor, E, false},
      {"BITXOR", S, "BITXOR(number1, number2)", "Bitwise exclusive OR of two non-negative integers.", 2, 2, fn_bitxor, E, false},
      {"BITLSHIFT", S, "BITLSHIFT(number, shift_amount)", "Shifts the bits of a number left (right for negative shifts).", 2, 2, fn_bitlshift, E, false},
      {"BITRSHIFT", S, "BITRSHIFT(number, shift_amount)", "Shifts the bits of a number right (left for negative shifts).", 2, 2, fn_bitrshift, E, false},
      {"CONVERT", S, "CONVERT(number, from_unit, to_unit)", "Converts a measurement from one unit to another.", 3, 3, fn_convert, E, false},
      {"DELTA", S, "DELTA(number1, [number2])", "Returns 1 when two numbers are equal, otherwise 0.", 1, 2, fn_delta, E, false},
      {"GESTEP", S, "GESTEP(number, [step])", "Returns 1 when a number is at least the step, otherwise 0.", 1, 2, fn_gestep, E, false},
      {"ERF", S, "ERF(lower_limit, [upper_limit])", "Error function integrated from 0 to a limit, or between two limits.", 1, 2, fn_erf, E, false},
      {"ERF.PRECISE", S, "ERF.PRECISE(x)", "Error function integrated from 0 to x.", 1, 1, fn_erf_precise, E, false},
      {"ERFC", S, "ERFC(x)", "Complementary error function, 1 - ERF(x).", 1, 1, fn_erfc, E, false},
      {"ERFC.PRECISE", S, "ERFC.PRECISE(x)", "Complementary error function, 1 - ERF(x).", 1, 1, fn_erfc, E, false},
      {"COMPLEX", S, "COMPLEX(real_num, i_num, [suffix])", "Builds a complex number as text from real and imaginary parts.", 2, 3, fn_complex, E, false},
      {"IMABS", S, "IMABS(inumber)", "Absolute value (modulus) of a complex number.", 1, 1, fn_imabs, E, false},
      {"IMAGINARY", S, "IMAGINARY(inumber)", "Imaginary coefficient of a complex number.", 1, 1, fn_imaginary, E, false},
      {"IMREAL", S, "IMREAL(inumber)", "Real coefficient of a complex number.", 1, 1, fn_imreal, E, false},
      {"IMARGUMENT", S, "IMARGUMENT(inumber)", "Angle of a complex number in radians.", 1, 1, fn_imargument, E, false},
      {"IMCONJUGATE", S, "IMCONJUGATE(inumber)", "Complex conjugate of a complex number.", 1, 1, fn_imconjugate, E, false},
      {"IMCOS", S, "IMCOS(inumber)", "Cosine of a complex number.", 1, 1, fn_imcos, E, false},
      {"IMCOSH", S, "IMCOSH(inumber)", "Hyperbolic cosine of a complex number.", 1, 1, fn_imcosh, E, false},
      {"IMCOT", S, "IMCOT(inumber)", "Cotangent of a complex number.", 1, 1, fn_imcot, E, false},
      {"IMCSC", S, "IMCSC(inumber)", "Cosecant of a complex number.", 1, 1, fn_imcsc, E, false},
      {"IMCSCH", S, "IMCSCH(inumber)", "Hyperbolic cosecant of a complex number.", 1, 1, fn_imcsch, E, false},
      {"IMDIV", S, "IMDIV(inumber1, inumber2)", "Quotient of two complex numbers.", 2, 2, fn_imdiv, E, false},
      {"IMEXP", S, "IMEXP(inumber)", "Exponential of a complex number.", 1, 1, fn_imexp, E, false},
      {"IMLN", S, "IMLN(inumber)", "Natural logarithm of a complex number.", 1, 1, fn_imln, E, false},
      {"IMLOG10", S, "IMLOG10(inumber)", "Base-10 logarithm of a complex number.", 1, 1, fn_imlog10, E, false},
      {"IMLOG2", S, "IMLOG2(inumber)", "Base-2 logarithm of a complex number.", 1, 1, fn_imlog2, E, false},
      {"IMPOWER", S, "IMPOWER(inumber, number)", "Raises a complex number to a power.", 2, 2, fn_impower, E, false},
      {"IMPRODUCT", W, "IMPRODUCT(inumber1, [inumber2], ...)", "Product of complex numbers.", 1, kVariadic, fn_improduct, E, false},
      {"IMSEC", S, "IMSEC(inumber)", "Secant of a complex number.", 1, 1, fn_imsec, E, false},
      {"IMSECH", S, "IMSECH(inumber)", "Hyperbolic secant of a complex number.", 1, 1, fn_imsech, E, false},
      {"IMSIN", S, "IMSIN(inumber)", "Sine of a complex number.", 1, 1, fn_imsin, E, false},
      {"IMSINH", S, "IMSINH(inumber)", "Hyperbolic sine of a complex number.", 1, 1, fn_imsinh, E, false},
      {"IMSQRT", S, "IMSQRT(inumber)", "Square root of a complex number.", 1, 1, fn_imsqrt, E, false},
      {"IMSUB", S, "IMSUB(inumber1, inumber2)", "Difference of two complex numbers.", 2, 2, fn_imsub, E, false},
      {"IMSUM", W, "IMSUM(inumber1, [inumber2], ...)", "Sum of complex numbers.", 1, kVariadic, fn_imsum, E, false},
      {"IMTAN", S, "IMTAN(inumber)", "Tangent of a complex number.", 1, 1, fn_imtan, E, false},
      {"BESSELJ", S, "BESSELJ(x, n)", "Bessel function of the first kind, J_n(x).", 2, 2, fn_besselj, E, false},
      {"BESSELY", S, "BESSELY(x, n)", "Bessel function of the second kind, Y_n(x).", 2, 2, fn_bessely, E, false},
      {"BESSELI", S, "BESSELI(x, n)", "Modified Bessel function of the first kind, I_n(x).", 2, 2, fn_besseli, E, false},
      {"BESSELK", S, "BESSELK(x, n)", "Modified Bessel function of the second kind, K_n(x).", 2, 2, fn_besselk, E, false},
  };
  // clang-format on
}

}  // namespace vorlane::functions
