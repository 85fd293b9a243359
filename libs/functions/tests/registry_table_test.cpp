// The joined table against the list of every function and its category: names
// unique, categories right, each category in builder order, builders complete.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "vorlane/functions/registry.hpp"
#include "vorlane/functions/tables.hpp"

namespace vorlane::functions {
namespace {

struct CategoryList {
  FunctionCategory category;
  const char* names;
};

const CategoryList kCategories[] = {
    {FunctionCategory::Financial,
     "PMT, IPMT, PPMT, PV, FV, NPER, RATE, CUMIPMT, CUMPRINC, NPV, XNPV, IRR, XIRR, MIRR, FVSCHEDULE, EFFECT, NOMINAL, "
     "ISPMT, PDURATION, RRI, DOLLARDE, DOLLARFR, SLN, SYD, DB, DDB, VDB, AMORLINC, AMORDEGRC, ACCRINT, ACCRINTM, "
     "COUPDAYBS, COUPDAYS, COUPDAYSNC, COUPNCD, COUPPCD, COUPNUM, DISC, PRICEDISC, YIELDDISC, INTRATE, RECEIVED, "
     "TBILLPRICE, TBILLYIELD, TBILLEQ, PRICEMAT, YIELDMAT, PRICE, YIELD, DURATION, MDURATION, ODDFPRICE, ODDFYIELD, "
     "ODDLPRICE, ODDLYIELD"},
    {FunctionCategory::Logical, "AND, OR, XOR, NOT, TRUE, FALSE, IF, IFS, IFERROR, IFNA, SWITCH"},
    {FunctionCategory::Text,
     "CONCATENATE, CONCAT, TEXTJOIN, LEFT, LEFTB, RIGHT, RIGHTB, MID, MIDB, LEN, LENB, LOWER, UPPER, PROPER, TRIM, "
     "CLEAN, SUBSTITUTE, REPLACE, REPLACEB, REPT, FIND, FINDB, SEARCH, SEARCHB, EXACT, CHAR, CODE, UNICHAR, UNICODE, "
     "VALUE, NUMBERVALUE, FIXED, DOLLAR, BAHTTEXT, T, TEXTBEFORE, TEXTAFTER, TEXTSPLIT, VALUETOTEXT, ARRAYTOTEXT, "
     "REGEXTEST, REGEXEXTRACT, REGEXREPLACE, ASC, DBCS, JIS, PHONETIC"},
    {FunctionCategory::DateTime,
     "DATE, TIME, YEAR, MONTH, DAY, HOUR, MINUTE, SECOND, NOW, TODAY, WEEKDAY, WEEKNUM, ISOWEEKNUM, EDATE, EOMONTH, "
     "DATEDIF, DATEVALUE, TIMEVALUE, DAYS, DAYS360, NETWORKDAYS, NETWORKDAYS.INTL, WORKDAY, WORKDAY.INTL, YEARFRAC"},
    {FunctionCategory::Lookup,
     "VLOOKUP, HLOOKUP, LOOKUP, MATCH, XLOOKUP, XMATCH, INDEX, ROWS, COLUMNS, TRANSPOSE, ADDRESS, FILTER, SORT, "
     "SORTBY, UNIQUE, VSTACK, HSTACK, TOROW, TOCOL, WRAPROWS, WRAPCOLS, TAKE, DROP, CHOOSEROWS, CHOOSECOLS, EXPAND, "
     "GROUPBY, PIVOTBY, CHOOSE"},
    {FunctionCategory::MathTrig,
     "SUM, PERCENTOF, SUMSQ, SUMPRODUCT, SUMX2MY2, SUMX2PY2, SUMXMY2, PRODUCT, ROUND, ROUNDUP, ROUNDDOWN, MROUND, "
     "CEILING.MATH, CEILING.PRECISE, ISO.CEILING, FLOOR.MATH, FLOOR.PRECISE, INT, TRUNC, MOD, QUOTIENT, ABS, SIGN, "
     "SQRT, SQRTPI, POWER, EXP, LN, LOG, LOG10, PI, RAND, RANDBETWEEN, FACT, FACTDOUBLE, COMBIN, COMBINA, GCD, LCM, "
     "EVEN, ODD, SIN, COS, TAN, ASIN, ACOS, ATAN, ATAN2, SINH, COSH, TANH, ASINH, ACOSH, ATANH, COT, COTH, CSC, CSCH, "
     "SEC, SECH, ACOT, ACOTH, DEGREES, RADIANS, ROMAN, ARABIC, BASE, DECIMAL, MMULT, MDETERM, MINVERSE, MUNIT, "
     "SERIESSUM, MULTINOMIAL, SUMIF, SUMIFS, SEQUENCE, RANDARRAY"},
    {FunctionCategory::Statistical,
     "PERMUT, PERMUTATIONA, COUNTIF, COUNTIFS, AVERAGEIF, AVERAGEIFS, MAXIFS, MINIFS, AVERAGE, AVERAGEA, MEDIAN, "
     "MODE.SNGL, MODE.MULT, STDEV.S, STDEV.P, STDEVA, STDEVPA, VAR.S, VAR.P, VARA, VARPA, MIN, MINA, MAX, MAXA, LARGE, "
     "SMALL, RANK.EQ, RANK.AVG, PERCENTILE.INC, PERCENTILE.EXC, QUARTILE.INC, QUARTILE.EXC, PERCENTRANK.INC, "
     "PERCENTRANK.EXC, COUNT, COUNTA, COUNTBLANK, CORREL, PEARSON, RSQ, SLOPE, INTERCEPT, STEYX, FORECAST.LINEAR, "
     "TREND, GROWTH, LINEST, LOGEST, COVARIANCE.P, COVARIANCE.S, DEVSQ, AVEDEV, GEOMEAN, HARMEAN, TRIMMEAN, KURT, "
     "SKEW, SKEW.P, STANDARDIZE, FREQUENCY, PROB, NORM.DIST, NORM.INV, NORM.S.DIST, NORM.S.INV, T.DIST, T.DIST.2T, "
     "T.DIST.RT, T.INV, T.INV.2T, T.TEST, CHISQ.DIST, CHISQ.DIST.RT, CHISQ.INV, CHISQ.INV.RT, CHISQ.TEST, F.DIST, "
     "F.DIST.RT, F.INV, F.INV.RT, F.TEST, BINOM.DIST, BINOM.DIST.RANGE, BINOM.INV, POISSON.DIST, EXPON.DIST, GAMMA, "
     "GAMMA.DIST, GAMMA.INV, GAMMALN, GAMMALN.PRECISE, BETA.DIST, BETA.INV, LOGNORM.DIST, LOGNORM.INV, WEIBULL.DIST, "
     "HYPGEOM.DIST, NEGBINOM.DIST, CONFIDENCE.NORM, CONFIDENCE.T, Z.TEST, FISHER, FISHERINV, PHI, GAUSS, "
     "FORECAST.ETS, FORECAST.ETS.CONFINT, FORECAST.ETS.SEASONALITY, FORECAST.ETS.STAT"},
    {FunctionCategory::Engineering,
     "BIN2DEC, BIN2HEX, BIN2OCT, DEC2BIN, DEC2HEX, DEC2OCT, HEX2BIN, HEX2DEC, HEX2OCT, OCT2BIN, OCT2DEC, OCT2HEX, "
     "BITAND, BITOR, BITXOR, BITLSHIFT, BITRSHIFT, CONVERT, DELTA, GESTEP, ERF, ERF.PRECISE, ERFC, ERFC.PRECISE, "
     "COMPLEX, IMABS, IMAGINARY, IMREAL, IMARGUMENT, IMCONJUGATE, IMCOS, IMCOSH, IMCOT, IMCSC, IMCSCH, IMDIV, IMEXP, "
     "IMLN, IMLOG10, IMLOG2, IMPOWER, IMPRODUCT, IMSEC, IMSECH, IMSIN, IMSINH, IMSQRT, IMSUB, IMSUM, IMTAN, BESSELJ, "
     "BESSELY, BESSELI, BESSELK"},
    {FunctionCategory::Information,
     "ISBLANK, ISERR, ISERROR, ISNA, ISNUMBER, ISTEXT, ISNONTEXT, ISLOGICAL, ISEVEN, ISODD, TYPE, ERROR.TYPE, NA, N, "
     "INFO, HYPERLINK"},
    {FunctionCategory::Database, "DSUM, DAVERAGE, DCOUNT, DCOUNTA, DGET, DMAX, DMIN, DPRODUCT, DSTDEV, DSTDEVP, DVAR, DVARP"},
    {FunctionCategory::Compatibility,
     "CEILING, FLOOR, MODE, STDEV, STDEVP, VAR, VARP, RANK, PERCENTILE, QUARTILE, PERCENTRANK, FORECAST, COVAR, "
     "NORMDIST, NORMINV, NORMSDIST, NORMSINV, TDIST, TINV, TTEST, CHIDIST, CHIINV, CHITEST, FDIST, FINV, FTEST, "
     "BINOMDIST, CRITBINOM, POISSON, EXPONDIST, GAMMADIST, GAMMAINV, BETADIST, BETAINV, LOGNORMDIST, LOGINV, WEIBULL, "
     "HYPGEOMDIST, NEGBINOMDIST, CONFIDENCE, ZTEST, USDOLLAR"},
    {FunctionCategory::Web, "ENCODEURL, WEBSERVICE, FILTERXML"},
    {FunctionCategory::Cube,
     "CUBEKPIMEMBER, CUBEMEMBER, CUBEMEMBERPROPERTY, CUBERANKEDMEMBER, CUBESET, CUBESETCOUNT, CUBEVALUE"},
    {FunctionCategory::AddIn, "EUROCONVERT"},
};

std::vector<std::string> split_names(const char* list) {
  std::vector<std::string> out;
  std::stringstream ss(list);
  std::string item;
  while (std::getline(ss, item, ',')) {
    std::size_t b = item.find_first_not_of(' ');
    out.push_back(item.substr(b));
  }
  return out;
}

struct Expected {
  FunctionCategory category;
  std::size_t rank;  // position within its category
};

std::map<std::string, Expected> expected_entries() {
  std::map<std::string, Expected> out;
  for (const CategoryList& c : kCategories) {
    auto names = split_names(c.names);
    for (std::size_t i = 0; i < names.size(); ++i) out.emplace(names[i], Expected{c.category, i});
  }
  return out;
}

TEST(FunctionTable, ListHoldsEveryNameOnce) {
  auto expected = expected_entries();
  EXPECT_EQ(expected.size(), 490u);
  std::size_t counts[kFunctionCategoryCount] = {};
  for (const CategoryList& c : kCategories) counts[static_cast<int>(c.category)] = split_names(c.names).size();
  const std::size_t want[kFunctionCategoryCount] = {55, 11, 47, 25, 29, 78, 110, 54, 16, 12, 42, 3, 7, 1};
  for (int i = 0; i < kFunctionCategoryCount; ++i) EXPECT_EQ(counts[i], want[i]) << i;
}

TEST(FunctionTable, EntriesMatchTheirCategoryAndOrder) {
  auto expected = expected_entries();
  std::set<std::string_view> seen;
  std::size_t last_rank[kFunctionCategoryCount];
  bool any[kFunctionCategoryCount] = {};
  for (const FunctionSpec& s : function_registry()) {
    EXPECT_TRUE(seen.insert(s.name).second) << "duplicate " << s.name;
    auto it = expected.find(std::string(s.name));
    ASSERT_NE(it, expected.end()) << "unlisted " << s.name;
    EXPECT_EQ(s.category, it->second.category) << s.name;
    int cat = static_cast<int>(s.category);
    if (any[cat]) {
      EXPECT_GT(it->second.rank, last_rank[cat]) << s.name << " out of builder order";
    }
    any[cat] = true;
    last_rank[cat] = it->second.rank;

    EXPECT_NE(s.implementation, nullptr) << s.name;
    EXPECT_LE(s.min_args, s.max_args) << s.name;
    EXPECT_TRUE(s.signature.starts_with(std::string(s.name) + "(")) << s.name << ": " << s.signature;
    EXPECT_FALSE(s.description.empty()) << s.name;
    bool volatile_name = s.name == "RAND" || s.name == "RANDBETWEEN" || s.name == "NOW" || s.name == "TODAY" ||
                         s.name == "RANDARRAY";
    EXPECT_EQ(s.is_volatile, volatile_name) << s.name;
    EXPECT_EQ(lookup_function(s.name), &s) << s.name;
  }
}

TEST(FunctionTable, BuildersAreCompleteOnceFilled) {
  struct Builder {
    const char* name;
    std::vector<FunctionSpec> (*build)();
    std::size_t size;
  } builders[] = {
      {"math", math_function_table, 86},
      {"statistical", statistical_function_table, 137},
      {"forecast", forecast_function_table, 4},
      {"text", text_function_table, 48},
      {"date", date_function_table, 25},
      {"lookup", lookup_function_table, 11},
      {"dynamic", dynamic_function_table, 19},
      {"financial", financial_function_table, 56},
      {"information", information_function_table, 38},
      {"engineering", engineering_function_table, 54},
      {"database", database_function_table, 12},
  };
  std::size_t total = 0;
  bool all_filled = true;
  for (const Builder& b : builders) {
    std::size_t n = b.build().size();
    if (n == 0) {
      all_filled = false;
    } else {
      EXPECT_EQ(n, b.size) << b.name;
    }
    total += n;
  }
  EXPECT_EQ(function_registry().size(), total);
  // Builders not yet filled leave the table short; these hold only for the whole table.
  if (all_filled) {
    auto list = function_registry();
    ASSERT_EQ(list.size(), 490u);
    EXPECT_EQ(list.front().name, "SUM");
    EXPECT_EQ(list.back().name, "DVARP");
    EXPECT_EQ(list[86].category, FunctionCategory::Statistical);
  }
}

TEST(FunctionTable, LookupNormalisesNames) {
  const FunctionSpec* xlookup = lookup_function("XLOOKUP");
  ASSERT_NE(xlookup, nullptr);
  EXPECT_EQ(lookup_function("  xlookup\t"), xlookup);
  EXPECT_EQ(lookup_function("XLookup"), xlookup);
  EXPECT_EQ(lookup_function("\xE2\x80\x83xlookup"), xlookup);  // Unicode white space is trimmed
  EXPECT_EQ(lookup_function("_xlfn.XLOOKUP"), xlookup);
  EXPECT_EQ(lookup_function("_XLFN._XLWS.XLOOKUP"), xlookup);
  EXPECT_EQ(lookup_function("_xlws._xlfn.xlookup"), xlookup);
  EXPECT_EQ(lookup_function("_xlfn._xlfn._xlfn.XLOOKUP"), xlookup);
  EXPECT_EQ(lookup_function("_xlfnXLOOKUP"), nullptr);
  EXPECT_EQ(lookup_function("XLOOKUPS"), nullptr);
  EXPECT_EQ(lookup_function("_xlfn.ERROR.TYPE"), lookup_function("ERROR.TYPE"));
  // Only ASCII letters are upper-cased: a dotless i stays as it is.
  EXPECT_EQ(lookup_function("\xC4\xB1ndex"), nullptr);
  EXPECT_NE(lookup_function("index"), nullptr);
}

}  // namespace
}  // namespace vorlane::functions
