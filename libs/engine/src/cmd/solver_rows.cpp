// The solver rows (data.solver, data.solverReport). Empty until the family's handlers are written.
#include "vorlane/engine/families.hpp"

namespace vorlane::engine {

std::vector<CommandSpec> build_solver_rows() { return {}; }

}  // namespace vorlane::engine
