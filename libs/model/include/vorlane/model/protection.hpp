#pragma once
// Sheet protection and the ranges that stay editable on a protected sheet.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vorlane/core/password_hash.hpp"
#include "vorlane/core/refs.hpp"

namespace vorlane::model {

// The permission flags say what users may still do while the sheet is protected.
struct SheetProtection {
  std::optional<std::uint64_t> password;              // a plain number some files carry; never read from XLSX
  std::optional<core::PasswordHash> password_hash;    // the stored hash of the protection password
  bool select_locked = true;
  bool select_unlocked = true;
  bool format_cells = false;
  bool format_columns = false;
  bool format_rows = false;
  bool insert_columns = false;
  bool insert_rows = false;
  bool delete_columns = false;
  bool delete_rows = false;
  bool sort = false;
  bool autofilter = false;
  friend bool operator==(const SheetProtection&, const SheetProtection&) = default;
};

struct EditRange {
  std::string title;
  std::vector<core::RangeRef> ranges;
  std::optional<core::PasswordHash> password;
  std::optional<std::string> security_descriptor = std::nullopt;
  friend bool operator==(const EditRange&, const EditRange&) = default;
};

}  // namespace vorlane::model
