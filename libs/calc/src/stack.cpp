// Stack bounds of the evaluating thread.
#include "vorlane/calc/stack.hpp"

#include <pthread.h>

#include <cstdint>
#include <exception>

namespace vorlane::calc {

namespace {

thread_local std::uintptr_t t_stack_low = 0;  // lowest usable address; 0 until known
thread_local bool t_stack_known = false;
thread_local bool t_on_eval_stack = false;

std::uintptr_t stack_low() noexcept {
  if (!t_stack_known) {
    t_stack_known = true;
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
      void* addr = nullptr;
      std::size_t size = 0;
      if (pthread_attr_getstack(&attr, &addr, &size) == 0) t_stack_low = reinterpret_cast<std::uintptr_t>(addr);
      pthread_attr_destroy(&attr);
    }
  }
  return t_stack_low;
}

std::uintptr_t here() noexcept {
  return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
}

struct Job {
  const std::function<void()>* fn;
  std::exception_ptr error;
};

void* run_job(void* p) {
  auto* job = static_cast<Job*>(p);
  t_on_eval_stack = true;
  try {
    (*job->fn)();
  } catch (...) {
    job->error = std::current_exception();
  }
  return nullptr;
}

}  // namespace

std::size_t evaluation_stack_left() noexcept {
  const std::uintptr_t low = stack_low();
  const std::uintptr_t cur = here();
  if (low == 0) return SIZE_MAX;  // unknown: assume plenty, the nesting limit still holds
  if (cur <= low) return 0;
  return cur - low;
}

bool evaluation_stack_low() noexcept {
  const std::uintptr_t low = stack_low();
  if (low == 0) return false;
  return here() < low + kStackReserveBytes;
}

void run_on_evaluation_stack(const std::function<void()>& fn) {
  if (t_on_eval_stack) {
    fn();
    return;
  }
  Job job{&fn, nullptr};
  pthread_attr_t attr;
  bool started = false;
  pthread_t thread;
  if (pthread_attr_init(&attr) == 0) {
    if (pthread_attr_setstacksize(&attr, kEvaluationStackBytes) == 0)
      started = pthread_create(&thread, &attr, run_job, &job) == 0;
    pthread_attr_destroy(&attr);
  }
  if (!started) {
    // No thread to be had: evaluate here; the stack check still keeps it safe.
    fn();
    return;
  }
  pthread_join(thread, nullptr);
  if (job.error) std::rethrow_exception(job.error);
}

}  // namespace vorlane::calc
