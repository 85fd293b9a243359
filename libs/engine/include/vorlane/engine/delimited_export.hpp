#pragma once
// One sheet as delimited text (CSV, TSV): the covered block of its used range,
// each position's shown text, quoted where needed, rows ended by CR LF.
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "vorlane/engine/command.hpp"
#include "vorlane/model/sheet.hpp"
#include "vorlane/model/workbook.hpp"
#include "vorlane/xlsx/error.hpp"

namespace vorlane::engine {

// 512 MiB: past this a text file is no longer a sensible way to move a sheet.
inline constexpr std::uint64_t kDelimitedSizeLimit = 536'870'912ull;

// The delimiter is one character U+0001..U+00FF given as its byte (0: the comma);
// from U+0080 up it is written as two UTF-8 bytes. Fails only with the too-large error.
xlsx::XlsxResult<std::string> write_delimited_text(const model::Workbook& wb, const model::Sheet& sheet,
                                                   std::uint8_t delimiter, std::uint64_t limit);
// The same with the 512 MiB limit; the writer's error becomes a Failed message.
std::expected<std::string, CommandError> export_delimited(const model::Workbook& wb, const model::Sheet& sheet,
                                                          std::uint8_t delimiter);

// The fewest decimal digits that read back as x, written without an exponent
// ("0.1", "100000000000000000000", "0.00000015", "-42"). x must be finite.
void append_plain_shortest(std::string& out, double x);

}  // namespace vorlane::engine
