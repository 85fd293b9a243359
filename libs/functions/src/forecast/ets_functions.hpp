#pragma once
// The implementations of the forecast table.
#include <span>

#include "vorlane/functions/function_entry.hpp"

namespace vorlane::functions::ets {

core::Value fn_forecast_ets(std::span<const CallArg> args, FunctionContext& ctx);
core::Value fn_forecast_ets_confint(std::span<const CallArg> args, FunctionContext& ctx);
core::Value fn_forecast_ets_seasonality(std::span<const CallArg> args, FunctionContext& ctx);
core::Value fn_forecast_ets_stat(std::span<const CallArg> args, FunctionContext& ctx);

}  // namespace vorlane::functions::ets
