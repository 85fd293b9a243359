#pragma once
// Formula tree to canonical text (no leading "="): "," between arguments and
// array columns, ";" between array rows, "." as the decimal point. The printer
// adds no parentheses and no spaces of its own: Paren nodes stand where the
// order of operations needs them. Every tree prints, at any depth.
#include <string>
#include <string_view>

#include "vorlane/formula/expr.hpp"

namespace vorlane::formula {

// Appends the canonical text of the tree to out.
void write_expr(std::string& out, const Expr& e);
std::string formula_to_string(const Expr& e);

// A reference in A1 notation, with `separator` between the two ends of a
// Range, Rows or Cols target (":" plainly, a trim operator's text otherwise).
std::string write_ref(const Reference& r, std::string_view separator = ":");
void append_ref(std::string& out, const Reference& r, std::string_view separator = ":");
// Empty, or the sheet part ending in "!".
std::string write_sheet_prefix(const SheetPrefix& p);
std::string write_cell_addr(const CellAddr& a);

std::string quote_sheet_name(std::string_view name);
bool sheet_name_needs_quotes(std::string_view name) noexcept;

// With short_this_row the row item alone is written "@" (Sales[@Qty]); the
// workbook-file writer passes false to get the long form (Sales[[#This Row],[Qty]]).
std::string write_struct_ref(const StructRef& s, bool short_this_row = true);

// ".:", ":." or ".:." for the trim operators.
std::string_view trim_op_text(UnaryOp op) noexcept;

}  // namespace vorlane::formula
