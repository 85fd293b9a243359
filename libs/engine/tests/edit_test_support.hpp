#pragma once
// Helpers of the edit-command tests: run a command that must succeed or fail,
// and read cells of the active document's current snapshot.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine_test_support.hpp"
#include "vorlane/model/style.hpp"

namespace edittest {

using namespace enginetest;
using eng::Json;

inline Json run_ok(eng::Session& s, std::string_view id, const Json& p = Json::object()) {
  auto r = eng::execute(s, id, p);
  EXPECT_TRUE(r) << id << " " << p.dump() << ": " << (r ? "" : eng::command_error_text(r.error()));
  return r ? *r : Json();
}

// The display text of the failure, or "" when the command succeeded.
inline std::string run_err(eng::Session& s, std::string_view id, const Json& p = Json::object()) {
  auto r = eng::execute(s, id, p);
  return r ? std::string() : eng::command_error_text(r.error());
}

inline const mdl::Sheet& sheet_of(eng::Session& s, std::size_t i = 0) { return *doc(s).current->sheets[i]; }

inline const mdl::Cell* cell_at(eng::Session& s, std::string_view a1, std::size_t sheet = 0) {
  const auto c = *cr::parse_cell_a1(a1);
  return mdl::cell_store_get(sheet_of(s, sheet).cells, c.row, c.col);
}

// The value shown at a cell (stored, else spilled), as display text.
inline std::string shown(eng::Session& s, std::string_view a1, std::size_t sheet = 0) {
  const auto c = *cr::parse_cell_a1(a1);
  return cr::value_display_text(mdl::sheet_value_at(sheet_of(s, sheet), c.row, c.col));
}

inline const mdl::Style& style_at(eng::Session& s, std::string_view a1, std::size_t sheet = 0) {
  const auto c = *cr::parse_cell_a1(a1);
  return mdl::style_by_id(doc(s).current->styles, mdl::sheet_cell_style(sheet_of(s, sheet), c.row, c.col));
}

// A style of the fixture workbook: style 0 with the number format and wrap flag.
inline mdl::StyleId fixture_style(eng::Session& s, std::string_view num_fmt, bool bold = false) {
  mdl::Workbook& wb = doc(s).current.make_mut();
  doc(s).saved = doc(s).current;
  mdl::Style st = mdl::style_by_id(wb.styles, 0);
  st.num_fmt = cr::SharedText(num_fmt);
  st.font.bold = bold;
  return mdl::style_table_intern(wb.styles, std::move(st));
}

inline cr::RangeRef rng(std::string_view a1) { return *cr::parse_range_a1(a1); }

}  // namespace edittest
