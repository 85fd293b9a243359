#include "vorlane/formula/references.hpp"

#include <fmt/format.h>

#include "vorlane/core/utf8.hpp"

namespace vorlane::formula {

namespace utf8 = core::utf8;

std::optional<RowNumber> parse_row_number(std::string_view text) noexcept {
  RowNumber out;
  out.absolute = !text.empty() && text[0] == '$';
  while (!text.empty() && text[0] == '$') text.remove_prefix(1);
  if (text == "+" || text == "-") return std::nullopt;
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t v = 0;
  for (char c : text) {
    if (!utf8::is_ascii_digit(c)) return std::nullopt;
    v = v * 10 + std::uint64_t(c - '0');
    if (v > core::kRowCount) return std::nullopt;
  }
  if (v == 0) return std::nullopt;
  out.row = std::uint32_t(v - 1);
  return out;
}

std::optional<TableItem> table_item_from_text(std::string_view text) noexcept {
  std::string_view t = utf8::trim(text);
  static constexpr std::pair<std::string_view, TableItem> kItems[] = {
      {"#all", TableItem::All},
      {"#data", TableItem::Data},
      {"#headers", TableItem::Headers},
      {"#totals", TableItem::Totals},
      {"#this row", TableItem::ThisRow},
  };
  for (const auto& [name, item] : kItems)
    if (utf8::eq_ignore_ascii_case(t, name)) return item;
  return std::nullopt;
}

std::expected<std::string, std::string> unescape_struct_column(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\'') {
      ++i;
    } else if (text[i] == '[' || text[i] == ']') {
      return std::unexpected(fmt::format("unexpected `{}` in structured reference", text));
    }
  }
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\'') {
      if (++i < text.size()) out.push_back(text[i]);
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

std::string escape_struct_column(std::string_view name) {
  std::string out;
  out.reserve(name.size() + 2);
  for (char c : name) {
    if (c == '\'' || c == '[' || c == ']' || c == '#') out.push_back('\'');
    out.push_back(c);
  }
  return out;
}

std::string replace_char_with_pair(std::string_view text, char byte, std::string_view pair) {
  std::string out;
  out.reserve(text.size() + 2);
  for (char c : text) {
    if (c == byte)
      out.append(pair);
    else
      out.push_back(c);
  }
  return out;
}

namespace {

std::string unexpected_in(std::string_view what) { return fmt::format("unexpected `{}` in structured reference", what); }

// A name after "[#This Row]," may not contain these.
bool plain_trailing_name(std::string_view s) { return s.find_first_of("#',:[]") == std::string_view::npos; }

}  // namespace

std::expected<StructRef, std::string> parse_struct_ref(std::string_view table, std::string_view text) {
  StructRef out;
  out.table = std::string(table);
  std::string_view t = utf8::trim(text);

  // Table[@], Table[@Qty], Table[@[Unit Price]].
  if (!t.empty() && t[0] == '@') {
    out.items.push_back(TableItem::ThisRow);
    std::string_view r = utf8::trim(t.substr(1));
    if (r.empty()) return out;
    if (r.size() > 1 && r.front() == '[' && r.back() == ']') {
      r = r.substr(1, r.size() - 2);
      if (r.empty()) return out;
    }
    auto col = unescape_struct_column(r);
    if (!col) return std::unexpected(std::move(col.error()));
    out.first_column = std::move(*col);
    return out;
  }

  // Table[#Totals], Table[Qty], Table[].
  if (t.empty() || t[0] != '[') {
    if (auto item = table_item_from_text(t)) {
      out.items.push_back(*item);
    } else if (!t.empty()) {
      auto col = unescape_struct_column(text);
      if (!col) return std::unexpected(std::move(col.error()));
      out.first_column = std::move(*col);
    }
    return out;
  }

  // Table[[#Headers],[Qty]:[Price]]: a list of bracketed parts.
  std::vector<std::string> parts;
  std::string part;
  std::string outside;
  int depth = 0;
  bool escape = false;
  for (char c : text) {
    if (escape) {
      part.push_back(c);
      escape = false;
      continue;
    }
    if (depth == 0) {
      if (c == '[') {
        std::string_view between = utf8::trim(outside);
        if (!between.empty() && between != "," && between != ":") return std::unexpected(unexpected_in(between));
        outside.clear();
        depth = 1;
      } else if (c == ']') {
        return std::unexpected(unexpected_in("]"));
      } else {
        outside.push_back(c);
      }
      continue;
    }
    if (c == '\'') {
      part.push_back(c);
      escape = true;
    } else if (c == '[') {
      ++depth;
      part.push_back(c);
    } else if (c == ']') {
      if (depth == 1) {
        parts.push_back(std::move(part));
        part.clear();
        depth = 0;
      } else {
        --depth;
        part.push_back(c);
      }
    } else {
      part.push_back(c);
    }
  }
  if (depth > 0) return std::unexpected(std::string("unclosed `[` in structured reference"));

  std::vector<std::string> columns;
  for (const std::string& p : parts) {
    if (auto item = table_item_from_text(p)) {
      out.items.push_back(*item);
    } else {
      auto col = unescape_struct_column(p);
      if (!col) return std::unexpected(std::move(col.error()));
      columns.push_back(std::move(*col));
    }
  }

  // Table[[#This Row],Qty]: one unbracketed column after the row item.
  std::string_view rest = utf8::trim(outside);
  if (!rest.empty()) {
    bool ok = false;
    if (rest[0] == ',' && out.items.size() == 1 && out.items[0] == TableItem::ThisRow && columns.empty()) {
      std::string_view name = utf8::trim(rest.substr(1));
      if (!name.empty() && plain_trailing_name(name)) {
        columns.emplace_back(name);
        ok = true;
      }
    }
    if (!ok) return std::unexpected(unexpected_in(rest));
  }

  if (columns.size() > 2) return std::unexpected(std::string("a structured reference names at most two columns"));
  if (!columns.empty()) out.first_column = std::move(columns[0]);
  if (columns.size() > 1) out.last_column = std::move(columns[1]);
  return out;
}

}  // namespace vorlane::formula
