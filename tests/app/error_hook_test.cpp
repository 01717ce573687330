/*
 * Checks what becomes of an error given to the error hook, through three traces: the captured
 * debug lines, the tip labels on the running scene and the stored last error. The last test lets a
 * timer throw inside the frame loop, where the back-end's handler passes the error to the hook.
 */
#include <gtest/gtest.h>

#include "app/error_hook.h"
#include "app/scene_switch.h"
#include "app/tips.h"
#include "data/settings_keys.h"
#include "app_fixture.h"
#include "host/engine/label.h"

namespace {

using apptest::AppHarness;

// Tips on the running scene that show `text`.
int tipsShowing(AppHarness& h, const std::string& text)
{
    // Before any scene runs there is nowhere for a tip to be, so the count is zero. Only labels
    // whose whole text matches are counted.
    auto scene = h.director().runningScene();
    if (!scene) {
        return 0;
    }
    return static_cast<int>(apptest::findNodes(*scene, [&](host::Node& n) {
                                auto* l = dynamic_cast<host::LabelTTF*>(&n);
                                return l != nullptr && l->getString() == text;
                            }).size());
}

TEST(ErrorHook, WithoutDebugItOnlyWritesTheDebugOutput)
{
    AppHarness h;
    h.startUp();
    // Drops what start-up wrote, so the whole list can be compared.
    h.clearLines();
    app::errorHook(h.app(), "something broke", "trace line");
    EXPECT_EQ(h.debugLines(),
              (std::vector<std::string>{std::string(40, '-'), "something broke", "trace line", std::string(40, '-')}));
    EXPECT_EQ(tipsShowing(h, "something broke"), 0);
    EXPECT_FALSE(h.app().settings().has(data::kLastScriptError.key));
}

TEST(ErrorHook, InDebugTheSameErrorShowsOnceUntilTheNextSwitch)
{
    apptest::HarnessOptions o;
    o.debug = 1;
    o.extraLayouts["Gui01"] = apptest::plainLayout();
    AppHarness h(o);
    h.startUp();
    app::errorHook(h.app(), "boom");
    app::errorHook(h.app(), "boom");
    EXPECT_EQ(tipsShowing(h, "boom"), 1);
    EXPECT_EQ(h.app().settings().getString(data::kLastScriptError.key), "boom");
    // Another error shows; the first stays remembered no more.
    app::errorHook(h.app(), "other");
    EXPECT_EQ(tipsShowing(h, "other"), 1);
    // The tip lives 15 s plus half of that.
    h.advance(22);
    // 15 + 7.5 gives 22.5 s: the tip is still there at 22 and gone at 23.
    EXPECT_EQ(tipsShowing(h, "other"), 1);
    h.advance(1);
    EXPECT_EQ(tipsShowing(h, "other"), 0);

    app::switchScene(h.app(), "homeScene");
    h.frames(2); // the new scene's first frame clears the stored error
    EXPECT_FALSE(h.app().settings().has(data::kLastScriptError.key));
    // The same text as before the switch shows again, since the stored error that held it back is
    // gone.
    app::errorHook(h.app(), "other");
    EXPECT_EQ(tipsShowing(h, "other"), 1);
}

TEST(ErrorHook, UnderErrorHookCatchesAndReports)
{
    AppHarness h;
    EXPECT_TRUE(app::underErrorHook(h.app(), [] {}));
    EXPECT_FALSE(app::underErrorHook(h.app(), [] { throw app::ScriptError("bad state"); }));
    EXPECT_EQ(h.countLines("bad state"), 1u);
}

} // namespace

TEST(ErrorHookFrameLoop, ATimerThatThrowsIsReportedAndTheGameGoesOn)
{
    apptest::AppHarness h;
    ASSERT_FALSE(h.startUp().failedModule);
    int later = 0;
    auto node = host::Node::create();
    h.director().runningScene()->addChild(node);
    node->scheduleOnce([](double) { throw app::ScriptError("timer blew up"); }, 0.05);
    node->schedule([&](double) { ++later; }, 0.1);
    h.advance(0.5);
    EXPECT_GE(h.countLines("timer blew up"), 1u);
    // About five calls fall due in 0.5 s at 0.1 s each; asking for three leaves room for frame
    // rounding.
    EXPECT_GE(later, 3); // the scheduler kept running after the throw
}
