#pragma once
// The engine's run-time state: the open documents, the active one, options,
// the journal, the effects queued for the window and per-user command state.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "vorlane/core/refs.hpp"
#include "vorlane/engine/json.hpp"
#include "vorlane/engine/recalc.hpp"
#include "vorlane/model/sheet.hpp"
#include "vorlane/model/workbook.hpp"

namespace vorlane::engine {

// Ranges (the last is the current one), the cell that receives typing, and the
// fixed corner when the current range is extended.
struct Selection {
  std::vector<core::RangeRef> ranges;
  core::CellRef active;
  core::CellRef anchor;
  friend bool operator==(const Selection&, const Selection&) = default;
};

Selection single_cell_selection(std::uint32_t row, std::uint32_t col);
Selection default_selection();

struct SessionOptions {
  bool autocomplete = true;
  std::string enter_direction = "down";
  std::string user_name = "Vorlane Redive User";
  std::string default_font = "Calibri";
  float default_font_size = 11;
  std::uint32_t sheets_in_new_workbook = 1;
  bool r1c1 = false;
  std::vector<std::string> user_dictionary;
  bool formula_bar = true;
};

// Requests that commands leave for the window.
struct DialogEffect {
  std::string name;
  Json params;
};
struct NoticeEffect {
  std::string text;
};
struct BeginEditEffect {
  std::optional<std::string> text;
};
struct OpenUrlEffect {
  std::string url;
};
using UiEffect = std::variant<DialogEffect, NoticeEffect, BeginEditEffect, OpenUrlEffect>;

// A logged command as the journal keeps it (secrets already left out).
struct JournalEntry {
  std::string id;
  Json params;
};

// One step of an undo or redo stack: the label, the selection before the
// command, and the snapshot that was current before it.
struct UndoEntry {
  std::string label;
  Selection selection;
  model::WorkbookRc snapshot;
};

// The format a document's file was read as; "none" is an absent optional.
enum class FileFormat : std::uint8_t { Xlsx = 0, Xls = 1, Xlsb = 2, Ods = 3, Csv = 4, Tsv = 5, Json = 6, Html = 7 };

// An allowed edit range whose password was given for this document.
struct EditRangeUnlock {
  std::string sheet;
  std::string title;
  friend bool operator==(const EditRangeUnlock&, const EditRangeUnlock&) = default;
};

inline constexpr std::size_t kUndoLimit = 100;

struct Document {
  RecalcContext recalc;  // the dependency graph of the current snapshot, and the rest of the calculation state
  Selection selection;
  std::vector<UndoEntry> undo;  // newest last, at most kUndoLimit
  std::vector<UndoEntry> redo;  // newest last
  std::string name;
  std::vector<Selection> sheet_selections;  // by sheet index
  std::vector<EditRangeUnlock> edit_range_unlocks;
  std::optional<std::filesystem::path> path;
  model::WorkbookRc current;
  model::WorkbookRc saved;  // the snapshot of the last open or save
  std::uint64_t change_counter = 1;
  std::uint64_t id = 0;
  std::optional<FileFormat> saved_format;

  // Identity, not contents: an edit that is undone again leaves it modified.
  bool modified() const noexcept { return !current.ptr_eq(saved); }
};

enum class InputMode : std::uint8_t { Ready, Enter, Edit, Point };

// Command state owned by the command families that write it; the Session only
// holds it (an empty pointer is "none").
struct ClipboardSnapshot;
struct FormatPainterPick;
struct FindRequest;

struct Session {
  std::optional<std::size_t> recording;  // journal length when action recording began
  std::vector<Document> documents;
  SessionOptions options;
  std::vector<JournalEntry> journal;  // oldest first
  std::vector<UiEffect> effects;
  std::vector<std::size_t> hidden_windows;
  std::string ink_tool;
  std::string ink_color;
  std::shared_ptr<ClipboardSnapshot> clipboard;
  std::shared_ptr<FormatPainterPick> format_painter;
  std::shared_ptr<FindRequest> last_find;
  std::size_t active = 0;  // at or past documents.size(): no active document
  float ink_width = 0;
  InputMode input_mode = InputMode::Ready;

  Document* active_document() noexcept { return active < documents.size() ? &documents[active] : nullptr; }
  const Document* active_document() const noexcept {
    return active < documents.size() ? &documents[active] : nullptr;
  }
  // The document with this id, wherever it now sits; null when closed.
  Document* find_document(std::uint64_t id) noexcept;
};

// A document over a workbook: every formula is computed before it exists.
Document make_document(model::Workbook workbook, std::optional<std::filesystem::path> path, std::string name);
// Appends a new empty "Book{n}" and makes it active; returns its index.
std::size_t new_book_document(Session& session);
// Appends a document and makes it active; returns its index.
std::size_t add_document(Session& session, Document doc);
void activate_sheet(Document& doc, std::uint64_t index);
void close_document(Session& session, std::size_t index);
std::string document_display_name(const Document& doc);

// Widens each range over every merged area it overlaps, until nothing changes.
void expand_to_merged_cells(std::vector<core::RangeRef>& ranges, std::span<const core::RangeRef> merges);
// "B2,A1:C3": each range in A1 form, joined by "," without spaces.
std::string ranges_to_a1_text(std::span<const core::RangeRef> ranges);
// The rectangle around a cell bounded by empty rows and columns (diagonals join).
core::RangeRef current_region(const model::Sheet& sheet, std::uint32_t row, std::uint32_t col);

// An empty worksheet with every view, print and content setting at its default.
model::Sheet new_sheet(std::string name);

}  // namespace vorlane::engine
