#include "vorlane/engine/watch_list.hpp"

#include <algorithm>

namespace vorlane::engine {
namespace {

constexpr std::string_view kWatchName = "_vx_watch";

const model::DefinedName* find_watch(const model::Workbook& wb) {
  for (const model::DefinedName& n : wb.names)
    if (n.name == kWatchName) return &n;
  return nullptr;
}

}  // namespace

void keep_watch_list_on_restore(const model::Workbook& left, model::WorkbookRc& restored) {
  const model::DefinedName* before = find_watch(left);
  const model::DefinedName* now = find_watch(*restored);
  if (!before && !now) return;
  if (before && now && *before == *now) return;
  const std::optional<model::DefinedName> keep = before ? std::optional(*before) : std::nullopt;
  model::Workbook& wb = restored.make_mut();
  std::erase_if(wb.names, [](const model::DefinedName& n) { return n.name == kWatchName; });
  if (keep) wb.names.push_back(*keep);
}

}  // namespace vorlane::engine
