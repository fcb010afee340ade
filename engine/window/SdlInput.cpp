#include "engine/window/SdlInput.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace sl {

namespace {

// Cuts out the dead zone and stretches the rest to the full range: with a dead zone of 0.2, a
// reading of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5. deadZone must be below 1.
float stick(Sint16 raw, float deadZone) {
    // The lowest raw value, -32768, would land just below -1 without the clamp.
    const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    const float a = std::abs(v);
    if (a < deadZone)
        return 0.0f;
    return std::copysign((a - deadZone) / (1.0f - deadZone), v); // the live range starts again at 0
}

// Moves by at most step and stops at the target: from 0 towards 20 in steps of 15 it goes to 15,
// then 20. step must not be negative.
float approach(float value, float target, float step) {
    return value < target ? std::min(value + step, target) : std::max(value - step, target);
}

// Pad buttons are reported as keyboard keys, so code that reads keys needs no pad handling. 0
// marks a button without a key, which handle skips.
int padButtonKey(int button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return key::Space;
    case SDL_CONTROLLER_BUTTON_B: return key::X;
    case SDL_CONTROLLER_BUTTON_X: return key::R;
    case SDL_CONTROLLER_BUTTON_Y: return key::C;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return key::Q;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return key::E;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return key::F;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return key::V;
    case SDL_CONTROLLER_BUTTON_START: return key::Escape;
    case SDL_CONTROLLER_BUTTON_BACK: return key::Tab;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return key::UpArrow;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return key::DownArrow;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return key::LeftArrow;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return key::RightArrow;
    default: return 0;
    }
}

} // namespace

SdlInput::SdlInput() {
    // Without these subsystems the object still works: pads_ stays empty, accelerometer_ null, and
    // keys, mouse and fingers go through handle as usual.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0) {
        SL_LOG_WARN("input", "game pads and sensors are not available: " << SDL_GetError());
        return;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        openPad(i);
    // Takes the first accelerometer that opens; if one fails, the search goes on.
    for (int i = 0; i < SDL_NumSensors(); ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
            accelerometer_ = SDL_SensorOpen(i);
            if (accelerometer_) {
                SL_LOG_INFO("input", "tilt from the accelerometer \"" << SDL_SensorGetName(accelerometer_) << "\"");
                break;
            }
        }
}

SdlInput::~SdlInput() {
    for (auto* p : pads_)
        SDL_GameControllerClose(p);
    if (accelerometer_)
        SDL_SensorClose(accelerometer_);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
}

void SdlInput::openPad(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex))
        return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad)
        return;
    // Opening a pad that is already open gives the same pointer, so the search keeps the list free
    // of duplicates.
    if (std::find(pads_.begin(), pads_.end(), pad) == pads_.end()) {
        pads_.push_back(pad);
        SL_LOG_INFO("input", "game pad \"" << SDL_GameControllerName(pad) << "\" connected");
    }
}

// Maps an SDL key to the engine's key code, or to 0 if there is none. Printable ASCII passes
// through with capitals folded to lower case, named keys go through the switch and function keys
// are computed from their offset.
int SdlInput::keyCode(int32_t k) {
    if (k >= 32 && k <= 126)
        return k >= 'A' && k <= 'Z' ? k - 'A' + 'a' : k; // printable keys are their character
    switch (k) {
    case SDLK_BACKSPACE: return key::Backspace;
    case SDLK_TAB: return key::Tab;
    case SDLK_RETURN: return key::Return;
    case SDLK_ESCAPE: return key::Escape;
    case SDLK_DELETE: return key::Delete;
    case SDLK_KP_0: return 256;
    case SDLK_KP_1: return 257;
    case SDLK_KP_2: return 258;
    case SDLK_KP_3: return 259;
    case SDLK_KP_4: return 260;
    case SDLK_KP_5: return 261;
    case SDLK_KP_6: return 262;
    case SDLK_KP_7: return 263;
    case SDLK_KP_8: return 264;
    case SDLK_KP_9: return 265;
    case SDLK_KP_PERIOD: return 266;
    case SDLK_KP_DIVIDE: return 267;
    case SDLK_KP_MULTIPLY: return 268;
    case SDLK_KP_MINUS: return 269;
    case SDLK_KP_PLUS: return 270;
    case SDLK_KP_ENTER: return 271;
    case SDLK_KP_EQUALS: return 272;
    case SDLK_UP: return key::UpArrow;
    case SDLK_DOWN: return key::DownArrow;
    case SDLK_RIGHT: return key::RightArrow;
    case SDLK_LEFT: return key::LeftArrow;
    case SDLK_INSERT: return 277;
    case SDLK_HOME: return 278;
    case SDLK_END: return 279;
    case SDLK_PAGEUP: return 280;
    case SDLK_PAGEDOWN: return 281;
    case SDLK_NUMLOCKCLEAR: return 300;
    case SDLK_CAPSLOCK: return 301;
    case SDLK_SCROLLLOCK: return 302;
    case SDLK_RSHIFT: return key::RightShift;
    case SDLK_LSHIFT: return key::LeftShift;
    case SDLK_RCTRL: return key::RightControl;
    case SDLK_LCTRL: return key::LeftControl;
    case SDLK_RALT: return key::RightAlt;
    case SDLK_LALT: return key::LeftAlt;
    case SDLK_LGUI: return 311;
    case SDLK_RGUI: return 312;
    default: break;
    }
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return key::F1 + (k - SDLK_F1);
    // SDL numbers F13 onwards in a run of its own, not right after F12, so this range needs a
    // second base: F13 becomes F1 + 12.
    if (k >= SDLK_F13 && k <= SDLK_F15)
        return key::F1 + 12 + (k - SDLK_F13);
    return 0;
}

