#include "vorlane/xlsx/formula_marks.hpp"

namespace vorlane::xlsx {

void is_implicit_intersection_node(bool& flag, const formula::Expr& node) noexcept {
  if (const auto* u = node.get_if<formula::Expr::Unary>(); u && u->op == formula::UnaryOp::Implicit) flag = true;
}

}  // namespace vorlane::xlsx
