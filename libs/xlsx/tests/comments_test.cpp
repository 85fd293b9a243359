// Notes and comment threads: the comments, threaded-comments and VML parts,
// read into the sheet's comments and written back from them.
#include <gtest/gtest.h>

#include "package_builder.hpp"
#include "vorlane/xlsx/read_xlsx.hpp"
#include "vorlane/xlsx/sheet_objects_read.hpp"
#include "vorlane/xlsx/sheet_objects_write.hpp"
#include "write_helpers.hpp"

using namespace vorlane;
using namespace vorlane::xlsx;
using namespace vorlane::xlsx::xtest;

namespace {

core::CellRef at(std::string_view a1) { return *core::parse_cell_a1(a1); }

XmlElement tree(std::string_view xml) { return *parse_xml_tree(xml); }

CommentMap notes(std::string_view comment_list, std::string_view authors = "<author>Ann</author><author>Bob</author>") {
  CommentMap m;
  read_comments_part(tree(fmt::format(R"(<comments xmlns="{}"><authors>{}</authors><commentList>{}</commentList></comments>)",
                                      kMainNs, authors, comment_list)),
                     m);
  return m;
}

const std::map<std::string, std::string> kPersons = {{"{P1}", "Ann Lee"}, {"{P2}", "Bob Roe"}};

constexpr std::string_view kThreadNs = "http://schemas.microsoft.com/office/spreadsheetml/2018/threadedcomments";

void threads(std::string_view items, CommentMap& m) {
  read_threaded_comments_part(tree(fmt::format(R"(<ThreadedComments xmlns="{}">{}</ThreadedComments>)", kThreadNs, items)),
                              kPersons, m);
}

model::Comment note(std::string author, std::string text, bool visible = false) {
  model::Comment c;
  c.author = std::move(author);
  c.text = std::move(text);
  c.visible = visible;
  return c;
}

model::Comment thread(std::string author, std::string text, std::vector<model::CommentReply> replies = {},
                      std::vector<std::string> dates = {}, bool resolved = false) {
  model::Comment c;
  c.author = std::move(author);
  c.text = std::move(text);
  c.replies = std::move(replies);
  c.dates = std::move(dates);
  c.threaded = true;
  c.resolved = resolved;
  return c;
}

std::size_t count_of(std::string_view text, std::string_view what) {
  std::size_t n = 0;
  for (auto p = text.find(what); p != std::string_view::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

}  // namespace

TEST(CommentsRead, LegacyNotes) {
  struct Case {
    std::string comment;
    std::optional<model::Comment> want;  // at B2
  };
  const std::vector<Case> cases = {
      {R"(<comment ref="B2" authorId="0"><text><r><rPr><b/></rPr><t>Ann:</t></r><r><t xml:space="preserve">)"
       "\nCheck this</t></r></text></comment>",
       note("Ann", "Check this")},
      {R"(<comment ref="B2" authorId="7"><text><t>Ann:)" "\nCheck</t></text></comment>", note("", "Ann:\nCheck")},
      {R"(<comment ref="B2" authorId="1"><text><t>Bob: no break</t></text></comment>)", note("Bob", " no break")},
      {R"(<comment ref="B2" authorId="1"><text><t>Ann: other</t></text></comment>)", note("Bob", "Ann: other")},
      {R"(<comment ref="B2" authorId="x"><text><t>t</t><rPh><t>phonetic</t></rPh></text></comment>)", note("", "t")},
      {R"(<comment ref="B2" authorId="0"/>)", note("Ann", "")},
      {R"(<comment ref="B2:C3" authorId="0"><text><t>range</t></text></comment>)", std::nullopt},
      {R"(<comment authorId="0"><text><t>no ref</t></text></comment>)", std::nullopt},
      {R"(<comment ref="B2" authorId="0"><text><t>Line_x000A_break</t></text></comment>)", note("Ann", "Line\nbreak")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.comment);
    const CommentMap m = notes(c.comment);
    if (!c.want) {
      EXPECT_TRUE(m.empty());
      continue;
    }
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m.at(at("B2")), *c.want);
  }
}

TEST(CommentsRead, Threads) {
  CommentMap m = notes(R"(<comment ref="A1" authorId="0"><text><t>placeholder</t></text></comment>)",
                       "<author>tc={T1}</author>");
  // A reply listed before its parent is still attached; a reply without a known parent is dropped.
  threads(R"(<threadedComment ref="A1" personId="{P2}" id="{R1}" parentId="{T1}"><text>first reply</text></threadedComment>)"
          R"(<threadedComment ref="A1" personId="{P1}" id="{T1}" done="1"><text> Start </text></threadedComment>)"
          R"(<threadedComment ref="A1" personId="{P9}" id="{R2}" parentId="{T1}" dT="2024-03-02T08:00:00.00">)"
          R"(<text>second</text></threadedComment>)"
          R"(<threadedComment ref="A1" personId="{P1}" id="{R3}" parentId="{nobody}"><text>lost</text></threadedComment>)"
          R"(<threadedComment ref="C3" personId="{P2}" id="{T2}" dT="2024-01-01T00:00:00"><text>solo</text></threadedComment>)"
          R"(<threadedComment ref="C3:D4" personId="{P2}" id="{T3}"><text>range</text></threadedComment>)",
          m);
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m.at(at("A1")), thread("Ann Lee", " Start ", {{"Bob Roe", "first reply"}, {"", "second"}},
                                   {"", "", "2024-03-02T08:00:00.00"}, true));
  EXPECT_EQ(m.at(at("C3")), thread("Bob Roe", "solo", {}, {"2024-01-01T00:00:00"}));
}

