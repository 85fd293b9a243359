#include <gtest/gtest.h>

#include <thread>

#include "vorlane/numfmt/cache.hpp"

using namespace vorlane::numfmt;

TEST(ThreadCache, SharesWithinAThreadOnly) {
  auto a = compile_number_format_cached("0.00");
  auto b = compile_number_format_cached("0.00");
  EXPECT_TRUE(a.ptr_eq(b));
  SharedNumberFormat other;
  std::thread([&] { other = compile_number_format_cached("0.00"); }).join();
  EXPECT_FALSE(a.ptr_eq(other));
  EXPECT_EQ(other->code, "0.00");  // still valid after its thread ended
  EXPECT_FALSE(compile_number_format_cached("0.00 ").ptr_eq(a));  // exact bytes are the key
}

TEST(ThreadCache, EmptiedPastSixtyFourCodes) {
  std::thread([] {
    auto first = compile_number_format_cached("code 0");
    for (int i = 1; i < 64; ++i) compile_number_format_cached("code " + std::to_string(i));
    EXPECT_EQ(detail::thread_cache_size(), 64u);
    EXPECT_TRUE(compile_number_format_cached("code 0").ptr_eq(first));
    compile_number_format_cached("code 64");  // the 65th empties the map first
    EXPECT_EQ(detail::thread_cache_size(), 1u);
    EXPECT_FALSE(compile_number_format_cached("code 0").ptr_eq(first));
  }).join();
}

TEST(ThreadCache, LongCodesBypassIt) {
  std::thread([] {
    std::string c256 = "0" + std::string(255, '_').substr(0, 254) + "0";
    std::string c257 = c256 + "0";
    ASSERT_EQ(c256.size(), 256u);
    EXPECT_TRUE(compile_number_format_cached(c256).ptr_eq(compile_number_format_cached(c256)));
    EXPECT_FALSE(compile_number_format_cached(c257).ptr_eq(compile_number_format_cached(c257)));
    EXPECT_EQ(detail::thread_cache_size(), 1u);
  }).join();
}

TEST(SharedCache, OneFormatPerCodeAcrossThreads) {
  detail::clear_shared_cache();
  auto a = cached_number_format("#,##0");
  SharedNumberFormat b;
  std::thread([&] { b = cached_number_format("#,##0"); }).join();
  EXPECT_TRUE(a.ptr_eq(b));
}

TEST(SharedCache, EmptiedWhenAMissFindsMoreThan4096) {
  detail::clear_shared_cache();
  for (int i = 0; i < 4097; ++i) cached_number_format("0 \"" + std::to_string(i) + "\"");
  EXPECT_EQ(detail::shared_cache_size(), 4097u);  // the 4,097th is inserted without emptying
  auto kept = cached_number_format("0 \"0\"");  // a hit changes nothing
  EXPECT_EQ(detail::shared_cache_size(), 4097u);
  cached_number_format("another");
  EXPECT_EQ(detail::shared_cache_size(), 1u);
  EXPECT_EQ(kept->code, "0 \"0\"");  // holders keep their formats
  detail::clear_shared_cache();
}

TEST(SharedCache, ConcurrentLookups) {
  detail::clear_shared_cache();
  std::vector<std::thread> threads;
  std::vector<std::string> texts(8);
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([t, &texts] {
      for (int i = 0; i < 2000; ++i) {
        auto f = cached_number_format("0." + std::string(static_cast<std::size_t>(i % 50 + 1), '0'));
        if (i == 1999) texts[static_cast<std::size_t>(t)] = f->code;
      }
    });
  }
  for (auto& th : threads) th.join();
  for (const auto& s : texts) EXPECT_EQ(s, "0." + std::string(50, '0'));
  EXPECT_EQ(detail::shared_cache_size(), 50u);
}
