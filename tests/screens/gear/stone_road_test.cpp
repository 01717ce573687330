// The seeded player opens the equipment screen from home, then the gem screen for the card at
// line-up position 3, inlays a gem, opens the recipes, composes one and all, and returns to the
// gem screen with the new counts; the dev server sees every request as the client built it.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app/win01b_data.h"
#include "data/win01b_data.h"
#include "host/engine/menu.h"
#include "host/engine/label.h"
#include "host/engine/node_path.h"
#include "host/engine/scroll_view.h"
#include "host/engine/table_view.h"
#include "screens/gear/equipment_screen.h"
#include "screens/gear/stone_common.h"
#include "screens/gear/stone_screens.h"
#include "screens/login/login_test_support.h"
#include "ui/ui_entries.h"
#include "ui/ui_services.h"

namespace gear {
namespace {

struct StoneRoad : logintest::LoginLoopbackTest {
    std::vector<std::string> bodies(const std::string& c, const std::string& m) const
    {
        std::vector<std::string> out;
        for (const auto& e : server.logEntries()) {
            if (e.c == c && e.m == m) {
                out.push_back(e.body);
            }
        }
        return out;
    }

    bool idle() const { return app->http().pending() == 0; }

    host::NodePtr running() const
    {
        auto scene = app->director().runningScene();
        return scene ? app::rootLayerOf(*scene) : nullptr;
    }

    long long loose(long long code) const { return stoneCommon::getStoneCount(app->state<app::Win01bData>(), code); }

    void tapMember(std::string_view name)
    {
        auto node = running() ? running()->getMember(std::string(name)) : nullptr;
        ASSERT_TRUE(node) << name;
        ASSERT_TRUE(driver->tapNode(*node)) << name << "\n" << dump();
    }

    // The card at position 3 is the third of the equipment screen's row; its gem button.
    void openGemScreen(std::size_t card = 2, long long level = 40, std::function<void()> beforeOpening = {})
    {
        startAtHome();
        ASSERT_TRUE(waitFor([this] { return idle(); })) << dump();
        backend->advance(1);
        // The gem gate opens above the seeded level.
        app->state<app::Win01bData>().playerInfo->level = level;
        if (beforeOpening) {
            beforeOpening();
        }
        ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector01_03")) << dump();
        ASSERT_TRUE(waitFor([this] { return sceneRunning("equipmentScene") && idle(); })) << dump();
        backend->frames(30);
        auto row = std::dynamic_pointer_cast<host::TableView>(running()->getChildByTag(kCardRowTag));
        ASSERT_TRUE(row);
        auto cell = row->cellAtIndex(card);
        ASSERT_TRUE(cell);
        ASSERT_TRUE(driver->tapNode(*cell));
        tapMember(kGemEntry);
        ASSERT_TRUE(waitFor([this] { return sceneRunning("StoneMainScene"); })) << dump();
        backend->frames(10);
    }

    const StoneMainScene& gems() const { return app->state<StoneMainScene>(); }

    // A slot summary's button on the gem screen, tapped as a player would.
    void tapSlot(int slot)
    {
        auto* button = host::childByTags(running().get(), {4, 20, slot});
        ASSERT_TRUE(button) << slot;
        ASSERT_TRUE(driver->tapNode(*button)) << slot << "\n" << dump();
        backend->frames(2);
    }

