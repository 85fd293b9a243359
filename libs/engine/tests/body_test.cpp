#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include "engine_test_support.hpp"
#include "profile.hpp"

using namespace enginetest;
using eng::Json;

namespace {

eng::CommandResult edit(eng::Session& s, std::function<void(eng::EditContext&)> f) {
  return eng::run_command_body(s, [&](eng::EditContext& ctx) -> eng::CommandResult {
    f(ctx);
    return Json(nullptr);
  });
}

// Writes a value through the pipeline as an ordinary command edit would.
eng::CommandResult write(eng::Session& s, std::string_view a1, cr::Value v, std::uint64_t sheet = 0) {
  const auto c = *cr::parse_cell_a1(a1);
  return edit(s, [&](eng::EditContext& ctx) {
    mdl::sheet_set_value(mdl::sheet_make_mut(ctx.workbook.sheets[sheet]), c.row, c.col, v);
    ctx.changed.push_back({sheet, c.row, c.col});
  });
}

mdl::StyleId intern(eng::Session& s, std::function<void(mdl::Style&)> f) {
  mdl::Style st = mdl::default_style();
  f(st);
  mdl::Workbook& wb = doc(s).current.make_mut();
  doc(s).saved = doc(s).current;
  return mdl::style_table_intern(wb.styles, std::move(st));
}

std::string error_text(const eng::CommandResult& r) { return r ? "ok" : eng::command_error_text(r.error()); }

const mdl::Sheet& sheet0(eng::Session& s) { return *doc(s).current->sheets[0]; }

}  // namespace

TEST(Body, PublishesOnlyOnSuccess) {
  eng::Session s = session_with_book();
  const mdl::WorkbookRc before = doc(s).current;
  auto r = eng::run_command_body(s, [&](eng::EditContext& ctx) -> eng::CommandResult {
    mdl::sheet_set_value(mdl::sheet_make_mut(ctx.workbook.sheets[0]), 0, 0, num(1));
    ctx.selection = eng::single_cell_selection(3, 3);
    return std::unexpected(eng::CommandError::failed("no"));
  });
  ASSERT_FALSE(r);
  EXPECT_TRUE(doc(s).current.ptr_eq(before));
  EXPECT_EQ(doc(s).selection, eng::default_selection());

  ASSERT_TRUE(edit(s, [&](eng::EditContext& ctx) {
    mdl::sheet_set_value(mdl::sheet_make_mut(ctx.workbook.sheets[0]), 0, 0, num(1));
    ctx.changed.push_back({0, 0, 0});
    ctx.selection = eng::single_cell_selection(3, 3);
  }));
  EXPECT_FALSE(doc(s).current.ptr_eq(before));
  EXPECT_EQ(doc(s).selection, eng::single_cell_selection(3, 3));
  // The old snapshot is untouched: the copy-on-write copied the sheet.
  EXPECT_EQ(mdl::sheet_value_at(*before->sheets[0], 0, 0), cr::Value());

  eng::Session none;
  EXPECT_EQ(edit(none, [](eng::EditContext&) {}).error(), eng::CommandError::no_workbook());
}

