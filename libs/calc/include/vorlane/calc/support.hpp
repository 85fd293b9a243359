#pragma once
// Routines the evaluator's built-ins share: streaming SUM/COUNT accumulation,
// R1C1 text for INDIRECT, and cell information for CELL and SHEET.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "vorlane/calc/eval.hpp"
#include "vorlane/model/sheet.hpp"
#include "vorlane/model/style.hpp"

namespace vorlane::calc {

struct SumCount {
  double sum = 0;
  std::uint64_t count = 0;  // saturates at the largest value
  void add_count(std::uint64_t n) noexcept { count = count > UINT64_MAX - n ? UINT64_MAX : count + n; }
};

enum class SumCountMode : std::uint8_t { Sum = 0, Count = 1, Both = 2 };

// Adds one value to the totals through the table's SUM and COUNT (as a
// reference's value when from_reference is set). The failure is the value to
// report: the first non-number result, or #NAME? when SUM or COUNT is missing.
std::expected<void, core::Value> sum_count_accumulate(EvalContext& ctx, SumCountMode mode, core::Value value,
                                                      bool from_reference, SumCount& totals);

// The visitor of a host's range walk: numbers add to both totals, errors stop
// the walk (recorded in `error`) unless only counting, anything else is passed over.
class SumCountVisitor {
 public:
  SumCountVisitor(SumCount& totals, SumCountMode mode, std::optional<core::CellError>& error) noexcept
      : totals_(totals), mode_(mode), error_(error) {}
  bool operator()(const core::Value& v) noexcept;

 private:
  SumCount& totals_;
  SumCountMode mode_;
  std::optional<core::CellError>& error_;
};

enum class R1C1Kind : std::uint8_t { Relative, Absolute, OutOfRange, Invalid };
struct R1C1Part {
  std::uint64_t index = 0;
  R1C1Kind kind = R1C1Kind::Invalid;
};
R1C1Part r1c1_part(std::string_view text, std::uint64_t base, std::uint64_t limit) noexcept;
// None: not an R1C1 cell reference. #REF! for an index beyond the sheet.
std::optional<std::expected<std::string, core::CellError>> r1c1_to_a1(std::string_view text, std::uint32_t base_row,
                                                                       std::uint32_t base_col);
// A whole R1C1 reference text (an optional sheet prefix up to the last "!", one
// or two parts joined by ":") in A1 notation. None when a part is not R1C1;
// otherwise the first part's #REF!, if any.
std::optional<std::expected<std::string, core::CellError>> r1c1_text_to_a1(std::string_view text,
                                                                            std::uint32_t base_row,
                                                                            std::uint32_t base_col);

// The width of a column in characters, as CELL("width") reports it.
double column_width_chars(const model::Sheet* sheet, std::uint32_t col) noexcept;
// The number-format code of a cell's effective style.
std::string cell_format_code(const model::StyleTable& styles, const model::Sheet& sheet, std::uint32_t row,
                             std::uint32_t col);
// SHEET of a reference: the first area's sheet number, else the fallback.
EvalResult sheet_number_of_area(const std::optional<Area>& area, EvalResult fallback);

}  // namespace vorlane::calc
