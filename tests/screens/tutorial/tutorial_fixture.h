/*
 * Sets up the application and stage that the tutorial tests share, then offers short helpers to
 * drive them. The constructor runs before each test body, and every test begins one frame after
 * the scene was put up. Helpers that show a guide, add a layer or tap also run one frame, so a
 * test can check the outcome straight after the call.
 */
#pragma once
// A fresh headless application per test with the guide engine's module run, a player with user id
// 10086 and a plain scene running; taps go through the real touch dispatch.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "app/app_fixture.h"
#include "app/win01b_data.h"
#include "host/backend/headless/test_driver.h"
#include "host/engine/layer.h"
#include "screens/tutorial/fresh_guider.h"
#include "screens/tutorial/guide_mask.h"

namespace tutorialtest {

inline constexpr long long kUserId = 10086;

class TutorialTest : public ::testing::Test {
protected:
    explicit TutorialTest(std::map<std::string, nlohmann::json> extraLayouts = {})
        : harness(options(std::move(extraLayouts))), driver(harness.backend())
    {
        // ADD_FAILURE records the failure without returning, which a constructor needs because the
        // ASSERT macros cannot be used in one.
        if (harness.startUp().failedModule) {
            ADD_FAILURE() << "start-up failed";
        }
        harness.app().modules().exec("freshGuider");
        setPlayer(kUserId);
        scene = host::Scene::create();
        scene->setName("testScene");
        harness.director().replaceScene(scene);
        harness.frames(1);
    }

    app::App& app() { return harness.app(); }
    tutorial::FreshGuiderState& guider() { return app().state<tutorial::FreshGuiderState>(); }

    void setPlayer(long long userId, long long level = 1)
    {
        data::PlayerInfo p;
        p.userId = userId;
        p.level = level;
        // Replaces the whole record, so fields other than the id and level go back to their
        // defaults.
        app().state<app::Win01bData>().playerInfo = p;
    }

    std::optional<bool> show(const std::optional<std::string>& step, const std::optional<std::string>& guide,
                             host::Node* on = nullptr)
    {
        auto answer = tutorial::freshGuider(app(), step, on, guide);
        harness.frames(1);
        return answer;
    }

    // Asks the director's running scene, while maskCount looks at the direct children of `scene`;
    // the two part if a test replaces the scene.
    std::shared_ptr<tutorial::GuideMask> mask() { return tutorial::guideMaskOf(*harness.director().runningScene()); }
    int maskCount() const
    {
        int n = 0;
        for (const auto& c : scene->getChildren()) {
            n += c->getTag() == tutorial::kGuideMaskTag ? 1 : 0;
        }
        return n;
    }

    // Counts the touch begins that reach the scene below the mask.
    std::shared_ptr<int> touchesBelow()
    {
        // Shared between the layer's callback and the test, so the count stays valid whichever is
        // released first.
        auto counter = std::make_shared<int>(0);
        auto under = host::Layer::create();
        under->enableTouch(0, false, [counter](host::Layer::TouchEvent e, const host::Touch&) {
            *counter += e == host::Layer::TouchEvent::Began ? 1 : 0;
            return true;
        });
        scene->addChild(under, -1);
        harness.frames(1);
        return counter;
    }

    void tap(host::Vec2 at)
    {
        driver.tapAt(at);
        harness.frames(1);
    }

    bool flag(const std::string& step) { return tutorial::checkFreshGuider(app(), step); }

    static apptest::HarnessOptions options(std::map<std::string, nlohmann::json> extra)
    {
        apptest::HarnessOptions o;
        o.extraLayouts = std::move(extra);
        o.debug = 1;
        return o;
    }

    // Must stay ahead of driver, which is built from this harness's backend; members are
    // initialised in declaration order.
    apptest::AppHarness harness;
    host::TestDriver driver;
    host::ScenePtr scene;
};

} // namespace tutorialtest
