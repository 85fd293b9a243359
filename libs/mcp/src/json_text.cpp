#include "vorlane/mcp/json_text.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <system_error>

#include <fmt/format.h>

#include "vorlane/core/utf8.hpp"

namespace vorlane::mcp {
namespace {

void append_escaped(std::string& out, const std::string& s) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  // Texts from the engine are UTF-8; a stray byte is written as U+FFFD so the
  // line always stays valid UTF-8 for the reader at the other end.
  const bool valid = core::utf8::is_valid(s);
  std::size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0x80) {
      if (valid) {
        out.push_back(static_cast<char>(c));
        ++i;
      } else {
        const std::size_t start = i;
        const char32_t cp = core::utf8::decode(s, i);
        if (cp == core::utf8::kReplacement && i == start + 1) {
          core::utf8::append(out, cp);
        } else {
          out.append(s, start, i - start);
        }
      }
      continue;
    }
    ++i;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out.push_back(kHex[c >> 4]);
          out.push_back(kHex[c & 15]);
        } else {
          out.push_back(static_cast<char>(c));
        }
    }
  }
  out.push_back('"');
}

void append_exponent(std::string& out, int e) {
  char buf[8];
  auto r = std::to_chars(buf, buf + sizeof buf, e);
  out.append(buf, r.ptr);
}

template <class Int>
void append_int(std::string& out, Int v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

void write(std::string& out, const Json& v, bool pretty, int depth);

void newline_indent(std::string& out, int depth) {
  out.push_back('\n');
  out.append(static_cast<std::size_t>(depth) * 2, ' ');
}

void write(std::string& out, const Json& v, bool pretty, int depth) {
  switch (v.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded: out += "null"; return;
    case Json::value_t::boolean: out += v.get<bool>() ? "true" : "false"; return;
    case Json::value_t::number_integer: append_int(out, v.get<std::int64_t>()); return;
    case Json::value_t::number_unsigned: append_int(out, v.get<std::uint64_t>()); return;
    case Json::value_t::number_float: append_json_float(out, v.get<double>()); return;
    case Json::value_t::string: append_escaped(out, v.get_ref<const std::string&>()); return;
    case Json::value_t::binary: out += "[]"; return;
    case Json::value_t::array: {
      if (v.empty()) {
        out += "[]";
        return;
      }
      out.push_back('[');
      bool first = true;
      for (const Json& e : v) {
        if (!first) out.push_back(',');
        first = false;
        if (pretty) newline_indent(out, depth + 1);
        write(out, e, pretty, depth + 1);
      }
      if (pretty) newline_indent(out, depth);
      out.push_back(']');
      return;
    }
    case Json::value_t::object: {
      if (v.empty()) {
        out += "{}";
        return;
      }
      out.push_back('{');
      bool first = true;
      // The object type is a std::map, so iteration is already in byte order.
      for (auto it = v.begin(); it != v.end(); ++it) {
        if (!first) out.push_back(',');
        first = false;
        if (pretty) newline_indent(out, depth + 1);
        append_escaped(out, it.key());
        out += pretty ? ": " : ":";
        write(out, it.value(), pretty, depth + 1);
      }
      if (pretty) newline_indent(out, depth);
      out.push_back('}');
      return;
    }
  }
}

// The reader itself recurses only on the heap, but the writers and the
// destructor walk values recursively, so nesting is bounded before parsing.
std::optional<std::size_t> too_deep_at(std::string_view text) {
  int depth = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::nullopt;
}

}  // namespace

std::expected<Json, std::string> parse_json(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) {
    return std::unexpected(std::string("syntax error: unexpected byte order mark at line 1, column 1"));
  }
  if (auto at = too_deep_at(text)) {
    return std::unexpected(fmt::format("nested more than {} levels deep at column {}", kMaxJsonDepth, *at + 1));
  }
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& e) {
    // "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..."
    // becomes "syntax error ... at line 1, column 2".
    std::string_view what = e.what();
    if (auto close = what.find("] "); close != std::string_view::npos) what.remove_prefix(close + 2);
    if (what.starts_with("parse error at ")) {
      std::string_view rest = what.substr(15);
      if (auto colon = rest.find(": "); colon != std::string_view::npos) {
        return std::unexpected(fmt::format("{} at {}", rest.substr(colon + 2), rest.substr(0, colon)));
      }
    }
    if (what.starts_with("parse error: ")) what.remove_prefix(13);
    return std::unexpected(std::string(what));
  } catch (const std::exception& e) {
    return std::unexpected(std::string(e.what()));
  }
}

void append_json_float(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  if (std::signbit(value)) out.push_back('-');
  value = std::fabs(value);
  if (value == 0) {
    out += "0.0";
    return;
  }
  // Shortest digits from to_chars, laid out by the rules of the common
  // shortest-float printers: positional up to 16 integer digits, "0.000ddd"
  // down to 1e-5, otherwise "d.ddde[-]x".
  char buf[40];
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string_view sci(buf, static_cast<std::size_t>(r.ptr - buf));
  const std::size_t epos = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, epos)) {
    if (c != '.') digits.push_back(c);
  }
  int sci_exp = 0;
  std::string_view etext = sci.substr(epos + 1);
  if (!etext.empty() && etext.front() == '+') etext.remove_prefix(1);
  std::from_chars(etext.data(), etext.data() + etext.size(), sci_exp);
  const int len = static_cast<int>(digits.size());
  const int kk = sci_exp + 1;  // 10^(kk-1) <= value < 10^kk
  const int k = kk - len;      // value = digits * 10^k
  if (k >= 0 && kk <= 16) {
    out += digits;
    out.append(static_cast<std::size_t>(k), '0');
    out += ".0";
  } else if (kk > 0 && kk <= 16) {
    out.append(digits, 0, static_cast<std::size_t>(kk));
    out.push_back('.');
    out.append(digits, static_cast<std::size_t>(kk));
  } else if (kk > -5 && kk <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-kk), '0');
    out += digits;
  } else if (len == 1) {
    out += digits;
    out.push_back('e');
    append_exponent(out, kk - 1);
  } else {
    out.push_back(digits[0]);
    out.push_back('.');
    out.append(digits, 1);
    out.push_back('e');
    append_exponent(out, kk - 1);
  }
}

std::string json_compact_text(const Json& value) {
  std::string out;
  write(out, value, false, 0);
  return out;
}

std::string json_pretty_text(const Json& value) {
  std::string out;
  write(out, value, true, 0);
  return out;
}

}  // namespace vorlane::mcp
