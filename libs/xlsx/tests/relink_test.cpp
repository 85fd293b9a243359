// Kept links to other workbooks follow a save to another folder.
#include <gtest/gtest.h>

#include "vorlane/xlsx/relink.hpp"

using namespace vorlane;
using namespace vorlane::xlsx;

namespace {

constexpr std::string_view kLinkType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/externalLinkPath";

model::Workbook linked_book(std::string source, std::vector<std::string> targets, bool external = true,
                            std::string type = std::string(kLinkType)) {
  model::Workbook wb = model::workbook_new();
  wb.source_path = std::filesystem::path(std::move(source));
  model::PackagePassthrough kept;
  model::PassthroughPart part;
  part.name = "xl/externalLinks/externalLink1.xml";
  for (std::size_t i = 0; i < targets.size(); ++i)
    part.relationships.push_back({"rId" + std::to_string(i + 1), type, std::move(targets[i]), external});
  kept.parts.push_back(std::move(part));
  wb.passthrough = core::make_rc<model::PackagePassthrough>(std::move(kept));
  return wb;
}

// The rewritten target, "<none>" when nothing is returned.
std::string relinked(const model::Workbook& wb, std::string_view save) {
  auto out = rewrite_external_link_paths(wb, save);
  if (!out) return "<none>";
  return out->passthrough->parts[0].relationships[0].target;
}

}  // namespace

