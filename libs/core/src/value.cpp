#include "vorlane/core/value.hpp"

#include <cmath>
#include <cstring>
#include <new>

#include "vorlane/core/numtext.hpp"
#include "vorlane/core/typed_input.hpp"
#include "vorlane/core/utf8.hpp"

namespace vorlane::core {

// ---------------------------------------------------------------- errors

namespace {
constexpr std::string_view kErrorLiterals[kCellErrorCount] = {
    "#NULL!", "#DIV/0!", "#VALUE!", "#REF!", "#NAME?", "#NUM!", "#N/A", "#GETTING_DATA", "#SPILL!", "#CALC!", "#CIRC!"};
constexpr int kErrorTypeNumbers[kCellErrorCount] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 14, 15};
}  // namespace

std::string_view error_literal(CellError e) noexcept { return kErrorLiterals[static_cast<int>(e)]; }
int error_type_number(CellError e) noexcept { return kErrorTypeNumbers[static_cast<int>(e)]; }

std::optional<CellError> parse_error_literal(std::string_view s) noexcept {
  if (s.empty() || s[0] != '#') return std::nullopt;
  for (int i = 0; i < kCellErrorCount; ++i) {
    std::string_view lit = kErrorLiterals[i];
    if (lit.size() != s.size()) continue;
    bool eq = true;
    for (std::size_t k = 0; k < s.size() && eq; ++k) eq = utf8::ascii_upper(s[k]) == lit[k];
    if (eq) return static_cast<CellError>(i);
  }
  return std::nullopt;
}

// ---------------------------------------------------------------- shared text

struct SharedText::Node {
  std::atomic<std::size_t> count;
  std::size_t size;
  char* data() noexcept { return reinterpret_cast<char*>(this + 1); }
};

SharedText::SharedText(std::string_view s) {
  void* mem = ::operator new(sizeof(Node) + s.size());
  node_ = new (mem) Node{{1}, s.size()};
  if (!s.empty()) std::memcpy(node_->data(), s.data(), s.size());
}

SharedText& SharedText::operator=(const SharedText& o) noexcept {
  if (node_ != o.node_) {
    o.retain();
    release();
    node_ = o.node_;
  }
  return *this;
}

SharedText& SharedText::operator=(SharedText&& o) noexcept {
  if (this != &o) {
    release();
    node_ = o.node_;
    o.node_ = nullptr;
  }
  return *this;
}

std::string_view SharedText::view() const noexcept {
  return node_ ? std::string_view(node_->data(), node_->size) : std::string_view();
}
std::size_t SharedText::size() const noexcept { return node_ ? node_->size : 0; }
std::size_t SharedText::use_count() const noexcept {
  return node_ ? node_->count.load(std::memory_order_acquire) : 0;
}
void SharedText::retain() const noexcept {
  if (node_) node_->count.fetch_add(1, std::memory_order_relaxed);
}
void SharedText::release() noexcept {
  if (node_ && node_->count.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    node_->~Node();
    ::operator delete(node_);
  }
  node_ = nullptr;
}

// ---------------------------------------------------------------- value

Value::Value(const Value& o) noexcept { copy_from(o); }
Value::Value(Value&& o) noexcept { move_from(std::move(o)); }

Value& Value::operator=(const Value& o) noexcept {
  if (this != &o) {
    Value tmp(o);
    destroy();
    move_from(std::move(tmp));
  }
  return *this;
}

Value& Value::operator=(Value&& o) noexcept {
  if (this != &o) {
    destroy();
    move_from(std::move(o));
  }
  return *this;
}

void Value::destroy() noexcept {
  if (kind_ == ValueKind::Text) text_.~SharedText();
  else if (kind_ == ValueKind::Array) arr_.~Rc<Array>();
  kind_ = ValueKind::Empty;
  num_ = 0;
}

void Value::copy_from(const Value& o) noexcept {
  kind_ = o.kind_;
  switch (o.kind_) {
    case ValueKind::Text: new (&text_) SharedText(o.text_); break;
    case ValueKind::Array: new (&arr_) Rc<Array>(o.arr_); break;
    default: num_ = o.num_; break;  // copies the whole 8-byte slot
  }
}