TEST(Body, ProtectedCells) {
  eng::Session s = session_with_book();
  const mdl::StyleId unlocked = intern(s, [](mdl::Style& st) { st.protection.locked = false; });
  {
    mdl::Sheet& sh = fixture_sheet(s);
    sh.protection = mdl::SheetProtection{};
    put(sh, "A1", num(1));
    put(sh, "B1", num(1), unlocked);
  }
  EXPECT_EQ(error_text(write(s, "A1", num(2))), "The cell or chart you're trying to change is on a protected sheet.");
  EXPECT_EQ(error_text(write(s, "C3", num(2))), "The cell or chart you're trying to change is on a protected sheet.");
  EXPECT_EQ(error_text(write(s, "B1", num(2))), "ok");
  EXPECT_EQ(error_text(write(s, "A1", num(1))), "ok");  // same content

  // A format change of a locked cell is not refused.
  EXPECT_EQ(error_text(edit(s, [&](eng::EditContext& ctx) {
              mdl::sheet_set_cell_style(mdl::sheet_make_mut(ctx.workbook.sheets[0]), 0, 0, unlocked);
            })),
            "ok");
  mdl::sheet_set_cell_style(fixture_sheet(s), 0, 0, 0);

  // An allowed edit range with a password, then the unlock for it.
  fixture_sheet(s).edit_ranges.push_back(
      mdl::EditRange{"Budget", {*cr::parse_range_a1("A1:A5")}, cr::PasswordHash{}});
  EXPECT_EQ(error_text(write(s, "A1", num(3))),
            "The range \"Budget\" needs its password before it can be changed (Review \u203a Allow Edit Ranges).");
  doc(s).edit_range_unlocks.push_back({"Sheet1", "Budget"});
  EXPECT_EQ(error_text(write(s, "A1", num(3))), "ok");
  // The skip flag exempts an edit.
  EXPECT_EQ(error_text(edit(s, [&](eng::EditContext& ctx) {
              ctx.skip_protection_check = true;
              mdl::sheet_set_value(mdl::sheet_make_mut(ctx.workbook.sheets[0]), 9, 9, num(1));
              ctx.changed.push_back({0, 9, 9});
            })),
            "ok");
}

TEST(Body, EditRangeAccess) {
  mdl::Sheet sh = eng::new_sheet("S");
  const auto r = [](const char* a1) { return *cr::parse_range_a1(a1); };
  sh.edit_ranges.push_back(mdl::EditRange{"Locked", {r("A1:B2")}, cr::PasswordHash{}});
  sh.edit_ranges.push_back(mdl::EditRange{"Open", {r("X1"), r("B2:C3")}, std::nullopt});
  const std::vector<eng::EditRangeUnlock> none;
  const std::vector<eng::EditRangeUnlock> other{{"T", "Locked"}, {"S", "locked"}};
  EXPECT_EQ(eng::check_edit_range_access(sh, 1, 1, none), std::nullopt);  // B2: the open range covers it too
  EXPECT_EQ(*eng::check_edit_range_access(sh, 0, 0, other),
            "The range \"Locked\" needs its password before it can be changed (Review \u203a Allow Edit Ranges).");
  EXPECT_EQ(*eng::check_edit_range_access(sh, 9, 9, none),
            "The cell or chart you're trying to change is on a protected sheet.");
}

TEST(Body, ArrayIntegrity) {
  eng::Session s = session_with_book();
  {
    mdl::Sheet& sh = fixture_sheet(s);
    mdl::Formula f = mdl::formula_from_text("=A1:A3*2");
    f.array = *cr::parse_range_a1("B1:B3");
    mdl::Cell anchor;
    anchor.value = num(2);
    anchor.formula = cr::make_rc<mdl::Formula>(std::move(f));
    mdl::sheet_set_cell(sh, 0, 1, std::move(anchor));
    sh.spill_ranges[{0, 1}] = *cr::parse_range_a1("B1:B3");
    sh.spilled_values[{1, 1}] = num(4);
    sh.spilled_values[{2, 1}] = num(6);
  }
  EXPECT_EQ(error_text(write(s, "B2", num(5))), "You can't change part of an array.");
  EXPECT_EQ(error_text(write(s, "C2", num(5))), "ok");
  // A structural edit skips the check.
  EXPECT_EQ(error_text(edit(s, [&](eng::EditContext& ctx) {
              ctx.full_recalc = true;
              mdl::sheet_set_value(mdl::sheet_make_mut(ctx.workbook.sheets[0]), 1, 1, num(5));
            })),
            "ok");
}

TEST(Body, ArrayAnchorMayChange) {
  eng::Session s = session_with_book();
  {
    mdl::Sheet& sh = fixture_sheet(s);
    mdl::Formula f = mdl::formula_from_text("=A1:A3*2");
    f.array = *cr::parse_range_a1("B1:B3");
    mdl::Cell anchor;
    anchor.formula = cr::make_rc<mdl::Formula>(std::move(f));
    mdl::sheet_set_cell(sh, 0, 1, std::move(anchor));
    sh.spill_ranges[{0, 1}] = *cr::parse_range_a1("B1:B3");
    sh.spilled_values[{1, 1}] = num(4);
  }
  EXPECT_EQ(error_text(write(s, "B1", num(5))), "ok");
}

