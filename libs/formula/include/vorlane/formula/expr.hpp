#pragma once
// The parsed formula tree. Nodes are records of one fixed size; children sit
// behind owning pointers or in contiguous vectors. A tree is not changed once
// built: rewriting produces a new tree, and a cell's formula shares its tree
// through SharedExpr.
//
// Copying, comparing and destroying a tree never recurse, so trees of any
// depth (including ones built by code other than the parser) are safe.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "vorlane/core/rc.hpp"
#include "vorlane/core/refs.hpp"
#include "vorlane/core/value.hpp"

namespace vorlane::formula {

// The kind of a node; the code is the alternative's position in Expr::Variant.
enum class ExprKind : std::uint8_t {
  Number,
  Text,
  Bool,
  Error,
  ArrayConst,
  Ref,
  Name,
  StructRef,
  Unary,
  Binary,
  Call,
  Invoke,
  Missing,
  Paren,
};

enum class UnaryOp : std::uint8_t {
  TrimLeading,   // A1.:B9
  TrimTrailing,  // A1:.B9
  TrimAll,       // A1.:.B9
  Neg,           // -x
  Plus,          // +x
  Percent,       // x%
  Implicit,      // @x
  Spill,         // A1#
};

enum class BinaryOp : std::uint8_t {
  Add,
  Sub,
  Mul,
  Div,
  Pow,
  Concat,
  Eq,
  Ne,
  Lt,
  Gt,
  Le,
  Ge,
  Range,      // ":" between any two expressions
  Union,      // "," inside parentheses
  Intersect,  // a space
};

enum class TableItem : std::uint8_t { All, Data, Headers, Totals, ThisRow };

// "#All", "#Data", "#Headers", "#Totals", "#This Row".
std::string_view table_item_text(TableItem item) noexcept;
// "+", "-", ... ":" "," " " as written between the operands.
std::string_view binary_op_text(BinaryOp op) noexcept;
bool is_trim_op(UnaryOp op) noexcept;

// A cell as written in a reference: 0-based, with the "$" marks.
struct CellAddr {
  std::uint32_t row = 0;
  std::uint32_t col = 0;
  bool row_abs = false;
  bool col_abs = false;

  core::CellRef cell() const noexcept { return {row, col}; }
  friend bool operator==(const CellAddr&, const CellAddr&) = default;
};

// The sheet part of a reference: none (the formula's own sheet), one sheet, or
// a 3-D span from `first` to `last`. Names are stored unquoted.
class SheetPrefix {
 public:
  enum class Kind : std::uint8_t { None, One, Span };

  SheetPrefix() noexcept = default;
  static SheetPrefix one(std::string name);
  static SheetPrefix span(std::string first, std::string last);

  SheetPrefix(const SheetPrefix& o) : names_(o.names_ ? std::make_unique<Names>(*o.names_) : nullptr) {}
  SheetPrefix(SheetPrefix&&) noexcept = default;
  SheetPrefix& operator=(const SheetPrefix& o) {
    if (this != &o) names_ = o.names_ ? std::make_unique<Names>(*o.names_) : nullptr;
    return *this;
  }
  SheetPrefix& operator=(SheetPrefix&&) noexcept = default;

  Kind kind() const noexcept { return names_ ? names_->kind : Kind::None; }
  bool is_none() const noexcept { return !names_; }
  bool is_one() const noexcept { return kind() == Kind::One; }
  bool is_span() const noexcept { return kind() == Kind::Span; }
  // One: the sheet's name. Span: the first sheet. None: empty.
  std::string_view name() const noexcept { return names_ ? std::string_view(names_->first) : std::string_view(); }
  std::string_view first() const noexcept { return name(); }
  // Span: the last sheet. Otherwise empty.
  std::string_view last() const noexcept { return names_ ? std::string_view(names_->last) : std::string_view(); }

  friend bool operator==(const SheetPrefix& a, const SheetPrefix& b) noexcept;

