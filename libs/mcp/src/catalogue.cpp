#include "vorlane/mcp/catalogue.hpp"

#include <string>

namespace vorlane::mcp {
namespace {

// Texts are kept as the JSON string literals a client receives, so each reads
// exactly as it goes out on the wire.
std::string D(std::string_view json_literal) { return Json::parse(json_literal).get<std::string>(); }

Json props(std::initializer_list<std::pair<std::string_view, Json>> members) {
  Json p = Json::object();
  for (const auto& [name, schema] : members) p[std::string(name)] = schema;
  return p;
}

Json open_object_property(std::string_view description) {
  return Json{{"type", "object"}, {"description", description}};
}

Json a1_range_property() { return string_property(D(R"j("A1-style range, e.g. \"A1:D10\", \"B:B\", \"Sheet2!A1:C3\"")j")); }
Json cell_property() { return string_property(D(R"j("Cell, e.g. \"B7\" or \"Sheet2!C3\"")j")); }

const std::initializer_list<std::string_view> kBorderPresets = {
    "bottom",    "top",           "left",           "right",           "none",
    "all",       "outside",       "thickOutside",   "thickBottom",     "doubleBottom",
    "topBottom", "topThickBottom", "topDoubleBottom", "insideHorizontal", "insideVertical",
    "inside",    "diagonalDown",  "diagonalUp"};

constexpr ToolHints kReadOnly{true, false};
constexpr ToolHints kAdditive{false, false};
// Overwrites cells or files, or runs any command at all.
constexpr ToolHints kDestructive{false, true};

Json build_catalogue() {
  Json tools = Json::array();

  tools.push_back(tool_definition(
      "execute_command", "Execute command",
      D(R"j("Run ANY Vorlane Redive command by id with JSON params — every ribbon/menu action is a command. Find ids and parameter docs with list_commands. Examples: {\"command\":\"cell.set\",\"params\":{\"cell\":\"B2\",\"input\":\"=SUM(A1:A9)\"}}; {\"command\":\"home.bold\",\"params\":{\"range\":\"A1:C1\"}}; {\"command\":\"sheet.insert\"}; {\"command\":\"data.removeDuplicates\",\"params\":{\"range\":\"A1:C20\"}}. Most commands act on the current selection when `range` is omitted. Programmatic calls never open dialogs: missing required params give an error.")j"),
      object_schema(props({{"command", string_property(D(R"j("Command id, e.g. \"cell.set\", \"home.fillColor\", \"insert.chart\"")j"))},
                           {"params", open_object_property(D(R"j("Command parameters (see the `params` field of list_commands); omit or {} for defaults")j"))}}),
                    {"command"}),
      kDestructive));

  tools.push_back(tool_definition(
      "list_commands", "List commands",
      D(R"j("List Vorlane Redive commands: id, label, ribbon path, shortcut, a parameter description (`params`) and whether it can run right now. Use it to discover what execute_command can do (e.g. search \"sort\", \"border\", \"chart\", \"sheet\").")j"),
      object_schema(props({{"search", string_property("Case-insensitive substring matched against id, label and ribbon path")}}), {}),
      kReadOnly));

  tools.push_back(tool_definition(
      "inspect_workbook", "Inspect workbook",
      "Summary of the active workbook: title, path, dirty flag, sheets (name, used range, cell count, tables, charts, "
      "merges, filters, freeze panes), defined names, current selection and active cell, calculation mode and "
      "undo/redo history.",
      object_schema(Json::object(), {}), kReadOnly));

  tools.push_back(tool_definition(
      "read_range", "Read range",
      D(R"j("Read cell values from a range as rows (2-D array). Numbers/booleans/strings are returned as JSON values, empty cells as null, errors as {\"error\":\"#DIV/0!\"}. Without `range`, reads the sheet's used range. formulas:true returns formula text (\"=SUM(B2:B4)\") for formula cells; formatted:true returns the displayed text (\"$1,234.00\", \"12%\").")j"),
      object_schema(props({{"range", a1_range_property()},
                           {"sheet", string_property("Sheet name (default: the active sheet)")},
                           {"formulas", boolean_property("Return formulas instead of computed values for formula cells")},
                           {"formatted", boolean_property("Return display text with number formats applied")}}),
                    {}),
      kReadOnly));

  tools.push_back(tool_definition(
      "write_range", "Write range",
      D(R"j("Write a 2-D array of values starting at the top-left cell of `range` (rows of cells). Numbers, booleans, null (clears) and strings are accepted; strings starting with = are formulas (\"=SUM(B2:B4)\"), other strings are parsed like typed input (\"12%\", \"1/2/2024\", \"$5\"). One undo step. Example: {\"range\":\"A1\",\"values\":[[\"Item\",\"Cost\"],[\"Rent\",1200]]}.")j"),
      object_schema(
          props({{"range", string_property(D(R"j("Top-left cell or range, e.g. \"A1\" or \"Sheet2!B3\"")j"))},
                 {"values", Json{{"type", "array"},
                                 {"description", "Rows of cell values"},
                                 {"items", Json{{"type", "array"},
                                                {"items", Json{{"type", Json::array({"string", "number", "boolean",
                                                                                     "null"})}}}}}}}}),
          {"range", "values"}),
      kDestructive));

  tools.push_back(tool_definition(
      "set_cell", "Set cell",
      D(R"j("Enter one cell exactly as if typed: a number, text, or a formula starting with = (\"=AVERAGE(B2:B9)\"). Dependent cells recalculate. Returns the command result; use get_cell to read the computed value.")j"),
      object_schema(props({{"cell", cell_property()},
                           {"input", Json{{"type", Json::array({"string", "number", "boolean"})},
                                          {"description", "Typed input: number, text or =formula"}}}}),
                    {"cell", "input"}),
      kDestructive));

  tools.push_back(tool_definition(
      "get_cell", "Get cell",
      "Details of one cell: computed value and type, formula, display text, raw input, spill range, style, merge, "
      "comment and hyperlink.",
      object_schema(props({{"cell", cell_property()}}), {"cell"}), kReadOnly));

  tools.push_back(tool_definition(
      "evaluate_formula", "Evaluate formula",
      D(R"j("Evaluate a formula against the active sheet WITHOUT changing any cell, e.g. \"=SUM(B2:B10)/COUNT(B2:B10)\" or \"=VLOOKUP(\\\"x\\\",A:B,2,FALSE)\". `cell` sets the formula's position for relative references and ROW()/COLUMN().")j"),
      object_schema(props({{"formula", string_property("Formula text, with or without the leading =")},
                           {"cell", string_property("Evaluate as if in this cell (default: active cell)")}}),
                    {"formula"}),
      kReadOnly));

  tools.push_back(tool_definition(
      "select", "Select",
      D(R"j("Set the selection (what commands without a `range` param act on). Multiple areas with commas: \"A1:B2,D4\". A \"Sheet2!A1\" prefix switches sheets.")j"),
      object_schema(props({{"range", a1_range_property()},
                           {"active", string_property("Active cell inside the selection (default: top-left of the last area)")}}),
                    {"range"}),
      kAdditive));

  const Json preset = enum_property("Border preset", kBorderPresets);
  tools.push_back(tool_definition(
      "format_range", "Format range",
      D(R"j("Apply several formats to a range in one call: bold, italic, underline, font name/size, font color, fill color, number format, horizontal alignment, wrap, borders. Colors are \"#RRGGBB\" (fontColor also \"auto\", fillColor also \"none\"). numberFormat is a name (General, Number, Currency, Accounting, Comma, Percentage, Short Date, Long Date, Time, Fraction, Scientific, Text) or a format code (\"#,##0.00\", \"0%\", \"yyyy-mm-dd\"). Each property runs one command; the result lists them.")j"),
      object_schema(
          props({{"range", a1_range_property()},
                 {"bold", boolean_property("Bold on/off")},
                 {"italic", boolean_property("Italic on/off")},
                 {"underline", boolean_property("Single underline on/off")},
                 {"fontName", string_property(D(R"j("Font family, e.g. \"Calibri\"")j"))},
                 {"fontSize", Json{{"type", "number"}, {"minimum", 1}, {"maximum", 409}, {"description", "Font size in points"}}},
                 {"fontColor", string_property(D(R"j("Text color \"#RRGGBB\" or \"auto\"")j"))},
                 {"fillColor", string_property(D(R"j("Background color \"#RRGGBB\" or \"none\"")j"))},
                 {"numberFormat", string_property("Number format name or code")},
                 {"horizontalAlign", enum_property("Horizontal alignment", {"left", "center", "right", "justify"})},
                 {"wrapText", boolean_property("Wrap text on/off")},
                 {"borders",
                  Json{{"description", "A border preset name, or {preset, style?, color?}"},
                       {"oneOf", Json::array({preset, object_schema(props({{"preset", preset},
                                                                           {"style", string_property("thin|medium|thick|dashed|dotted|double|hair…")},
                                                                           {"color", string_property(D(R"j("Border color \"#RRGGBB\"")j"))}}),
                                                                    {"preset"})})}}}}),
          {"range"}),
      kDestructive));

  tools.push_back(tool_definition(
      "insert_chart", "Insert chart",
      "Insert a chart from a data range (first row/column used as series names and categories). Returns the chart id.",
      object_schema(
          props({{"range", string_property(D(R"j("Source data range including headers, e.g. \"A1:C6\"")j"))},
                 {"type", enum_property("Chart type", {"column", "bar", "line", "pie", "doughnut", "area", "scatter",
                                                       "bubble", "radar", "combo", "histogram", "waterfall", "funnel",
                                                       "treemap", "sunburst", "boxWhisker", "stock"})},
                 {"subtype", enum_property("Variant (optional)", {"clustered", "stacked", "stacked100", "markers"})},
                 {"title", string_property("Chart title")},
                 {"at", string_property("Top-left anchor cell (default: right of the data)")}}),
          {"range", "type"}),
      kAdditive));

  tools.push_back(tool_definition(
      "create_table", "Create table",
      "Format a range as a table (structured references, banded rows, filter buttons). The first row is the header by "
      "default.",
      object_schema(props({{"range", string_property(D(R"j("Range including the header row, e.g. \"A1:D20\"")j"))},
                           {"style", string_property(D(R"j("Table style, e.g. \"TableStyleMedium2\" (default), \"TableStyleLight9\"")j"))},
                           {"header", boolean_property("First row holds headers (default true)")},
                           {"name", string_property("Table name (default Table1, Table2…)")}}),
                    {"range"}),
      kAdditive));

  tools.push_back(tool_definition(
      "sort_range", "Sort range",
      D(R"j("Sort a range by one or more columns. keys: [{\"column\":\"B\",\"order\":\"desc\"}, …] or just [\"B\"]. Without `range` the current region around the selection is sorted; header detection is automatic unless `header` is given.")j"),
      object_schema(
          props({{"range", a1_range_property()},
                 {"keys",
                  Json{{"type", "array"},
                       {"minItems", 1},
                       {"description", "Sort levels, most significant first"},
                       {"items",
                        Json{{"oneOf",
                              Json::array({string_property(D(R"j("Column letter, e.g. \"B\" (ascending)")j")),
                                           object_schema(props({{"column", string_property(D(R"j("Column letter, e.g. \"B\"")j"))},
                                                                {"order", enum_property("Sort order", {"asc", "desc"})}}),
                                                         {"column"})})}}}}},
                 {"header", boolean_property("The first row is a header (kept in place)")}}),
          {"keys"}),
      kDestructive));

  tools.push_back(tool_definition(
      "filter", "Filter",
      D(R"j("Filter rows by a column (turns on AutoFilter on the current region, or `range`, when needed). Give `values` (keep rows whose cell text is one of them), `custom` ({op:\">\", value:\"10\", op2?, value2?, and?}), `top` ({count, bottom?, percent?}), or clear:true to remove this column's filter.")j"),
      object_schema(
          props({{"column", string_property(D(R"j("Column letter, e.g. \"C\"")j"))},
                 {"range", string_property("Data range to filter (default: the current region of the selection)")},
                 {"values", Json{{"type", "array"},
                                 {"description", "Values to keep"},
                                 {"items", Json{{"type", Json::array({"string", "number", "boolean"})}}}}},
                 {"custom", open_object_property(D(R"j("Custom criteria: {op: \"=\"|\"<>\"|\">\"|\">=\"|\"<\"|\"<=\"|\"beginsWith\"|\"contains\"…, value, op2?, value2?, and?: bool}")j"))},
                 {"top", open_object_property("Top/bottom N: {count, bottom?: bool, percent?: bool}")},
                 {"blanks", boolean_property("Also keep blank cells")},
                 {"clear", boolean_property("Clear this column's filter")}}),
          {"column"}),
      kAdditive));

  tools.push_back(tool_definition(
      "open_workbook", "Open workbook",
      "Open a workbook file (.xlsx, .xlsm, .xls, .xlsb, .ods, .csv, .tsv, .txt, .json) and make it active. Excel "
      "97-2003 .xls imports values, formulas and number formats; XLSB and ODS import worksheet data and cached formula "
      "values only; check the returned warnings.",
      object_schema(props({{"path", string_property("File path")}}), {"path"}), kAdditive));

  tools.push_back(tool_definition(
      "save_workbook", "Save workbook",
      "Save the active workbook. The format follows the extension (.xlsx default; .csv/.tsv save the active sheet; "
      ".json; .html). Without `path` saves to the workbook's current file.",
      object_schema(props({{"path", string_property("Destination path")}}), {}), kDestructive));

  tools.push_back(tool_definition(
      "new_workbook", "New workbook",
      D(R"j("Create a new workbook and make it active: blank, or a built-in sample (\"budget\", \"sales\", \"grades\").")j"),
      object_schema(props({{"sample", enum_property("Sample workbook", {"budget", "sales", "grades"})}}), {}),
      kAdditive));

  tools.push_back(tool_definition("undo", "Undo", "Undo the last change(s) to the active workbook.",
                                  object_schema(props({{"steps", steps_property()}}), {}), kAdditive));

  tools.push_back(tool_definition("redo", "Redo", "Redo the last undone change(s).",
                                  object_schema(props({{"steps", steps_property()}}), {}), kAdditive));

  // Writes a file at the given path, replacing what is there.
  tools.push_back(tool_definition(
      "screenshot", "Screenshot",
      "Save a PNG screenshot of the Vorlane Redive window to `path`. Desktop app only (`vorlane-tables-cli mcp "
      "--connect 7979`).",
      object_schema(props({{"path", string_property("Output PNG path")}}), {"path"}), kDestructive));

  tools.push_back(tool_definition(
      "list_functions", "List functions",
      "List worksheet functions: name, category, signature and description. Filter with `search` (name or "
      "description) or `category`.",
      object_schema(props({{"search", string_property("Substring of the name or description")},
                           {"category", string_property(D(R"j("Category, e.g. \"Math & Trig\", \"Lookup & Reference\"")j"))}}),
                    {}),
      kReadOnly));

  return tools;
}

}  // namespace

Json tool_definition(std::string_view name, std::string_view title, std::string_view description, Json input_schema,
                     ToolHints hints) {
  return Json{{"name", name},
              {"title", title},
              {"description", description},
              {"inputSchema", std::move(input_schema)},
              {"annotations", Json{{"title", title},
                                   {"readOnlyHint", hints.read_only},
                                   {"destructiveHint", hints.destructive},
                                   {"openWorldHint", false}}}};
}

Json object_schema(Json properties, std::initializer_list<std::string_view> required) {
  Json schema{{"type", "object"}, {"properties", std::move(properties)}, {"additionalProperties", false}};
  if (required.size() > 0) {
    Json names = Json::array();
    for (std::string_view r : required) names.push_back(r);
    schema["required"] = std::move(names);
  }
  return schema;
}

Json string_property(std::string_view description) { return Json{{"type", "string"}, {"description", description}}; }

Json boolean_property(std::string_view description) { return Json{{"type", "boolean"}, {"description", description}}; }

Json enum_property(std::string_view description, std::initializer_list<std::string_view> values) {
  Json list = Json::array();
  for (std::string_view v : values) list.push_back(v);
  return Json{{"type", "string"}, {"enum", std::move(list)}, {"description", description}};
}

Json steps_property() {
  return Json{{"type", "integer"}, {"minimum", 0}, {"description", "Number of steps (default 1)"}};
}

Json tool_list() { return build_catalogue(); }

const Json& tool_catalogue() {
  static const Json catalogue = build_catalogue();
  return catalogue;
}

}  // namespace vorlane::mcp
