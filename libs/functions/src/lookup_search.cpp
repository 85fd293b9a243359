#include "vorlane/functions/lookup_search.hpp"

#include <optional>

#include "vorlane/functions/criteria.hpp"

namespace vorlane::functions {

using core::Ordering;
using core::Value;
using core::ValueKind;

ValueStrip ValueStrip::column(const core::Array& a, std::uint64_t col) noexcept {
  if (col >= a.cols || col >= a.data.size()) return {};
  std::size_t count = (a.data.size() - col + a.cols - 1) / a.cols;  // rows actually present
  if (count > a.rows) count = a.rows;
  return ValueStrip(a.data.data() + col, a.cols, count);
}

ValueStrip ValueStrip::row(const core::Array& a, std::uint64_t row) noexcept {
  std::uint64_t start = row * a.cols;
  if (row >= a.rows || start >= a.data.size()) return {};
  std::size_t count = std::min<std::uint64_t>(a.cols, a.data.size() - start);
  return ValueStrip(a.data.data() + start, 1, count);
}

namespace {

bool is_searchable_kind(ValueKind k) {
  return k == ValueKind::Number || k == ValueKind::Text || k == ValueKind::Bool;
}

}  // namespace

SearchOutcome find_exact(const Value& lookup, const ValueStrip& list) {
  bool wild = lookup.is_text() && has_wildcards(lookup.as_text());
  if (wild) {
    // Compile the pattern once for the whole list.
    WildcardPattern p = compile_wildcard_pattern(lookup.as_text());
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i].is_text() && wildcard_matches(p, list[i].as_text())) return SearchOutcome::found(i);
    return SearchOutcome::not_found();
  }
  for (std::size_t i = 0; i < list.size(); ++i)
    if (match_equal(lookup, list[i], false)) return SearchOutcome::found(i);
  return SearchOutcome::not_found();
}

SearchOutcome find_sorted(const Value& lookup, const ValueStrip& list, bool descending) {
  const ValueKind kind = lookup.kind();
  if (!is_searchable_kind(kind) || list.empty()) return SearchOutcome::not_found();
  const Ordering near = descending ? Ordering::Greater : Ordering::Less;
  std::size_t lo = 0, hi = list.size() - 1;
  std::optional<std::size_t> best;
  for (;;) {
    std::size_t mid = lo + (hi - lo) / 2;
    // Probe the nearest element of the lookup value's kind at or below mid.
    std::optional<std::size_t> probe;
    if (hi - lo > 1)
      for (std::size_t i = mid; i > lo; --i)
        if (list[i].kind() == kind) {
          probe = i;
          break;
        }
    if (!probe && list[lo].kind() == kind) probe = lo;
    if (!probe) {
      if (mid >= hi) break;
      lo = mid + 1;
      continue;
    }
    std::size_t i = *probe;
    Ordering c = core::compare_values(list[i], lookup);
    if (c == Ordering::Equal) {
      // The last of a run of equal values.
      while (i + 1 < list.size() && list[i + 1].kind() == kind &&
             core::compare_values(list[i + 1], lookup) == Ordering::Equal)
        ++i;
      return SearchOutcome::found(i);
    }
    if (c == near) {
      if (hi >= mid + 1) {
        best = i;
        lo = mid + 1;
        continue;
      }
      return SearchOutcome::found(i);
    }
    if (i == 0) break;
    hi = i - 1;
    if (hi < lo) break;
  }
  return best ? SearchOutcome::found(*best) : SearchOutcome::not_found();
}

