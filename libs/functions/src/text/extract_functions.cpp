// LEN, LEFT, RIGHT, MID, REPLACE, FIND, SEARCH, SUBSTITUTE and EXACT (and their
// byte twins, which count characters the same way). Positions are characters.
#include <cmath>

#include "text/text_functions.hpp"
#include "vorlane/functions/criteria.hpp"

namespace vorlane::functions::text {

using core::CellError;
using core::Value;

namespace {

const std::unexpected<CellError> kValueError{CellError::Value};

// A character count: NaN and negative values are refused.
FnExpected<std::size_t> read_count(std::span<const CallArg> args, std::size_t i) {
  auto n = arg_count(args, i);
  if (!n) return std::unexpected(n.error());
  if (std::isnan(*n) || *n < 0) return kValueError;
  return capped_count(*n);
}

// A 1-based start position as a 0-based index: NaN and values below 1 are refused.
FnExpected<std::size_t> read_start(std::span<const CallArg> args, std::size_t i) {
  auto s = arg_count(args, i);
  if (!s) return std::unexpected(s.error());
  if (std::isnan(*s) || *s < 1) return kValueError;
  if (*s > kMaxCount) return static_cast<std::size_t>(kMaxCount) - 1;
  return static_cast<std::size_t>(*s) - 1;
}

}  // namespace

FnResult len(std::span<const CallArg> args) {
  std::string storage;
  auto s = arg_text_view(args, 0, storage);
  if (!s) return std::unexpected(s.error());
  return Value::number(static_cast<double>(char_count(*s)));
}

FnResult left(std::span<const CallArg> args) {
  std::string storage;
  auto s = arg_text_view(args, 0, storage);
  if (!s) return std::unexpected(s.error());
  std::size_t n = 1;
  if (args.size() > 1) {
    auto c = read_count(args, 1);
    if (!c) return std::unexpected(c.error());
    n = *c;
  }
  return same_text(args[0].value, s->substr(0, char_offset(*s, n)));
}

FnResult right(std::span<const CallArg> args) {
  std::string storage;
  auto s = arg_text_view(args, 0, storage);
  if (!s) return std::unexpected(s.error());
  std::size_t n = 1;
  if (args.size() > 1) {
    auto c = read_count(args, 1);
    if (!c) return std::unexpected(c.error());
    n = *c;
  }
  std::size_t total = char_count(*s);
  if (n >= total) return same_text(args[0].value, *s);
  return text_value(s->substr(char_offset(*s, total - n)));
}

FnResult mid(std::span<const CallArg> args) {
  std::string storage;
  auto s = arg_text_view(args, 0, storage);
  if (!s) return std::unexpected(s.error());
  auto start = read_start(args, 1);
  if (!start) return std::unexpected(start.error());
  auto n = read_count(args, 2);
  if (!n) return std::unexpected(n.error());
  std::string_view rest = s->substr(char_offset(*s, *start));
  return same_text(args[0].value, rest.substr(0, char_offset(rest, *n)));
}

FnResult replace(std::span<const CallArg> args) {
  std::string storage, new_storage;
  auto s = arg_text_view(args, 0, storage);
  if (!s) return std::unexpected(s.error());
  auto start = read_start(args, 1);
  if (!start) return std::unexpected(start.error());
  auto n = read_count(args, 2);
  if (!n) return std::unexpected(n.error());
  auto with = arg_text_view(args, 3, new_storage);
  if (!with) return std::unexpected(with.error());
  std::size_t b = char_offset(*s, *start);
  std::string_view rest = s->substr(b);
  std::size_t e = b + char_offset(rest, *n);
  std::string out;
  out.reserve(b + with->size() + (s->size() - e));
  out.append(s->substr(0, b)).append(*with).append(s->substr(e));
  return text_value(out);
}

namespace {

FnResult find_text_position(std::span<const CallArg> args, bool wildcard) {
  std::string find_storage, within_storage;
  auto needle = arg_text_view(args, 0, find_storage);
  if (!needle) return std::unexpected(needle.error());
  if (args.size() < 2) return kValueError;
  auto within = arg_text_view(args, 1, within_storage);
  if (!within) return std::unexpected(within.error());
  double start = 1;
  if (args.size() > 2) {
    auto s = arg_count(args, 2);
    if (!s) return std::unexpected(s.error());
    start = *s;
  }
  std::size_t total = char_count(*within);
  // Compared before truncation: 3.5 is beyond a text of three characters.
  if (std::isnan(start) || start < 1 || start > static_cast<double>(std::max<std::size_t>(total, 1)))
    return kValueError;
  if (needle->empty()) return Value::number(std::trunc(start));
  auto k = static_cast<std::size_t>(start) - 1;
  if (wildcard) {
    auto at = wildcard_search(*needle, *within, k);
    if (!at) return kValueError;
    return Value::number(static_cast<double>(*at + 1));
  }
  std::size_t from = char_offset(*within, k);
  std::size_t at = within->find(*needle, from);
  if (at == std::string_view::npos) return kValueError;
  return Value::number(static_cast<double>(k + char_count(within->substr(from, at - from)) + 1));
}

}  // namespace

FnResult find(std::span<const CallArg> args) { return find_text_position(args, false); }
FnResult search(std::span<const CallArg> args) { return find_text_position(args, true); }

FnResult substitute(std::span<const CallArg> args) {
  std::string storage, old_storage, new_storage;
  auto s = arg_text_view(args, 0, storage);
  if (!s) return std::unexpected(s.error());
  auto old_text = arg_text_view(args, 1, old_storage);
  if (!old_text) return std::unexpected(old_text.error());
  if (args.size() < 3) return kValueError;
  auto new_text = arg_text_view(args, 2, new_storage);
  if (!new_text) return std::unexpected(new_text.error());
  if (old_text->empty()) return same_text(args[0].value, *s);

  if (present(args, 3)) {
    auto k = arg_count(args, 3);
    if (!k) return std::unexpected(k.error());
    if (std::isnan(*k) || *k < 1) return kValueError;
    // No text holds more occurrences than bytes, so a cap changes nothing.
    std::size_t wanted = capped_count(*k);
    std::size_t pos = 0, seen = 0;
    while ((pos = s->find(*old_text, pos)) != std::string_view::npos) {
      if (++seen == wanted) {
        std::string out;
        out.reserve(s->size() + new_text->size());
        out.append(s->substr(0, pos)).append(*new_text).append(s->substr(pos + old_text->size()));
        return text_value(out);
      }
      pos += old_text->size();
    }
    return same_text(args[0].value, *s);
  }

  std::size_t occurrences = 0;
  for (std::size_t pos = 0; (pos = s->find(*old_text, pos)) != std::string_view::npos; pos += old_text->size())
    ++occurrences;
  if (occurrences == 0) return same_text(args[0].value, *s);
  if (new_text->size() > old_text->size()) {
    double bytes = static_cast<double>(s->size()) +
                   static_cast<double>(occurrences) * static_cast<double>(new_text->size() - old_text->size());
    if (bytes >= static_cast<double>(kMaxBuildBytes)) return kValueError;
  }
  std::string out;
  out.reserve(s->size() + occurrences * new_text->size());
  std::size_t done = 0;
  for (std::size_t pos = 0; (pos = s->find(*old_text, pos)) != std::string_view::npos; pos += old_text->size()) {
    out.append(s->substr(done, pos - done)).append(*new_text);
    done = pos + old_text->size();
  }
  out.append(s->substr(done));
  return text_value(out);
}

FnResult exact(std::span<const CallArg> args) {
  std::string a_storage, b_storage;
  auto a = arg_text_view(args, 0, a_storage);
  if (!a) return std::unexpected(a.error());
  auto b = arg_text_view(args, 1, b_storage);
  if (!b) return std::unexpected(b.error());
  return Value::boolean(*a == *b);
}

}  // namespace vorlane::functions::text