// Gives a finger a small, steady pointer id. Entries hold the finger id plus 1, so 0 can mean free
// even if a finger's id is 0. With fingers 7 and 9 in slots 0 and 1, lifting 7 frees slot 0 for
// the next touch while 9 stays in slot 1. Returns -1 for an unknown finger, or when a new one
// finds no free slot.
int SdlInput::fingerSlot(int64_t fingerId, bool allocate) {
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i] == fingerId + 1)
            return static_cast<int>(i);
    if (allocate)
        for (size_t i = 0; i < fingers_.size(); ++i)
            if (fingers_[i] == 0) {
                fingers_[i] = fingerId + 1;
                return static_cast<int>(i);
            }
    return -1;
}

void SdlInput::handle(const SDL_Event& e, Input& input, glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    // Mouse events use window units, which can be larger than pixels: a window 800 wide with 1600
    // pixels gives a scale of 2. The lower bound of 1 avoids dividing by a zero window size.
    const glm::vec2 scale = glm::vec2(drawableSize) / glm::max(glm::vec2(windowSize), glm::vec2(1.0f));
    auto mousePixels = [&](int x, int y) {
        // SDL counts y from the top, so it is flipped: at scale 2 and height 1200, mouse y 100
        // becomes 1000.
        return glm::vec2(static_cast<float>(x) * scale.x, static_cast<float>(drawableSize.y) - static_cast<float>(y) * scale.y);
    };
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // A held key keeps sending KEYDOWN events; dropping the repeats leaves one press and one
        // release.
        if (e.key.repeat)
            return;
        const bool down = e.type == SDL_KEYDOWN;
        const int code = keyCode(e.key.keysym.sym);
        if (code == key::T) {
            tiltHeld_ = down;
            if (down) { // arrows held before T now tilt instead of steering
                for (int a : {key::UpArrow, key::DownArrow, key::LeftArrow, key::RightArrow})
                    input.setKey(a, false);
            } else {
                // Arrows that are still down stop tilting as soon as T is let go, so the tilt
                // returns to level.
                tiltLeft_ = tiltRight_ = tiltForward_ = tiltBack_ = false;
            }
        }
        // The range test needs the four arrow codes to be consecutive, with Up lowest and Left
        // highest. Releases are swallowed too, which is fine as pressing T has already released
        // the arrows in Input.
        if (tiltHeld_ && code >= key::UpArrow && code <= key::LeftArrow) {
            // Stays set from here on, so update no longer reads the accelerometer.
            standInUsed_ = true;
            if (code == key::LeftArrow) tiltLeft_ = down;
            if (code == key::RightArrow) tiltRight_ = down;
            if (code == key::UpArrow) tiltForward_ = down;
            if (code == key::DownArrow) tiltBack_ = down;
            return;
        }
        input.setKey(code, down);
        return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
            return; // touches arrive as finger events
        if (e.type == SDL_MOUSEBUTTONDOWN)
            input.pointerDown(-1, mousePixels(e.button.x, e.button.y));
        else
            input.pointerUp(-1, mousePixels(e.button.x, e.button.y));
        return;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
            input.pointerMove(-1, mousePixels(e.motion.x, e.motion.y));
        return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Finger positions are fractions of the window from 0 to 1, so they are multiplied by the
        // drawable size and don't use scale.
        const glm::vec2 p(e.tfinger.x * static_cast<float>(drawableSize.x),
                          (1.0f - e.tfinger.y) * static_cast<float>(drawableSize.y));
        // A slot is claimed on finger down alone; motion or up from a finger without one yields
        // -1.
        const int slot = fingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (slot < 0)
            return; // more fingers than pointers: the extra ones are ignored
        if (e.type == SDL_FINGERDOWN)
            input.pointerDown(slot, p);
        else if (e.type == SDL_FINGERMOTION)
            input.pointerMove(slot, p);
        else {
            input.pointerUp(slot, p);
            fingers_[static_cast<size_t>(slot)] = 0;
        }
        return;
    }
    case SDL_CONTROLLERDEVICEADDED:
        // In an added event which is a device index, in a removed event an instance id, hence the
        // search by instance below.
        openPad(e.cdevice.which);
        return;
    case SDL_CONTROLLERDEVICEREMOVED:
        for (auto it = pads_.begin(); it != pads_.end(); ++it)
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == e.cdevice.which) {
                SDL_GameControllerClose(*it);
                pads_.erase(it);
                // update leaves the axes alone once no pad is left, so the last stick position
                // would stay in force. If other pads remain, the next update sets the axes from
                // them.
                input.setAnalog("Horizontal", 0.0f);
                input.setAnalog("Vertical", 0.0f);
                break;
            }
        return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (const int code = padButtonKey(e.cbutton.button))
            input.setKey(code, e.type == SDL_CONTROLLERBUTTONDOWN);
        return;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            input.releaseAllKeys(); // keys released while another window has focus never arrive
            tiltHeld_ = tiltLeft_ = tiltRight_ = tiltForward_ = tiltBack_ = false;
        }
        return;
    default:
        return;
    }
}

