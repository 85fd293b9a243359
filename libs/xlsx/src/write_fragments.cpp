#include "vorlane/xlsx/write_fragments.hpp"

#include <fmt/format.h>

#include <unordered_set>
#include <variant>

#include "vorlane/core/utf8.hpp"
#include "vorlane/xlsx/formula_text.hpp"
#include "vorlane/xlsx/xml_write.hpp"

namespace vorlane::xlsx {

namespace {

std::string_view cfvo_type(model::CfValueKind::Kind k) noexcept {
  using K = model::CfValueKind::Kind;
  switch (k) {
    case K::Min: return "min";
    case K::Max: return "max";
    case K::Number: return "num";
    case K::Percent: return "percent";
    case K::Percentile: return "percentile";
    case K::Formula: return "formula";
  }
  return "min";
}

}  // namespace

std::string prefixed_attr_name(std::string_view prefix, std::string_view base) {
  if (prefix.empty()) return std::string(base);
  std::string out(prefix);
  if (!base.empty()) {
    out.push_back(core::utf8::ascii_upper(base.front()));
    out.append(base.substr(1));
  }
  return out;
}

std::string write_password_hash_attrs(const core::PasswordHash& hash, std::string_view prefix) {
  if (const auto* legacy = std::get_if<core::LegacyPasswordHash>(&hash))
    return fmt::format(" {}=\"{:04X}\"", prefixed_attr_name(prefix, "password"), legacy->value);
  const auto& it = std::get<core::IteratedPasswordHash>(hash);
  return fmt::format(" {}=\"{}\" {}=\"{}\" {}=\"{}\" {}=\"{}\"", prefixed_attr_name(prefix, "algorithmName"),
                     xml_escape_attr(it.algorithm), prefixed_attr_name(prefix, "hashValue"), xml_escape_attr(it.hash),
                     prefixed_attr_name(prefix, "saltValue"), xml_escape_attr(it.salt),
                     prefixed_attr_name(prefix, "spinCount"), it.spin_count);
}

std::string write_cfvo(const model::CfValueKind& v) {
  using K = model::CfValueKind::Kind;
  switch (v.kind) {
    case K::Min:
    case K::Max: return fmt::format("<cfvo type=\"{}\"/>", cfvo_type(v.kind));
    case K::Formula:
      return fmt::format("<cfvo type=\"formula\" val=\"{}\"/>",
                         xml_escape_attr(formula_text_for_xlsx(v.formula)));
    default: return fmt::format("<cfvo type=\"{}\" val=\"{}\"/>", cfvo_type(v.kind), xml_number_text(v.value));
  }
}

std::string write_x14_cfvo(const model::CfValueKind& v) {
  using K = model::CfValueKind::Kind;
  if (v.kind == K::Min || v.kind == K::Max) return fmt::format("<x14:cfvo type=\"{}\"/>", cfvo_type(v.kind));
  const std::string value =
      v.kind == K::Formula ? formula_text_for_xlsx(v.formula) : xml_number_text(v.value);
  return fmt::format("<x14:cfvo type=\"{}\"><xm:f>{}</xm:f></x14:cfvo>", cfvo_type(v.kind), xml_escape_text(value));
}

std::vector<std::string> table_column_names(const model::Table& table) {
  const auto& r = table.range;
  const std::uint32_t first = std::min(r.start.col, r.end.col), last = std::max(r.start.col, r.end.col);
  const std::size_t n = std::size_t(last - first) + 1;
  std::vector<std::string> out;
  out.reserve(n);
  std::unordered_set<std::string> taken;
  for (std::size_t i = 0; i < n; ++i) {
    std::string base;
    if (i < table.columns.size() && !core::utf8::trim(table.columns[i].name).empty())
      base = table.columns[i].name;
    else
      base = fmt::format("Column{}", i + 1);
    std::string candidate = base;
    std::string lower = core::utf8::to_lower(candidate);
    for (std::uint64_t k = 2; taken.contains(lower); ++k) {
      candidate = fmt::format("{}{}", base, k);
      lower = core::utf8::to_lower(candidate);
    }
    taken.insert(std::move(lower));
    out.push_back(std::move(candidate));
  }
  return out;
}

std::string clean_name_chars(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  for (std::size_t index = 0; pos < text.size(); ++index) {
    const std::size_t start = pos;
    const char32_t cp = core::utf8::decode(text, pos);
    const bool keep = (cp < 0x80 && (core::utf8::is_ascii_alpha(char(cp)) || core::utf8::is_ascii_digit(char(cp)))) ||
                      (cp >= 170 && (core::utf8::is_alphabetic(cp) || core::utf8::is_alnum(cp))) || cp == '.' ||
                      (cp == '\\' && index == 0);
    if (keep)
      out.append(text.substr(start, pos - start));
    else
      out.push_back('_');
  }
  return out;
}

std::string validation_formula_text(std::string_view text) {
  std::string_view t = core::utf8::trim(text);
  if (t.starts_with('"')) return xml_escape_text(t);
  if (t.starts_with('=')) t.remove_prefix(1);
  return xml_escape_text(formula_text_for_xlsx(t));
}

std::string formula_text_literal(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
  return out;
}

std::vector<std::string> threaded_comment_ids(std::uint64_t first, std::uint64_t last, std::uint64_t& counter,
                                              std::uint32_t value) {
  std::vector<std::string> out;
  if (first > last) return out;
  for (std::uint64_t i = first;; ++i) {
    ++counter;
    out.push_back(fmt::format("{{{:08X}-0000-4000-8001-{:012X}}}", value, counter & 0xFFFF'FFFF'FFFFull));
    if (i == last) break;
  }
  return out;
}

}  // namespace vorlane::xlsx
