// The forecast sheet row (data.forecastSheet). Empty until the family's handlers are written.
#include "vorlane/engine/families.hpp"

namespace vorlane::engine {

std::vector<CommandSpec> build_forecast_sheet_row() { return {}; }

}  // namespace vorlane::engine
