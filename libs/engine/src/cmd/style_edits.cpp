#include "vorlane/engine/style_edits.hpp"

#include <utility>

namespace vorlane::engine {

model::StyleId style_with_number_format_owned(model::StyleTable& table, model::StyleId base, core::SharedText code) {
  model::Style copy = model::style_by_id(table, base);
  copy.num_fmt = std::move(code);
  return model::style_table_intern(table, std::move(copy));
}

model::StyleId style_with_number_format(model::StyleTable& table, model::StyleId base, const core::SharedText& code) {
  return style_with_number_format_owned(table, base, code);
}

model::StyleId style_with_number_format_text(model::StyleTable& table, model::StyleId base, std::string_view code) {
  return style_with_number_format_owned(table, base, core::SharedText(code));
}

model::StyleId style_with_general_format(model::StyleTable& table, model::StyleId base) {
  return style_with_number_format_owned(table, base, model::default_num_fmt());
}

model::StyleId style_with_wrap(model::StyleTable& table, model::StyleId base) {
  model::Style copy = model::style_by_id(table, base);
  copy.align.wrap = true;
  return model::style_table_intern(table, std::move(copy));
}

}  // namespace vorlane::engine
