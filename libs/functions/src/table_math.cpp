// The math builder of the function table: sums and products, rounding,
// elementary functions, counting, numerals, matrices and the conditional
// aggregates, in their listing order.
#include <array>

#include "math/math_functions.hpp"
#include "vorlane/functions/tables.hpp"

namespace vorlane::functions {

namespace {

constexpr std::uint8_t kKindsSumifStorage[] = {0, 1, 0};
constexpr std::uint8_t kKindsCountifStorage[] = {0, 1};
constexpr std::uint8_t kKindsSeriessumStorage[] = {1, 1, 1, 0};

// The multi-condition entries spell out every argument position the call can
// reach (255 at most): range, then (criteria range, criterion) pairs.
constexpr std::array<std::uint8_t, 256> make_ifs_kinds(bool leading_target) {
  std::array<std::uint8_t, 256> k{};
  std::size_t i = 0;
  if (leading_target) k[i++] = 0;
  while (i + 1 < k.size()) {
    k[i++] = 0;
    k[i++] = 1;
  }
  if (i < k.size()) k[i] = 0;
  return k;
}
constexpr auto kKindsIfsStorage = make_ifs_kinds(true);
constexpr auto kKindsCountifsStorage = make_ifs_kinds(false);

constexpr std::span<const std::uint8_t> kKindsSumif{kKindsSumifStorage};
constexpr std::span<const std::uint8_t> kKindsCountif{kKindsCountifStorage};
constexpr std::span<const std::uint8_t> kKindsSeriessum{kKindsSeriessumStorage};
constexpr std::span<const std::uint8_t> kKindsIfs{kKindsIfsStorage};
constexpr std::span<const std::uint8_t> kKindsCountifs{kKindsCountifsStorage};

}  // namespace

std::vector<FunctionSpec> math_function_table() {
  using namespace math;
  // clang-format off
  return {
      {"SUM", kArgKindsWhole, "SUM(number1, [number2], ...)", "Adds all the numbers in the arguments.", 1, kVariadic, fn_sum, FunctionCategory::MathTrig, false},
      {"PERCENTOF", kArgKindsWhole, "PERCENTOF(data_subset, data_all)", "The sum of a subset as a fraction of the sum of all the values.", 2, 2, fn_percentof, FunctionCategory::MathTrig, false},
      {"SUMSQ", kArgKindsWhole, "SUMSQ(number1, [number2], ...)", "Adds the squares of the numbers.", 1, kVariadic, fn_sumsq, FunctionCategory::MathTrig, false},
      {"SUMPRODUCT", kArgKindsWhole, "SUMPRODUCT(array1, [array2], ...)", "Multiplies matching elements of equally sized arrays and adds the products.", 1, kVariadic, fn_sumproduct, FunctionCategory::MathTrig, false},
      {"SUMX2MY2", kArgKindsWhole, "SUMX2MY2(array_x, array_y)", "Sums the differences of squares of matching elements.", 2, 2, fn_sumx2my2, FunctionCategory::MathTrig, false},
      {"SUMX2PY2", kArgKindsWhole, "SUMX2PY2(array_x, array_y)", "Sums the sums of squares of matching elements.", 2, 2, fn_sumx2py2, FunctionCategory::MathTrig, false},
      {"SUMXMY2", kArgKindsWhole, "SUMXMY2(array_x, array_y)", "Sums the squared differences of matching elements.", 2, 2, fn_sumxmy2, FunctionCategory::MathTrig, false},
      {"PRODUCT", kArgKindsWhole, "PRODUCT(number1, [number2], ...)", "Multiplies all the numbers in the arguments.", 1, kVariadic, fn_product, FunctionCategory::MathTrig, false},
      {"ROUND", kArgKindsScalar, "ROUND(number, num_digits)", "Rounds a number to a given number of digits, halves away from zero.", 2, 2, fn_round, FunctionCategory::MathTrig, false},
      {"ROUNDUP", kArgKindsScalar, "ROUNDUP(number, num_digits)", "Rounds a number away from zero to a given number of digits.", 2, 2, fn_roundup, FunctionCategory::MathTrig, false},
      {"ROUNDDOWN", kArgKindsScalar, "ROUNDDOWN(number, num_digits)", "Rounds a number toward zero to a given number of digits.", 2, 2, fn_rounddown, FunctionCategory::MathTrig, false},
      {"MROUND", kArgKindsScalar, "MROUND(number, multiple)", "Rounds a number to the nearest multiple.", 2, 2, fn_mround, FunctionCategory::MathTrig, false},
      {"CEILING", kArgKindsScalar, "CEILING(number, significance)", "Rounds a number up to a multiple of significance.", 2, 2, fn_ceiling, FunctionCategory::Compatibility, false},
      {"CEILING.MATH", kArgKindsScalar, "CEILING.MATH(number, [significance], [mode])", "Rounds a number up to the nearest integer or multiple.", 1, 3, fn_ceiling_math, FunctionCategory::MathTrig, false},
      {"CEILING.PRECISE", kArgKindsScalar, "CEILING.PRECISE(number, [significance])", "Rounds a number toward positive infinity to a multiple.", 1, 2, fn_ceiling_precise, FunctionCategory::MathTrig, false},
      {"ISO.CEILING", kArgKindsScalar, "ISO.CEILING(number, [significance])", "Rounds a number toward positive infinity to a multiple.", 1, 2, fn_ceiling_precise, FunctionCategory::MathTrig, false},
      {"FLOOR", kArgKindsScalar, "FLOOR(number, significance)", "Rounds a number down to a multiple of significance.", 2, 2, fn_floor, FunctionCategory::Compatibility, false},
      {"FLOOR.MATH", kArgKindsScalar, "FLOOR.MATH(number, [significance], [mode])", "Rounds a number down to the nearest integer or multiple.", 1, 3, fn_floor_math, FunctionCategory::MathTrig, false},
      {"FLOOR.PRECISE", kArgKindsScalar, "FLOOR.PRECISE(number, [significance])", "Rounds a number toward negative infinity to a multiple.", 1, 2, fn_floor_precise, FunctionCategory::MathTrig, false},
      {"INT", kArgKindsScalar, "INT(number)", "Rounds a number down to the nearest integer.", 1, 1, fn_int, FunctionCategory::MathTrig, false},
      {"TRUNC", kArgKindsScalar, "TRUNC(number, [num_digits])", "Cuts off the fractional part of a number at the given digits.", 1, 2, fn_rounddown, FunctionCategory::MathTrig, false},
      {"MOD", kArgKindsScalar, "MOD(number, divisor)", "Remainder of a division, with the sign of the divisor.", 2, 2, fn_mod, FunctionCategory::MathTrig, false},
      {"QUOTIENT", kArgKindsScalar, "QUOTIENT(numerator, denominator)", "Integer part of a division.", 2, 2, fn_quotient, FunctionCategory::MathTrig, false},
      {"ABS", kArgKindsScalar, "ABS(number)", "Absolute value of a number.", 1, 1, fn_abs, FunctionCategory::MathTrig, false},
      {"SIGN", kArgKindsScalar, "SIGN(number)", "1 for positive, -1 for negative and 0 for zero.", 1, 1, fn_sign, FunctionCategory::MathTrig, false},
      {"SQRT", kArgKindsScalar, "SQRT(number)", "Positive square root.", 1, 1, fn_sqrt, FunctionCategory::MathTrig, false},
      {"SQRTPI", kArgKindsScalar, "SQRTPI(number)", "Square root of the number times pi.", 1, 1, fn_sqrtpi, FunctionCategory::MathTrig, false},
      {"POWER", kArgKindsScalar, "POWER(number, power)", "Raises a number to a power.", 2, 2, fn_power, FunctionCategory::MathTrig, false},
      {"EXP", kArgKindsScalar, "EXP(number)", "e raised to the given power.", 1, 1, fn_exp, FunctionCategory::MathTrig, false},
      {"LN", kArgKindsScalar, "LN(number)", "Natural logarithm.", 1, 1, fn_ln, FunctionCategory::MathTrig, false},
      {"LOG", kArgKindsScalar, "LOG(number, [base])", "Logarithm to the given base (10 by default).", 1, 2, fn_log, FunctionCategory::MathTrig, false},
      {"LOG10", kArgKindsScalar, "LOG10(number)", "Base-10 logarithm.", 1, 1, fn_log10, FunctionCategory::MathTrig, false},
      {"PI", kArgKindsScalar, "PI()", "The constant pi to 15 digits.", 0, 0, fn_pi, FunctionCategory::MathTrig, false},
      {"RAND", kArgKindsScalar, "RAND()", "A random number between 0 and 1, recalculated every time.", 0, 0, fn_rand, FunctionCategory::MathTrig, true},
      {"RANDBETWEEN", kArgKindsScalar, "RANDBETWEEN(bottom, top)", "A random integer between two bounds, inclusive.", 2, 2, fn_randbetween, FunctionCategory::MathTrig, true},
      {"FACT", kArgKindsScalar, "FACT(number)", "Factorial of a number.", 1, 1, fn_fact, FunctionCategory::MathTrig, false},
      {"FACTDOUBLE", kArgKindsScalar, "FACTDOUBLE(number)", "Double factorial of a number.", 1, 1, fn_factdouble, FunctionCategory::MathTrig, false},
      {"COMBIN", kArgKindsScalar, "COMBIN(number, number_chosen)", "Number of combinations without repetition.", 2, 2, fn_combin, FunctionCategory::MathTrig, false},
      {"COMBINA", kArgKindsScalar, "COMBINA(number, number_chosen)", "Number of combinations with repetition.", 2, 2, fn_combina, FunctionCategory::MathTrig, false},
      {"PERMUT", kArgKindsScalar, "PERMUT(number, number_chosen)", "Number of ordered selections without repetition.", 2, 2, fn_permut, FunctionCategory::Statistical, false},
      {"PERMUTATIONA", kArgKindsScalar, "PERMUTATIONA(number, number_chosen)", "Number of ordered selections with repetition.", 2, 2, fn_permutationa, FunctionCategory::Statistical, false},
      {"GCD", kArgKindsWhole, "GCD(number1, [number2], ...)", "Greatest common divisor of integers.", 1, kVariadic, fn_gcd, FunctionCategory::MathTrig, false},
      {"LCM", kArgKindsWhole, "LCM(number1, [number2], ...)", "Least common multiple of integers.", 1, kVariadic, fn_lcm, FunctionCategory::MathTrig, false},
      {"EVEN", kArgKindsScalar, "EVEN(number)", "Rounds away from zero to the nearest even integer.", 1, 1, fn_even, FunctionCategory::MathTrig, false},
      {"ODD", kArgKindsScalar, "ODD(number)", "Rounds away from zero to the nearest odd integer.", 1, 1, fn_odd, FunctionCategory::MathTrig, false},
      {"SIN", kArgKindsScalar, "SIN(number)", "Sine of an angle in radians.", 1, 1, fn_sin, FunctionCategory::MathTrig, false},
      {"COS", kArgKindsScalar, "COS(number)", "Cosine of an angle in radians.", 1, 1, fn_cos, FunctionCategory::MathTrig, false},
      {"TAN", kArgKindsScalar, "TAN(number)", "Tangent of an angle in radians.", 1, 1, fn_tan, FunctionCategory::MathTrig, false},
      {"ASIN", kArgKindsScalar, "ASIN(number)", "Arcsine in radians.", 1, 1, fn_asin, FunctionCategory::MathTrig, false},
      {"ACOS", kArgKindsScalar, "ACOS(number)", "Arccosine in radians.", 1, 1, fn_acos, FunctionCategory::MathTrig, false},
      {"ATAN", kArgKindsScalar, "ATAN(number)", "Arctangent in radians.", 1, 1, fn_atan, FunctionCategory::MathTrig, false},
      {"ATAN2", kArgKindsScalar, "ATAN2(x_num, y_num)", "Angle of the point (x, y) from the x-axis in radians.", 2, 2, fn_atan2, FunctionCategory::MathTrig, false},
      {"SINH", kArgKindsScalar, "SINH(number)", "Hyperbolic sine.", 1, 1, fn_sinh, FunctionCategory::MathTrig, false},
      {"COSH", kArgKindsScalar, "COSH(number)", "Hyperbolic cosine.", 1, 1, fn_cosh, FunctionCategory::MathTrig, false},
      {"TANH", kArgKindsScalar, "TANH(number)", "Hyperbolic tangent.", 1, 1, fn_tanh, FunctionCategory::MathTrig, false},
      {"ASINH", kArgKindsScalar, "ASINH(number)", "Inverse hyperbolic sine.", 1, 1, fn_asinh, FunctionCategory::MathTrig, false},
      {"ACOSH", kArgKindsScalar, "ACOSH(number)", "Inverse hyperbolic cosine.", 1, 1, fn_acosh, FunctionCategory::MathTrig, false},
      {"ATANH", kArgKindsScalar, "ATANH(number)", "Inverse hyperbolic tangent.", 1, 1, fn_atanh, FunctionCategory::MathTrig, false},
      {"COT", kArgKindsScalar, "COT(number)", "Cotangent of an angle in radians.", 1, 1, fn_cot, FunctionCategory::MathTrig, false},
      {"COTH", kArgKindsScalar, "COTH(number)", "Hyperbolic cotangent.", 1, 1, fn_coth, FunctionCategory::MathTrig, false},
      {"CSC", kArgKindsScalar, "CSC(number)", "Cosecant of an angle in radians.", 1, 1, fn_csc, FunctionCategory::MathTrig, false},
      {"CSCH", kArgKindsScalar, "CSCH(number)", "Hyperbolic cosecant.", 1, 1, fn_csch, FunctionCategory::MathTrig, false},
      {"SEC", kArgKindsScalar, "SEC(number)", "Secant of an angle in radians.", 1, 1, fn_sec, FunctionCategory::MathTrig, false},
      {"SECH", kArgKindsScalar, "SECH(number)", "Hyperbolic secant.", 1, 1, fn_sech, FunctionCategory::MathTrig, false},
      {"ACOT", kArgKindsScalar, "ACOT(number)", "Arccotangent in radians (0 to pi).", 1, 1, fn_acot, FunctionCategory::MathTrig, false},
      {"ACOTH", kArgKindsScalar, "ACOTH(number)", "Inverse hyperbolic cotangent.", 1, 1, fn_acoth, FunctionCategory::MathTrig, false},
      {"DEGREES", kArgKindsScalar, "DEGREES(angle)", "Converts radians to degrees.", 1, 1, fn_degrees, FunctionCategory::MathTrig, false},
      {"RADIANS", kArgKindsScalar, "RADIANS(angle)", "Converts degrees to radians.", 1, 1, fn_radians, FunctionCategory::MathTrig, false},
      {"ROMAN", kArgKindsScalar, "ROMAN(number, [form])", "Converts a number to Roman numerals in one of five styles.", 1, 2, fn_roman, FunctionCategory::MathTrig, false},
      {"ARABIC", kArgKindsScalar, "ARABIC(text)", "Converts Roman numerals to a number.", 1, 1, fn_arabic, FunctionCategory::MathTrig, false},
      {"BASE", kArgKindsScalar, "BASE(number, radix, [min_length])", "Writes a number in another base, padded with zeros.", 2, 3, fn_base, FunctionCategory::MathTrig, false},
      {"DECIMAL", kArgKindsScalar, "DECIMAL(text, radix)", "Reads text in a given base as a number.", 2, 2, fn_decimal, FunctionCategory::MathTrig, false},
      {"MMULT", kArgKindsWhole, "MMULT(array1, array2)", "Matrix product of two arrays.", 2, 2, fn_mmult, FunctionCategory::MathTrig, false},
      {"MDETERM", kArgKindsWhole, "MDETERM(array)", "Determinant of a square matrix.", 1, 1, fn_mdeterm, FunctionCategory::MathTrig, false},
      {"MINVERSE", kArgKindsWhole, "MINVERSE(array)", "Inverse of a square matrix.", 1, 1, fn_minverse, FunctionCategory::MathTrig, false},
      {"MUNIT", kArgKindsScalar, "MUNIT(dimension)", "Identity matrix of the given size.", 1, 1, fn_munit, FunctionCategory::MathTrig, false},
      {"SERIESSUM", kKindsSeriessum, "SERIESSUM(x, n, m, coefficients)", "Sum of a power series.", 4, 4, fn_seriessum, FunctionCategory::MathTrig, false},
      {"MULTINOMIAL", kArgKindsWhole, "MULTINOMIAL(number1, [number2], ...)", "Ratio of the factorial of a sum to the product of factorials.", 1, kVariadic, fn_multinomial, FunctionCategory::MathTrig, false},
      {"SUMIF", kKindsSumif, "SUMIF(range, criteria, [sum_range])", "Adds the cells that meet a condition.", 2, 3, fn_sumif, FunctionCategory::MathTrig, false},
      {"SUMIFS", kKindsIfs, "SUMIFS(sum_range, criteria_range1, criteria1, ...)", "Adds the cells that meet every condition.", 3, kVariadic, fn_sumifs, FunctionCategory::MathTrig, false},
      {"COUNTIF", kKindsCountif, "COUNTIF(range, criteria)", "Counts the cells that meet a condition.", 2, 2, fn_countif, FunctionCategory::Statistical, false},
      {"COUNTIFS", kKindsCountifs, "COUNTIFS(criteria_range1, criteria1, ...)", "Counts the cells that meet every condition.", 2, kVariadic, fn_countifs, FunctionCategory::Statistical, false},
      {"AVERAGEIF", kKindsSumif, "AVERAGEIF(range, criteria, [average_range])", "Average of the cells that meet a condition.", 2, 3, fn_averageif, FunctionCategory::Statistical, false},
      {"AVERAGEIFS", kKindsIfs, "AVERAGEIFS(average_range, criteria_range1, criteria1, ...)", "Average of the cells that meet every condition.", 3, kVariadic, fn_averageifs, FunctionCategory::Statistical, false},
      {"MAXIFS", kKindsIfs, "MAXIFS(max_range, criteria_range1, criteria1, ...)", "Largest value among cells that meet every condition.", 3, kVariadic, fn_maxifs, FunctionCategory::Statistical, false},
      {"MINIFS", kKindsIfs, "MINIFS(min_range, criteria_range1, criteria1, ...)", "Smallest value among cells that meet every condition.", 3, kVariadic, fn_minifs, FunctionCategory::Statistical, false},
  };
  // clang-format on
}

}  // namespace vorlane::functions
