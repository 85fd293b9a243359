#pragma once
// Sheet protection and the ranges that stay editable on a protected sheet.
#include <optional>

#include "vorlane/core/password_hash.hpp"

namespace vorlane::model {

struct SheetProtection {
  std::optional<core::PasswordHash> password_hash;
};

struct EditRange {
  std::optional<core::PasswordHash> password;
};

}  // namespace vorlane::model
