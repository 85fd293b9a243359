#pragma once
// Shared cores of the conditional aggregations (SUMIF, SUMIFS, COUNTIFS,
// AVERAGEIF(S), MAXIFS, MINIFS) and three small routines of the math functions.
#include <cstdint>
#include <span>
#include <vector>

#include "vorlane/functions/args.hpp"

namespace vorlane::functions {

// SUMIF / AVERAGEIF: the numbers of the values block (argument 2, else the
// criteria block itself) at the positions where argument 1 matches argument 0.
// The first error among matching values is returned.
FnExpected<std::vector<double>> sumif_kernel(std::span<const CallArg> args);

// One byte per cell of the reference shape rows×cols: whether every
// (criteria block, criterion) pair from argument `first_pair` on matches there.
// Blocks of another shape, or an odd or zero number of pair arguments, give #VALUE!.
FnExpected<std::vector<std::uint8_t>> ifs_mask(std::span<const CallArg> args, std::size_t first_pair,
                                               std::uint64_t rows, std::uint64_t cols);

// SUMIFS / AVERAGEIFS / MAXIFS / MINIFS: the numbers of the target block
// (argument 0) where all pairs match.
FnExpected<std::vector<double>> ifs_kernel(std::span<const CallArg> args);

// GCD / LCM: every argument's numbers truncated; below 0 or from 2^53 up gives #NUM!.
FnExpected<std::vector<std::uint64_t>> integer_args(std::span<const CallArg> args);

// MMULT's result: non-finite numbers become #NUM! cells; the limits of array_result apply.
core::Value numbers_to_array(std::uint64_t rows, std::uint64_t cols, const std::vector<double>& numbers);

// CEILING.PRECISE and ISO.CEILING.
core::Value ceiling_precise(std::span<const CallArg> args);

}  // namespace vorlane::functions
