// CONVERT: the unit table, metric and binary prefixes, and the temperature scales.
#include <array>
#include <cmath>
#include <string>

#include "engineering/engineering_functions.hpp"
#include "vorlane/functions/args.hpp"

namespace vorlane::functions::eng {

namespace {

using core::CellError;
using core::Value;

enum class Prefixes : std::uint8_t { None, Decimal, DecimalAndBinary };

enum class Quantity : std::uint8_t {
  Mass, Distance, Time, Pressure, Force, Energy, Power, Magnetism, Temperature, Volume, Area, Information, Speed
};

struct UnitSpec {
  Prefixes prefixes;
  int exponent;
  std::array<std::string_view, 3> names;  // the first identifies the unit
  double factor;                          // base units per unit
  Quantity quantity;
};

using enum Prefixes;
using enum Quantity;

// clang-format off
constexpr UnitSpec kUnits[] = {
    {Decimal, 1, {"g"}, 1.0, Mass},
    {None, 1, {"sg"}, 14593.9029372064, Mass},
    {None, 1, {"lbm"}, 453.59237, Mass},
    {Decimal, 1, {"u"}, 1.6605390666e-24, Mass},
    {None, 1, {"ozm"}, 28.349523125, Mass},
    {None, 1, {"grain"}, 0.06479891, Mass},
    {None, 1, {"cwt", "shweight"}, 45359.237, Mass},
    {None, 1, {"uk_cwt", "lcwt", "hweight"}, 50802.34544, Mass},
    {None, 1, {"stone"}, 6350.29318, Mass},
    {None, 1, {"ton"}, 907184.74, Mass},
    {None, 1, {"uk_ton", "LTON", "brton"}, 1016046.9088, Mass},

    {Decimal, 1, {"m"}, 1.0, Distance},
    {None, 1, {"mi"}, 1609.344, Distance},
    {None, 1, {"Nmi"}, 1852.0, Distance},
    {None, 1, {"in"}, 0.0254, Distance},
    {None, 1, {"ft"}, 0.3048, Distance},
    {None, 1, {"yd"}, 0.9144, Distance},
    {Decimal, 1, {"ang"}, 1e-10, Distance},
    {None, 1, {"ell"}, 1.143, Distance},
    {Decimal, 1, {"ly"}, 9460730472580800.0, Distance},
    {Decimal, 1, {"parsec", "pc"}, 3.085677581491367e+16, Distance},
    {None, 1, {"Picapt", "Pica"}, 0.00035277777777777776, Distance},
    {None, 1, {"pica"}, 0.004233333333333333, Distance},
    {None, 1, {"survey_mi"}, 1609.347218694437, Distance},

    {None, 1, {"yr"}, 31557600.0, Time},
    {None, 1, {"day", "d"}, 86400.0, Time},
    {None, 1, {"hr"}, 3600.0, Time},
    {None, 1, {"mn", "min"}, 60.0, Time},
    {Decimal, 1, {"sec", "s"}, 1.0, Time},

    {Decimal, 1, {"Pa", "p"}, 1.0, Pressure},
    {Decimal, 1, {"atm", "at"}, 101325.0, Pressure},
    {Decimal, 1, {"mmHg"}, 133.322387415, Pressure},
    {None, 1, {"psi"}, 6894.75729316836, Pressure},
    {None, 1, {"Torr"}, 133.32236842105263, Pressure},

    {Decimal, 1, {"N"}, 1.0, Force},
    {Decimal, 1, {"dyn", "dy"}, 1e-05, Force},
    {None, 1, {"lbf"}, 4.4482216152605, Force},
    {Decimal, 1, {"pond"}, 0.00980665, Force},

    {Decimal, 1, {"J"}, 1.0, Energy},
    {Decimal, 1, {"e"}, 1e-07, Energy},
    {Decimal, 1, {"c"}, 4.184, Energy},
    {Decimal, 1, {"cal"}, 4.1868, Energy},
    {Decimal, 1, {"eV", "ev"}, 1.602176634e-19, Energy},
    {None, 1, {"HPh", "hh"}, 2684519.53769617, Energy},
    {Decimal, 1, {"Wh", "wh"}, 3600.0, Energy},
    {None, 1, {"flb"}, 1.3558179483314, Energy},
    {None, 1, {"BTU", "btu"}, 1055.05585262, Energy},

    {Decimal, 1, {"W", "w"}, 1.0, Power},
    {None, 1, {"HP", "h"}, 745.6998715822702, Power},
    {None, 1, {"PS"}, 735.49875, Power},

    {Decimal, 1, {"T"}, 1.0, Magnetism},
    {Decimal, 1, {"ga"}, 0.0001, Magnetism},

    {None, 1, {"C", "cel"}, 1.0, Temperature},
    {None, 1, {"F", "fah"}, 1.0, Temperature},
    {Decimal, 1, {"K", "kel"}, 1.0, Temperature},
    {None, 1, {"Rank"}, 1.0, Temperature},
    {None, 1, {"Reau"}, 1.0, Temperature},

    {Decimal, 1, {"l", "L", "lt"}, 0.001, Volume},
    {None, 1, {"tsp"}, 4.9289215937500005e-06, Volume},
    {None, 1, {"tspm"}, 5e-06, Volume},
    {None, 1, {"tbs"}, 1.478676478125e-05, Volume},
    {None, 1, {"oz"}, 2.95735295625e-05, Volume},
    {None, 1, {"cup"}, 0.0002365882365, Volume},
    {None, 1, {"pt", "us_pt"}, 0.000473176473, Volume},
    {None, 1, {"uk_pt"}, 0.00056826125, Volume},
    {None, 1, {"qt"}, 0.000946352946, Volume},
    {None, 1, {"uk_qt"}, 0.0011365225, Volume},
    {None, 1, {"gal"}, 0.003785411784, Volume},
    {None, 1, {"uk_gal"}, 0.00454609, Volume},
    {Decimal, 3, {"m3"}, 1.0, Volume},
    {None, 1, {"mi3"}, 4168181825.44058, Volume},
    {None, 1, {"Nmi3"}, 6352182208.0, Volume},
    {None, 1, {"yd3"}, 0.764554857984, Volume},
    {None, 1, {"ft3"}, 0.028316846592000004, Volume},
    {None, 1, {"in3"}, 1.6387064e-05, Volume},
    {Decimal, 3, {"ang3"}, 1e-30, Volume},
    {None, 1, {"ly3"}, 8.467866646237152e+47, Volume},
    {None, 1, {"Picapt3", "Pica3"}, 4.3903956618655683e-11, Volume},
    {None, 1, {"barrel"}, 0.158987294928, Volume},
    {None, 1, {"bushel"}, 0.03523907016688, Volume},
    {None, 1, {"MTON"}, 1.13267386368, Volume},
    {None, 1, {"GRT", "regton"}, 2.8316846592, Volume},

    {Decimal, 2, {"m2"}, 1.0, Area},
    {None, 1, {"ha"}, 10000.0, Area},
    {Decimal, 1, {"ar"}, 100.0, Area},
    {None, 1, {"ft2"}, 0.09290304, Area},
    {None, 1, {"in2"}, 0.00064516, Area},
    {None, 1, {"yd2"}, 0.83612736, Area},
    {None, 1, {"mi2"}, 2589988.110336, Area},
    {None, 1, {"Nmi2"}, 3429904.0, Area},
    {Decimal, 2, {"ang2"}, 1e-20, Area},
    {None, 1, {"ly2"}, 8.950542107481893e+31, Area},
    {None, 1, {"Picapt2", "Pica2"}, 1.2445216049382715e-07, Area},
    {None, 1, {"uk_acre"}, 4046.8564224, Area},
    {None, 1, {"us_acre"}, 4046.872609874252, Area},
    {None, 1, {"Morgen"}, 2500.0, Area},

    {DecimalAndBinary, 1, {"bit"}, 1.0, Information},
    {DecimalAndBinary, 1, {"byte"}, 8.0, Information},

    {Decimal, 1, {"m/s", "m/sec"}, 1.0, Speed},
    {Decimal, 1, {"m/h", "m/hr"}, 0.0002777777777777778, Speed},
    {None, 1, {"mph"}, 0.44704, Speed},
    {None, 1, {"kn"}, 0.5144444444444445, Speed},
    {None, 1, {"admkn"}, 0.5147733333333334, Speed},
};
// clang-format on

struct Prefix {
  std::string_view text;
  double factor;
};

// In the order they are tried: "da" before "d", "e" also ten.
constexpr Prefix kDecimalPrefixes[] = {
    {"da", 10},    {"Y", 1e24},   {"Z", 1e21},   {"E", 1e18},   {"P", 1e15},   {"T", 1e12},   {"G", 1e9},
    {"M", 1e6},    {"k", 1e3},    {"h", 1e2},    {"e", 10},     {"d", 0.1},    {"c", 0.01},   {"m", 1e-3},
    {"u", 1e-6},   {"n", 1e-9},   {"p", 1e-12},  {"f", 1e-15},  {"a", 1e-18},  {"z", 1e-21},  {"y", 1e-24},
};

constexpr Prefix kBinaryPrefixes[] = {
    {"ki", 0x1p10}, {"Mi", 0x1p20}, {"Gi", 0x1p30}, {"Ti", 0x1p40},
    {"Pi", 0x1p50}, {"Ei", 0x1p60}, {"Zi", 0x1p70}, {"Yi", 0x1p80},
};

const UnitSpec* unit_named(std::string_view name) noexcept {
  if (name.empty()) return nullptr;
  for (const UnitSpec& u : kUnits) {
    for (std::string_view n : u.names) {
      if (!n.empty() && n == name) return &u;
    }
  }
  return nullptr;
}

struct FoundUnit {
  const UnitSpec* unit;
  double multiplier;
};

// The text with every "^" dropped that stands before the given digit.
std::string drop_caret_before(std::string_view s, char digit) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '^' && i + 1 < s.size() && s[i + 1] == digit) continue;
    out.push_back(s[i]);
  }
  return out;
}

