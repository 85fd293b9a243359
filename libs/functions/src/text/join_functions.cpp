// CONCATENATE, CONCAT, TEXTJOIN and REPT.
#include <cmath>

#include "text/text_functions.hpp"

namespace vorlane::functions::text {

using core::CellError;
using core::Value;

namespace {
const std::unexpected<CellError> kValueError{CellError::Value};
}  // namespace

FnResult concatenate(std::span<const CallArg> args) {
  std::string out, storage;
  for (const CallArg& a : args) {
    auto t = text_of(a.value, storage);
    if (!t) return std::unexpected(t.error());
    out += *t;
    // Later arguments are not read once the text is hopelessly long.
    if (out.size() >= kMaxBuildBytes) return kValueError;
  }
  return text_value(out);
}

FnResult concat(std::span<const CallArg> args) {
  std::string out, storage;
  for (const CallArg& a : args) {
    for (const Value& e : arg_values(a.value)) {
      auto t = text_of(e, storage);
      if (!t) return std::unexpected(t.error());
      out += *t;
      if (out.size() >= kMaxBuildBytes) return kValueError;
    }
  }
  return text_value(out);
}

FnResult textjoin(std::span<const CallArg> args) {
  std::vector<std::string> delimiters;
  std::string storage;
  for (const Value& e : arg_values(args[0].value)) {
    auto t = text_of(e, storage);
    if (!t) return std::unexpected(t.error());
    delimiters.emplace_back(*t);
  }
  if (delimiters.empty()) delimiters.emplace_back();
  auto ignore_empty = core::value_to_bool(arg_scalar(args, 1));
  if (!ignore_empty) return std::unexpected(ignore_empty.error());
  // Every item is checked for errors before anything is joined.
  for (std::size_t i = 2; i < args.size(); ++i)
    for (const Value& e : arg_values(args[i].value))
      if (const Value& s = scalar_of(e); s.is_error()) return std::unexpected(s.as_error());

  std::string out;
  std::size_t joined = 0;
  for (std::size_t i = 2; i < args.size(); ++i) {
    for (const Value& e : arg_values(args[i].value)) {
      auto t = text_of(e, storage);
      if (!t) return std::unexpected(t.error());
      if (t->empty() && *ignore_empty) continue;
      if (joined > 0) {
        out += delimiters[(joined - 1) % delimiters.size()];
        if (out.size() >= kMaxBuildBytes) return kValueError;
      }
      if (out.size() >= kMaxBuildBytes) return kValueError;
      out += *t;
      ++joined;
    }
  }
  if (out.size() >= kMaxBuildBytes) return kValueError;
  return text_value(out);
}

FnResult rept(std::span<const CallArg> args) {
  std::string storage;
  auto t = arg_text_view(args, 0, storage);
  if (!t) return std::unexpected(t.error());
  auto n = arg_count(args, 1);
  if (!n) return std::unexpected(n.error());
  if (std::isnan(*n) || *n < 0) return kValueError;
  // An empty text repeats to nothing however large the count.
  if (t->empty()) return text_value("");
  double times = std::trunc(*n);
  if (static_cast<double>(char_count(*t)) * times > static_cast<double>(kMaxTextChars)) return kValueError;
  auto count = static_cast<std::size_t>(times);
  std::string out;
  out.reserve(t->size() * count);
  for (std::size_t i = 0; i < count; ++i) out += *t;
  return text_value(out);
}

}  // namespace vorlane::functions::text
