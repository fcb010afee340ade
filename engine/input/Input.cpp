/*
 * Turns raw key, axis and pointer events into the state that game code reads during a frame. The
 * setters record events as they arrive, and beginFrame works out held keys, press and release
 * edges, smoothed axis values and pointer phases from them. A source, such as a script of timed
 * actions, is fed first and goes through the same setters, so its events count in the frame that
 * is starting. Analog values skip this step and show in axis() at once.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

namespace sl {

Input::Input() {
    setAxisBindings({
        {"Horizontal", key::LeftArrow, key::RightArrow, key::A, key::D},
        {"Vertical", key::DownArrow, key::UpArrow, key::S, key::W},
        {"Jump", 0, key::Space, 0, 0},
    });
}

// Axis state is matched to its binding by index, so both lists change together and every axis
// starts again from zero.
void Input::setAxisBindings(std::vector<AxisBinding> bindings) {
    bindings_ = std::move(bindings);
    axes_.assign(bindings_.size(), AxisState{});
}

int Input::axisIndex(std::string_view name) const {
    for (size_t i = 0; i < bindings_.size(); ++i)
        if (bindings_[i].name == name)
            return static_cast<int>(i);
    return -1;
}

void Input::setKey(int keyCode, bool held) {
    if (keyCode <= 0 || keyCode >= key::MaxKey)
        return; // keys the engine has no code for are ignored
    rawHeld_[static_cast<size_t>(keyCode)] = held;
    if (held)
        pressedSinceFrame_[static_cast<size_t>(keyCode)] = true;
}

// Clears only the raw state: the keys go up at the next beginFrame, and a press not yet seen still
// counts for that one frame.
void Input::releaseAllKeys() { rawHeld_.reset(); }

void Input::setAnalog(std::string_view axis, float value) {
    const int i = axisIndex(axis);
    if (i < 0)
        return;
    // The value stays until the next call for this axis; a NaN or infinite reading counts as
    // centred.
    axes_[static_cast<size_t>(i)].analog = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}

void Input::pointerDown(int id, glm::vec2 position) {
    for (RawPointer& p : rawPointers_)
        if (p.id == id) {
            p.position = position;
            p.down = true;
            p.up = false;
            return;
        }
    rawPointers_.push_back(RawPointer{id, position, position, true, false, false});
}

void Input::pointerMove(int id, glm::vec2 position) {
    for (RawPointer& p : rawPointers_)
        if (p.id == id && !p.up) {
            p.position = position;
            p.moved = true;
        }
}

void Input::pointerUp(int id, glm::vec2 position) {
    for (RawPointer& p : rawPointers_)
        if (p.id == id) {
            p.position = position;
            // The entry stays in the list until beginFrame has reported its Up phase.
            p.up = true;
        }
}

void Input::beginFrame(float realSeconds) {
    if (source_)
        source_->feed(*this, realSeconds);

    // Keys: a key pressed and released between two frames still went down this frame (and up the next).
    const auto previous = held_;
    held_ = rawHeld_ | pressedSinceFrame_;
    down_ = held_ & ~previous;
    up_ = previous & ~held_;
    // A tap shorter than a frame is held for this one frame and goes up the next.
    pressedSinceFrame_.reset();

    // Axes: move the value towards the keys' target at `sensitivity` units/s, back to 0 at `gravity` units/s,
    // snapping through 0 when the direction reverses. An analog value larger than the keys' wins.
    const float dt = std::isfinite(realSeconds) ? std::max(0.0f, realSeconds) : 0.0f;
    for (size_t i = 0; i < bindings_.size(); ++i) {
        const AxisBinding& b = bindings_[i];
        AxisState& a = axes_[i];
        auto isHeld = [&](int k) { return k > 0 && k < key::MaxKey && held_[static_cast<size_t>(k)]; };
        // Opposite keys held together cancel to 0, so the value then falls back at the gravity
        // rate.
        const float target = (isHeld(b.positive) || isHeld(b.altPositive) ? 1.0f : 0.0f) -
                             (isHeld(b.negative) || isHeld(b.altNegative) ? 1.0f : 0.0f);
        a.raw = target;
        if (target != 0.0f) {
            if (b.snap && a.value * target < 0.0f)
                a.value = 0.0f;
            // The step is capped by the distance left, so it cannot overshoot: at 0.9 with target
            // 1 and a step of 0.3, it moves 0.1.
            a.value += std::copysign(std::min(std::abs(target - a.value), b.sensitivity * dt), target - a.value);
        } else {
            a.value -= std::copysign(std::min(std::abs(a.value), b.gravity * dt), a.value);
        }
        a.value = std::clamp(a.value, -1.0f, 1.0f);
    }

    // Pointers: ended ones show once with phase Up, then go.
    pointers_.clear();
    for (RawPointer& p : rawPointers_) {
        Pointer out;
        out.id = p.id;
        out.position = p.position;
        out.delta = p.position - p.lastFramePosition;
        out.phase = p.down ? Pointer::Phase::Down
                  : p.up   ? Pointer::Phase::Up
                  : p.moved ? Pointer::Phase::Moved
                            : Pointer::Phase::Held;
        // Holding back the up mark keeps the entry from being erased below; it is set again
        // afterwards, so the next frame reports Up.
        if (p.down && p.up) // pressed and released within one frame: report the press now, the release next
            p.up = false, pendingUp_.push_back(p.id);
        pointers_.push_back(out);
        p.lastFramePosition = p.position;
        p.down = false;
        p.moved = false;
    }
    std::erase_if(rawPointers_, [](const RawPointer& p) { return p.up; });
    for (int id : pendingUp_)
        for (RawPointer& p : rawPointers_)
            if (p.id == id)
                p.up = true;
    pendingUp_.clear();
}

bool Input::keyHeld(int keyCode) const {
    return keyCode > 0 && keyCode < key::MaxKey && held_[static_cast<size_t>(keyCode)];
}
bool Input::keyDown(int keyCode) const {
    return keyCode > 0 && keyCode < key::MaxKey && down_[static_cast<size_t>(keyCode)];
}
bool Input::keyUp(int keyCode) const {
    return keyCode > 0 && keyCode < key::MaxKey && up_[static_cast<size_t>(keyCode)];
}

float Input::axis(std::string_view name) const {
    const int i = axisIndex(name);
    if (i < 0)
        return 0.0f;
    const AxisState& a = axes_[static_cast<size_t>(i)];
    // The stronger of stick and keys wins with its sign kept; on a tie the keys win.
    return std::abs(a.analog) > std::abs(a.value) ? a.analog : a.value;
}

float Input::axisRaw(std::string_view name) const {
    const int i = axisIndex(name);
    if (i < 0)
        return 0.0f;
    const AxisState& a = axes_[static_cast<size_t>(i)];
    return std::abs(a.analog) > std::abs(a.raw) ? a.analog : a.raw;
}

// The key is held from `fromFrame` up to but not including `toFrame`: hold(3, 5, k) covers frames
// 3 and 4, and it goes up in frame 5.
void ScriptedInput::hold(int64_t fromFrame, int64_t toFrame, int keyCode) {
    at(fromFrame, [keyCode](Input& in) { in.setKey(keyCode, true); });
    at(toFrame, [keyCode](Input& in) { in.setKey(keyCode, false); });
}

// Frames are counted by calls of feed, so the script advances once per beginFrame whatever the
// frame's length.
void ScriptedInput::feed(Input& input, float) {
    for (const Timed& t : actions_)
        if (t.frame == frame_)
            t.action(input);
    ++frame_;
}

} // namespace sl
