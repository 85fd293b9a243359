#pragma once
// The remaining object records of a sheet: conditional formats, validation,
// comments, links, sparklines and pictures placed in cells.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vorlane/core/rc.hpp"
#include "vorlane/core/refs.hpp"

namespace vorlane::model {

// The kind of a conditional-format threshold, with its number or formula text.
struct CfValueKind {
  enum class Kind : std::uint8_t { Min, Max, Number, Percent, Percentile, Formula };
  Kind kind = Kind::Min;
  double value = 0;     // Number, Percent, Percentile
  std::string formula;  // Formula

  static CfValueKind min() { return {Kind::Min, 0, {}}; }
  static CfValueKind max() { return {Kind::Max, 0, {}}; }
  static CfValueKind number(double v) { return {Kind::Number, v, {}}; }
  static CfValueKind percent(double v) { return {Kind::Percent, v, {}}; }
  static CfValueKind percentile(double v) { return {Kind::Percentile, v, {}}; }
  static CfValueKind from_formula(std::string f) { return {Kind::Formula, 0, std::move(f)}; }
  friend bool operator==(const CfValueKind&, const CfValueKind&) = default;
};

// Default thresholds of an icon set named like "3Arrows": n Percent steps 0, 100/n, ...
std::vector<CfValueKind> icon_set_default_criteria(std::string_view icon_set);

struct CondFormat {
  std::vector<core::RangeRef> ranges;
};
struct Validation {};
// One reply of a comment thread.
struct CommentReply {
  std::string author{};
  std::string text{};
  friend bool operator==(const CommentReply&, const CommentReply&) = default;
};
// The note or comment thread of a cell.
struct Comment {
  std::string author{};
  std::string text{};                    // the note, or the thread's first comment
  std::vector<CommentReply> replies{};   // in thread order
  std::vector<std::string> dates{};      // per thread item (0: the first comment), as stored; may be short
  bool threaded = false;               // a comment thread rather than a plain note
  bool resolved = false;
  bool visible = false;                // the note box is always shown
  friend bool operator==(const Comment&, const Comment&) = default;
};
// A link on a cell: a web or file address, or a place in the workbook ("Sheet2!A1").
struct Hyperlink {
  std::string target;
  std::optional<std::string> tooltip;
  bool external = false;
  friend bool operator==(const Hyperlink&, const Hyperlink&) = default;
};
struct Sparkline {
  core::CellRef cell;  // the cell that shows it
};

// A picture placed in a cell.
struct CellPicture {
  std::string mime;
  std::string alt;
  std::vector<std::uint8_t> data;
};

using CellPictureRc = core::Rc<CellPicture>;

}  // namespace vorlane::model
