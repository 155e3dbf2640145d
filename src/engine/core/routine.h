#pragma once
// Waiting routines: C++20 coroutines that wait in game time.
//   Routine show_main_menu() { co_await wait(0.5); ... }
// Start one with Component::start_routine; it runs at once up to its first wait, belongs to its
// component, and is dropped when that component's object is switched off or destroyed.
#include <coroutine>
#include <exception>
#include <utility>

namespace fl {

class Routine {
 public:
  struct promise_type {
    double wait_seconds = 0;
    std::exception_ptr error;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() { reset(); }

  Handle release() { return std::exchange(handle_, {}); }

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().wait_seconds = seconds; }
  void await_resume() const noexcept {}
};

// Waits this many seconds of game time; wait(0) resumes in the next frame.
inline WaitSeconds wait(double seconds) { return WaitSeconds{seconds}; }
inline WaitSeconds next_frame() { return WaitSeconds{0}; }

}  // namespace fl
