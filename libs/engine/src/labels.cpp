#include "vorlane/engine/labels.hpp"

#include <algorithm>

namespace vorlane::engine {

std::vector<std::string> undo_labels_newest_first(std::span<const UndoEntry> stack) {
  return recent_undo_labels(stack, stack.size());
}

std::vector<std::string> recent_undo_labels(std::span<const UndoEntry> stack, std::size_t n) {
  std::vector<std::string> out;
  out.reserve(std::min(n, stack.size()));
  for (auto it = stack.rbegin(); it != stack.rend() && out.size() < n; ++it) out.push_back(it->label);
  return out;
}

}  // namespace vorlane::engine
