#include "vorlane/xlsx/csv_import.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <vector>

#include "text_decode.hpp"
#include "vorlane/core/refs.hpp"
#include "vorlane/core/typed_input.hpp"
#include "vorlane/core/utf8.hpp"
#include "vorlane/model/cell_store.hpp"

namespace vorlane::xlsx {

namespace {

constexpr std::size_t kDetectLines = 20;
constexpr std::size_t kDetectChars = 65536;

// The whole input as UTF-8: a view of the bytes when they already are, else a
// decoded copy in `storage`.
std::string_view decode_text(std::string_view bytes, std::string& storage) {
  auto b = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  if (bytes.size() >= 3 && b(0) == 0xEF && b(1) == 0xBB && b(2) == 0xBF) {
    std::string_view rest = bytes.substr(3);
    if (!detail::check_utf8(rest)) return rest;
    detail::append_utf8_lossy(storage, rest);
    return storage;
  }
  if (bytes.size() >= 2 && ((b(0) == 0xFF && b(1) == 0xFE) || (b(0) == 0xFE && b(1) == 0xFF))) {
    detail::append_utf16(storage, bytes.substr(2), b(0) == 0xFE);
    return storage;
  }
  if (!detail::check_utf8(bytes)) return bytes;
  detail::append_windows_1252(storage, bytes);
  return storage;
}

std::string utf8_of(char32_t c) { return core::utf8::encode(c); }

// Splits decoded text into records of fields. Fields are views into the text,
// or into a scratch buffer when quoting changed them.
class RecordReader {
 public:
  RecordReader(std::string_view text, std::string delimiter, std::string quote)
      : text_(text), delim_(std::move(delimiter)), quote_(std::move(quote)) {
    special_.fill(false);
    special_[static_cast<unsigned char>(delim_[0])] = true;
    special_['\r'] = special_['\n'] = true;
  }

  // The next record, or false at the end of the input.
  bool next(std::vector<std::string_view>& fields) {
    fields.clear();
    scratch_.clear();
    spans_.clear();
    if (pos_ >= text_.size()) return false;  // a final line end adds no empty record
    for (;;) {
      const bool record_ends = read_field();
      if (record_ends) break;
    }
    for (const auto& s : spans_)
      fields.push_back(s.scratch ? std::string_view(scratch_).substr(s.off, s.len) : text_.substr(s.off, s.len));
    return true;
  }

 private:
  struct Span {
    bool scratch;
    std::size_t off, len;
  };
  std::string_view text_;
  std::string delim_, quote_;
  std::array<bool, 256> special_{};
  std::size_t pos_ = 0;
  std::string scratch_;
  std::vector<Span> spans_;

  bool at(std::string_view token, std::size_t p) const noexcept {
    return text_.compare(p, token.size(), token) == 0;
  }
  // The end of unquoted text from p: the next delimiter, CR or LF, or the end.
  std::size_t unquoted_end(std::size_t p) const noexcept {
    const std::size_t n = text_.size();
    while (p < n) {
      const auto c = static_cast<unsigned char>(text_[p]);
      if (special_[c] && (c == '\r' || c == '\n' || at(delim_, p))) return p;
      ++p;
    }
    return p;
  }
  // Consumes what ends a field at pos_; true when it also ends the record.
  bool end_field() noexcept {
    if (pos_ >= text_.size()) return true;
    if (text_[pos_] == '\n') {
      ++pos_;
      return true;
    }
    if (text_[pos_] == '\r') {
      ++pos_;
      if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
      return true;
    }
    pos_ += delim_.size();
    return false;
  }

  bool read_field() {
    if (!at(quote_, pos_)) {
      const std::size_t e = unquoted_end(pos_);
      spans_.push_back({false, pos_, e - pos_});
      pos_ = e;
      return end_field();
    }
    // Quoted: literal up to a single quote character; a doubled one stands for itself.
    std::size_t p = pos_ + quote_.size();
    std::size_t piece = p;
    bool built = false;
    const std::size_t start = scratch_.size();
    for (;;) {
      const std::size_t q = text_.find(quote_, p);
      if (q == std::string_view::npos) {  // unclosed: the field runs to the end of the input
        p = text_.size();
        break;
      }
      if (at(quote_, q + quote_.size())) {
        scratch_.append(text_.substr(piece, q + quote_.size() - piece));
        built = true;
        p = piece = q + 2 * quote_.size();
        continue;
      }
      p = q;
      break;
    }
    const std::size_t closed_at = p;
    pos_ = std::min(text_.size(), p + quote_.size());
    const std::size_t tail_end = closed_at < text_.size() ? unquoted_end(pos_) : pos_;
    if (!built && tail_end == pos_) {
      spans_.push_back({false, piece, closed_at - piece});
    } else {
      scratch_.append(text_.substr(piece, closed_at - piece));
      scratch_.append(text_.substr(pos_, tail_end - pos_));
      spans_.push_back({true, start, scratch_.size() - start});
    }
    pos_ = tail_end;
    return end_field();
  }
};

// Turns records into the cells of the import's one sheet, sharing one style
// per inferred number format.
class RowSink {
 public:
  RowSink(model::Workbook& wb, model::Sheet& sheet, const CsvImportOptions& o, ImportWarnings& warnings)
      : wb_(wb), sheet_(sheet), date1904_(o.date1904 != 0), typed_(o.parse_values != 0), warnings_(warnings) {}

