// The `drawing` element of a worksheet: the drawing part it names holds the
// sheet's pictures, charts and shapes.
#include "drawing_standins.hpp"
#include "vorlane/xlsx/sheet_objects_read.hpp"

namespace vorlane::xlsx {

XlsxResult<void> read_drawing_reference(const XmlElement& drawing, const std::vector<Relationship>& rels,
                                        XlsxReadContext& ctx, model::Sheet& sheet) {
  const auto id = xml_attr(drawing, "id");
  if (!id) return {};
  const Relationship* rel = find_relationship_by_id(rels, *id);
  if (!rel) return {};
  return detail::read_drawing(ctx, rel->target, sheet);
}

}  // namespace vorlane::xlsx
