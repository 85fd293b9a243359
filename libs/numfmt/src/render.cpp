// Value rendering: section choice by sign or condition, the sign rule, and dispatch to the
// section renderers.
#include <algorithm>
#include <cmath>

#include "vorlane/core/typed_input.hpp"
#include "vorlane/core/utf8.hpp"
#include "vorlane/numfmt/cache.hpp"
#include "vorlane/numfmt/render.hpp"

namespace vorlane::numfmt {

namespace {

constexpr std::string_view kHashes = "########";

FormattedValue plain(std::string text) {
  FormattedValue v;
  v.text = std::move(text);
  return v;
}

FormattedValue general_fallback(double x) {
  FormattedValue v;
  auto t = format_general_number(x, 11);
  v.text = t ? std::move(*t) : std::string(kHashes);
  v.is_number = true;
  return v;
}

void walk_text_tokens(const FormatSection& s, SectionText& r, auto&& on_token) {
  for (const FormatToken& t : s.tokens) {
    if (t.is(TokenKind::Fill)) {
      if (!r.fill) {
        r.fill = t.fill;
        r.fill_position = r.text.size();
      }
    } else if (!on_token(t)) {
      if (t.is(TokenKind::Literal)) r.text += t.text;
      else r.text += format_token_text(t);
    }
  }
}

FormattedValue format_text(const NumberFormat& f, std::string_view text) {
  if (!f.text_section) return plain(std::string(text));
  const FormatSection& s = f.sections[*f.text_section];
  SectionText st = render_text_section(s, text);
  FormattedValue v;
  v.text = std::move(st.text);
  v.fill = st.fill;
  v.fill_position = st.fill_position;
  v.colour = s.colour;
  return v;
}

// Picks the section for x: the index, or none for the General fallback.
std::optional<std::size_t> choose_section(const NumberFormat& f, double x) {
  const std::size_t n = f.numeric_sections;
  const FormatSection& s1 = f.sections[0];
  if (n == 1) {
    if (!s1.has_condition() || s1.condition_holds(x)) return 0;
    return std::nullopt;
  }
  const FormatSection& s2 = f.sections[1];
  if (s1.has_condition()) {
    if (s1.condition_holds(x)) return 0;
    if (!s2.has_condition() || s2.condition_holds(x)) return 1;
    if (n == 3) return 2;
    return std::nullopt;
  }
  if (s2.has_condition()) return s2.condition_holds(x) ? 1 : 0;
  if (x < 0) return 1;
  if (x == 0 && n == 3) return 2;
  return 0;
}

}  // namespace

void prepend_text(FormattedValue& v, std::string_view text) {
  v.text.insert(0, text);
  if (v.fill) v.fill_position += text.size();
}

SectionText render_text_section(const FormatSection& s, std::string_view text) {
  SectionText r;
  walk_text_tokens(s, r, [&](const FormatToken& t) {
    if (!t.is(TokenKind::TextPlaceholder)) return false;
    r.text += text;
    return true;
  });
  return r;
}

SectionText render_general_section(const FormatSection& s, double x, std::size_t width) {
  SectionText r;
  walk_text_tokens(s, r, [&](const FormatToken& t) {
    if (!t.is(TokenKind::General)) return false;
    if (auto g = format_general_number(x, width)) r.text += *g;
    else r.text.append(std::clamp<std::size_t>(width, 1, 11), '#');
    return true;
  });
  return r;
}

RenderedNumber render_number(const NumberFormat& f, double x, bool date1904) {
  RenderedNumber out;
  if (f.is_general || f.numeric_sections == 0) {
    out.value = general_fallback(x);
    return out;
  }
  const auto chosen = choose_section(f, x);
  if (!chosen) {
    out.value = general_fallback(x);
    return out;
  }
  const FormatSection& s = f.sections[*chosen];
  const bool sign = x < 0 && f.numeric_sections == 1;
  const double a = std::fabs(x);
  SectionText st;
  switch (s.kind) {
    case SectionKind::Number:
      st = render_number_section(s, a);
      break;
    case SectionKind::General:
      st = render_general_section(s, a, sign ? 10 : 11);
      break;
    case SectionKind::Text: {
      auto g = format_general_number(x, 11);
      st = render_text_section(s, g ? std::string_view(*g) : std::string_view());
      break;
    }
    case SectionKind::DateTime: {
      std::optional<SectionText> d;
      if (!sign) d = render_date_section(s, a, date1904);
      if (d) {
        st = std::move(*d);
      } else {
        st.text = kHashes;
        out.overflow = true;
      }
      break;
    }
  }
  out.value.text = std::move(st.text);
  out.value.fill = st.fill;
  out.value.fill_position = st.fill_position;
  if (sign && (s.kind == SectionKind::Number || s.kind == SectionKind::General) && !st.zero)
    prepend_text(out.value, "-");
  out.value.colour = s.colour;
  out.value.is_number = true;
  return out;
}

FormattedValue format_value(const core::Value& value, const NumberFormat& f, bool date1904) {
  switch (value.kind()) {
    case core::ValueKind::Number: {
      const double x = value.as_number();
      if (!std::isfinite(x)) return plain("#NUM!");
      return render_number(f, x, date1904).value;
    }
    case core::ValueKind::Text: return format_text(f, value.as_text());
    case core::ValueKind::Bool: return plain(value.as_bool() ? "TRUE" : "FALSE");
    case core::ValueKind::Error: return plain(std::string(core::error_literal(value.as_error())));
    case core::ValueKind::Empty: return {};
    case core::ValueKind::Array: {
      const core::Array& arr = value.as_array();
      if (arr.empty() || arr.data[0].is_array()) return {};
      return format_value(arr.data[0], f, date1904);
    }
  }
  return {};
}

std::expected<std::string, core::CellError> format_value_with_code(const core::Value& value, std::string_view code,
                                                                   bool date1904) {
  using core::CellError;
  if (code.empty()) return std::string();
  if (code.size() >= 256 && core::utf8::count_code_points(code) >= 256) return std::unexpected(CellError::Value);

  const core::Value* v = &value;
  if (v->is_array()) {
    const core::Array& arr = v->as_array();
    if (!arr.empty() && arr.data[0].is_array()) return std::unexpected(CellError::Value);
    if (!arr.empty()) v = &arr.data[0];
  }
  const SharedNumberFormat f = compile_number_format_cached(code);

  auto number = [&](double x) -> std::expected<std::string, CellError> {
    if (!std::isfinite(x)) return std::unexpected(CellError::Num);
    RenderedNumber r = render_number(*f, x, date1904);
    if (r.overflow) return std::unexpected(CellError::Value);
    return std::move(r.value.text);
  };
  switch (v->kind()) {
    case core::ValueKind::Empty: return number(0);
    case core::ValueKind::Array: return number(0);  // an empty array counts as 0
    case core::ValueKind::Number: return number(v->as_number());
    case core::ValueKind::Error: return std::unexpected(v->as_error());
    case core::ValueKind::Bool: return format_text(*f, v->as_bool() ? "TRUE" : "FALSE").text;
    case core::ValueKind::Text: {
      const std::string_view text = v->as_text();
      if (auto n = core::parse_typed_number(core::utf8::trim(text), false)) return number(n->value);
      return format_text(*f, text).text;
    }
  }
  return std::string();
}

}  // namespace vorlane::numfmt
