// Timed routines: C++20 coroutines that wait on game time, real time, frames or a
// condition. A behaviour starts one with startRoutine(); the world resumes it at step 5 of
// the frame (after the delayed calls). Switching the owner's object off or destroying it
// ends the routine.
//
//   Routine Behaviour::blink() {
//       while (true) { lamp->setActive(!lamp->activeSelf()); co_await seconds(0.5f); }
//   }
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace ws {

/// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { NextFrame, GameSeconds, RealSeconds, Condition } kind = Kind::NextFrame;
    double amount = 0;                 // seconds, turned into a due time when the wait starts
    double due = 0;                    // game or real time at which it is due
    std::function<bool()> condition;   // for Kind::Condition
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        bool started = false;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { reset(); h_ = std::exchange(o.h_, {}); }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return bool(h_); }
    bool done() const { return !h_ || h_.done(); }
    Handle handle() const { return h_; }
    Handle release() { return std::exchange(h_, {}); }
    void reset() { if (h_) { h_.destroy(); h_ = {}; } }

private:
    Handle h_{};
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
} // namespace detail

/// Waits until the next frame's routine step.
inline detail::WaitAwaiter nextFrame() { return {{RoutineWait::Kind::NextFrame, 0, 0, {}}}; }
/// Waits `s` seconds of game time (frozen while the time scale is 0).
inline detail::WaitAwaiter seconds(double s) { return {{RoutineWait::Kind::GameSeconds, s, 0, {}}}; }
/// Waits `s` seconds of real time.
inline detail::WaitAwaiter realSeconds(double s) { return {{RoutineWait::Kind::RealSeconds, s, 0, {}}}; }
/// Waits until `cond` returns true, checked once a frame.
inline detail::WaitAwaiter until(std::function<bool()> cond) {
    return {{RoutineWait::Kind::Condition, 0, 0, std::move(cond)}};
}

} // namespace ws
