// NETWORKDAYS and WORKDAY with their weekend-pattern forms, and the holiday list reader.
#include <algorithm>
#include <cmath>
#include <vector>

#include "datetime/date_functions.hpp"
#include "datetime/date_kernels.hpp"
#include "vorlane/functions/args.hpp"
#include "vorlane/functions/date_args.hpp"

namespace vorlane::functions::datetime {

namespace {

// Whole holiday serials, ascending and without duplicates; `arg` is null when absent.
FnExpected<std::vector<std::int64_t>> holidays_list(const CallArg* arg) {
  std::vector<std::int64_t> out;
  if (!arg) return out;
  for (const core::Value& element : arg_values(arg->value)) {
    const core::Value& v = scalar_of(element);
    if (v.is_empty()) continue;
    auto x = read_number(v);
    if (!x) return std::unexpected(x.error());
    auto s = serial_day(*x);
    if (!s) return std::unexpected(s.error());
    out.push_back(*s);
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

FnExpected<std::int64_t> read_day(std::span<const CallArg> args, std::size_t i) {
  auto x = arg_number(args, i);
  if (!x) return std::unexpected(x.error());
  return serial_day(*x);
}

core::Value networkdays_core(std::span<const CallArg> args, FunctionContext& ctx, const WeekendMask& weekend,
                             const CallArg* holidays_arg) {
  auto start = read_day(args, 0);
  if (!start) return result_to_value(start.error());
  auto end = read_day(args, 1);
  if (!end) return result_to_value(end.error());
  auto holidays = holidays_list(holidays_arg);
  if (!holidays) return result_to_value(holidays.error());
  return number_result(networkdays(ctx.date1904(), *start, *end, weekend, *holidays));
}

core::Value workday_core(std::span<const CallArg> args, FunctionContext& ctx, const WeekendMask& weekend,
                         const CallArg* holidays_arg) {
  auto start = read_day(args, 0);
  if (!start) return result_to_value(start.error());
  auto days = arg_number(args, 1);
  if (!days) return result_to_value(days.error());
  if (!(std::fabs(std::trunc(*days)) <= 10'000'000)) return result_to_value(core::CellError::Num);
  auto holidays = holidays_list(holidays_arg);
  if (!holidays) return result_to_value(holidays.error());
  return number_result(workday(ctx.date1904(), *start, *days, weekend, *holidays));
}

const CallArg* arg_at(std::span<const CallArg> args, std::size_t i) { return i < args.size() ? &args[i] : nullptr; }

}  // namespace

core::Value fn_networkdays(std::span<const CallArg> args, FunctionContext& ctx) {
  return networkdays_core(args, ctx, kSaturdaySunday, arg_at(args, 2));
}

core::Value fn_networkdays_intl(std::span<const CallArg> args, FunctionContext& ctx) {
  auto weekend = weekend_days(arg_at(args, 2));
  if (!weekend) return result_to_value(weekend.error());
  return networkdays_core(args, ctx, *weekend, arg_at(args, 3));
}

core::Value fn_workday(std::span<const CallArg> args, FunctionContext& ctx) {
  return workday_core(args, ctx, kSaturdaySunday, arg_at(args, 2));
}

core::Value fn_workday_intl(std::span<const CallArg> args, FunctionContext& ctx) {
  auto weekend = weekend_days(arg_at(args, 2));
  if (!weekend) return result_to_value(weekend.error());
  return workday_core(args, ctx, *weekend, arg_at(args, 3));
}

}  // namespace vorlane::functions::datetime
