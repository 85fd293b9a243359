#pragma once
// Building small workbooks and looking inside written packages, for the writer tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/core/rc.hpp"
#include "vorlane/model/cell.hpp"
#include "vorlane/model/workbook.hpp"
#include "vorlane/xlsx/package.hpp"
#include "vorlane/xlsx/xlsx_writer.hpp"

namespace vorlane::xlsx::xtest {

inline model::Sheet& sheet_at(model::Workbook& wb, std::size_t i) { return model::sheet_make_mut(wb.sheets[i]); }

inline model::Sheet& add_sheet(model::Workbook& wb, std::string name) {
  wb.sheets.push_back(core::make_rc<model::Sheet>(model::sheet_new(std::move(name))));
  return sheet_at(wb, wb.sheets.size() - 1);
}

inline void put(model::Sheet& s, std::uint32_t row, std::uint32_t col, core::Value v, model::StyleId style = 0) {
  model::Cell c;
  c.value = std::move(v);
  c.style = style;
  model::cell_store_set(s.cells, row, col, std::move(c));
}

inline void put_formula(model::Sheet& s, std::uint32_t row, std::uint32_t col, std::string_view text,
                        core::Value cached = {}, std::optional<core::RangeRef> array = std::nullopt) {
  model::Cell c;
  model::Formula f = model::formula_from_text(text);
  f.array = array;
  c.formula = core::make_rc<model::Formula>(std::move(f));
  c.value = std::move(cached);
  model::cell_store_set(s.cells, row, col, std::move(c));
}

// The entries of an archive in stored order, read from its central directory.
std::vector<std::string> zip_entry_names(std::string_view archive);

// The text of one part of a written package; "<none>" when it is missing.
std::string part_text(std::string_view archive, std::string_view name);

inline std::string written(const model::Workbook& wb, XlsxPackageKind kind = XlsxPackageKind::Workbook) {
  auto bytes = write_xlsx(wb, kind);
  EXPECT_TRUE(bytes) << (bytes ? "" : bytes.error().text());
  return bytes ? std::move(*bytes) : std::string();
}

}  // namespace vorlane::xlsx::xtest

namespace vorlane::xlsx::xtest {

// The fixed fields of one central-directory record.
struct ZipRecord {
  std::string name;
  std::uint16_t made_by = 0;
  std::uint16_t method = 0;
  std::uint16_t time = 0;
  std::uint16_t date = 0;
  std::uint32_t external_attributes = 0;
  bool zip64_extra = false;
};
std::vector<ZipRecord> zip_central_directory(std::string_view archive);

// LibreOffice as an independent reader of what this writer saves; tests that
// need it skip when it is not installed.
bool have_libreoffice();
// The folder for this run's files: VORLANE_KEEP_LIBREOFFICE_FILES keeps them there.
std::filesystem::path libreoffice_work_dir();
// The package LibreOffice writes after opening `bytes` saved as `name`.xlsx, or none.
std::optional<std::string> libreoffice_resave(const std::filesystem::path& dir, const std::string& name,
                                              const std::string& bytes);

// The bytes of a PNG header that declares the size (enough for the picture checks).
std::string fake_png(std::uint32_t width, std::uint32_t height);

}  // namespace vorlane::xlsx::xtest
