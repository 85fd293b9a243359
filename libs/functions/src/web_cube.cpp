// HYPERLINK, ENCODEURL, and the web functions that have no service to reach.
#include <string>

#include "information_internal.hpp"

namespace vorlane::functions::info_impl {

using core::CellError;
using core::Value;

Value hyperlink(std::span<const CallArg> args, FunctionContext&) {
  // The cell shows the friendly name when one is given, else the link itself.
  if (args.size() >= 2 && !(args[1].value.is_empty() && !args[1].from_reference)) {
    const Value& name = args[1].value;
    if (name.is_empty()) return Value::number(0);
    if (name.is_array()) {
      const Value first = core::value_top_left_clone(name);
      return first.is_empty() ? Value::number(0) : result_to_value(first);
    }
    return result_to_value(name);
  }
  return result_to_value(core::value_top_left_clone(args[0].value));
}

Value encodeurl(std::span<const CallArg> args, FunctionContext&) {
  auto text = arg_text(args, 0);
  if (!text) return result_to_value(text.error());
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text->size());
  for (unsigned char b : *text) {
    bool keep = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' ||
                b == '.' || b == '_' || b == '~';
    if (keep) {
      out.push_back(static_cast<char>(b));
    } else {
      out.push_back('%');
      out.push_back(kHex[b >> 4]);
      out.push_back(kHex[b & 15]);
    }
  }
  return result_to_value(Value::text(std::string_view(out)));
}

Value webservice(std::span<const CallArg>, FunctionContext&) { return Value::error(CellError::Value); }

}  // namespace vorlane::functions::info_impl
