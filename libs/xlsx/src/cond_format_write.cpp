// Writing conditional formats, and the names both directions share.
#include <fmt/format.h>

#include <algorithm>
#include <numeric>
#include <type_traits>

#include "vorlane/xlsx/cond_formats.hpp"
#include "vorlane/xlsx/formula_text.hpp"
#include "vorlane/xlsx/style_elements_write.hpp"
#include "vorlane/xlsx/write_fragments.hpp"
#include "vorlane/xlsx/xml_write.hpp"

namespace vorlane::xlsx {

namespace {

using model::CfRule;

constexpr std::string_view kX14Namespace = "http://schemas.microsoft.com/office/spreadsheetml/2009/9/main";
constexpr std::string_view kXmNamespace = "http://schemas.microsoft.com/office/excel/2006/main";
// The bar colour the format shows when a file names none.
constexpr std::uint32_t kDefaultBarRgb = 0x638EC6;

constexpr std::pair<model::CompareOp, std::string_view> kCompareOps[] = {
    {model::CompareOp::Between, "between"},
    {model::CompareOp::NotBetween, "notBetween"},
    {model::CompareOp::Equal, "equal"},
    {model::CompareOp::NotEqual, "notEqual"},
    {model::CompareOp::Greater, "greaterThan"},
    {model::CompareOp::Less, "lessThan"},
    {model::CompareOp::GreaterOrEqual, "greaterThanOrEqual"},
    {model::CompareOp::LessOrEqual, "lessThanOrEqual"},
};

template <class... Args>
void append_fmt(std::string& out, fmt::format_string<Args...> f, Args&&... args) {
  fmt::format_to(std::back_inserter(out), f, std::forward<Args>(args)...);
}

std::string sqref_text(std::span<const core::RangeRef> ranges) {
  std::string out;
  for (const core::RangeRef& r : ranges) {
    if (!out.empty()) out.push_back(' ');
    out += core::write_range_a1(r);
  }
  return out;
}

// The `type` value and, for the rules that carry them, the extra attributes and formulas.
struct RuleForm {
  std::string_view type;
  std::string attrs;                  // each with its leading space, escaped
  std::vector<std::string> formulas;  // model form
};

RuleForm styled_rule_form(const CfRule& rule, std::string_view ref) {
  RuleForm f;
  auto text_attrs = [&](std::string_view op, const std::string& text) {
    f.attrs = fmt::format(" operator=\"{}\" text=\"{}\"", op, xml_escape_attr(text));
  };
  std::visit(
      [&](const auto& r) {
        using T = std::decay_t<decltype(r)>;
        if constexpr (std::is_same_v<T, CfRule::CellIs>) {
          f.type = "cellIs";
          f.attrs = fmt::format(" operator=\"{}\"", compare_op_name(r.op));
          f.formulas.push_back(r.a);
          if (r.b) f.formulas.push_back(*r.b);
        } else if constexpr (std::is_same_v<T, CfRule::Expression>) {
          f.type = "expression";
          f.formulas.push_back(r.formula);
        } else if constexpr (std::is_same_v<T, CfRule::ContainsText>) {
          f.type = "containsText";
          text_attrs("containsText", r.text);
          f.formulas.push_back(fmt::format("NOT(ISERROR(SEARCH({},{})))", formula_text_literal(r.text), ref));
        } else if constexpr (std::is_same_v<T, CfRule::NotContainsText>) {
          f.type = "notContainsText";
          text_attrs("notContains", r.text);
          f.formulas.push_back(fmt::format("ISERROR(SEARCH({},{}))", formula_text_literal(r.text), ref));
        } else if constexpr (std::is_same_v<T, CfRule::BeginsWith>) {
          f.type = "beginsWith";
          text_attrs("beginsWith", r.text);
          const std::string q = formula_text_literal(r.text);
          f.formulas.push_back(fmt::format("LEFT({},LEN({}))={}", ref, q, q));
        } else if constexpr (std::is_same_v<T, CfRule::EndsWith>) {
          f.type = "endsWith";
          text_attrs("endsWith", r.text);
          const std::string q = formula_text_literal(r.text);
          f.formulas.push_back(fmt::format("RIGHT({},LEN({}))={}", ref, q, q));
        } else if constexpr (std::is_same_v<T, CfRule::Blanks>) {
          f.type = "containsBlanks";
          f.formulas.push_back(fmt::format("LEN(TRIM({}))=0", ref));
        } else if constexpr (std::is_same_v<T, CfRule::NoBlanks>) {
          f.type = "notContainsBlanks";
          f.formulas.push_back(fmt::format("LEN(TRIM({}))>0", ref));
        } else if constexpr (std::is_same_v<T, CfRule::Errors>) {
          f.type = "containsErrors";
          f.formulas.push_back(fmt::format("ISERROR({})", ref));
        } else if constexpr (std::is_same_v<T, CfRule::NoErrors>) {
          f.type = "notContainsErrors";
          f.formulas.push_back(fmt::format("NOT(ISERROR({}))", ref));
        } else if constexpr (std::is_same_v<T, CfRule::Duplicate>) {
          f.type = "duplicateValues";
        } else if constexpr (std::is_same_v<T, CfRule::Unique>) {
          f.type = "uniqueValues";
        } else if constexpr (std::is_same_v<T, CfRule::Top10>) {
          f.type = "top10";
          if (r.percent) f.attrs += " percent=\"1\"";
          if (r.bottom) f.attrs += " bottom=\"1\"";
          append_fmt(f.attrs, " rank=\"{}\"", r.rank);
        } else if constexpr (std::is_same_v<T, CfRule::AboveAverage>) {
          f.type = "aboveAverage";
          if (r.below) f.attrs += " aboveAverage=\"0\"";
          if (r.equal) f.attrs += " equalAverage=\"1\"";
          if (r.std_dev != 0) append_fmt(f.attrs, " stdDev=\"{}\"", r.std_dev);
        } else if constexpr (std::is_same_v<T, CfRule::TimePeriod>) {
          f.type = "timePeriod";
          f.attrs = fmt::format(" timePeriod=\"{}\"", xml_escape_attr(r.period));
          f.formulas.push_back(time_period_formula(r.period, ref));
        }
      },
      rule.kind);
  return f;
}

void append_rule_start(std::string& out, std::string_view type, std::uint32_t priority, bool stop_if_true) {
  append_fmt(out, "<cfRule type=\"{}\" priority=\"{}\"", type, priority);
  if (stop_if_true) out += " stopIfTrue=\"1\"";
  out += '>';
}

void append_color_element(std::string& out, const model::Color& c) {
  out += "<color ";
  append_color_attrs(out, c);
  out += "/>";
}

bool is_solid_bar(const model::CondFormat& cf) noexcept {
  const auto* bar = std::get_if<model::CfDataBar>(&cf.rule.kind);
  return bar && !bar->gradient && !cf.ranges.empty();
}

}  // namespace

// ---------------------------------------------------------------- names

std::string_view compare_op_name(model::CompareOp op) noexcept {
  for (const auto& [o, name] : kCompareOps)
    if (o == op) return name;
  return "between";
}

model::CompareOp parse_compare_op(std::optional<std::string_view> name) noexcept {
  if (name)
    for (const auto& [o, n] : kCompareOps)
      if (n == *name) return o;
  return model::CompareOp::Between;
}

std::size_t icon_set_size(std::string_view set) noexcept {
  if (set.empty() || set[0] < '0' || set[0] > '9') return 3;
  const int d = set[0] - '0';
  return d <= 3 ? 3 : d == 4 ? 4 : 5;
}

std::string time_period_formula(std::string_view period, std::string_view ref) {
  const std::string f = fmt::format("FLOOR({},1)", ref);
  if (period == "yesterday") return fmt::format("{}=TODAY()-1", f);
  if (period == "tomorrow") return fmt::format("{}=TODAY()+1", f);
  if (period == "last7Days") return fmt::format("AND(TODAY()-{0}<=6,{0}<=TODAY())", f);
  if (period == "thisWeek")
    return fmt::format(
        "AND(TODAY()-ROUNDDOWN({0},0)<=WEEKDAY(TODAY())-1,ROUNDDOWN({0},0)-TODAY()<=7-WEEKDAY(TODAY()))", ref);
  if (period == "lastWeek")
    return fmt::format(
        "AND(TODAY()-ROUNDDOWN({0},0)>=(WEEKDAY(TODAY())),TODAY()-ROUNDDOWN({0},0)<(WEEKDAY(TODAY())+7))", ref);
  if (period == "nextWeek")
    return fmt::format(
        "AND(ROUNDDOWN({0},0)-TODAY()>(7-WEEKDAY(TODAY())),ROUNDDOWN({0},0)-TODAY()<(15-WEEKDAY(TODAY())))", ref);
  if (period == "thisMonth") return fmt::format("AND(MONTH({0})=MONTH(TODAY()),YEAR({0})=YEAR(TODAY()))", ref);
  if (period == "lastMonth")
    return fmt::format("AND(MONTH({0})=MONTH(EDATE(TODAY(),0-1)),YEAR({0})=YEAR(EDATE(TODAY(),0-1)))", ref);
  if (period == "nextMonth")
    return fmt::format("AND(MONTH({0})=MONTH(EDATE(TODAY(),0+1)),YEAR({0})=YEAR(EDATE(TODAY(),0+1)))", ref);
  return fmt::format("{}=TODAY()", f);
}

std::string data_bar_id(std::uint32_t priority) { return fmt::format("{{00000000-0000-0000-0000-{:012}}}", priority); }

// ---------------------------------------------------------------- writing

std::vector<std::uint32_t> cond_format_output_priorities(std::span<const model::CondFormat> formats) {
  std::vector<std::size_t> order(formats.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return formats[a].priority < formats[b].priority; });
  std::vector<std::uint32_t> out(formats.size());
  for (std::size_t place = 0; place < order.size(); ++place) out[order[place]] = std::uint32_t(place + 1);
  return out;
}

