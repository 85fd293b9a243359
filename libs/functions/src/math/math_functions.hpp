#pragma once
// Implementations of the math category, one family per source file; the table
// in table_math.cpp refers to them.
#include <span>

#include "vorlane/core/value.hpp"
#include "vorlane/functions/function_entry.hpp"

namespace vorlane::functions::math {

using core::Value;
using Args = std::span<const CallArg>;

#define VORLANE_MATH_FN(name) Value name(Args args, FunctionContext& ctx)

// sums.cpp
VORLANE_MATH_FN(fn_sum);
VORLANE_MATH_FN(fn_percentof);
VORLANE_MATH_FN(fn_sumsq);
VORLANE_MATH_FN(fn_sumproduct);
VORLANE_MATH_FN(fn_sumx2my2);
VORLANE_MATH_FN(fn_sumx2py2);
VORLANE_MATH_FN(fn_sumxmy2);
VORLANE_MATH_FN(fn_product);

// rounding.cpp
VORLANE_MATH_FN(fn_round);
VORLANE_MATH_FN(fn_roundup);
VORLANE_MATH_FN(fn_rounddown);  // also TRUNC
VORLANE_MATH_FN(fn_mround);
VORLANE_MATH_FN(fn_ceiling);
VORLANE_MATH_FN(fn_ceiling_math);
VORLANE_MATH_FN(fn_ceiling_precise);  // also ISO.CEILING
VORLANE_MATH_FN(fn_floor);
VORLANE_MATH_FN(fn_floor_math);
VORLANE_MATH_FN(fn_floor_precise);
VORLANE_MATH_FN(fn_int);
VORLANE_MATH_FN(fn_mod);
VORLANE_MATH_FN(fn_quotient);
VORLANE_MATH_FN(fn_even);
VORLANE_MATH_FN(fn_odd);

// elementary.cpp
VORLANE_MATH_FN(fn_abs);
VORLANE_MATH_FN(fn_sign);
VORLANE_MATH_FN(fn_sqrt);
VORLANE_MATH_FN(fn_sqrtpi);
VORLANE_MATH_FN(fn_power);
VORLANE_MATH_FN(fn_exp);
VORLANE_MATH_FN(fn_ln);
VORLANE_MATH_FN(fn_log);
VORLANE_MATH_FN(fn_log10);
VORLANE_MATH_FN(fn_pi);
VORLANE_MATH_FN(fn_rand);
VORLANE_MATH_FN(fn_randbetween);
VORLANE_MATH_FN(fn_sin);
VORLANE_MATH_FN(fn_cos);
VORLANE_MATH_FN(fn_tan);
VORLANE_MATH_FN(fn_asin);
VORLANE_MATH_FN(fn_acos);
VORLANE_MATH_FN(fn_atan);
VORLANE_MATH_FN(fn_atan2);
VORLANE_MATH_FN(fn_sinh);
VORLANE_MATH_FN(fn_cosh);
VORLANE_MATH_FN(fn_tanh);
VORLANE_MATH_FN(fn_asinh);
VORLANE_MATH_FN(fn_acosh);
VORLANE_MATH_FN(fn_atanh);
VORLANE_MATH_FN(fn_cot);
VORLANE_MATH_FN(fn_coth);
VORLANE_MATH_FN(fn_csc);
VORLANE_MATH_FN(fn_csch);
VORLANE_MATH_FN(fn_sec);
VORLANE_MATH_FN(fn_sech);
VORLANE_MATH_FN(fn_acot);
VORLANE_MATH_FN(fn_acoth);
VORLANE_MATH_FN(fn_degrees);
VORLANE_MATH_FN(fn_radians);

// counting.cpp
VORLANE_MATH_FN(fn_fact);
VORLANE_MATH_FN(fn_factdouble);
VORLANE_MATH_FN(fn_combin);
VORLANE_MATH_FN(fn_combina);
VORLANE_MATH_FN(fn_permut);
VORLANE_MATH_FN(fn_permutationa);
VORLANE_MATH_FN(fn_multinomial);
VORLANE_MATH_FN(fn_gcd);
VORLANE_MATH_FN(fn_lcm);
VORLANE_MATH_FN(fn_seriessum);

// numerals.cpp
VORLANE_MATH_FN(fn_roman);
VORLANE_MATH_FN(fn_arabic);
VORLANE_MATH_FN(fn_base);
VORLANE_MATH_FN(fn_decimal);

// matrix.cpp
VORLANE_MATH_FN(fn_mmult);
VORLANE_MATH_FN(fn_mdeterm);
VORLANE_MATH_FN(fn_minverse);
VORLANE_MATH_FN(fn_munit);

// conditional_fns.cpp
VORLANE_MATH_FN(fn_sumif);
VORLANE_MATH_FN(fn_sumifs);
VORLANE_MATH_FN(fn_countif);
VORLANE_MATH_FN(fn_countifs);
VORLANE_MATH_FN(fn_averageif);
VORLANE_MATH_FN(fn_averageifs);
VORLANE_MATH_FN(fn_maxifs);
VORLANE_MATH_FN(fn_minifs);

#undef VORLANE_MATH_FN

}  // namespace vorlane::functions::math
