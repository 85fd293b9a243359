#include "profile.hpp"

#include <cstdlib>

#include <fmt/format.h>

namespace vorlane::engine::detail {

bool profiling_enabled() noexcept { return std::getenv("VORLANE_TABLES_PROFILE") != nullptr; }

std::string duration_text(std::chrono::nanoseconds d) {
  const std::uint64_t ns = d.count() < 0 ? 0 : std::uint64_t(d.count());
  struct Unit {
    std::uint64_t size;
    int digits;
    const char* name;
  };
  static constexpr Unit kUnits[] = {{1'000'000'000, 9, "s"}, {1'000'000, 6, "ms"}, {1'000, 3, "\u00b5s"}};
  for (const Unit& u : kUnits) {
    if (ns < u.size) continue;
    std::string out = fmt::format("{}", ns / u.size);
    if (const std::uint64_t frac = ns % u.size) {
      std::string f = fmt::format("{:0{}}", frac, u.digits);
      while (f.back() == '0') f.pop_back();
      out += '.';
      out += f;
    }
    out += u.name;
    return out;
  }
  return fmt::format("{}ns", ns);
}

}  // namespace vorlane::engine::detail
