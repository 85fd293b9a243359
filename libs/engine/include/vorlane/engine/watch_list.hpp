#pragma once
// The watch window's list lives in the workbook but does not follow undo and redo.
#include "vorlane/model/workbook.hpp"

namespace vorlane::engine {

// Carries the "_vx_watch" name of the snapshot being left into the restored one
// (which is replaced by a changed copy when they differ).
void keep_watch_list_on_restore(const model::Workbook& left, model::WorkbookRc& restored);

}  // namespace vorlane::engine
