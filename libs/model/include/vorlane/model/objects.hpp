#pragma once
// The remaining object records of a sheet: conditional formats, validation,
// comments, links, sparklines and pictures placed in cells. All are plain
// values, copied whole with their sheet.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "vorlane/core/rc.hpp"
#include "vorlane/core/refs.hpp"
#include "vorlane/model/style.hpp"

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

// How a value is compared with one or two bounds: cell-value rules and data validation.
enum class CompareOp : std::uint8_t { Between, NotBetween, Equal, NotEqual, Greater, Less, GreaterOrEqual, LessOrEqual };

// The rules of a conditional format. A rule that formats cells carries its own
// copy of the formatting it applies (a differential style: only what differs
// from the default style counts).
struct CfCellIs {
  CompareOp op = CompareOp::Between;
  std::string a;                 // formula text of the first operand
  std::optional<std::string> b;  // the second operand of Between and NotBetween
  Style style;
  friend bool operator==(const CfCellIs&, const CfCellIs&) = default;
};
struct CfExpression {
  std::string formula;
  Style style;
  friend bool operator==(const CfExpression&, const CfExpression&) = default;
};
// Contains, does not contain, begins with, ends with: one record per kind.
template <int Kind>
struct CfTextRule {
  std::string text;
  Style style;
  friend bool operator==(const CfTextRule&, const CfTextRule&) = default;
};
// Blanks, no blanks, errors, no errors, duplicates, unique values.
template <int Kind>
struct CfStyleRule {
  Style style;
  friend bool operator==(const CfStyleRule&, const CfStyleRule&) = default;
};
struct CfTop10 {
  std::uint32_t rank = 10;
  bool percent = false;
  bool bottom = false;
  Style style;
  friend bool operator==(const CfTop10&, const CfTop10&) = default;
};
struct CfAboveAverage {
  bool below = false;
  bool equal = false;         // the average itself counts
  std::uint8_t std_dev = 0;   // standard deviations away from the average; 0: none
  Style style;
  friend bool operator==(const CfAboveAverage&, const CfAboveAverage&) = default;
};
struct CfTimePeriod {
  std::string period = "today";  // kept as read: "today", "last7Days", "thisMonth"...
  Style style;
  friend bool operator==(const CfTimePeriod&, const CfTimePeriod&) = default;
};
struct CfColorStop {
  CfValueKind value;
  Color color;
  friend bool operator==(const CfColorStop&, const CfColorStop&) = default;
};
struct CfColorScale {
  std::vector<CfColorStop> stops;
  friend bool operator==(const CfColorScale&, const CfColorScale&) = default;
};
struct CfDataBar {
  CfValueKind min = CfValueKind::min();
  CfValueKind max = CfValueKind::max();
  Color color;           // Auto: the default bar colour
  bool gradient = true;  // false: a solid bar
  bool show_value = true;
  friend bool operator==(const CfDataBar&, const CfDataBar&) = default;
};
struct CfIconSet {
  std::string set = "3TrafficLights1";  // kept as read; its first digit is the number of icons
  std::vector<CfValueKind> thresholds;
  bool reverse = false;
  bool show_value = true;
  friend bool operator==(const CfIconSet&, const CfIconSet&) = default;
};

struct CfRule {
  using CellIs = CfCellIs;
  using Expression = CfExpression;
  using ContainsText = CfTextRule<0>;
  using NotContainsText = CfTextRule<1>;
  using BeginsWith = CfTextRule<2>;
  using EndsWith = CfTextRule<3>;
  using Blanks = CfStyleRule<0>;
  using NoBlanks = CfStyleRule<1>;
  using Errors = CfStyleRule<2>;
  using NoErrors = CfStyleRule<3>;
  using Duplicate = CfStyleRule<4>;
  using Unique = CfStyleRule<5>;
  using Top10 = CfTop10;
  using AboveAverage = CfAboveAverage;
  using TimePeriod = CfTimePeriod;
  using ColorScale = CfColorScale;
  using DataBar = CfDataBar;
  using IconSet = CfIconSet;

  std::variant<CellIs, Expression, ContainsText, NotContainsText, BeginsWith, EndsWith, Blanks, NoBlanks, Errors,
               NoErrors, Duplicate, Unique, Top10, AboveAverage, TimePeriod, ColorScale, DataBar, IconSet>
      kind;

  friend bool operator==(const CfRule&, const CfRule&) = default;
};

// The formatting a rule applies; none for colour scales, data bars and icon sets.
const Style* cf_rule_style(const CfRule& rule) noexcept;

struct CondFormat {
  std::vector<core::RangeRef> ranges;
  CfRule rule;
  std::uint32_t priority = 0;  // lower goes first
  bool stop_if_true = false;
  friend bool operator==(const CondFormat&, const CondFormat&) = default;
};

enum class ValidationKind : std::uint8_t { Any, Whole, Decimal, List, Date, Time, TextLength, Custom };
enum class ValidationErrorStyle : std::uint8_t { Stop, Warning, Information };
using ValidationOperator = CompareOp;

// One data-validation rule. Formulas are stored without a leading "=", except
// that a List source that is a formula keeps its "=" and a literal list is
// kept in its double quotes.
struct Validation {
  std::vector<core::RangeRef> ranges;  // the top-left cell of the first is the anchor of relative references
  ValidationKind kind = ValidationKind::Any;
  CompareOp op = CompareOp::Between;
  std::string f1;
  std::optional<std::string> f2;
  bool allow_blank = false;
  bool in_cell_dropdown = true;
  std::string input_title;
  std::string input_message;
  bool show_input = false;
  std::string error_title;
  std::string error_message;
  ValidationErrorStyle error_style = ValidationErrorStyle::Stop;
  bool show_error = false;
  friend bool operator==(const Validation&, const Validation&) = default;
};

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
enum class SparklineKind : std::uint8_t { Line, Column, WinLoss };

struct Sparkline {
  core::CellRef cell;  // the cell that shows it
  std::string source{};  // the data range as written, usually with its sheet ("Data!B2:B10")
  SparklineKind kind = SparklineKind::Line;
  Color color{};         // Auto: the default series colour
  bool markers = false;
  friend bool operator==(const Sparkline&, const Sparkline&) = default;
};

// A picture placed in a cell.
struct CellPicture {
  std::string mime;
  std::string alt;
  std::vector<std::uint8_t> data;
};

using CellPictureRc = core::Rc<CellPicture>;

}  // namespace vorlane::model
