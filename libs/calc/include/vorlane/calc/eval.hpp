#pragma once
// The formula evaluator: results, the evaluation context, the host through
// which all workbook data is read, and the entry points of evaluation.
//
// Evaluation never fails as an operation: every failure is a Value holding a
// CellError. Nested evaluations go through eval_nested / eval_operand_value,
// which bound the nesting depth (kMaxEvalDepth) and the C++ stack.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "vorlane/core/rc.hpp"
#include "vorlane/core/refs.hpp"
#include "vorlane/core/value.hpp"
#include "vorlane/formula/expr.hpp"
#include "vorlane/model/workbook.hpp"

namespace vorlane::calc {

inline constexpr std::uint64_t kMaxEvalDepth = 400;
// Reads of this many cells or fewer are taken whole; larger ones are clipped to the used range.
inline constexpr std::uint64_t kUnclippedReadCells = 16'384;
// A read larger than this after clipping gives #NUM!.
inline constexpr std::uint64_t kMaxReadCells = 16'000'000;
// Reads at least this large are offered to the host to remember for its run.
inline constexpr std::uint64_t kRememberedReadCells = 1'024;

// One rectangle of a reference: a normalised range on the sheet with that index.
struct Area {
  core::RangeRef range;
  std::uint64_t sheet = 0;
  friend bool operator==(const Area&, const Area&) = default;
};

// The areas of a reference. One area is by far the most common case and is
// kept inline, so resolving a plain reference allocates nothing.
class AreaList {
 public:
  AreaList() noexcept = default;
  explicit AreaList(Area a) noexcept : one_(a), n_(1) {}

  std::size_t size() const noexcept { return n_; }
  bool empty() const noexcept { return n_ == 0; }
  const Area& operator[](std::size_t i) const noexcept { return n_ == 1 ? one_ : more_[i]; }
  const Area& front() const noexcept { return (*this)[0]; }
  void push_back(const Area& a);
  void append(const AreaList& o);

  template <class F>
  void for_each(F&& f) const {
    for (std::size_t i = 0; i < n_; ++i) f((*this)[i]);
  }
  friend bool operator==(const AreaList& a, const AreaList& b) noexcept;

 private:
  Area one_{};
  std::vector<Area> more_;  // all areas when there are two or more
  std::size_t n_ = 0;
};

struct Lambda;
using LambdaRc = core::Rc<Lambda>;

// The result of evaluating a node: a value, a reference or a function value.
class EvalResult {
 public:
  EvalResult() noexcept = default;
  EvalResult(core::Value v) noexcept : v_(std::move(v)) {}
  EvalResult(AreaList areas) noexcept : v_(std::move(areas)) {}
  EvalResult(Area area) noexcept : v_(AreaList(area)) {}
  EvalResult(LambdaRc lambda) noexcept : v_(std::move(lambda)) {}
  static EvalResult error(core::CellError e) noexcept { return EvalResult(core::Value::error(e)); }

  bool is_value() const noexcept { return v_.index() == 0; }
  bool is_ref() const noexcept { return v_.index() == 1; }
  bool is_lambda() const noexcept { return v_.index() == 2; }
  bool is_error() const noexcept { return is_value() && value().is_error(); }

  const core::Value& value() const noexcept { return *std::get_if<0>(&v_); }
  core::Value& value() noexcept { return *std::get_if<0>(&v_); }
  const AreaList& areas() const noexcept { return *std::get_if<1>(&v_); }
  const LambdaRc& lambda() const noexcept { return *std::get_if<2>(&v_); }

 private:
  std::variant<core::Value, AreaList, LambdaRc> v_;
};

// A LET or LAMBDA name in scope.
struct Binding {
  std::string name;
  EvalResult value;
};

// A function value; shared, never changed after it is made.
struct Lambda {
  std::vector<std::string> params;
  std::vector<Binding> captured;
  formula::Expr body;
};

// Called with the value of each stored cell of a range; returns whether to go on.
class RangeVisitor {
 public:
  template <class F>
  RangeVisitor(F& f) noexcept  // NOLINT: implicit on purpose, like a function reference
      : obj_(&f), fn_([](void* o, const core::Value& v) -> bool { return (*static_cast<F*>(o))(v); }) {}
  bool operator()(const core::Value& v) const { return fn_(obj_, v); }

 private:
  void* obj_;
  bool (*fn_)(void*, const core::Value&);
};

// Called with the position and value of each stored cell of a range; returns whether to go on.
class CellPositionVisitor {
 public:
  template <class F>
  CellPositionVisitor(F& f) noexcept  // NOLINT: implicit on purpose, like a function reference
      : obj_(&f), fn_([](void* o, std::uint32_t row, std::uint32_t col, const core::Value& v) -> bool {
          return (*static_cast<F*>(o))(row, col, v);
        }) {}
  bool operator()(std::uint32_t row, std::uint32_t col, const core::Value& v) const { return fn_(obj_, row, col, v); }

