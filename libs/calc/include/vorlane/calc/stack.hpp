#pragma once
// The C++ stack that evaluation runs on. Evaluation recurses once per nesting
// level; the nesting limit bounds that, and a stack check makes sure no build
// type (sanitizers make frames several times larger) can overflow.
#include <cstddef>
#include <cstdint>
#include <functional>

namespace vorlane::calc {

// The stack size of the thread that run_on_evaluation_stack starts.
inline constexpr std::size_t kEvaluationStackBytes = std::size_t(256) << 20;
// Nested evaluation stops (with #CALC!) when less than this is left.
inline constexpr std::size_t kStackReserveBytes = std::size_t(256) << 10;

// True when the current thread has less than kStackReserveBytes of stack left.
bool evaluation_stack_low() noexcept;
// Bytes of stack left below the caller's frame on this thread (SIZE_MAX when unknown).
std::size_t evaluation_stack_left() noexcept;

// Runs fn on a thread whose stack is kEvaluationStackBytes (reserved, touched
// only as used), and waits for it; runs fn in place when already on such a thread.
void run_on_evaluation_stack(const std::function<void()>& fn);

}  // namespace vorlane::calc
