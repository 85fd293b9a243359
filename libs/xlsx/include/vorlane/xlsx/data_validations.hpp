#pragma once
// Data-validation rules in worksheet parts, both directions. Rules are read
// from the `dataValidations` element and from its Excel 2010 form in the
// worksheet's extension list; they are always written in the base form.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/model/objects.hpp"
#include "vorlane/xlsx/xml_tree.hpp"

namespace vorlane::xlsx {

std::string_view validation_kind_name(model::ValidationKind kind) noexcept;

// One rule; none when it names no range.
std::optional<model::Validation> read_data_validation(const XmlElement& e);
// Appends the rules of a `dataValidations` element, in document order.
void read_data_validations(const XmlElement& container, std::vector<model::Validation>& out);

// The `dataValidations` element for the rules that have ranges, or nothing.
void write_data_validations(std::string& out, std::span<const model::Validation> validations);

}  // namespace vorlane::xlsx