namespace {

// The first position whose element fails `pred` when it holds for a prefix of the list.
template <class Pred>
std::size_t partition_point(const ValueStrip& list, Pred pred) {
  std::size_t size = list.size(), base = 0;
  if (size == 0) return 0;
  while (size > 1) {
    std::size_t half = size / 2;
    std::size_t mid = base + half;
    if (pred(list[mid])) base = mid;
    size -= half;
  }
  return pred(list[base]) ? base + 1 : base;
}

SearchOutcome binary_search(const Value& lookup, const ValueStrip& list, std::int64_t match_mode, bool ascending) {
  const std::size_t n = list.size();
  auto cmp = [&lookup](const Value& e) { return core::compare_values(e, lookup); };
  auto less = [&](const Value& e) { return !e.is_empty() && cmp(e) == Ordering::Less; };
  auto greater = [&](const Value& e) { return !e.is_empty() && cmp(e) == Ordering::Greater; };
  auto not_greater = [&](const Value& e) { return !e.is_empty() && cmp(e) != Ordering::Greater; };
  auto not_less = [&](const Value& e) { return !e.is_empty() && cmp(e) != Ordering::Less; };
  if (match_mode == 0 || match_mode == 2) {
    std::size_t i = ascending ? partition_point(list, less) : partition_point(list, greater);
    if (i < n && !list[i].is_empty() && cmp(list[i]) == Ordering::Equal) return SearchOutcome::found(i);
    return SearchOutcome::not_found();
  }
  if (match_mode == -1) {
    if (ascending) {
      std::size_t i = partition_point(list, not_greater);
      return i > 0 ? SearchOutcome::found(i - 1) : SearchOutcome::not_found();
    }
    std::size_t i = partition_point(list, greater);
    return i < n ? SearchOutcome::found(i) : SearchOutcome::not_found();
  }
  // match_mode 1
  if (ascending) {
    std::size_t i = partition_point(list, less);
    return i < n ? SearchOutcome::found(i) : SearchOutcome::not_found();
  }
  std::size_t i = partition_point(list, not_less);
  return i > 0 ? SearchOutcome::found(i - 1) : SearchOutcome::not_found();
}

SearchOutcome linear_search(const Value& lookup, const ValueStrip& list, std::int64_t match_mode, bool forward) {
  const std::size_t n = list.size();
  auto at = [&](std::size_t k) -> std::size_t { return forward ? k : n - 1 - k; };
  bool wild = match_mode == 2 && lookup.is_text() && has_wildcards(lookup.as_text());
  if (wild) {
    WildcardPattern p = compile_wildcard_pattern(lookup.as_text());
    for (std::size_t k = 0; k < n; ++k)
      if (list[at(k)].is_text() && wildcard_matches(p, list[at(k)].as_text())) return SearchOutcome::found(at(k));
  } else {
    for (std::size_t k = 0; k < n; ++k)
      if (match_equal(lookup, list[at(k)], false)) return SearchOutcome::found(at(k));
  }
  if (match_mode == 0 || match_mode == 2) return SearchOutcome::not_found();
  if (!is_searchable_kind(lookup.kind())) return SearchOutcome::not_found();

  // The closest smaller (mode -1) or larger (mode 1) element of the same kind;
  // ties go to the first in search order.
  const Ordering side = match_mode == -1 ? Ordering::Less : Ordering::Greater;
  const Ordering closer = match_mode == -1 ? Ordering::Greater : Ordering::Less;
  std::optional<std::size_t> best;
  for (std::size_t k = 0; k < n; ++k) {
    const Value& e = list[at(k)];
    if (e.kind() != lookup.kind() || core::compare_values(e, lookup) != side) continue;
    if (!best || core::compare_values(e, list[*best]) == closer) best = at(k);
  }
  return best ? SearchOutcome::found(*best) : SearchOutcome::not_found();
}

}  // namespace

SearchOutcome xlookup_search(const Value& lookup, const ValueStrip& list, std::int64_t match_mode,
                             std::int64_t search_mode) {
  bool valid_match = match_mode >= -1 && match_mode <= 2;
  bool valid_search = search_mode == -2 || search_mode == -1 || search_mode == 1 || search_mode == 2;
  if (!valid_match || !valid_search) return SearchOutcome::invalid_mode();
  if (search_mode == 2 || search_mode == -2) return binary_search(lookup, list, match_mode, search_mode == 2);
  return linear_search(lookup, list, match_mode, search_mode == 1);
}

}  // namespace vorlane::functions
