#pragma once
// The game's window with its GL context: OpenGL 3.3 core where the driver has it, else OpenGL ES 3.0 (phones,
// GLES-only drivers). Resizable, with a fullscreen toggle and vsync. Under SDL's offscreen video driver
// (SDL_VIDEODRIVER=offscreen) the same code gets a window-less EGL context, for tests and screenshots.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Result.h"

struct SDL_Window;

namespace sl {

struct WindowOptions {
    std::string title = "Stuntlane";
    int width = 1280;  // window size, screen units (pixels unless the desktop scales)
    int height = 720;
    bool resizable = true;
    bool fullscreen = false; // borderless on the whole desktop
    bool vsync = true;
    bool hidden = false;     // tests: never shown
    int samples = 0;         // multisampling per pixel (0 = off)
};

class Window {
public:
    // Starts SDL's video part if needed and opens the window; the error quotes SDL.
    static Result<std::unique_ptr<Window>> open(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdlWindow() const { return window_; }
    glm::ivec2 size() const;         // screen units
    glm::ivec2 drawableSize() const; // pixels of the framebuffer
    void swap();

    bool fullscreen() const { return fullscreen_; }
    void setFullscreen(bool on);
    void toggleFullscreen() { setFullscreen(!fullscreen_); }
    void setVsync(bool on);

    bool isEs() const { return es_; }
    // "OpenGL 4.5 (Core Profile) Mesa 22.3.6 / llvmpipe" and the like, for the log.
    const std::string& description() const { return description_; }

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool es_ = false;
    std::string description_;
};

} // namespace sl
