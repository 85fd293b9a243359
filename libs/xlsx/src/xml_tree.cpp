#include "vorlane/xlsx/xml_tree.hpp"

#include <expat.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>

#include "text_decode.hpp"
#include "vorlane/core/numtext.hpp"
#include "vorlane/core/utf8.hpp"
#include "xml_markup.hpp"

namespace vorlane::xlsx {

namespace {

using detail::is_markup_space;
using detail::read_reference;
using detail::read_start_tag;

constexpr std::size_t kMaxDepth = 256;
// Expat copies a chunk only when a token straddles its end; 1 MiB keeps that rare.
constexpr std::size_t kFeedChunk = std::size_t{1} << 20;
constexpr std::size_t npos = std::string_view::npos;

std::string_view local_name(std::string_view qname) noexcept {
  auto colon = qname.rfind(':');
  return colon == npos ? qname : qname.substr(colon + 1);
}

bool is_namespace_declaration(std::string_view qname) noexcept {
  return qname == "xmlns" || qname.starts_with("xmlns:");
}

// Appends text with XML line-end handling: CR LF and a lone CR become LF.
void append_normalised(std::string& out, std::string_view s) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\r') continue;
    out.append(s.substr(start, i - start));
    out.push_back('\n');
    if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
    start = i + 1;
  }
  out.append(s.substr(start));
}

// Builds the tree from expat's events. Expat is strict where damaged parts need
// leniency, so on a fault the builder reads the offending token itself and
// starts a fresh expat parser after it, primed with the elements still open.
//
// Each element is built where it ends up: the root in place, any other element
// at the end of its parent's children (the parent's list cannot grow while that
// child is open, so the place stays put), a streamed element in a slot of its
// own until it is handed over. Nothing is moved when an element closes.
class TreeBuilder {
 public:
  TreeBuilder(std::string_view in, std::span<const std::string_view> streamed, const XmlStreamHandler& handler)
      : in_(in), streamed_(streamed), handler_(handler) {}
  ~TreeBuilder() {
    if (parser_) XML_ParserFree(parser_);
  }
  TreeBuilder(const TreeBuilder&) = delete;
  TreeBuilder& operator=(const TreeBuilder&) = delete;

  XlsxResult<XmlElement> run();

 private:
  enum class Outcome { Resume, Finished, Failed };

  std::string_view in_;
  std::span<const std::string_view> streamed_;
  const XmlStreamHandler& handler_;

  // Dropped: a second top-level element, whose content is not kept.
  enum class Place { Root, Child, Streamed, Dropped };
  struct Open {
    XmlElement* element;
    // Offset of the start tag when expat read it (so the name can prime a
    // resumed parser), npos when the tag was read by the fallback.
    std::size_t at;
    Place place;
  };
  std::vector<Open> stack_;
  std::optional<XmlElement> root_;
  // Streamed (and dropped) elements being built; a deque keeps them in place.
  std::deque<XmlElement> streamed_open_;
  // Per depth, the name and child count of the last closed element with
  // children: the next element of that name is given room for as many at once.
  struct ChildrenHint {
    std::string name;
    std::size_t count = 0;
  };
  std::vector<ChildrenHint> hints_;
  bool done_ = false;
  std::optional<XlsxError> failure_;

  XML_Parser parser_ = nullptr;
  std::size_t base_ = 0;        // input offset at which the current parser's real input starts
  std::size_t prefix_len_ = 0;  // bytes of synthetic start tags fed before it
  std::size_t synthetic_left_ = 0;
  std::size_t last_end_ = 0;    // input offset just past the last event delivered
  std::size_t run_start_ = 0;   // start of the current run of character data
  bool in_cdata_ = false;

  // Expat's position of the current event, as an offset into the input.
  std::size_t event_pos() const {
    auto idx = static_cast<std::size_t>(XML_GetCurrentByteIndex(parser_));
    return idx < prefix_len_ ? base_ : base_ + (idx - prefix_len_);
  }
  std::size_t event_len() const { return static_cast<std::size_t>(XML_GetCurrentByteCount(parser_)); }
  void mark_event_end() { last_end_ = run_start_ = event_pos() + event_len(); }

