// TEXTBEFORE, TEXTAFTER and TEXTSPLIT: cutting a text at one or more
// delimiters, the longest delimiter winning where several match.
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "text/text_functions.hpp"

namespace vorlane::functions::text {

using core::CellError;
using core::Value;

namespace {

const std::unexpected<CellError> kValueError{CellError::Value};

using Chars = std::vector<char32_t>;
struct Span {
  std::size_t start;
  std::size_t end;
};

// A delimiter argument: an array's elements row by row, or the one value.
FnExpected<std::vector<Chars>> delimiter_list(const Value& v) {
  std::vector<Chars> out;
  std::string storage;
  for (const Value& e : arg_values(v)) {
    auto t = text_of(e, storage);
    if (!t) return std::unexpected(t.error());
    out.push_back(to_chars(*t));
  }
  return out;
}

bool has_nonempty(const std::vector<Chars>& delims) {
  return std::any_of(delims.begin(), delims.end(), [](const Chars& d) { return !d.empty(); });
}

// Left-to-right, non-overlapping matches; at each position the longest
// delimiter that matches wins. Both sides are already folded when asked.
std::vector<Span> find_delimiters(const Chars& text, const std::vector<Chars>& delims) {
  std::vector<const Chars*> live;
  for (const Chars& d : delims)
    if (!d.empty()) live.push_back(&d);
  std::vector<Span> spans;
  const std::size_t n = text.size();
  if (live.empty()) {
    spans.reserve(n + 1);
    for (std::size_t i = 0; i <= n; ++i) spans.push_back({i, i});
    return spans;
  }
  // Longest first, so the first that matches is the one taken.
  std::stable_sort(live.begin(), live.end(), [](const Chars* a, const Chars* b) { return a->size() > b->size(); });
  std::size_t i = 0;
  while (i < n) {
    const Chars* hit = nullptr;
    for (const Chars* d : live) {
      if (i + d->size() <= n && std::equal(d->begin(), d->end(), text.begin() + static_cast<std::ptrdiff_t>(i))) {
        hit = d;
        break;
      }
    }
    if (!hit) {
      ++i;
      continue;
    }
    spans.push_back({i, i + hit->size()});
    i += hit->size();
  }
  return spans;
}

std::vector<Chars> fold_all(std::vector<Chars> delims) {
  for (Chars& d : delims) fold_chars(d);
  return delims;
}

// The pieces between the delimiters (cut from `text`, which is not folded).
std::vector<std::pair<std::size_t, std::size_t>> split_at_delimiters(const Chars& text, const Chars& folded,
                                                                     const std::vector<Chars>& delims) {
  std::vector<std::pair<std::size_t, std::size_t>> pieces;
  if (!has_nonempty(delims)) {
    pieces.emplace_back(0, text.size());
    return pieces;
  }
  std::size_t from = 0;
  for (const Span& s : find_delimiters(folded, delims)) {
    pieces.emplace_back(from, s.start);
    from = s.end;
  }
  pieces.emplace_back(from, text.size());
  return pieces;
}

std::string utf8_of(const Chars& chars, std::size_t from, std::size_t to) {
  std::string out;
  push_chars_utf8(out, std::span<const char32_t>(chars.data() + from, to - from));
  return out;
}

FnResult text_before_after(std::span<const CallArg> args, bool before) {
  std::string storage;
  auto s = arg_text_view(args, 0, storage);
  if (!s) return std::unexpected(s.error());
  if (args.size() < 2) return kValueError;
  auto delims = delimiter_list(args[1].value);
  if (!delims) return std::unexpected(delims.error());
  std::int64_t instance = 1, mode = 0;
  if (args.size() > 2) {
    auto x = arg_integer(args, 2);
    if (!x) return std::unexpected(x.error());
    instance = *x;
  }
  if (args.size() > 3) {
    auto x = arg_integer(args, 3);
    if (!x) return std::unexpected(x.error());
    mode = *x;
  }
  bool match_end = false;
  if (args.size() > 4) {
    auto x = core::value_to_bool(arg_scalar(args, 4));
    if (!x) return std::unexpected(x.error());
    match_end = *x;
  }
  if ((mode != 0 && mode != 1) || instance == 0) return kValueError;

  Chars text = to_chars(*s);
  const std::size_t n = text.size();
  if (static_cast<std::uint64_t>(std::llabs(instance)) > std::max<std::size_t>(n, 1)) return kValueError;

  std::vector<Span> spans;
  if (mode == 1) {
    Chars folded = text;
    fold_chars(folded);
    spans = find_delimiters(folded, fold_all(std::move(*delims)));
  } else {
    spans = find_delimiters(text, *delims);
  }
  if (match_end) {
    if (instance > 0 && (spans.empty() || spans.back().start != n)) spans.push_back({n, n});
    if (instance < 0 && (spans.empty() || spans.front().start != 0)) spans.insert(spans.begin(), Span{0, 0});
  }
  const auto count = static_cast<std::int64_t>(spans.size());
  std::int64_t chosen = instance > 0 ? instance - 1 : count + instance;
  if (chosen < 0 || chosen >= count) {
    if (args.size() < 6) return std::unexpected(CellError::NA);
    return scalar_of(args[5].value);
  }
  const Span& sp = spans[static_cast<std::size_t>(chosen)];
  return before ? text_value(utf8_of(text, 0, sp.start)) : text_value(utf8_of(text, sp.end, n));
}

}  // namespace

FnResult textbefore(std::span<const CallArg> args) { return text_before_after(args, true); }
FnResult textafter(std::span<const CallArg> args) { return text_before_after(args, false); }

FnResult textsplit(std::span<const CallArg> args) {
  std::string storage;
  auto s = arg_text_view(args, 0, storage);
  if (!s) return std::unexpected(s.error());
  std::vector<Chars> cols, rows;
  if (present(args, 1)) {
    auto d = delimiter_list(args[1].value);
    if (!d) return std::unexpected(d.error());
    cols = std::move(*d);
  }
  if (present(args, 2)) {
    auto d = delimiter_list(args[2].value);
    if (!d) return std::unexpected(d.error());
    rows = std::move(*d);
  }
  if (!has_nonempty(cols) && !has_nonempty(rows)) return kValueError;
  bool ignore_empty = false;
  if (args.size() > 3) {
    auto x = core::value_to_bool(arg_scalar(args, 3));
    if (!x) return std::unexpected(x.error());
    ignore_empty = *x;
  }
  std::int64_t mode = 0;
  if (args.size() > 4) {
    auto x = arg_integer(args, 4);
    if (!x) return std::unexpected(x.error());
    mode = *x;
  }
  if (mode != 0 && mode != 1) return kValueError;
  Value pad = present(args, 5) ? scalar_of(args[5].value) : Value::error(CellError::NA);

  Chars text = to_chars(*s);
  Chars folded = text;
  if (mode == 1) {
    fold_chars(folded);
    cols = fold_all(std::move(cols));
    rows = fold_all(std::move(rows));
  }
  std::vector<std::vector<std::pair<std::size_t, std::size_t>>> kept;
  for (auto [rb, re] : split_at_delimiters(text, folded, rows)) {
    if (ignore_empty && rb == re) continue;
    Chars piece(text.begin() + static_cast<std::ptrdiff_t>(rb), text.begin() + static_cast<std::ptrdiff_t>(re));
    Chars piece_folded(folded.begin() + static_cast<std::ptrdiff_t>(rb),
                       folded.begin() + static_cast<std::ptrdiff_t>(re));
    auto cells = split_at_delimiters(piece, piece_folded, cols);
    for (auto& c : cells) c = {c.first + rb, c.second + rb};
    if (ignore_empty) {
      std::erase_if(cells, [](const auto& c) { return c.first == c.second; });
      if (cells.empty()) continue;
    }
    kept.push_back(std::move(cells));
  }
  std::uint64_t r = kept.size(), c = 1;
  for (const auto& row : kept) c = std::max<std::uint64_t>(c, row.size());
  if (r == 0) return std::unexpected(CellError::Calc);
  if (r * c > kMaxResultCells) return std::unexpected(CellError::Num);
  std::vector<Value> values;
  values.reserve(r * c);
  for (const auto& row : kept) {
    for (auto [b, e] : row) values.push_back(text_value(utf8_of(text, b, e)));
    for (std::size_t k = row.size(); k < c; ++k) values.push_back(pad);
  }
  return array_result(r, c, std::move(values));
}

}  // namespace vorlane::functions::text
