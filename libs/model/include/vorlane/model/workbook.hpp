#pragma once
// The workbook: sheets in tab order and everything that belongs to the whole book.
// Snapshots are shared; copying one shares every sheet and the passthrough record.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vorlane/core/cow.hpp"
#include "vorlane/core/password_hash.hpp"
#include "vorlane/core/rc.hpp"
#include "vorlane/model/passthrough.hpp"
#include "vorlane/model/sheet.hpp"
#include "vorlane/model/style.hpp"

namespace vorlane::model {

enum class DateSystem : std::uint8_t { D1900, D1904 };
enum class CalcMode : std::uint8_t { Automatic, AutomaticExceptTables, Manual };

struct CalcSettings {
  CalcMode mode = CalcMode::Automatic;
  bool iterative = false;
  std::uint32_t max_iterations = 100;
  double max_change = 0.001;
  bool precision_as_displayed = false;
  friend bool operator==(const CalcSettings&, const CalcSettings&) = default;
};

struct DocProps {
  std::string title;
  std::string subject;
  std::string author;
  std::string company;
  std::string keywords;
  std::string description;
  friend bool operator==(const DocProps&, const DocProps&) = default;
};

struct DefinedName {
  std::string name;
  std::optional<std::uint64_t> scope;  // none: the whole workbook; else a sheet index
  std::string formula;                 // a leading "=" is allowed
  std::string comment;
  bool hidden = false;
  friend bool operator==(const DefinedName&, const DefinedName&) = default;
};

struct Workbook {
  std::vector<SheetRc> sheets;
  std::vector<DefinedName> names;
  StyleTable styles = style_table_default();
  Theme theme = default_theme();
  DateSystem date_system = DateSystem::D1900;
  CalcSettings calc;
  std::uint64_t active_sheet = 0;
  DocProps props;
  bool protected_structure = false;
  std::optional<core::PasswordHash> structure_password;
  std::vector<std::vector<std::string>> custom_lists;
  std::vector<std::pair<std::string, Style>> cell_styles;
  std::optional<core::CowVec<std::uint8_t>> vba_project;  // carried unchanged, never run
  std::optional<std::uint8_t> csv_delimiter;              // none: ","
  // Memory only.
  std::optional<std::filesystem::path> source_path;
  PassthroughRc passthrough;  // empty handle: none

  bool date1904() const noexcept { return date_system == DateSystem::D1904; }
};

using WorkbookRc = core::Rc<Workbook>;

// One sheet "Sheet1" and every other field at its default.
Workbook workbook_new();

// The name as seen from a formula on `sheet`: a name scoped to that sheet first,
// then a workbook-level one (names compared ignoring ASCII case).
const DefinedName* workbook_find_defined_name(const Workbook& wb, std::string_view name, std::uint64_t sheet) noexcept;
// (sheet index, table index) of the first table of that name.
std::optional<std::pair<std::size_t, std::size_t>> workbook_find_table(const Workbook& wb,
                                                                       std::string_view name) noexcept;
// An id for a new table or drawing object: one past the largest in use, or the
// smallest free one when the largest possible id is taken.
std::uint32_t workbook_next_object_id(const Workbook& wb);

}  // namespace vorlane::model
