#include "vorlane/formula/printer.hpp"

#include <cmath>
#include <vector>

#include "vorlane/core/numtext.hpp"
#include "vorlane/core/utf8.hpp"
#include "vorlane/formula/references.hpp"
#include "vorlane/formula/tokenizer.hpp"

namespace vorlane::formula {

namespace utf8 = core::utf8;

std::string_view trim_op_text(UnaryOp op) noexcept {
  switch (op) {
    case UnaryOp::TrimLeading: return ".:";
    case UnaryOp::TrimTrailing: return ":.";
    case UnaryOp::TrimAll: return ".:.";
    default: return ":";
  }
}

namespace {

void append_row(std::string& out, std::uint32_t row) {
  char buf[16];
  int n = 0;
  std::uint64_t v = std::uint64_t(row) + 1;
  do {
    buf[n++] = char('0' + v % 10);
    v /= 10;
  } while (v > 0);
  while (n > 0) out.push_back(buf[--n]);
}

void append_col(std::string& out, std::uint32_t col) {
  char buf[8];
  int n = 0;
  std::uint64_t v = std::uint64_t(col) + 1;
  while (v > 0 && n < 8) {
    buf[n++] = char('A' + (v - 1) % 26);
    v = (v - 1) / 26;
  }
  while (n > 0) out.push_back(buf[--n]);
}

void append_cell(std::string& out, const CellAddr& a) {
  if (a.col_abs) out.push_back('$');
  append_col(out, a.col);
  if (a.row_abs) out.push_back('$');
  append_row(out, a.row);
}

void append_quoted_sheet(std::string& out, std::string_view name) {
  if (!sheet_name_needs_quotes(name)) {
    out.append(name);
    return;
  }
  out.push_back('\'');
  for (char c : name) {
    if (c == '\'') out.push_back('\'');
    out.push_back(c);
  }
  out.push_back('\'');
}

void append_sheet_prefix(std::string& out, const SheetPrefix& p) {
  switch (p.kind()) {
    case SheetPrefix::Kind::None: return;
    case SheetPrefix::Kind::One: append_quoted_sheet(out, p.name()); break;
    case SheetPrefix::Kind::Span: {
      // The two names are quoted together, never one by one: 'Jan 1:Mar'!B2.
      bool quote = sheet_name_needs_quotes(p.first()) || sheet_name_needs_quotes(p.last());
      if (quote) out.push_back('\'');
      for (std::string_view part : {p.first(), std::string_view(":"), p.last()}) {
        for (char c : part) {
          if (quote && c == '\'') out.push_back('\'');
          out.push_back(c);
        }
      }
      if (quote) out.push_back('\'');
      break;
    }
  }
  out.push_back('!');
}

void append_number(std::string& out, double v) {
  // General text has no form for infinity; write a literal that reads back as one.
  if (std::isinf(v)) {
    out += v < 0 ? "-1E+309" : "1E+309";
    return;
  }
  out += core::number_to_text(v);
}

void append_name(std::string& out, std::string_view text) {
  std::size_t bang = text.rfind('!');
  if (bang == std::string_view::npos) {
    out.append(text);
    return;
  }
  append_quoted_sheet(out, text.substr(0, bang));
  out.append(text.substr(bang));
}

bool is_word_or_number_char(char32_t c) noexcept {
  return c != '$' && c != '?' && c != '\\' && is_word_char(c);
}

// One step of the printer's work list: a node to print or a text to append.
struct Item {
  const Expr* node;
  std::string_view text;
};

}  // namespace

bool sheet_name_needs_quotes(std::string_view name) noexcept {
  if (name.empty()) return true;
  if (utf8::is_ascii_digit(name[0])) return true;
  std::size_t p = 0;
  while (p < name.size()) {
    char32_t c = utf8::decode(name, p);
    if (!is_word_or_number_char(c)) return true;
  }
  if (auto s = core::scan_cell_a1(name); s && s->rest.empty()) return true;
  return utf8::eq_ignore_ascii_case(name, "TRUE") || utf8::eq_ignore_ascii_case(name, "FALSE");
}

std::string quote_sheet_name(std::string_view name) {
  std::string out;
  append_quoted_sheet(out, name);
  return out;
}

std::string write_sheet_prefix(const SheetPrefix& p) {
  std::string out;
  append_sheet_prefix(out, p);
  return out;
}

std::string write_cell_addr(const CellAddr& a) {
  std::string out;
  append_cell(out, a);
  return out;
}

void append_ref(std::string& out, const Reference& r, std::string_view sep) {
  append_sheet_prefix(out, r.sheet);
  std::visit(
      [&](const auto& t) {
        using T = std::decay_t<decltype(t)>;
        if constexpr (std::is_same_v<T, CellTarget>) {
          append_cell(out, t.cell);
        } else if constexpr (std::is_same_v<T, RangeTarget>) {
          append_cell(out, t.start);
          out.append(sep);
          append_cell(out, t.end);
        } else if constexpr (std::is_same_v<T, RowsTarget>) {
          if (t.first_abs) out.push_back('$');
          append_row(out, t.first);
          out.append(sep);
          if (t.last_abs) out.push_back('$');
          append_row(out, t.last);
        } else {
          if (t.first_abs) out.push_back('$');
          append_col(out, t.first);
          out.append(sep);
          if (t.last_abs) out.push_back('$');
          append_col(out, t.last);
        }
      },
      r.target);
}

std::string write_ref(const Reference& r, std::string_view sep) {
  std::string out;
  append_ref(out, r, sep);
  return out;
}

std::string write_struct_ref(const StructRef& s, bool short_this_row) {
  std::string out = s.table;
  const auto& items = s.items;
  const bool short_form = short_this_row && items.size() == 1 && items[0] == TableItem::ThisRow;
  auto general = [&] {
    out.push_back('[');
    bool first = true;
    auto sep = [&] {
      if (!first) out.push_back(',');
      first = false;
    };
    for (TableItem it : items) {
      sep();
      out.push_back('[');
      out.append(table_item_text(it));
      out.push_back(']');
    }
    if (s.first_column) {
      sep();
      out.push_back('[');
      out += escape_struct_column(*s.first_column);
      out.push_back(']');
      if (s.last_column) {
        out += ":[";
        out += escape_struct_column(*s.last_column);
        out.push_back(']');
      }
    }
    out.push_back(']');
  };

  if (!s.first_column) {
    if (items.empty()) {
      out += "[]";
    } else if (short_form) {
      out += "[@]";
    } else if (items.size() == 1) {
      out.push_back('[');
      out.append(table_item_text(items[0]));
      out.push_back(']');
    } else {
      general();
    }
    return out;
  }
  if (s.last_column) {
    general();
    return out;
  }
  const std::string& c1 = *s.first_column;
  if (items.empty()) {
    // A column that starts with "@", is empty or has white space at an end keeps
    // its own brackets so that it reads back as the same column.
    bool bracket = c1.empty() || c1[0] == '@' || utf8::trim(c1).size() != c1.size();
    out += bracket ? "[[" : "[";
    out += escape_struct_column(c1);
    out += bracket ? "]]" : "]";
  } else if (short_form) {
    bool bracket = c1.find_first_of(" #',:[]") != std::string::npos;
    out += bracket ? "[@[" : "[@";
    out += escape_struct_column(c1);
    out += bracket ? "]]" : "]";
  } else {
    general();
  }
  return out;
}

void write_expr(std::string& out, const Expr& root) {
  std::vector<Item> stack;
  stack.push_back({&root, {}});
  auto push_text = [&](std::string_view t) { stack.push_back({nullptr, t}); };
  auto push_node = [&](const Expr& e) { stack.push_back({&e, {}}); };
  // Pushes "(a,b,c)" so that it pops in order.
  auto push_args = [&](const std::vector<Expr>& args) {
    push_text(")");
    for (std::size_t i = args.size(); i-- > 0;) {
      push_node(args[i]);
      if (i > 0) push_text(",");
    }
  };

  while (!stack.empty()) {
    Item item = stack.back();
    stack.pop_back();
    if (!item.node) {
      out.append(item.text);
      continue;
    }
    const Expr& e = *item.node;
    switch (e.kind()) {
      case ExprKind::Number: append_number(out, e.get<Expr::Number>().value); break;
      case ExprKind::Text:
        out.push_back('"');
        for (char c : e.get<Expr::Text>().text.view()) {
          if (c == '"') out.push_back('"');
          out.push_back(c);
        }
        out.push_back('"');
        break;
      case ExprKind::Bool: out += e.get<Expr::Bool>().value ? "TRUE" : "FALSE"; break;
      case ExprKind::Error: out.append(core::error_literal(e.get<Expr::Error>().code)); break;
      case ExprKind::ArrayConst: {
        const auto& rows = e.get<Expr::ArrayConst>().rows;
        out.push_back('{');
        push_text("}");
        for (std::size_t r = rows.size(); r-- > 0;) {
          const auto& row = rows[r];
          for (std::size_t c = row.size(); c-- > 0;) {
            push_node(row[c]);
            if (c > 0) push_text(",");
          }
          if (r > 0) push_text(";");
        }
        break;
      }
      case ExprKind::Ref: append_ref(out, e.get<Expr::Ref>(), ":"); break;
      case ExprKind::Name: append_name(out, e.get<Expr::Name>().text); break;
      case ExprKind::StructRef:
        if (e.get<Expr::Structured>().ref) out += write_struct_ref(e.struct_ref(), true);
        break;
      case ExprKind::Unary: {
        const auto& u = e.get<Expr::Unary>();
        if (!u.operand) break;
        const Expr& x = *u.operand;
        switch (u.op) {
          case UnaryOp::Neg: out.push_back('-'), push_node(x); break;
          case UnaryOp::Plus: out.push_back('+'), push_node(x); break;
          case UnaryOp::Implicit: out.push_back('@'), push_node(x); break;
          case UnaryOp::Percent: push_text("%"), push_node(x); break;
          case UnaryOp::Spill:
            // A spill whose anchor became #REF! prints as the error alone.
            if (!x.is(ExprKind::Error)) push_text("#");
            push_node(x);
            break;
          case UnaryOp::TrimLeading:
          case UnaryOp::TrimTrailing:
          case UnaryOp::TrimAll: {
            std::string_view sep = trim_op_text(u.op);
            if (x.is(ExprKind::Error)) {
              push_node(x);
            } else if (auto* r = x.get_if<Expr::Ref>(); r && !std::holds_alternative<CellTarget>(r->target)) {
              append_ref(out, *r, sep);
            } else if (auto* b = x.get_if<Expr::Binary>(); b && b->op == BinaryOp::Range && b->left && b->right) {
              push_node(*b->right);
              push_text(sep);
              push_node(*b->left);
            } else {
              // No operator form fits: the function form, TRIMRANGE(x,n,n).
              push_text(u.op == UnaryOp::TrimLeading    ? ",1,1)"
                        : u.op == UnaryOp::TrimTrailing ? ",2,2)"
                                                        : ",3,3)");
              push_node(x);
              out += "TRIMRANGE(";
            }
            break;
          }
        }
        break;
      }
      case ExprKind::Binary: {
        const auto& b = e.get<Expr::Binary>();
        if (b.right) push_node(*b.right);
        push_text(binary_op_text(b.op));
        if (b.left) push_node(*b.left);
        break;
      }
      case ExprKind::Call: {
        const auto& c = e.get<Expr::Call>();
        out += c.name;
        out.push_back('(');
        push_args(c.args);
        break;
      }
      case ExprKind::Invoke: {
        const auto& c = e.get<Expr::Invoke>();
        push_args(c.args);
        push_text("(");
        if (c.callee) push_node(*c.callee);
        break;
      }
      case ExprKind::Missing: break;
      case ExprKind::Paren:
        out.push_back('(');
        push_text(")");
        if (const auto& in = e.get<Expr::Paren>().inner) push_node(*in);
        break;
    }
  }
}

std::string formula_to_string(const Expr& e) {
  std::string out;
  write_expr(out, e);
  return out;
}

}  // namespace vorlane::formula
