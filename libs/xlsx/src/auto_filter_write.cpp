#include "vorlane/xlsx/auto_filter_write.hpp"

#include <fmt/format.h>

#include <type_traits>

#include "vorlane/core/utf8.hpp"
#include "vorlane/xlsx/xml_write.hpp"

namespace vorlane::xlsx {

namespace {

template <class... Args>
void append_fmt(std::string& out, fmt::format_string<Args...> f, Args&&... args) {
  fmt::format_to(std::back_inserter(out), f, std::forward<Args>(args)...);
}

// The operator attribute of a comparison; equality is the format's default
// and is left out, as is any operator the format cannot name.
std::string_view operator_attr(std::string_view op) noexcept {
  op = core::utf8::trim(op);
  if (op == "<") return " operator=\"lessThan\"";
  if (op == "<=") return " operator=\"lessThanOrEqual\"";
  if (op == "<>") return " operator=\"notEqual\"";
  if (op == ">") return " operator=\"greaterThan\"";
  if (op == ">=") return " operator=\"greaterThanOrEqual\"";
  return {};
}

void append_condition(std::string& out, const model::FilterCondition& c) {
  out.append("<customFilter").append(operator_attr(c.op)).append(" val=\"");
  append_xml_escaped_attr(out, c.value);
  out.append("\"/>");
}

void append_criterion(std::string& out, const model::FilterCriterion& criterion, DxfList& dxfs) {
  std::visit(
      [&](const auto& c) {
        using T = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<T, model::FilterValues>) {
          out.append(c.blanks ? "<filters blank=\"1\">" : "<filters>");
          for (const std::string& v : c.values) {
            out.append("<filter val=\"");
            append_xml_escaped_attr(out, v);
            out.append("\"/>");
          }
          out.append("</filters>");
        } else if constexpr (std::is_same_v<T, model::FilterCustom>) {
          out.append(c.and_ ? "<customFilters and=\"1\">" : "<customFilters>");
          append_condition(out, c.a);
          if (c.b) append_condition(out, *c.b);
          out.append("</customFilters>");
        } else if constexpr (std::is_same_v<T, model::FilterTop10>) {
          append_fmt(out, "<top10{}{} val=\"{}\"/>", c.bottom ? " top=\"0\"" : "", c.percent ? " percent=\"1\"" : "",
                     c.count);
        } else if constexpr (std::is_same_v<T, model::FilterAboveAverage>) {
          append_fmt(out, "<dynamicFilter type=\"{}\"/>", c.above ? "aboveAverage" : "belowAverage");
        } else if constexpr (std::is_same_v<T, model::FilterFillColor>) {
          // The criterion is the formatting it selects, kept as a differential format.
          model::Style s = model::default_style();
          s.fill = model::Fill{model::PatternType::Solid, c.color, model::Color{}};
          append_fmt(out, "<colorFilter dxfId=\"{}\"/>", dxf_index(dxfs, s));
        } else if constexpr (std::is_same_v<T, model::FilterFontColor>) {
          model::Style s = model::default_style();
          s.font.color = c.color;
          append_fmt(out, "<colorFilter dxfId=\"{}\" cellColor=\"0\"/>", dxf_index(dxfs, s));
        } else {
          static_assert(std::is_same_v<T, model::FilterIcon>);
          out.append("<iconFilter iconSet=\"");
          append_xml_escaped_attr(out, c.set);
          out.push_back('"');
          if (c.id) append_fmt(out, " iconId=\"{}\"", *c.id);
          out.append("/>");
        }
      },
      criterion.kind);
}

}  // namespace

std::string write_auto_filter(const core::RangeRef& range, std::span<const model::FilterColumn> criteria,
                              DxfList& dxfs) {
  std::string out = "<autoFilter ref=\"";
  out.append(core::write_range_a1(range));
  out.push_back('"');
  if (criteria.empty()) {
    out.append("/>");
    return out;
  }
  out.push_back('>');
  for (const model::FilterColumn& col : criteria) {
    append_fmt(out, "<filterColumn colId=\"{}\">", col.column);
    append_criterion(out, col.criterion, dxfs);
    out.append("</filterColumn>");
  }
  out.append("</autoFilter>");
  return out;
}

}  // namespace vorlane::xlsx