void write_rule_formula(std::string& out, std::string_view formula) {
  out += "<formula>";
  append_xml_escaped_text(out, formula_text_for_xlsx(formula));
  out += "</formula>";
}

void write_conditional_format(std::string& out, const model::CondFormat& cf, std::uint32_t priority, DxfList& dxfs) {
  std::string ref = "A1";
  if (!cf.ranges.empty()) ref = core::write_cell_a1(cf.ranges.front().start);

  if (const model::Style* style = model::cf_rule_style(cf.rule)) {
    const RuleForm form = styled_rule_form(cf.rule, ref);
    append_fmt(out, "<cfRule type=\"{}\" dxfId=\"{}\" priority=\"{}\"", form.type, dxf_index(dxfs, *style), priority);
    if (cf.stop_if_true) out += " stopIfTrue=\"1\"";
    out += form.attrs;
    out += '>';
    for (const std::string& f : form.formulas) write_rule_formula(out, f);
    out += "</cfRule>";
    return;
  }
  if (const auto* scale = std::get_if<model::CfColorScale>(&cf.rule.kind)) {
    append_rule_start(out, "colorScale", priority, cf.stop_if_true);
    out += "<colorScale>";
    for (const model::CfColorStop& s : scale->stops) out += write_cfvo(s.value);
    for (const model::CfColorStop& s : scale->stops) append_color_element(out, s.color);
    out += "</colorScale></cfRule>";
  } else if (const auto* bar = std::get_if<model::CfDataBar>(&cf.rule.kind)) {
    append_rule_start(out, "dataBar", priority, cf.stop_if_true);
    out += bar->show_value ? "<dataBar>" : "<dataBar showValue=\"0\">";
    out += write_cfvo(bar->min);
    out += write_cfvo(bar->max);
    append_color_element(out, bar->color.is_auto() ? model::Color::from_rgb(kDefaultBarRgb) : bar->color);
    out += "</dataBar>";
    if (!bar->gradient)
      append_fmt(out,
                 "<extLst><ext uri=\"{{B025F937-C7B1-47D3-B67F-A62EFF666E3E}}\" xmlns:x14=\"{}\">"
                 "<x14:id>{}</x14:id></ext></extLst>",
                 kX14Namespace, data_bar_id(priority));
    out += "</cfRule>";
  } else if (const auto* icons = std::get_if<model::CfIconSet>(&cf.rule.kind)) {
    const std::size_t n = icon_set_size(icons->set);
    std::vector<model::CfValueKind> thresholds;
    if (icons->thresholds.size() == n) {
      thresholds = icons->thresholds;
    } else {
      thresholds = model::icon_set_default_criteria(icons->set);
      if (icons->thresholds.size() + 1 == n) {
        thresholds.resize(1);
        thresholds.insert(thresholds.end(), icons->thresholds.begin(), icons->thresholds.end());
      }
    }
    append_rule_start(out, "iconSet", priority, cf.stop_if_true);
    out += "<iconSet iconSet=\"";
    append_xml_escaped_attr(out, icons->set);
    out += '"';
    if (icons->reverse) out += " reverse=\"1\"";
    if (!icons->show_value) out += " showValue=\"0\"";
    out += '>';
    for (const model::CfValueKind& t : thresholds) out += write_cfvo(t);
    out += "</iconSet></cfRule>";
  }
}

