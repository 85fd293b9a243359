// Prepared series and fits shared by the FORECAST.ETS calls of one recalculation.
//
// A column of forecasts over one series would otherwise prepare the series and fit
// the model once per cell. Entries are keyed by the whole content of the values and
// timeline arguments, the options and the date system, so a hit gives exactly what a
// fresh preparation would; the key keeps the argument arrays alive (shared, not
// copied). The cache is bounded by entry count and by held elements, evicts the
// least recently used entry, and is cleared when a recalculation begins.
#include <bit>
#include <cstring>
#include <functional>
#include <list>
#include <mutex>

#include "forecast/ets.hpp"
#include "vorlane/functions/recalculation.hpp"

namespace vorlane::functions::ets {

namespace {

using core::Value;
using core::ValueKind;

constexpr std::size_t kMaxEntries = 32;
constexpr std::size_t kMaxHeldElements = 2'000'000;

std::uint64_t mix(std::uint64_t h, std::uint64_t x) noexcept {
  h ^= x + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  return h;
}

std::uint64_t hash_value(std::uint64_t h, const Value& v) noexcept {
  h = mix(h, static_cast<std::uint64_t>(v.kind()));
  switch (v.kind()) {
    case ValueKind::Number: return mix(h, std::bit_cast<std::uint64_t>(v.as_number()));
    case ValueKind::Bool: return mix(h, v.as_bool());
    case ValueKind::Error: return mix(h, static_cast<std::uint64_t>(v.as_error()));
    case ValueKind::Text: return mix(h, std::hash<std::string_view>{}(v.as_text()));
    case ValueKind::Array: {
      for (const Value& e : v.as_array().data) h = hash_value(h, e);
      return h;
    }
    case ValueKind::Empty: return h;
  }
  return h;
}

// Equality that tells every difference the preparation could see (numbers by bits).
bool same_value(const Value& a, const Value& b) noexcept {
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case ValueKind::Number:
      return std::bit_cast<std::uint64_t>(a.as_number()) == std::bit_cast<std::uint64_t>(b.as_number());
    case ValueKind::Bool: return a.as_bool() == b.as_bool();
    case ValueKind::Error: return a.as_error() == b.as_error();
    case ValueKind::Text: return a.as_text() == b.as_text();
    case ValueKind::Array: {
      const auto& x = a.as_array().data;
      const auto& y = b.as_array().data;
      if (x.size() != y.size()) return false;
      for (std::size_t i = 0; i < x.size(); ++i) {
        if (!same_value(x[i], y[i])) return false;
      }
      return true;
    }
    case ValueKind::Empty: return true;
  }
  return false;
}

bool same_elements(const core::Rc<core::Array>& a, const core::Rc<core::Array>& b) noexcept {
  if (a.get() == b.get()) return true;
  if (a->data.size() != b->data.size()) return false;
  for (std::size_t i = 0; i < a->data.size(); ++i) {
    if (!same_value(a->data[i], b->data[i])) return false;
  }
  return true;
}

struct Key {
  core::Rc<core::Array> values;
  core::Rc<core::Array> timeline;
  EtsOptions options;
  bool date1904 = false;
  std::uint64_t hash = 0;

  std::size_t held() const noexcept { return values->data.size() + timeline->data.size(); }
  bool operator==(const Key& o) const noexcept {
    return hash == o.hash && date1904 == o.date1904 && options == o.options && same_elements(values, o.values) &&
           same_elements(timeline, o.timeline);
  }
};

}  // namespace

class EtsCache {
 public:
  static EtsCache& instance() {
    static EtsCache cache;
    return cache;
  }

  std::shared_ptr<EtsPrepared> find_or_add(Key key) {
    std::lock_guard lock(mutex_);
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->first == key) {
        entries_.splice(entries_.begin(), entries_, it);
        return entries_.front().second;
      }
    }
    auto prepared = std::make_shared<EtsPrepared>();
    held_ += key.held();
    entries_.emplace_front(std::move(key), prepared);
    // Evicted entries stay alive for callers still holding them.
    while (entries_.size() > 1 && (entries_.size() > kMaxEntries || held_ > kMaxHeldElements)) {
      held_ -= entries_.back().first.held();
      entries_.pop_back();
    }
    return prepared;
  }

  void clear() noexcept {
    std::list<std::pair<Key, std::shared_ptr<EtsPrepared>>> dropped;
    {
      std::lock_guard lock(mutex_);
      dropped.swap(entries_);
      held_ = 0;
    }
  }

  std::size_t size() noexcept {
    std::lock_guard lock(mutex_);
    return entries_.size();
  }

 private:
  std::mutex mutex_;
  std::list<std::pair<Key, std::shared_ptr<EtsPrepared>>> entries_;  // most recently used first
  std::size_t held_ = 0;
};

const EtsModel& EtsPrepared::model() const {
  std::call_once(model_once_, [this] { model_ = fit_ets(series_->values, series_->season); });
  return model_;
}

std::shared_ptr<const EtsPrepared> prepare_ets(std::span<const CallArg> args, FunctionContext& ctx,
                                               std::size_t values_index, std::size_t timeline_index,
                                               const EtsOptions& options) {
  static const Value kEmpty;
  Key key;
  key.values = value_as_array(values_index < args.size() ? args[values_index].value : kEmpty);
  key.timeline = value_as_array(timeline_index < args.size() ? args[timeline_index].value : kEmpty);
  key.options = options;
  key.date1904 = ctx.date1904();
  if (key.values->data.size() != key.timeline->data.size() || key.values->data.size() > kMaxEtsPoints) {
    // Refused before any work; not worth holding the arrays for.
    auto prepared = std::make_shared<EtsPrepared>();
    prepared->series_ = build_ets_series(args, ctx, values_index, timeline_index, options);
    return prepared;
  }
  std::uint64_t h = mix(0, key.date1904);
  h = mix(h, static_cast<std::uint64_t>(options.season_mode) | (options.season_length << 8) |
                 (static_cast<std::uint64_t>(options.fill) << 32) |
                 (static_cast<std::uint64_t>(options.aggregation) << 40));
  for (const Value& v : key.values->data) h = hash_value(h, v);
  h = mix(h, key.values->data.size());
  for (const Value& v : key.timeline->data) h = hash_value(h, v);
  key.hash = h;

  auto prepared = EtsCache::instance().find_or_add(std::move(key));
  // Concurrent callers with the same key wait here for the one that builds.
  std::call_once(prepared->series_once_, [&] {
    prepared->series_ = build_ets_series(args, ctx, values_index, timeline_index, options);
  });
  return prepared;
}

std::size_t ets_cache_size() noexcept { return EtsCache::instance().size(); }

}  // namespace vorlane::functions::ets

namespace vorlane::functions {

void begin_recalculation() noexcept { ets::EtsCache::instance().clear(); }

}  // namespace vorlane::functions