  void fail(XlsxError e) {
    if (!failure_) failure_ = std::move(e);
    if (parser_) XML_StopParser(parser_, XML_FALSE);
  }
  // Opens an element named `name` in its place and returns it; null when the
  // nesting is too deep.
  XmlElement* open(std::string_view name, std::size_t open_at, bool empty_tag);
  // Opens an element read by the fallback; one from an empty-element tag is
  // completed at once.
  bool push(XmlElement e, bool empty_tag);
  void complete();
  XmlElement& top() { return *stack_.back().element; }

  Outcome parse_from(std::size_t pos);
  Outcome recover(std::size_t& pos);
  Outcome finish();
  Outcome recover_tag(std::size_t s, std::size_t& pos);
  Outcome recover_reference(std::size_t s, std::size_t& pos);
  Outcome recover_text(std::size_t s, std::size_t& pos);
  void fail_syntax(std::string_view what, std::size_t at) {
    fail(XlsxError::xml(fmt::format("syntax error: {} at byte {}", what, at)));
  }

  static void XMLCALL on_start(void* ud, const XML_Char* name, const XML_Char** atts);
  static void XMLCALL on_end(void* ud, const XML_Char* name);
  static void XMLCALL on_chars(void* ud, const XML_Char* s, int len);
  static void XMLCALL on_cdata_start(void* ud);
  static void XMLCALL on_cdata_end(void* ud);
  static void XMLCALL on_default(void* ud, const XML_Char* s, int len);
  static void XMLCALL on_skipped_entity(void* ud, const XML_Char* name, int is_parameter_entity);
  static void XMLCALL on_entity_decl(void* ud, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                     const XML_Char*, const XML_Char*, const XML_Char*);
};

XmlElement* TreeBuilder::open(std::string_view name, std::size_t open_at, bool empty_tag) {
  if (!empty_tag && stack_.size() >= kMaxDepth) {
    fail(XlsxError::xml("XML nested too deeply"));
    return nullptr;
  }
  XmlElement* e;
  Place place;
  if (stack_.empty() && !root_) {
    e = &root_.emplace();
    place = Place::Root;
  } else if (stack_.empty()) {
    e = &streamed_open_.emplace_back();
    place = Place::Dropped;
  } else if (!streamed_.empty() && std::find(streamed_.begin(), streamed_.end(), name) != streamed_.end()) {
    e = &streamed_open_.emplace_back();
    place = Place::Streamed;
  } else {
    XmlElement& parent = top();
    if (parent.children.empty()) {
      const std::size_t depth = stack_.size() - 1;
      if (depth < hints_.size() && hints_[depth].count > 1 && hints_[depth].name == parent.name)
        parent.children.reserve(hints_[depth].count);
    }
    e = &parent.children.emplace_back();
    place = Place::Child;
  }
  e->name = name;
  stack_.push_back({e, open_at, place});
  return e;
}

bool TreeBuilder::push(XmlElement e, bool empty_tag) {
  XmlElement* slot = open(e.name, npos, empty_tag);
  if (!slot) return false;
  *slot = std::move(e);
  if (empty_tag) complete();
  return true;
}

void TreeBuilder::complete() {
  const Open o = stack_.back();
  stack_.pop_back();
  XmlElement& e = *o.element;
  // Every element with children updates the hint, so that one long list makes
  // room only for its next sibling, never for a run of short ones.
  if (!e.children.empty()) {
    const std::size_t depth = stack_.size();
    if (depth >= hints_.size()) hints_.resize(depth + 1);
    if (hints_[depth].name != e.name) hints_[depth].name = e.name;
    hints_[depth].count = e.children.size();
  }
  switch (o.place) {
    case Place::Root:
    case Place::Dropped:
      if (o.place == Place::Dropped) streamed_open_.pop_back();
      // Content after the first top-level element is dropped, so reading ends here.
      done_ = true;
      if (parser_) XML_StopParser(parser_, XML_FALSE);
      return;
    case Place::Streamed:
      if (handler_) {
        auto r = handler_(std::move(e));
        if (!r) fail(std::move(r.error()));
      }
      streamed_open_.pop_back();
      return;
    case Place::Child:
      return;
  }
}

