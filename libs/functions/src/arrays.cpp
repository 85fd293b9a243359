#include "vorlane/functions/arrays.hpp"

namespace vorlane::functions {

using core::Value;

std::vector<Value> array_row_values(const core::Array& a, std::uint64_t row, std::uint64_t first,
                                    std::uint64_t last) {
  std::vector<Value> out;
  if (last <= first) return out;
  out.reserve(last - first);
  for (std::uint64_t c = first; c < last; ++c) {
    std::uint64_t idx = row * a.cols + c;
    if (row < a.rows && c < a.cols && idx < a.data.size()) out.push_back(a.data[idx]);
    else out.emplace_back();
  }
  return out;
}

std::vector<Value> array_column_values(const core::Array& a, std::uint64_t col, std::uint64_t first,
                                       std::uint64_t last) {
  std::vector<Value> out;
  if (last <= first) return out;
  out.reserve(last - first);
  for (std::uint64_t r = first; r < last; ++r) {
    std::uint64_t idx = r * a.cols + col;
    if (r < a.rows && col < a.cols && idx < a.data.size()) out.push_back(a.data[idx]);
    else out.emplace_back();
  }
  return out;
}

std::vector<Value> array_as_vector(const core::Array& a) { return a.data; }

}  // namespace vorlane::functions
