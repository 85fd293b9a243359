#pragma once
// Depreciation schedules: straight line, sum of years' digits, fixed and variable
// declining balance, and the French linear and degressive methods.
#include <cstdint>
#include <expected>
#include <vector>

#include "vorlane/core/value.hpp"

namespace vorlane::functions::finance {

using core::CellError;
using Num = std::expected<double, CellError>;

Num sln(double cost, double salvage, double life);
Num syd(double cost, double salvage, double life, double per);
Num db(double cost, double salvage, double life, double period, double month);
Num ddb(double cost, double salvage, double life, double period, double factor);
// The declining-balance amount of each whole period 0 .. n-1.
std::vector<double> vdb_period_amounts(double cost, double salvage, double life, double factor, bool no_switch,
                                       std::int64_t n);
Num vdb(double cost, double salvage, double life, double start_period, double end_period, double factor,
        bool no_switch);
// Dates are whole serials already read; basis 0..4.
Num amorlinc(double cost, double date_purchased, double first_period, double salvage, double period,
             double rate, int basis);
Num amordegrc(double cost, double date_purchased, double first_period, double salvage, double period,
              double rate, int basis);

}  // namespace vorlane::functions::finance
