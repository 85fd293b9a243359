#include "vorlane/mcp/json_text.hpp"

#include <exception>
#include <optional>

#include <fmt/format.h>

namespace vorlane::mcp {
namespace {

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

}  // namespace vorlane::mcp
