/*
 * Opens an SDL window with an OpenGL context and handles its size, swap interval and full screen.
 * Opening sets the GL attributes, creates the window, then tries a desktop 3.3 core context and
 * falls back to OpenGL ES 3.0. The object owns both handles once they are stored, and the
 * destructor gives them back, context first. The other methods need the window handle that a
 * successful open leaves.
 */
#include "engine/window/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/core/Log.h"

namespace sl {

namespace {

SDL_GLContext tryContext(SDL_Window* window, bool es) {
    // Each attempt sets the profile and both version numbers anew, so the ES request keeps nothing
    // of the desktop one.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    return SDL_GL_CreateContext(window);
}

} // namespace

Result<std::unique_ptr<Window>> Window::open(const WindowOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return makeError(std::string("the video system does not start: ") + SDL_GetError());
    // SDL picks the window's pixel format from these attributes, so they are set before
    // SDL_CreateWindow. The reset drops what an earlier window asked for, such as multisampling,
    // which is set below only for samples above 0.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    if (options.samples > 0) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, options.samples);
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    if (options.hidden)
        flags |= SDL_WINDOW_HIDDEN;
    if (options.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    std::unique_ptr<Window> w(new Window());
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  options.width, options.height, flags);
    if (!w->window_) {
        const std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return makeError("the window does not open (" + std::string(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "no video driver") + "): " + error);
    }
    w->fullscreen_ = options.fullscreen;
    SDL_GLContext context = tryContext(w->window_, false);
    if (!context) {
        // SDL keeps only the latest error, so the desktop reason is copied before the second
        // attempt can replace it.
        const std::string desktopError = SDL_GetError();
        context = tryContext(w->window_, true);
        if (!context) {
            const std::string error = "no OpenGL 3.3 core (" + desktopError + ") nor OpenGL ES 3.0 (" + SDL_GetError() + ") context";
            return makeError(error);
        }
        w->es_ = true;
    }
    w->context_ = context;
    SDL_GL_MakeCurrent(w->window_, context);
    w->setVsync(options.vsync);
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // An ES version string already begins with "OpenGL ES", so only the desktop one gets the
    // prefix; a null string shows as "?".
    w->description_ = std::string(w->es_ ? "" : "OpenGL ") + (version ? version : "?") + " / " + (renderer ? renderer : "?");
    SL_LOG_INFO("render", "window " << options.width << "x" << options.height << " on "
                                     << SDL_GetCurrentVideoDriver() << ", " << w->description_);
    return w;
}

Window::~Window() {
    if (context_)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_)
        SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    // Pixels, which on a high-DPI display can outnumber the units of size(): an 800x600 window may
    // draw 1600x1200.
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

void Window::swap() { SDL_GL_SwapWindow(window_); }

void Window::setFullscreen(bool on) {
    // The flag follows only a change SDL accepted, so after a failure it keeps its earlier value.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        fullscreen_ = on;
    else
        SL_LOG_WARN("render", "fullscreen cannot be " << (on ? "entered" : "left") << ": " << SDL_GetError());
}

void Window::setVsync(bool on) {
    if (!on) {
        SDL_GL_SetSwapInterval(0);
        return;
    }
    // Adaptive vsync where there is one (a late frame tears instead of waiting a whole refresh), else plain.
    if (SDL_GL_SetSwapInterval(-1) != 0)
        SDL_GL_SetSwapInterval(1);
}

} // namespace sl
