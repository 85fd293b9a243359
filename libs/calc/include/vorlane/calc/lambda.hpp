#pragma once
// Function values: applying a lambda, the scoping of its body, function values
// made from a worksheet function's name, and the lookup of bound names.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/calc/eval.hpp"

namespace vorlane::calc {

// Binds the arguments (unevaluated nodes, evaluated in the caller's scope) to
// the lambda's parameters and evaluates its body. A one-parameter lambda may be
// called without arguments; any other count mismatch is #VALUE!.
EvalResult apply_lambda(EvalContext& ctx, const Lambda& f, std::span<const formula::Expr> args);
// Evaluates the body with the captured bindings followed by `params`; the
// caller's bindings are put back afterwards.
EvalResult eval_lambda_body(EvalContext& ctx, const Lambda& f, std::vector<Binding> params);
// A function value for a node that is to be called with n arguments: a
// worksheet function's bare name, or whatever evaluates to a lambda.
std::optional<LambdaRc> lambda_from_argument(EvalContext& ctx, const formula::Expr& node, std::size_t n);
// The upper-case worksheet-function name a bare Name node stands for, unless a
// binding or a defined name of that name hides it.
std::optional<std::string> registry_function_name(EvalContext& ctx, const formula::Expr& node);
// The innermost binding of that name (ASCII case ignored).
const Binding* find_binding(std::span<const Binding> bindings, std::string_view name) noexcept;

// "_xleta.0", "_xleta.1", ...: parameter names of function values made from names.
std::vector<std::string> xleta_param_names(std::size_t n);
std::vector<formula::Expr> names_as_name_nodes(std::span<const std::string> names);

}  // namespace vorlane::calc
