// The registry is built once, also when several threads ask first.
#include <gtest/gtest.h>

#include <barrier>
#include <thread>
#include <vector>

#include "registry_internal.hpp"
#include "vorlane/functions/registry.hpp"

namespace vorlane::functions {
namespace {

TEST(Registry, ConcurrentFirstLookupsBuildOnce) {
  constexpr int kThreads = 4;
  std::barrier start(kThreads);
  std::vector<const FunctionSpec*> seen(kThreads);
  std::vector<std::size_t> sizes(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      start.arrive_and_wait();
      seen[t] = lookup_function("isblank");
      sizes[t] = function_registry().size();
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(detail::registry_build_count(), 1);
  for (int t = 1; t < kThreads; ++t) {
    EXPECT_EQ(seen[t], seen[0]);
    EXPECT_EQ(sizes[t], sizes[0]);
  }
}

TEST(Registry, UnknownAndPrefixOnlyNamesFindNothing) {
  for (const char* name : {"SUMM", "_xlfn.", "_XLWS.", "", "   "}) EXPECT_EQ(lookup_function(name), nullptr) << name;
}

}  // namespace
}  // namespace vorlane::functions
