#pragma once
// Putting values into XML text safely: escaping of character data and
// attribute values, number text, OOXML "_xHHHH_" escaping and string items.
#include <string>
#include <string_view>

namespace vorlane::xlsx {

// Character data: "&", "<", ">" escaped; characters XML 1.0 cannot carry dropped.
std::string xml_escape_text(std::string_view s);
void append_xml_escaped_text(std::string& out, std::string_view s);

// Attribute values in double quotes: also the double quote, tab, line feed and
// carriage return escaped, so a reader keeps them.
std::string xml_escape_attr(std::string_view s);
void append_xml_escaped_attr(std::string& out, std::string_view s);

// A whole number below 1e15 as an integer; anything else in the shortest form
// that reads back as the same double, with an upper-case exponent letter.
// Infinity and NaN give "0".
std::string xml_number_text(double x);
void append_xml_number_text(std::string& out, double x);

// Writes characters XML cannot carry as "_xHHHH_", and protects literal
// "_xHHHH_" sequences; applied before XML escaping.
std::string ooxml_escape_xstring(std::string_view s);

// A complete `t` element, with xml:space="preserve" where blanks would be lost.
std::string xml_text_element(std::string_view s);

}  // namespace vorlane::xlsx