void Value::move_from(Value&& o) noexcept {
  kind_ = o.kind_;
  switch (o.kind_) {
    case ValueKind::Text: new (&text_) SharedText(std::move(o.text_)); o.text_.~SharedText(); break;
    case ValueKind::Array: new (&arr_) Rc<Array>(std::move(o.arr_)); o.arr_.~Rc<Array>(); break;
    default: num_ = o.num_; break;
  }
  o.kind_ = ValueKind::Empty;
  o.num_ = 0;
}

Value Value::text(std::string_view s) { return text(SharedText(s)); }

Value Value::text(SharedText s) noexcept {
  Value v;
  v.kind_ = ValueKind::Text;
  new (&v.text_) SharedText(std::move(s));
  return v;
}

Value Value::array(Array a) { return array(make_rc<Array>(std::move(a))); }

Value Value::array(Rc<Array> a) noexcept {
  Value v;
  v.kind_ = ValueKind::Array;
  new (&v.arr_) Rc<Array>(std::move(a));
  return v;
}

bool operator==(const Value& a, const Value& b) noexcept {
  if (a.kind_ != b.kind_) return false;
  switch (a.kind_) {
    case ValueKind::Empty: return true;
    case ValueKind::Number: return a.num_ == b.num_ || (std::isnan(a.num_) && std::isnan(b.num_));
    case ValueKind::Text: return a.text_.view() == b.text_.view();
    case ValueKind::Bool: return a.bool_ == b.bool_;
    case ValueKind::Error: return a.err_ == b.err_;
    case ValueKind::Array: {
      if (a.arr_.ptr_eq(b.arr_)) return true;
      const Array& x = *a.arr_;
      const Array& y = *b.arr_;
      return x.rows == y.rows && x.cols == y.cols && x.data == y.data;
    }
  }
  return false;
}

// ---------------------------------------------------------------- makers

Value value_text_from_str(std::string_view s) { return Value::text(s); }
Value value_text_from_string(std::string s) { return Value::text(std::string_view(s)); }
Value value_from_array(Array a) { return Value::array(std::move(a)); }

std::optional<Array> array_new(std::uint64_t rows, std::uint64_t cols, std::vector<Value> data) {
  if (rows == 0 || cols == 0) return std::nullopt;
  std::uint64_t n;
  if (__builtin_mul_overflow(rows, cols, &n) || n != data.size()) return std::nullopt;
  return Array{rows, cols, std::move(data)};
}

Array array_row_from_values(std::vector<Value> values) {
  if (values.empty()) return Array{1, 1, {Value::error(CellError::Calc)}};
  std::uint64_t n = values.size();
  return Array{1, n, std::move(values)};
}

Array array_column_from_values(std::vector<Value> values) {
  if (values.empty()) return Array{1, 1, {Value::error(CellError::Calc)}};
  std::uint64_t n = values.size();
  return Array{n, 1, std::move(values)};
}

Array array_transpose(const Array& a) {
  Array t{a.cols, a.rows, {}};
  t.data.reserve(a.data.size());
  for (std::uint64_t r = 0; r < t.rows; ++r)
    for (std::uint64_t c = 0; c < t.cols; ++c) t.data.push_back(a.data[c * a.cols + r]);
  return t;
}

// ---------------------------------------------------------------- coercions

Value value_top_left_clone(const Value& v) {
  if (!v.is_array()) return v;
  const Array& a = v.as_array();
  return a.data.empty() ? Value() : a.data[0];
}

namespace {
// Follows first elements through nested arrays; null for an empty array.
const Value* first_scalar(const Value& v) {
  const Value* p = &v;
  while (p->is_array()) {
    const Array& a = p->as_array();
    if (a.data.empty()) return nullptr;
    p = &a.data[0];
  }
  return p;
}
}  // namespace

std::expected<double, CellError> value_to_number(const Value& v, bool date1904) {
  const Value* p = first_scalar(v);
  if (!p) return 0.0;
  switch (p->kind()) {
    case ValueKind::Empty: return 0.0;
    case ValueKind::Number: return p->as_number();
    case ValueKind::Bool: return p->as_bool() ? 1.0 : 0.0;
    case ValueKind::Error: return std::unexpected(p->as_error());
    case ValueKind::Text: {
      auto t = parse_typed_number_value(utf8::trim(p->as_text()), date1904);
      if (!t) return std::unexpected(CellError::Value);
      return *t;
    }
    case ValueKind::Array: break;
  }
  return 0.0;
}

