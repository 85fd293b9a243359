#include <gtest/gtest.h>

#include <string>

#include "vorlane/core/cow.hpp"

using namespace vorlane::core;

TEST(CowVec, CopiesShareUntilOneWrites) {
  CowVec<std::string> a{"x", "y"};
  CowVec<std::string> b = a;
  EXPECT_TRUE(a.shares_with(b));
  EXPECT_EQ(b[1], "y");  // reading never copies
  EXPECT_TRUE(a.shares_with(b));
  b.push_back("z");
  EXPECT_FALSE(a.shares_with(b));
  EXPECT_EQ(a.size(), 2u);
  EXPECT_EQ(b.size(), 3u);
}

TEST(CowVec, EraseThroughIteratorsOfASharedPayload) {
  CowVec<int> a{1, 2, 3, 4, 5, 6};
  const CowVec<int> snapshot = a;
  for (auto it = a.begin(); it != a.end();) it = (*it % 2 == 0) ? a.erase(it) : std::next(it);
  EXPECT_EQ(a, (std::vector<int>{1, 3, 5}));
  EXPECT_EQ(snapshot, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST(CowVec, EraseIfCopiesOnlyWhenSomethingGoes) {
  CowVec<int> a{1, 3, 5};
  const CowVec<int> snapshot = a;
  EXPECT_EQ(erase_if(a, [](int x) { return x % 2 == 0; }), 0u);
  EXPECT_TRUE(a.shares_with(snapshot));
  EXPECT_EQ(erase_if(a, [](int x) { return x == 3; }), 1u);
  EXPECT_FALSE(a.shares_with(snapshot));
  EXPECT_EQ(snapshot.size(), 3u);
}

TEST(CowMap, EraseLoopAndWritesLeaveTheSnapshot) {
  CowMap<int, std::string> m{{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}};
  const CowMap<int, std::string> snapshot = m;
  for (auto it = m.lower_bound(2); it != m.end() && it->first <= 3;) it = m.erase(it);
  m[9] = "z";
  EXPECT_EQ(m.size(), 3u);
  EXPECT_TRUE(m.contains(9));
  EXPECT_EQ(snapshot.size(), 4u);
  EXPECT_EQ(snapshot.at(2), "b");
  EXPECT_EQ(m.erase(42), 0u);
  CowMap<int, std::string> same = snapshot;
  EXPECT_EQ(same.erase(42), 0u);  // nothing to erase: still shared
  EXPECT_TRUE(same.shares_with(snapshot));
}