TEST(CommentsRead, NoteVisibility) {
  CommentMap m;
  m[at("B4")] = note("Ann", "shown");
  m[at("A1")] = note("Ann", "hidden");
  m[at("C1")] = thread("Ann", "thread");
  m[at("D1")] = note("Ann", "button");
  auto shape = [](std::string_view type, std::string_view row, std::string_view col, bool visible) {
    return fmt::format(R"(<v:shape><x:ClientData ObjectType="{}">{}<x:Row>{}</x:Row><x:Column>{}</x:Column></x:ClientData></v:shape>)",
                       type, visible ? "<x:Visible/>" : "", row, col);
  };
  const std::string vml = fmt::format(
      R"(<xml xmlns:v="urn:schemas-microsoft-com:vml" xmlns:x="urn:schemas-microsoft-com:office:excel">{}{}<group>{}{}</group></xml>)",
      shape("Note", " 3 ", "+1", true), shape("Note", "0", "0", false), shape("Note", "0", "2", true),
      shape("Button", "0", "3", true));
  mark_visible_notes(tree(vml), m);
  EXPECT_TRUE(m.at(at("B4")).visible);
  EXPECT_FALSE(m.at(at("A1")).visible);
  EXPECT_FALSE(m.at(at("C1")).visible);
  EXPECT_FALSE(m.at(at("D1")).visible);
}

TEST(CommentsRead, ThroughTheSheetRelationships) {
  PackageBuilder b;
  b.set_styles(R"(<cellXfs count="1"><xf/></cellXfs>)");
  b.set_workbook_extra("");
  b.add_sheet("S", R"(<sheetData/><legacyDrawing r:id="nothing"/>)");
  b.add_sheet("Empty", R"(<sheetData/>)");
  b.add_part("xl/worksheets/_rels/sheet1.xml.rels",
             rels_xml({{"v", "vmlDrawing", "../drawings/vmlDrawing1.vml"},
                       {"c", "comments", "../comments1.xml"},
                       {"m", "comments", "../missing.xml"}}));
  b.add_part("xl/comments1.xml",
             fmt::format(R"(<comments xmlns="{}"><authors><author>Ann</author></authors><commentList>)"
                         R"(<comment ref="B4" authorId="0"><text><t>Hi</t></text></comment></commentList></comments>)",
                         kMainNs));
  b.add_part("xl/drawings/vmlDrawing1.vml",
             R"(<xml><v:shape xmlns:v="v"><x:ClientData xmlns:x="x" ObjectType="Note"><x:Visible/><x:Row>3</x:Row>)"
             R"(<x:Column>1</x:Column></x:ClientData></v:shape></xml>)");
  // A broken note drawing on a sheet without comments is never looked at.
  b.add_part("xl/worksheets/_rels/sheet2.xml.rels", rels_xml({{"v", "vmlDrawing", "../drawings/broken.vml"}}));
  auto r = read_xlsx(b.build());
  ASSERT_TRUE(r);
  const auto& c = r->workbook.sheets[0]->comments;
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c.at(at("B4")), note("Ann", "Hi", true));
  EXPECT_EQ(r->warnings.list(), std::vector<std::string>{"missing part xl/missing.xml"});
}

