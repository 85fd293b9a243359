#pragma once
// The implementations of the text category, one family per source file; the
// table in table_text.cpp wires them to names.
#include "text/text_common.hpp"

namespace vorlane::functions::text {

// Joining and repeating.
FnResult concatenate(std::span<const CallArg> args);
FnResult concat(std::span<const CallArg> args);
FnResult textjoin(std::span<const CallArg> args);
FnResult rept(std::span<const CallArg> args);

// Positions, extraction and substitution.
FnResult len(std::span<const CallArg> args);
FnResult left(std::span<const CallArg> args);
FnResult right(std::span<const CallArg> args);
FnResult mid(std::span<const CallArg> args);
FnResult replace(std::span<const CallArg> args);
FnResult find(std::span<const CallArg> args);
FnResult search(std::span<const CallArg> args);
FnResult substitute(std::span<const CallArg> args);
FnResult exact(std::span<const CallArg> args);

// Delimiters.
FnResult textbefore(std::span<const CallArg> args);
FnResult textafter(std::span<const CallArg> args);
FnResult textsplit(std::span<const CallArg> args);

// Case, cleaning and character codes.
FnResult lower(std::span<const CallArg> args);
FnResult upper(std::span<const CallArg> args);
FnResult proper(std::span<const CallArg> args);
FnResult trim(std::span<const CallArg> args);
FnResult clean(std::span<const CallArg> args);
FnResult char_of_code(std::span<const CallArg> args);
FnResult code(std::span<const CallArg> args);
FnResult unichar(std::span<const CallArg> args);
FnResult unicode(std::span<const CallArg> args);
FnResult t(std::span<const CallArg> args);
FnResult unchanged_text(std::span<const CallArg> args);  // ASC, DBCS, JIS, PHONETIC

// Number and value conversions (VALUE and NUMBERVALUE read the date system).
core::Value value(std::span<const CallArg> args, FunctionContext& ctx);
core::Value numbervalue(std::span<const CallArg> args, FunctionContext& ctx);
FnResult fixed(std::span<const CallArg> args);
FnResult dollar(std::span<const CallArg> args);
FnResult valuetotext(std::span<const CallArg> args);
FnResult arraytotext(std::span<const CallArg> args);
// x >= 0 in plain decimals with max(d, 0) digits after the point, optionally grouped by thousands.
std::string format_fixed(double x, std::int64_t d, bool grouping);

// Thai words.
FnResult bahttext(std::span<const CallArg> args);

// Regular expressions.
FnResult regextest(std::span<const CallArg> args);
FnResult regexextract(std::span<const CallArg> args);
FnResult regexreplace(std::span<const CallArg> args);

}  // namespace vorlane::functions::text