    // A gem of a recipe row (1 to 3) on the recipe screen, by its code.
    void tapRecipeGem(int row, long long code)
    {
        auto* list = dynamic_cast<host::TableView*>(host::childByTags(running().get(), {4, 2, 1000 + row}));
        ASSERT_TRUE(list) << row;
        host::NodePtr cell;
        for (const auto& [index, shown] : list->visibleCells()) {
            if (shown->getTag() == code) {
                cell = shown;
            }
        }
        ASSERT_TRUE(cell) << code;
        ASSERT_TRUE(driver->tapNode(*cell)) << code << "\n" << dump();
        backend->frames(2);
    }
};

TEST_F(StoneRoad, InlayThenComposeOneAndAllAndBackWithTheNewCounts)
{
    openGemScreen();
    ASSERT_EQ(bodies("Equip", "getInfo"), std::vector<std::string>{"c=Equip&m=getInfo&params={}&k=***"});
    EXPECT_EQ(gems().position, 3);
    EXPECT_EQ(gems().slot, 1);
    EXPECT_EQ(gems().socket, 1);
    // Slot "a" of this card opens one socket: the panel waits for a tap.
    EXPECT_FALSE(host::childByTags(running().get(), {6})->isVisible());

    // Slot "c" (tone 4) opens two: socket 1 is selected at once, in inlay mode for 7001.
    tapSlot(3);
    EXPECT_EQ(gems().slot, 3);
    EXPECT_EQ(gems().socket, 1);
    EXPECT_EQ(gems().panel.mode, PanelMode::Inlay);
    EXPECT_EQ(gems().panel.targetCode, 7001);
    EXPECT_EQ(gems().panel.face, kInlayFace);
    const long long before = loose(7001);
    tapMember(kInlayButton);
    ASSERT_TRUE(waitFor([this] { return idle() && !bodies("Stone", "wear").empty(); })) << dump();
    backend->frames(5);
    EXPECT_EQ(
        bodies("Stone", "wear"),
        std::vector<std::string>{"c=Stone&m=wear&params={position:3,equipType:3,stoneId:201,stonePosition:1}&k=***"});
    EXPECT_EQ(loose(7001), before - 1);
    // The same socket, now in level-up mode; the next gem is not held: the compose shortcut.
    EXPECT_EQ(gems().socket, 1);
    EXPECT_EQ(gems().panel.mode, PanelMode::LevelUp);
    EXPECT_EQ(gems().panel.targetCode, 7002);
    EXPECT_TRUE(gems().panel.shortcut);
    EXPECT_EQ(gems().panel.face, kLevelUpDisabledFace);

    ASSERT_TRUE(driver->tapHandler(kStoneScrollHandler)) << dump();
    ASSERT_TRUE(waitFor([this] { return sceneRunning("StoneRecipeScene"); })) << dump();
    backend->frames(10);
    EXPECT_EQ(app->state<StoneRecipeScene>().page, 1);
    EXPECT_EQ(app->state<StoneRecipeScene>().stoneSubTypeData[0], (std::vector<long long>{7002, 7003}));

    tapRecipeGem(1, 7002);
    ASSERT_TRUE(ui::runningScene(*app)->getChildByTag(kStonePopupTag));
    EXPECT_EQ(app->state<StoneMerge>().target, 7002);
    EXPECT_EQ(app->state<StoneMerge>().shortage, kShortNone);
    const long long six = loose(7001);
    ASSERT_EQ(six, 6);
    ASSERT_TRUE(driver->tapHandler(kMergeHandler)) << dump();
    ASSERT_TRUE(waitFor([this] { return idle() && !bodies("Stone", "compose").empty(); })) << dump();
    backend->frames(5);
    EXPECT_EQ(bodies("Stone", "compose"), std::vector<std::string>{"c=Stone&m=compose&params={code:7002}&k=***"});
    EXPECT_EQ(loose(7001), 3);
    EXPECT_EQ(loose(7002), 1);

    ASSERT_TRUE(driver->tapHandler(kAllMergeHandler)) << dump();
    ASSERT_TRUE(waitFor([this] { return idle() && !bodies("Stone", "ocCompose").empty(); })) << dump();
    backend->frames(5);
    EXPECT_EQ(bodies("Stone", "ocCompose"), std::vector<std::string>{"c=Stone&m=ocCompose&params={code:7002}&k=***"});
    EXPECT_EQ(loose(7001), 0);
    EXPECT_EQ(loose(7002), 2);
    // Out of material now: the tip, and nothing sent.
    EXPECT_EQ(app->state<StoneMerge>().shortage, kShortMaterials);
    ASSERT_TRUE(driver->tapHandler(kMergeHandler));
    backend->frames(5);
    EXPECT_EQ(bodies("Stone", "compose").size(), 1u);

    ASSERT_TRUE(driver->tapHandler(kMergeBackHandler));
    EXPECT_FALSE(ui::runningScene(*app)->getChildByTag(kStonePopupTag));
    ASSERT_TRUE(driver->tapHandler(kRecipeGoBackHandler)) << dump();
    ASSERT_TRUE(waitFor([this] { return sceneRunning("StoneMainScene"); })) << dump();
    backend->frames(10);
    EXPECT_EQ(gems().position, 3);
    EXPECT_EQ(gems().slot, 1);
    tapSlot(3);
    EXPECT_EQ(gems().panel.mode, PanelMode::LevelUp);
    EXPECT_TRUE(gems().panel.held);
    EXPECT_EQ(gems().panel.face, kLevelUpFace);
}

TEST_F(StoneRoad, RefusedRequestsChangeNothing)
{
    openGemScreen();
    // A socket the server finds closed: slot "a" of this card has one socket, not two.
    const auto before = app->state<app::Win01bData>().playerHoldStoneInfo;
    app::send(*app, StoneWear{.position = 3, .equipType = 1, .stoneId = 202, .stonePosition = 2});
    ASSERT_TRUE(waitFor([this] { return idle() && !bodies("Stone", "wear").empty(); })) << dump();
    backend->frames(5);
    EXPECT_EQ(app->state<app::Win01bData>().playerHoldStoneInfo, before);
    // A recipe the materials cannot cover: 7103 wants three 7102 and only one is held.
    app::send(*app, StoneCompose{7103});
    ASSERT_TRUE(waitFor([this] { return idle() && !bodies("Stone", "compose").empty(); })) << dump();
    backend->frames(5);
    EXPECT_EQ(app->state<app::Win01bData>().playerHoldStoneInfo, before);
    // Composing all of it fails the same way: not one can be made.
    app::send(*app, StoneOcCompose{7103});
    ASSERT_TRUE(waitFor([this] { return idle() && !bodies("Stone", "ocCompose").empty(); })) << dump();
    backend->frames(5);
    EXPECT_EQ(bodies("Stone", "ocCompose"), std::vector<std::string>{"c=Stone&m=ocCompose&params={code:7103}&k=***"});
    EXPECT_EQ(app->state<app::Win01bData>().playerHoldStoneInfo, before);
}

TEST_F(StoneRoad, TheChainStepsDownToAMaterialAndIsCutBackByItsFirstCell)
{
    openGemScreen();
    ASSERT_TRUE(driver->tapHandler(kStoneScrollHandler)) << dump();
    ASSERT_TRUE(waitFor([this] { return sceneRunning("StoneRecipeScene"); })) << dump();
    backend->frames(10);
    tapRecipeGem(1, 7003);
    const auto& m = app->state<StoneMerge>();
    ASSERT_EQ(m.stoneList, std::vector<long long>{7003});
    auto root = m.mergeLayer.lock();
    ASSERT_TRUE(root);
    // 7003 is made of 7002, itself made of 7001: its badge steps the chain down.
    auto* badge = host::childByTags(root.get(), {7, 1, 4, 7002});
    ASSERT_TRUE(badge) << dump();
    ASSERT_TRUE(driver->tapNode(*badge)) << dump();
    EXPECT_EQ(m.stoneList, (std::vector<long long>{7003, 7002}));
    EXPECT_EQ(m.target, 7002);
    auto* chain = dynamic_cast<host::TableView*>(host::childByTags(root.get(), {8, 1}));
    ASSERT_TRUE(chain);
    EXPECT_EQ(chain->numberOfCells(), 2u);
    // The first cell cuts the chain back to it; the last one does nothing.
    auto last = chain->cellAtIndex(1);
    ASSERT_TRUE(last);
    ASSERT_TRUE(driver->tapNode(*last));
    EXPECT_EQ(m.stoneList.size(), 2u);
    auto first = chain->cellAtIndex(0);
    ASSERT_TRUE(first);
    ASSERT_TRUE(driver->tapNode(*first));
    EXPECT_EQ(m.stoneList, std::vector<long long>{7003});
    EXPECT_EQ(m.target, 7003);
    EXPECT_EQ(chain->numberOfCells(), 1u);
    EXPECT_TRUE(bodies("Stone", "compose").empty());
}

TEST_F(StoneRoad, TheGemGuideShowsItsEntryStepAtLevelTwenty)
{
    long long guideStep = 1;
    std::vector<std::string> shown;
    openGemScreen(0, 20, [&] {
        app->entries().define<ui::HomeGuideStep>([&guideStep] { return &guideStep; });
        app->entries().define<ui::FreshGuider>([&shown](const std::string& guide, const std::string& step,
                                                        host::Node*) { shown.push_back(guide + " " + step); });
    });
    EXPECT_EQ(gems().position, 1);
    // The equipment screen's step first, then the gem screen's.
    ASSERT_FALSE(shown.empty()) << dump();
    EXPECT_EQ(shown.back(), "baoshi_yindao BSYD_03");
}

TEST_F(StoneRoad, TheGemGuideStaysHiddenAboveLevelTwenty)
{
    long long guideStep = 1;
    std::vector<std::string> shown;
    openGemScreen(0, 21, [&] {
        app->entries().define<ui::HomeGuideStep>([&guideStep] { return &guideStep; });
        app->entries().define<ui::FreshGuider>([&shown](const std::string& guide, const std::string& step,
                                                        host::Node*) { shown.push_back(guide + " " + step); });
    });
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "baoshi_yindao BSYD_03"), 0);
}

