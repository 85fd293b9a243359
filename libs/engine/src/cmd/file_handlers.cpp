#include "file_handlers.hpp"

#include <cmath>

#include <fmt/format.h>

#include "../pending_formats.hpp"
#include "vorlane/core/utf8.hpp"
#include "vorlane/engine/body.hpp"
#include "vorlane/engine/file_io.hpp"
#include "vorlane/engine/file_open.hpp"
#include "vorlane/engine/file_save.hpp"
#include "vorlane/engine/params.hpp"
#include "vorlane/engine/registry.hpp"
#include "vorlane/xlsx/detect.hpp"
#include "vorlane/xlsx/relink.hpp"

namespace vorlane::engine {
namespace {

Json index_and_title(const Session& s, std::size_t index) {
  return Json{{"index", index}, {"title", document_display_name(s.documents[index])}};
}

bool same_path(const Document& d, std::string_view path) { return d.path && d.path->native() == path; }

// The file-name component of a name, "Book" when there is none or it is not valid UTF-8.
std::string file_name_or_book(std::string_view name) {
  const std::string_view f = path_file_name(name);
  if (f.empty() || f == ".." || !core::utf8::is_valid(f)) return "Book";
  return std::string(f);
}

// The first book of a fresh start: replaced by the file opened rather than kept beside it.
bool is_untouched_first_book(const Session& s) {
  if (s.documents.size() != 1 || s.active != 0) return false;
  const Document& d = s.documents[0];
  if (d.path || d.modified() || !d.undo.empty()) return false;
  for (const model::SheetRc& sheet : d.current->sheets)
    if (sheet->cells.len() != 0) return false;
  return true;
}

Json written(std::string_view path, std::size_t bytes) { return Json{{"bytes", bytes}, {"path", path}}; }

CommandResult export_as(Session& s, const Json& params, std::string_view word) {
  const auto path = param_str(params, "path");
  if (!path) return std::unexpected(invalid_params_error("file.export", "missing `path`"));
  const Document* doc = s.active_document();
  if (!doc) return std::unexpected(CommandError::no_workbook());
  model::Workbook copy = clone_workbook(*doc->current);
  if (params.is_object() && params.contains("sheet")) {
    auto sheet = resolve_sheet_param(s, params);
    if (!sheet) return std::unexpected(sheet.error());
    copy.active_sheet = *sheet;
  }
  std::string target(*path);
  // Compared as written: "data.CSV" still gets its ".csv".
  if (!target.ends_with(fmt::format(".{}", word))) target = fmt::format("{}.{}", target, word);
  auto bytes = encode_by_extension(copy, target);
  if (!bytes) return std::unexpected(bytes.error());
  if (auto w = write_file_via_temp(target, *bytes); !w) return std::unexpected(w.error());
  return written(target, bytes->size());
}

std::string_view calc_mode_text(model::CalcMode m) {
  switch (m) {
    case model::CalcMode::Automatic: return "automatic";
    case model::CalcMode::AutomaticExceptTables: return "automaticExceptTables";
    case model::CalcMode::Manual: return "manual";
  }
  return "automatic";
}

Json doc_props_json(const model::DocProps& p) {
  return Json{{"title", p.title},       {"subject", p.subject},   {"author", p.author},
              {"company", p.company},   {"keywords", p.keywords}, {"description", p.description}};
}

}  // namespace

CommandResult handle_file_new(Session& s, const Json& params) {
  std::size_t index;
  if (const auto sample = param_str(params, "sample")) {
    auto wb = pending::build_sample_workbook(*sample);
    if (!wb) return std::unexpected(invalid_params_error("file.new", fmt::format("unknown sample `{}`", *sample)));
    index = add_document(s, make_document(std::move(*wb), std::nullopt, pending::sample_title(*sample)));
  } else {
    index = new_book_document(s);
  }
  return index_and_title(s, index);
}

CommandResult handle_file_open(Session& s, const Json& params) {
  const auto base64 = param_str(params, "base64");
  const auto path = param_str(params, "path");
  std::string name;
  std::string bytes;
  if (base64) {
    name = std::string(param_str(params, "name").value_or("Book.xlsx"));
    auto decoded = decode_base64_payload(*base64);
    if (!decoded) return std::unexpected(invalid_params_error("file.open", "invalid base64"));
    bytes = std::move(*decoded);
  } else if (path) {
    for (std::size_t i = 0; i < s.documents.size(); ++i) {
      if (same_path(s.documents[i], *path)) {
        s.active = i;
        return Json{{"alreadyOpen", true}, {"index", i}};
      }
    }
    auto read = read_file_limited(*path);
    if (!read) return std::unexpected(read.error());
    bytes = std::move(*read);
    name = std::string(*path);
  } else {
    s.effects.push_back(DialogEffect{"open", Json::object()});
    return Json(nullptr);
  }

  // Classified as read, before any decryption.
  const xlsx::DetectedKind kind = xlsx::detect_file_kind(bytes);
  const bool encrypted = kind == xlsx::DetectedKind::EncryptedPackage;
  const auto password = param_str(params, "password");
  auto opened = open_workbook_bytes(name, bytes, password ? std::optional<std::string_view>(*password) : std::nullopt);
  if (!opened) return std::unexpected(opened.error());
  bytes = {};

  model::Workbook& wb = opened->workbook;
  wb.source_path.reset();
  if (path) {
    if (auto abs = absolute_path(*path)) wb.source_path = std::filesystem::path(*abs);
  }

  const std::optional<FileFormat> named = format_from_extension(name);
  const bool import_only = named == FileFormat::Xls || named == FileFormat::Xlsb || named == FileFormat::Ods ||
                           kind == xlsx::DetectedKind::XlsbPackage || kind == xlsx::DetectedKind::OdsPackage ||
                           kind == xlsx::DetectedKind::Xls;
  std::string doc_name =
      import_only ? fmt::format("{} (imported).xlsx", file_stem_or_book(name)) : file_name_or_book(name);
  // Imported and decrypted files get no path, so that the next save asks where to write.
  std::optional<std::filesystem::path> doc_path;
  if (path && !import_only && !encrypted) doc_path = std::filesystem::path(std::string(*path));

  if (is_untouched_first_book(s)) close_document(s, 0);

  const std::vector<std::string> warnings = opened->warnings.list();
  Document d = make_document(std::move(wb), std::move(doc_path), std::move(doc_name));
  if (!named && kind == xlsx::DetectedKind::XlsxPackage) d.saved_format = FileFormat::Xlsx;
  const std::size_t index = add_document(s, std::move(d));
  if (auto notice = import_warnings_notice(opened->warnings)) s.effects.push_back(NoticeEffect{std::move(*notice)});

  Json sheets = Json::array();
  for (const model::SheetRc& sheet : s.documents[index].current->sheets) sheets.push_back(sheet->name);
  Json out = index_and_title(s, index);
  out["sheets"] = std::move(sheets);
  out["warnings"] = warnings;
  return out;
}

CommandResult handle_file_save(Session& s, const Json& params) {
  std::string target;
  if (const auto p = param_str(params, "path")) {
    target = std::string(*p);
  } else if (const Document* doc = s.active_document(); doc && doc->path) {
    target = doc->path->native();
  } else {
    s.effects.push_back(DialogEffect{"saveAs", Json::object()});
    return Json(nullptr);
  }

  if (const auto ext = file_name_extension(path_file_name(target));
      ext && core::utf8::eq_ignore_ascii_case(*ext, "pdf")) {
    // The print family owns PDF; the save hands the path over and answers with its result.
    const CommandSpec* pdf = lookup_command("file.exportPdf");
    if (!pdf) return std::unexpected(CommandError::unknown("file.exportPdf"));
    return pdf->handler(s, Json{{"path", target}});
  }

  Document* doc = s.active_document();
  if (!doc) return std::unexpected(CommandError::no_workbook());
  std::optional<FileFormat> format = format_from_extension(target);
  if (!format && doc->saved_format && same_path(*doc, target)) format = doc->saved_format;

  const model::WorkbookRc snapshot = doc->current;
  std::optional<model::Workbook> relinked;
  if (const auto abs = absolute_path(target)) relinked = xlsx::rewrite_external_link_paths(*snapshot, *abs);
  const model::Workbook& wb = relinked ? *relinked : *snapshot;

  auto bytes = format ? encode_workbook(wb, target, *format) : encode_by_extension(wb, target);
  if (!bytes) return std::unexpected(bytes.error());
  if (auto w = write_file_via_temp(target, *bytes); !w) return std::unexpected(w.error());

  // Only the formats that hold the whole workbook make the document saved.
  if (format == FileFormat::Xlsx || format == FileFormat::Json) {
    doc->saved = snapshot;
    doc->path = std::filesystem::path(target);
  }
  return written(target, bytes->size());
}

CommandResult handle_file_save_as(Session& s, const Json& params) {
  if (param_str(params, "path")) return handle_file_save(s, params);
  s.effects.push_back(DialogEffect{"saveAs", Json::object()});
  return Json(nullptr);
}

CommandResult handle_file_save_bytes(Session& s, const Json& params) {
  const std::string_view format = param_str(params, "format").value_or("xlsx");
  const Document* doc = s.active_document();
  if (!doc) return std::unexpected(CommandError::no_workbook());
  // The word chooses the encoder exactly as a file extension would.
  auto bytes = encode_by_extension(*doc->current, fmt::format("x.{}", format));
  if (!bytes) return std::unexpected(bytes.error());
  return Json{{"base64", to_base64(*bytes)},
              {"bytes", bytes->size()},
              {"name", fmt::format("{}.{}", file_stem_or_book(document_display_name(*doc)), format)}};
}

CommandResult handle_file_close(Session& s, const Json& params) {
  const bool force = param_bool(params, "force").value_or(false);
  const Document* doc = s.active_document();
  if (!doc) return std::unexpected(CommandError::no_workbook());
  if (doc->modified() && !force) {
    s.effects.push_back(DialogEffect{"saveChanges", Json{{"title", document_display_name(*doc)}}});
    return Json{{"closed", false}, {"dirty", true}};
  }
  close_document(s, s.active);
  return Json{{"closed", true}};
}

CommandResult handle_file_export_csv(Session& s, const Json& params) { return export_as(s, params, "csv"); }
CommandResult handle_file_export_html(Session& s, const Json& params) { return export_as(s, params, "html"); }

CommandResult handle_file_properties(Session& s, const Json& params) {
  return run_command_body(s, [&](EditContext& ctx) -> CommandResult {
    model::DocProps& p = ctx.workbook.props;
    const std::pair<const char*, std::string*> fields[] = {
        {"title", &p.title},       {"subject", &p.subject},   {"author", &p.author},
        {"company", &p.company},   {"keywords", &p.keywords}, {"description", &p.description},
    };
    for (const auto& [key, field] : fields)
      if (const auto v = param_str(params, key)) *field = std::string(*v);
    return doc_props_json(p);
  });
}

CommandResult handle_file_options(Session& s, const Json&) {
  s.effects.push_back(DialogEffect{"options", Json::object()});
  const Document* doc = s.active_document();
  if (!doc) return Json{{"calculation", nullptr}};
  const model::CalcSettings& c = doc->current->calc;
  return Json{{"calculation",
               {{"mode", calc_mode_text(c.mode)},
                {"iterative", c.iterative},
                {"maxIterations", c.max_iterations},
                {"maxChange", std::isfinite(c.max_change) ? Json(c.max_change) : Json(nullptr)}}}};
}

CommandResult handle_window_activate(Session& s, const Json& params) {
  const auto index = param_u32(params, "index");
  if (!index) return std::unexpected(invalid_params_error("window.activate", "missing `index`"));
  if (*index >= s.documents.size()) return std::unexpected(invalid_params_error("window.activate", "no such window"));
  s.active = *index;
  return Json(nullptr);
}

}  // namespace vorlane::engine