 private:
  void* obj_;
  bool (*fn_)(void*, std::uint32_t, std::uint32_t, const core::Value&);
};

// What a remembered read is: an area read as an array, or its streamed totals.
enum class ReadKind : std::uint8_t { Array, Sum, Count, SumCount };
struct ReadKey {
  std::uint64_t sheet = 0;
  core::RangeRef range;
  ReadKind kind = ReadKind::Array;
  friend bool operator==(const ReadKey&, const ReadKey&) = default;
};

// How the evaluator reads the workbook. Missing sheets, cells and spills are
// empty values, empty optionals or false; no operation fails.
class EvalHost {
 public:
  virtual ~EvalHost() = default;
  virtual const model::Workbook& workbook() const = 0;
  // The cell's value in this calculation: pending formulas are computed first,
  // a cell covered by a spilled array gives that array's element.
  virtual core::Value cell_value(std::uint64_t sheet, std::uint32_t row, std::uint32_t col) = 0;
  // The current moment as a date serial, fixed for one calculation.
  virtual double now() = 0;
  // The next pseudo-random number, 0 <= r < 1.
  virtual double random() = 0;
  // Notice that a built-in with a run-time reference (OFFSET, RANDBETWEEN) ran.
  virtual void dynamic_ref_hook() {}
  // The range the array anchored at that cell spills into.
  virtual std::optional<core::RangeRef> spill_range(std::uint64_t sheet, std::uint32_t row, std::uint32_t col) = 0;
  // Every cell of the range in row-major order, Empty where nothing is stored.
  virtual std::vector<core::Value> range_values(std::uint64_t sheet, const core::RangeRef& range) = 0;
  virtual std::optional<core::RangeRef> used_range(std::uint64_t sheet) = 0;
  // Calls the visitor with the value of each stored cell of the range until it
  // asks to stop; false when it cannot visit (read with range_values then).
  virtual bool visit_range(std::uint64_t sheet, const core::RangeRef& range, RangeVisitor visitor) = 0;
  // The same walk with each cell's position, row by row. The visitor may read
  // other cells (cell_value) while the walk runs. A host that cannot walk
  // declines before visiting anything.
  virtual bool visit_range_cells(std::uint64_t /*sheet*/, const core::RangeRef& /*range*/,
                                 CellPositionVisitor /*visitor*/) {
    return false;
  }

  bool date1904() const { return workbook().date1904(); }

  // A host may remember reads of a run whose cells can no longer change, so
  // that many formulas over one large range read it once. unsettled_reads
  // counts answers that were not final (circular, deferred or provisional
  // reads); a read is remembered only when that count did not move during it.
  virtual const core::Value* recall(const ReadKey&) { return nullptr; }
  virtual void remember(const ReadKey&, const core::Value&, std::uint64_t /*unsettled_before*/) {}
  virtual std::uint64_t unsettled_reads() const { return 0; }
};

// The context of one top-level evaluation, changed in place while it runs.
struct EvalContext {
  std::vector<Binding> bindings;
  EvalHost* host = nullptr;
  std::uint64_t sheet = 0;
  std::uint32_t row = 0;
  std::uint32_t col = 0;
  std::uint64_t depth = 0;

  EvalContext(EvalHost& h, std::uint64_t sheet_, std::uint32_t row_, std::uint32_t col_, std::uint64_t depth_ = 1)
      : host(&h), sheet(sheet_), row(row_), col(col_), depth(depth_) {}
};

// ---------------------------------------------------------------- evaluation

// Computes one node. The context is restored on return.
EvalResult eval_expr(EvalContext& ctx, const formula::Expr& e);
// eval_expr one level deeper; beyond kMaxEvalDepth (or when the thread's stack
// runs short) the node is not evaluated and the result is #CALC!.
EvalResult eval_nested(EvalContext& ctx, const formula::Expr& e);
// eval_nested, then deref_result.
core::Value eval_operand_value(EvalContext& ctx, const formula::Expr& e);
// A top-level evaluation: depth 1, the result turned into a value.
core::Value eval_formula_value(EvalHost& host, const formula::Expr& e, std::uint64_t sheet, std::uint32_t row,
                               std::uint32_t col);

// A value as it is; one area read with range_to_value; other references
// #VALUE!; a lambda #CALC!.
core::Value deref_result(EvalContext& ctx, EvalResult r);

// ---------------------------------------------------------------- references

EvalResult resolve_reference(EvalContext& ctx, const formula::Reference& ref);
// One area as a value: a single cell's value, else an Array (large reads
// clipped to the used range; over kMaxReadCells #NUM!).
core::Value range_to_value(EvalContext& ctx, const Area& area);
// The rectangle range_to_value reads for an area: a large area clipped to the used range.
core::RangeRef read_rectangle(EvalHost& host, const Area& area);
// Whole rows or columns clipped to the used range, for built-ins that must not
// read them cell by cell.
core::RangeRef clip_whole_line_area(EvalHost& host, const Area& area);
// The first sheet whose name equals the text ignoring ASCII case.
std::optional<std::uint64_t> find_sheet_index(const model::Workbook& wb, std::string_view name) noexcept;
// A reference target as a normalised rectangle.
core::RangeRef target_range(const formula::RefTarget& t) noexcept;

// ---------------------------------------------------------------- names and calls

// A bare name: a binding, a defined name, a table's data body, else #NAME?.
EvalResult eval_name(EvalContext& ctx, std::string_view name);
// A call F(args) with its arguments unevaluated.
EvalResult call_expr(EvalContext& ctx, std::string_view name, std::span<const formula::Expr> args);
// A call through the worksheet-function table; unknown names may hold a lambda.
EvalResult call_registered(EvalContext& ctx, std::string_view name, std::span<const formula::Expr> args);

}  // namespace vorlane::calc
