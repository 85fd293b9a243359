// Format caches (per thread without a lock, and process-wide behind one) and categories.
#include <mutex>
#include <string>
#include <unordered_map>

#include "vorlane/numfmt/cache.hpp"

namespace vorlane::numfmt {

namespace {

struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
using FormatMap = std::unordered_map<std::string, SharedNumberFormat, TextHash, std::equal_to<>>;

constexpr std::size_t kThreadCacheMax = 64;
constexpr std::size_t kThreadCacheMaxCode = 256;
constexpr std::size_t kSharedCacheMax = 4096;

// Trivially destructible, so it stays readable while the thread's other locals are torn down.
thread_local bool t_cache_gone = false;

struct ThreadCache {
  FormatMap map;
  bool busy = false;
  ~ThreadCache() { t_cache_gone = true; }
};

ThreadCache& thread_cache() {
  thread_local ThreadCache cache;
  return cache;
}

struct SharedCache {
  std::mutex lock;
  FormatMap map;
};

SharedCache& shared_cache() {
  static SharedCache* cache = new SharedCache;  // lives for the whole process
  return *cache;
}

}  // namespace

SharedNumberFormat compile_number_format_cached(std::string_view code) {
  if (code.size() > kThreadCacheMaxCode || t_cache_gone) return compile_number_format(code);
  ThreadCache& c = thread_cache();
  if (c.busy) return compile_number_format(code);
  c.busy = true;
  SharedNumberFormat f;
  if (auto it = c.map.find(code); it != c.map.end()) {
    f = it->second;
  } else {
    f = compile_number_format(code);
    if (c.map.size() >= kThreadCacheMax) c.map.clear();
    c.map.emplace(std::string(code), f);
  }
  c.busy = false;
  return f;
}

SharedNumberFormat cached_number_format(std::string_view code) {
  SharedCache& c = shared_cache();
  {
    std::lock_guard g(c.lock);
    if (auto it = c.map.find(code); it != c.map.end()) return it->second;
  }
  // Compile outside the lock; if another thread raced us, the later insertion wins.
  SharedNumberFormat f = compile_number_format(code);
  std::lock_guard g(c.lock);
  if (c.map.size() > kSharedCacheMax) c.map.clear();
  c.map.insert_or_assign(std::string(code), f);
  return f;
}

namespace detail {
std::size_t thread_cache_size() { return t_cache_gone ? 0 : thread_cache().map.size(); }
std::size_t shared_cache_size() {
  std::lock_guard g(shared_cache().lock);
  return shared_cache().map.size();
}
void clear_shared_cache() {
  std::lock_guard g(shared_cache().lock);
  shared_cache().map.clear();
}
}  // namespace detail

namespace {

bool is_special_code(std::string_view code) {
  return code == "00000" || code == "00000-0000" || code == "000-00-0000" ||
         code == "[<=9999999]###-####;(###) ###-####";
}

}  // namespace

FormatCategory format_category(const NumberFormat& f) {
  if (f.is_general) return FormatCategory::General;
  if (f.numeric_sections == 0 && f.text_section) return FormatCategory::Text;
  if (is_special_code(f.code)) return FormatCategory::Special;
  if (f.sections.empty()) return FormatCategory::Custom;
  const FormatSection& s = f.sections[0];
  switch (s.kind) {
    case SectionKind::Number:
      if (s.is_fraction) return FormatCategory::Fraction;
      if (s.has_exponent) return FormatCategory::Scientific;
      if (s.percent_count > 0) return FormatCategory::Percentage;
      if (s.has_digits && s.has_fill) return FormatCategory::Accounting;
      if (s.has_digits && s.has_currency) return FormatCategory::Currency;
      if (s.has_digits) return FormatCategory::Number;
      return FormatCategory::Custom;
    case SectionKind::DateTime: return s.has_date_part() ? FormatCategory::Date : FormatCategory::Time;
    case SectionKind::Text: return FormatCategory::Text;
    case SectionKind::General: return FormatCategory::General;
  }
  return FormatCategory::Custom;
}

std::string_view format_category_name(FormatCategory c) {
  static constexpr std::string_view kNames[] = {"General",    "Number",   "Currency",   "Accounting",
                                                "Date",       "Time",     "Percentage", "Fraction",
                                                "Scientific", "Text",     "Special",    "Custom"};
  auto i = static_cast<std::size_t>(c);
  return i < std::size(kNames) ? kNames[i] : "Custom";
}

}  // namespace vorlane::numfmt
