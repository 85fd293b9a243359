#pragma once
// Cell keys of the recalculation and the small-integer hash containers keyed by them.
#include <bit>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace vorlane::calc {

// A cell of the workbook: sheet position, row and column; ordered by (sheet, row, col).
struct CellKey {
  std::uint64_t sheet = 0;
  std::uint32_t row = 0;
  std::uint32_t col = 0;
  friend auto operator<=>(const CellKey&, const CellKey&) = default;
};

// The Fx hash: a multiply-and-rotate hash over integer fields in order.
struct FxHasher {
  std::uint64_t state = 0;
  void add(std::uint64_t field) noexcept { state = (std::rotl(state, 5) ^ field) * 0x517cc1b727220a95ULL; }
};

struct FxHash {
  std::size_t operator()(const CellKey& k) const noexcept {
    FxHasher h;
    h.add(k.sheet);
    h.add(k.row);
    h.add(k.col);
    return std::size_t(h.state);
  }
  std::size_t operator()(const std::pair<std::uint64_t, std::uint32_t>& k) const noexcept {
    FxHasher h;
    h.add(k.first);
    h.add(k.second);
    return std::size_t(h.state);
  }
  std::size_t operator()(std::uint64_t k) const noexcept {
    FxHasher h;
    h.add(k);
    return std::size_t(h.state);
  }
};

// An open-addressing hash map (linear probing, deletion by backward shift): one
// allocation for the whole table, none per entry.
template <class K, class V, class Hash = FxHash>
class FlatMap {
 public:
  FlatMap() = default;
  explicit FlatMap(std::size_t expected) { reserve(expected); }

  std::size_t size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  void clear() noexcept {
    slots_.clear();
    size_ = 0;
    mask_ = 0;
  }
  void reserve(std::size_t n) {
    std::size_t cap = 8;
    while (cap * 7 / 8 < n) cap *= 2;
    if (cap > slots_.size()) rehash(cap);
  }

  V* find(const K& k) noexcept {
    if (size_ == 0) return nullptr;
    for (std::size_t i = Hash{}(k) & mask_;; i = (i + 1) & mask_) {
      Slot& s = slots_[i];
      if (!s.used) return nullptr;
      if (s.key == k) return &s.value;
    }
  }
  const V* find(const K& k) const noexcept { return const_cast<FlatMap*>(this)->find(k); }
  bool contains(const K& k) const noexcept { return find(k) != nullptr; }

  // The value of k, default-made when absent; the flag tells whether it was inserted.
  std::pair<V*, bool> try_emplace(const K& k) {
    if ((size_ + 1) * 8 > slots_.size() * 7) rehash(slots_.empty() ? 8 : slots_.size() * 2);
    for (std::size_t i = Hash{}(k) & mask_;; i = (i + 1) & mask_) {
      Slot& s = slots_[i];
      if (!s.used) {
        s.used = true;
        s.key = k;
        s.value = V();
        ++size_;
        return {&s.value, true};
      }
      if (s.key == k) return {&s.value, false};
    }
  }
  V& operator[](const K& k) { return *try_emplace(k).first; }

  // Removes k; returns its value when it was there.
  std::optional<V> take(const K& k) {
    if (size_ == 0) return std::nullopt;
    std::size_t i = Hash{}(k) & mask_;
    for (;; i = (i + 1) & mask_) {
      if (!slots_[i].used) return std::nullopt;
      if (slots_[i].key == k) break;
    }
    std::optional<V> out(std::move(slots_[i].value));
    erase_at(i);
    return out;
  }
  bool erase(const K& k) { return take(k).has_value(); }

  template <class F>
  void for_each(F&& f) const {
    for (const Slot& s : slots_)
      if (s.used) f(s.key, s.value);
  }
  template <class F>
  void for_each_mut(F&& f) {
    for (Slot& s : slots_)
      if (s.used) f(s.key, s.value);
  }

 private:
  struct Slot {
    K key{};
    V value{};
    bool used = false;
  };
  std::vector<Slot> slots_;
  std::size_t size_ = 0;
  std::size_t mask_ = 0;

  void rehash(std::size_t cap) {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.resize(cap);
    mask_ = cap - 1;
    size_ = 0;
    for (Slot& s : old) {
      if (!s.used) continue;
      for (std::size_t i = Hash{}(s.key) & mask_;; i = (i + 1) & mask_) {
        if (!slots_[i].used) {
          slots_[i].used = true;
          slots_[i].key = s.key;
          slots_[i].value = std::move(s.value);
          ++size_;
          break;
        }
      }
    }
  }
  void erase_at(std::size_t i) {
    slots_[i].used = false;
    slots_[i].value = V();
    --size_;
    for (std::size_t j = (i + 1) & mask_; slots_[j].used; j = (j + 1) & mask_) {
      const std::size_t home = Hash{}(slots_[j].key) & mask_;
      // Move j back into the hole when its home is not within (i, j].
      const bool between = i <= j ? (home > i && home <= j) : (home > i || home <= j);
      if (between) continue;
      slots_[i].used = true;
      slots_[i].key = slots_[j].key;
      slots_[i].value = std::move(slots_[j].value);
      slots_[j].used = false;
      slots_[j].value = V();
      i = j;
    }
  }
};

struct Unit {};

template <class K, class Hash = FxHash>
class FlatSet {
 public:
  std::size_t size() const noexcept { return map_.size(); }
  bool empty() const noexcept { return map_.empty(); }
  void clear() noexcept { map_.clear(); }
  void reserve(std::size_t n) { map_.reserve(n); }
  bool contains(const K& k) const noexcept { return map_.contains(k); }
  bool insert(const K& k) { return map_.try_emplace(k).second; }
  bool erase(const K& k) { return map_.erase(k); }
  template <class F>
  void for_each(F&& f) const {
    map_.for_each([&](const K& k, const Unit&) { f(k); });
  }

 private:
  FlatMap<K, Unit, Hash> map_;
};

}  // namespace vorlane::calc
