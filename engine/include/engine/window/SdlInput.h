#pragma once
// SDL's input devices into the engine's Input:
//   keyboard      keys by the engine's codes (letters and digits by their ASCII code in lower case, Delete 127,
//                 arrows 273 … 276, F1 … F15 282 … 296, shifts 304 / 303, controls 306 / 305, alts 308 / 307,
//                 keypad 256 … 272); the named axes come from Input's own bindings of these keys
//   mouse         the left button is pointer −1
//   touch         pointers 0, 1, … by finger, the lowest free number first
//   game pads     left stick → axes "Horizontal" / "Vertical" (up is +), triggers → "Vertical" (right − left)
//                 when stronger than the stick; buttons → keys: A Space, B X, X R, Y C, LB Q, RB E,
//                 left stick click F, right stick click V, Start Escape, Back Tab, d-pad the arrows
//   accelerometer Input::setTilt in units of g, (0, 0, −1) lying flat, where the device has one
//   tilt stand-in on a desktop: hold T and press the arrow keys to tilt the "device" left / right (x) and
//                 forward / back (y), up to 35° at 90° per second; released, it levels out at the same rate.
//                 While T is held the arrows tilt only and do not reach the game as keys.
// Positions are framebuffer pixels with the origin at the bottom-left.
#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

union SDL_Event;
struct _SDL_GameController;
struct _SDL_Sensor;

namespace sl {

class Input;

class SdlInput {
public:
    static constexpr float kTiltMaxDegrees = 35.0f;
    static constexpr float kTiltRateDegrees = 90.0f; // per second
    static constexpr float kStickDeadZone = 0.15f;   // of full travel

    SdlInput();
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // `windowSize` in screen units and `drawableSize` in pixels (they differ on scaled desktops).
    void handle(const SDL_Event& event, Input& input, glm::ivec2 windowSize, glm::ivec2 drawableSize);
    // Once per frame before the runtime's frame: pads' sticks, the accelerometer or the tilt stand-in.
    void update(Input& input, float realSeconds);

    // The engine's code for an SDL key code; 0 for keys it has none for.
    static int keyCode(int32_t sdlKey);

    const glm::vec2& standInTiltDegrees() const { return tiltDegrees_; }

private:
    void openPad(int deviceIndex);
    int fingerSlot(int64_t fingerId, bool allocate);

    std::vector<_SDL_GameController*> pads_;
    _SDL_Sensor* accelerometer_ = nullptr;
    std::array<int64_t, 16> fingers_{}; // SDL finger id + 1 per pointer number, 0 when free
    bool tiltHeld_ = false;
    bool tiltLeft_ = false, tiltRight_ = false, tiltForward_ = false, tiltBack_ = false;
    glm::vec2 tiltDegrees_{0.0f}; // x: roll to the right, y: top edge up
    bool standInUsed_ = false;
};

} // namespace sl
