#pragma once
// Sheet protection and the ranges that stay editable on a protected sheet.
#include <optional>
#include <string>
#include <vector>

#include "vorlane/core/password_hash.hpp"
#include "vorlane/core/refs.hpp"

namespace vorlane::model {

struct SheetProtection {
  std::optional<core::PasswordHash> password_hash;
};

struct EditRange {
  std::string title;
  std::vector<core::RangeRef> ranges;
  std::optional<core::PasswordHash> password;
};

}  // namespace vorlane::model
