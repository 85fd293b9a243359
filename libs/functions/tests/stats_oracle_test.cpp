// The rows of the shared oracle (formula results that LibreOffice and Gnumeric agree on)
// that concern the statistical functions and the aggregation by function number.
#include <gtest/gtest.h>

#include <vector>

#include "function_test_support.hpp"
#include "vorlane/functions/aggregate.hpp"

namespace vorlane::functions {
namespace {

using namespace fntest;

TEST(StatsOracle, SharedRows) {
  const CallCase cases[] = {
      {"AVERAGE(1,TRUE)", "1"},                                                   // stats-002
      {"MODE.SNGL({1,2,2,3,3})", "2"},                                            // stats-004
      {"STDEV.P({2,4,4,4,5,5,7,9})", "2"},                                        // stats-010
      {"PERCENTILE.INC({1,2,3,4},0.3)", "1.8999999999999999"},                    // stats-012
      {"PERCENTILE.INC({1,2,3,4},1.5)", "#NUM!"},                                 // stats-014
      {"PERCENTRANK.INC({1,2,3,4,5},3)", "0.5"},                                  // stats-016
      {"RANK.EQ(3,{1,3,3,5})", "2"},                                              // stats-019
      {"SMALL({3,1,4,1,5},2)", "1"},                                              // stats-022
      {"SLOPE({2,4,5,9},{1,2,3,4})", "2.2000000000000002"},                       // stats-025
      {"FORECAST.LINEAR(5,{2,4,5,9},{1,2,3,4})", "10.5"},                         // stats-027
      {"COVARIANCE.S({1,2,3,4},{2,4,5,9})", "3.6666666666666665"},                // stats-029
      {"NORM.DIST(1,0,1,TRUE)", "0.84134474606854293"},                           // stats-032
      {"NORM.S.DIST(1.96,TRUE)", "0.97500210485177952"},                          // stats-034
      {"NORMDIST(42,40,1.5,TRUE)", "0.90878878027413212"},                        // stats-036
      {"NORM.DIST(1,0,0,TRUE)", "#NUM!"},                                         // stats-039
      {"T.DIST.2T(1.5,10)", "0.16450732644544036"},                               // stats-041
      {"T.INV.2T(0.05,10)", "2.2281388519862757"},                                // stats-043
      {"TINV(0.05,10)", "2.2281388519862757"},                                    // stats-045
      {"CHISQ.DIST.RT(3,4)", "0.55782540037107464"},                              // stats-047
      {"CHIINV(0.05,4)", "9.4877290367811575"},                                   // stats-049
      {"F.DIST(2,3,10,TRUE)", "0.8219925926248246"},                              // stats-051
      {"F.INV.RT(0.05,3,10)", "3.7082648190468439"},                              // stats-053
      {"BINOM.DIST(3,10,0.5,FALSE)", "0.1171875"},                                // stats-055
      {"CRITBINOM(6,0.5,0.75)", "4"},                                             // stats-057
      {"EXPON.DIST(1,2,TRUE)", "0.8646647167633873"},                             // stats-059
      {"GAMMA.INV(0.5,3,1.5)", "4.0110904705853407"},                             // stats-061
      {"GAMMA(5.5)", "52.342777784553526"},                                       // stats-063
      {"BETA.DIST(0.4,2,3,TRUE)", "0.52479999999999993"},                         // stats-065
      {"BETAINV(0.685470581,8,10,1,3)", "1.9999999999631426"},                    // stats-067
      {"LOGNORM.INV(0.5,1,0.5)", "2.7182818284590451"},                           // stats-069
      {"WEIBULL.DIST(2,1.5,3,TRUE)", "0.41977020402532716"},                      // stats-071
      {"NEGBINOM.DIST(3,5,0.4,FALSE)", "0.077414400000000022"},                   // stats-073
      {"CONFIDENCE.T(0.05,2.5,50)", "0.71049213873932437"},                       // stats-075
      {"KURT({3,4,5,2,3,4,5,6,4,7})", "-0.15179963720841538"},                    // stats-077
      {"TRIMMEAN({1,2,3,4,5,6,7,8,9,10},0.2)", "5.5"},                            // stats-079
      {"AVEDEV({4,5,6,7,5,4,3})", "1.0204081632653061"},                          // stats-081
      {"FISHER(0.75)", "0.97295507452765662"},                                    // stats-083
      {"GAUSS(2)", "0.47724986805182079"},                                        // stats-085
      {"T.TEST({3,4,5,8,9,1,2,4,5},{6,19,3,2,14,4,5,17,1},2,1)", "0.19601578492528207"},  // stats-087
      {"FREQUENCY({1,2,3,4,5},{2,4})", "{2;2;1}"},                                // stats-089, whole result
      {"TREND({2,4,5,9},{1,2,3,4},{5})", "{10.5}"},                               // stats-091, whole result
      {"NORM.S.INV(1.5)", "#NUM!"},                                               // error-032
  };
  expect_cases(cases);
}

TEST(StatsOracle, AggregateRows) {
  const std::vector<Value> values{V("{1,2,3}")};
  const Value k = num(2);
  EXPECT_EQ(aggregate_by_code(14, values, &k), num(2));       // math-078: AGGREGATE(14,6,{1,2,3},2)
  EXPECT_EQ(aggregate_by_code(4, values, nullptr), num(3));   // math-080: AGGREGATE(4,6,{1,2,3})
}

}  // namespace
}  // namespace vorlane::functions
