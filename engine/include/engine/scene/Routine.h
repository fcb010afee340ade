#pragma once
// Timed routines: C++20 coroutines that wait on scaled game time.
//
//   sl::Routine blink() {
//       co_await sl::wait_for(0.5f);   // seconds of game time (stands still while paused)
//       light->setActive(false);
//   }
//   startRoutine(blink());
//
// co_await sl::wait_for_real(3.0f) waits on real time instead, for the few things that ignore a pause.
//
// A routine runs up to its first wait at once, then resumes in the "delayed calls and routines" part of a
// frame. It is owned by the component that started it and dropped with it (or when its object is deactivated).
#include <coroutine>
#include <exception>

namespace sl {

class Routine {
public:
    struct promise_type {
        double wakeTime = 0.0;     // scaled game time at which to resume, seconds
        double realWakeTime = -1.0; // unscaled time at which to resume instead, seconds (< 0: not used)
        bool waitNextFrame = false; // resume at a later frame whatever the time
        long long suspendedFrame = 0; // frame number at the wait
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }
    bool valid() const { return static_cast<bool>(handle_); }

private:
    Handle handle_;
};

// Current scaled game time, unscaled time and frame number, read by the awaiters below.
double routineClock();
double routineRealClock();
long long routineFrame();

struct WaitFor {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wakeTime = routineClock() + seconds;
        h.promise().realWakeTime = -1.0;
        h.promise().waitNextFrame = false;
    }
    void await_resume() const noexcept {}
};

struct WaitForReal {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().realWakeTime = routineRealClock() + seconds;
        h.promise().waitNextFrame = false;
    }
    void await_resume() const noexcept {}
};

struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().waitNextFrame = true;
        h.promise().realWakeTime = -1.0;
        h.promise().suspendedFrame = routineFrame();
    }
    void await_resume() const noexcept {}
};

// Waits this many seconds of scaled game time.
inline WaitFor wait_for(float seconds) { return WaitFor{seconds}; }
// Waits this many seconds of real (unscaled) time: runs on while the game is paused.
inline WaitForReal wait_for_real(float seconds) { return WaitForReal{seconds}; }
// Waits until the next frame.
inline WaitNextFrame next_frame() { return {}; }

} // namespace sl
