#pragma once
// Cell values: the six-kind Value with shared immutable text and array payloads,
// its coercions, General number text and the ordering used by sorting and lookup.
#include <atomic>
#include <compare>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/core/rc.hpp"

namespace vorlane::core {

enum class CellError : std::uint8_t { Null, Div0, Value, Ref, Name, Num, NA, GettingData, Spill, Calc, Circ };
inline constexpr int kCellErrorCount = 11;

std::string_view error_literal(CellError e) noexcept;
int error_type_number(CellError e) noexcept;
// The error whose literal equals the text (ASCII case ignored, not trimmed).
std::optional<CellError> parse_error_literal(std::string_view s) noexcept;

enum class ValueKind : std::uint8_t { Empty, Number, Text, Bool, Error, Array };

enum class Ordering : std::int8_t { Less = -1, Equal = 0, Greater = 1 };

// An immutable UTF-8 text shared by an atomic reference count; copies share the bytes.
class SharedText {
 public:
  SharedText() : SharedText(std::string_view{}) {}
  explicit SharedText(std::string_view s);
  SharedText(const SharedText& o) noexcept : node_(o.node_) { retain(); }
  SharedText(SharedText&& o) noexcept : node_(o.node_) { o.node_ = nullptr; }
  SharedText& operator=(const SharedText& o) noexcept;
  SharedText& operator=(SharedText&& o) noexcept;
  ~SharedText() { release(); }

  std::string_view view() const noexcept;
  operator std::string_view() const noexcept { return view(); }
  std::size_t size() const noexcept;
  bool empty() const noexcept { return size() == 0; }
  std::string str() const { return std::string(view()); }
  bool ptr_eq(const SharedText& o) const noexcept { return node_ == o.node_; }
  std::size_t use_count() const noexcept;

  friend bool operator==(const SharedText& a, const SharedText& b) noexcept { return a.view() == b.view(); }
  friend bool operator==(const SharedText& a, std::string_view b) noexcept { return a.view() == b; }

 private:
  struct Node;
  Node* node_ = nullptr;
  void retain() const noexcept;
  void release() noexcept;
};

class Value;

// A rectangular block of values, row by row: element (r, c) is data[r * cols + c].
struct Array {
  std::uint64_t rows = 0;
  std::uint64_t cols = 0;
  std::vector<Value> data;

  const Value& at(std::uint64_t r, std::uint64_t c) const { return data[r * cols + c]; }
  Value& at(std::uint64_t r, std::uint64_t c) { return data[r * cols + c]; }
  std::uint64_t size() const noexcept { return data.size(); }
  bool empty() const noexcept { return data.empty(); }
};

class Value {
 public:
  Value() noexcept : kind_(ValueKind::Empty), num_(0) {}
  Value(const Value& o) noexcept;
  Value(Value&& o) noexcept;
  Value& operator=(const Value& o) noexcept;
  Value& operator=(Value&& o) noexcept;
  ~Value() { destroy(); }

  static Value empty() noexcept { return Value(); }
  static Value number(double x) noexcept {
    Value v;
    v.kind_ = ValueKind::Number;
    v.num_ = x;
    return v;
  }
  static Value boolean(bool b) noexcept {
    Value v;
    v.kind_ = ValueKind::Bool;
    v.bool_ = b;
    return v;
  }
  static Value error(CellError e) noexcept {
    Value v;
    v.kind_ = ValueKind::Error;
    v.err_ = e;
    return v;
  }
  static Value text(std::string_view s);
  static Value text(SharedText s) noexcept;
  static Value array(Array a);
  static Value array(Rc<Array> a) noexcept;

  ValueKind kind() const noexcept { return kind_; }
  bool is_empty() const noexcept { return kind_ == ValueKind::Empty; }
  bool is_number() const noexcept { return kind_ == ValueKind::Number; }
  bool is_text() const noexcept { return kind_ == ValueKind::Text; }
  bool is_bool() const noexcept { return kind_ == ValueKind::Bool; }
  bool is_error() const noexcept { return kind_ == ValueKind::Error; }
  bool is_array() const noexcept { return kind_ == ValueKind::Array; }

  // Accessors; the kind must match.
  double as_number() const noexcept { return num_; }
  bool as_bool() const noexcept { return bool_; }
  CellError as_error() const noexcept { return err_; }
  std::string_view as_text() const noexcept { return text_.view(); }
  const SharedText& shared_text() const noexcept { return text_; }
  const Array& as_array() const noexcept { return *arr_; }
  const Rc<Array>& shared_array() const noexcept { return arr_; }

  // Structural equality: same kind and payload (numbers compared exactly,
  // texts by bytes, arrays element by element). Not the spreadsheet ordering.
  friend bool operator==(const Value& a, const Value& b) noexcept;

 private:
  ValueKind kind_;
  union {
    double num_;
    bool bool_;
    CellError err_;
    SharedText text_;
    Rc<Array> arr_;
  };
  void destroy() noexcept;
  void copy_from(const Value& o) noexcept;
  void move_from(Value&& o) noexcept;
};

// Makers.
Value value_text_from_str(std::string_view s);
Value value_text_from_string(std::string s);
Value value_from_array(Array a);
std::optional<Array> array_new(std::uint64_t rows, std::uint64_t cols, std::vector<Value> data);
Array array_row_from_values(std::vector<Value> values);
Array array_column_from_values(std::vector<Value> values);
Array array_transpose(const Array& a);

// Coercions.
Value value_top_left_clone(const Value& v);
std::expected<double, CellError> value_to_number(const Value& v, bool date1904);
std::expected<double, CellError> value_to_number_1900(const Value& v);
std::expected<bool, CellError> value_to_bool(const Value& v);
std::expected<std::string, CellError> value_to_text(const Value& v);
std::string value_display_text(const Value& v);

// Numbers as text.
std::string number_to_text(double x);
std::string format_significant(double x, int digits);
double round_to_15_digits(double x);
// Drops trailing "0"s and then a trailing "." from a text that has a "."; "-0" becomes "0".
void trim_fraction_zeros(std::string& s);

// Ordering.
Ordering compare_values(const Value& a, const Value& b);
Ordering compare_text_ignore_case(std::string_view a, std::string_view b);

// Yields the characters of a text after full lower-case mapping, one code point at a time.
class LowercaseChars {
 public:
  explicit LowercaseChars(std::string_view s) noexcept : s_(s) {}
  // The next lower-cased code point, or none at the end.
  std::optional<char32_t> next_lowercase_char() noexcept;

 private:
  std::string_view s_;
  std::size_t pos_ = 0;
  char32_t pending_[3] = {};
  int pending_count_ = 0;
  int pending_pos_ = 0;
};

}  // namespace vorlane::core
