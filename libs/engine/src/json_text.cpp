#include "vorlane/engine/json_text.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "vorlane/core/utf8.hpp"

namespace vorlane::engine {
namespace {

// Shortest round-trip digits of |x| and the decimal exponent of the first digit.
struct Digits {
  char buf[32];
  int len = 0;
  int exp10 = 0;
};

Digits shortest_digits(double x) {
  char sci[64];
  const auto r = std::to_chars(sci, sci + sizeof sci, std::fabs(x), std::chars_format::scientific);
  Digits d;
  const char* p = sci;
  for (; p < r.ptr && *p != 'e'; ++p)
    if (*p != '.') d.buf[d.len++] = *p;
  if (p < r.ptr) {
    ++p;
    std::from_chars(*p == '+' ? p + 1 : p, r.ptr, d.exp10);
  }
  return d;
}

void append_float_digits(std::string& out, double x) {
  const Digits d = shortest_digits(x);
  if (std::signbit(x)) out.push_back('-');
  const std::string_view digits(d.buf, std::size_t(d.len));
  const int length = d.len;
  const int k = d.exp10 - (length - 1);  // the power of ten of the last digit
  const int kk = length + k;             // where the decimal point goes
  if (k >= 0 && kk <= 16) {
    out.append(digits);
    out.append(std::size_t(k), '0');
    out.append(".0");
  } else if (kk > 0 && kk <= 16) {
    out.append(digits.substr(0, std::size_t(kk)));
    out.push_back('.');
    out.append(digits.substr(std::size_t(kk)));
  } else if (kk > -5 && kk <= 0) {
    out.append("0.");
    out.append(std::size_t(-kk), '0');
    out.append(digits);
  } else {
    out.push_back(digits[0]);
    if (length > 1) {
      out.push_back('.');
      out.append(digits.substr(1));
    }
    out.push_back('e');
    char e[16];
    const auto r = std::to_chars(e, e + sizeof e, kk - 1);
    out.append(e, r.ptr);
  }
}

template <class Int>
void append_int(std::string& out, Int v) {
  char b[24];
  const auto r = std::to_chars(b, b + sizeof b, v);
  out.append(b, r.ptr);
}

void newline_indent(std::string& out, int depth) {
  out.push_back('\n');
  out.append(std::size_t(depth) * 2, ' ');
}

void append_value(std::string& out, const Json& v, bool pretty, int depth) {
  switch (v.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded: out.append("null"); return;
    case Json::value_t::boolean: out.append(v.get<bool>() ? "true" : "false"); return;
    case Json::value_t::number_integer: append_int(out, v.get<std::int64_t>()); return;
    case Json::value_t::number_unsigned: append_int(out, v.get<std::uint64_t>()); return;
    case Json::value_t::number_float: append_json_float(out, v.get<double>()); return;
    case Json::value_t::string: append_json_string(out, v.get_ref<const std::string&>()); return;
    case Json::value_t::binary: append_value(out, Json::array(), pretty, depth); return;
    case Json::value_t::array: {
      if (v.empty()) {
        out.append("[]");
        return;
      }
      out.push_back('[');
      bool first = true;
      for (const Json& e : v) {
        if (!first) out.push_back(',');
        first = false;
        if (pretty) newline_indent(out, depth + 1);
        append_value(out, e, pretty, depth + 1);
      }
      if (pretty) newline_indent(out, depth);
      out.push_back(']');
      return;
    }
    case Json::value_t::object: {
      if (v.empty()) {
        out.append("{}");
        return;
      }
      out.push_back('{');
      bool first = true;
      // The object's map already keeps its keys in byte order.
      for (auto it = v.begin(); it != v.end(); ++it) {
        if (!first) out.push_back(',');
        first = false;
        if (pretty) newline_indent(out, depth + 1);
        append_json_string(out, it.key());
        out.append(pretty ? ": " : ":");
        append_value(out, it.value(), pretty, depth + 1);
      }
      if (pretty) newline_indent(out, depth);
      out.push_back('}');
      return;
    }
  }
}

}  // namespace

void append_json_float(std::string& out, double x) {
  if (!std::isfinite(x)) {
    out.append("null");
    return;
  }
  append_float_digits(out, x);
}

void append_json_string(std::string& out, std::string_view s) {
  out.push_back('"');
  std::size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0x80) {
      // A valid sequence is copied whole; a malformed byte (decode steps one) becomes U+FFFD.
      std::size_t pos = i;
      core::utf8::decode(s, pos);
      if (pos - i == 1) out.append("\xEF\xBF\xBD");
      else out.append(s.substr(i, pos - i));
      i = pos;
      continue;
    }
    switch (c) {
      case '"': out.append("\\\""); break;
      case '\\': out.append("\\\\"); break;
      case '\b': out.append("\\b"); break;
      case '\f': out.append("\\f"); break;
      case '\n': out.append("\\n"); break;
      case '\r': out.append("\\r"); break;
      case '\t': out.append("\\t"); break;
      default:
        if (c < 0x20) {
          char b[8];
          std::snprintf(b, sizeof b, "\\u%04x", c);
          out.append(b);
        } else {
          out.push_back(char(c));
        }
    }
    ++i;
  }
  out.push_back('"');
}

std::string json_compact_text(const Json& v) {
  std::string out;
  append_value(out, v, false, 0);
  return out;
}

std::string json_pretty_text(const Json& v) {
  std::string out;
  append_value(out, v, true, 0);
  return out;
}

}  // namespace vorlane::engine
