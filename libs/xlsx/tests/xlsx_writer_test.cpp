#include <gtest/gtest.h>

#include <fstream>

#include "vorlane/xlsx/xlsx_writer.hpp"
#include "write_helpers.hpp"

using namespace vorlane;
using namespace vorlane::xlsx;
using namespace vorlane::xlsx::xtest;

TEST(XlsxWriter, Smoke) {
  model::Workbook wb = model::workbook_new();
  auto& s = sheet_at(wb, 0);
  put(s, 0, 0, core::Value::number(1.5));
  put(s, 0, 1, core::Value::text("hello"));
  put_formula(s, 1, 0, "A1*2", core::Value::number(3));
  add_sheet(wb, "Second");
  const std::string bytes = written(wb);
  std::ofstream("/tmp/xlsx_write_smoke.xlsx", std::ios::binary) << bytes;
  for (auto& n : zip_entry_names(bytes)) std::cout << n << "\n";
  std::cout << part_text(bytes, "xl/worksheets/sheet1.xml") << "\n";
}
