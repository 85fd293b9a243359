// Formulas whose results two independent spreadsheet programs agree on,
// evaluated through the one-off evaluation: every row of the table, through
// the evaluator and every family of worksheet functions.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "recalc_test_support.hpp"

namespace vorlane::calc::testing {
namespace {

// A copy of the table agreed by LibreOffice and Gnumeric, kept with the tests so CI runs it.
std::string oracle_path() {
  const char* p = VORLANE_TEST_DATA "/oracle_formulas.tsv";
  return std::ifstream(p) ? p : "";
}

// Rows where this system deliberately answers otherwise, with its own answer.
struct Deviation {
  const char* id;
  const char* answer;  // as show_value writes it
  const char* why;
};
constexpr Deviation kDeviations[] = {
    {"engineering-046", "\"1.22464679914735E-16+2i\"",
     "complex results keep tiny non-zero parts: the square root of -4 is computed in polar form"},
};

const Deviation* deviation_of(const std::string& id) {
  for (const Deviation& d : kDeviations)
    if (id == d.id) return &d;
  return nullptr;
}

TEST(Oracle, EveryRowAgrees) {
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
    if (f.size() < 5) continue;
    core::Value v = eval_formula_text_at(wb, 0, 0, 0, f[2]);
    if (v.is_array()) v = v.as_array().data.front();
    if (const Deviation* d = deviation_of(f[0])) {
      EXPECT_EQ(show_value(v), d->answer) << f[0] << " " << f[2] << ": " << d->why;
      ++checked;
      continue;
    }
    const std::string& want = f[4];
    if (f[3] == "number") {
      EXPECT_TRUE(v.is_number()) << f[0] << " " << f[2] << " gave " << show_value(v);
      if (!v.is_number()) continue;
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
  EXPECT_EQ(checked, 293);
}

}  // namespace
}  // namespace vorlane::calc::testing