// Every summary socket stands at its 26 points whatever background it shows, and a gem's picture
// keeps inside its background, in the summaries and the panel alike.
TEST_F(StoneRoad, GemPicturesKeepInsideTheirSockets)
{
    openGemScreen();
    auto* summaries = host::childByTags(running().get(), {4, 3});
    ASSERT_TRUE(summaries) << dump();
    const auto shown = [](const host::Node& n) { return n.getContentSize().width * n.getScaleX(); };
    const auto pictureFits = [&shown](const host::Node& icon) {
        const auto picture = icon.getChildByTag(1);
        return !picture || shown(*picture) <= icon.getContentSize().width + 1e-9;
    };
    int gems = 0;
    for (int slot = 1; slot <= 6; ++slot) {
        auto summary = summaries->getChildByTag(slot);
        ASSERT_TRUE(summary) << slot;
        for (int socket = 1; socket <= 4; ++socket) {
            auto sprite = summary->getChildByTag(socket);
            ASSERT_TRUE(sprite) << slot << "/" << socket;
            EXPECT_DOUBLE_EQ(shown(*sprite), 26) << slot << "/" << socket;
            EXPECT_TRUE(pictureFits(*sprite)) << slot << "/" << socket;
            gems += sprite->getChildByTag(1) ? 1 : 0;
        }
    }
    EXPECT_GT(gems, 0) << "no inlaid gem on the screen";
    for (int tag : {21, 22}) {
        auto* icon = host::childByTags(running().get(), {6, tag});
        ASSERT_TRUE(icon) << tag;
        EXPECT_DOUBLE_EQ(shown(*icon), 30) << tag;
        EXPECT_TRUE(pictureFits(*icon)) << tag;
    }
}

