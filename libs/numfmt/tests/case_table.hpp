#pragma once
// The shared table of rendering cases (tests/data/format_cases.tsv): one line per
// value, code and date system with the expected text, colour and layout hints.
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "vorlane/core/numtext.hpp"
#include "vorlane/core/utf8.hpp"
#include "vorlane/core/value.hpp"
#include "vorlane/numfmt/render.hpp"

namespace vorlane::numfmt {

inline void PrintTo(const FormattedValue& v, std::ostream* os) {
  *os << "{text \"" << v.text << "\", colour " << int(v.colour.kind) << "/" << int(v.colour.index);
  if (v.fill) *os << ", fill U+" << std::hex << std::uint32_t(*v.fill) << std::dec << " at " << v.fill_position;
  *os << (v.is_number ? ", number}" : ", not a number}");
}

}  // namespace vorlane::numfmt

namespace vorlane::numfmt::table {

struct Case {
  int line = 0;
  std::string value_text;  // as written in the table
  core::Value value;
  std::string code;
  bool date1904 = false;
  FormattedValue want;
};

inline std::vector<std::string> split_tabs(const std::string& line) {
  std::vector<std::string> out(1);
  for (char c : line) {
    if (c == '\t') out.emplace_back();
    else out.back() += c;
  }
  return out;
}

// Table notation: a number, "quoted text", TRUE/FALSE, an error literal, or (empty).
inline core::Value parse_table_value(const std::string& s) {
  if (s == "(empty)") return core::Value();
  if (s == "TRUE" || s == "FALSE") return core::Value::boolean(s == "TRUE");
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return core::Value::text(s.substr(1, s.size() - 2));
  if (auto e = core::parse_error_literal(s)) return core::Value::error(*e);
  return core::Value::number(core::numtext::parse_decimal(s).value_or(0));
}

inline FormatColour parse_table_colour(const std::string& s) {
  static const char* names[] = {"Black", "Blue", "Cyan", "Green", "Magenta", "Red", "White", "Yellow"};
  for (int i = 0; i < 8; ++i)
    if (s == names[i]) return FormatColour::named(static_cast<FormatColour::Kind>(i));
  if (s.starts_with("Color")) return FormatColour::indexed(static_cast<std::uint8_t>(std::stoi(s.substr(5))));
  return FormatColour::none();
}

inline std::vector<Case> load_cases(const std::string& path) {
  std::vector<Case> cases;
  std::ifstream in(path);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    if (line.empty() || line.starts_with("//")) continue;
    auto f = split_tabs(line);
    if (f.size() != 8) continue;
    Case c;
    c.line = n;
    c.value_text = f[0];
    c.value = parse_table_value(f[0]);
    c.code = f[1];
    c.date1904 = f[2] == "1";
    c.want.text = f[3];
    c.want.colour = parse_table_colour(f[4]);
    if (!f[5].empty()) {
      std::size_t pos = 0;
      c.want.fill = core::utf8::decode(f[5], pos);
      c.want.fill_position = static_cast<std::size_t>(std::stoul(f[6]));
    }
    c.want.is_number = f[7] == "1";
    cases.push_back(std::move(c));
  }
  return cases;
}

inline std::string case_data(const char* file) { return std::string(VORLANE_TEST_DATA) + "/" + file; }

}  // namespace vorlane::numfmt::table
