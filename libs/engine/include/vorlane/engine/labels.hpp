#pragma once
// Undo label lists, newest first.
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "vorlane/engine/session.hpp"

namespace vorlane::engine {

std::vector<std::string> undo_labels_newest_first(std::span<const UndoEntry> stack);
std::vector<std::string> recent_undo_labels(std::span<const UndoEntry> stack, std::size_t n);

}  // namespace vorlane::engine