TEST_F(StoneRoad, TheExplanationHasItsSpacesAroundTheTitles)
{
    openGemScreen();
    ASSERT_TRUE(driver->tapHandler(kStoneScrollHandler)) << dump();
    ASSERT_TRUE(waitFor([this] { return sceneRunning("StoneRecipeScene"); })) << dump();
    backend->frames(10);
    ASSERT_TRUE(driver->tapHandler(kAlertHandler)) << dump();
    auto alert = ui::runningScene(*app)->getChildByTag(kStonePopupTag);
    ASSERT_TRUE(alert);
    auto* view = dynamic_cast<host::ScrollView*>(host::childByTags(alert.get(), {1}));
    ASSERT_TRUE(view) << dump();
    auto* content = view->getContainer().get();
    ASSERT_TRUE(content);
    // Bottom up: body, title, body, title, body, title.
    const auto& labels = content->getChildren();
    ASSERT_EQ(labels.size(), 6u);
    EXPECT_DOUBLE_EQ(labels[0]->getPosition().y, 5);
    for (std::size_t i = 1; i < labels.size(); ++i) {
        const auto& below = *labels[i - 1];
        const double gap = labels[i]->getPosition().y - (below.getPosition().y + below.getContentSize().height * 0.5);
        // 5 points between a body and its title above it, 10 above a title.
        EXPECT_DOUBLE_EQ(gap, i % 2 == 1 ? 5 : 10) << i;
    }
    const auto& top = *labels.back();
    EXPECT_DOUBLE_EQ(content->getContentSize().height, top.getPosition().y + top.getContentSize().height * 0.5 + 10);
    ASSERT_TRUE(driver->tapHandler(kAlertCloseHandler));
    EXPECT_FALSE(ui::runningScene(*app)->getChildByTag(kStonePopupTag));
}

