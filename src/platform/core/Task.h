#pragma once
// Stepwise tasks: C++20 coroutines owned by a behaviour. A task gives up control with
//   co_await NextFrame();          resumes in the next frame, after the frame hooks
//   co_await EndOfFrame();         resumes after this frame is drawn
//   co_await WaitSeconds(2.0f);    resumes once 2 s of game time have passed
//   co_await Until([&]{ ... });    resumes in the first frame in which the test holds
//   co_await OtherTask();          runs another task to its end, then goes on
// and ends when it returns or when its owner is destroyed.

#include <exception>
#include <functional>
#include <utility>

#include "platform/core/Coroutine.h"

namespace fl {

enum class TaskWait { None, NextFrame, EndOfFrame, Seconds, Until };

// Where a running task stands: which coroutine resumes next and what it waits for.
struct TaskState {
  std::coroutine_handle<> leaf;
  TaskWait wait = TaskWait::None;
  double until = 0;              // game time, for WaitSeconds
  std::function<bool()> ready;   // for Until
  unsigned long long stamp = 0;  // scheduler tick at which the wait began
  bool done = false;
  unsigned long long (*tick)(void*) = nullptr;  // reads the scheduler's tick and clock
  double (*clock)(void*) = nullptr;
  void* scheduler = nullptr;

  void BeginWait(TaskWait w) {
    wait = w;
    stamp = tick ? tick(scheduler) : 0;
  }
  double Now() const { return clock ? clock(scheduler) : 0; }
};

class Task {
 public:
  struct promise_type {
    TaskState* state = nullptr;
    std::coroutine_handle<> continuation;

    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto& p = h.promise();
        if (p.continuation) {
          if (p.state) p.state->leaf = p.continuation;
          return p.continuation;
        }
        if (p.state) p.state->done = true;
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    // A task that throws is a programmer error: there is nobody to hand the failure to.
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : handle_(h) {}
  Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      Destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { Destroy(); }

  Handle GetHandle() const { return handle_; }
  bool Valid() const { return static_cast<bool>(handle_); }
  bool Done() const { return !handle_ || handle_.done(); }

  // co_await on another task: run it inside this one.
  struct Awaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
      auto& pp = parent.promise();
      child.promise().state = pp.state;
      child.promise().continuation = parent;
      if (pp.state) pp.state->leaf = child;
      return child;
    }
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() const& noexcept { return Awaiter{handle_}; }

 private:
  void Destroy() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

namespace detail {
template <TaskWait W>
struct SimpleWait {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Task::promise_type> h) const noexcept {
    if (auto* s = h.promise().state) s->BeginWait(W);
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::SimpleWait<TaskWait::NextFrame> NextFrame() { return {}; }
inline detail::SimpleWait<TaskWait::EndOfFrame> EndOfFrame() { return {}; }

struct WaitSeconds {
  float seconds;
  explicit WaitSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Task::promise_type> h) const noexcept {
    if (auto* s = h.promise().state) {
      s->BeginWait(TaskWait::Seconds);
      s->until = s->Now() + seconds;
    }
  }
  void await_resume() const noexcept {}
};

struct Until {
  std::function<bool()> test;
  explicit Until(std::function<bool()> t) : test(std::move(t)) {}
  bool await_ready() const { return test && test(); }
  void await_suspend(std::coroutine_handle<Task::promise_type> h) {
    if (auto* s = h.promise().state) {
      s->BeginWait(TaskWait::Until);
      s->ready = std::move(test);
    }
  }
  void await_resume() const noexcept {}
};

}  // namespace fl
