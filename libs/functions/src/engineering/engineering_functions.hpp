#pragma once
// The implementations of the engineering table, by family.
#include <span>

#include "vorlane/functions/function_entry.hpp"

namespace vorlane::functions::eng {

using Impl = core::Value(std::span<const CallArg> args, FunctionContext& ctx);

// Radix conversion and bits.
Impl fn_bin2dec, fn_bin2hex, fn_bin2oct, fn_dec2bin, fn_dec2hex, fn_dec2oct, fn_hex2bin, fn_hex2dec, fn_hex2oct,
    fn_oct2bin, fn_oct2dec, fn_oct2hex, fn_bitand, fn_bitor, fn_bitxor, fn_bitlshift, fn_bitrshift;

// Units.
Impl fn_convert;

// Complex numbers.
Impl fn_complex, fn_imabs, fn_imaginary, fn_imreal, fn_imargument, fn_imconjugate, fn_imcos, fn_imcosh, fn_imcot,
    fn_imcsc, fn_imcsch, fn_imdiv, fn_imexp, fn_imln, fn_imlog10, fn_imlog2, fn_impower, fn_improduct, fn_imsec,
    fn_imsech, fn_imsin, fn_imsinh, fn_imsqrt, fn_imsub, fn_imsum, fn_imtan;

// Steps, error function, Bessel functions.
Impl fn_delta, fn_gestep, fn_erf, fn_erf_precise, fn_erfc, fn_besselj, fn_bessely, fn_besseli, fn_besselk;

}  // namespace vorlane::functions::eng
