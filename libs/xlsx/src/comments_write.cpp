// A sheet's notes and comment threads: the comments part every reader knows,
// the threaded-comments part for threads, and the VML drawing of the note boxes.
#include <fmt/format.h>

#include <algorithm>
#include <unordered_map>

#include "drawing_standins.hpp"
#include "vorlane/core/utf8.hpp"
#include "vorlane/xlsx/sheet_objects_write.hpp"
#include "vorlane/xlsx/write_fragments.hpp"
#include "vorlane/xlsx/xml_write.hpp"

namespace vorlane::xlsx {

namespace {

constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr std::string_view kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr std::string_view kVmlContentType = "application/vnd.openxmlformats-officedocument.vmlDrawing";

std::string cell_a1(const core::CellRef& c) { return core::write_cell_a1(c); }

// Positions in the workbook's person list, which earlier sheets may have begun.
class PersonIndex {
 public:
  explicit PersonIndex(PackageWriter& w) : w_(w) {
    for (std::size_t i = 0; i < w.persons.size(); ++i) index_.emplace(w.persons[i], std::uint32_t(i));
  }
  std::uint32_t operator()(const std::string& name) {
    const auto [it, added] = index_.emplace(name, std::uint32_t(w_.persons.size()));
    if (added) w_.persons.push_back(name);
    return it->second;
  }

