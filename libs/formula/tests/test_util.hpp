#pragma once
// Test helpers: a compact dump of a tree's shape, so that tables of cases can
// state the expected tree as one line.
#include <string>

#include "vorlane/formula/expr.hpp"
#include "vorlane/formula/parser.hpp"
#include "vorlane/formula/printer.hpp"

namespace vorlane::formula::test {

inline const char* unary_name(UnaryOp op) {
  static const char* k[] = {"TrimLeading", "TrimTrailing", "TrimAll", "Neg", "Plus", "Percent", "Implicit", "Spill"};
  return k[int(op)];
}

inline const char* binary_name(BinaryOp op) {
  static const char* k[] = {"Add", "Sub", "Mul", "Div", "Pow", "Concat", "Eq", "Ne",
                            "Lt",  "Gt",  "Le",  "Ge",  "Range", "Union", "Intersect"};
  return k[int(op)];
}

// Add(1,Mul(2,3)), Ref(Sheet1!A1:B2), Name(x), Call:SUM(Ref(A1)), Struct(T|ThisRow|Qty|), _ for Missing.
inline std::string dump(const Expr& e) {
  switch (e.kind()) {
    case ExprKind::Number:
    case ExprKind::Bool:
    case ExprKind::Error:
    case ExprKind::Text:
    case ExprKind::ArrayConst: return formula_to_string(e);
    case ExprKind::Ref: return "Ref(" + write_ref(e.get<Expr::Ref>()) + ")";
    case ExprKind::Name: return "Name(" + e.get<Expr::Name>().text + ")";
    case ExprKind::StructRef: {
      const StructRef& s = e.struct_ref();
      std::string out = "Struct(" + s.table + "|";
      for (std::size_t i = 0; i < s.items.size(); ++i) {
        if (i) out += ",";
        out += table_item_text(s.items[i]);
      }
      out += "|" + s.first_column.value_or("-") + "|" + s.last_column.value_or("-") + ")";
      return out;
    }
    case ExprKind::Unary: {
      const auto& u = e.get<Expr::Unary>();
      return std::string(unary_name(u.op)) + "(" + dump(*u.operand) + ")";
    }
    case ExprKind::Binary: {
      const auto& b = e.get<Expr::Binary>();
      return std::string(binary_name(b.op)) + "(" + dump(*b.left) + "," + dump(*b.right) + ")";
    }
    case ExprKind::Call: {
      const auto& c = e.get<Expr::Call>();
      std::string out = "Call:" + c.name + "(";
      for (std::size_t i = 0; i < c.args.size(); ++i) out += (i ? "," : "") + dump(c.args[i]);
      return out + ")";
    }
    case ExprKind::Invoke: {
      const auto& c = e.get<Expr::Invoke>();
      std::string out = "Invoke(" + dump(*c.callee) + ";";
      for (std::size_t i = 0; i < c.args.size(); ++i) out += (i ? "," : "") + dump(c.args[i]);
      return out + ")";
    }
    case ExprKind::Missing: return "_";
    case ExprKind::Paren: return "Paren(" + dump(*e.get<Expr::Paren>().inner) + ")";
  }
  return "?";
}

// Parses and dumps, or gives "error: message @ position".
inline std::string parse_dump(std::string_view text, bool localized = false) {
  auto e = parse_formula(text, localized);
  if (!e) return "error: " + e.error().message + " @ " + std::to_string(e.error().position);
  return dump(*e);
}

inline Expr cell(std::uint32_t row, std::uint32_t col, bool row_abs = false, bool col_abs = false) {
  return Expr::cell(CellAddr{row, col, row_abs, col_abs});
}

}  // namespace vorlane::formula::test