TEST(CommentsWrite, IdsAndDates) {
  std::uint64_t counter = 0;
  EXPECT_EQ(thread_item_ids(counter, 3, 1),
            (std::vector<std::string>{"{00000001-0000-4000-8001-000000000001}", "{00000001-0000-4000-8001-000000000002}",
                                      "{00000001-0000-4000-8001-000000000003}"}));
  EXPECT_EQ(thread_item_ids(counter, 1, 0x1A), std::vector<std::string>{"{0000001A-0000-4000-8001-000000000004}"});
  for (std::string_view ok : {"2024-03-01T10:15:00", "2024-03-01T10:15:00.00Z", "2024-03-01T10:15:00+01:00"})
    EXPECT_TRUE(is_thread_date(ok)) << ok;
  for (std::string_view bad : {"2024-03-01 10:15", "yesterday", "2024-03-01T10:15:0", "2024-03-01T10:15:00x",
                               "2024-03-01T10:15:00.0000000000000000000001"})
    EXPECT_FALSE(is_thread_date(bad)) << bad;
}

TEST(CommentsWrite, NotesPartsAndDrawing) {
  model::Workbook wb = model::workbook_new();
  add_sheet(wb, "Two")
      .comments = {{at("A1"), note("Ann", "a & b", true)}, {at("B2"), note("Bob", "second")}, {at("C3"), note("Ann", "third")}};
  add_sheet(wb, "Three").comments = {{at("A1"), note("Cy", "x")}};
  const std::string bytes = written(wb);
  const auto names = zip_entry_names(bytes);
  for (std::string_view part : {"xl/comments1.xml", "xl/drawings/vmlDrawing1.vml", "xl/comments2.xml",
                                "xl/drawings/vmlDrawing2.vml"})
    EXPECT_NE(std::find(names.begin(), names.end(), part), names.end()) << part;
  EXPECT_EQ(std::find(names.begin(), names.end(), "xl/threadedComments/threadedComment1.xml"), names.end());

  const std::string comments = part_text(bytes, "xl/comments1.xml");
  EXPECT_EQ(comments,
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            R"(<comments xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><authors><author>Ann</author>)"
            R"(<author>Bob</author></authors><commentList><comment ref="A1" authorId="0"><text><r><t>a &amp; b</t></r>)"
            R"(</text></comment><comment ref="B2" authorId="1"><text><r><t>second</t></r></text></comment>)"
            R"(<comment ref="C3" authorId="0"><text><r><t>third</t></r></text></comment></commentList></comments>)");

  const std::string vml = part_text(bytes, "xl/drawings/vmlDrawing1.vml");
  EXPECT_TRUE(vml.starts_with(R"(<xml xmlns:v="urn:schemas-microsoft-com:vml")"));
  EXPECT_NE(vml.find(R"(<o:idmap v:ext="edit" data="1"/>)"), std::string::npos);
  EXPECT_NE(vml.find(R"(<v:shape id="_x0000_s1025" type="#_x0000_t202" style="position:absolute;margin-left:59.25pt;)"
                     R"(margin-top:1.5pt;width:108pt;height:59.25pt;z-index:1;visibility:visible" fillcolor="#ffffe1" )"
                     R"(o:insetmode="auto">)"),
            std::string::npos);
  EXPECT_NE(vml.find("<x:Anchor>1, 15, 0, 2, 3, 15, 4, 16</x:Anchor><x:AutoFill>False</x:AutoFill><x:Row>0</x:Row>"
                     "<x:Column>0</x:Column><x:Visible/></x:ClientData>"),
            std::string::npos);
  EXPECT_EQ(count_of(vml, "<x:Visible/>"), 1u);
  EXPECT_NE(vml.find("z-index:3;visibility:hidden"), std::string::npos);
  const std::string third = part_text(bytes, "xl/drawings/vmlDrawing2.vml");
  EXPECT_NE(third.find(R"(data="2")"), std::string::npos);
  EXPECT_NE(third.find(R"(id="_x0000_s2049")"), std::string::npos);

  EXPECT_NE(part_text(bytes, "xl/worksheets/sheet2.xml").find(R"(<legacyDrawing r:id="rId2"/></worksheet>)"),
            std::string::npos);
  EXPECT_NE(part_text(bytes, "xl/worksheets/_rels/sheet2.xml.rels")
                .find(R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/comments" Target="../comments1.xml"/>)"
                      R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/vmlDrawing" Target="../drawings/vmlDrawing1.vml"/>)"),
            std::string::npos);
  const std::string types = part_text(bytes, "[Content_Types].xml");
  EXPECT_NE(types.find(R"(<Default Extension="vml" ContentType="application/vnd.openxmlformats-officedocument.vmlDrawing"/>)"),
            std::string::npos);
  EXPECT_EQ(types.find("vmlDrawing1.vml"), std::string::npos);
  EXPECT_EQ(part_text(bytes, "xl/worksheets/sheet1.xml").find("legacyDrawing"), std::string::npos);
}

