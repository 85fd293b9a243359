// A package whose styles part this writer made is opened by LibreOffice and
// saved again; what LibreOffice writes back shows that it understood each
// element. Skipped where LibreOffice is not installed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "vorlane/xlsx/package.hpp"
#include "vorlane/xlsx/styles_write.hpp"
#include "vorlane/xlsx/xml_tree.hpp"
#include "zip_builder.hpp"

using namespace vorlane;
using namespace vorlane::xlsx;
using model::Color;
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

struct Probe {
  const char* what;
  model::Style style;
  double value;
  const char* shown;  // the value as LibreOffice shows it in CSV
};

std::vector<Probe> probes() {
  std::vector<Probe> out;
  auto add = [&](const char* what, auto change, double value, const char* shown) {
    model::Style s;
    change(s);
    out.push_back({what, s, value, shown});
  };
  add("bold red Arial 14", [](model::Style& s) {
    s.font = {"Arial", 14, true, false, model::Underline::None, false, Color::from_rgb(0xFF0000), {}};
  }, 1, "1");
  add("solid yellow fill", [](model::Style& s) {
    s.fill = {model::PatternType::Solid, Color::from_rgb(0xFFFF00), {}};
  }, 2, "2");
  add("thin left, double bottom, diagonals", [](model::Style& s) {
    s.borders.left = {model::BorderStyle::Thin, Color::from_rgb(0x0000FF)};
    s.borders.bottom = {model::BorderStyle::Double, {}};
    s.borders.diag_down = {model::BorderStyle::Dashed, Color::from_rgb(0x00FF00)};
    s.borders.diag_up = s.borders.diag_down;
  }, 3, "3");
  add("rotated, wrapped, centred", [](model::Style& s) {
    s.align = {model::HAlign::Center, model::VAlign::Top, true, false, 0, -45};
  }, 4, "4");
  add("custom format", [](model::Style& s) { s.num_fmt = core::SharedText("0.000"); }, 1.5, "1.500");
  add("built-in percent", [](model::Style& s) { s.num_fmt = core::SharedText("0.00%"); }, 0.125, "12.50%");
  add("custom date", [](model::Style& s) { s.num_fmt = core::SharedText("yyyy-mm-dd"); }, 45322, "2024-01-31");
  add("italic, double underline, theme colour", [](model::Style& s) {
    s.font.italic = true;
    s.font.underline = model::Underline::Double;
    s.font.color = Color::from_theme(4, -250);
  }, 8, "8");
  add("unlocked and hidden", [](model::Style& s) { s.protection = {false, true}; }, 9, "9");
  add("indented right", [](model::Style& s) { s.align.h = model::HAlign::Right, s.align.indent = 2; }, 10, "10");
  return out;
}

std::string package_with(const std::string& styles, const std::vector<Probe>& ps) {
  std::string sheet = std::string(kDecl) +
                      R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)";
  for (std::size_t i = 0; i < ps.size(); ++i)
    sheet += "<row r=\"" + std::to_string(i + 1) + "\"><c r=\"A" + std::to_string(i + 1) + "\" s=\"" +
             std::to_string(i + 1) + "\"><v>" + std::to_string(ps[i].value) + "</v></c></row>";
  sheet += "</sheetData></worksheet>";
  xtest::ZipBuilder z;
  z.add("[Content_Types].xml",
        std::string(kDecl) +
            R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
            R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
            R"(<Default Extension="xml" ContentType="application/xml"/>)"
            R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
            R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
            R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)"
            R"(</Types>)");
  z.add("_rels/.rels",
        std::string(kDecl) + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                             R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
                             R"(</Relationships>)");
  z.add("xl/workbook.xml",
        std::string(kDecl) +
            R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
            R"(<sheets><sheet name="Styles" sheetId="1" r:id="rId1"/></sheets></workbook>)");
  z.add("xl/_rels/workbook.xml.rels",
        std::string(kDecl) + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                             R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
                             R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
                             R"(</Relationships>)");
  z.add("xl/worksheets/sheet1.xml", sheet);
  z.add("xl/styles.xml", styles);
  return z.finish();
}

bool have_libreoffice() { return std::system("command -v libreoffice >/dev/null 2>&1") == 0; }

// Converts `in` into `dir` with the filter; gives the converted file's path or none.
std::optional<fs::path> convert(const fs::path& in, const fs::path& dir, const std::string& filter,
                                const std::string& ext) {
  const std::string cmd = "timeout 180 libreoffice -env:UserInstallation=file://" + (dir / "profile").string() +
                          " --headless --convert-to '" + filter + "' --outdir '" + (dir / ext).string() + "' '" +
                          in.string() + "' >/dev/null 2>&1";
  if (std::system(cmd.c_str()) != 0) return std::nullopt;
  fs::path out = dir / ext / (in.stem().string() + "." + ext);
  if (!fs::exists(out)) return std::nullopt;
  return out;
}

std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// The styles of LibreOffice's own file, resolved for one cell format.
struct Resolved {
  const XmlElement* xf = nullptr;
  const XmlElement* font = nullptr;
  const XmlElement* fill = nullptr;
  const XmlElement* border = nullptr;
  std::string num_fmt;
};

const XmlElement* nth_child(const XmlElement* parent, std::size_t n) {
  if (!parent || n >= parent->children.size()) return nullptr;
  return &parent->children[n];
}

std::string attr_of(const XmlElement* e, std::initializer_list<std::string_view> path, std::string_view name) {
  if (!e) return "<none>";
  const XmlElement* c = path.size() ? xml_child_path(*e, path) : e;
  if (!c) return "<none>";
  auto v = xml_attr(*c, name);
  return v ? std::string(*v) : "<none>";
}

}  // namespace