void XMLCALL TreeBuilder::on_start(void* ud, const XML_Char* name, const XML_Char** atts) {
  auto& b = *static_cast<TreeBuilder*>(ud);
  if (b.synthetic_left_ > 0) {
    --b.synthetic_left_;
    return;
  }
  if (b.failure_ || b.done_) return;
  const std::size_t pos = b.event_pos();
  const std::size_t len = b.event_len();
  const bool empty_tag = len >= 2 && b.in_[pos + len - 2] == '/' && b.in_[pos + len - 1] == '>';
  b.last_end_ = b.run_start_ = pos + len;
  // Expat reports the end of an empty-element tag itself.
  XmlElement* e = b.open(local_name(name), pos, empty_tag);
  if (!e) return;
  std::size_t n_atts = 0;
  while (atts[2 * n_atts]) ++n_atts;
  if (n_atts == 0) return;
  e->attributes.reserve(n_atts);
  for (const XML_Char** a = atts; *a; a += 2) {
    std::string_view qname = a[0];
    if (is_namespace_declaration(qname)) continue;
    XmlAttribute& attr = e->attributes.emplace_back();
    attr.name = local_name(qname);
    attr.value = a[1];
  }
}

void XMLCALL TreeBuilder::on_end(void* ud, const XML_Char*) {
  auto& b = *static_cast<TreeBuilder*>(ud);
  if (b.failure_ || b.done_) return;
  b.mark_event_end();
  if (!b.stack_.empty()) b.complete();
}

void XMLCALL TreeBuilder::on_chars(void* ud, const XML_Char* s, int len) {
  auto& b = *static_cast<TreeBuilder*>(ud);
  if (b.failure_ || b.done_) return;
  const std::size_t pos = b.event_pos();
  const std::size_t n = b.event_len();
  b.last_end_ = pos + n;
  if (b.stack_.empty()) return;
  if (b.in_cdata_) {
    // CDATA is taken as it stands, without line-end normalisation.
    b.top().text.append(b.in_.substr(pos, n));
  } else {
    b.top().text.append(s, static_cast<std::size_t>(len));
  }
}

void XMLCALL TreeBuilder::on_cdata_start(void* ud) {
  auto& b = *static_cast<TreeBuilder*>(ud);
  b.mark_event_end();
  b.in_cdata_ = true;
}

void XMLCALL TreeBuilder::on_cdata_end(void* ud) {
  auto& b = *static_cast<TreeBuilder*>(ud);
  b.mark_event_end();
  b.in_cdata_ = false;
}

void XMLCALL TreeBuilder::on_default(void* ud, const XML_Char*, int) {
  static_cast<TreeBuilder*>(ud)->mark_event_end();
}

void XMLCALL TreeBuilder::on_skipped_entity(void* ud, const XML_Char* name, int is_parameter_entity) {
  auto& b = *static_cast<TreeBuilder*>(ud);
  b.mark_event_end();
  if (is_parameter_entity || b.failure_ || b.done_) return;
  // References to entities nobody declared stay as written.
  if (!b.stack_.empty()) {
    auto& t = b.top().text;
    t.push_back('&');
    t.append(name);
    t.push_back(';');
  }
}

void XMLCALL TreeBuilder::on_entity_decl(void* ud, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                         const XML_Char*, const XML_Char*, const XML_Char*) {
  // Entity declarations are refused outright: no expansion bombs, no external loading.
  auto& b = *static_cast<TreeBuilder*>(ud);
  b.fail(XlsxError::xml(
      fmt::format("ill-formed document: entity declarations are not allowed at byte {}", b.last_end_)));
}