// The explanation scrolls vertically above the pop-up's own touches, opens at its top, and has bold
// titles and bodies in their quality colours; a second tap on its button opens nothing more.
TEST_F(StoneRoad, TheExplanationScrollsFromItsTopInBoldQualityColours)
{
    openGemScreen();
    ASSERT_TRUE(driver->tapHandler(kStoneScrollHandler)) << dump();
    ASSERT_TRUE(waitFor([this] { return sceneRunning("StoneRecipeScene"); })) << dump();
    backend->frames(10);
    ASSERT_TRUE(driver->tapHandler(kAlertHandler)) << dump();
    auto alert = ui::runningScene(*app)->getChildByTag(kStonePopupTag);
    ASSERT_TRUE(alert);
    auto* view = dynamic_cast<host::ScrollView*>(host::childByTags(alert.get(), {1}));
    ASSERT_TRUE(view) << dump();
    EXPECT_EQ(view->getDirection(), host::ScrollDirection::Vertical);
    EXPECT_EQ(view->touchPriority(), -131);
    EXPECT_DOUBLE_EQ(view->getViewSize().width, 250);
    const host::Size container = view->getContainerSize();
    EXPECT_DOUBLE_EQ(container.width, 250);
    // At the top: the container's top edge is the view's top edge.
    EXPECT_DOUBLE_EQ(view->getContentOffset().y + container.height, view->getViewSize().height);
    const auto& labels = view->getContainer()->getChildren();
    ASSERT_EQ(labels.size(), 6u);
    const auto titleColour = data::qualityColor(3);
    const auto bodyColour = data::qualityColor(4);
    ASSERT_TRUE(titleColour && bodyColour);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        auto* label = dynamic_cast<host::LabelTTF*>(labels[i].get());
        ASSERT_TRUE(label) << i;
        const bool title = i % 2 == 1;
        // Read from the top the texts run 7 to 12; built from the bottom, label 0 is text 12.
        EXPECT_EQ(label->getString(), ui::texts(*app).textOrEmpty("stoneRecipe", 12 - i)) << i;
        EXPECT_EQ(label->getFontName(), "Helvetica-Bold") << i;
        EXPECT_DOUBLE_EQ(label->getFontSize(), title ? 32 : 24) << i;
        EXPECT_DOUBLE_EQ(label->getScale(), 0.5) << i;
        EXPECT_EQ(label->getColor(), title ? *titleColour : *bodyColour) << i;
    }
    // A tag-417 pop-up is open: the button does nothing.
    ASSERT_TRUE(driver->tapHandler(kAlertHandler));
    EXPECT_EQ(ui::runningScene(*app)->getChildByTag(kStonePopupTag), alert);
    ASSERT_TRUE(driver->tapHandler(kAlertCloseHandler));
    EXPECT_FALSE(ui::runningScene(*app)->getChildByTag(kStonePopupTag));
}

} // namespace
} // namespace gear
