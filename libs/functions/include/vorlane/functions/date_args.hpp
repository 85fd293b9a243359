#pragma once
// Readers of two date-function arguments that more than one family uses: a date or
// time written as text, and the weekend pattern of the working-day functions.
#include <array>
#include <string_view>

#include "vorlane/functions/args.hpp"
#include "vorlane/functions/function_entry.hpp"

namespace vorlane::functions {

// Seven flags, Sunday first (Sunday, Monday, ..., Saturday); a set flag is a weekend day.
using WeekendDays = std::array<bool, 7>;

struct DateText {
  double serial = 0;
  std::string_view format;  // the number format the text implies (a static text)
};

// A text read as typed input in the workbook's date system, accepted only when it
// implies a date, time or date-time format. `arg` is null when the call has no argument.
FnExpected<DateText> date_text_value(const CallArg* arg, const FunctionContext& ctx);

// The weekend argument: none or an omitted argument gives Saturday and Sunday; a text
// of seven "0"/"1" flags from Monday to Sunday; otherwise a weekend code (1..7, 11..17).
FnExpected<WeekendDays> weekend_days(const CallArg* arg);

}  // namespace vorlane::functions
