#include "vorlane/formula/expr.hpp"

#include <algorithm>

namespace vorlane::formula {

std::string_view table_item_text(TableItem item) noexcept {
  switch (item) {
    case TableItem::All: return "#All";
    case TableItem::Data: return "#Data";
    case TableItem::Headers: return "#Headers";
    case TableItem::Totals: return "#Totals";
    case TableItem::ThisRow: return "#This Row";
  }
  return "";
}

std::string_view binary_op_text(BinaryOp op) noexcept {
  static constexpr std::string_view kTexts[] = {"+", "-", "*", "/", "^", "&", "=", "<>",
                                                "<", ">", "<=", ">=", ":", ",", " "};
  return kTexts[static_cast<std::size_t>(op)];
}

bool is_trim_op(UnaryOp op) noexcept {
  return op == UnaryOp::TrimLeading || op == UnaryOp::TrimTrailing || op == UnaryOp::TrimAll;
}

SheetPrefix SheetPrefix::one(std::string name) {
  SheetPrefix p;
  p.names_ = std::make_unique<Names>(Names{std::move(name), std::string(), Kind::One});
  return p;
}

SheetPrefix SheetPrefix::span(std::string first, std::string last) {
  SheetPrefix p;
  p.names_ = std::make_unique<Names>(Names{std::move(first), std::move(last), Kind::Span});
  return p;
}

bool operator==(const SheetPrefix& a, const SheetPrefix& b) noexcept {
  if (a.kind() != b.kind()) return false;
  if (a.is_none()) return true;
  return a.names_->first == b.names_->first && a.names_->last == b.names_->last;
}

namespace {

// Moves the direct children of `e` onto the stack and leaves `e` without children,
// so that destroying `e` afterwards recurses no further.
void take_children(Expr& e, std::vector<Expr>& stack) {
  auto take_box = [&](ExprPtr& p) {
    if (p) {
      stack.push_back(std::move(*p));
      p.reset();
    }
  };
  auto take_vec = [&](std::vector<Expr>& v) {
    for (auto& x : v) stack.push_back(std::move(x));
    v.clear();
  };
  switch (e.kind()) {
    case ExprKind::ArrayConst: {
      auto& rows = e.get<Expr::ArrayConst>().rows;
      for (auto& row : rows) take_vec(row);
      rows.clear();
      break;
    }
    case ExprKind::Unary: take_box(e.get<Expr::Unary>().operand); break;
    case ExprKind::Paren: take_box(e.get<Expr::Paren>().inner); break;
    case ExprKind::Binary:
      take_box(e.get<Expr::Binary>().left);
      take_box(e.get<Expr::Binary>().right);
      break;
    case ExprKind::Call: take_vec(e.get<Expr::Call>().args); break;
    case ExprKind::Invoke:
      take_box(e.get<Expr::Invoke>().callee);
      take_vec(e.get<Expr::Invoke>().args);
      break;
    default: break;
  }
}

}  // namespace

void Expr::release_children() noexcept {
  // Ordinary trees are torn down by plain recursion, which needs no allocation;
  // below a fixed depth the rest goes through a work list.
  constexpr int kRecursionLimit = 64;
  thread_local int depth = 0;
  if (depth < kRecursionLimit) {
    ++depth;
    v_.emplace<Missing>();
    --depth;
    return;
  }
  std::vector<Expr> stack;
  take_children(*this, stack);
  while (!stack.empty()) {
    Expr e = std::move(stack.back());
    stack.pop_back();
    take_children(e, stack);
  }
}

Expr::Expr(const Expr& o) : Expr() {
  std::vector<std::pair<const Expr*, Expr*>> work;
  work.emplace_back(&o, this);
  auto box = [&](const ExprPtr& src) -> ExprPtr {
    if (!src) return nullptr;
    auto p = std::make_unique<Expr>();
    work.emplace_back(src.get(), p.get());
    return p;
  };
  auto vec = [&](const std::vector<Expr>& src) {
    std::vector<Expr> out(src.size());
    for (std::size_t i = 0; i < src.size(); ++i) work.emplace_back(&src[i], &out[i]);
    return out;
  };
  while (!work.empty()) {
    auto [s, d] = work.back();
    work.pop_back();
    switch (s->kind()) {
      case ExprKind::Number: d->v_ = s->get<Number>(); break;
      case ExprKind::Text: d->v_ = s->get<Text>(); break;
      case ExprKind::Bool: d->v_ = s->get<Bool>(); break;
      case ExprKind::Error: d->v_ = s->get<Error>(); break;
      case ExprKind::Ref: d->v_ = s->get<Ref>(); break;
      case ExprKind::Name: d->v_ = s->get<Name>(); break;
      case ExprKind::Missing: d->v_ = Missing{}; break;
      case ExprKind::StructRef: {
        const auto& p = s->get<Structured>().ref;
        d->v_ = Structured{p ? std::make_unique<formula::StructRef>(*p) : nullptr};
        break;
      }
      case ExprKind::ArrayConst: {
        // The destination rows are sized first so that the element addresses stay put.
        const auto& rows = s->get<ArrayConst>().rows;
        std::vector<std::vector<Expr>> out(rows.size());
        for (std::size_t r = 0; r < rows.size(); ++r) out[r] = vec(rows[r]);
        d->v_ = ArrayConst{std::move(out)};
        break;
      }
      case ExprKind::Unary: {
        const auto& u = s->get<Unary>();
        d->v_ = Unary{u.op, box(u.operand)};
        break;
      }
      case ExprKind::Binary: {
        const auto& b = s->get<Binary>();
        d->v_ = Binary{b.op, box(b.left), box(b.right)};
        break;
      }
      case ExprKind::Call: {
        const auto& c = s->get<Call>();
        d->v_ = Call{c.name, vec(c.args)};
        break;
      }
      case ExprKind::Invoke: {
        const auto& c = s->get<Invoke>();
        d->v_ = Invoke{box(c.callee), vec(c.args)};
        break;
      }
      case ExprKind::Paren: d->v_ = Paren{box(s->get<Paren>().inner)}; break;
    }
  }
}

Expr& Expr::operator=(const Expr& o) {
  if (this != &o) *this = Expr(o);
  return *this;
}

Expr& Expr::operator=(Expr&& o) noexcept {
  if (this == &o) return *this;
  if (!has_children()) {
    v_ = std::move(o.v_);
  } else {
    // `o` may live inside this tree: keep the old tree alive until `o` has been moved.
    Expr old(std::move(*this));
    v_ = std::move(o.v_);
  }
  return *this;
}

namespace {

bool same_box(const ExprPtr& a, const ExprPtr& b, std::vector<std::pair<const Expr*, const Expr*>>& work) {
  if (!a || !b) return !a && !b;
  work.emplace_back(a.get(), b.get());
  return true;
}

bool same_vec(const std::vector<Expr>& a, const std::vector<Expr>& b,
              std::vector<std::pair<const Expr*, const Expr*>>& work) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) work.emplace_back(&a[i], &b[i]);
  return true;
}

}  // namespace

