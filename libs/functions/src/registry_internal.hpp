#pragma once
// Internals of the registry visible to the library's own tests.
#include <atomic>

namespace vorlane::functions::detail {

// How many times the table has been built in this process (at most once).
int registry_build_count() noexcept;

}  // namespace vorlane::functions::detail