std::expected<double, CellError> value_to_number_1900(const Value& v) { return value_to_number(v, false); }

std::expected<bool, CellError> value_to_bool(const Value& v) {
  const Value* p = first_scalar(v);
  if (!p) return false;
  switch (p->kind()) {
    case ValueKind::Empty: return false;
    case ValueKind::Number: return !(p->as_number() == 0.0);
    case ValueKind::Bool: return p->as_bool();
    case ValueKind::Error: return std::unexpected(p->as_error());
    case ValueKind::Text: {
      std::string_view s = p->as_text();
      if (utf8::eq_ignore_ascii_case(s, "true")) return true;
      if (utf8::eq_ignore_ascii_case(s, "false")) return false;
      return std::unexpected(CellError::Value);
    }
    case ValueKind::Array: break;
  }
  return false;
}

std::expected<std::string, CellError> value_to_text(const Value& v) {
  const Value* p = first_scalar(v);
  if (!p) return std::string();
  switch (p->kind()) {
    case ValueKind::Empty: return std::string();
    case ValueKind::Number: return number_to_text(p->as_number());
    case ValueKind::Bool: return std::string(p->as_bool() ? "TRUE" : "FALSE");
    case ValueKind::Error: return std::unexpected(p->as_error());
    case ValueKind::Text: return std::string(p->as_text());
    case ValueKind::Array: break;
  }
  return std::string();
}

std::string value_display_text(const Value& v) {
  if (v.is_error()) return std::string(error_literal(v.as_error()));
  auto t = value_to_text(v);
  return t ? std::move(*t) : std::string();
}

// ---------------------------------------------------------------- number text

void trim_fraction_zeros(std::string& s) {
  if (s.find('.') == std::string::npos) return;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
}

std::string format_significant(double x, int digits) {
  int p = digits > 0 ? digits - 1 : 0;
  std::string s = numtext::format_scientific(x, p);
  std::size_t e = s.find('e');
  if (e == std::string::npos) return s;
  std::string mantissa = s.substr(0, e);
  trim_fraction_zeros(mantissa);
  std::int64_t exp = numtext::parse_i64(std::string_view(s).substr(e + 1)).value_or(0);
  if (exp < INT32_MIN || exp > INT32_MAX) exp = 0;
  std::string out = mantissa;
  out += 'E';
  out += exp < 0 ? '-' : '+';
  std::int64_t a = exp < 0 ? -exp : exp;
  if (a < 10) out += '0';
  out += numtext::format_int(a);
  return out;
}

std::string number_to_text(double x) {
  if (x == 0.0 || !std::isfinite(x)) return "0";
  double a = std::fabs(x);
  if (a < 1e-9 || a >= 1e15) return format_significant(x, 15);
  int e = numtext::saturate_i32(std::floor(std::log10(a)));
  // The floating log10 can round up to the next whole number just below a power
  // of ten (log10(99999.9999999999) gives 5), which would cost a digit: settle
  // the exponent against the powers themselves.
  static constexpr double kPow10[] = {1e-9, 1e-8, 1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0, 1e1, 1e2,
                                      1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14};
  if (e >= -9 && e <= 14) {
    if (e > -9 && a < kPow10[e + 9]) --e;
    else if (e < 14 && a >= kPow10[e + 10]) ++e;
  }
  int d = 14 - e;
  if (d < 0) d = 0;
  if (d > 30) d = 30;
  std::string s = numtext::format_fixed(x, d);
  trim_fraction_zeros(s);
  return s;
}

double round_to_15_digits(double x) {
  if (x == 0.0 || !std::isfinite(x)) return x;
  std::string s = numtext::format_scientific(x, 14);
  auto r = numtext::parse_decimal(s);
  return r ? *r : x;
}

// ---------------------------------------------------------------- ordering

std::optional<char32_t> LowercaseChars::next_lowercase_char() noexcept {
  if (pending_pos_ < pending_count_) return pending_[pending_pos_++];
  if (pos_ >= s_.size()) return std::nullopt;
  char32_t cp = utf8::decode(s_, pos_);
  pending_count_ = utf8::lower_code_points(cp, pending_);
  pending_pos_ = 1;
  return pending_[0];
}

