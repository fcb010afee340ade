// SDL's events into the engine's Input: key codes, mouse and touch pointers, the tilt stand-in.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/window/SdlInput.h"

namespace sl {
namespace {

SDL_Event keyEvent(SDL_Keycode k, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    return e;
}

// Events are built by hand and handed straight to devices_, which passes the result on to input_,
// so no window is opened. GoogleTest builds a new fixture for each test, so no held key or finger
// carries over to the next one.
class SdlInputTest : public ::testing::Test {
protected:
    void handle(const SDL_Event& e) { devices_.handle(e, input_, window_, drawable_); }
    void press(SDL_Keycode k) { handle(keyEvent(k, true)); }
    void release(SDL_Keycode k) { handle(keyEvent(k, false)); }

    Input input_;
    SdlInput devices_;
    glm::ivec2 window_{640, 360}, drawable_{1280, 720}; // a desktop scaled by 2
};

TEST(SdlKeys, MapToTheEngineCodes) {
    // Letters and digits keep their character codes, and Print Screen stands for a key that maps
    // to 0.
    const struct {
        SDL_Keycode sdl;
        int engine;
    } cases[] = {
        {SDLK_a, 'a'}, {SDLK_z, 'z'}, {SDLK_2, '2'}, {SDLK_SPACE, key::Space}, {SDLK_DELETE, key::Delete},
        {SDLK_LCTRL, key::LeftControl}, {SDLK_RCTRL, key::RightControl}, {SDLK_LSHIFT, key::LeftShift},
        {SDLK_RSHIFT, key::RightShift}, {SDLK_UP, key::UpArrow}, {SDLK_DOWN, key::DownArrow},
        {SDLK_RIGHT, key::RightArrow}, {SDLK_LEFT, key::LeftArrow}, {SDLK_F1, key::F1}, {SDLK_F11, key::F11},
        {SDLK_ESCAPE, key::Escape}, {SDLK_RETURN, key::Return}, {SDLK_KP_0, 256}, {SDLK_KP_ENTER, 271},
        {SDLK_PRINTSCREEN, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SdlInput::keyCode(c.sdl), c.engine) << SDL_GetKeyName(c.sdl);
}

TEST_F(SdlInputTest, KeysReachTheAxesAndLosingFocusReleasesThem) {
    press(SDLK_RIGHT);
    input_.beginFrame(0.1f);
    EXPECT_TRUE(input_.keyHeld(key::RightArrow));
    EXPECT_GT(input_.axisRaw("Horizontal"), 0.0f);

    // No key-up event is sent for the arrow, so losing focus alone has to release it.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    handle(focus);
    input_.beginFrame(0.1f);
    EXPECT_FALSE(input_.keyHeld(key::RightArrow)) << "its release went to another window";
}

TEST_F(SdlInputTest, MouseAndFingersBecomePointersFromTheBottomLeft) {
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 100; // screen units, top-left origin
    down.button.y = 60;
    handle(down);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 9876;
    // SDL gives finger positions as fractions of the window from the top left, unlike the mouse's
    // window units.
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.25f;
    handle(finger);
    finger.tfinger.fingerId = 1234;
    handle(finger);
    input_.beginFrame(0.016f);
    ASSERT_EQ(input_.pointers().size(), 3u);
    const Pointer* mouse = nullptr;
    // The mouse is looked up by its id, -1, so the order of the pointers doesn't matter.
    for (const Pointer& p : input_.pointers())
        if (p.id == -1)
            mouse = &p;
    ASSERT_NE(mouse, nullptr);
    // The 2x scale turns (100, 60) into (200, 120), and flipping y in a 720-pixel-high frame gives
    // 600.
    EXPECT_EQ(mouse->position, glm::vec2(200, 720 - 120)) << "framebuffer pixels, y up";

    // Fingers take the lowest free numbers; a lifted finger's number is taken again by the next.
    SDL_Event up = finger;
    up.type = SDL_FINGERUP;
    // 9876 went down first and holds number 0, 1234 holds 1; lifting 9876 frees 0 for 5555.
    up.tfinger.fingerId = 9876;
    handle(up);
    finger.tfinger.fingerId = 5555;
    finger.tfinger.x = 0.5f;
    handle(finger);
    input_.beginFrame(0.016f);
    input_.beginFrame(0.016f);
    bool sawZeroAtNewPlace = false;
    // The place is compared as well as the number: 0.5 * 1280 = 640 and 720 - 0.25 * 720 = 540.
    // The lifted finger had the same number at (320, 540), so a stale pointer can't match.
    for (const Pointer& p : input_.pointers())
        if (p.id == 0 && p.position == glm::vec2(640, 540))
            sawZeroAtNewPlace = true;
    EXPECT_TRUE(sawZeroAtNewPlace);
}

TEST_F(SdlInputTest, TiltStandInTiltsWhileTIsHeldAndLevelsOut) {
    press(SDLK_t);
    press(SDLK_RIGHT);
    // Sixty steps make one second of updates, within which the tilt has to reach its full angle.
    for (int i = 0; i < 60; ++i)
        devices_.update(input_, 1.0f / 60.0f);
    input_.beginFrame(1.0f / 60.0f);
    EXPECT_FALSE(input_.keyHeld(key::RightArrow)) << "the arrow tilts instead of steering";
    // 35 degrees to the right: gravity seen along +x.
    EXPECT_NEAR(input_.tilt().x, std::sin(glm::radians(SdlInput::kTiltMaxDegrees)), 1e-4f);
    // With x at sin 35° = 0.574, a gravity vector of length one has z at -cos 35° = -0.819, just
    // under the bound.
    EXPECT_LT(input_.tilt().z, -0.8f);

    release(SDLK_RIGHT);
    release(SDLK_t);
    // The tilt levels out over further updates, not at the release itself, so another second is
    // run before it is read.
    for (int i = 0; i < 60; ++i)
        devices_.update(input_, 1.0f / 60.0f);
    EXPECT_NEAR(input_.tilt().x, 0.0f, 1e-6f);
    EXPECT_NEAR(input_.tilt().z, -1.0f, 1e-6f) << "lying flat";

    press(SDLK_RIGHT); // without T the arrow steers again
    input_.beginFrame(1.0f / 60.0f);
    EXPECT_TRUE(input_.keyHeld(key::RightArrow));
}

} // namespace
} // namespace sl
