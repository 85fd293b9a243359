// The analysis tools row (data.analysisToolPak). Empty until the family's handlers are written.
#include "vorlane/engine/families.hpp"

namespace vorlane::engine {

std::vector<CommandSpec> build_analysis_tools_row() { return {}; }

}  // namespace vorlane::engine
