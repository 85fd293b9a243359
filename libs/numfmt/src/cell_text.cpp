// Display text of cells: the governing style's number format applied to the shown value.
#include "vorlane/numfmt/cell_text.hpp"

#include "vorlane/numfmt/cache.hpp"

namespace vorlane::numfmt {

StyleFormats::StyleFormats(const model::Workbook& workbook)
    : styles_(&workbook.styles), date1904_(workbook.date1904()), formats_(workbook.styles.styles.size()) {}

const NumberFormat& StyleFormats::format_of(model::StyleId id) {
  if (formats_.empty()) {
    if (!empty_table_) empty_table_ = cached_number_format(model::style_by_id(*styles_, id).num_fmt.view());
    return *empty_table_;
  }
  if (id >= formats_.size()) id = 0;
  SharedNumberFormat& slot = formats_[id];
  if (!slot) slot = cached_number_format(styles_->styles[id].num_fmt.view());
  return *slot;
}

FormattedValue StyleFormats::format_cell(const model::Sheet& sheet, std::uint32_t row, std::uint32_t col) {
  return format_value(model::sheet_value_at(sheet, row, col), format_of(model::sheet_cell_style(sheet, row, col)),
                      date1904_);
}

std::string display_text(FormattedValue v) {
  if (v.fill && v.fill_position <= v.text.size()) {
    // Only on a character boundary: never split a multi-byte character.
    const std::size_t p = v.fill_position;
    if (p == v.text.size() || (static_cast<unsigned char>(v.text[p]) & 0xC0) != 0x80) v.text.insert(p, 1, ' ');
  }
  return std::move(v.text);
}

std::string format_value_text(const model::Workbook& workbook, const core::Value& value, std::string_view code) {
  const SharedNumberFormat f = cached_number_format(code);
  return display_text(format_value(value, *f, workbook.date1904()));
}

std::string cell_display_text(const model::Workbook& workbook, const model::Sheet& sheet, std::uint32_t row,
                              std::uint32_t col) {
  const model::Style& style = model::style_by_id(workbook.styles, model::sheet_cell_style(sheet, row, col));
  return format_value_text(workbook, model::sheet_value_at(sheet, row, col), style.num_fmt.view());
}

std::string cell_display_text(StyleFormats& formats, const model::Sheet& sheet, std::uint32_t row,
                              std::uint32_t col) {
  return display_text(formats.format_cell(sheet, row, col));
}

}  // namespace vorlane::numfmt
