#include "program_run.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <ucontext.h>
#endif

// AddressSanitizer keeps a shadow of every stack and must be told when the
// stack in use changes.
#if defined(__SANITIZE_ADDRESS__)
#define DRUV_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DRUV_TEST_ASAN 1
#endif
#endif
#ifdef DRUV_TEST_ASAN
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif

namespace druv {

namespace {

// DRUV's deepest calls take a few kilobytes; the sanitizers' frames are larger.
constexpr std::size_t STACK_SIZE = std::size_t{4} << 20;

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "program run: %s\n", what);
  std::abort();
}

struct Run {
  const std::function<void()>* body = nullptr;
  int status = -1;
#ifdef _WIN32
  void* caller = nullptr;
  void* program = nullptr;
#else
  ucontext_t caller;
  ucontext_t program;
#endif
  // The caller's stack, for AddressSanitizer.
  void* fake_stack = nullptr;
  const void* caller_bottom = nullptr;
  std::size_t caller_size = 0;
};

Run* current = nullptr;

void switching_stacks(void** fake_stack, const void* bottom, std::size_t size) {
#ifdef DRUV_TEST_ASAN
  __sanitizer_start_switch_fiber(fake_stack, bottom, size);
#else
  (void)fake_stack, (void)bottom, (void)size;
#endif
}

void switched_stacks(void* fake_stack, const void** bottom, std::size_t* size) {
#ifdef DRUV_TEST_ASAN
  __sanitizer_finish_switch_fiber(fake_stack, bottom, size);
#else
  (void)fake_stack, (void)bottom, (void)size;
#endif
}

// Back to the caller for good: the program's stack is never resumed.
[[noreturn]] void leave(Run& run, int status) {
  run.status = status;
  switching_stacks(nullptr, run.caller_bottom, run.caller_size);
#ifdef _WIN32
  SwitchToFiber(run.caller);
#else
  setcontext(&run.caller);
#endif
  fail("the caller's stack could not be resumed");
}

void run_body(Run& run) {
  switched_stacks(nullptr, &run.caller_bottom, &run.caller_size);
  (*run.body)();
  leave(run, -1);
}

#ifdef _WIN32

void WINAPI start(void* run) { run_body(*static_cast<Run*>(run)); }

void run_on_own_stack(Run& run) {
  // The thread becomes a fiber at the first run, and stays one.
  static void* thread_fiber = ConvertThreadToFiber(nullptr);
  if (thread_fiber == nullptr) fail("the thread cannot become a fiber");
  run.caller = thread_fiber;
  run.program = CreateFiber(STACK_SIZE, start, &run);
  if (run.program == nullptr) fail("no fiber");
  SwitchToFiber(run.program);
  DeleteFiber(run.program);
}

#else

void start() { run_body(*current); }

void run_on_own_stack(Run& run) {
  // One stack serves every run, one after the other.
  static std::vector<char> stack(STACK_SIZE);
#ifdef DRUV_TEST_ASAN
  // What the last run left on it is forgotten.
  __asan_unpoison_memory_region(stack.data(), stack.size());
#endif
  if (getcontext(&run.program) != 0) fail("getcontext");
  run.program.uc_stack.ss_sp = stack.data();
  run.program.uc_stack.ss_size = stack.size();
  run.program.uc_link = nullptr;
  makecontext(&run.program, start, 0);
  switching_stacks(&run.fake_stack, stack.data(), stack.size());
  if (swapcontext(&run.caller, &run.program) != 0) fail("swapcontext");
}

#endif

}  // namespace

int run_program(const std::function<void()>& body) {
  if (current != nullptr) fail("a run inside a run");
  Run run;
  run.body = &body;
  current = &run;
  run_on_own_stack(run);
  switched_stacks(run.fake_stack, nullptr, nullptr);
  current = nullptr;
  return run.status;
}

void end_program_run(int status) {
  if (current == nullptr) fail("the program ended outside run_program");
  leave(*current, status);
}

}  // namespace druv
