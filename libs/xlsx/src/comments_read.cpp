// Notes, comment threads and the visibility of note boxes, from the parts that
// a worksheet's relationships name.
#include <fmt/format.h>

#include <tuple>
#include <unordered_map>

#include "vorlane/core/numtext.hpp"
#include "vorlane/core/utf8.hpp"
#include "vorlane/xlsx/sheet_objects_read.hpp"

namespace vorlane::xlsx {

namespace {

constexpr int kMaxVmlDepth = 256;

std::optional<core::CellRef> single_cell(const XmlElement& e) {
  const auto ref = xml_attr(e, "ref");
  return ref ? core::parse_cell_a1(*ref) : std::nullopt;
}

std::optional<std::uint32_t> vml_number(const XmlElement& shape_data, std::string_view name) {
  const XmlElement* e = xml_child(shape_data, name);
  if (!e) return std::nullopt;
  const auto n = core::numtext::parse_u64(core::utf8::trim(e->text));
  if (!n || *n > 0xFFFFFFFFu) return std::nullopt;
  return std::uint32_t(*n);
}

void mark_shape(const XmlElement& shape, CommentMap& comments) {
  const XmlElement* data = xml_child(shape, "ClientData");
  if (!data || xml_attr(*data, "ObjectType") != "Note" || !xml_child(*data, "Visible")) return;
  const auto row = vml_number(*data, "Row");
  const auto col = vml_number(*data, "Column");
  if (!row || !col) return;
  const auto it = comments.find(core::CellRef{*row, *col});
  if (it != comments.end() && !it->second.threaded) it->second.visible = true;
}

void walk_vml(const XmlElement& e, int depth, CommentMap& comments) {
  for (const XmlElement& c : e.children) {
    if (c.name == "shape")
      mark_shape(c, comments);
    else if (depth < kMaxVmlDepth)
      walk_vml(c, depth + 1, comments);
  }
}

}  // namespace

void read_comments_part(const XmlElement& root, CommentMap& comments) {
  std::vector<std::string_view> authors;
  if (const XmlElement* list = xml_child(root, "authors"))
    for (const XmlElement& a : list->children)
      if (a.name == "author") authors.push_back(a.text);
  const XmlElement* list = xml_child(root, "commentList");
  if (!list) return;
  for (const XmlElement& c : list->children) {
    if (c.name != "comment") continue;
    const auto cell = single_cell(c);
    if (!cell) continue;
    model::Comment note;
    if (auto id = xml_attr_u32(c, "authorId"); id && *id < authors.size()) note.author = authors[*id];
    if (const XmlElement* text = xml_child(c, "text")) note.text = string_item_text(*text);
    // Writers put "Author:" and a line break in front of the note's own text.
    if (!note.author.empty()) {
      const std::string prefix = note.author + ":";
      if (note.text.starts_with(prefix)) {
        std::size_t cut = prefix.size();
        if (note.text.compare(cut, 1, "\n") == 0) ++cut;
        note.text.erase(0, cut);
      }
    }
    comments.insert_or_assign(*cell, std::move(note));
  }
}

void read_threaded_comments_part(const XmlElement& root, const std::map<std::string, std::string>& persons,
                                 CommentMap& comments) {
  struct Reply {
    std::string_view parent;
    std::string author;
    std::string text;
    std::string date;
  };
  std::unordered_map<std::string_view, core::CellRef> threads;
  std::vector<Reply> replies;
  for (const XmlElement& e : root.children) {
    if (e.name != "threadedComment") continue;
    const auto cell = single_cell(e);
    if (!cell) continue;
    std::string author;
    if (auto person = xml_attr(e, "personId"))
      if (auto it = persons.find(std::string(*person)); it != persons.end()) author = it->second;
    const XmlElement* text_el = xml_child(e, "text");
    std::string text = text_el ? text_el->text : std::string();
    std::string date(xml_attr(e, "dT").value_or(""));
    if (auto parent = xml_attr(e, "parentId")) {
      replies.push_back({*parent, std::move(author), std::move(text), std::move(date)});
      continue;
    }
    if (auto id = xml_attr(e, "id")) threads.insert_or_assign(*id, *cell);
    model::Comment thread;
    thread.author = std::move(author);
    thread.text = std::move(text);
    if (!date.empty()) thread.dates.push_back(std::move(date));
    thread.threaded = true;
    thread.resolved = xml_attr_bool(e, "done").value_or(false);
    comments.insert_or_assign(*cell, std::move(thread));
  }
  // Replies are joined once every first comment is known, so order in the part does not matter.
  for (Reply& r : replies) {
    const auto at = threads.find(r.parent);
    if (at == threads.end()) continue;
    const auto it = comments.find(at->second);
    if (it == comments.end()) continue;
    model::Comment& c = it->second;
    if (!r.date.empty()) {
      if (c.dates.size() <= c.replies.size()) c.dates.resize(c.replies.size() + 1);
      c.dates.push_back(std::move(r.date));
    }
    c.replies.push_back({std::move(r.author), std::move(r.text)});
  }
}

void mark_visible_notes(const XmlElement& vml, CommentMap& comments) { walk_vml(vml, 0, comments); }

XlsxResult<void> read_sheet_comments(const std::vector<Relationship>& rels, XlsxReadContext& ctx,
                                     model::Sheet& sheet) {
  for (const Relationship& r : rels) {
    if (r.type != "comments" || r.external) continue;
    auto tree = part_or_warn_missing(ctx, r.target);
    if (!tree) return std::unexpected(std::move(tree.error()));
    if (*tree) read_comments_part(**tree, sheet.comments.mut());
  }
  for (const Relationship& r : rels) {
    if (r.type != "threadedComment" || r.external) continue;
    auto tree = part_or_warn_missing(ctx, r.target);
    if (!tree) return std::unexpected(std::move(tree.error()));
    if (*tree) read_threaded_comments_part(**tree, ctx.persons, sheet.comments.mut());
  }
  if (sheet.comments.empty()) return {};
  for (const Relationship& r : rels) {
    if (r.type != "vmlDrawing" || r.external) continue;
    // Note drawings only decide visibility: any problem with one is passed over.
    auto tree = read_part_xml(*ctx.package, r.target);
    if (tree && *tree) mark_visible_notes(**tree, sheet.comments.mut());
  }
  return {};
}

}  // namespace vorlane::xlsx
