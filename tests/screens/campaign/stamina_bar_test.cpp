// The stamina bar's figure and text, and its wiring on a layer.

#include "screens/campaign/stamina_bar.h"

#include <gtest/gtest.h>

#include "app/app_fixture.h"
#include "app/win01b_data.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/progress_timer.h"
#include "host/engine/sprite.h"

namespace app {
namespace {

TEST(StaminaBar, PercentIsCappedAndAZeroCapShowsFull)
{
    struct Case {
        long long power, powerMax;
        double percent;
    };
    // Power over the cap is held at 100 (130/120 would be about 108.3) and 30/120 gives 25. A zero
    // cap must give 100 for power 0 and 5 alike, where a plain division has no usable result.
    const Case cases[] = {{130, 120, 100}, {0, 120, 0}, {30, 120, 25}, {0, 0, 100}, {5, 0, 100}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(staminaPercent(c.power, c.powerMax), c.percent) << c.power << "/" << c.powerMax;
    }
    // The text is not capped as the percentage is: the surplus stays readable.
    EXPECT_EQ(staminaText(130, 120), "130/120");
}

// Puts the image and label in a running scene but leaves the call to initPowerNode to each test,
// as one of them needs the layer unwired.
class StaminaBarOnLayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // setPower dereferences playerInfo, so it must hold a value before a test starts.
        harness.app().state<Win01bData>().playerInfo = data::PlayerInfo{};
        layer = host::Layer::create();
        auto top = host::Node::create();
        image = host::Sprite::create();
        image->setContentSize({70, 5});
        image->setPosition(40, 10);
        top->addChild(image);
        label = host::LabelTTF::create("", "", 10);
        top->addChild(label);
        layer->addChild(top);
        // Both nodes hang under top, yet are registered on the layer, because initPowerNode and
        // refreshPowerNode are handed only the app and the layer.
        layer->setMember(std::string(kPowerBar), image);
        layer->setMember(std::string(kPowerLabel), label);
        auto scene = host::Scene::create();
        scene->addChild(layer);
        harness.director().runWithScene(scene);
        harness.frames(1);
    }
    void setPower(long long power, long long powerMax)
    {
        auto& info = *harness.app().state<Win01bData>().playerInfo;
        info.power = power;
        info.powerMax = powerMax;
    }
    // Searches the image's siblings, as the timer is expected under the same parent. Gives null
    // when no child there has the tag.
    host::ProgressTimer* timer()
    {
        return dynamic_cast<host::ProgressTimer*>(image->getParent()->getChildByTag(kPowerTimerTag).get());
    }

    apptest::AppHarness harness;
    std::shared_ptr<host::Layer> layer;
    host::SpritePtr image;
    std::shared_ptr<host::LabelTTF> label;
};

TEST_F(StaminaBarOnLayer, TheBarReplacesTheImageAndRunsToTheNewFigure)
{
    setPower(130, 120);
    initPowerNode(harness.app(), *layer);
    ASSERT_NE(timer(), nullptr);
    EXPECT_FALSE(image->isVisible());
    EXPECT_DOUBLE_EQ(timer()->getPercentage(), 100);
    EXPECT_EQ(timer()->getPosition(), image->getPosition());
    EXPECT_EQ(label->getString(), "130/120");
    setPower(30, 120);
    refreshPowerNode(harness.app(), *layer);
    EXPECT_EQ(label->getString(), "30/120");
    // The text has already changed, while the bar needs time to run from 100 down to 30/120 = 25.
    harness.advance(0.6);
    EXPECT_DOUBLE_EQ(timer()->getPercentage(), 25);
}

TEST_F(StaminaBarOnLayer, ARefreshOnALayerNotWiredDoesNothing)
{
    setPower(10, 60);
    label->setString("unchanged");
    refreshPowerNode(harness.app(), *layer);
    EXPECT_EQ(label->getString(), "unchanged");
    EXPECT_EQ(timer(), nullptr);
}

} // namespace
} // namespace app
