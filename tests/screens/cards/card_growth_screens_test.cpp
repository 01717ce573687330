// The card list and the level-up screen on the headless clock with a scripted server: the feed's
// reply held until the card effect ends, the choice kept by card id across a re-sort and a trip
// back through the strip, the back button's pushed level-up scene, the sale without a choice, and
// the names several modules define.

#include <gtest/gtest.h>

#include "app/data_modules.h"
#include "app/entry_points.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "app/session.h"
#include "app/startup_entries.h"
#include "app/win01b_data.h"
#include "app/app_fixture.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "screens/cards/card_level_up.h"
#include "screens/cards/card_list.h"
#include "screens/cards/cards_entries.h"
#include "ui/link_screens.h"
#include "ui/ui_services.h"

namespace {

class CardGrowthScreens : public ::testing::Test {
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
        data::PlayerInfo p;
        p.userId = 10001;
        p.userId_Str = "10001";
        p.level = 12;
        p.guideStep = 15;
        p.cardsLimit = 50;
        auto& store = h.app().state<app::Win01bData>();
        store.playerInfo = p;
        const std::tuple<long long, long long, long long, bool> held[] = {
            {1, 4004001, 12, true},  {3, 4004701, 9, false},  {4, 4015801, 7, false},  {5, 4004301, 5, false},
            {11, 4022301, 1, false}, {12, 4022302, 1, false}, {13, 4024301, 1, false},
        };
        for (const auto& [id, code, lvl, inLineup] : held) {
            data::HeldCard c;
            c.id = id;
            c.cardCode = code;
            c.lvl = lvl;
            c.hp = 500;
            c.attack = 120 + static_cast<double>(id);
            c.speed = 100;
            c.hsingFlag = inLineup;
            store.playerHoldCardInfo[id] = c;
        }
        store.cardsize = 7;
        h.app().modules().exec("gui13");
    }

    std::string running() { return h.director().runningScene()->getName(); }
    cards::Gui13Data& list() { return h.app().state<cards::Gui13Data>(); }
    cards::Gui14Data& levelUp() { return h.app().state<cards::Gui14Data>(); }
    std::size_t rowOf(long long uid)
    {
        const auto& records = list().currAllCards;
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (const auto* c = cards::cardOf(records[i]); c != nullptr && c->UID == uid) {
                return i + 1;
            }
        }
        return 0;
    }
    void openLevelUp(long long uid)
    {
        app::openScreen(h.app(), cards::kLevelUpScene, {.uid = uid});
        h.advance(1.0);
        ASSERT_EQ(running(), "shengjiScene");
    }
    void openMaterials()
    {
        app::openScreen(h.app(), ui::kBagScene, {.cardListMode = "kCardwujiangxuanze"});
        h.advance(1.0);
        ASSERT_EQ(running(), "bagScene");
    }
    void choose(std::initializer_list<long long> uids)
    {
        for (long long uid : uids) {
            cards::onCardSelected(h.app(), rowOf(uid));
        }
    }
    bool tapHandler(const std::string& name)
    {
        host::MenuItem* found = nullptr;
        host::forEachDescendant(*h.director().runningScene(), [&](host::Node& n) {
            auto* item = dynamic_cast<host::MenuItem*>(&n);
            if (found == nullptr && item != nullptr && item->handlerName() == name && item->isVisibleInTree()) {
                found = item;
            }
        });
        return found != nullptr && found->activate();
    }
    bool answer(int code, nlohmann::json result)
    {
        h.frames(2);
        return h.http().answer(code, nlohmann::json{{"errorCode", 0}, {"result", std::move(result)}}.dump());
    }
    static nlohmann::json fedTarget(long long lvl, long long exp)
    {
        return {{"playerCardAddInfo",
                 {{{"id", 5}, {"cardCode", 4004301}, {"lvl", lvl}, {"exp", exp}, {"hp", 600}, {"attack", 170}}}},
                {"playerCardDelInfo", {11, 12}}};
    }

