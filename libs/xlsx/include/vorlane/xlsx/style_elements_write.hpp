#pragma once
// The style elements of the styles part as the writer spells them: colours,
// fonts, fills, borders and alignment. Each writer has an appending form for
// the styles part and a form that returns the text.
#include <string>
#include <string_view>

#include "vorlane/model/style.hpp"

namespace vorlane::xlsx {

// The attributes of a colour element without its name: auto="1", rgb="FFRRGGBB"
// or theme="i" with an optional tint="t".
void append_color_attrs(std::string& out, const model::Color& c);
std::string write_color_attrs(const model::Color& c);

// A `font` element. The differential form carries only the flags and a
// non-automatic colour; the cell form adds size, colour, name and family, and
// the minor-font scheme mark when `scheme` is set.
void append_font(std::string& out, const model::Font& f, bool differential, bool scheme);
std::string write_font(const model::Font& f, bool differential, bool scheme);

// A `fill` element. A differential solid fill repeats its colour as background.
void append_fill(std::string& out, const model::Fill& f, bool differential);
std::string write_fill(const model::Fill& f, bool differential);

// A `border` element with its five sides; one diagonal line serves both diagonals.
void append_border(std::string& out, const model::Borders& b);
std::string write_border(const model::Borders& b);
void append_border_side(std::string& out, std::string_view side, const model::BorderLine& line);
std::string write_border_side(std::string_view side, const model::BorderLine& line);

// The `alignment` element; nothing (an empty text) for the default alignment.
void append_alignment(std::string& out, const model::Alignment& a);
std::string write_alignment(const model::Alignment& a);
bool alignment_is_default(const model::Alignment& a) noexcept;

// The `protection` element; nothing for a locked, not hidden cell.
void append_protection(std::string& out, const model::Protection& p);
inline bool protection_is_default(const model::Protection& p) noexcept { return p.locked && !p.hidden; }

}  // namespace vorlane::xlsx
