#pragma once
// The checks every screenshot test makes of a picture drawn offscreen by the SDL software renderer:
// no picture on it is a placeholder box, its pixels are not the placeholder style, and it matches
// its reference in tests/app/screenshots (within a little slack for rounding).
// BALL_UPDATE_SCREENSHOTS=1 writes the references anew; look at them before committing.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "host/backend/sdl/placeholder_style.h"
#include "host/backend/sdl/sdl_backend.h"
#include "host/backend/sdl/sdl_test_support.h"
#include "host/engine/texture.h"
#include "source_dir.h"

namespace screenshot_test {

inline const std::filesystem::path kReferences =
    std::filesystem::path(BALL_SOURCE_DIR) / "tests" / "app" / "screenshots";

// Pixels whose colour is within a few steps of `c`.
inline int countNear(const sdl_test::Picture& p, host::Color3B c)
{
    int n = 0;
    for (int y = 0; y < p.height(); ++y) {
        for (int x = 0; x < p.width(); ++x) {
            const host::Color4B q = p.at(x, y);
            n += std::abs(q.r - c.r) <= 3 && std::abs(q.g - c.g) <= 3 && std::abs(q.b - c.b) <= 3;
        }
    }
    return n;
}

inline int countColours(const sdl_test::Picture& p)
{
    std::set<std::uint32_t> seen;
    for (int y = 0; y < p.height(); ++y) {
        for (int x = 0; x < p.width(); ++x) {
            const host::Color4B q = p.at(x, y);
            seen.insert((std::uint32_t{q.r} << 16) | (std::uint32_t{q.g} << 8) | q.b);
        }
    }
    return static_cast<int>(seen.size());
}

// Pixels that differ from the reference's by more than rounding would.
inline int countDiffering(const sdl_test::Picture& a, const sdl_test::Picture& b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const host::Color4B p = a.at(x, y), q = b.at(x, y);
            n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 48;
        }
    }
    return n;
}

// Draws the director's running scene once offscreen with the software renderer into `shot`
// (under BALL_SCREENSHOT_DIR) and returns its path.
inline std::filesystem::path saveOffscreen(host::Director& director, host::Size frame,
                                           const std::filesystem::path& resDir, const std::string& name)
{
    host::SdlBackend backend(director);
    EXPECT_FALSE(
        backend
            .open({.frameSize = frame, .software = true, .offscreen = true, .fixedStep = true, .resourceRoot = resDir})
            .has_value());
    const std::filesystem::path shot = std::filesystem::path(BALL_SCREENSHOT_DIR) / (name + ".png");
    std::filesystem::create_directories(shot.parent_path());
    EXPECT_FALSE(backend.saveScreenshot(shot).has_value());
    backend.close();
    return shot;
}

// Checks the screenshot `shot` of `name`, drawn with the pictures `textures` holds, and compares it
// with its reference (or writes the reference when asked to).
inline void checkScreenshot(const std::string& name, const std::filesystem::path& shot,
                            const host::TextureCache& textures)
{
    // Every picture the screen asked for exists, or stands in for data-named art.
    std::set<std::string> stems;
    for (const auto& key : textures.cachedKeys()) {
        auto t = textures.textureForKey(key);
        EXPECT_FALSE(t->isPlaceholder() && t->substitute().empty())
            << name << " draws \"" << key << "\" as a placeholder box: add it to res/pictures/manifest.json";
        stems.insert(t->shortName());
    }

    const sdl_test::Picture picture(shot);
    ASSERT_TRUE(picture.loaded());
    const int pixels = picture.width() * picture.height();
    // Not the placeholder style: no sizeable patch of any box colour, and shading everywhere.
    for (const auto& stem : stems) {
        EXPECT_LT(countNear(picture, host::placeholderBaseColor(stem)), pixels / 300)
            << name << ": a patch in the placeholder colour of " << stem;
    }
    EXPECT_GT(countColours(picture), 5000) << name << " looks flat: " << shot;

    const std::filesystem::path reference = kReferences / shot.filename();
    if (std::getenv("BALL_UPDATE_SCREENSHOTS") != nullptr) {
        std::filesystem::create_directories(kReferences);
        std::filesystem::copy_file(shot, reference, std::filesystem::copy_options::overwrite_existing);
        return;
    }
    const sdl_test::Picture expected(reference);
    ASSERT_TRUE(expected.loaded()) << reference << " is missing: run with BALL_UPDATE_SCREENSHOTS=1 and look at "
                                   << shot;
    ASSERT_EQ(picture.width(), expected.width());
    ASSERT_EQ(picture.height(), expected.height());
    EXPECT_LT(countDiffering(picture, expected), pixels / 100)
        << shot << " no longer looks like " << reference
        << " (if the change is meant, run with BALL_UPDATE_SCREENSHOTS=1 and look at both)";
}

} // namespace screenshot_test
