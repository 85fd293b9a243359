#include "vorlane/xlsx/part_names.hpp"

#include <vector>

#include "vorlane/core/utf8.hpp"

namespace vorlane::xlsx {

std::string part_name_key(std::string_view name) {
  std::string key;
  key.reserve(name.size());
  bool leading = true;
  for (char c : name) {
    if (c == '\\') c = '/';
    if (leading && c == '/') continue;
    leading = false;
    key.push_back(core::utf8::ascii_lower(c));
  }
  return key;
}

std::pair<std::string_view, std::string_view> split_part_path(std::string_view name) {
  while (!name.empty() && name.front() == '/') name.remove_prefix(1);
  auto slash = name.rfind('/');
  if (slash == std::string_view::npos) return {std::string_view{}, name};
  return {name.substr(0, slash), name.substr(slash + 1)};
}

std::string resolve_part_target(std::string_view directory, std::string_view target) {
  std::string cut(target.substr(0, target.find('#')));
  for (char& c : cut)
    if (c == '\\') c = '/';

  std::vector<std::string_view> segments;
  auto split_into = [&segments](std::string_view text, bool apply_dots) {
    std::size_t pos = 0;
    while (pos <= text.size()) {
      auto next = text.find('/', pos);
      if (next == std::string_view::npos) next = text.size();
      std::string_view seg = text.substr(pos, next - pos);
      pos = next + 1;
      if (seg.empty()) continue;
      if (apply_dots) {
        if (seg == ".") continue;
        if (seg == "..") {
          if (!segments.empty()) segments.pop_back();
          continue;
        }
      }
      segments.push_back(seg);
    }
  };
  if (cut.empty() || cut.front() != '/') split_into(directory, false);
  split_into(cut, true);

  std::string out;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    if (i) out.push_back('/');
    out.append(segments[i]);
  }
  return out;
}

}  // namespace vorlane::xlsx