bool operator==(const Expr& a, const Expr& b) noexcept {
  std::vector<std::pair<const Expr*, const Expr*>> work;
  work.emplace_back(&a, &b);
  while (!work.empty()) {
    auto [x, y] = work.back();
    work.pop_back();
    if (x->kind() != y->kind()) return false;
    switch (x->kind()) {
      case ExprKind::Number:
        if (x->get<Expr::Number>().value != y->get<Expr::Number>().value) return false;
        break;
      case ExprKind::Text:
        if (x->get<Expr::Text>().text != y->get<Expr::Text>().text) return false;
        break;
      case ExprKind::Bool:
        if (x->get<Expr::Bool>().value != y->get<Expr::Bool>().value) return false;
        break;
      case ExprKind::Error:
        if (x->get<Expr::Error>().code != y->get<Expr::Error>().code) return false;
        break;
      case ExprKind::Ref:
        if (!(x->get<Expr::Ref>() == y->get<Expr::Ref>())) return false;
        break;
      case ExprKind::Name:
        if (x->get<Expr::Name>().text != y->get<Expr::Name>().text) return false;
        break;
      case ExprKind::StructRef: {
        const auto& p = x->get<Expr::Structured>().ref;
        const auto& q = y->get<Expr::Structured>().ref;
        if (!p || !q) {
          if (p || q) return false;
        } else if (!(*p == *q)) {
          return false;
        }
        break;
      }
      case ExprKind::Missing: break;
      case ExprKind::ArrayConst: {
        const auto& r1 = x->get<Expr::ArrayConst>().rows;
        const auto& r2 = y->get<Expr::ArrayConst>().rows;
        if (r1.size() != r2.size()) return false;
        for (std::size_t i = 0; i < r1.size(); ++i)
          if (!same_vec(r1[i], r2[i], work)) return false;
        break;
      }
      case ExprKind::Unary: {
        const auto& u = x->get<Expr::Unary>();
        const auto& v = y->get<Expr::Unary>();
        if (u.op != v.op || !same_box(u.operand, v.operand, work)) return false;
        break;
      }
      case ExprKind::Binary: {
        const auto& u = x->get<Expr::Binary>();
        const auto& v = y->get<Expr::Binary>();
        if (u.op != v.op || !same_box(u.left, v.left, work) || !same_box(u.right, v.right, work)) return false;
        break;
      }
      case ExprKind::Call: {
        const auto& u = x->get<Expr::Call>();
        const auto& v = y->get<Expr::Call>();
        if (u.name != v.name || !same_vec(u.args, v.args, work)) return false;
        break;
      }
      case ExprKind::Invoke: {
        const auto& u = x->get<Expr::Invoke>();
        const auto& v = y->get<Expr::Invoke>();
        if (!same_box(u.callee, v.callee, work) || !same_vec(u.args, v.args, work)) return false;
        break;
      }
      case ExprKind::Paren:
        if (!same_box(x->get<Expr::Paren>().inner, y->get<Expr::Paren>().inner, work)) return false;
        break;
    }
  }
  return true;
}

std::size_t expr_depth(const Expr& e) {
  std::size_t best = 0;
  std::vector<std::pair<const Expr*, std::size_t>> stack;
  stack.emplace_back(&e, 1);
  while (!stack.empty()) {
    auto [n, d] = stack.back();
    stack.pop_back();
    best = std::max(best, d);
    for_each_child(*n, [&](const Expr& c) { stack.emplace_back(&c, d + 1); });
  }
  return best;
}

}  // namespace vorlane::formula
