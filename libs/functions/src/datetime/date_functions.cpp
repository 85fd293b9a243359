// Worksheet entries that build dates, take them apart and compute with them.
#include "datetime/date_functions.hpp"

#include <cmath>

#include "datetime/date_kernels.hpp"
#include "vorlane/functions/args.hpp"
#include "vorlane/functions/date_args.hpp"

namespace vorlane::functions::datetime {

namespace {

constexpr double k1904Offset = 1462;  // days from 1900-01-00 to 1904-01-01

// A date argument read and range-checked before the next argument is read.
FnExpected<double> read_serial(std::span<const CallArg> args, std::size_t i) {
  auto x = arg_number(args, i);
  if (!x) return x;
  auto s = serial_day(*x);
  if (!s) return std::unexpected(s.error());
  return *x;
}

core::Value date_part_fn(std::span<const CallArg> args, FunctionContext& ctx, DatePart part) {
  auto x = arg_number(args, 0);
  if (!x) return result_to_value(x.error());
  return number_result(date_part(ctx.date1904(), *x, part));
}

core::Value time_part_fn(std::span<const CallArg> args, TimePart part) {
  auto x = arg_number(args, 0);
  if (!x) return result_to_value(x.error());
  return number_result(time_part(*x, part));
}

// WEEKDAY and WEEKNUM: a date and a return type defaulting to 1 when absent.
template <Num (*Kernel)(bool, double, double)>
core::Value typed_day_fn(std::span<const CallArg> args, FunctionContext& ctx) {
  auto s = read_serial(args, 0);
  if (!s) return result_to_value(s.error());
  auto t = arg_number_or(args, 1, 1);
  if (!t) return result_to_value(t.error());
  return number_result(Kernel(ctx.date1904(), *s, *t));
}

core::Value month_step_fn(std::span<const CallArg> args, FunctionContext& ctx, bool end_of_month) {
  auto s = read_serial(args, 0);
  if (!s) return result_to_value(s.error());
  auto months = arg_number(args, 1);
  if (!months) return result_to_value(months.error());
  return number_result(add_months(ctx.date1904(), *s, *months, end_of_month));
}

}  // namespace

core::Value fn_date(std::span<const CallArg> args, FunctionContext& ctx) {
  auto y = arg_number(args, 0);
  if (!y) return result_to_value(y.error());
  auto m = arg_number(args, 1);
  if (!m) return result_to_value(m.error());
  auto d = arg_number(args, 2);
  if (!d) return result_to_value(d.error());
  return number_result(date_from_parts(ctx.date1904(), *y, *m, *d));
}

core::Value fn_time(std::span<const CallArg> args, FunctionContext&) {
  auto h = arg_number(args, 0);
  if (!h) return result_to_value(h.error());
  auto m = arg_number(args, 1);
  if (!m) return result_to_value(m.error());
  auto s = arg_number(args, 2);
  if (!s) return result_to_value(s.error());
  return number_result(time_from_parts(*h, *m, *s));
}

core::Value fn_year(std::span<const CallArg> args, FunctionContext& ctx) { return date_part_fn(args, ctx, DatePart::Year); }
core::Value fn_month(std::span<const CallArg> args, FunctionContext& ctx) { return date_part_fn(args, ctx, DatePart::Month); }
core::Value fn_day(std::span<const CallArg> args, FunctionContext& ctx) { return date_part_fn(args, ctx, DatePart::Day); }
core::Value fn_hour(std::span<const CallArg> args, FunctionContext&) { return time_part_fn(args, TimePart::Hour); }
core::Value fn_minute(std::span<const CallArg> args, FunctionContext&) { return time_part_fn(args, TimePart::Minute); }
core::Value fn_second(std::span<const CallArg> args, FunctionContext&) { return time_part_fn(args, TimePart::Second); }

core::Value fn_now(std::span<const CallArg>, FunctionContext& ctx) {
  return number_result(ctx.now() - (ctx.date1904() ? k1904Offset : 0));
}

core::Value fn_today(std::span<const CallArg>, FunctionContext& ctx) {
  return number_result(std::floor(ctx.now() - (ctx.date1904() ? k1904Offset : 0)));
}

core::Value fn_weekday(std::span<const CallArg> args, FunctionContext& ctx) { return typed_day_fn<weekday>(args, ctx); }
core::Value fn_weeknum(std::span<const CallArg> args, FunctionContext& ctx) { return typed_day_fn<weeknum>(args, ctx); }

core::Value fn_isoweeknum(std::span<const CallArg> args, FunctionContext& ctx) {
  auto s = arg_number(args, 0);
  if (!s) return result_to_value(s.error());
  return number_result(iso_weeknum(ctx.date1904(), *s));
}

core::Value fn_edate(std::span<const CallArg> args, FunctionContext& ctx) { return month_step_fn(args, ctx, false); }
core::Value fn_eomonth(std::span<const CallArg> args, FunctionContext& ctx) { return month_step_fn(args, ctx, true); }

core::Value fn_datedif(std::span<const CallArg> args, FunctionContext& ctx) {
  auto s = read_serial(args, 0);
  if (!s) return result_to_value(s.error());
  auto e = read_serial(args, 1);
  if (!e) return result_to_value(e.error());
  auto unit = arg_text(args, 2);
  if (!unit) return result_to_value(unit.error());
  return number_result(datedif(ctx.date1904(), *s, *e, *unit));
}

core::Value fn_datevalue(std::span<const CallArg> args, FunctionContext& ctx) {
  auto t = date_text_value(args.empty() ? nullptr : &args[0], ctx);
  if (!t) return result_to_value(t.error());
  if (t->format.find_first_of("dy") == std::string_view::npos) return result_to_value(core::CellError::Value);
  return number_result(std::floor(t->serial));
}

core::Value fn_timevalue(std::span<const CallArg> args, FunctionContext& ctx) {
  auto t = date_text_value(args.empty() ? nullptr : &args[0], ctx);
  if (!t) return result_to_value(t.error());
  return number_result(t->serial - std::floor(t->serial));
}

core::Value fn_days(std::span<const CallArg> args, FunctionContext&) {
  auto e = read_serial(args, 0);
  if (!e) return result_to_value(e.error());
  auto s = read_serial(args, 1);
  if (!s) return result_to_value(s.error());
  return number_result(days_between(*e, *s));
}

core::Value fn_days360(std::span<const CallArg> args, FunctionContext& ctx) {
  const bool f = ctx.date1904();
  core::DateTimeParts parts[2];
  for (std::size_t i = 0; i < 2; ++i) {
    auto x = read_serial(args, i);
    if (!x) return result_to_value(x.error());
    auto p = date_parts(f, static_cast<std::int64_t>(std::floor(*x)));
    if (!p) return result_to_value(p.error());
    parts[i] = *p;
  }
  auto european = arg_bool_or(args, 2, false);
  if (!european) return result_to_value(european.error());
  return number_result(days360_of_parts(parts[0], parts[1], *european));
}

core::Value fn_yearfrac(std::span<const CallArg> args, FunctionContext& ctx) {
  auto s = read_serial(args, 0);
  if (!s) return result_to_value(s.error());
  auto e = read_serial(args, 1);
  if (!e) return result_to_value(e.error());
  double basis = 0;
  if (arg_given(args, 2)) {
    auto b = arg_number(args, 2);
    if (!b) return result_to_value(b.error());
    basis = *b;
  }
  return number_result(yearfrac(ctx.date1904(), *s, *e, basis));
}

}  // namespace vorlane::functions::datetime
