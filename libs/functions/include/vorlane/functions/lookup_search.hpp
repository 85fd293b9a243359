#pragma once
// The searches behind VLOOKUP, HLOOKUP, LOOKUP, MATCH, XLOOKUP and XMATCH.
#include <cstddef>
#include <cstdint>
#include <span>

#include "vorlane/core/value.hpp"

namespace vorlane::functions {

// A row, a column or a whole array of values, viewed in place (no copies).
class ValueStrip {
 public:
  ValueStrip() = default;
  ValueStrip(std::span<const core::Value> s) noexcept : base_(s.data()), stride_(1), count_(s.size()) {}
  // Column `col` of the array, top to bottom; row `row`, left to right.
  static ValueStrip column(const core::Array& a, std::uint64_t col) noexcept;
  static ValueStrip row(const core::Array& a, std::uint64_t row) noexcept;

  std::size_t size() const noexcept { return count_; }
  bool empty() const noexcept { return count_ == 0; }
  const core::Value& operator[](std::size_t i) const noexcept { return base_[i * stride_]; }

 private:
  ValueStrip(const core::Value* base, std::size_t stride, std::size_t count) noexcept
      : base_(base), stride_(stride), count_(count) {}
  const core::Value* base_ = nullptr;
  std::size_t stride_ = 1;
  std::size_t count_ = 0;
};

struct SearchOutcome {
  enum class Kind : std::uint8_t { Found, NotFound, InvalidMode };
  Kind kind = Kind::NotFound;
  std::size_t position = 0;

  static SearchOutcome found(std::size_t p) noexcept { return {Kind::Found, p}; }
  static SearchOutcome not_found() noexcept { return {Kind::NotFound, 0}; }
  static SearchOutcome invalid_mode() noexcept { return {Kind::InvalidMode, 0}; }
  bool is_found() const noexcept { return kind == Kind::Found; }
  friend bool operator==(const SearchOutcome&, const SearchOutcome&) = default;
};

// The first element equal to the lookup value (a text with wildcards is a pattern).
SearchOutcome find_exact(const core::Value& lookup, const ValueStrip& list);
// Binary search over a list taken as sorted, for the last element not after the
// lookup value; only elements of the lookup value's own kind are looked at.
SearchOutcome find_sorted(const core::Value& lookup, const ValueStrip& list, bool descending);
// XLOOKUP / XMATCH: match_mode -1, 0, 1, 2 and search_mode -2, -1, 1, 2.
SearchOutcome xlookup_search(const core::Value& lookup, const ValueStrip& list, std::int64_t match_mode,
                             std::int64_t search_mode);

}  // namespace vorlane::functions
