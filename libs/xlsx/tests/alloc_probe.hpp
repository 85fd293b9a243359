#pragma once
// Records the largest single allocation made through operator new, so tests
// can show that hostile input never makes the reader reserve large buffers.
#include <atomic>
#include <cstddef>

namespace vorlane::xlsx::xtest {

std::atomic<std::size_t>& largest_allocation() noexcept;

// Resets the record on construction; largest() is the peak since then.
class AllocationWatch {
 public:
  AllocationWatch() noexcept { largest_allocation().store(0); }
  std::size_t largest() const noexcept { return largest_allocation().load(); }
};

}  // namespace vorlane::xlsx::xtest
