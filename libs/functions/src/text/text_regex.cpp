#include "text/text_regex.hpp"

#include <algorithm>
#include <list>
#include <mutex>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

#include "vorlane/core/numtext.hpp"
#include "vorlane/core/utf8.hpp"

namespace vorlane::functions::text {

namespace utf8 = core::utf8;

namespace {

// ---------------------------------------------------------------- Unicode classes

std::string ranges_text(const std::vector<utf8::CodePointRange>& ranges) {
  std::string out;
  for (const auto& r : ranges) {
    out += fmt::format("\\x{{{:X}}}", static_cast<unsigned>(r.first));
    if (r.last != r.first) out += fmt::format("-\\x{{{:X}}}", static_cast<unsigned>(r.last));
  }
  return out;
}

// RE2's \d, \s and \w are ASCII-only; these are their Unicode forms, as class
// members (without brackets) and as whole classes.
struct UnicodeClasses {
  std::string space_items, non_space_items, word_items, non_word_items;
  std::string space, non_space, word, non_word;
  UnicodeClasses() {
    space_items = ranges_text(utf8::char_set_ranges(utf8::CharSet::WhiteSpace, false));
    non_space_items = ranges_text(utf8::char_set_ranges(utf8::CharSet::WhiteSpace, true));
    // Words by general category plus the few Alphabetic characters no category covers.
    word_items = "\\p{L}\\p{M}\\p{Nd}\\p{Pc}\\p{Nl}" +
                 ranges_text(utf8::char_set_ranges(utf8::CharSet::WordBeyondCategories, false));
    non_word_items = ranges_text(utf8::char_set_ranges(utf8::CharSet::Word, true));
    space = "[" + space_items + "]";
    non_space = "[^" + space_items + "]";
    word = "[" + word_items + "]";
    non_word = "[^" + word_items + "]";
  }
};

const UnicodeClasses& unicode_classes() {
  static const UnicodeClasses classes;
  return classes;
}

// ---------------------------------------------------------------- nesting depth

// Depth of the pattern's syntax tree: groups, repetitions, bracket classes,
// concatenations of several items and alternations each add a level.
class DepthCounter {
 public:
  DepthCounter() { frames_.emplace_back(); }
  void item(int depth) {
    Frame& f = frames_.back();
    commit(f);
    f.pending = depth;
  }
  void repeat() {
    if (frames_.back().pending >= 0) ++frames_.back().pending;
  }
  void alternate() {
    end_branch(frames_.back());
    frames_.back().alt = true;
  }
  void open() { frames_.emplace_back(); }
  void close() {
    if (frames_.size() < 2) return;  // unbalanced; the engine refuses it
    int content = finish(frames_.back());
    frames_.pop_back();
    item(1 + content);
  }
  int total() {
    while (frames_.size() > 1) close();
    return finish(frames_.back());
  }

 private:
  struct Frame {
    int best = 0, cur_max = 0, cur_items = 0, pending = -1;
    bool alt = false;
  };
  std::vector<Frame> frames_;

