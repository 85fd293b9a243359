#pragma once
// Implementations of the date and time worksheet functions, for the date builder.
#include <span>

#include "vorlane/core/value.hpp"
#include "vorlane/functions/function_entry.hpp"

namespace vorlane::functions::datetime {

#define VORLANE_DATE_FN(name) core::Value name(std::span<const CallArg> args, FunctionContext& ctx)
VORLANE_DATE_FN(fn_date);
VORLANE_DATE_FN(fn_time);
VORLANE_DATE_FN(fn_year);
VORLANE_DATE_FN(fn_month);
VORLANE_DATE_FN(fn_day);
VORLANE_DATE_FN(fn_hour);
VORLANE_DATE_FN(fn_minute);
VORLANE_DATE_FN(fn_second);
VORLANE_DATE_FN(fn_now);
VORLANE_DATE_FN(fn_today);
VORLANE_DATE_FN(fn_weekday);
VORLANE_DATE_FN(fn_weeknum);
VORLANE_DATE_FN(fn_isoweeknum);
VORLANE_DATE_FN(fn_edate);
VORLANE_DATE_FN(fn_eomonth);
VORLANE_DATE_FN(fn_datedif);
VORLANE_DATE_FN(fn_datevalue);
VORLANE_DATE_FN(fn_timevalue);
VORLANE_DATE_FN(fn_days);
VORLANE_DATE_FN(fn_days360);
VORLANE_DATE_FN(fn_networkdays);
VORLANE_DATE_FN(fn_networkdays_intl);
VORLANE_DATE_FN(fn_workday);
VORLANE_DATE_FN(fn_workday_intl);
VORLANE_DATE_FN(fn_yearfrac);
#undef VORLANE_DATE_FN

}  // namespace vorlane::functions::datetime