TEST(Body, ValuesEqual) {
  const cr::Value nan = num(std::nan(""));
  cr::Array a{1, 2, {num(1), txt("x")}};
  cr::Array b{2, 1, {num(1), txt("x")}};
  struct Case {
    cr::Value x, y;
    bool eq;
  };
  const Case cases[] = {
      {cr::Value(), cr::Value(), true},        {num(0), num(-0.0), true},   {nan, nan, false},
      {txt("a"), txt("A"), false},              {num(1), txt("1"), false},   {cr::Value::array(a), cr::Value::array(a), true},
      {cr::Value::array(a), cr::Value::array(b), false},
      {cr::Value::error(cr::CellError::NA), cr::Value::error(cr::CellError::NA), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(eng::values_equal(std::vector{c.x}, std::vector{c.y}), c.eq);
  }
}

TEST(Body, DurationText) {
  using namespace std::chrono;
  struct Case {
    std::int64_t ns;
    const char* text;
  };
  const Case cases[] = {{0, "0ns"},          {15, "15ns"},          {1'000, "1\u00b5s"},       {1'500, "1.5\u00b5s"},
                        {12'500'000, "12.5ms"}, {1'200'000, "1.2ms"}, {3'000'000'000, "3s"},
                        {1'000'000'001, "1.000000001s"}, {999'999'999, "999.999999ms"}};
  for (const Case& c : cases) EXPECT_EQ(eng::detail::duration_text(nanoseconds(c.ns)), c.text);
}

TEST(Body, ProfileLines) {
  eng::Session s = session_with_book();
  ::setenv("VORLANE_TABLES_PROFILE", "1", 1);
  testing::internal::CaptureStderr();
  ASSERT_TRUE(write(s, "A1", num(1)));
  std::string err = testing::internal::GetCapturedStderr();
  ::unsetenv("VORLANE_TABLES_PROFILE");
  const std::string dur = "[0-9]+(\\.[0-9]+)?(s|ms|\u00b5s|ns)";
  EXPECT_TRUE(std::regex_search(err, std::regex("commit: edit " + dur + ", 1 changed\n"))) << err;
  EXPECT_TRUE(std::regex_search(err, std::regex("commit: \\+ recalc " + dur + "\n"))) << err;
  EXPECT_TRUE(std::regex_search(err, std::regex("commit: \\+ rows " + dur + "\n"))) << err;

  // Off again: nothing printed, failures neither.
  testing::internal::CaptureStderr();
  ASSERT_TRUE(write(s, "A1", num(2)));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(Body, RowsRefitFromChangedCellsUpToTheLimit) {
  eng::Session s = session_with_book();
  const mdl::StyleId big = intern(s, [](mdl::Style& st) { st.font.size = 20; });
  auto fill = [&](std::size_t n, bool ask_row) {
    return edit(s, [&](eng::EditContext& ctx) {
      mdl::Sheet& sh = mdl::sheet_make_mut(ctx.workbook.sheets[0]);
      mdl::Cell c;
      c.value = num(1);
      c.style = big;
      mdl::sheet_set_cell(sh, 0, 0, c);
      for (std::size_t i = 0; i < n; ++i) ctx.changed.push_back({0, 0, 0});
      if (ask_row) ctx.rows_to_fit.push_back({0, 0});
    });
  };
  ASSERT_TRUE(fill(eng::kRefitChangedLimit, false));
  ASSERT_TRUE(sheet0(s).rows.contains(0));
  fixture_sheet(s).rows.clear();
  ASSERT_TRUE(fill(eng::kRefitChangedLimit + 1, false));
  EXPECT_FALSE(sheet0(s).rows.contains(0));
  ASSERT_TRUE(fill(eng::kRefitChangedLimit + 1, true));
  EXPECT_TRUE(sheet0(s).rows.contains(0));
}
