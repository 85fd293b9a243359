#include "vorlane/xlsx/relink.hpp"

#include <algorithm>

#include "vorlane/core/utf8.hpp"

namespace vorlane::xlsx {

namespace {

bool is_sep(char c) noexcept { return c == '/' || c == '\\'; }

int hex_digit(char c) noexcept {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string percent_decoded(std::string_view piece) {
  std::string out;
  out.reserve(piece.size());
  for (std::size_t i = 0; i < piece.size(); ++i) {
    if (piece[i] == '%' && i + 2 < piece.size()) {
      const int hi = hex_digit(piece[i + 1]), lo = hex_digit(piece[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out.push_back(char(hi * 16 + lo));
        i += 2;
        continue;
      }
    }
    out.push_back(piece[i]);
  }
  return core::utf8::is_valid(out) ? out : std::string(piece);
}

// Splits at the separators; "." dropped, ".." removing the previous component
// (or, with `strict`, failing when there is none); pieces percent-decoded with `decode`.
bool push_components(std::string_view rest, bool backslash_separates, std::vector<std::string>& out, bool strict,
                     bool decode) {
  std::size_t pos = 0;
  while (pos <= rest.size()) {
    std::size_t end = pos;
    while (end < rest.size() && !(rest[end] == '/' || (backslash_separates && rest[end] == '\\'))) ++end;
    const std::string_view piece = rest.substr(pos, end - pos);
    pos = end + 1;
    if (piece.empty() || piece == ".") continue;
    if (piece == "..") {
      if (out.empty()) {
        if (strict) return false;
        continue;
      }
      out.pop_back();
      continue;
    }
    out.push_back(decode ? percent_decoded(piece) : std::string(piece));
  }
  return true;
}

// "file:", "https:", and also a drive letter "C:".
bool starts_with_scheme(std::string_view t) noexcept {
  if (t.empty() || !core::utf8::is_ascii_alpha(t[0])) return false;
  for (std::size_t i = 1; i < t.size(); ++i) {
    const char c = t[i];
    if (c == ':') return true;
    if (!core::utf8::is_ascii_alpha(c) && !core::utf8::is_ascii_digit(c) && c != '+' && c != '-' && c != '.')
      return false;
  }
  return false;
}

bool is_link_path(const model::PassthroughRelationship& r) {
  if (!r.external) return false;
  const auto slash = r.type.rfind('/');
  return std::string_view(r.type).substr(slash == std::string::npos ? 0 : slash + 1) == "externalLinkPath";
}

std::string join(const std::vector<std::string>& parts, std::size_t from, std::string_view sep) {
  std::string out;
  for (std::size_t i = from; i < parts.size(); ++i) {
    if (i > from) out += sep;
    out += parts[i];
  }
  return out;
}

// The new text of one target, or none when it stays as it is.
std::optional<std::string> relinked_target(std::string_view target, const ParsedPath& source, const ParsedPath& save) {
  if (target.empty() || starts_with_scheme(target) || is_sep(target[0])) return std::nullopt;
  std::vector<std::string> resolved = source.components;
  if (!push_components(target, true, resolved, true, true)) return std::nullopt;

  if (source.prefix.size() == save.prefix.size() && core::utf8::eq_ignore_ascii_case(source.prefix, save.prefix)) {
    const std::size_t dirs = resolved.empty() ? 0 : resolved.size() - 1;
    std::size_t common = 0;
    while (common < dirs && common < save.components.size() && resolved[common] == save.components[common]) ++common;
    std::string out;
    for (std::size_t up = common; up < save.components.size(); ++up) out += "../";
    out += join(resolved, common, "/");
    return out;
  }
  const bool backslashes = source.prefix.find('\\') != std::string::npos;
  return "file:///" + source.prefix + join(resolved, 0, backslashes ? "\\" : "/");
}

}  // namespace

ParsedPath parse_file_path(std::string_view p) {
  ParsedPath out;
  std::string_view rest = p;
#ifndef _WIN32
  if (p.starts_with('/')) {
    // A POSIX path: only "/" separates, and the root makes it absolute.
    out.prefix = "/";
    out.absolute = true;
    push_components(p.substr(1), false, out.components, false, false);
    return out;
  }
#endif
  auto take_name = [](std::string_view& s) {
    std::size_t n = 0;
    while (n < s.size() && !is_sep(s[n])) ++n;
    std::string_view name = s.substr(0, n);
    s.remove_prefix(n);
    return name;
  };
  if (p.size() >= 4 && p[0] == '\\' && p[1] == '\\' && (p[2] == '?' || p[2] == '.') && p[3] == '\\') {
    // Verbatim and device paths: "\\?\C:", "\\?\UNC\server\share", "\\.\device".
    rest.remove_prefix(4);
    std::string_view first = take_name(rest);
    std::size_t len = 4 + first.size();
    if (p[2] == '?' && first == "UNC") {
      for (int part = 0; part < 2 && !rest.empty(); ++part) {
        rest.remove_prefix(1);
        len += 1 + take_name(rest).size();
      }
    }
    out.prefix = std::string(p.substr(0, len));
    out.absolute = true;
  } else if (p.size() >= 2 && is_sep(p[0]) && is_sep(p[1])) {
    // A UNC share: "\\server\share".
    rest.remove_prefix(2);
    std::size_t len = 2 + take_name(rest).size();
    if (!rest.empty()) {
      rest.remove_prefix(1);
      len += 1 + take_name(rest).size();
    }
    out.prefix = std::string(p.substr(0, len));
    out.absolute = true;
  } else if (p.size() >= 2 && core::utf8::is_ascii_alpha(p[0]) && p[1] == ':') {
    out.prefix = std::string(p.substr(0, 2));
    rest.remove_prefix(2);
    out.absolute = !rest.empty() && is_sep(rest[0]);
  }
  if (!rest.empty() && is_sep(rest[0])) {
    out.prefix += rest[0];
    rest.remove_prefix(1);
  }
  push_components(rest, true, out.components, false, false);
  return out;
}

std::optional<model::Workbook> rewrite_external_link_paths(const model::Workbook& wb, std::string_view save_path) {
  if (!wb.passthrough || !wb.source_path) return std::nullopt;
  const ParsedPath source = parse_file_path(wb.source_path->string());
  const ParsedPath save = parse_file_path(save_path);
  if (!source.absolute || !save.absolute) return std::nullopt;
  if (source.prefix == save.prefix && source.components == save.components) return std::nullopt;

  model::PackagePassthrough kept = *wb.passthrough;
  bool rewritten = false;
  auto visit = [&](model::PassthroughPart& part) {
    for (model::PassthroughRelationship& r : part.relationships) {
      if (!is_link_path(r)) continue;
      if (auto t = relinked_target(r.target, source, save)) {
        r.target = std::move(*t);
        rewritten = true;
      }
    }
  };
  for (auto& part : kept.parts) visit(part);
  for (auto& part : kept.controls) visit(part);
  for (auto& part : kept.embedded_objects) visit(part);
  if (kept.drawing) visit(*kept.drawing);
  if (!rewritten) return std::nullopt;

  model::Workbook copy = wb;
  copy.passthrough = core::make_rc<model::PackagePassthrough>(std::move(kept));
  return copy;
}

}  // namespace vorlane::xlsx
