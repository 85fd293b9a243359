// The file commands: create, open, save, encode, export and close workbooks,
// their properties, the options page and the window switch.
#include "file_handlers.hpp"
#include "vorlane/engine/families.hpp"
#include "vorlane/engine/registry.hpp"

namespace vorlane::engine {
namespace {

constexpr std::string_view kMenuFile[] = {"File"};
constexpr std::string_view kMenuFileExport[] = {"File", "Export"};
constexpr std::string_view kMenuWindow[] = {"Window"};

}  // namespace

std::vector<CommandSpec> build_file_command_table() {
  return {
      {"Cmd+N", "file.new", "New Workbook", kMenuFile, "{sample?: \"budget\"|\"sales\"|\"grades\"}", available_always,
       handle_file_new, true, false},
      {"Cmd+O", "file.open", "Open\u2026", kMenuFile,
       "{path} | {name, base64}, plus {password} for a password-protected workbook (xlsx, xlsm, xls import, xlsb and "
       "ods data import, csv, tsv, txt, json)",
       available_always, handle_file_open, true, false},
      {"Cmd+S", "file.save", "Save", kMenuFile, "{path?} (xlsx by default; .csv/.tsv/.json/.html/.pdf by extension)",
       available_with_workbook, handle_file_save, true, false},
      {"Cmd+Shift+S", "file.saveAs", "Save As\u2026", kMenuFile,
       "{path} (.xlsx, .csv, .tsv, .json, .html, or .pdf: a PDF of the active sheet)", available_with_workbook,
       handle_file_save_as, true, false},
      {std::nullopt, "file.saveBytes", "Encode Workbook", {}, "{format?: xlsx|csv|tsv|json|html} \u2192 {base64}",
       available_with_workbook, handle_file_save_bytes, false, false},
      {"Cmd+W", "file.close", "Close", kMenuFile, "{force?: bool}", available_with_workbook, handle_file_close, true,
       false},
      {std::nullopt, "file.exportCsv", "Export as CSV", kMenuFileExport, "{path, sheet?}", available_with_workbook,
       handle_file_export_csv, true, false},
      {std::nullopt, "file.exportHtml", "Save as Web Page", kMenuFileExport, "{path}", available_with_workbook,
       handle_file_export_html, true, false},
      {std::nullopt, "file.properties", "Properties", kMenuFile,
       "{title?, subject?, author?, company?, keywords?, description?}", available_with_workbook,
       handle_file_properties, true, true},
      {std::nullopt, "file.options", "Options", kMenuFile,
       "{} \u2192 {calculation: {mode, iterative, maxIterations, maxChange}} for the active workbook (the interface "
       "opens File \u203a Options; change settings with their own commands, e.g. formulas.calculationOptions, "
       "view.theme, app.language.set)",
       available_always, handle_file_options, false, false},
      {std::nullopt, "window.activate", "Switch Window", kMenuWindow, "{index}", available_with_workbook,
       handle_window_activate, true, false},
  };
}

}  // namespace vorlane::engine