TEST(StylesLibreOffice, OpensAndKeepsWrittenStyles) {
  if (!have_libreoffice()) GTEST_SKIP() << "LibreOffice is not installed";
  const auto ps = probes();
  model::Workbook wb = model::workbook_new();
  for (const auto& p : ps) model::style_table_intern(wb.styles, p.style);
  ASSERT_EQ(wb.styles.styles.size(), ps.size() + 1);
  const StylesPart styles = write_styles(wb, {}, {});

  const fs::path dir = fs::temp_directory_path() / ("vorlane-styles-lo-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path in = dir / "styles.xlsx";
  {
    std::ofstream f(in, std::ios::binary);
    f << package_with(styles.xml, ps);
  }

  // Number formats: the shown values.
  auto csv = convert(in, dir, "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false", "csv");
  ASSERT_TRUE(csv) << "LibreOffice could not convert the package to CSV";
  std::istringstream lines(slurp(*csv));
  std::string line;
  for (const auto& p : ps) {
    ASSERT_TRUE(std::getline(lines, line)) << p.what;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() >= 2 && line.front() == '"') line = line.substr(1, line.size() - 2);
    EXPECT_EQ(line, p.shown) << p.what;
  }

  // Everything else: the styles that LibreOffice writes for each cell.
  auto xlsx = convert(in, dir, "xlsx:Calc MS Excel 2007 XML", "xlsx");
  ASSERT_TRUE(xlsx) << "LibreOffice could not convert the package to XLSX";
  const std::string bytes = slurp(*xlsx);
  auto pkg = open_package(bytes);
  ASSERT_TRUE(pkg);
  auto lo_styles = read_part_xml(*pkg, "xl/styles.xml");
  auto lo_sheet = read_part_xml(*pkg, "xl/worksheets/sheet1.xml");
  ASSERT_TRUE(lo_styles && *lo_styles && lo_sheet && *lo_sheet);
  const XmlElement& st = **lo_styles;
  std::map<std::string, std::string> codes;
  if (const XmlElement* nf = xml_child(st, "numFmts"))
    for (const XmlElement& f : nf->children) codes[attr_of(&f, {}, "numFmtId")] = attr_of(&f, {}, "formatCode");

  std::map<std::string, Resolved> cells;
  const XmlElement* data = xml_child(**lo_sheet, "sheetData");
  ASSERT_TRUE(data);
  for (const XmlElement& row : data->children)
    for (const XmlElement& c : row.children) {
      Resolved r;
      r.xf = nth_child(xml_child(st, "cellXfs"), xml_attr_u32(c, "s").value_or(0));
      ASSERT_TRUE(r.xf);
      r.font = nth_child(xml_child(st, "fonts"), xml_attr_u32(*r.xf, "fontId").value_or(0));
      r.fill = nth_child(xml_child(st, "fills"), xml_attr_u32(*r.xf, "fillId").value_or(0));
      r.border = nth_child(xml_child(st, "borders"), xml_attr_u32(*r.xf, "borderId").value_or(0));
      const std::string id = attr_of(r.xf, {}, "numFmtId");
      r.num_fmt = codes.contains(id) ? codes[id] : "builtin " + id;
      cells[attr_of(&c, {}, "r")] = r;
    }
  ASSERT_EQ(cells.size(), ps.size());

  const Resolved& a1 = cells["A1"];
  EXPECT_NE(xml_child(*a1.font, "b"), nullptr);
  EXPECT_EQ(attr_of(a1.font, {"color"}, "rgb"), "FFFF0000");
  EXPECT_EQ(attr_of(a1.font, {"name"}, "val"), "Arial");
  EXPECT_EQ(attr_of(a1.font, {"sz"}, "val"), "14");

  EXPECT_EQ(attr_of(cells["A2"].fill, {"patternFill"}, "patternType"), "solid");
  EXPECT_EQ(attr_of(cells["A2"].fill, {"patternFill", "fgColor"}, "rgb"), "FFFFFF00");

  const Resolved& a3 = cells["A3"];
  EXPECT_EQ(attr_of(a3.border, {"left"}, "style"), "thin");
  EXPECT_EQ(attr_of(a3.border, {"left", "color"}, "rgb"), "FF0000FF");
  EXPECT_EQ(attr_of(a3.border, {"bottom"}, "style"), "double");
  EXPECT_EQ(attr_of(a3.border, {"diagonal"}, "style"), "dashed");
  EXPECT_EQ(attr_of(a3.border, {}, "diagonalUp"), "true");
  EXPECT_EQ(attr_of(a3.border, {}, "diagonalDown"), "true");

  const Resolved& a4 = cells["A4"];
  EXPECT_EQ(attr_of(a4.xf, {"alignment"}, "horizontal"), "center");
  EXPECT_EQ(attr_of(a4.xf, {"alignment"}, "vertical"), "top");
  EXPECT_EQ(attr_of(a4.xf, {"alignment"}, "textRotation"), "135");
  EXPECT_EQ(attr_of(a4.xf, {"alignment"}, "wrapText"), "true");

  const Resolved& a8 = cells["A8"];
  EXPECT_NE(xml_child(*a8.font, "i"), nullptr);
  EXPECT_EQ(attr_of(a8.font, {"u"}, "val"), "double");

  EXPECT_EQ(attr_of(cells["A9"].xf, {"protection"}, "locked"), "false");
  EXPECT_EQ(attr_of(cells["A9"].xf, {"protection"}, "hidden"), "true");
  EXPECT_EQ(attr_of(cells["A10"].xf, {"alignment"}, "horizontal"), "right");
  EXPECT_EQ(attr_of(cells["A10"].xf, {"alignment"}, "indent"), "2");

  fs::remove_all(dir);
}