TEST(CommentsWrite, Threads) {
  model::Workbook wb = model::workbook_new();
  sheet_at(wb, 0).comments = {{at("A1"), thread("Bob Roe", "earlier")}};
  model::Sheet& second = add_sheet(wb, "Two");
  second.comments = {
      {at("A1"), note("Ann Lee", "plain")},
      {at("C5"), thread("Ann Lee", "Start", {{"Bob Roe", "one"}, {"Cy", "two"}},
                        {"2024-03-01T10:15:00.00Z", "yesterday"}, true)},
  };
  const std::string bytes = written(wb);
  const std::string legacy = part_text(bytes, "xl/comments2.xml");
  EXPECT_NE(legacy.find(R"(<comments xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
                        R"(xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" mc:Ignorable="xr" )"
                        R"(xmlns:xr="http://schemas.microsoft.com/office/spreadsheetml/2014/revision"><authors>)"
                        R"(<author>Ann Lee</author><author>tc={00000001-0000-4000-8001-000000000001}</author></authors>)"),
            std::string::npos)
      << legacy;
  EXPECT_NE(legacy.find(R"(<comment ref="C5" authorId="1" shapeId="0" xr:uid="{00000001-0000-4000-8001-000000000001}">)"
                        "<text><r><t xml:space=\"preserve\">Start\nBob Roe: one\nCy: two</t></r></text></comment>"),
            std::string::npos);
  EXPECT_EQ(part_text(bytes, "xl/threadedComments/threadedComment2.xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            R"(<ThreadedComments xmlns="http://schemas.microsoft.com/office/spreadsheetml/2018/threadedcomments" )"
            R"(xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
            R"(<threadedComment ref="C5" dT="2024-03-01T10:15:00.00Z" personId="{00000000-0000-4000-8002-000000000001}" )"
            R"(id="{00000001-0000-4000-8001-000000000001}" done="1"><text>Start</text></threadedComment>)"
            R"(<threadedComment ref="C5" personId="{00000000-0000-4000-8002-000000000000}" )"
            R"(id="{00000001-0000-4000-8001-000000000002}" parentId="{00000001-0000-4000-8001-000000000001}">)"
            R"(<text>one</text></threadedComment>)"
            R"(<threadedComment ref="C5" personId="{00000000-0000-4000-8002-000000000002}" )"
            R"(id="{00000001-0000-4000-8001-000000000003}" parentId="{00000001-0000-4000-8001-000000000001}">)"
            R"(<text>two</text></threadedComment></ThreadedComments>)");
  // Relationships: the threads, the comments, the note drawing.
  const std::string rels = part_text(bytes, "xl/worksheets/_rels/sheet2.xml.rels");
  const auto thread_rel = rels.find(R"(Id="rId1" Type="http://schemas.microsoft.com/office/2017/10/relationships/threadedComment" Target="../threadedComments/threadedComment2.xml")");
  EXPECT_NE(thread_rel, std::string::npos) << rels;
  EXPECT_NE(rels.find(R"(Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/comments")"),
            std::string::npos);
  EXPECT_NE(rels.find(R"(Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/vmlDrawing")"),
            std::string::npos);
  // One person list for the workbook.
  EXPECT_NE(part_text(bytes, "xl/persons/person.xml").find(R"(displayName="Bob Roe" id="{00000000-0000-4000-8002-000000000000}")"),
            std::string::npos);
  EXPECT_EQ(count_of(part_text(bytes, "xl/persons/person.xml"), "<person "), 3u);
}

TEST(CommentsRoundTrip, NoteTextsThatLookLikeAuthorLines) {
  const std::vector<model::Comment> cases = {
      note("Ann", "Ann: keeps its own name"), note("Ann", "Ann:"), note("Ann", "Ann:\nwith a break"),
      note("Ann", "Bob: someone else"),       note("", ":colon"),   note("Ann", "plain"),
  };
  for (const model::Comment& c : cases) {
    SCOPED_TRACE(c.text);
    model::Workbook wb = model::workbook_new();
    sheet_at(wb, 0).comments = {{at("B2"), c}};
    auto back = read_xlsx(written(wb));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->workbook.sheets[0]->comments, sheet_at(wb, 0).comments);
  }
}