TreeBuilder::Outcome TreeBuilder::parse_from(std::size_t pos) {
  if (!parser_) {
    parser_ = XML_ParserCreate("UTF-8");
    if (!parser_) {
      fail(XlsxError::xml("out of memory"));
      return Outcome::Failed;
    }
  } else {
    XML_ParserReset(parser_, "UTF-8");
  }
  XML_SetUserData(parser_, this);
  XML_SetElementHandler(parser_, on_start, on_end);
  XML_SetCharacterDataHandler(parser_, on_chars);
  XML_SetCdataSectionHandler(parser_, on_cdata_start, on_cdata_end);
  XML_SetDefaultHandler(parser_, on_default);
  XML_SetSkippedEntityHandler(parser_, on_skipped_entity);
  XML_SetEntityDeclHandler(parser_, on_entity_decl);
  XML_SetParamEntityParsing(parser_, XML_PARAM_ENTITY_PARSING_NEVER);

  // Prime the parser with the elements still open, under their own names where
  // expat read them, so that their closing tags match.
  std::string prefix;
  for (const Open& o : stack_) {
    const std::size_t at = o.at;
    prefix.push_back('<');
    if (at == npos) {
      prefix.push_back('_');
    } else {
      std::size_t e = at + 1;
      while (e < in_.size() && !is_markup_space(in_[e]) && in_[e] != '/' && in_[e] != '>') ++e;
      prefix.append(in_.substr(at + 1, e - at - 1));
    }
    prefix.push_back('>');
  }
  base_ = pos;
  prefix_len_ = prefix.size();
  synthetic_left_ = stack_.size();
  last_end_ = run_start_ = pos;
  in_cdata_ = false;

  auto feed = [this](std::string_view s, bool final) {
    return XML_Parse(parser_, s.data(), static_cast<int>(s.size()), final ? XML_TRUE : XML_FALSE) ==
           XML_STATUS_OK;
  };
  bool ok = prefix.empty() || feed(prefix, false);
  for (std::size_t at = pos; ok;) {
    std::size_t n = std::min(kFeedChunk, in_.size() - at);
    bool final = at + n == in_.size();
    ok = feed(in_.substr(at, n), final);
    at += n;
    if (final) break;
  }
  if (failure_) return Outcome::Failed;
  if (done_) return Outcome::Finished;
  if (ok) return finish();  // cannot normally happen: the root's end stops the parser
  if (static_cast<std::size_t>(XML_GetCurrentByteIndex(parser_)) < prefix_len_) {
    fail(XlsxError::xml("ill-formed document: damaged element nesting"));
    return Outcome::Failed;
  }
  return Outcome::Resume;
}

TreeBuilder::Outcome TreeBuilder::finish() {
  while (!stack_.empty() && !failure_ && !done_) complete();
  if (failure_) return Outcome::Failed;
  if (!root_) {
    fail(XlsxError::xml("no root element"));
    return Outcome::Failed;
  }
  return Outcome::Finished;
}

// Reads the faulty token at the end of the last event itself. Sets `pos` to
// where a fresh parser resumes.
TreeBuilder::Outcome TreeBuilder::recover(std::size_t& pos) {
  const std::size_t s = last_end_;
  const std::string_view rest = in_.substr(std::min(s, in_.size()));
  if (in_cdata_) {
    auto close = rest.find("]]>");
    if (close == npos) {
      fail_syntax("CDATA not closed: `]]>` not found before end of input", in_.size());
      return Outcome::Failed;
    }
    if (!stack_.empty()) detail::append_utf8_lossy(top().text, rest.substr(0, close));
    pos = s + close + 3;
    return Outcome::Resume;
  }
  if (rest.empty()) return finish();
  if (rest.front() == '<') return recover_tag(s, pos);
  if (rest.front() == '&') return recover_reference(s, pos);
  return recover_text(s, pos);
}