  static void commit(Frame& f) {
    if (f.pending < 0) return;
    f.cur_max = std::max(f.cur_max, f.pending);
    ++f.cur_items;
    f.pending = -1;
  }
  static void end_branch(Frame& f) {
    commit(f);
    f.best = std::max(f.best, f.cur_items > 1 ? 1 + f.cur_max : f.cur_max);
    f.cur_max = f.cur_items = 0;
  }
  static int finish(Frame& f) {
    end_branch(f);
    return f.alt ? 1 + f.best : f.best;
  }
};

// ---------------------------------------------------------------- translation

std::size_t char_end(std::string_view s, std::size_t i) {
  std::size_t j = i;
  utf8::decode(s, j);
  return j;
}

// An escape that carries a braced argument: \x{...}, \p{...}, \P{...}; or
// the one-letter forms \pL. Returns the end of the escape.
std::size_t escape_end(std::string_view p, std::size_t i) {
  // p[i] is the backslash; p[i + 1] exists.
  char c = p[i + 1];
  if ((c == 'x' || c == 'p' || c == 'P') && i + 2 < p.size()) {
    if (p[i + 2] == '{') {
      std::size_t close = p.find('}', i + 3);
      return close == std::string_view::npos ? p.size() : close + 1;
    }
    if (c == 'x') return std::min(p.size(), i + 4);
    return char_end(p, i + 2);
  }
  return char_end(p, i + 1);
}

// A "{n}", "{n,}" or "{n,m}" repetition starting at i; its end, or 0.
std::size_t repetition_end(std::string_view p, std::size_t i) {
  std::size_t j = i + 1;
  std::size_t digits = 0;
  while (j < p.size() && utf8::is_ascii_digit(p[j])) ++j, ++digits;
  if (digits == 0) return 0;
  if (j < p.size() && p[j] == ',') {
    ++j;
    while (j < p.size() && utf8::is_ascii_digit(p[j])) ++j;
  }
  return j < p.size() && p[j] == '}' ? j + 1 : 0;
}

// Copies a bracket class starting at p[i] == '[', translating Perl classes
// inside it. Returns the end and the number of members.
std::size_t translate_class(std::string_view p, std::size_t i, std::string& out, int& members) {
  const UnicodeClasses& uc = unicode_classes();
  out.push_back('[');
  ++i;
  if (i < p.size() && p[i] == '^') {
    out.push_back('^');
    ++i;
  }
  bool first = true;
  members = 0;
  while (i < p.size()) {
    char c = p[i];
    if (c == ']' && !first) {
      out.push_back(']');
      return i + 1;
    }
    first = false;
    if (c == '[' && i + 1 < p.size() && p[i + 1] == ':') {
      std::size_t close = p.find(":]", i + 2);
      std::size_t end = close == std::string_view::npos ? i + 1 : close + 2;
      out.append(p.substr(i, end - i));
      ++members;
      i = end;
      continue;
    }
    if (c == '\\' && i + 1 < p.size()) {
      switch (p[i + 1]) {
        case 'd': out += "\\p{Nd}"; break;
        case 'D': out += "\\P{Nd}"; break;
        case 's': out += uc.space_items; break;
        case 'S': out += uc.non_space_items; break;
        case 'w': out += uc.word_items; break;
        case 'W': out += uc.non_word_items; break;
        default: {
          std::size_t end = escape_end(p, i);
          out.append(p.substr(i, end - i));
          ++members;
          i = end;
          continue;
        }
      }
      ++members;
      i += 2;
      continue;
    }
    // "a-z" is one member: the "-" between two members joins them.
    if (c == '-' && members > 0 && i + 1 < p.size() && p[i + 1] != ']') {
      out.push_back('-');
      ++i;
      if (p[i] == '\\' && i + 1 < p.size()) {
        std::size_t end = escape_end(p, i);
        out.append(p.substr(i, end - i));
        i = end;
      } else {
        std::size_t end = char_end(p, i);
        out.append(p.substr(i, end - i));
        i = end;
      }
      continue;
    }
    std::size_t end = char_end(p, i);
    out.append(p.substr(i, end - i));
    ++members;
    i = end;
  }
  return i;  // unterminated: the engine refuses it
}

}  // namespace

std::optional<std::string> translate_pattern(std::string_view p) {
  const UnicodeClasses& uc = unicode_classes();
  std::string out;
  out.reserve(p.size() + 16);
  DepthCounter depth;
  std::size_t i = 0;
  while (i < p.size()) {
    char c = p[i];
    switch (c) {
      case '\\': {
        if (i + 1 >= p.size()) {
          out.push_back(c);
          ++i;
          break;
        }
        char e = p[i + 1];
        const std::string* cls = nullptr;
        switch (e) {
          case 'd': out += "\\p{Nd}"; break;
          case 'D': out += "\\P{Nd}"; break;
          case 's': cls = &uc.space; break;
          case 'S': cls = &uc.non_space; break;
          case 'w': cls = &uc.word; break;
          case 'W': cls = &uc.non_word; break;
          case 'Q': {
            // Quoted literal text runs to "\E" untouched.
            std::size_t close = p.find("\\E", i + 2);
            std::size_t end = close == std::string_view::npos ? p.size() : close + 2;
            out.append(p.substr(i, end - i));
            depth.item(close == i + 2 ? 0 : 1);
            i = end;
            continue;
          }
          case 'C': return std::nullopt;  // one byte: it would cut characters apart
          default: {
            std::size_t end = escape_end(p, i);
            out.append(p.substr(i, end - i));
            depth.item(0);
            i = end;
            continue;
          }
        }
        if (cls) out += *cls;
        depth.item(0);
        i += 2;
        break;
      }
      case '[': {
        int members = 0;
        i = translate_class(p, i, out, members);
        depth.item(members > 1 ? 2 : 1);
        break;
      }
      case '(': {
        std::string_view rest = p.substr(i);
        if (!rest.starts_with("(?")) {
          out.push_back('(');
          ++i;
          depth.open();
          break;
        }
        std::size_t name_at = rest.starts_with("(?P<") ? 4 : (rest.starts_with("(?<") ? 3 : 0);
        if (name_at == 3 && rest.size() > 3 && (rest[3] == '=' || rest[3] == '!')) name_at = 0;  // look-behind
        if (name_at > 0) {
          // A named group; RE2 spells it "(?P<name>".
          std::size_t close = rest.find('>', name_at);
          std::size_t end = close == std::string_view::npos ? rest.size() : close + 1;
          out += "(?P<";
          out.append(rest.substr(name_at, end - name_at));
          i += end;
          depth.open();
          break;
        }
        std::size_t j = 2;
        while (j < rest.size() && (utf8::is_ascii_alpha(rest[j]) || rest[j] == '-')) ++j;
        if (j < rest.size() && rest[j] == ')') {
          // Flags alone, "(?i)", set flags for what follows and open nothing.
          out.append(rest.substr(0, j + 1));
          depth.item(0);
          i += j + 1;
          break;
        }
        // "(?i:" opens a group with flags; anything else the engine judges.
        std::size_t end = j < rest.size() && rest[j] == ':' ? j + 1 : 2;
        out.append(rest.substr(0, end));
        i += end;
        depth.open();
        break;
      }
      case ')':
        out.push_back(')');
        ++i;
        depth.close();
        break;
      case '|':
        out.push_back('|');
        ++i;
        depth.alternate();
        break;
      case '*':
      case '+':
      case '?':
        out.push_back(c);
        ++i;
        if (i < p.size() && p[i] == '?') out.push_back(p[i++]);  // lazy
        depth.repeat();
        break;
      case '{': {
        std::size_t end = repetition_end(p, i);
        if (end == 0) {
          out.push_back('{');
          ++i;
          depth.item(0);
          break;
        }
        out.append(p.substr(i, end - i));
        i = end;
        if (i < p.size() && p[i] == '?') out.push_back(p[i++]);
        depth.repeat();
        break;
      }
      default: {
        std::size_t end = char_end(p, i);
        out.append(p.substr(i, end - i));
        depth.item(0);
        i = end;
        break;
      }
    }
  }
  if (depth.total() > kMaxPatternNesting) return std::nullopt;
  return out;
}

// ---------------------------------------------------------------- matching

namespace {

re2::RE2::Options regex_options(bool case_insensitive) {
  re2::RE2::Options o;
  o.set_log_errors(false);
  o.set_case_sensitive(!case_insensitive);
  // RE2 gives two thirds of this budget to the compiled program (4 MiB) and
  // the rest to its lazily built matching automata.
  o.set_max_mem(int64_t{6} << 20);
  return o;
}

// RE2 cannot tell an unmatched group from an empty one in a null text.
constexpr char kNoText[] = "";
re2::StringPiece piece_of(std::string_view s) {
  return s.data() ? re2::StringPiece(s.data(), s.size()) : re2::StringPiece(kNoText, 0);
}

}  // namespace

TextRegex::TextRegex(const std::string& translated, bool case_insensitive)
    : re_(translated, regex_options(case_insensitive)) {}

bool TextRegex::test(std::string_view text) const {
  return re_.Match(piece_of(text), 0, text.size(), re2::RE2::UNANCHORED, nullptr, 0);
}

bool TextRegex::find(std::string_view text, std::size_t from, std::span<re2::StringPiece> caps) const {
  return re_.Match(piece_of(text), from, text.size(), re2::RE2::UNANCHORED, caps.data(), static_cast<int>(caps.size()));
}

void TextRegex::for_each_match(std::string_view text, std::span<re2::StringPiece> caps,
                               const std::function<bool(std::span<const re2::StringPiece>)>& visit) const {
  re2::StringPiece subject = piece_of(text);
  const std::size_t n = text.size();
  std::size_t pos = 0;
  std::size_t last_end = std::string_view::npos;
  while (pos <= n) {
    if (!re_.Match(subject, pos, n, re2::RE2::UNANCHORED, caps.data(), static_cast<int>(caps.size()))) return;
    auto start = static_cast<std::size_t>(caps[0].data() - subject.data());
    std::size_t end = start + caps[0].size();
    if (start == end) {
      bool adjacent = end == last_end;
      if (!adjacent && !visit(caps)) return;
      if (end >= n) return;
      pos = char_end(text, end);
      if (!adjacent) last_end = end;
      continue;
    }
    if (!visit(caps)) return;
    last_end = end;
    pos = end;
  }
}

const re2::StringPiece* TextRegex::group(std::string_view name, std::span<const re2::StringPiece> caps) const {
  std::size_t index;
  if (auto number = core::numtext::parse_u64(name); number && !name.empty() && utf8::is_ascii_digit(name[0])) {
    if (*number >= caps.size()) return nullptr;
    index = static_cast<std::size_t>(*number);
  } else {
    const auto& named = re_.NamedCapturingGroups();
    auto it = named.find(std::string(name));
    if (it == named.end() || static_cast<std::size_t>(it->second) >= caps.size()) return nullptr;
    index = static_cast<std::size_t>(it->second);
  }
  return caps[index].data() ? &caps[index] : nullptr;
}

void TextRegex::expand(std::string& out, std::string_view tmpl, std::span<const re2::StringPiece> caps) const {
  auto name_char = [](char c) { return utf8::is_ascii_alpha(c) || utf8::is_ascii_digit(c) || c == '_'; };
  std::size_t i = 0;
  while (i < tmpl.size()) {
    std::size_t dollar = tmpl.find('$', i);
    if (dollar == std::string_view::npos) {
      out.append(tmpl.substr(i));
      return;
    }
    out.append(tmpl.substr(i, dollar - i));
    i = dollar + 1;
    if (i < tmpl.size() && tmpl[i] == '$') {
      out.push_back('$');
      ++i;
      continue;
    }
    std::string_view name;
    if (i < tmpl.size() && tmpl[i] == '{') {
      std::size_t close = tmpl.find('}', i + 1);
      if (close == std::string_view::npos) {
        out.push_back('$');
        continue;
      }
      name = tmpl.substr(i + 1, close - i - 1);
      i = close + 1;
    } else {
      std::size_t j = i;
      while (j < tmpl.size() && name_char(tmpl[j])) ++j;
      if (j == i) {
        out.push_back('$');
        continue;
      }
      name = tmpl.substr(i, j - i);
      i = j;
    }
    if (const re2::StringPiece* g = group(name, caps)) out.append(g->data(), g->size());
  }
}

std::string rewrite_replacement(std::string_view r) {
  std::string out;
  out.reserve(r.size() + 8);
  std::size_t i = 0;
  while (i < r.size()) {
    if (r[i] != '$') {
      out.push_back(r[i++]);
      continue;
    }
    if (i + 1 < r.size() && r[i + 1] == '$') {
      // An escaped dollar: "$$1" is "$" then "1", not a group.
      out += "$$";
      i += 2;
      continue;
    }
    std::size_t j = i + 1;
    while (j < r.size() && utf8::is_ascii_digit(r[j])) ++j;
    if (j == i + 1) {
      out.push_back('$');
      ++i;
      continue;
    }
    out += "${";
    out.append(r.substr(i + 1, j - i - 1));
    out.push_back('}');
    i = j;
  }
  return out;
}

// ---------------------------------------------------------------- cache

namespace {

// Least recently used first out, bounded by entries and by the size of the
// programs kept; a failed compile is remembered too, so a bad pattern in a
// long column is refused without compiling it again.
class RegexCache {
 public:
  std::shared_ptr<const TextRegex> get(std::string_view pattern, bool case_insensitive) {
    std::string key;
    key.reserve(pattern.size() + 1);
    key.push_back(case_insensitive ? 'i' : 's');
    key.append(pattern);
    {
      std::lock_guard lock(mutex_);
      if (auto it = index_.find(key); it != index_.end()) {
        order_.splice(order_.begin(), order_, it->second);
        return it->second->regex;
      }
    }
    // Compiled outside the lock: other threads keep matching meanwhile.
    std::shared_ptr<const TextRegex> compiled = build(pattern, case_insensitive);
    std::size_t cost = 1 + (compiled ? compiled->program_size() : 0);
    std::lock_guard lock(mutex_);
    if (auto it = index_.find(key); it != index_.end()) return it->second->regex;
    if (cost > kCostBudget) return compiled;
    order_.push_front(Entry{key, compiled, cost});
    index_.emplace(std::move(key), order_.begin());
    cost_ += cost;
    while (order_.size() > kCapacity || cost_ > kCostBudget) {
      cost_ -= order_.back().cost;
      index_.erase(order_.back().key);
      order_.pop_back();
    }
    return compiled;
  }

 private:
  static constexpr std::size_t kCapacity = 128;
  static constexpr std::size_t kCostBudget = 1'000'000;  // program instructions
  struct Entry {
    std::string key;
    std::shared_ptr<const TextRegex> regex;
    std::size_t cost;
  };
  std::mutex mutex_;
  std::list<Entry> order_;
  std::unordered_map<std::string, std::list<Entry>::iterator> index_;
  std::size_t cost_ = 0;

  static std::shared_ptr<const TextRegex> build(std::string_view pattern, bool case_insensitive) {
    auto translated = translate_pattern(pattern);
    if (!translated) return nullptr;
    auto re = std::make_shared<const TextRegex>(*translated, case_insensitive);
    return re->ok() ? re : nullptr;
  }
};

}  // namespace

std::shared_ptr<const TextRegex> compile_text_regex(std::string_view pattern, bool case_insensitive) {
  if (pattern.size() > kMaxPatternBytes) return nullptr;
  static RegexCache cache;
  return cache.get(pattern, case_insensitive);
}

}  // namespace vorlane::functions::text
