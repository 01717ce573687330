// The mouse in the window reaches the battle: a press, a drag and a release through the SDL
// back-end's events aim and fire the ball whose turn it is.

#include <SDL.h>

#include "battle_run_test_support.h"
#include "host/backend/sdl/sdl_test_support.h"

namespace combat::test {
namespace {

class MouseAimTest : public BattleRunFixture {
protected:
    void SetUp() override
    {
        sdl_test::useStandInDrivers();
        BattleRunFixture::SetUp();
    }

    void mouse(host::SdlBackend& backend, Uint32 type, host::Vec2 window)
    {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = SDL_GetWindowID(backend.window());
            e.motion.x = static_cast<Sint32>(window.x);
            e.motion.y = static_cast<Sint32>(window.y);
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.windowID = SDL_GetWindowID(backend.window());
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = static_cast<Sint32>(window.x);
            e.button.y = static_cast<Sint32>(window.y);
        }
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
};

TEST_F(MouseAimTest, ADragAndReleaseOfTheMouseFiresTheBall)
{
    host::SdlBackend backend(director);
    host::SdlOptions options;
    options.frameSize = {640, 960};
    options.software = true;
    options.hidden = true;
    options.fixedStep = true;
    const auto failed = backend.open(options);
    ASSERT_FALSE(failed.has_value()) << *failed;
    director.setDesignResolutionSize({640, 960}, host::ResolutionPolicy::ExactFit);
    ASSERT_TRUE(begin(200101, lineup({4004001})));
    ASSERT_TRUE(runUntil([this] { return inState(1); }));

    // A press in the middle of the window, a drag 120 pixels down: the ball goes up.
    mouse(backend, SDL_MOUSEBUTTONDOWN, {320, 480});
    backend.frame();
    mouse(backend, SDL_MOUSEMOTION, {320, 540});
    backend.frame();
    mouse(backend, SDL_MOUSEMOTION, {320, 600});
    backend.frame();
    EXPECT_TRUE(proc().arrowNode && proc().arrowNode->isVisible()); // aiming
    mouse(backend, SDL_MOUSEBUTTONUP, {320, 600});
    backend.frame();
    EXPECT_TRUE(inState(2)) << "state " << rec().combatState;
    const auto v = rec().tempPhySpace->velocity(rec().unit(2)->body);
    ASSERT_TRUE(v.ok());
    EXPECT_GT(v->y, 0); // upward in the field
    backend.close();
}

} // namespace
} // namespace combat::test