void SdlInput::update(Input& input, float realSeconds) {
    // Pads: the strongest stick or trigger of all pads.
    if (!pads_.empty()) {
        float h = 0.0f, v = 0.0f;
        for (auto* pad : pads_) {
            const float x = stick(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX), kStickDeadZone);
            // SDL's stick y grows downwards; the minus makes pushing up positive.
            const float y = -stick(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY), kStickDeadZone);
            // The right trigger counts up and the left one down, so both fully pulled give 0.
            const float triggers =
                stick(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT), kStickDeadZone) -
                stick(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT), kStickDeadZone);
            // The larger magnitude wins, with its sign kept: -0.8 replaces 0.5. An idle pad
            // therefore can't cancel the one in use.
            if (std::abs(x) > std::abs(h))
                h = x;
            if (std::abs(y) > std::abs(v))
                v = y;
            if (std::abs(triggers) > std::abs(v))
                v = triggers;
        }
        input.setAnalog("Horizontal", h);
        input.setAnalog("Vertical", v);
    }

    // Tilt: the stand-in once it has been used, else a real accelerometer.
    const float step = kTiltRateDegrees * std::max(0.0f, realSeconds);
    // Opposite arrows cancel to 0. Without T the target is 0 as well, so the tilt glides back to
    // level at the same rate.
    const float targetX = tiltHeld_ ? kTiltMaxDegrees * (float(tiltRight_) - float(tiltLeft_)) : 0.0f;
    const float targetY = tiltHeld_ ? kTiltMaxDegrees * (float(tiltForward_) - float(tiltBack_)) : 0.0f;
    tiltDegrees_.x = approach(tiltDegrees_.x, targetX, step);
    tiltDegrees_.y = approach(tiltDegrees_.y, targetY, step);
    if (standInUsed_ || !accelerometer_) {
        // Gravity seen by a device rolled by x (right edge down) and pitched by y (top edge up), in g.
        const float rx = glm::radians(tiltDegrees_.x), ry = glm::radians(tiltDegrees_.y);
        // Level gives (0, 0, -1) and a roll of 30 degrees about (0.5, 0, -0.87); the length is 1
        // for any pair of angles.
        input.setTilt({std::sin(rx) * std::cos(ry), std::sin(ry), -std::cos(rx) * std::cos(ry)});
    } else {
        float data[3] = {0, 0, 0};
        if (SDL_SensorGetData(accelerometer_, data, 3) == 0)
            input.setTilt(glm::vec3(-data[0], -data[1], -data[2]) / SDL_STANDARD_GRAVITY);
    }
}

} // namespace sl