void write_conditional_formattings(std::string& out, const model::Sheet& sheet, DxfList& dxfs) {
  if (sheet.cond_formats.empty()) return;
  const std::vector<std::uint32_t> priorities = cond_format_output_priorities(sheet.cond_formats);
  for (std::size_t i = 0; i < sheet.cond_formats.size(); ++i) {
    const model::CondFormat& cf = sheet.cond_formats[i];
    if (cf.ranges.empty()) continue;
    out += "<conditionalFormatting sqref=\"";
    out += sqref_text(cf.ranges);
    out += "\">";
    write_conditional_format(out, cf, priorities[i], dxfs);
    out += "</conditionalFormatting>";
  }
}

bool has_x14_conditional_formats(const model::Sheet& sheet) noexcept {
  return std::any_of(sheet.cond_formats.begin(), sheet.cond_formats.end(), is_solid_bar);
}

void write_x14_conditional_formats(std::string& out, const model::Sheet& sheet) {
  if (!has_x14_conditional_formats(sheet)) return;
  const std::vector<std::uint32_t> priorities = cond_format_output_priorities(sheet.cond_formats);
  append_fmt(out,
             "<ext uri=\"{{78C0D931-6437-407d-A8A1-0F90B4350D7D}}\" xmlns:x14=\"{}\" xmlns:xm=\"{}\">"
             "<x14:conditionalFormattings>",
             kX14Namespace, kXmNamespace);
  for (std::size_t i = 0; i < sheet.cond_formats.size(); ++i) {
    const model::CondFormat& cf = sheet.cond_formats[i];
    if (!is_solid_bar(cf)) continue;
    const auto& bar = std::get<model::CfDataBar>(cf.rule.kind);
    append_fmt(out,
               "<x14:conditionalFormatting><x14:cfRule type=\"dataBar\" id=\"{}\"><x14:dataBar gradient=\"0\">",
               data_bar_id(priorities[i]));
    out += write_x14_cfvo(bar.min);
    out += write_x14_cfvo(bar.max);
    out += "</x14:dataBar></x14:cfRule><xm:sqref>";
    out += sqref_text(cf.ranges);
    out += "</xm:sqref></x14:conditionalFormatting>";
  }
  out += "</x14:conditionalFormattings></ext>";
}

}  // namespace vorlane::xlsx