TEST(Relink, Targets) {
  struct Case {
    std::string target;
    std::string save;
    std::string want;
  };
  const std::vector<Case> cases = {
      {"../prices.xlsx", R"(C:\data\Q2.xlsx)", "../prices.xlsx"},
      {"../prices.xlsx", R"(C:\data\2025\Q1.xlsx)", "../../prices.xlsx"},
      {"../prices.xlsx", R"(c:\DATA\Q2.xlsx)", "../../data/prices.xlsx"},
      {"../prices.xlsx", R"(D:\out\Q1.xlsx)", R"(file:///C:\data\prices.xlsx)"},
      {"../prices.xlsx", R"(\\server\share\Q1.xlsx)", R"(file:///C:\data\prices.xlsx)"},
      {"../My%20Prices.xlsx", R"(C:\data\Q2.xlsx)", "../My Prices.xlsx"},
      {"../bad%ZZ%2.xlsx", R"(C:\data\Q2.xlsx)", "../bad%ZZ%2.xlsx"},
      {"../%FF.xlsx", R"(C:\data\Q2.xlsx)", "../%FF.xlsx"},
      // The save path's file name counts as a folder, as the source's does.
      {R"(..\sub\.\x.xlsx)", R"(C:\Q2.xlsx)", "../data/sub/x.xlsx"},
      {"file:///C:/data/prices.xlsx", R"(D:\out\Q1.xlsx)", "<none>"},
      {"my-scheme+1.0:anything", R"(D:\out\Q1.xlsx)", "<none>"},
      {R"(\\server\share\p.xlsx)", R"(D:\out\Q1.xlsx)", "<none>"},
      {"/abs/p.xlsx", R"(D:\out\Q1.xlsx)", "<none>"},
      {"", R"(D:\out\Q1.xlsx)", "<none>"},
      {"../../../../x.xlsx", R"(C:\data\Q2.xlsx)", "<none>"},
      {"../prices.xlsx", R"(C:\data\Q1.xlsx)", "<none>"},
      {"../prices.xlsx", R"(C:\data\.\sub\..\Q1.xlsx)", "<none>"},
      {"../prices.xlsx", "relative.xlsx", "<none>"},
      {"../prices.xlsx", "C:relative.xlsx", "<none>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target + " -> " + c.save);
    EXPECT_EQ(relinked(linked_book(R"(C:\data\Q1.xlsx)", {c.target}), c.save), c.want);
  }
}

TEST(Relink, WhatIsLookedAt) {
  // Not external, or another relationship type: nothing to do.
  EXPECT_EQ(relinked(linked_book(R"(C:\data\Q1.xlsx)", {"../p.xlsx"}, false), R"(C:\x\Q1.xlsx)"), "<none>");
  EXPECT_EQ(relinked(linked_book(R"(C:\data\Q1.xlsx)", {"../p.xlsx"}, true,
                                 "http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink"),
                     R"(C:\x\Q1.xlsx)"),
            "<none>");
  // The strict namespace names the same type.
  EXPECT_EQ(relinked(linked_book(R"(C:\data\Q1.xlsx)", {"../p.xlsx"}, true,
                                 "http://purl.oclc.org/ooxml/officeDocument/relationships/externalLinkPath"),
                     R"(C:\x\y\Q1.xlsx)"),
            "../../../data/p.xlsx");
  // A workbook made in the program has no source path; one without kept parts has nothing to relink.
  model::Workbook fresh = linked_book(R"(C:\data\Q1.xlsx)", {"../p.xlsx"});
  fresh.source_path.reset();
  EXPECT_FALSE(rewrite_external_link_paths(fresh, R"(C:\x\Q1.xlsx)"));
  model::Workbook plain = model::workbook_new();
  plain.source_path = std::filesystem::path(R"(C:\data\Q1.xlsx)");
  EXPECT_FALSE(rewrite_external_link_paths(plain, R"(C:\x\Q1.xlsx)"));
  EXPECT_FALSE(rewrite_external_link_paths(linked_book("data/Q1.xlsx", {"../p.xlsx"}), R"(C:\x\Q1.xlsx)"));
}

TEST(Relink, CopyKeepsSheetsSharedAndTheOriginalUnchanged) {
  const model::Workbook wb = linked_book(R"(C:\data\Q1.xlsx)", {"../a.xlsx", "https://example.com/b.xlsx", "c.xlsx"});
  auto out = rewrite_external_link_paths(wb, R"(C:\data\2025\Q1.xlsx)");
  ASSERT_TRUE(out);
  EXPECT_TRUE(out->sheets[0].ptr_eq(wb.sheets[0]));
  EXPECT_FALSE(out->passthrough.ptr_eq(wb.passthrough));
  const auto& rels = out->passthrough->parts[0].relationships;
  EXPECT_EQ(rels[0].target, "../../a.xlsx");
  EXPECT_EQ(rels[1].target, "https://example.com/b.xlsx");
  // Targets are taken from the source file's own path, its name included.
  EXPECT_EQ(rels[2].target, "../../Q1.xlsx/c.xlsx");
  EXPECT_EQ(wb.passthrough->parts[0].relationships[0].target, "../a.xlsx");
}

#ifndef _WIN32
TEST(Relink, PosixPaths) {
  EXPECT_EQ(relinked(linked_book("/home/ann/books/Q1.xlsx", {"../prices.xlsx"}), "/home/ann/out/Q1.xlsx"),
            "../../books/prices.xlsx");
  EXPECT_EQ(relinked(linked_book("/home/ann/books/Q1.xlsx", {"../prices.xlsx"}), "/home/ann/books/Q1.xlsx"), "<none>");
}
#endif

TEST(Relink, ParsedPaths) {
  struct Case {
    std::string path;
    std::string prefix;
    std::vector<std::string> components;
    bool absolute;
  };
  const std::vector<Case> cases = {
      {R"(C:\data\.\x\..\Q1.xlsx)", R"(C:\)", {"data", "Q1.xlsx"}, true},
      {"C:/data/Q1.xlsx", "C:/", {"data", "Q1.xlsx"}, true},
      {"C:data", "C:", {"data"}, false},
      {R"(\\srv\share\dir\f.xlsx)", R"(\\srv\share\)", {"dir", "f.xlsx"}, true},
      {R"(\\?\C:\dir\f.xlsx)", R"(\\?\C:\)", {"dir", "f.xlsx"}, true},
      {R"(\\?\UNC\srv\share\f.xlsx)", R"(\\?\UNC\srv\share\)", {"f.xlsx"}, true},
      {"rel/f.xlsx", "", {"rel", "f.xlsx"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const ParsedPath p = parse_file_path(c.path);
    EXPECT_EQ(p.prefix, c.prefix);
    EXPECT_EQ(p.components, c.components);
    EXPECT_EQ(p.absolute, c.absolute);
  }
}