TreeBuilder::Outcome TreeBuilder::recover_tag(std::size_t s, std::size_t& pos) {
  const std::string_view rest = in_.substr(s);
  auto skip_to = [&](std::string_view terminator, std::size_t from, std::string_view what) {
    auto close = rest.find(terminator, from);
    if (close == npos) {
      fail_syntax(fmt::format("{} not closed: `{}` not found before end of input", what, terminator), in_.size());
      return Outcome::Failed;
    }
    pos = s + close + terminator.size();
    return Outcome::Resume;
  };

  if (rest.starts_with("</")) {
    // A closing tag closes the innermost open element, whatever name it carries.
    auto r = skip_to(">", 2, "tag");
    if (r == Outcome::Resume && !stack_.empty()) complete();
    if (failure_) return Outcome::Failed;
    return done_ ? Outcome::Finished : r;
  }
  if (rest.starts_with("<!--")) return skip_to("-->", 4, "comment");
  if (rest.starts_with("<![CDATA[")) {
    auto close = rest.find("]]>", 9);
    if (close == npos) {
      fail_syntax("CDATA not closed: `]]>` not found before end of input", in_.size());
      return Outcome::Failed;
    }
    if (!stack_.empty()) detail::append_utf8_lossy(top().text, rest.substr(9, close - 9));
    pos = s + close + 3;
    return Outcome::Resume;
  }
  if (rest.starts_with("<?")) {
    bool decl = rest.size() > 5 && rest.substr(2, 3) == "xml" && is_markup_space(rest[5]);
    return skip_to("?>", 2, decl ? "XML declaration" : "processing instruction");
  }
  if (rest.starts_with("<!DOCTYPE")) {
    auto gt = rest.find('>');
    auto open = rest.find('[');
    std::size_t from = 9;
    if (open != npos && (gt == npos || open < gt)) {
      auto close = rest.find(']', open);
      if (close == npos) {
        fail_syntax("DOCTYPE not closed: `>` not found before end of input", in_.size());
        return Outcome::Failed;
      }
      from = close;
    }
    return skip_to(">", from, "DOCTYPE");
  }
  if (rest.starts_with("<!")) {
    fail_syntax("unknown or missed symbol in markup", s);
    return Outcome::Failed;
  }

  auto tag = read_start_tag(in_, s);
  if (!tag) {
    fail_syntax(tag.error().what, tag.error().at);
    return Outcome::Failed;
  }
  pos = tag->end;
  if (!push(std::move(tag->element), tag->empty)) return Outcome::Failed;
  if (failure_) return Outcome::Failed;
  return done_ ? Outcome::Finished : Outcome::Resume;
}

TreeBuilder::Outcome TreeBuilder::recover_reference(std::size_t s, std::size_t& pos) {
  auto ref = read_reference(in_, s);
  pos = s + ref.length;
  if (stack_.empty()) return Outcome::Resume;
  if (ref.resolved) {
    core::utf8::append(top().text, *ref.resolved);
  } else {
    // An incomplete or unknown reference is kept as written.
    top().text.append(in_.substr(s, ref.length));
  }
  run_start_ = pos;
  return Outcome::Resume;
}

TreeBuilder::Outcome TreeBuilder::recover_text(std::size_t s, std::size_t& pos) {
  std::size_t e = in_.find_first_of("<&", s);
  if (e == npos) e = in_.size();
  pos = e;
  if (stack_.empty()) return Outcome::Resume;  // text outside every element is not checked
  const std::string_view run = in_.substr(s, e - s);
  if (auto f = detail::check_utf8(run)) {
    const std::size_t index = (s - run_start_) + f->valid_up_to;
    fail(XlsxError::xml(
        f->error_len
            ? fmt::format("cannot decode input using UTF-8: invalid utf-8 sequence of {} bytes from index {}",
                          *f->error_len, index)
            : fmt::format("cannot decode input using UTF-8: incomplete utf-8 byte sequence from index {}", index)));
    return Outcome::Failed;
  }
  append_normalised(top().text, run);
  return Outcome::Resume;
}

XlsxResult<XmlElement> TreeBuilder::run() {
  std::size_t pos = 0;
  for (;;) {
    Outcome o = parse_from(pos);
    if (o == Outcome::Resume) {
      std::size_t next = pos;
      o = recover(next);
      if (o == Outcome::Resume) {
        if (next <= last_end_ && next < in_.size()) next = last_end_ + 1;  // always move forward
        pos = next;
        if (pos >= in_.size()) o = finish();
      }
    }
    if (o == Outcome::Failed) return xlsx_fail(std::move(*failure_));
    if (o == Outcome::Finished) {
      if (failure_) return xlsx_fail(std::move(*failure_));
      return std::move(*root_);
    }
  }
}

}  // namespace

std::string_view decode_xml_input(std::string_view bytes, std::string& storage) {
  auto b = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  if (bytes.size() >= 3 && b(0) == 0xEF && b(1) == 0xBB && b(2) == 0xBF) return bytes.substr(3);
  if (bytes.size() >= 2 && ((b(0) == 0xFF && b(1) == 0xFE) || (b(0) == 0xFE && b(1) == 0xFF))) {
    storage.clear();
    detail::append_utf16(storage, bytes.substr(2), b(0) == 0xFE);
    return storage;
  }
  if (bytes.size() >= 4) {
    if (b(0) == 0 && b(1) != 0 && b(2) == 0) {
      storage.clear();
      detail::append_utf16(storage, bytes, true);
      return storage;
    }
    if (b(0) != 0 && b(1) == 0 && b(3) == 0) {
      storage.clear();
      detail::append_utf16(storage, bytes, false);
      return storage;
    }
  }
  return bytes;
}

