#include "vorlane/xlsx/import_warnings.hpp"

namespace vorlane::xlsx {

void push_warning(ImportWarnings& w, std::string_view message) {
  // Readers repeat per-cell warnings many times: reject repeats without a copy.
  if (w.list_.size() >= ImportWarnings::kMaxWarnings || w.seen_.contains(message)) return;
  push_warning_string(w, std::string(message));
}

void push_warning_string(ImportWarnings& w, std::string message) {
  if (w.list_.size() >= ImportWarnings::kMaxWarnings) return;
  if (!w.seen_.insert(message).second) return;
  w.list_.push_back(std::move(message));
}

}  // namespace vorlane::xlsx