public:
    apptest::AppHarness h;
};

TEST_F(CardGrowthScreens, AFeedReplyBeforeTheCardEffectEndsWaitsForIt)
{
    openLevelUp(5);
    openMaterials();
    choose({11, 12});
    ASSERT_TRUE(tapHandler("TTmenuhomepageSelector11_16"));
    h.advance(1.0);
    ASSERT_EQ(running(), "shengjiScene");
    cards::feed(h.app(), nullptr);
    ASSERT_TRUE(answer(10001, fedTarget(6, 10)));
    h.frames(3);
    const auto& anim = h.app().state<cards::LevelUpAnimation>();
    EXPECT_TRUE(levelUp().receive10001.has_value()) << "held while Effect_051 plays";
    EXPECT_FALSE(anim.running);
    EXPECT_EQ(levelUp().targetCard->Level, 5);
    ASSERT_TRUE(h.runUntil([&] { return anim.running; }, 120));
    EXPECT_FALSE(levelUp().receive10001.has_value());
    EXPECT_EQ(levelUp().targetCard->Level, 6);
    // One roll, then the end of the fill finishes: 1 s of filling and a 0.5 s pause.
    h.advance(1.2);
    EXPECT_TRUE(anim.running);
    EXPECT_EQ(anim.shownLevel, 6);
    h.advance(0.4);
    EXPECT_FALSE(anim.running);
}

TEST_F(CardGrowthScreens, ATapDuringTheRollPauseEndsTheAnimationAtTheFinalValues)
{
    openLevelUp(5);
    openMaterials();
    choose({11, 12});
    ASSERT_TRUE(tapHandler("TTmenuhomepageSelector11_16"));
    h.advance(1.0);
    cards::feed(h.app(), nullptr);
    ASSERT_TRUE(answer(10001, fedTarget(8, 30)));
    const auto& anim = h.app().state<cards::LevelUpAnimation>();
    ASSERT_TRUE(h.runUntil([&] { return anim.shownLevel == 6; }, 600));
    EXPECT_TRUE(anim.pause.has_value()) << "the pause after the first roll";
    ASSERT_TRUE(tapHandler("TTmenuhomepageSelector11_30"));
    EXPECT_FALSE(anim.running);
    h.advance(3.0);
    EXPECT_EQ(anim.shownLevel, 6) << "no roll after the tap";
    auto root = cards::levelUpRoot(h.app());
    ASSERT_NE(root, nullptr);
    auto* level = dynamic_cast<host::LabelTTF*>(root->getMember(std::string(cards::kCardLevel)).get());
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getString(), "LV.8");
}

TEST_F(CardGrowthScreens, TheChoiceSurvivesAReSortAndTheStripsWayBackByCardId)
{
    openLevelUp(5);
    openMaterials();
    choose({12, 13});
    ASSERT_TRUE(tapHandler("TTmenuhomepageSelector13_10")); // key 10 to 5: by attack
    EXPECT_EQ(list().sortCdt, 5);
    ASSERT_TRUE(tapHandler("TTmenuhomepageSelector11_16"));
    h.advance(1.0);
    ASSERT_EQ(running(), "shengjiScene");
    EXPECT_EQ(list().selected.uids, (std::vector<long long>{12, 13}));
    // The strip with a choice made: the list opens (by key 10 again) and marks the same cards.
    h.app().state<cards::Gui14Table>().isQuickInsert = true;
    openMaterials();
    h.advance(0.3);
    EXPECT_EQ(list().selected.uids, (std::vector<long long>{12, 13}));
    EXPECT_EQ(list().selectIndex, (std::vector<std::size_t>{rowOf(12), rowOf(13)}));
    // A card given away meanwhile drops out of the kept choice.
    ASSERT_TRUE(tapHandler("TTmenuhomepageSelector11_16"));
    h.advance(1.0);
    h.app().state<app::Win01bData>().playerHoldCardInfo.erase(13);
    h.app().state<cards::Gui14Table>().isQuickInsert = true;
    openMaterials();
    h.advance(0.3);
    EXPECT_EQ(list().selected.uids, (std::vector<long long>{12}));
}