 private:
  // Behind a pointer: most references carry no sheet, and this keeps nodes small.
  struct Names {
    std::string first;
    std::string last;
    Kind kind = Kind::One;
  };
  std::unique_ptr<Names> names_;
};

struct CellTarget {
  CellAddr cell;
  friend bool operator==(const CellTarget&, const CellTarget&) = default;
};
// Two corners in the order written (B2:A1 keeps B2 as start).
struct RangeTarget {
  CellAddr start;
  CellAddr end;
  friend bool operator==(const RangeTarget&, const RangeTarget&) = default;
};
// Whole rows, 0-based, in the order written (1:3 is first 0, last 2).
struct RowsTarget {
  std::uint32_t first = 0;
  std::uint32_t last = 0;
  bool first_abs = false;
  bool last_abs = false;
  friend bool operator==(const RowsTarget&, const RowsTarget&) = default;
};
// Whole columns, 0-based, in the order written (A:C is first 0, last 2).
struct ColsTarget {
  std::uint32_t first = 0;
  std::uint32_t last = 0;
  bool first_abs = false;
  bool last_abs = false;
  friend bool operator==(const ColsTarget&, const ColsTarget&) = default;
};

enum class RefTargetKind : std::uint8_t { Cell, Range, Rows, Cols };
using RefTarget = std::variant<CellTarget, RangeTarget, RowsTarget, ColsTarget>;

inline RefTargetKind target_kind(const RefTarget& t) noexcept { return RefTargetKind(t.index()); }

// A reference record: the sheet part and the area part of a Ref node.
struct Reference {
  SheetPrefix sheet;
  RefTarget target;
  friend bool operator==(const Reference&, const Reference&) = default;
};

// A structured reference (Sales[[#Headers],[Qty]]). An empty table name means
// the table that holds the formula's cell. Column names are stored unescaped;
// last_column is present only together with first_column.
struct StructRef {
  std::string table;
  std::vector<TableItem> items;
  std::optional<std::string> first_column;
  std::optional<std::string> last_column;
  friend bool operator==(const StructRef&, const StructRef&) = default;
};

class Expr;
using ExprPtr = std::unique_ptr<Expr>;

class Expr {
 public:
  struct Number {
    double value = 0;
  };
  struct Text {
    core::SharedText text;
  };
  struct Bool {
    bool value = false;
  };
  struct Error {
    core::CellError code = core::CellError::Ref;
  };
  // At least one row when built by the parser; rows of equal, non-zero length.
  struct ArrayConst {
    std::vector<std::vector<Expr>> rows;
  };
  using Ref = Reference;
  // As written; after a one-sheet prefix the text is "Sheet!Name" with the sheet unquoted.
  struct Name {
    std::string text;
  };
  // Boxed: structured references are rare and their record is large.
  struct Structured {
    std::unique_ptr<formula::StructRef> ref;
  };
  struct Unary {
    UnaryOp op = UnaryOp::Neg;
    ExprPtr operand;
  };
  struct Binary {
    BinaryOp op = BinaryOp::Add;
    ExprPtr left;
    ExprPtr right;
  };
  struct Call {
    std::string name;
    std::vector<Expr> args;
  };
  // A call of an expression's value: LAMBDA(x,x+1)(2).
  struct Invoke {
    ExprPtr callee;
    std::vector<Expr> args;
  };
  // An empty argument: the middle of IF(A1,,2).
  struct Missing {};
  struct Paren {
    ExprPtr inner;
  };

  using Variant = std::variant<Number, Text, Bool, Error, ArrayConst, Ref, Name, Structured, Unary, Binary, Call,
                               Invoke, Missing, Paren>;

  // A Missing node.
  Expr() noexcept : v_(std::in_place_type<Missing>) {}
  template <class T>
    requires std::is_constructible_v<Variant, T&&> && (!std::is_same_v<std::remove_cvref_t<T>, Expr>)
  Expr(T&& alt) noexcept(std::is_nothrow_constructible_v<Variant, T&&>) : v_(std::forward<T>(alt)) {}

  // A deep copy; Text payloads are shared.
  Expr(const Expr& o);
  Expr& operator=(const Expr& o);
  Expr(Expr&& o) noexcept : v_(std::move(o.v_)) {}
  Expr& operator=(Expr&& o) noexcept;
  ~Expr() {
    if (has_children()) release_children();
  }