std::optional<FoundUnit> lookup_unit(std::string_view unit) {
  // m^2 reads as m2 and ft^3 as ft3.
  const std::string text = drop_caret_before(drop_caret_before(unit, '2'), '3');
  if (const UnitSpec* u = unit_named(text)) return FoundUnit{u, 1.0};
  const std::string_view t = text;
  for (const Prefix& p : kBinaryPrefixes) {
    if (!t.starts_with(p.text)) continue;
    const UnitSpec* u = unit_named(t.substr(p.text.size()));
    if (u && u->prefixes == DecimalAndBinary) return FoundUnit{u, p.factor};
  }
  for (const Prefix& p : kDecimalPrefixes) {
    if (!t.starts_with(p.text)) continue;
    const UnitSpec* u = unit_named(t.substr(p.text.size()));
    if (!u || u->prefixes == None) continue;
    if (u->prefixes == Decimal) return FoundUnit{u, std::pow(p.factor, u->exponent)};
    return FoundUnit{u, p.factor};
  }
  return std::nullopt;
}

double unit_to_kelvin(const UnitSpec& u, double y) {
  const std::string_view n = u.names[0];
  if (n == "C") return y + 273.15;
  if (n == "F") return (y - 32) * 5 / 9 + 273.15;
  if (n == "Rank") return y * 5 / 9;
  if (n == "Reau") return y * 1.25 + 273.15;
  return y;
}

