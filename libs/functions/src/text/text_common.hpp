#pragma once
// Helpers shared by the text functions: reading arguments as text without
// copying, character (code point) positions over UTF-8, and the limits on
// built texts.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/core/utf8.hpp"
#include "vorlane/core/value.hpp"
#include "vorlane/functions/args.hpp"
#include "vorlane/functions/function_entry.hpp"

namespace vorlane::functions::text {

// A text being built stops as soon as it reaches this many bytes: beyond it no
// text can still be within 32,767 characters.
inline constexpr std::size_t kMaxBuildBytes = 4 * kMaxTextChars + 1;
// Counts and start positions are capped here, so that huge ones cost nothing.
inline constexpr double kMaxCount = 1'000'000'000.0;

// Implementations return a value or an error; `adapt` turns one into a table entry.
using TextImpl = FnResult (*)(std::span<const CallArg> args);
template <TextImpl F>
core::Value adapt(std::span<const CallArg> args, FunctionContext&) {
  return result_to_value(F(args));
}

// The text of a value's scalar: a view of the value's own text when it is a
// Text (the value must outlive the view), else its conversion kept in storage.
FnExpected<std::string_view> text_of(const core::Value& v, std::string& storage);
// The text of argument i (Empty when the position is beyond the count).
inline FnExpected<std::string_view> arg_text_view(std::span<const CallArg> args, std::size_t i,
                                                  std::string& storage) {
  return text_of(arg_scalar(args, i), storage);
}
// Argument i read as a number (value_to_number of its scalar, 1900 system).
inline FnExpected<double> arg_count(std::span<const CallArg> args, std::size_t i) {
  return read_number(arg_scalar(args, i));
}
// Whether argument i is present and not an omitted (empty, not referenced) slot.
inline bool present(std::span<const CallArg> args, std::size_t i) { return arg_given(args, i); }

// A built text as a Text value; result_to_value applies the length limit.
inline core::Value text_value(std::string_view s) { return core::Value::text(s); }
// Argument 0's own Text value when it is returned unchanged, without a copy.
core::Value same_text(const core::Value& arg, std::string_view text);

bool is_ascii(std::string_view s) noexcept;
// Character count, and the byte offset of character n (s.size() past the end).
std::size_t char_count(std::string_view s) noexcept;
std::size_t char_offset(std::string_view s, std::size_t n) noexcept;

// The characters of a text as code points, and back.
std::vector<char32_t> to_chars(std::string_view s);
void push_chars_utf8(std::string& out, std::span<const char32_t> chars);
// Case folding of the comparing functions: one character to one character.
void fold_chars(std::vector<char32_t>& chars) noexcept;

// A count argument truncated and capped at 1,000,000,000 (the caller has
// rejected NaN and negative values).
inline std::size_t capped_count(double x) noexcept {
  return x >= kMaxCount ? static_cast<std::size_t>(kMaxCount) : static_cast<std::size_t>(x);
}

}  // namespace vorlane::functions::text