  // False when the grid is full and the import stops.
  bool store(const std::vector<std::string_view>& fields) {
    if (row_ > core::kMaxRow) {
      push_warning(warnings_, kWarnRowsDropped);
      return false;
    }
    std::size_t count = fields.size();
    if (count > core::kColCount) {
      push_warning(warnings_, kWarnFieldsDropped);
      count = core::kColCount;
    }
    for (std::size_t col = 0; col < count; ++col) {
      const std::string_view f = fields[col];
      if (f.empty()) continue;
      model::Cell cell;
      if (typed_) {
        core::TypedInput in = core::parse_typed_input(f, date1904_);
        cell.value = std::move(in.value);
        if (in.format) cell.style = style_for(*in.format);
      } else {
        cell.value = core::Value::text(f);
      }
      model::cell_store_set(sheet_.cells, row_, static_cast<std::uint32_t>(col), std::move(cell));
    }
    ++row_;
    return true;
  }

 private:
  model::Workbook& wb_;
  model::Sheet& sheet_;
  bool date1904_;
  bool typed_;
  ImportWarnings& warnings_;
  std::uint32_t row_ = 0;
  std::vector<std::pair<std::string_view, model::StyleId>> format_styles_;

  model::StyleId style_for(std::string_view format) {
    for (const auto& [text, id] : format_styles_)
      if (text == format) return id;
    model::Style style = model::style_by_id(wb_.styles, 0);
    style.num_fmt = core::SharedText(format);
    const model::StyleId id = model::style_table_intern(wb_.styles, std::move(style));
    format_styles_.emplace_back(format, id);
    return id;
  }
};

}  // namespace

char detect_delimiter(std::string_view text, char32_t quote) {
  static constexpr char kCandidates[] = {',', ';', '\t'};
  std::optional<std::pair<std::size_t, std::size_t>> best;  // (minimum, total)
  char chosen = ',';
  for (char cand : kCandidates) {
    std::size_t budget = kDetectChars, lines = 0, total = 0;
    std::size_t minimum = std::numeric_limits<std::size_t>::max();
    std::size_t pos = 0;
    while (pos < text.size() && lines < kDetectLines && budget > 0) {
      bool in_quotes = false, only_cr = true;
      std::size_t count = 0;
      while (pos < text.size() && budget > 0) {
        const char32_t c = core::utf8::decode(text, pos);
        --budget;
        if (c == U'\n' && !in_quotes) break;
        if (c == quote) in_quotes = !in_quotes;
        else if (c == char32_t(cand) && !in_quotes) ++count;
        if (c != U'\r') only_cr = false;
      }
      if (only_cr) continue;
      ++lines;
      minimum = std::min(minimum, count);
      total += count;
    }
    if (lines == 0 || minimum < 1) continue;
    if (!best || minimum > best->first || (minimum == best->first && total > best->second)) {
      best = {minimum, total};
      chosen = cand;
    }
  }
  return chosen;
}

XlsxResult<DelimitedImport> import_delimited_text(std::string_view bytes, const CsvImportOptions& options) {
  std::string storage;
  const std::string_view text = decode_text(bytes, storage);
  const char32_t quote = options.quote ? char32_t(options.quote) : U'"';
  const char32_t delimiter =
      options.delimiter ? char32_t(options.delimiter) : char32_t(static_cast<unsigned char>(detect_delimiter(text, quote)));
  if (delimiter == quote) return xlsx_fail(XlsxError::invalid("the delimiter and quote character must differ"));

  DelimitedImport out{model::workbook_new(), {}};
  model::Workbook& wb = out.workbook;
  wb.date_system = options.date1904 ? model::DateSystem::D1904 : model::DateSystem::D1900;
  wb.csv_delimiter = static_cast<std::uint8_t>(delimiter);
  model::Sheet sheet = model::sheet_new("Sheet1");

  RecordReader reader(text, utf8_of(delimiter), utf8_of(quote));
  RowSink sink(wb, sheet, options, out.warnings);
  std::vector<std::string_view> fields;
  while (reader.next(fields))
    if (!sink.store(fields)) break;

  wb.sheets.clear();
  wb.sheets.push_back(core::make_rc<model::Sheet>(std::move(sheet)));
  wb.active_sheet = 0;
  return out;
}

}  // namespace vorlane::xlsx