Ordering compare_text_ignore_case(std::string_view a, std::string_view b) {
  // ASCII fast path: byte order after ASCII lower-casing equals code point order.
  std::size_t i = 0, n = std::min(a.size(), b.size());
  for (; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 0x80 || y >= 0x80) break;
    char lx = utf8::ascii_lower(char(x)), ly = utf8::ascii_lower(char(y));
    if (lx != ly) return lx < ly ? Ordering::Less : Ordering::Greater;
  }
  if (i == n && (i == a.size() || static_cast<unsigned char>(a[i]) < 0x80) &&
      (i == b.size() || static_cast<unsigned char>(b[i]) < 0x80)) {
    if (a.size() == b.size()) return Ordering::Equal;
    return a.size() < b.size() ? Ordering::Less : Ordering::Greater;
  }
  // Back up to a character boundary common to both (the bytes before i are ASCII and equal).
  LowercaseChars ca(a.substr(i)), cb(b.substr(i));
  for (;;) {
    auto x = ca.next_lowercase_char();
    auto y = cb.next_lowercase_char();
    if (!x && !y) return Ordering::Equal;
    if (!x) return Ordering::Less;
    if (!y) return Ordering::Greater;
    if (*x != *y) return *x < *y ? Ordering::Less : Ordering::Greater;
  }
}

namespace {

Ordering cmp_double(double x, double y) {
  if (x < y) return Ordering::Less;
  if (x > y) return Ordering::Greater;
  return Ordering::Equal;  // equal or unordered
}

Ordering cmp_numbers(double x, double y) {
  if (x == y) return Ordering::Equal;
  if (std::fabs(x - y) <= std::max(std::fabs(x), std::fabs(y)) * 1e-13)
    return cmp_double(round_to_15_digits(x), round_to_15_digits(y));
  return cmp_double(x, y);
}

int kind_rank(ValueKind k) {
  switch (k) {
    case ValueKind::Number: return 0;
    case ValueKind::Text: return 1;
    case ValueKind::Bool: return 2;
    case ValueKind::Error: return 3;
    case ValueKind::Empty: return 4;
    case ValueKind::Array: return 5;
  }
  return 5;
}

}  // namespace

Ordering compare_values(const Value& a, const Value& b) {
  ValueKind ka = a.kind(), kb = b.kind();
  if (ka == ValueKind::Number && kb == ValueKind::Number) return cmp_numbers(a.as_number(), b.as_number());
  if (ka == ValueKind::Number && kb == ValueKind::Empty) return cmp_double(a.as_number(), 0.0);
  if (ka == ValueKind::Empty && kb == ValueKind::Number) return cmp_double(0.0, b.as_number());
  if (ka == ValueKind::Text && kb == ValueKind::Text) return compare_text_ignore_case(a.as_text(), b.as_text());
  if (ka == ValueKind::Text && kb == ValueKind::Empty) return a.as_text().empty() ? Ordering::Equal : Ordering::Greater;
  if (ka == ValueKind::Empty && kb == ValueKind::Text) return b.as_text().empty() ? Ordering::Equal : Ordering::Less;
  if (ka == ValueKind::Bool && kb == ValueKind::Bool)
    return a.as_bool() == b.as_bool() ? Ordering::Equal : (a.as_bool() ? Ordering::Greater : Ordering::Less);
  if (ka == ValueKind::Bool && kb == ValueKind::Empty) return a.as_bool() ? Ordering::Greater : Ordering::Equal;
  if (ka == ValueKind::Empty && kb == ValueKind::Bool) return b.as_bool() ? Ordering::Less : Ordering::Equal;
  if (ka == ValueKind::Error && kb == ValueKind::Error) {
    int x = error_type_number(a.as_error()), y = error_type_number(b.as_error());
    return x == y ? Ordering::Equal : (x < y ? Ordering::Less : Ordering::Greater);
  }
  if (ka == ValueKind::Empty && kb == ValueKind::Empty) return Ordering::Equal;
  int ra = kind_rank(ka), rb = kind_rank(kb);
  if (ra == rb) return Ordering::Equal;  // two arrays
  return ra < rb ? Ordering::Less : Ordering::Greater;
}

}  // namespace vorlane::core