  static Expr number(double v) { return Expr(Number{v}); }
  static Expr text(std::string_view s) { return Expr(Text{core::SharedText(s)}); }
  static Expr text(core::SharedText s) { return Expr(Text{std::move(s)}); }
  static Expr boolean(bool b) { return Expr(Bool{b}); }
  static Expr error(core::CellError e) { return Expr(Error{e}); }
  static Expr array(std::vector<std::vector<Expr>> rows) { return Expr(ArrayConst{std::move(rows)}); }
  static Expr ref(SheetPrefix sheet, RefTarget target) { return Expr(Ref{std::move(sheet), target}); }
  static Expr ref(Reference r) { return Expr(std::move(r)); }
  static Expr cell(CellAddr a, SheetPrefix sheet = {}) { return ref(std::move(sheet), CellTarget{a}); }
  static Expr name(std::string text) { return Expr(Name{std::move(text)}); }
  static Expr struct_ref(StructRef s) {
    return Expr(Structured{std::make_unique<formula::StructRef>(std::move(s))});
  }
  static Expr unary(UnaryOp op, Expr operand) { return Expr(Unary{op, std::make_unique<Expr>(std::move(operand))}); }
  static Expr binary(BinaryOp op, Expr left, Expr right) {
    return Expr(Binary{op, std::make_unique<Expr>(std::move(left)), std::make_unique<Expr>(std::move(right))});
  }
  static Expr call(std::string name, std::vector<Expr> args) { return Expr(Call{std::move(name), std::move(args)}); }
  static Expr invoke(Expr callee, std::vector<Expr> args) {
    return Expr(Invoke{std::make_unique<Expr>(std::move(callee)), std::move(args)});
  }
  static Expr missing() noexcept { return Expr(); }
  static Expr paren(Expr inner) { return Expr(Paren{std::make_unique<Expr>(std::move(inner))}); }

  ExprKind kind() const noexcept { return ExprKind(v_.index()); }
  bool is(ExprKind k) const noexcept { return kind() == k; }
  const Variant& variant() const noexcept { return v_; }
  Variant& variant() noexcept { return v_; }

  template <class T>
  const T* get_if() const noexcept {
    return std::get_if<T>(&v_);
  }
  template <class T>
  T* get_if() noexcept {
    return std::get_if<T>(&v_);
  }
  // The alternative; the kind must match.
  template <class T>
  const T& get() const noexcept {
    return *std::get_if<T>(&v_);
  }
  template <class T>
  T& get() noexcept {
    return *std::get_if<T>(&v_);
  }
  const formula::StructRef& struct_ref() const noexcept { return *get<Structured>().ref; }

  // Structural equality: same shape, same fields (numbers by float equality,
  // texts and names byte for byte).
  friend bool operator==(const Expr& a, const Expr& b) noexcept;

  // Direct children exist.
  bool has_children() const noexcept;

 private:
  Variant v_;
  void release_children() noexcept;
};

inline bool Expr::has_children() const noexcept {
  switch (kind()) {
    case ExprKind::ArrayConst: return !get<ArrayConst>().rows.empty();
    case ExprKind::Unary: return get<Unary>().operand != nullptr;
    case ExprKind::Paren: return get<Paren>().inner != nullptr;
    case ExprKind::Binary: return get<Binary>().left || get<Binary>().right;
    case ExprKind::Call: return !get<Call>().args.empty();
    case ExprKind::Invoke: return get<Invoke>().callee || !get<Invoke>().args.empty();
    default: return false;
  }
}

// Calls f(child) on each direct child, in order: array elements row by row;
// the operand or inner node; left, then right; the arguments; the callee, then
// the arguments. E is Expr or const Expr. Absent children (moved-from) are skipped.
template <class E, class F>
void for_each_child(E& e, F&& f) {
  switch (e.kind()) {
    case ExprKind::ArrayConst:
      for (auto& row : e.template get<Expr::ArrayConst>().rows)
        for (auto& x : row) f(x);
      break;
    case ExprKind::Unary:
      if (auto& p = e.template get<Expr::Unary>().operand) f(*p);
      break;
    case ExprKind::Paren:
      if (auto& p = e.template get<Expr::Paren>().inner) f(*p);
      break;
    case ExprKind::Binary: {
      auto& b = e.template get<Expr::Binary>();
      if (b.left) f(*b.left);
      if (b.right) f(*b.right);
      break;
    }
    case ExprKind::Call:
      for (auto& x : e.template get<Expr::Call>().args) f(x);
      break;
    case ExprKind::Invoke: {
      auto& c = e.template get<Expr::Invoke>();
      if (c.callee) f(*c.callee);
      for (auto& x : c.args) f(x);
      break;
    }
    default:
      break;
  }
}

// A cell's parsed formula is shared between snapshots and readers.
using SharedExpr = core::Rc<Expr>;

// Deep copy of a tree; Text payloads are shared, not copied.
inline Expr clone_expr(const Expr& e) { return Expr(e); }

// The nesting depth of a tree: 1 for a leaf. Iterative.
std::size_t expr_depth(const Expr& e);

}  // namespace vorlane::formula
