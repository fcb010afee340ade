#pragma once
// Player input as the components read it during a frame: keys (held, went down or up this frame), the named
// axes "Horizontal", "Vertical" and "Jump" with smoothing, pointers (mouse and touch), tilt.
// Devices and test scripts write raw state between frames; beginFrame() latches it for the frame.
#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/KeyCode.h"

namespace sl {

class Input;

// Something that feeds raw input before a frame: a device layer or a test script.
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void feed(Input& input, float realSeconds) = 0;
};

struct Pointer {
    enum class Phase { Down, Moved, Held, Up };
    int id = 0;                 // 0 ... for touches; the mouse is -1
    glm::vec2 position{0.0f};   // screen pixels, origin at the bottom-left
    glm::vec2 delta{0.0f};      // pixels moved this frame
    Phase phase = Phase::Held;
};

// Tuning of one named axis built from two keys (and an analog value from a pad or tilt stand-in).
struct AxisBinding {
    std::string name;
    int negative = 0, positive = 0;       // primary keys
    int altNegative = 0, altPositive = 0; // alternative keys
    float sensitivity = 3.0f; // units per second towards a held key's value
    float gravity = 3.0f;     // units per second back to 0 when no key is held
    bool snap = true;         // jump to 0 when the opposite key is pressed
};

class Input {
public:
    Input();

    void setSource(InputSource* source) { source_ = source; }
    InputSource* source() const { return source_; }

    // Raw state, written by devices and scripts between frames.
    void setKey(int keyCode, bool held);
    void releaseAllKeys();
    // An analog value for an axis (game pad stick), -1 ... 1; the axis reads the larger of keys and analog.
    void setAnalog(std::string_view axis, float value);
    void pointerDown(int id, glm::vec2 position);
    void pointerMove(int id, glm::vec2 position);
    void pointerUp(int id, glm::vec2 position);
    void setTilt(const glm::vec3& acceleration) { tilt_ = acceleration; }
    void setScreenSize(int width, int height) {
        screenWidth_ = width;
        screenHeight_ = height;
    }

    // Latches the raw state for a new frame and advances axis smoothing by `realSeconds`.
    void beginFrame(float realSeconds);

    // Frame state, read by components.
    bool keyHeld(int keyCode) const;
    bool keyDown(int keyCode) const; // went down this frame
    bool keyUp(int keyCode) const;   // went up this frame
    bool anyKeyHeld() const { return held_.any(); }
    // Smoothed axis value in -1 ... 1; 0 for an unknown axis name.
    float axis(std::string_view name) const;
    // The axis without smoothing: -1, 0 or 1 from keys, or the analog value.
    float axisRaw(std::string_view name) const;
    // Pointers this frame; an ended pointer shows once with Phase::Up.
    const std::vector<Pointer>& pointers() const { return pointers_; }
    // Device acceleration in units of g (x right, y up, z out of the screen); (0, 0, -1) lying flat.
    const glm::vec3& tilt() const { return tilt_; }
    // True on a device whose player touches the screen (phones; a desktop with a touch screen or --touch).
    bool touchScreen() const { return touchScreen_; }
    void setTouchScreen(bool touch) { touchScreen_ = touch; }
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }

    void setAxisBindings(std::vector<AxisBinding> bindings);
    const std::vector<AxisBinding>& axisBindings() const { return bindings_; }

private:
    struct AxisState {
        float value = 0.0f;
        float raw = 0.0f;
        float analog = 0.0f;
    };
    struct RawPointer {
        int id;
        glm::vec2 position;
        glm::vec2 lastFramePosition;
        bool down;    // went down since the last frame
        bool up;      // went up since the last frame
        bool moved;
    };
    int axisIndex(std::string_view name) const;

    InputSource* source_ = nullptr;
    std::bitset<key::MaxKey> rawHeld_, held_, down_, up_;
    std::bitset<key::MaxKey> pressedSinceFrame_; // a tap shorter than a frame still counts as a press
    std::vector<int> pendingUp_; // pointers pressed and released within one frame: their release shows next
    std::vector<AxisBinding> bindings_;
    std::vector<AxisState> axes_;
    std::vector<RawPointer> rawPointers_;
    std::vector<Pointer> pointers_;
    glm::vec3 tilt_{0.0f, 0.0f, -1.0f};
    int screenWidth_ = 1280, screenHeight_ = 720;
    bool touchScreen_ = false;
};

// A test script: actions keyed by frame number (the frame about to begin).
class ScriptedInput : public InputSource {
public:
    using Action = std::function<void(Input&)>;
    void at(int64_t frame, Action action) { actions_.push_back({frame, std::move(action)}); }
    void hold(int64_t fromFrame, int64_t toFrame, int keyCode);
    void feed(Input& input, float realSeconds) override;
    int64_t frame() const { return frame_; }

private:
    struct Timed {
        int64_t frame;
        Action action;
    };
    std::vector<Timed> actions_;
    int64_t frame_ = 0;
};

} // namespace sl
