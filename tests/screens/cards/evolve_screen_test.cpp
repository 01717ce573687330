// The evolution screen on the headless clock with a scripted server: after an evolution whose new
// form has a further step the screen fills again for the card the reply names, whoever else holds
// that form; a tag other than the two buttons' still gives the no-further-step tip.

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "app/app_fixture.h"
#include "app/data_modules.h"
#include "app/entry_points.h"
#include "app/open_screen.h"
#include "app/player_store_app.h"
#include "app/session.h"
#include "app/startup_entries.h"
#include "app/win01b_data.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "screens/cards/evolve_screen.h"
#include "source_dir.h"

namespace {

class EvolveScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(h.startUp().failedModule);
        h.app().entries().define<app::EnterGameScene>([] {});
        auto& repo = h.app().state<app::RepositoryState>().repository;
        ASSERT_FALSE(repo.load());
        h.runUntil([&repo] { return repo.loadFinished(); }, 500);
        ASSERT_TRUE(h.runUntil([this] { return h.app().state<app::ModuleLoader>().ended; }, 600));
        for (const char* module : {"httpPost", "connection", "Error", "win02a"}) {
            h.app().modules().exec(module);
        }
        auto& session = h.app().state<app::Session>();
        session.otherSeverIp = "game.test:1";
        session.playerKey = "KEY";
        std::ifstream in(std::string(BALL_SOURCE_DIR) + "/res/devserver/game/Player.getInfo.json");
        ASSERT_FALSE(app::updateDataCache(h.app(), nlohmann::json::parse(in)["result"]));
        auto& store = h.app().state<app::Win01bData>();
        ASSERT_TRUE(store.playerInfo);
        store.playerInfo->money = 50000;
        // Cards 1 and 6 stand in the form the evolution below ends in.
        ASSERT_EQ(store.playerHoldCardInfo.at(1).cardCode, 4004001);
        data::HeldCard other = store.playerHoldCardInfo.at(1);
        other.id = 6;
        other.lvl = 15;
        store.playerHoldCardInfo[6] = other;
    }

    void openEvolution(long long uid)
    {
        app::openScreen(h.app(), cards::kEvolveScene, {.uid = uid});
        h.advance(1.2);
        ASSERT_EQ(h.director().runningScene()->getName(), cards::kEvolveKey);
    }
    std::string label(std::string_view name)
    {
        auto* root = cards::evolveRoot(h.app());
        auto* l = root ? dynamic_cast<host::LabelTTF*>(root->getMember(std::string(name)).get()) : nullptr;
        return l ? l->getString() : std::string("<none>");
    }
    bool shows(const std::string& text)
    {
        bool found = false;
        host::forEachDescendant(*h.director().runningScene(), [&](host::Node& n) {
            if (auto* l = dynamic_cast<host::LabelTTF*>(&n); l != nullptr && l->isVisibleInTree()) {
                found = found || l->getString().find(text) != std::string::npos;
            }
        });
        return found;
    }
    bool answer(int code, nlohmann::json result)
    {
        h.frames(2);
        return h.http().answer(code, nlohmann::json{{"errorCode", 0}, {"result", std::move(result)}}.dump());
    }

    apptest::AppHarness h;
};

TEST_F(EvolveScreen, AfterAStepWithAFurtherOneTheScreenShowsTheCardTheReplyNames)
{
    openEvolution(2);
    const auto& d = h.app().state<cards::Gui15Data>();
    ASSERT_TRUE(d.targetCard);
    EXPECT_EQ(d.targetCard->Id, 4004101);
    cards::evolveAction(h.app(), 1, nullptr);
    // The sample's routes end after one step, so the reply gives card 2 a form with a further one,
    // the form cards 1 and 6 hold too.
    const nlohmann::json card = {{"id", 2},   {"cardCode", 4004001}, {"lvl", 9},
                                 {"hp", 820}, {"attack", 160},       {"speed", 105}};
    ASSERT_TRUE(answer(11001, {{"cardEvolveInfo", 2}, {"playerCardAddInfo", {card}}}));
    h.advance(3.0); // the "promotion" timeline
    EXPECT_EQ(d.cardEvolveInfo, 2);
    ASSERT_TRUE(d.targetCard);
    EXPECT_EQ(d.targetCard->UID, 2);
    EXPECT_EQ(d.targetCard->Id, 4004001);
    EXPECT_EQ(d.targetCard->Level, 9) << "card 2's level, not that of card 1 or 6";
    EXPECT_EQ(h.director().runningScene()->getChildByTag(1501), nullptr) << "no final-form pop-up";
    // Filled again for the next step: 4004001 against 4004002, its cost, its items.
    EXPECT_EQ(label(cards::kCurName), "炎之剑豪");
    EXPECT_EQ(label(cards::kHpNum), "820");
    EXPECT_EQ(label(cards::kCostGold), "3000");
    EXPECT_EQ(label(cards::kSlotNeed[1]), "/1");
    auto* root = cards::evolveRoot(h.app());
    ASSERT_NE(root, nullptr);
    auto* button = dynamic_cast<host::MenuItem*>(root->getMember(std::string(cards::kEvolveButton)).get());
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    // Its next step is a breakthrough: the evolution button says so, and sends nothing.
    h.advance(1.0);
    cards::evolveAction(h.app(), 1, nullptr);
    h.advance(0.2);
    EXPECT_TRUE(shows("该伙伴需要突破，而不是进化"));
    EXPECT_TRUE(h.http().waitingCodes().empty());
}

TEST_F(EvolveScreen, AnotherTagGivesOnlyTheNoFurtherStepTip)
{
    // Card 2 has a next form: nothing at all; after its last step, the tip.
    openEvolution(2);
    cards::evolveAction(h.app(), 3, nullptr);
    h.advance(0.2);
    EXPECT_FALSE(shows("该伙伴已无法继续进化"));
    EXPECT_TRUE(h.http().waitingCodes().empty());
    h.app().state<app::Win01bData>().playerHoldCardInfo.at(2).cardCode = 4004102;
    openEvolution(2);
    cards::evolveAction(h.app(), 3, nullptr);
    h.advance(0.2);
    EXPECT_TRUE(shows("该伙伴已无法继续进化"));
    EXPECT_TRUE(h.http().waitingCodes().empty());
}

} // namespace
