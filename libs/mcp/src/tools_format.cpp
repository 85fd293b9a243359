// The tools that do more than copy their arguments into one command:
// format_range (one command per property), sort_range (keys to sort levels)
// and filter (select the range, then filter a column).
#include <fmt/format.h>

#include <utility>
#include <vector>

#include "vorlane/core/utf8.hpp"
#include "vorlane/mcp/tools.hpp"

namespace vorlane::mcp {
namespace {

struct FormatStep {
  std::string_view command;
  Json params;
};

const Json* member(const Json& object, std::string_view name) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(name);
  return it == object.end() ? nullptr : &*it;
}

// The words of a text split at Unicode white space.
std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> out;
  core::utf8::CodePoints cps(text);
  std::size_t start = std::string_view::npos;
  while (!cps.done()) {
    const std::size_t at = cps.offset();
    const char32_t cp = cps.next();
    if (core::utf8::is_white_space(cp)) {
      if (start != std::string_view::npos) out.push_back(text.substr(start, at - start));
      start = std::string_view::npos;
    } else if (start == std::string_view::npos) {
      start = at;
    }
  }
  if (start != std::string_view::npos) out.push_back(text.substr(start));
  return out;
}

}  // namespace

CallResult tool_format_range(McpBackend& backend, const Json& arguments) {
  const Json* range_arg = member(arguments, "range");
  if (!range_arg || !range_arg->is_string()) return std::unexpected(std::string("missing string argument `range`"));
  const std::string& range = range_arg->get_ref<const std::string&>();

  std::vector<FormatStep> steps;
  auto add = [&](std::string_view command, Json extra) {
    extra["range"] = range;
    steps.push_back({command, std::move(extra)});
  };
  auto flag = [&](std::string_view arg, std::string_view command) {
    if (const Json* v = member(arguments, arg); v && v->is_boolean()) add(command, Json{{"on", *v}});
  };
  auto text = [&](std::string_view arg, std::string_view command, std::string_view key) {
    if (const Json* v = member(arguments, arg); v && v->is_string()) add(command, Json{{key, *v}});
  };

  flag("bold", "home.bold");
  flag("italic", "home.italic");
  flag("underline", "home.underline");
  text("fontName", "home.fontName", "name");
  if (const Json* v = member(arguments, "fontSize"); v && v->is_number()) {
    add("home.fontSize", Json{{"size", v->get<double>()}});
  }
  text("fontColor", "home.fontColor", "color");
  text("fillColor", "home.fillColor", "color");
  text("numberFormat", "home.numberFormat", "format");
  if (const Json* v = member(arguments, "horizontalAlign"); v && v->is_string()) {
    const std::string& a = v->get_ref<const std::string&>();
    std::string_view command;
    if (a == "left") {
      command = "home.alignLeft";
    } else if (a == "center") {
      command = "home.alignCenter";
    } else if (a == "right") {
      command = "home.alignRight";
    } else if (a == "justify") {
      command = "home.justify";
    } else {
      return std::unexpected(fmt::format("horizontalAlign `{}` must be left, center, right or justify", a));
    }
    add(command, Json::object());
  }
  flag("wrapText", "home.wrapText");
  if (const Json* v = member(arguments, "borders"); v && !v->is_null()) {
    if (v->is_string()) {
      add("home.borders", Json{{"preset", *v}});
    } else if (v->is_object()) {
      add("home.borders", *v);
    } else {
      return std::unexpected(std::string("`borders` must be a preset name or {preset, style?, color?}"));
    }
  }

  if (steps.empty()) {
    return std::unexpected(std::string(
        "nothing to apply: give at least one of bold, italic, underline, fontName, fontSize, fontColor, fillColor, "
        "numberFormat, horizontalAlign, wrapText, borders"));
  }

  Json applied = Json::array();
  for (FormatStep& step : steps) {
    auto r = run_command_via_backend(backend, step.command, std::move(step.params));
    if (!r) {
      std::string list = "[";
      for (std::size_t i = 0; i < applied.size(); ++i) {
        if (i) list += ", ";
        list += fmt::format("\"{}\"", applied[i].get_ref<const std::string&>());
      }
      list += "]";
      return std::unexpected(fmt::format("{}: {} (applied before the failure: {})", step.command, r.error(), list));
    }
    applied.push_back(step.command);
  }
  return Json{{"range", range}, {"applied", std::move(applied)}};
}

CallResult tool_sort_range(McpBackend& backend, const Json& arguments) {
  const Json* keys = member(arguments, "keys");
  if (!keys || !keys->is_array()) return std::unexpected(std::string("`keys` must be an array"));
  if (keys->empty()) return std::unexpected(std::string("`keys` needs at least one sort level"));
  Json levels = Json::array();
  for (const Json& key : *keys) {
    if (key.is_string()) {
      const auto w = words(key.get_ref<const std::string&>());
      std::string order = "asc";
      if (w.size() > 1) {
        const std::string second = core::utf8::ascii_lowercase(w[1]);
        if (second == "desc" || second == "descending") order = "desc";
      }
      levels.push_back(Json{{"column", w.empty() ? std::string() : std::string(w[0])}, {"order", order}});
    } else if (key.is_object()) {
      Json level = key;
      if (!level.contains("order")) level["order"] = "asc";
      levels.push_back(std::move(level));
    } else {
      return std::unexpected(std::string("each sort key is a column letter or {column, order}"));
    }
  }
  Json params = copy_arguments(arguments, {"range", "header"});
  params["keys"] = std::move(levels);
  return run_command_via_backend(backend, "data.sort", std::move(params));
}

CallResult tool_filter(McpBackend& backend, const Json& arguments) {
  if (const Json* range = member(arguments, "range"); range && range->is_string()) {
    auto r = run_command_via_backend(backend, "selection.set", Json{{"range", *range}});
    if (!r) return r;
  }
  return run_command_via_backend(backend, "data.filterBy",
                                 copy_arguments(arguments, {"column", "values", "custom", "top", "blanks", "clear"}));
}

}  // namespace vorlane::mcp