double kelvin_to_unit(const UnitSpec& u, double k) {
  const std::string_view n = u.names[0];
  if (n == "C") return k - 273.15;
  if (n == "F") return (k - 273.15) * 9 / 5 + 32;
  if (n == "Rank") return k * 9 / 5;
  if (n == "Reau") return (k - 273.15) / 1.25;
  return k;
}

FnExpected<std::string> unit_text(std::span<const CallArg> args, std::size_t i) {
  return core::value_to_text(arg_scalar(args, i));
}

}  // namespace

Value fn_convert(std::span<const CallArg> args, FunctionContext&) {
  auto x = arg_number(args, 0);
  if (!x) return result_to_value(x.error());
  auto from_text = unit_text(args, 1);
  if (!from_text) return result_to_value(from_text.error());
  auto to_text = unit_text(args, 2);
  if (!to_text) return result_to_value(to_text.error());
  const auto from = lookup_unit(*from_text);
  if (!from) return result_to_value(CellError::NA);
  const auto to = lookup_unit(*to_text);
  if (!to || from->unit->quantity != to->unit->quantity) return result_to_value(CellError::NA);
  if (from->unit->quantity != Temperature) {
    return number_result((*x * from->unit->factor * from->multiplier) / (to->multiplier * to->unit->factor));
  }
  if (from->unit == to->unit && from->multiplier == to->multiplier) return number_result(*x);
  const double k = unit_to_kelvin(*from->unit, *x * from->multiplier);
  return number_result(kelvin_to_unit(*to->unit, k) / to->multiplier);
}

}  // namespace vorlane::functions::eng
