#pragma once
// Small text pieces that the worksheet and workbook writers put into larger
// elements: protection password attributes, conditional-format thresholds,
// and the names, formulas and identifiers of tables, validations, text rules
// and threaded comments.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/core/password_hash.hpp"
#include "vorlane/model/objects.hpp"
#include "vorlane/model/table.hpp"

namespace vorlane::xlsx {

// The base name with the prefix in front, its first ASCII letter upper-cased
// ("workbook" + "password" gives "workbookPassword"); the base alone for "".
std::string prefixed_attr_name(std::string_view prefix, std::string_view base);

// The attributes of a stored password, each after one space: a legacy hash as
// four upper-case hex digits, an iterated hash as algorithm, hash, salt and spin count.
std::string write_password_hash_attrs(const core::PasswordHash& hash, std::string_view prefix);

// One `cfvo` element, and its extension form `x14:cfvo` with an `xm:f` child.
std::string write_cfvo(const model::CfValueKind& v);
std::string write_x14_cfvo(const model::CfValueKind& v);

// One name per column of the table's range: the stored name unless blank, else
// "Column{n}", made unique within the table by a number suffix.
std::vector<std::string> table_column_names(const model::Table& table);

// Letters, digits and "." kept ("\" also in first place); anything else "_".
std::string clean_name_chars(std::string_view text);

// The element text of a validation formula: a quoted list as it stands, a
// formula in its stored form; escaped for element content.
std::string validation_formula_text(std::string_view text);

// The text as a formula string constant: quoted, inner quotes doubled.
std::string formula_text_literal(std::string_view text);

// Identifiers "{XXXXXXXX-0000-4000-8001-YYYYYYYYYYYY}" for items first..last:
// the 32-bit value, then the caller's counter after one increment per item.
std::vector<std::string> threaded_comment_ids(std::uint64_t first, std::uint64_t last, std::uint64_t& counter,
                                              std::uint32_t value);

}  // namespace vorlane::xlsx
