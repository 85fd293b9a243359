#include "alloc_probe.hpp"

#include <cstdlib>
#include <new>

namespace vorlane::xlsx::xtest {

std::atomic<std::size_t>& largest_allocation() noexcept {
  static std::atomic<std::size_t> largest{0};
  return largest;
}

}  // namespace vorlane::xlsx::xtest

namespace {

void note(std::size_t n) noexcept {
  auto& l = vorlane::xlsx::xtest::largest_allocation();
  std::size_t cur = l.load(std::memory_order_relaxed);
  while (n > cur && !l.compare_exchange_weak(cur, n, std::memory_order_relaxed)) {
  }
}

void* allocate(std::size_t n) {
  note(n);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t n) { return allocate(n); }
void* operator new[](std::size_t n) { return allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  note(n);
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  note(n);
  return std::malloc(n ? n : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
