#pragma once
// Copies of rows, columns and whole arrays for the lookup and database functions.
#include <cstdint>
#include <vector>

#include "vorlane/core/value.hpp"

namespace vorlane::functions {

// The elements of row `row` in columns [first, last); positions outside the array are Empty.
std::vector<core::Value> array_row_values(const core::Array& a, std::uint64_t row, std::uint64_t first,
                                          std::uint64_t last);
// The elements of column `col` in rows [first, last); positions outside the array are Empty.
std::vector<core::Value> array_column_values(const core::Array& a, std::uint64_t col, std::uint64_t first,
                                             std::uint64_t last);
// All elements, row by row.
std::vector<core::Value> array_as_vector(const core::Array& a);

}  // namespace vorlane::functions
