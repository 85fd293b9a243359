#include <fmt/format.h>

#include "vorlane/xlsx/xlsx_writer.hpp"
#include "vorlane/xlsx/xml_write.hpp"

namespace vorlane::xlsx {

namespace {

constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

int part_rank(std::string_view path) noexcept {
  if (path == "_rels/.rels") return 0;
  if (path.size() >= 9 && path.starts_with("docProps/")) return 1;
  if (path == "xl/workbook.xml") return 2;
  if (path == "xl/_rels/workbook.xml.rels") return 3;
  return 4;
}

void append_element(std::string& out, std::string_view name, std::string_view text) {
  if (text.empty()) return;
  out += '<';
  out += name;
  out += '>';
  append_xml_escaped_text(out, text);
  out += "</";
  out += name;
  out += '>';
}

}  // namespace

bool part_write_order_less(std::string_view a, std::string_view b) noexcept { return part_rank(a) < part_rank(b); }

std::string content_types_xml(const PackageWriter& w) {
  std::string out(kDeclaration);
  out += "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">";
  for (const auto& [ext, type] : w.defaults) {
    out += "<Default Extension=\"";
    append_xml_escaped_attr(out, ext);
    out += "\" ContentType=\"";
    append_xml_escaped_attr(out, type);
    out += "\"/>";
  }
  for (const auto& [name, type] : w.overrides) {
    out += "<Override PartName=\"";
    append_xml_escaped_attr(out, name);
    out += "\" ContentType=\"";
    append_xml_escaped_attr(out, type);
    out += "\"/>";
  }
  out += "</Types>";
  return out;
}

std::string core_properties_xml(const model::DocProps& props) {
  std::string out(kDeclaration);
  out +=
      "<cp:coreProperties "
      "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
      "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
      "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">";
  append_element(out, "dc:title", props.title);
  append_element(out, "dc:subject", props.subject);
  append_element(out, "dc:creator", props.author);
  append_element(out, "cp:keywords", props.keywords);
  append_element(out, "dc:description", props.description);
  out += "</cp:coreProperties>";
  return out;
}

std::string app_properties_xml(const model::DocProps& props) {
  std::string out(kDeclaration);
  out +=
      "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\" "
      "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">"
      "<Application>Vorlane Redive</Application>";
  append_element(out, "Company", props.company);
  out += "</Properties>";
  return out;
}

std::string shared_strings_xml(const PackageWriter& w) {
  std::string out(kDeclaration);
  out += fmt::format(
      "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"{}\" uniqueCount=\"{}\">",
      w.shared_string_uses, w.shared_strings.size());
  for (const auto& s : w.shared_strings) {
    out += "<si>";
    out += xml_text_element(s);
    out += "</si>";
  }
  out += "</sst>";
  return out;
}

std::string person_id(std::uint64_t n) {
  return fmt::format("{{00000000-0000-4000-8002-{:012X}}}", n & 0xFFFF'FFFF'FFFFull);
}

std::string persons_xml(std::span<const std::string> persons) {
  std::string out(kDeclaration);
  out +=
      "<personList xmlns=\"http://schemas.microsoft.com/office/spreadsheetml/2018/threadedcomments\" "
      "xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
  for (std::size_t n = 0; n < persons.size(); ++n) {
    const std::string name = xml_escape_attr(persons[n]);
    out += fmt::format("<person displayName=\"{}\" id=\"{}\" userId=\"{}\" providerId=\"None\"/>", name,
                       person_id(n), name);
  }
  out += "</personList>";
  return out;
}

std::string_view dynamic_array_metadata_xml() noexcept {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<metadata xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:xda=\"http://schemas.microsoft.com/office/spreadsheetml/2017/dynamicarray\">"
         "<metadataTypes count=\"1\"><metadataType name=\"XLDAPR\" minSupportedVersion=\"120000\" copy=\"1\" "
         "pasteAll=\"1\" pasteValues=\"1\" merge=\"1\" splitFirst=\"1\" rowColShift=\"1\" clearFormats=\"1\" "
         "clearComments=\"1\" assign=\"1\" coerce=\"1\" cellMeta=\"1\"/></metadataTypes>"
         "<futureMetadata name=\"XLDAPR\" count=\"1\"><bk><extLst><ext "
         "uri=\"{bdbb8cdc-fa1e-496e-a857-3c3f30c029c3}\"><xda:dynamicArrayProperties fDynamic=\"1\" "
         "fCollapsed=\"0\"/></ext></extLst></bk></futureMetadata><cellMetadata count=\"1\"><bk><rc t=\"1\" "
         "v=\"0\"/></bk></cellMetadata></metadata>";
}

std::string_view feature_property_bag_xml() noexcept {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<FeaturePropertyBags xmlns=\"http://schemas.microsoft.com/office/spreadsheetml/2022/featurepropertybag\" "
         "count=\"4\"><bag type=\"Checkbox\"/><bag type=\"XFControls\"><bagId k=\"CellControl\">0</bagId></bag>"
         "<bag type=\"XFComplement\"><bagId k=\"XFControls\">1</bagId></bag><bag type=\"XFComplements\">"
         "<a k=\"MappedFeaturePropertyBags\"><bagId>2</bagId></a></bag></FeaturePropertyBags>";
}

}  // namespace vorlane::xlsx
