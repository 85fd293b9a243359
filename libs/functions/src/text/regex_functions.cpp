// REGEXTEST, REGEXEXTRACT and REGEXREPLACE.
#include <vector>

#include "text/text_functions.hpp"
#include "text/text_regex.hpp"

namespace vorlane::functions::text {

using core::CellError;
using core::Value;

namespace {

const std::unexpected<CellError> kValueError{CellError::Value};
constexpr std::size_t kMaxExtractedMatches = 1'000'000;

// 0 case-sensitive, 1 case-insensitive.
FnExpected<bool> read_case_insensitive(std::span<const CallArg> args, std::size_t i) {
  if (i >= args.size()) return false;
  auto x = arg_integer(args, i);
  if (!x) return std::unexpected(x.error());
  if (*x != 0 && *x != 1) return kValueError;
  return *x == 1;
}

FnExpected<std::shared_ptr<const TextRegex>> read_regex(std::span<const CallArg> args, std::size_t pattern_at,
                                                        std::size_t case_at) {
  std::string storage;
  auto pattern = arg_text_view(args, pattern_at, storage);
  if (!pattern) return std::unexpected(pattern.error());
  auto ci = read_case_insensitive(args, case_at);
  if (!ci) return std::unexpected(ci.error());
  auto re = compile_text_regex(*pattern, *ci);
  if (!re) return kValueError;
  return re;
}

std::string_view view_of(const re2::StringPiece& p) { return p.data() ? std::string_view(p.data(), p.size()) : ""; }

}  // namespace

FnResult regextest(std::span<const CallArg> args) {
  std::string storage;
  auto s = arg_text_view(args, 0, storage);
  if (!s) return std::unexpected(s.error());
  if (args.size() < 2) return kValueError;
  auto re = read_regex(args, 1, 2);
  if (!re) return std::unexpected(re.error());
  return Value::boolean((*re)->test(*s));
}

FnResult regexextract(std::span<const CallArg> args) {
  std::string storage;
  auto s = arg_text_view(args, 0, storage);
  if (!s) return std::unexpected(s.error());
  if (args.size() < 2) return kValueError;
  std::int64_t mode = 0;
  if (args.size() > 2) {
    auto m = arg_integer(args, 2);
    if (!m) return std::unexpected(m.error());
    mode = *m;
  }
  auto re = read_regex(args, 1, 3);
  if (!re) return std::unexpected(re.error());
  const TextRegex& rx = **re;

  if (mode == 0) {
    re2::StringPiece whole[1];
    if (!rx.find(*s, 0, whole)) return std::unexpected(CellError::NA);
    return text_value(view_of(whole[0]));
  }
  if (mode == 1) {
    std::vector<Value> found;
    re2::StringPiece whole[1];
    rx.for_each_match(*s, whole, [&](std::span<const re2::StringPiece> caps) {
      found.push_back(text_value(view_of(caps[0])));
      return found.size() < kMaxExtractedMatches;
    });
    if (found.empty()) return std::unexpected(CellError::NA);
    std::uint64_t rows = found.size();
    return array_result(rows, 1, std::move(found));
  }
  if (mode == 2) {
    std::vector<re2::StringPiece> caps(static_cast<std::size_t>(rx.groups()) + 1);
    if (!rx.find(*s, 0, caps)) return std::unexpected(CellError::NA);
    if (caps.size() == 1) return text_value(view_of(caps[0]));
    std::vector<Value> groups;
    groups.reserve(caps.size() - 1);
    for (std::size_t g = 1; g < caps.size(); ++g) groups.push_back(text_value(view_of(caps[g])));
    std::uint64_t cols = groups.size();
    return array_result(1, cols, std::move(groups));
  }
  return kValueError;
}

FnResult regexreplace(std::span<const CallArg> args) {
  std::string storage, replacement_storage;
  auto s = arg_text_view(args, 0, storage);
  if (!s) return std::unexpected(s.error());
  if (args.size() < 3) return kValueError;
  auto replacement = arg_text_view(args, 2, replacement_storage);
  if (!replacement) return std::unexpected(replacement.error());
  std::string tmpl = rewrite_replacement(*replacement);
  std::int64_t occurrence = 0;
  if (args.size() > 3) {
    auto o = arg_integer(args, 3);
    if (!o) return std::unexpected(o.error());
    occurrence = *o;
  }
  auto re = read_regex(args, 1, 4);
  if (!re) return std::unexpected(re.error());
  const TextRegex& rx = **re;
  const std::size_t width = static_cast<std::size_t>(rx.groups()) + 1;
  std::vector<re2::StringPiece> caps(width);
  auto offset_of = [&](const re2::StringPiece& p) {
    return s->empty() ? std::size_t{0} : static_cast<std::size_t>(p.data() - s->data());
  };

  if (occurrence == 0) {
    std::string out;
    std::size_t done = 0;
    bool too_long = false;
    rx.for_each_match(*s, caps, [&](std::span<const re2::StringPiece> m) {
      std::size_t start = offset_of(m[0]);
      out.append(s->substr(done, start - done));
      rx.expand(out, tmpl, m);
      done = start + m[0].size();
      // Beyond this no result can be short enough; stop building it.
      too_long = out.size() >= kMaxBuildBytes;
      return !too_long;
    });
    if (too_long) return kValueError;
    out.append(s->substr(done));
    return text_value(out);
  }

  // The chosen match's captures: counted from the left, or from the right when negative.
  std::vector<re2::StringPiece> chosen;
  if (occurrence > 0) {
    std::int64_t seen = 0;
    rx.for_each_match(*s, caps, [&](std::span<const re2::StringPiece> m) {
      if (++seen < occurrence) return true;
      chosen.assign(m.begin(), m.end());
      return false;
    });
  } else {
    std::vector<re2::StringPiece> all;
    rx.for_each_match(*s, caps, [&](std::span<const re2::StringPiece> m) {
      all.insert(all.end(), m.begin(), m.end());
      return true;
    });
    auto count = static_cast<std::int64_t>(all.size() / width);
    if (count >= -occurrence) {
      auto at = static_cast<std::size_t>(count + occurrence) * width;
      chosen.assign(all.begin() + static_cast<std::ptrdiff_t>(at), all.begin() + static_cast<std::ptrdiff_t>(at + width));
    }
  }
  if (chosen.empty()) return same_text(args[0].value, *s);
  std::size_t start = offset_of(chosen[0]);
  std::string out(s->substr(0, start));
  rx.expand(out, tmpl, chosen);
  out.append(s->substr(start + chosen[0].size()));
  return text_value(out);
}

}  // namespace vorlane::functions::text
