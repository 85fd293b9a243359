#include "vorlane/model/style.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>

#include "vorlane/core/utf8.hpp"

namespace vorlane::model {

// ---------------------------------------------------------------- equality and hash

bool style_eq(const Style& a, const Style& b) noexcept {
  return a.font == b.font && a.fill == b.fill && a.borders == b.borders && a.align == b.align &&
         (a.num_fmt.ptr_eq(b.num_fmt) || a.num_fmt == b.num_fmt) && a.protection == b.protection;
}

namespace {

struct Hasher {
  std::uint64_t h = 0x9E3779B97F4A7C15ull;
  void add(std::uint64_t v) noexcept {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
  }
  void add(const Color& c) noexcept {
    add(std::uint64_t(c.kind) | std::uint64_t(c.index) << 8 | std::uint64_t(std::uint16_t(c.tint)) << 16 |
        std::uint64_t(c.rgb) << 32);
  }
  void add(const BorderLine& l) noexcept {
    add(std::uint64_t(l.style));
    add(l.color);
  }
};

}  // namespace

std::uint64_t style_hash(const Style& s) noexcept {
  Hasher h;
  h.add(std::hash<std::string_view>{}(s.font.name));
  // 0 and -0 are equal sizes, so they must hash alike.
  float size = s.font.size == 0.0f ? 0.0f : s.font.size;
  h.add(std::bit_cast<std::uint32_t>(size));
  h.add(std::uint64_t(s.font.bold) | std::uint64_t(s.font.italic) << 1 | std::uint64_t(s.font.strike) << 2 |
        std::uint64_t(s.font.underline) << 8 | std::uint64_t(s.font.vert) << 16);
  h.add(s.font.color);
  h.add(std::uint64_t(s.fill.pattern));
  h.add(s.fill.fg);
  h.add(s.fill.bg);
  for (const BorderLine* l : {&s.borders.left, &s.borders.right, &s.borders.top, &s.borders.bottom,
                              &s.borders.diag_down, &s.borders.diag_up})
    h.add(*l);
  h.add(std::uint64_t(s.align.h) | std::uint64_t(s.align.v) << 8 | std::uint64_t(s.align.wrap) << 16 |
        std::uint64_t(s.align.shrink) << 17 | std::uint64_t(s.align.indent) << 24 |
        std::uint64_t(std::uint16_t(s.align.rotation)) << 32);
  h.add(std::hash<std::string_view>{}(s.num_fmt.view()));
  h.add(std::uint64_t(s.protection.locked) | std::uint64_t(s.protection.hidden) << 1);
  return h.h;
}

// ---------------------------------------------------------------- index

void StyleIndex::clear() noexcept {
  slots_.clear();
  count_ = 0;
}

void StyleIndex::reserve(std::size_t n) {
  std::size_t want = 16;
  while (want < n * 2) want *= 2;
  if (want <= slots_.size()) return;
  const core::CowVec<Slot> old = std::move(slots_);
  std::vector<Slot> fresh(want, Slot{});
  const std::size_t mask = want - 1;
  for (const Slot& s : old) {
    if (!s.id_plus_one) continue;
    // Re-placing needs only the stored hash bits' home slot; the low bits were
    // taken from the same hash, so probing from them keeps lookups consistent.
    std::size_t i = s.hash_bits & mask;
    while (fresh[i].id_plus_one) i = (i + 1) & mask;
    fresh[i] = s;
  }
  slots_ = std::move(fresh);
}

void StyleIndex::grow() { reserve(std::max<std::size_t>(count_ + 1, slots_.size())); }

std::optional<StyleId> StyleIndex::find(const std::vector<Style>& styles, const Style& s,
                                        std::uint64_t hash) const noexcept {
  if (slots_.empty()) return std::nullopt;
  const std::size_t mask = slots_.size() - 1;
  const auto bits = std::uint32_t(hash);
  for (std::size_t i = bits & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (!slot.id_plus_one) return std::nullopt;
    const StyleId id = slot.id_plus_one - 1;
    if (slot.hash_bits == bits && id < styles.size() && style_eq(styles[id], s)) return id;
  }
}

void StyleIndex::insert_or_assign(const std::vector<Style>& styles, StyleId id, std::uint64_t hash) {
  if ((count_ + 1) * 2 > slots_.size()) grow();
  const std::size_t mask = slots_.size() - 1;
  const auto bits = std::uint32_t(hash);
  std::vector<Slot>& slots = slots_.mut();
  for (std::size_t i = bits & mask;; i = (i + 1) & mask) {
    Slot& slot = slots[i];
    if (!slot.id_plus_one) {
      slot = Slot{id + 1, bits};
      ++count_;
      return;
    }
    const StyleId other = slot.id_plus_one - 1;
    if (slot.hash_bits == bits && other < styles.size() && style_eq(styles[other], styles[id])) {
      slot.id_plus_one = id + 1;
      return;
    }
  }
}

// ---------------------------------------------------------------- defaults and table

core::SharedText default_num_fmt() {
  static const core::SharedText general("General");
  return general;
}

Font default_font() { return Font{}; }
Style default_style() { return Style{}; }

StyleTable style_table_with_base(Style base) {
  StyleTable t;
  t.styles.push_back(std::move(base));
  t.index.insert_or_assign(t.styles, 0, style_hash(t.styles[0]));
  return t;
}

StyleTable style_table_default() { return style_table_with_base(default_style()); }

const Style& style_by_id(const StyleTable& table, StyleId id) noexcept {
  if (id < table.styles.size()) return table.styles[id];
  if (!table.styles.empty()) return table.styles[0];
  static const Style fallback = default_style();
  return fallback;
}

void style_table_rebuild_index(StyleTable& table) {
  table.index.clear();
  table.index.reserve(table.styles.size());
  for (std::size_t i = 0; i < table.styles.size(); ++i)
    table.index.insert_or_assign(table.styles, StyleId(i), style_hash(table.styles[i]));
}

StyleId style_table_intern(StyleTable& table, Style style) {
  if (table.index.empty() && !table.styles.empty()) style_table_rebuild_index(table);
  const std::uint64_t h = style_hash(style);
  if (auto id = table.index.find(table.styles, style, h)) return *id;
  const auto id = StyleId(table.styles.size());
  table.styles.push_back(std::move(style));
  table.index.insert_or_assign(table.styles, id, h);
  return id;
}

// ---------------------------------------------------------------- theme and colours

Theme default_theme() {
  return Theme{"Kesto",
               {0xFFFFFF, 0x000000, 0xE8E8E8, 0x0E2841, 0x156082, 0xE97132, 0x196B24, 0x0F9ED5, 0xA02B93, 0x4EA72E,
                0x467886, 0x96607D},
               "Calibri",
               "Calibri"};
}

namespace {
std::uint8_t channel(double x) noexcept {
  double v = std::round(x);  // halves away from zero
  if (!(v >= 0)) return 0;
  if (v > 255) return 255;
  return std::uint8_t(v);
}

double hue_to_channel(double p, double q, double x) noexcept {
  if (x < 0) x += 1;
  if (x > 1) x -= 1;
  if (x < 1.0 / 6) return p + (q - p) * 6 * x;
  if (x < 0.5) return q;
  if (x < 2.0 / 3) return p + (q - p) * (2.0 / 3 - x) * 6;
  return p;
}
}  // namespace

Rgb tint_color(Rgb c, double t) noexcept {
  if (t == 0) return c;
  const double r = c.r / 255.0, g = c.g / 255.0, b = c.b / 255.0;
  const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
  const double l = (mx + mn) / 2;
  double s = 0, h = 0;
  if (mx != mn) {
    const double d = mx - mn;
    s = l > 0.5 ? d / (2 - mx - mn) : d / (mx + mn);
    if (mx == r)
      h = (g - b) / d + (g < b ? 6 : 0);
    else if (mx == g)
      h = (b - r) / d + 2;
    else
      h = (r - g) / d + 4;
    h /= 6;
  }
  double l2 = t < 0 ? l * (1 + t) : l * (1 - t) + t;
  l2 = std::clamp(l2, 0.0, 1.0);
  if (s == 0) {
    const std::uint8_t v = channel(l2 * 255);
    return {v, v, v};
  }
  const double q = l2 < 0.5 ? l2 * (1 + s) : l2 + s - l2 * s;
  const double p = 2 * l2 - q;
  return {channel(255 * hue_to_channel(p, q, h + 1.0 / 3)), channel(255 * hue_to_channel(p, q, h)),
          channel(255 * hue_to_channel(p, q, h - 1.0 / 3))};
}

std::optional<std::uint32_t> parse_color_hex(std::string_view text) noexcept {
  std::string_view s = core::utf8::trim(text);
  while (!s.empty() && s.front() == '#') s.remove_prefix(1);
  const std::size_t chars = core::utf8::count_code_points(s);
  if (chars == 8) {
    // The alpha pair is skipped without being read.
    s.remove_prefix(core::utf8::offset_of_code_point(s, 2));
  } else if (chars != 6) {
    return std::nullopt;
  }
  if (s.size() != 6) return std::nullopt;
  std::uint32_t v = 0;
  for (char ch : s) {
    int d;
    if (ch >= '0' && ch <= '9')
      d = ch - '0';
    else if (ch >= 'a' && ch <= 'f')
      d = ch - 'a' + 10;
    else if (ch >= 'A' && ch <= 'F')
      d = ch - 'A' + 10;
    else
      return std::nullopt;
    v = v << 4 | std::uint32_t(d);
  }
  return v;
}

std::optional<Rgb> color_to_rgb(const Color& color, const Theme& theme) noexcept {
  switch (color.kind) {
    case ColorKind::Auto:
      return std::nullopt;
    case ColorKind::Rgb:
      return Rgb::from_u32(color.rgb);
    case ColorKind::Theme: {
      const std::uint32_t base = color.index < theme.colors.size() ? theme.colors[color.index] : 0;
      return tint_color(Rgb::from_u32(base), color.tint / 1000.0);
    }
  }
  return std::nullopt;
}

}  // namespace vorlane::model
