#pragma once
// What the recalculation tells the function library.

namespace vorlane::functions {

// Called by the recalculation before it evaluates the first formula of a pass:
// what the library kept for the previous recalculation (the prepared series and
// model fits shared by FORECAST.ETS calls over one series) is dropped. Results
// never depend on it (entries are keyed by the whole content of their inputs);
// it bounds how long such entries live. Safe from any thread.
void begin_recalculation() noexcept;

}  // namespace vorlane::functions
