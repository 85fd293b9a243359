#pragma once
// A sheet's page setup.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "vorlane/core/refs.hpp"

namespace vorlane::model {

enum class Orientation : std::uint8_t { Portrait, Landscape };

struct PrintSettings {
  Orientation orientation = Orientation::Portrait;
  std::string paper = "Letter";
  // Inches: left, right, top, bottom, header, footer.
  std::array<float, 6> margins{0.7f, 0.7f, 0.75f, 0.75f, 0.3f, 0.3f};
  std::optional<core::RangeRef> print_area;
  std::optional<std::pair<std::uint32_t, std::uint32_t>> title_rows;  // first, last
  std::optional<std::pair<std::uint32_t, std::uint32_t>> title_cols;
  std::uint16_t scale = 100;                                            // percent
  std::optional<std::pair<std::uint16_t, std::uint16_t>> fit_to;       // pages wide, pages tall
  bool gridlines = false;
  bool headings = false;
  bool center_h = false;
  bool center_v = false;
  std::string header;
  std::string footer;
  std::vector<std::uint32_t> row_breaks;
  std::vector<std::uint32_t> col_breaks;
  bool different_first = false;
  bool different_odd_even = false;
  std::string first_header;
  std::string first_footer;
  std::string even_header;
  std::string even_footer;
  bool hf_scale_with_doc = true;
  bool hf_align_with_margins = true;
  friend bool operator==(const PrintSettings&, const PrintSettings&) = default;
};

PrintSettings print_settings_default();

}  // namespace vorlane::model
