// Reading conditional formats: one record per `cfRule`, then the data-bar
// fill setting of the Excel 2010 extension.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "vorlane/core/numtext.hpp"
#include "vorlane/core/utf8.hpp"
#include "vorlane/xlsx/cond_formats.hpp"
#include "vorlane/xlsx/element_lists.hpp"
#include "vorlane/xlsx/formula_text.hpp"
#include "vorlane/xlsx/style_read.hpp"

namespace vorlane::xlsx {

namespace {

using model::CfRule;
using model::CfValueKind;

// The threshold for a `type` and value text; texts that are no number become formulas.
CfValueKind cfvo_from(std::optional<std::string_view> type, std::string_view value) {
  const std::string_view v = core::utf8::trim(value);
  const std::string_view t = type.value_or("");
  if (t == "min" || t == "autoMin") return CfValueKind::min();
  if (t == "max" || t == "autoMax") return CfValueKind::max();
  const double number = core::numtext::parse_decimal(v).value_or(NAN);
  if (t == "formula" || !std::isfinite(number)) return CfValueKind::from_formula(formula_text_from_xlsx(v));
  if (t == "percent") return CfValueKind::percent(number);
  if (t == "percentile") return CfValueKind::percentile(number);
  return CfValueKind::number(number);
}

// The formatting a rule applies: its differential format, else the default style.
model::Style rule_style(const XmlElement& rule, std::span<const model::Style> dxfs) {
  if (auto id = xml_attr_u32(rule, "dxfId"); id && *id < dxfs.size()) return dxfs[*id];
  return model::default_style();
}

// The id that pairs a rule with its extension entry: the `id` of the first
// `ext` that has one.
std::optional<std::string> x14_id(const XmlElement& rule) {
  const XmlElement* ext_lst = xml_child(rule, "extLst");
  if (!ext_lst) return std::nullopt;
  for (const XmlElement& ext : ext_lst->children) {
    if (ext.name != "ext") continue;
    if (const XmlElement* id = xml_child(ext, "id")) {
      const std::string_view text = core::utf8::trim(id->text);
      if (text.empty()) return std::nullopt;
      return std::string(text);
    }
  }
  return std::nullopt;
}

// The rule of one `cfRule` by its `type`; none drops the rule.
std::optional<CfRule> read_rule(const XmlElement& e, std::span<const model::Style> dxfs,
                                std::span<const std::uint32_t> palette, ImportWarnings& warnings) {
  const std::string_view type = xml_attr(e, "type").value_or("");
  std::vector<std::string> formulas;
  for (const XmlElement& c : e.children)
    if (c.name == "formula") formulas.push_back(formula_text_from_xlsx(core::utf8::trim(c.text)));
  auto first_formula = [&] { return formulas.empty() ? std::string() : formulas.front(); };
  auto text = [&] { return std::string(xml_attr(e, "text").value_or("")); };
  auto style = [&] { return rule_style(e, dxfs); };

  CfRule r;
  if (type == "cellIs") {
    model::CfCellIs c{parse_compare_op(xml_attr(e, "operator")), first_formula(), std::nullopt, style()};
    if (formulas.size() >= 2) c.b = formulas[1];
    r.kind = std::move(c);
  } else if (type == "expression") {
    r.kind = model::CfExpression{first_formula(), style()};
  } else if (type == "containsText") {
    r.kind = CfRule::ContainsText{text(), style()};
  } else if (type == "notContainsText") {
    r.kind = CfRule::NotContainsText{text(), style()};
  } else if (type == "beginsWith") {
    r.kind = CfRule::BeginsWith{text(), style()};
  } else if (type == "endsWith") {
    r.kind = CfRule::EndsWith{text(), style()};
  } else if (type == "containsBlanks") {
    r.kind = CfRule::Blanks{style()};
  } else if (type == "notContainsBlanks") {
    r.kind = CfRule::NoBlanks{style()};
  } else if (type == "containsErrors") {
    r.kind = CfRule::Errors{style()};
  } else if (type == "notContainsErrors") {
    r.kind = CfRule::NoErrors{style()};
  } else if (type == "duplicateValues") {
    r.kind = CfRule::Duplicate{style()};
  } else if (type == "uniqueValues") {
    r.kind = CfRule::Unique{style()};
  } else if (type == "top10") {
    r.kind = model::CfTop10{xml_attr_u32(e, "rank").value_or(10), xml_attr_bool(e, "percent").value_or(false),
                            xml_attr_bool(e, "bottom").value_or(false), style()};
  } else if (type == "aboveAverage") {
    model::CfAboveAverage a;
    a.below = xml_attr_bool(e, "aboveAverage") == false;
    a.equal = xml_attr_bool(e, "equalAverage").value_or(false);
    a.std_dev = std::uint8_t(std::min<std::uint32_t>(xml_attr_u32(e, "stdDev").value_or(0), 3));
    a.style = style();
    r.kind = std::move(a);
  } else if (type == "timePeriod") {
    r.kind = model::CfTimePeriod{std::string(xml_attr(e, "timePeriod").value_or("today")), style()};
  } else if (type == "colorScale") {
    const XmlElement* scale = xml_child(e, "colorScale");
    if (!scale) return std::nullopt;
    r.kind = model::CfColorScale{pair_threshold_colors(read_cfvo_list(*scale), *scale, palette)};
  } else if (type == "dataBar") {
    const XmlElement* bar = xml_child(e, "dataBar");
    if (!bar) return std::nullopt;
    std::vector<CfValueKind> t = read_cfvo_list(*bar);
    model::CfDataBar d;
    if (!t.empty()) d.min = t[0];
    if (t.size() >= 2) d.max = t[1];
    if (const XmlElement* color = xml_child(*bar, "color")) d.color = read_color(*color, palette);
    d.gradient = true;
    d.show_value = xml_attr_bool(*bar, "showValue").value_or(true);
    r.kind = std::move(d);
  } else if (type == "iconSet") {
    const XmlElement* set = xml_child(e, "iconSet");
    if (!set) return std::nullopt;
    model::CfIconSet i;
    i.set = std::string(xml_attr(*set, "iconSet").value_or("3TrafficLights1"));
    i.thresholds = read_cfvo_list(*set);
    i.reverse = xml_attr_bool(*set, "reverse").value_or(false);
    i.show_value = xml_attr_bool(*set, "showValue").value_or(true);
    r.kind = std::move(i);
  } else {
    push_warning_string(warnings, fmt::format("conditional format type \"{}\" is not supported", type));
    return std::nullopt;
  }
  return r;
}

}  // namespace

model::CfValueKind read_cfvo(const XmlElement& cfvo) {
  return cfvo_from(xml_attr(cfvo, "type"), xml_attr(cfvo, "val").value_or(""));
}

std::vector<model::CfValueKind> read_cfvo_list(const XmlElement& e) {
  std::vector<CfValueKind> out;
  for (const XmlElement& c : e.children) {
    if (c.name != "cfvo") continue;
    if (xml_attr(c, "val")) {
      out.push_back(read_cfvo(c));
    } else if (const XmlElement* f = xml_child(c, "f")) {
      out.push_back(cfvo_from(xml_attr(c, "type"), f->text));
    } else {
      out.push_back(read_cfvo(c));
    }
  }
  return out;
}

std::vector<model::CfColorStop> pair_threshold_colors(std::span<const model::CfValueKind> thresholds,
                                                      const XmlElement& color_scale,
                                                      std::span<const std::uint32_t> palette) {
  std::vector<model::CfColorStop> out;
  std::size_t i = 0;
  for (const XmlElement& c : color_scale.children) {
    if (i >= thresholds.size()) break;
    if (c.name != "color") continue;
    out.push_back({thresholds[i++], read_color(c, palette)});
  }
  return out;
}

void read_conditional_formatting(const XmlElement& e, std::span<const model::Style> dxfs,
                                 std::span<const std::uint32_t> palette, ImportWarnings& warnings,
                                 std::vector<model::CondFormat>& out, X14Pairing& pairing) {
  const std::vector<core::RangeRef> ranges = parse_range_list(xml_attr(e, "sqref").value_or(""));
  if (ranges.empty()) return;
  for (const XmlElement& c : e.children) {
    if (c.name != "cfRule") continue;
    std::optional<CfRule> rule = read_rule(c, dxfs, palette, warnings);
    if (!rule) continue;
    model::CondFormat cf;
    cf.ranges = ranges;
    cf.rule = std::move(*rule);
    cf.priority = xml_attr_u32(c, "priority").value_or(0);
    cf.stop_if_true = xml_attr_bool(c, "stopIfTrue").value_or(false);
    if (auto id = x14_id(c)) pairing.emplace_back(std::move(*id), out.size());
    out.push_back(std::move(cf));
  }
}

void merge_x14_conditional_formats(const XmlElement& formattings, const X14Pairing& pairing,
                                   std::vector<model::CondFormat>& list, ImportWarnings& warnings) {
  bool skipped = false;
  for (const XmlElement& f : formattings.children) {
    if (f.name != "conditionalFormatting") continue;
    for (const XmlElement& rule : f.children) {
      if (rule.name != "cfRule") continue;
      const auto id = xml_attr(rule, "id");
      const auto paired = id ? std::find_if(pairing.begin(), pairing.end(), [&](const auto& p) { return p.first == *id; })
                             : pairing.end();
      if (paired == pairing.end() || paired->second >= list.size()) {
        skipped = true;
        continue;
      }
      const XmlElement* bar = xml_child(rule, "dataBar");
      auto* target = std::get_if<model::CfDataBar>(&list[paired->second].rule.kind);
      if (!bar || !target) {
        skipped = true;
        continue;
      }
      target->gradient = xml_attr_bool(*bar, "gradient").value_or(true);
      // Lengths, borders, axis and negative-bar colours have no place in the model.
      const bool other_attr = std::any_of(bar->attributes.begin(), bar->attributes.end(),
                                          [](const XmlAttribute& a) { return a.name != "gradient"; });
      const bool other_child = std::any_of(bar->children.begin(), bar->children.end(),
                                           [](const XmlElement& c) { return c.name != "cfvo"; });
      if (other_attr || other_child) skipped = true;
    }
  }
  if (skipped) push_warning(warnings, "some Excel 2010 conditional format extensions were skipped");
}

}  // namespace vorlane::xlsx
