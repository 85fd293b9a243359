// Formulas whose results two independent spreadsheet programs agree on,
// evaluated through the one-off evaluation: operators, precedence, arrays and errors.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "recalc_test_support.hpp"

namespace vorlane::calc::testing {
namespace {

std::string oracle_path() {
  for (const char* p : {VORLANE_SOURCE_ROOT "/../../shared/oracle/formulas.tsv", "/work/shared/oracle/formulas.tsv"})
    if (std::ifstream(p)) return p;
  return "";
}

TEST(Oracle, OperatorRowsAgree) {
  const std::string path = oracle_path();
  if (path.empty()) GTEST_SKIP() << "oracle table not present";
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  const model::Workbook wb = model::workbook_new();
  int checked = 0;
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::stringstream ss(line);
    for (std::string part; std::getline(ss, part, '\t');) {
      // Fields holding quotes are quoted, with inner quotes doubled.
      if (part.size() >= 2 && part.front() == '"' && part.back() == '"') {
        std::string plain;
        for (std::size_t i = 1; i + 1 < part.size(); ++i) {
          plain += part[i];
          if (part[i] == '"' && part[i + 1] == '"') ++i;
        }
        part = plain;
      }
      f.push_back(part);
    }
    if (f.size() < 5 || (f[1] != "arith" && f[1] != "error" && f[1] != "logical" && f[1] != "info")) continue;
    core::Value v = eval_formula_text_at(wb, 0, 0, 0, f[2]);
    if (v.is_array()) v = v.as_array().data.front();
    const std::string& want = f[4];
    if (f[3] == "number") {
      ASSERT_TRUE(v.is_number()) << f[0] << " " << f[2] << " gave " << show_value(v);
      const double w = std::stod(want);
      EXPECT_NEAR(v.as_number(), w, 1e-9 * std::max(1.0, std::fabs(w))) << f[0] << " " << f[2];
    } else if (f[3] == "text") {
      EXPECT_EQ(show_value(v), "\"" + want + "\"") << f[0] << " " << f[2];
    } else if (f[3] == "bool") {
      EXPECT_EQ(show_value(v), want) << f[0] << " " << f[2];
    } else {
      EXPECT_EQ(show_value(v), want) << f[0] << " " << f[2];
    }
    ++checked;
  }
  EXPECT_GT(checked, 30);
}

}  // namespace
}  // namespace vorlane::calc::testing