TEST_F(CardGrowthScreens, BackFromTheMaterialPickPushesTheLevelUpScreenOverTheListWithTheChoice)
{
    openLevelUp(5);
    openMaterials();
    choose({11});
    ASSERT_TRUE(tapHandler("TTmenuhomepageSelector01_13"));
    h.advance(1.0);
    EXPECT_EQ(running(), "shengjiScene");
    EXPECT_EQ(h.director().sceneStackSize(), 2U) << "pushed over the card list";
    EXPECT_EQ(list().selected.uids, (std::vector<long long>{11}));
    EXPECT_GT(levelUp().nextLevel, 0);
    // With nothing chosen the back button switches.
    openMaterials();
    ASSERT_TRUE(tapHandler("TTmenuhomepageSelector01_13"));
    h.advance(1.0);
    EXPECT_EQ(running(), "shengjiScene");
}

TEST_F(CardGrowthScreens, TheTargetPickRefusesACappedCardAndSellingNothingSendsNothing)
{
    h.app().state<app::Win01bData>().playerHoldCardInfo[3].lvl = 30; // at 4004701's cap
    app::openScreen(h.app(), ui::kBagScene, {.cardListMode = "kCardlevelup"});
    h.advance(1.0);
    EXPECT_EQ(rowOf(11), 0U) << "no exp card among the targets";
    cards::onCardSelected(h.app(), rowOf(3));
    h.advance(0.5);
    EXPECT_EQ(running(), "bagScene");
    EXPECT_EQ(rowOf(3), list().currAllCards.size()) << "key 9: a capped card last";

    // The sale's button is on no layout; called by its name with nothing chosen it sends nothing.
    app::openScreen(h.app(), ui::kBagScene, {.cardListMode = "kCardsell"});
    h.advance(1.0);
    const auto before = h.http().posts().size();
    auto sell = h.app().handlers().get("TTmenuhomepageSelector11_13");
    ASSERT_TRUE(sell);
    auto sender = host::MenuItem::create();
    sell(*sender);
    h.frames(3);
    EXPECT_EQ(h.http().posts().size(), before);
}

TEST_F(CardGrowthScreens, TheNamesSeveralModulesDefineAreTheCardScreensOnes)
{
    auto& entries = h.app().entries();
    EXPECT_NE(entries.find<cards::SellCardCallback>(), nullptr);
    EXPECT_NE(entries.find<cards::LevelupCardCallback>(), nullptr);
    EXPECT_NE(entries.find<cards::PushLevelUpScene>(), nullptr);
    // The material button of the level-up screen holds `_11_20` until the evolve screen's module
    // loads; the list's select handler holds `_11_11`.
    openLevelUp(5);
    ASSERT_TRUE(tapHandler(cards::kMaterialPickHandler));
    h.advance(1.0);
    EXPECT_EQ(running(), "bagScene");
    EXPECT_EQ(list().model, cards::Gui13Model::kCardwujiangxuanze);
    cards::onCardSelected(h.app(), rowOf(11));
    EXPECT_EQ(list().selected.uids, (std::vector<long long>{11}));
    // The sale's reply refreshes through the list's after-sale callback.
    app::openScreen(h.app(), ui::kBagScene, {.cardListMode = "kCardsell"});
    h.advance(1.0);
    list().selected.uids = {4};
    app::send(h.app(), cards::SellCards{.cards = {4}});
    ASSERT_TRUE(answer(8001, {{"playerCardDelInfo", {4}}}));
    h.frames(3);
    EXPECT_TRUE(list().selected.uids.empty());
    EXPECT_EQ(h.app().state<app::Win01bData>().playerHoldCardInfo.count(4), 0U);
    EXPECT_EQ(rowOf(4), 0U);
}

} // namespace
