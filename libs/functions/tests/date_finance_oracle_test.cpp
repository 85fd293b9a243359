// Date and financial formulas checked against the committed results of two independent
// spreadsheet programs (see data/date_finance_oracle.py). The `expected` column holds
// the value this system gives by definition; where it differs from both programs the
// row's note says why.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "formula_eval_support.hpp"

namespace vorlane::functions {
namespace {

using namespace fntest;

struct OracleRow {
  std::string id, system, formula, expected, libreoffice, gnumeric, note;
};

std::vector<OracleRow> read_oracle() {
  std::ifstream in(std::string(VORLANE_TEST_DATA) + "/date_finance_oracle.tsv");
  std::vector<OracleRow> rows;
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::stringstream ss(line);
    std::string cell;
    while (std::getline(ss, cell, '\t')) f.push_back(cell);
    f.resize(7);
    rows.push_back({f[0], f[1], f[2], f[3], f[4], f[5], f[6]});
  }
  return rows;
}

Value expected_value(const std::string& text) {
  if (text.empty() || text == "?") return Value::text("?");
  if (text[0] == '#') return V(text);
  auto x = core::numtext::parse_decimal(text);
  return x ? Value::number(*x) : Value::text(text);
}

bool matches(const Value& got, const Value& want) {
  if (got.is_number() && want.is_number()) {
    const double x = got.as_number(), y = want.as_number();
    if (y == 0) return std::fabs(x) <= 1e-12;
    return std::fabs(x - y) <= 1e-9 * std::fabs(y);
  }
  return got == want;
}

TEST(DateFinanceOracle, EveryRowGivesItsExpectedValue) {
  const auto rows = read_oracle();
  ASSERT_GT(rows.size(), 500u);
  const bool report = std::getenv("VORLANE_ORACLE_REPORT") != nullptr;
  int failures = 0;
  for (const auto& row : rows) {
    TestContext ctx;
    ctx.use_1904 = row.system == "1904";
    const Value got = eval_formula(ctx, row.formula);
    const Value want = expected_value(row.expected);
    const bool ok = matches(got, want);
    if (report)
      std::printf("%s\t%s\t%s\tours=%s\texpected=%s\tlo=%s\tgnm=%s\n", ok ? "ok" : "DIFF", row.id.c_str(),
                  row.formula.c_str(), show(got).c_str(), row.expected.c_str(), row.libreoffice.c_str(),
                  row.gnumeric.c_str());
    if (!ok) {
      ++failures;
      ADD_FAILURE() << row.id << " (" << row.system << "): " << row.formula << "\n  gave " << show(got)
                    << "\n  want " << row.expected << "  [LibreOffice " << row.libreoffice << ", Gnumeric "
                    << row.gnumeric << "]";
    }
  }
  EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace vorlane::functions
