#pragma once
// Walking a formula tree and rewriting it into a new tree. Both traversals use
// an explicit work list, so they handle trees of any depth.
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/core/refs.hpp"
#include "vorlane/formula/expr.hpp"

namespace vorlane::formula {

// Calls visit(const Expr&) on every node, parent before children, children in
// order (array elements row by row; left before right; callee before arguments).
template <class F>
void walk_expr(const Expr& root, F&& visit) {
  std::vector<const Expr*> stack;
  stack.push_back(&root);
  while (!stack.empty()) {
    const Expr* e = stack.back();
    stack.pop_back();
    visit(*e);
    const std::size_t mark = stack.size();
    for_each_child(*e, [&](const Expr& c) { stack.push_back(&c); });
    std::reverse(stack.begin() + std::ptrdiff_t(mark), stack.end());
  }
}

// Rebuilds the tree bottom-up: every node goes through cb(Expr) -> Expr exactly
// once, children (in walk order) before their parent, so the parent that cb sees
// already holds the rewritten children. The input is consumed: rewrite a copy
// to keep the original. Nodes cb returns unchanged are moved, never copied.
template <class F>
Expr rewrite_expr(Expr root, F&& cb) {
  struct Frame {
    Expr* slot;
    bool expanded;
  };
  std::vector<Frame> stack;
  stack.push_back({&root, false});
  while (!stack.empty()) {
    Frame& top = stack.back();
    Expr* slot = top.slot;
    if (!top.expanded && slot->has_children()) {
      top.expanded = true;
      const std::size_t mark = stack.size();
      for_each_child(*slot, [&](Expr& c) { stack.push_back({&c, false}); });
      std::reverse(stack.begin() + std::ptrdiff_t(mark), stack.end());
      continue;
    }
    stack.pop_back();
    *slot = cb(std::move(*slot));
  }
  return root;
}

// The area a reference covers, corners put in order, its sheet part ignored.
core::RangeRef ref_to_range(const Reference& r) noexcept;

// True when some reference has a relative part (a row or column without "$").
// Names and structured references do not count.
bool expr_has_relative_ref(const Expr& e);

// Appends the address of every reference record in the tree, in walk order.
void collect_refs(const Expr& e, std::vector<const Reference*>& out);
// Appends the name of every call in the tree, in walk order; the views point into the tree.
void collect_call_names(const Expr& e, std::vector<std::string_view>& out);

// Moves relative rows and columns by the offsets; a reference that would leave
// the sheet becomes #REF!. Absolute parts, flags and sheet parts stay.
Expr shift_relative_refs(Expr e, std::int64_t row_offset, std::int64_t col_offset);

// Moves relative rows and columns by the offsets, wrapping around the sheet's
// edges (row 0 moved by -1 is the last row). Never gives #REF!.
Expr rebase_relative_refs_wrapping(Expr e, std::int32_t row_offset, std::int32_t col_offset);

// References to the sheet `old_name` (ASCII case ignored), in one-sheet and 3-D
// prefixes and in sheet-qualified names, are re-targeted to `new_name`.
Expr rename_sheet_refs(Expr e, std::string_view old_name, std::string_view new_name);

// References to a deleted sheet become #REF!; a 3-D reference that ends at it
// shrinks by one sheet. `sheet_names` are the workbook's sheets in tab order as
// they were before the deletion.
Expr delete_sheet_refs(Expr e, std::string_view deleted, std::span<const std::string> sheet_names);
Expr delete_sheet_refs(Expr e, std::string_view deleted, std::span<const std::string_view> sheet_names);

}  // namespace vorlane::formula
