#pragma once
// A hidden window with a GL context under SDL's offscreen driver, and a renderer in it. Tests that need GL
// skip (with the reason) where no context can be had.
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "engine/window/Window.h"

namespace sl::test {

class GlTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 160, kHeight = 120;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowOptions o;
        o.width = kWidth;
        o.height = kHeight;
        o.hidden = true;
        o.vsync = false;
        auto w = Window::open(o);
        if (!w)
            GTEST_SKIP() << "no GL context here: " << w.error();
        window_ = std::move(*w);
        renderer_ = std::make_unique<Renderer>();
        auto r = renderer_->init();
        ASSERT_TRUE(r.ok()) << r.error();
        size_ = window_->drawableSize();
    }
    void TearDown() override {
        renderer_.reset();
        window_.reset();
    }

    Renderer& renderer() { return *renderer_; }
    glm::ivec2 size() const { return size_; }

    // RGB of the pixel at (x, y) counted from the top-left, from a read-back frame.
    glm::ivec3 pixel(const std::vector<uint8_t>& rgb, int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * size_.x + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    glm::ivec3 readPixel(int x, int y) {
        renderer_->readPixels(frame_);
        return pixel(frame_, x, y);
    }

    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    glm::ivec2 size_{0};
    std::vector<uint8_t> frame_;
};

} // namespace sl::test
