#pragma once
// Timing lines of command bodies, printed when VORLANE_TABLES_PROFILE is set.
#include <chrono>
#include <cstdint>
#include <string>

namespace vorlane::engine::detail {

// Read anew at every call: the variable may be set while the program runs.
bool profiling_enabled() noexcept;
// "12.5ms", "3s", "1.25µs", "15ns": the largest unit that is at least one,
// the fraction without trailing zeros.
std::string duration_text(std::chrono::nanoseconds d);

}  // namespace vorlane::engine::detail
