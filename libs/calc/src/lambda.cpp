// Applying function values, the scoping of lambda bodies and bound-name lookup.
#include "vorlane/calc/lambda.hpp"
#include "vorlane/core/utf8.hpp"
#include "vorlane/functions/registry.hpp"

namespace vorlane::calc {

using core::CellError;
using core::Value;
using formula::Expr;

const Binding* find_binding(std::span<const Binding> bindings, std::string_view name) noexcept {
  for (std::size_t i = bindings.size(); i-- > 0;)
    if (core::utf8::eq_ignore_ascii_case(bindings[i].name, name)) return &bindings[i];
  return nullptr;
}

EvalResult eval_lambda_body(EvalContext& ctx, const Lambda& f, std::vector<Binding> params) {
  std::vector<Binding> scope;
  scope.reserve(f.captured.size() + params.size());
  scope.insert(scope.end(), f.captured.begin(), f.captured.end());
  for (Binding& b : params) scope.push_back(std::move(b));
  std::swap(ctx.bindings, scope);
  EvalResult r = eval_nested(ctx, f.body);
  std::swap(ctx.bindings, scope);
  return r;
}

EvalResult apply_lambda(EvalContext& ctx, const Lambda& f, std::span<const Expr> args) {
  const std::size_t p = f.params.size();
  if (!(args.size() == p || (args.empty() && p == 1))) return EvalResult::error(CellError::Value);
  std::vector<Binding> bound;
  bound.reserve(p);
  for (std::size_t i = 0; i < p; ++i) {
    if (i >= args.size() || args[i].is(formula::ExprKind::Missing))
      bound.push_back(Binding{f.params[i], Value()});
    else
      bound.push_back(Binding{f.params[i], eval_nested(ctx, args[i])});
  }
  return eval_lambda_body(ctx, f, std::move(bound));
}

std::vector<std::string> xleta_param_names(std::size_t n) {
  std::vector<std::string> out;
  out.reserve(n);
  for (std::size_t k = 0; k < n; ++k) out.push_back("_xleta." + std::to_string(k));
  return out;
}

std::vector<Expr> names_as_name_nodes(std::span<const std::string> names) {
  std::vector<Expr> out;
  out.reserve(names.size());
  for (const std::string& n : names) out.push_back(Expr::name(n));
  return out;
}

std::optional<std::string> registry_function_name(EvalContext& ctx, const Expr& node) {
  const auto* name = node.get_if<Expr::Name>();
  if (!name) return std::nullopt;
  if (find_binding(ctx.bindings, name->text)) return std::nullopt;
  if (model::workbook_find_defined_name(ctx.host->workbook(), name->text, ctx.sheet)) return std::nullopt;
  std::string upper = core::utf8::ascii_uppercase(name->text);
  if (!functions::lookup_function(upper)) return std::nullopt;
  return upper;
}

std::optional<LambdaRc> lambda_from_argument(EvalContext& ctx, const Expr& node, std::size_t n) {
  if (auto fname = registry_function_name(ctx, node)) {
    Lambda f;
    f.params = xleta_param_names(n);
    f.body = Expr::call(std::move(*fname), names_as_name_nodes(f.params));
    return core::make_rc<Lambda>(std::move(f));
  }
  EvalResult r = eval_nested(ctx, node);
  if (r.is_lambda()) return r.lambda();
  return std::nullopt;
}

}  // namespace vorlane::calc