XlsxResult<XmlElement> parse_xml_tree(std::string_view bytes, std::span<const std::string_view> streamed_names,
                                      const XmlStreamHandler& on_streamed_element) {
  std::string storage;
  std::string_view input = decode_xml_input(bytes, storage);
  TreeBuilder builder(input, streamed_names, on_streamed_element);
  return builder.run();
}

std::optional<std::string_view> xml_attr(const XmlElement& e, std::string_view name) noexcept {
  for (const auto& a : e.attributes)
    if (a.name == name) return std::string_view(a.value);
  return std::nullopt;
}

const XmlElement* xml_child(const XmlElement& e, std::string_view name) noexcept {
  for (const auto& c : e.children)
    if (c.name == name) return &c;
  return nullptr;
}

const XmlElement* xml_child_path(const XmlElement& e, std::initializer_list<std::string_view> path) noexcept {
  const XmlElement* cur = &e;
  for (auto name : path) {
    cur = xml_child(*cur, name);
    if (!cur) return nullptr;
  }
  return cur;
}

std::optional<bool> parse_ooxml_bool(std::string_view s) noexcept {
  if (s == "1" || s == "t" || s == "true" || s == "on") return true;
  if (s == "0" || s == "f" || s == "false" || s == "off") return false;
  return std::nullopt;
}

std::optional<bool> xml_attr_bool(const XmlElement& e, std::string_view name) noexcept {
  auto v = xml_attr(e, name);
  if (!v) return std::nullopt;
  return parse_ooxml_bool(core::utf8::trim(*v));
}

std::optional<std::uint32_t> xml_attr_u32(const XmlElement& e, std::string_view name) noexcept {
  auto v = xml_attr(e, name);
  if (!v) return std::nullopt;
  auto n = core::numtext::parse_u64(core::utf8::trim(*v));
  if (!n || *n > 0xFFFFFFFFu) return std::nullopt;
  return static_cast<std::uint32_t>(*n);
}

std::optional<std::int64_t> xml_attr_i64(const XmlElement& e, std::string_view name) noexcept {
  auto v = xml_attr(e, name);
  if (!v) return std::nullopt;
  return core::numtext::parse_i64(core::utf8::trim(*v));
}

std::optional<double> xml_attr_f64(const XmlElement& e, std::string_view name) noexcept {
  auto v = xml_attr(e, name);
  if (!v) return std::nullopt;
  auto d = core::numtext::parse_decimal(core::utf8::trim(*v));
  if (!d || !std::isfinite(*d)) return std::nullopt;
  return d;
}

std::string ooxml_unescape_xstring(std::string_view s) {
  if (s.find("_x") == npos) return std::string(s);
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    if (s[i] == '_' && i + 7 <= s.size() && s[i + 1] == 'x' && s[i + 6] == '_') {
      int d0 = hex(s[i + 2]), d1 = hex(s[i + 3]), d2 = hex(s[i + 4]), d3 = hex(s[i + 5]);
      if (d0 >= 0 && d1 >= 0 && d2 >= 0 && d3 >= 0) {
        char32_t cp = char32_t(d0 << 12 | d1 << 8 | d2 << 4 | d3);
        if (cp < 0xD800 || cp > 0xDFFF) {
          core::utf8::append(out, cp);
          i += 7;
          continue;
        }
      }
    }
    out.push_back(s[i]);
    ++i;
  }
  return out;
}

std::string string_item_text(const XmlElement& item) {
  std::string raw;
  for (const auto& c : item.children) {
    if (c.name == "t") {
      raw.append(c.text);
    } else if (c.name == "r") {
      for (const auto& t : c.children)
        if (t.name == "t") raw.append(t.text);
    }
  }
  return ooxml_unescape_xstring(raw);
}

}  // namespace vorlane::xlsx
