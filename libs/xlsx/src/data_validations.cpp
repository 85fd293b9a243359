// Data-validation rules read from and written to worksheet parts.
#include "vorlane/xlsx/data_validations.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "vorlane/core/utf8.hpp"
#include "vorlane/xlsx/cond_formats.hpp"
#include "vorlane/xlsx/element_lists.hpp"
#include "vorlane/xlsx/formula_text.hpp"
#include "vorlane/xlsx/write_fragments.hpp"
#include "vorlane/xlsx/xml_write.hpp"

namespace vorlane::xlsx {

namespace {

using model::ValidationKind;

constexpr std::pair<ValidationKind, std::string_view> kKinds[] = {
    {ValidationKind::Any, "none"},       {ValidationKind::Whole, "whole"}, {ValidationKind::Decimal, "decimal"},
    {ValidationKind::List, "list"},      {ValidationKind::Date, "date"},   {ValidationKind::Time, "time"},
    {ValidationKind::TextLength, "textLength"}, {ValidationKind::Custom, "custom"},
};

ValidationKind parse_kind(std::optional<std::string_view> name) noexcept {
  if (name)
    for (const auto& [k, n] : kKinds)
      if (n == *name) return k;
  return ValidationKind::Any;
}

// The formula text of a `formula1` or `formula2` element: the Excel 2010 form
// holds it in an `f` child.
std::string_view formula_child_text(const XmlElement& e) {
  const XmlElement* f = xml_child(e, "f");
  return core::utf8::trim(f ? f->text : e.text);
}

void append_text_attr(std::string& out, std::string_view name, const std::string& value) {
  if (value.empty()) return;
  out += ' ';
  out += name;
  out += "=\"";
  append_xml_escaped_attr(out, value);
  out += '"';
}

}  // namespace

std::string_view validation_kind_name(model::ValidationKind kind) noexcept {
  for (const auto& [k, n] : kKinds)
    if (k == kind) return n;
  return "none";
}

std::optional<model::Validation> read_data_validation(const XmlElement& e) {
  model::Validation v;
  if (auto sqref = xml_attr(e, "sqref"))
    v.ranges = parse_range_list(*sqref);
  else if (const XmlElement* child = xml_child(e, "sqref"))
    v.ranges = parse_range_list(child->text);
  if (v.ranges.empty()) return std::nullopt;

  v.kind = parse_kind(xml_attr(e, "type"));
  if (const XmlElement* f1 = xml_child(e, "formula1")) {
    const std::string_view text = formula_child_text(*f1);
    if (text.starts_with('"'))
      v.f1 = std::string(text);  // a literal list stays exactly as written
    else if (!text.empty())
      v.f1 = v.kind == ValidationKind::List ? "=" + formula_text_from_xlsx(text) : formula_text_from_xlsx(text);
  }
  if (const XmlElement* f2 = xml_child(e, "formula2")) {
    const std::string_view text = formula_child_text(*f2);
    if (!text.empty()) v.f2 = formula_text_from_xlsx(text);
  }
  v.op = parse_compare_op(xml_attr(e, "operator"));
  v.allow_blank = xml_attr_bool(e, "allowBlank").value_or(false);
  v.in_cell_dropdown = !xml_attr_bool(e, "showDropDown").value_or(false);
  v.show_input = xml_attr_bool(e, "showInputMessage").value_or(false);
  v.show_error = xml_attr_bool(e, "showErrorMessage").value_or(false);
  v.input_title = std::string(xml_attr(e, "promptTitle").value_or(""));
  v.input_message = std::string(xml_attr(e, "prompt").value_or(""));
  v.error_title = std::string(xml_attr(e, "errorTitle").value_or(""));
  v.error_message = std::string(xml_attr(e, "error").value_or(""));
  const std::string_view style = xml_attr(e, "errorStyle").value_or("");
  v.error_style = style == "warning"       ? model::ValidationErrorStyle::Warning
                  : style == "information" ? model::ValidationErrorStyle::Information
                                           : model::ValidationErrorStyle::Stop;
  return v;
}

void read_data_validations(const XmlElement& container, std::vector<model::Validation>& out) {
  for (const XmlElement& c : container.children)
    if (c.name == "dataValidation")
      if (auto v = read_data_validation(c)) out.push_back(std::move(*v));
}

void write_data_validations(std::string& out, std::span<const model::Validation> validations) {
  const auto count = std::count_if(validations.begin(), validations.end(),
                                   [](const model::Validation& v) { return !v.ranges.empty(); });
  if (count == 0) return;
  fmt::format_to(std::back_inserter(out), "<dataValidations count=\"{}\">", count);
  for (const model::Validation& v : validations) {
    if (v.ranges.empty()) continue;
    out += "<dataValidation type=\"";
    out += validation_kind_name(v.kind);
    out += '"';
    if (v.error_style == model::ValidationErrorStyle::Warning) out += " errorStyle=\"warning\"";
    if (v.error_style == model::ValidationErrorStyle::Information) out += " errorStyle=\"information\"";
    // Lists, custom formulas and "any value" compare nothing.
    if (v.op != model::CompareOp::Between && v.kind != ValidationKind::Any && v.kind != ValidationKind::List &&
        v.kind != ValidationKind::Custom) {
      out += " operator=\"";
      out += compare_op_name(v.op);
      out += '"';
    }
    if (v.allow_blank) out += " allowBlank=\"1\"";
    if (!v.in_cell_dropdown) out += " showDropDown=\"1\"";
    if (v.show_input) out += " showInputMessage=\"1\"";
    if (v.show_error) out += " showErrorMessage=\"1\"";
    append_text_attr(out, "errorTitle", v.error_title);
    append_text_attr(out, "error", v.error_message);
    append_text_attr(out, "promptTitle", v.input_title);
    append_text_attr(out, "prompt", v.input_message);
    out += " sqref=\"";
    for (std::size_t i = 0; i < v.ranges.size(); ++i) {
      if (i > 0) out += ' ';
      out += core::write_range_a1(v.ranges[i]);
    }
    out += "\">";
    if (!v.f1.empty()) {
      out += "<formula1>";
      out += validation_formula_text(v.f1);
      out += "</formula1>";
    }
    if (v.f2 && !v.f2->empty()) {
      out += "<formula2>";
      out += validation_formula_text(*v.f2);
      out += "</formula2>";
    }
    out += "</dataValidation>";
  }
  out += "</dataValidations>";
}

}  // namespace vorlane::xlsx
