#pragma once
// A list of distinct values numbered in the order in which they were first
// seen, with a hash index so that looking a value up costs the same however
// long the list grows. Numbering never depends on the hash function.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace vorlane::xlsx {

// Hash: a callable giving a 64-bit hash that agrees with Eq.
template <class T, class Hash, class Eq = std::equal_to<T>>
class FirstSeenList {
 public:
  const std::vector<T>& items() const noexcept { return items_; }
  std::size_t size() const noexcept { return items_.size(); }
  bool empty() const noexcept { return items_.empty(); }
  const T& operator[](std::size_t i) const noexcept { return items_[i]; }

  std::optional<std::uint32_t> find(const T& v) const noexcept { return find_hashed(v, hash_bits(v)); }

  // The position of an equal value, or of a copy appended at the end.
  std::uint32_t intern(const T& v) {
    const std::uint32_t bits = hash_bits(v);
    if (auto at = find_hashed(v, bits)) return *at;
    return append(T(v), bits);
  }
  std::uint32_t intern(T&& v) {
    const std::uint32_t bits = hash_bits(v);
    if (auto at = find_hashed(v, bits)) return *at;
    return append(std::move(v), bits);
  }

  void reserve(std::size_t n) {
    items_.reserve(n);
    rehash(n);
  }

 private:
  struct Slot {
    std::uint32_t id_plus_one = 0;  // 0: free
    std::uint32_t bits = 0;
  };
  std::vector<T> items_;
  std::vector<Slot> slots_;  // power-of-two size, at most half full

  static std::uint32_t hash_bits(const T& v) noexcept {
    const std::uint64_t h = Hash{}(v);
    // Fold the high half in: the probe start uses the low bits only.
    return std::uint32_t(h ^ (h >> 32));
  }

  std::optional<std::uint32_t> find_hashed(const T& v, std::uint32_t bits) const noexcept {
    if (slots_.empty()) return std::nullopt;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = bits & mask;; i = (i + 1) & mask) {
      const Slot& s = slots_[i];
      if (!s.id_plus_one) return std::nullopt;
      if (s.bits == bits && Eq{}(items_[s.id_plus_one - 1], v)) return s.id_plus_one - 1;
    }
  }

  std::uint32_t append(T&& v, std::uint32_t bits) {
    const auto id = static_cast<std::uint32_t>(items_.size());
    items_.push_back(std::move(v));
    if ((items_.size()) * 2 > slots_.size()) rehash(items_.size());
    place(Slot{id + 1, bits});
    return id;
  }

  void place(Slot s) noexcept {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = s.bits & mask;
    while (slots_[i].id_plus_one) i = (i + 1) & mask;
    slots_[i] = s;
  }

  void rehash(std::size_t n) {
    std::size_t want = 16;
    while (want < n * 2) want *= 2;
    if (want <= slots_.size()) return;
    std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(want));
    for (const Slot& s : old)
      if (s.id_plus_one) place(s);
  }
};

}  // namespace vorlane::xlsx
