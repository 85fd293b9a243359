#pragma once
// One entry of the worksheet-function table, the arguments an implementation
// receives and the context the evaluator hands to every call.
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string_view>

#include "vorlane/core/value.hpp"

namespace vorlane::functions {

enum class FunctionCategory : std::uint8_t {
  Financial,
  Logical,
  Text,
  DateTime,
  Lookup,
  MathTrig,
  Statistical,
  Engineering,
  Information,
  Database,
  Compatibility,
  Web,
  Cube,
  AddIn,
};
inline constexpr int kFunctionCategoryCount = 14;

// The text form written by catalogs ("Financial", "DateTime", "AddIn", ...).
std::string_view category_text(FunctionCategory c) noexcept;
// The category whose text form equals the text (ASCII case ignored).
std::optional<FunctionCategory> parse_category(std::string_view s) noexcept;

// One argument of a call. `from_reference` is set when the argument's expression
// evaluated to a reference; an omitted argument is Empty with the flag clear, an
// empty referenced cell Empty with the flag set.
struct CallArg {
  core::Value value;
  bool from_reference = false;
};

class CellArea;

// What the evaluator offers to every implementation. The evaluator layer
// implements it; the function library only calls it.
class FunctionContext {
 public:
  virtual ~FunctionContext() = default;
  // True when the workbook uses the 1904 date system.
  virtual bool date1904() const = 0;
  // The current date-time as a 1900-system serial, fixed for one recalculation.
  virtual double now() = 0;
  // The next number in [0, 1) of the recalculation's generator.
  virtual double random() = 0;
  // Evaluates the formula of a computed database criterion for one record
  // (criteria_row and criteria_col are offsets inside the criteria range,
  // record_row counts from 1 for the first row under the database headers).
  // None when there is no criteria range, the position is outside it, or the
  // cell holds no formula.
  virtual std::optional<bool> eval_criterion_formula(std::uint64_t criteria_row, std::uint64_t criteria_col,
                                                     const core::Array& database, std::uint64_t record_row) = 0;
  // The reference behind argument `index` when the evaluator left it unread
  // so that the function walks its stored cells (see cell_area.hpp); null
  // when the argument's value holds the data.
  virtual CellArea* arg_area(std::size_t /*index*/) { return nullptr; }
};

// Every implementation has this shape: it reads its arguments (count =
// args.size()) and returns exactly one value, ending in result_to_value.
using FunctionImpl = core::Value (*)(std::span<const CallArg> args, FunctionContext& ctx);

// Limits shared by every call: arguments per call, cells of an array result or a lifted call.
inline constexpr std::size_t kMaxCallArgs = 255;
inline constexpr std::uint64_t kMaxResultCells = 10'000'000;

inline constexpr std::uint64_t kVariadic = std::numeric_limits<std::uint64_t>::max();

// Argument-kind lists: 0 takes an argument whole, 1 lifts an array element by
// element; positions past the end use the last byte.
inline constexpr std::uint8_t kArgKindsScalarStorage[1] = {1};
inline constexpr std::uint8_t kArgKindsWholeStorage[1] = {0};
inline constexpr std::span<const std::uint8_t> kArgKindsScalar{kArgKindsScalarStorage};
inline constexpr std::span<const std::uint8_t> kArgKindsWhole{kArgKindsWholeStorage};

struct FunctionSpec {
  std::string_view name;                    // upper case, as written in formulas
  std::span<const std::uint8_t> arg_kinds;  // static storage
  std::string_view signature;               // "ROUND(number, num_digits)"
  std::string_view description;             // one sentence of help
  std::uint64_t min_args = 0;
  std::uint64_t max_args = 0;  // kVariadic for any number
  FunctionImpl implementation = nullptr;
  FunctionCategory category = FunctionCategory::MathTrig;
  bool is_volatile = false;  // RAND, RANDBETWEEN, NOW, TODAY, RANDARRAY
};

}  // namespace vorlane::functions
