#pragma once
// Which stored row spans overlap a span of rows: a sorted list with an implicit
// tree of maximum end rows, plus pending insertions and removal marks that are
// folded in by rebuild_index only now and then.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace vorlane::calc {

inline constexpr std::size_t kIndexPendingLimit = 32;

// E has first_row, last_row and a total order (operator<=>).
template <class E>
class IntervalIndex {
 public:
  void insert(const E& e) {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), e);
    if (it != entries_.end() && *it == e) {
      const std::size_t i = std::size_t(it - entries_.begin());
      if (removed_[i]) {
        removed_[i] = 0;
        --removed_count_;
      }
      return;
    }
    if (pending_sorted_ && !pending_.empty() && !(pending_.back() < e)) pending_sorted_ = false;
    pending_.push_back(e);
  }

  void remove(const E& e) {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), e);
    if (it != entries_.end() && *it == e) {
      const std::size_t i = std::size_t(it - entries_.begin());
      if (!removed_[i]) {
        removed_[i] = 1;
        ++removed_count_;
      }
      return;
    }
    sort_pending();
    auto p = std::lower_bound(pending_.begin(), pending_.end(), e);
    if (p != pending_.end() && *p == e) pending_.erase(p);
  }

  bool needs_rebuild() noexcept {
    sort_pending();
    return pending_.size() > kIndexPendingLimit ||
           removed_count_ > std::max<std::uint64_t>(kIndexPendingLimit, entries_.size() / 2);
  }
  bool is_empty() noexcept {
    sort_pending();
    return entries_.size() == removed_count_ && pending_.empty();
  }

  void rebuild_index() {
    sort_pending();
    std::vector<E> next;
    next.reserve(entries_.size() - removed_count_ + pending_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i)
      if (!removed_[i]) next.push_back(entries_[i]);
    next.insert(next.end(), pending_.begin(), pending_.end());
    pending_.clear();
    std::sort(next.begin(), next.end());
    next.erase(std::unique(next.begin(), next.end()), next.end());
    std::size_t p = 1;
    while (p < next.size()) p *= 2;
    max_end_.assign(2 * p, 0);
    for (std::size_t i = 0; i < next.size(); ++i) max_end_[p + i] = next[i].last_row;
    for (std::size_t k = p - 1; k >= 1; --k) max_end_[k] = std::max(max_end_[2 * k], max_end_[2 * k + 1]);
    removed_.assign(next.size(), 0);
    removed_count_ = 0;
    entries_ = std::move(next);
  }

  // Calls visit(entry) for every live entry with first_row <= hi and last_row >= lo:
  // pending entries first in ascending order, then sorted entries by position.
  template <class F>
  void query_overlaps(std::uint32_t lo, std::uint32_t hi, F&& visit) {
    sort_pending();
    for (const E& e : pending_)
      if (e.first_row <= hi && e.last_row >= lo) visit(e);
    const std::size_t c = std::size_t(
        std::partition_point(entries_.begin(), entries_.end(), [hi](const E& e) { return e.first_row <= hi; }) -
        entries_.begin());
    if (c == 0 || max_end_.empty()) return;
    const std::size_t p = max_end_.size() / 2;
    descend(1, 0, p, c, lo, visit);
  }

  std::size_t pending_size() const noexcept { return pending_.size(); }
  std::size_t sorted_size() const noexcept { return entries_.size(); }
  std::uint64_t removed_count() const noexcept { return removed_count_; }
  const std::vector<std::uint32_t>& max_end() const noexcept { return max_end_; }

 private:
  std::vector<E> entries_;
  std::vector<std::uint8_t> removed_;
  std::vector<std::uint32_t> max_end_;
  std::uint64_t removed_count_ = 0;
  std::vector<E> pending_;  // kept sorted and unique whenever it is read
  bool pending_sorted_ = true;

  void sort_pending() {
    if (pending_sorted_) return;
    std::sort(pending_.begin(), pending_.end());
    pending_.erase(std::unique(pending_.begin(), pending_.end()), pending_.end());
    pending_sorted_ = true;
  }

  template <class F>
  void descend(std::size_t k, std::size_t a, std::size_t b, std::size_t c, std::uint32_t lo, F& visit) const {
    // Iterative over the right child, recursive over the left: depth is log2 of the size.
    while (true) {
      if (a >= c || k >= max_end_.size()) return;
      if (max_end_[k] < lo) return;
      if (b - a < 2) {
        if (a < entries_.size() && !removed_[a] && entries_[a].last_row >= lo) visit(entries_[a]);
        return;
      }
      const std::size_t mid = a + (b - a) / 2;
      descend(2 * k, a, mid, c, lo, visit);
      if (mid >= c) return;
      k = 2 * k + 1;
      a = mid;
    }
  }
};

}  // namespace vorlane::calc
