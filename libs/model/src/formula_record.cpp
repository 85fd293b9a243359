#include "vorlane/model/cell.hpp"

namespace vorlane::model {

bool formula_eq(const Formula& x, const Formula& y) noexcept { return x.text == y.text && x.array == y.array; }

}  // namespace vorlane::model
