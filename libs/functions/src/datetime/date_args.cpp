#include "vorlane/functions/date_args.hpp"

#include "vorlane/core/typed_input.hpp"
#include "vorlane/core/utf8.hpp"

namespace vorlane::functions {

FnExpected<DateText> date_text_value(const CallArg* arg, const FunctionContext& ctx) {
  if (!arg) return std::unexpected(core::CellError::Value);
  const core::Value& v = scalar_of(arg->value);
  if (v.is_error()) return std::unexpected(v.as_error());
  if (!v.is_text()) return std::unexpected(core::CellError::Value);
  auto n = core::parse_typed_number(core::utf8::trim(v.as_text()), ctx.date1904());
  if (!n || !n->format || n->format->find_first_of("dhy") == std::string_view::npos)
    return std::unexpected(core::CellError::Value);
  return DateText{n->value, *n->format};
}

FnExpected<WeekendDays> weekend_days(const CallArg* arg) {
  // Sunday first; the codes name pairs ending on Sunday..Saturday, then single days.
  static constexpr WeekendDays kPairs[7] = {
      {true, false, false, false, false, false, true},  {true, true, false, false, false, false, false},
      {false, true, true, false, false, false, false},  {false, false, true, true, false, false, false},
      {false, false, false, true, true, false, false},  {false, false, false, false, true, true, false},
      {false, false, false, false, false, true, true},
  };
  if (!arg || (arg->value.is_empty() && !arg->from_reference)) return kPairs[0];
  const core::Value& v = scalar_of(arg->value);
  if (v.is_error()) return std::unexpected(v.as_error());
  if (v.is_text()) {
    const std::string_view t = v.as_text();
    if (t.size() != 7 || t == "1111111") return std::unexpected(core::CellError::Value);
    WeekendDays days{};
    for (std::size_t i = 0; i < 7; ++i) {
      if (t[i] != '0' && t[i] != '1') return std::unexpected(core::CellError::Value);
      days[(i + 1) % 7] = t[i] == '1';  // character 1 is Monday, character 7 Sunday
    }
    return days;
  }
  auto x = read_number(v);
  if (!x) return std::unexpected(x.error());
  auto code = to_integer(*x);
  if (!code) return std::unexpected(code.error());
  if (*code >= 1 && *code <= 7) return kPairs[*code - 1];
  if (*code >= 11 && *code <= 17) {
    WeekendDays days{};
    days[static_cast<std::size_t>(*code - 11)] = true;
    return days;
  }
  return std::unexpected(core::CellError::Num);
}

}  // namespace vorlane::functions
