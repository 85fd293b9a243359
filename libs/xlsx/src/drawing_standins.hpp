#pragma once
// The drawing, chart and kept-VML pieces that the worksheet reader and writer
// call. Their full form comes with the chart and drawing parts of the package
// layer; these give the same kind of result from the fields at hand so that
// pictures survive a round trip and every written package is complete.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/model/sheet.hpp"
#include "vorlane/model/workbook.hpp"
#include "vorlane/xlsx/package_writer.hpp"
#include "vorlane/xlsx/read_context.hpp"

namespace vorlane::xlsx::detail {

// ---------------------------------------------------------------- reading

// Reads a drawing part into the sheet's objects. A missing or damaged part
// warns and adds nothing; a too-large part or unreadable relationships fail.
XlsxResult<void> read_drawing(XlsxReadContext& ctx, std::string_view part, model::Sheet& sheet);

// ---------------------------------------------------------------- writing

// The file extension for a picture: by MIME type, else by the bytes' signature, else "png".
std::string picture_extension(std::string_view mime, std::span<const std::uint8_t> data);
// The content type registered for a picture extension.
std::string_view picture_content_type(std::string_view extension) noexcept;

// One object of a drawing part, in drawing order.
struct DrawingAnchorEntry {
  enum class Kind : std::uint8_t { Picture, Chart, Shape };
  Kind kind = Kind::Picture;
  const model::Image* image = nullptr;
  const model::Chart* chart = nullptr;
  const model::Shape* shape = nullptr;
  std::string rel_id{};  // pictures and charts
};

std::string write_drawing(const model::Sheet& sheet, const model::Theme& theme,
                          const std::vector<DrawingAnchorEntry>& anchors);
std::string write_chart_part(const model::Workbook& wb, std::size_t sheet_index, const model::Chart& chart);
std::string write_chartex_part(const model::Workbook& wb, std::size_t sheet_index, const model::Chart& chart,
                               PackageWriter& w);
std::string write_chart_style_part();
std::string write_chart_colors_part();

// The note drawing joined with a VML drawing the sheet kept from its file.
std::string merge_vml_notes(const model::PassthroughRc& kept, std::string note_drawing);
// Writes back the VML drawing the sheet kept from its file; its relationship id, or none.
std::optional<std::string> write_kept_vml(const model::PassthroughRc& kept, std::vector<Relationship>& rels,
                                          PackageWriter& w);

}  // namespace vorlane::xlsx::detail