 private:
  PackageWriter& w_;
  std::unordered_map<std::string, std::uint32_t> index_;
};

std::string person_id(std::uint32_t index) { return fmt::format("{{00000000-0000-4000-8002-{:012X}}}", index); }

// The text of the comments part: the comment, then each reply on its own line.
// Readers strip an "Author:" line from the front of a note, so a note whose own
// text starts that way gets the line written in front of it to keep it whole.
std::string legacy_text(const model::Comment& c, const std::string& author) {
  std::string text;
  const std::string prefix = author + ":";
  if (!author.empty() && c.text.starts_with(prefix)) text = prefix + "\n";
  text += c.text;
  for (const model::CommentReply& r : c.replies) {
    text += '\n';
    text += r.author;
    text += ": ";
    text += r.text;
  }
  return text;
}

std::string threaded_part(const model::Sheet& sheet, const std::map<core::CellRef, std::vector<std::string>>& threads,
                          PackageWriter& w) {
  PersonIndex person_index(w);
  std::string out(kDeclaration);
  out += fmt::format(
      "<ThreadedComments xmlns=\"http://schemas.microsoft.com/office/spreadsheetml/2018/threadedcomments\" "
      "xmlns:x=\"{}\">",
      kMainNs);
  for (const auto& [cell, ids] : threads) {
    const model::Comment& c = sheet.comments.at(cell);
    const std::string ref = cell_a1(cell);
    for (std::size_t k = 0; k < ids.size(); ++k) {
      const std::string& author = k == 0 ? c.author : c.replies[k - 1].author;
      const std::string& text = k == 0 ? c.text : c.replies[k - 1].text;
      out += fmt::format("<threadedComment ref=\"{}\"", ref);
      if (k < c.dates.size() && is_thread_date(c.dates[k])) out += fmt::format(" dT=\"{}\"", xml_escape_attr(c.dates[k]));
      out += fmt::format(" personId=\"{}\" id=\"{}\"", person_id(person_index(author)), ids[k]);
      if (k > 0)
        out += fmt::format(" parentId=\"{}\"", ids[0]);
      else if (c.resolved)
        out += " done=\"1\"";
      out += fmt::format("><text>{}</text></threadedComment>", xml_escape_text(text));
    }
  }
  out += "</ThreadedComments>";
  return out;
}

std::string note_drawing(const model::Sheet& sheet, std::uint32_t n) {
  std::string out =
      "<xml xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
      "xmlns:x=\"urn:schemas-microsoft-com:office:excel\">";
  out += fmt::format("<o:shapelayout v:ext=\"edit\"><o:idmap v:ext=\"edit\" data=\"{}\"/></o:shapelayout>", n);
  out +=
      "<v:shapetype id=\"_x0000_t202\" coordsize=\"21600,21600\" o:spt=\"202\" path=\"m,l,21600r21600,l21600,xe\">"
      "<v:stroke joinstyle=\"miter\"/><v:path gradientshapeok=\"t\" o:connecttype=\"rect\"/></v:shapetype>";
  std::uint64_t i = 0;
  for (const auto& [cell, c] : sheet.comments) {
    const std::uint64_t row = cell.row, col = cell.col;
    out += fmt::format(
        "<v:shape id=\"_x0000_s{}\" type=\"#_x0000_t202\" style=\"position:absolute;margin-left:59.25pt;"
        "margin-top:1.5pt;width:108pt;height:59.25pt;z-index:{};visibility:{}\" fillcolor=\"#ffffe1\" "
        "o:insetmode=\"auto\">",
        std::uint64_t(n) * 1024 + i + 1, i + 1, c.visible ? "visible" : "hidden");
    out +=
        "<v:fill color2=\"#ffffe1\"/><v:shadow on=\"t\" color=\"black\" obscured=\"t\"/>"
        "<v:path o:connecttype=\"none\"/><v:textbox style=\"mso-direction-alt:auto\">"
        "<div style=\"text-align:left\"></div></v:textbox>";
    out += fmt::format(
        "<x:ClientData ObjectType=\"Note\"><x:MoveWithCells/><x:SizeWithCells/>"
        "<x:Anchor>{}, 15, {}, 2, {}, 15, {}, 16</x:Anchor><x:AutoFill>False</x:AutoFill>"
        "<x:Row>{}</x:Row><x:Column>{}</x:Column>",
        col + 1, row, col + 3, row + 4, row, col);
    if (c.visible) out += "<x:Visible/>";
    out += "</x:ClientData></v:shape>";
    ++i;
  }
  out += "</xml>";
  return out;
}

}  // namespace

std::vector<std::string> thread_item_ids(std::uint64_t& counter, std::size_t count, std::uint32_t sheet_index) {
  if (count == 0) return {};
  return threaded_comment_ids(0, count - 1, counter, sheet_index);
}

bool is_thread_date(std::string_view t) noexcept {
  if (t.size() < 19 || t.size() > 40) return false;
  static constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:dd";
  for (std::size_t i = 0; i < kShape.size(); ++i)
    if (kShape[i] == 'd' ? !core::utf8::is_ascii_digit(t[i]) : t[i] != kShape[i]) return false;
  for (char ch : t.substr(kShape.size()))
    if (!core::utf8::is_ascii_digit(ch) && ch != '+' && ch != '-' && ch != '.' && ch != ':' && ch != 'Z') return false;
  return true;
}

std::string write_comment_parts(const model::Sheet& sheet, std::size_t sheet_index, PackageWriter& w,
                                std::vector<Relationship>& rels) {
  if (sheet.comments.empty()) {
    const auto kept = detail::write_kept_vml(sheet.passthrough, rels, w);
    return kept ? fmt::format("<legacyDrawing r:id=\"{}\"/>", *kept) : std::string();
  }
  const std::uint32_t n = ++w.comment_part_count;

  std::map<core::CellRef, std::vector<std::string>> threads;
  std::uint64_t items = 0;
  for (const auto& [cell, c] : sheet.comments)
    if (c.threaded) threads.emplace(cell, thread_item_ids(items, 1 + c.replies.size(), std::uint32_t(sheet_index)));

  std::vector<std::string> authors;
  std::vector<std::size_t> author_of;  // per comment, in map order
  author_of.reserve(sheet.comments.size());
  {
    std::unordered_map<std::string, std::size_t> index;
    for (const auto& [cell, c] : sheet.comments) {
      std::string author = c.threaded ? "tc=" + threads.at(cell).front() : c.author;
      const auto [it, added] = index.emplace(author, authors.size());
      if (added) authors.push_back(std::move(author));
      author_of.push_back(it->second);
    }
  }

  std::string part(kDeclaration);
  part += fmt::format("<comments xmlns=\"{}\"", kMainNs);
  if (!threads.empty())
    part +=
        " xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" mc:Ignorable=\"xr\" "
        "xmlns:xr=\"http://schemas.microsoft.com/office/spreadsheetml/2014/revision\"";
  part += "><authors>";
  for (const std::string& a : authors) part += fmt::format("<author>{}</author>", xml_escape_text(a));
  part += "</authors><commentList>";
  std::size_t k = 0;
  for (const auto& [cell, c] : sheet.comments) {
    const std::size_t author = author_of[k++];
    part += fmt::format("<comment ref=\"{}\" authorId=\"{}\"", cell_a1(cell), author);
    if (c.threaded) part += fmt::format(" shapeId=\"0\" xr:uid=\"{}\"", threads.at(cell).front());
    part += "><text><r>";
    part += xml_text_element(legacy_text(c, authors[author]));
    part += "</r></text></comment>";
  }
  part += "</commentList></comments>";

  package_add_part(w, fmt::format("xl/comments{}.xml", n),
                   "application/vnd.openxmlformats-officedocument.spreadsheetml.comments+xml", part);
  if (!threads.empty()) {
    package_add_part(w, fmt::format("xl/threadedComments/threadedComment{}.xml", n),
                     "application/vnd.ms-excel.threadedcomments+xml", threaded_part(sheet, threads, w));
    rels_add(rels, "http://schemas.microsoft.com/office/2017/10/relationships/threadedComment",
             fmt::format("../threadedComments/threadedComment{}.xml", n));
  }

  package_add_default(w, "vml", kVmlContentType);
  package_add_part(w, fmt::format("xl/drawings/vmlDrawing{}.vml", n), std::nullopt,
                   detail::merge_vml_notes(sheet.passthrough, note_drawing(sheet, n)));

  rels_add_short_type(rels, "comments", fmt::format("../comments{}.xml", n));
  const std::string vml = rels_add_short_type(rels, "vmlDrawing", fmt::format("../drawings/vmlDrawing{}.vml", n));
  return fmt::format("<legacyDrawing r:id=\"{}\"/>", vml);
}

}  // namespace vorlane::xlsx
