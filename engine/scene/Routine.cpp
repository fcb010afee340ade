#include "engine/scene/Routine.h"

#include "engine/core/Log.h"
#include "engine/scene/Runtime.h"

namespace sl {

void Routine::promise_type::unhandled_exception() {
    // Game code does not throw; if a routine does, it ends here instead of taking the frame down.
    try {
        throw;
    } catch (const std::exception& e) {
        SL_LOG_ERROR("scene", "a timed routine ended with an exception: " << e.what());
    } catch (...) {
        SL_LOG_ERROR("scene", "a timed routine ended with an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_)
            handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_)
        handle_.destroy();
}

double routineClock() {
    Runtime* rt = Runtime::tryCurrent();
    return rt ? rt->time().now() : 0.0;
}

} // namespace sl

namespace sl {
double routineRealClock() {
    Runtime* rt = Runtime::tryCurrent();
    return rt ? rt->time().unscaledTime : 0.0;
}

long long routineFrame() {
    Runtime* rt = Runtime::tryCurrent();
    return rt ? static_cast<long long>(rt->time().frameCount) : 0;
}
} // namespace sl
