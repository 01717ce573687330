#pragma once
// Helpers for the SDL back-end tests: stand-in SDL drivers (no display, no sound card), a scratch
// folder, a back-end over a hidden dummy window, and pixels read back from a written PNG.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "host/backend/sdl/sdl_backend.h"
#include "support/temp_dir.h"
#include "host/engine/director.h"
#include "source_dir.h"

namespace sdl_test {

// Must run before SDL starts a subsystem.
inline void useStandInDrivers()
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

using TempDir = testsupport::TempDir;

// A PNG read back, pixel by pixel.
class Picture {
public:
    explicit Picture(const std::filesystem::path& png)
    {
        if (SDL_Surface* raw = IMG_Load(png.c_str())) {
            surface_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~Picture()
    {
        if (surface_ != nullptr) {
            SDL_FreeSurface(surface_);
        }
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool loaded() const { return surface_ != nullptr; }
    int width() const { return surface_ != nullptr ? surface_->w : 0; }
    int height() const { return surface_ != nullptr ? surface_->h : 0; }

    host::Color4B at(int x, int y) const
    {
        if (surface_ == nullptr || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) {
            return {0, 0, 0, 0};
        }
        const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
        const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
        return {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p),
                static_cast<std::uint8_t>(p >> 24)};
    }
    host::Color4B at(host::Vec2 p) const { return at(static_cast<int>(p.x), static_cast<int>(p.y)); }

    // Pixels of the box (x0,y0)-(x1,y1) whose colour differs from `background` by more than `slack`.
    int countDiffering(int x0, int y0, int x1, int y1, host::Color4B background, int slack = 40) const
    {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const host::Color4B c = at(x, y);
                if (std::abs(c.r - background.r) + std::abs(c.g - background.g) + std::abs(c.b - background.b) >
                    slack) {
                    ++n;
                }
            }
        }
        return n;
    }

private:
    SDL_Surface* surface_ = nullptr;
};

// Colours agree within a few steps (blending rounds differently between renderers).
inline ::testing::AssertionResult near(host::Color4B actual, host::Color4B expected, int slack = 3)
{
    if (std::abs(actual.r - expected.r) <= slack && std::abs(actual.g - expected.g) <= slack &&
        std::abs(actual.b - expected.b) <= slack) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "colour (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b)
                                         << ") is not near (" << int(expected.r) << "," << int(expected.g) << ","
                                         << int(expected.b) << ")";
}

// Compares the screenshot `shot` with its reference tests/host/backend/sdl/screenshots/`name`.png:
// fewer than `slackPixels` may differ by more than rounding. BALL_UPDATE_SCREENSHOTS=1 writes the
// reference anew (look at it before committing); a mismatch leaves the shot in the working folder.
inline void expectLikeReference(const std::string& name, const std::filesystem::path& shot, int slackPixels = 20)
{
    const std::filesystem::path reference =
        std::filesystem::path(BALL_SOURCE_DIR) / "tests" / "host" / "backend" / "sdl" / "screenshots" / (name + ".png");
    if (std::getenv("BALL_UPDATE_SCREENSHOTS") != nullptr) {
        std::filesystem::create_directories(reference.parent_path());
        std::filesystem::copy_file(shot, reference, std::filesystem::copy_options::overwrite_existing);
        return;
    }
    const Picture got(shot), want(reference);
    ASSERT_TRUE(got.loaded());
    ASSERT_TRUE(want.loaded()) << reference << " is missing: run with BALL_UPDATE_SCREENSHOTS=1";
    ASSERT_EQ(got.width(), want.width());
    ASSERT_EQ(got.height(), want.height());
    int differing = 0;
    for (int y = 0; y < got.height(); ++y) {
        for (int x = 0; x < got.width(); ++x) {
            const host::Color4B p = got.at(x, y), q = want.at(x, y);
            differing += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 48;
        }
    }
    if (differing >= slackPixels) {
        const auto kept = std::filesystem::current_path() / (name + ".png");
        std::filesystem::copy_file(shot, kept, std::filesystem::copy_options::overwrite_existing);
        ADD_FAILURE() << differing << " pixels of " << kept << " differ from " << reference;
    }
}

// Writes a picture of `w` x `h` pixels, every pixel from `colourAt(x, y)`.
template <class F>
bool writePng(const std::filesystem::path& file, int w, int h, F colourAt)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s == nullptr) {
        return false;
    }
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            const host::Color4B c = colourAt(x, y);
            row[x] = (std::uint32_t{c.a} << 24) | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
        }
    }
    std::filesystem::create_directories(file.parent_path());
    const bool ok = IMG_SavePNG(s, file.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

// A director laid out in 320 x 480 design units on a frame of another size, and an SDL back-end
// over a hidden dummy window (or offscreen) with the software renderer on fixed steps.
class SdlFixture : public ::testing::Test {
protected:
    void SetUp() override { useStandInDrivers(); }

    void openBackend(host::Size frame, double scale = 1.0, bool offscreen = false,
                     host::ResolutionPolicy policy = host::ResolutionPolicy::ExactFit)
    {
        director.setDesignResolutionSize({320, 480}, policy);
        host::SdlOptions o;
        o.frameSize = frame;
        o.scale = scale;
        o.software = true;
        o.hidden = true;
        o.offscreen = offscreen;
        o.fixedStep = true;
        o.resourceRoot = dir.path();
        const auto failed = backend.open(o);
        ASSERT_FALSE(failed.has_value()) << *failed;
        scene = host::Scene::create();
        director.runWithScene(scene);
        backend.frame();
    }

    // Draws the scene and reads it back.
    std::unique_ptr<Picture> shoot(const std::string& name = "shot.png")
    {
        const auto file = dir.path() / name;
        const auto failed = backend.saveScreenshot(file);
        EXPECT_FALSE(failed.has_value()) << *failed;
        return std::make_unique<Picture>(file);
    }

    // Design units to window pixels, worked out here rather than asked of the back-end: the frame
    // is the window (scaled), y runs down.
    host::Vec2 windowPoint(host::Vec2 design, double scale = 1.0) const
    {
        const host::Vec2 f = director.designToFrame().apply(design);
        return {f.x * scale, (director.getFrameSize().height - f.y) * scale};
    }

    TempDir dir;
    host::Director director;
    host::SdlBackend backend{director};
    host::ScenePtr scene;
};

} // namespace sdl_test
