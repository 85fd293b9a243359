#pragma once
// Cell formatting: colours, fonts, fills, borders, alignment, the workbook's
// style table with interning, the theme and the tint rule.
#include "vorlane/core/cow.hpp"
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/core/value.hpp"

namespace vorlane::model {

using StyleId = std::uint32_t;

enum class ColorKind : std::uint8_t { Auto, Rgb, Theme };

// A colour: automatic, a fixed 0xRRGGBB value, or a theme colour with a tint in
// thousandths (-1000 fully darkened .. +1000 fully lightened). Fields that do not
// belong to the kind are kept at zero so that equality and hashing stay simple.
struct Color {
  ColorKind kind = ColorKind::Auto;
  std::uint8_t index = 0;  // Theme: 0 lt1, 1 dk1, 2 lt2, 3 dk2, 4..9 accents, 10 hlink, 11 folHlink
  std::int16_t tint = 0;   // Theme: thousandths
  std::uint32_t rgb = 0;   // Rgb: 0xRRGGBB

  static constexpr Color automatic() noexcept { return {}; }
  static constexpr Color from_rgb(std::uint32_t v) noexcept { return {ColorKind::Rgb, 0, 0, v & 0xFFFFFFu}; }
  static constexpr Color from_theme(std::uint8_t i, std::int16_t t = 0) noexcept {
    return {ColorKind::Theme, i, t, 0};
  }
  bool is_auto() const noexcept { return kind == ColorKind::Auto; }
  friend constexpr bool operator==(const Color&, const Color&) = default;
};

enum class Underline : std::uint8_t { None, Single, Double, SingleAccounting, DoubleAccounting };
enum class VertAlign : std::uint8_t { Baseline, Superscript, Subscript };
enum class PatternType : std::uint8_t {
  None, Solid, Gray50, Gray75, Gray25, Gray125, Gray0625, DarkHorizontal, DarkVertical, DarkDown, DarkUp,
  DarkGrid, DarkTrellis, LightHorizontal, LightVertical, LightDown, LightUp, LightGrid, LightTrellis,
};
enum class BorderStyle : std::uint8_t {
  None, Thin, Medium, Thick, Dashed, Dotted, Double, Hair, MediumDashed, DashDot, MediumDashDot, DashDotDot,
  MediumDashDotDot, SlantDashDot,
};
enum class HAlign : std::uint8_t { General, Left, Center, Right, Fill, Justify, CenterAcross, Distributed };
enum class VAlign : std::uint8_t { Top, Center, Bottom, Justify, Distributed };

struct Font {
  std::string name = "Calibri";
  float size = 11.0f;  // points
  bool bold = false;
  bool italic = false;
  Underline underline = Underline::None;
  bool strike = false;
  Color color;
  VertAlign vert = VertAlign::Baseline;
};

struct Fill {
  PatternType pattern = PatternType::None;
  Color fg;  // pattern colour; the colour of a solid fill
  Color bg;  // background behind a pattern
};

struct BorderLine {
  BorderStyle style = BorderStyle::None;
  Color color;
  friend bool operator==(const BorderLine&, const BorderLine&) = default;
};

struct Borders {
  BorderLine left, right, top, bottom, diag_down, diag_up;
  friend bool operator==(const Borders&, const Borders&) = default;
};

struct Alignment {
  HAlign h = HAlign::General;
  VAlign v = VAlign::Bottom;
  bool wrap = false;
  bool shrink = false;
  std::uint8_t indent = 0;
  std::int16_t rotation = 0;  // degrees
  friend bool operator==(const Alignment&, const Alignment&) = default;
};

struct Protection {
  bool locked = true;
  bool hidden = false;
  friend bool operator==(const Protection&, const Protection&) = default;
};

// The shared text "General"; one allocation for the whole process.
core::SharedText default_num_fmt();

struct Style {
  Font font;
  Fill fill;
  Borders borders;
  Alignment align;
  core::SharedText num_fmt = default_num_fmt();  // number-format code
  Protection protection;
};

// Every field compared; a NaN font size equals nothing.
bool style_eq(const Style& a, const Style& b) noexcept;
inline bool operator==(const Font& a, const Font& b) noexcept {
  return a.name == b.name && a.size == b.size && a.bold == b.bold && a.italic == b.italic &&
         a.underline == b.underline && a.strike == b.strike && a.color == b.color && a.vert == b.vert;
}
inline bool operator==(const Fill& a, const Fill& b) noexcept {
  return a.pattern == b.pattern && a.fg == b.fg && a.bg == b.bg;
}
inline bool operator==(const Style& a, const Style& b) noexcept { return style_eq(a, b); }
std::uint64_t style_hash(const Style& s) noexcept;

// Font sizes read from files or parameters must be finite and not negative;
// anything else would corrupt layout and grow the style table with junk.
inline bool font_size_is_valid(double size) noexcept { return size >= 0 && std::isfinite(size); }

// Open-addressing lookup from a style to its id. It holds only ids and hashes;
// the styles themselves stay in the table's vector, so the index copies cheaply.
class StyleIndex {
 public:
  bool empty() const noexcept { return count_ == 0; }
  std::size_t size() const noexcept { return count_; }
  void clear() noexcept;
  void reserve(std::size_t n);
  std::optional<StyleId> find(const std::vector<Style>& styles, const Style& s, std::uint64_t hash) const noexcept;
  // Maps the style at `id` to `id`, replacing the id of an equal style already present.
  void insert_or_assign(const std::vector<Style>& styles, StyleId id, std::uint64_t hash);

 private:
  struct Slot {
    std::uint32_t id_plus_one = 0;  // 0: free
    std::uint32_t hash_bits = 0;
  };
  core::CowVec<Slot> slots_;  // power-of-two size; shared between snapshots
  std::size_t count_ = 0;
  void grow();
};

// Both parts are shared between workbook snapshots until one of them changes.
struct StyleTable {
  core::CowVec<Style> styles;  // position = style id
  StyleIndex index;           // derived; may be empty while styles is not
};

Style default_style();
Font default_font();
StyleTable style_table_default();
StyleTable style_table_with_base(Style base);
// The style at `id`; style 0 for an id past the end; the default style for an empty table.
const Style& style_by_id(const StyleTable& table, StyleId id) noexcept;
StyleId style_table_intern(StyleTable& table, Style style);
void style_table_rebuild_index(StyleTable& table);

struct Theme {
  std::string name;
  std::array<std::uint32_t, 12> colors{};  // 0xRRGGBB, indexed like Color::index
  std::string major_font;
  std::string minor_font;
  friend bool operator==(const Theme&, const Theme&) = default;
};

Theme default_theme();

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
  static constexpr Rgb from_u32(std::uint32_t v) noexcept {
    return {std::uint8_t(v >> 16 & 0xFF), std::uint8_t(v >> 8 & 0xFF), std::uint8_t(v & 0xFF)};
  }
  constexpr std::uint32_t to_u32() const noexcept { return std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | b; }
};

// Lightens (t > 0) or darkens (t < 0) a colour through its HSL lightness; t in -1..1.
Rgb tint_color(Rgb c, double t) noexcept;
// "#RRGGBB", "RRGGBB" or "AARRGGBB" (alpha skipped) after trimming and dropping leading "#".
std::optional<std::uint32_t> parse_color_hex(std::string_view text) noexcept;
// A colour as plain RGB under a theme; none for Auto. Theme indexes past 11 resolve from black.
std::optional<Rgb> color_to_rgb(const Color& color, const Theme& theme) noexcept;

}  // namespace vorlane::model
