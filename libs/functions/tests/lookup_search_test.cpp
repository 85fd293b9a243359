// The exact, sorted and XLOOKUP searches.
#include <gtest/gtest.h>

#include "function_test_support.hpp"
#include "vorlane/functions/lookup_search.hpp"

namespace vorlane::functions {
namespace {

using namespace fntest;

// Searches the elements of an array literal.
struct Search {
  Value list;
  explicit Search(std::string_view literal) : list(V(literal)) {}
  ValueStrip strip() const { return ValueStrip(std::span<const Value>(list.as_array().data)); }
};

SearchOutcome at(std::size_t p) { return SearchOutcome::found(p); }
const SearchOutcome kNone = SearchOutcome::not_found();

TEST(LookupSearch, ExactFindsTheFirstEqualElement) {
  EXPECT_EQ(find_exact(num(1), Search(R"({"1",TRUE,1.0000000000000002})").strip()), at(2));
  EXPECT_EQ(find_exact(txt("b*"), Search(R"({"Apple","banana"})").strip()), at(1));
  EXPECT_EQ(find_exact(txt("b~*"), Search(R"({"Apple","banana"})").strip()), kNone);
  EXPECT_EQ(find_exact(txt("b~*"), Search(R"({"banana","B*"})").strip()), at(1));
  EXPECT_EQ(find_exact(Value(), Search(R"({0,"",,1})").strip()), at(2));
  EXPECT_EQ(find_exact(txt("x"), Search("{1}").strip()), kNone);
}

TEST(LookupSearch, SortedLooksAtItsOwnKindOnly) {
  struct Case {
    Value lookup;
    std::string_view list;
    bool descending;
    SearchOutcome want;
  } cases[] = {
      {num(25), R"({10,"x",20,30})", false, at(2)},
      {num(5), R"({10,"x",20,30})", false, kNone},
      {num(20), "{10,20,20,30}", false, at(2)},  // the last of an equal run
      {num(99), "{10,20,30}", false, at(2)},
      {num(10), "{10}", false, at(0)},
      {num(25), "{40,30,20,10}", true, at(1)},  // the smallest element >= 25
      {num(50), "{40,30,20,10}", true, kNone},
      {num(5), "{40,30,20,10}", true, at(3)},
      {txt("c"), R"({"a","B",1,"d"})", false, at(1)},
      {boolean(true), "{1,FALSE,2}", false, at(1)},
      {num(3), R"({1,,"a",,5})", false, at(0)},  // blanks and texts are skipped
      {num(6), R"({1,,"a",,5})", false, at(4)},
      {Value(), "{,1,2}", false, kNone},
      {err(CellError::NA), "{#N/A}", false, kNone},
      {num(1), R"({"a","b"})", false, kNone},
  };
  for (const Case& c : cases) {
    Search s(c.list);
    EXPECT_EQ(find_sorted(c.lookup, s.strip(), c.descending), c.want) << show(c.lookup) << " in " << c.list;
  }
  EXPECT_EQ(find_sorted(num(1), ValueStrip(), false), kNone);
}

TEST(LookupSearch, XlookupModes) {
  struct Case {
    Value lookup;
    std::string_view list;
    std::int64_t match_mode, search_mode;
    SearchOutcome want;
  } cases[] = {
      // Invalid modes are refused before anything else.
      {num(1), "{1}", 3, 1, SearchOutcome::invalid_mode()},
      {num(1), "{1}", 0, 0, SearchOutcome::invalid_mode()},
      {num(1), "{1}", -2, 1, SearchOutcome::invalid_mode()},
      {num(1), "{1}", 0, 3, SearchOutcome::invalid_mode()},
      // Linear, both directions, with next smaller / larger.
      {num(15), "{10,20,10,20}", -1, 1, at(0)},
      {num(15), "{10,20,10,20}", -1, -1, at(2)},
      {num(15), "{10,20,10,20}", 1, 1, at(1)},
      {num(15), "{10,20,10,20}", 1, -1, at(3)},
      {num(15), "{10,20,10,20}", 0, 1, kNone},
      {num(20), "{10,20,10,20}", 0, -1, at(3)},
      {num(15), "{5,12,14,30,16}", -1, 1, at(2)},
      {num(15), "{5,12,14,30,16}", 1, 1, at(4)},
      {boolean(true), "{1,2,3}", 1, 1, kNone},  // kinds differ
      {txt("b?"), R"({"ax","by"})", 2, 1, at(1)},
      {txt("b?"), R"({"ax","by"})", 0, 1, kNone},
      {txt("b?"), R"({"b?","by"})", 0, 1, at(0)},
      {err(CellError::NA), "{1,#N/A}", 0, 1, at(1)},
      {err(CellError::NA), "{1,2}", -1, 1, kNone},
      // Binary, ascending and descending.
      {num(15), "{10,20}", 1, 2, at(1)},
      {num(15), "{10,20}", 0, 2, kNone},
      {num(3), "{1,3,3,5}", -1, 2, at(2)},
      {num(3), "{1,3,3,5}", 0, 2, at(1)},
      {num(3), "{1,3,3,5}", 1, 2, at(1)},
      {num(3), "{1,3,3,5}", 2, 2, at(1)},
      {num(0), "{1,3,3,5}", -1, 2, kNone},
      {num(9), "{1,3,3,5}", 1, 2, kNone},
      {num(3), "{5,3,3,1}", 0, -2, at(1)},
      {num(3), "{5,3,3,1}", -1, -2, at(1)},
      {num(3), "{5,3,3,1}", 1, -2, at(2)},
      {num(4), "{5,3,3,1}", -1, -2, at(1)},
      {num(4), "{5,3,3,1}", 1, -2, at(0)},
      {txt("b*"), R"({"a","b*","c"})", 2, 2, at(1)},  // no wildcards in binary mode
      {txt("b*"), R"({"a","bc","c"})", 2, 2, kNone},
      {num(0), "{,1}", 0, 2, kNone},  // an Empty element is never an exact hit
  };
  for (const Case& c : cases) {
    Search s(c.list);
    EXPECT_EQ(xlookup_search(c.lookup, s.strip(), c.match_mode, c.search_mode), c.want)
        << show(c.lookup) << " in " << c.list << " modes " << c.match_mode << "," << c.search_mode;
  }
  EXPECT_EQ(xlookup_search(num(1), ValueStrip(), 3, 1), SearchOutcome::invalid_mode());
}

TEST(LookupSearch, StripsViewRowsAndColumns) {
  Value a = V("{1,2,3;4,5,6}");
  ValueStrip col = ValueStrip::column(a.as_array(), 2);
  ASSERT_EQ(col.size(), 2u);
  EXPECT_TRUE(col[1] == num(6));
  ValueStrip row = ValueStrip::row(a.as_array(), 1);
  ASSERT_EQ(row.size(), 3u);
  EXPECT_TRUE(row[0] == num(4));
  EXPECT_TRUE(ValueStrip::column(a.as_array(), 3).empty());
  EXPECT_TRUE(ValueStrip::row(a.as_array(), 2).empty());
}

}  // namespace
}  // namespace vorlane::functions
