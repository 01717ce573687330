// From home against the dev server on loopback: home's evolve shortcut opens the card list in its
// evolve mode; a card evolves into its last form (the final-form pop-up leads back to the
// list), an evolve item's sources open and a chapter row leads to that chapter's stage list; a
// breakthrough plays and a touch anywhere opens the new card's detail, whose back returns to the
// list. The refusals, the item-source kinds and the names this module takes over run on the same
// server. Every request body is checked at the dev server.

#include <gtest/gtest.h>

#include "app/scene_fuc.h"
#include "app/scene_switch.h"
#include "app/scene_table.h"
#include "devserver/object_literal.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/menu.h"
#include "host/engine/scroll_view.h"
#include "host/engine/table_view.h"
#include "screens/campaign/chapter_lists.h"
#include "screens/cards/card_detail.h"
#include "screens/cards/card_growth_state.h"
#include "screens/cards/card_list.h"
#include "screens/cards/evolve_screen.h"
#include "screens/cards/item_sources.h"
#include "screens/cards/partner_hub.h"
#include "screens/home/home_state.h"
#include "screens/login/login_test_support.h"
#include "ui/link_screens.h"

namespace {

constexpr long long kBreakCard = 1;  // 4004001 at level 10, a breakthrough at 10 into 4004002
constexpr long long kEvolveCard = 2; // 4004101 at level 9, an evolution into its last form 4004102

struct EvolveRoad : logintest::LoginLoopbackTest {
    void SetUp() override
    {
        LoginLoopbackTest::SetUp();
        startAtHome();
        ASSERT_TRUE(waitFor([this] { return app->http().pending() == 0; })) << dump();
        backend->advance(1.0);
    }
    std::string running() const { return app->director().runningScene()->getName(); }
    bool reach(const std::string& key)
    {
        return waitFor([this, key] { return running() == key; });
    }
    cards::Gui13Data& list() { return app->state<cards::Gui13Data>(); }
    cards::Gui15Data& evolve() { return app->state<cards::Gui15Data>(); }
    host::Node& root() { return *cards::evolveRoot(*app); }
    std::string label(std::string_view name)
    {
        auto* l = dynamic_cast<host::LabelTTF*>(root().getMember(std::string(name)).get());
        return l ? l->getString() : std::string("<none>");
    }
    bool visible(std::string_view name)
    {
        auto n = root().getMember(std::string(name));
        return n && n->isVisible();
    }
    nlohmann::json sentParams(const std::string& c, const std::string& m) const
    {
        nlohmann::json found;
        for (const auto& entry : server.logEntries()) {
            const auto from = entry.body.find("params=");
            const auto to = entry.body.find("&k=");
            if (entry.c == c && entry.m == m && from != std::string::npos && to != std::string::npos) {
                if (auto parsed = devserver::parseObjectLiteral(entry.body.substr(from + 7, to - from - 7))) {
                    found = parsed.value();
                }
            }
        }
        return found;
    }
    void settle()
    {
        ASSERT_TRUE(waitFor([this] { return app->http().pending() == 0; })) << dump();
        backend->advance(1.0);
    }
    // The card list in its evolve mode by home's evolve shortcut.
    void openEvolveList()
    {
        ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector01_08")) << driver->listNodes();
        ASSERT_TRUE(reach("bagScene")) << running() << dump();
        EXPECT_EQ(list().model, cards::Gui13Model::jinhuacard);
        settle();
    }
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
    // The evolution screen for a held card, by the list's tap on its row.
    void openEvolution(long long uid)
    {
        openEvolveList();
        const auto row = rowOf(uid);
        ASSERT_GT(row, 0U) << "the evolve list holds card " << uid;
        auto* view = cards::cardListView(*app);
        ASSERT_TRUE(view);
        view->setContentOffset({0, -view->cellRect(row - 1).minY()});
        backend->frames(2);
        auto cell = view->cellAtIndex(row - 1);
        ASSERT_TRUE(cell);
        host::NodePtr select;
        host::forEachDescendant(*cell, [&select](host::Node& n) {
            if (!select) {
                select = n.getMember(std::string(cards::kRowSelect));
            }
        });
        ASSERT_TRUE(select && driver->tapNode(*select)) << "the row's select button";
        ASSERT_TRUE(reach("jinhuaScene")) << running() << dump();
        backend->advance(1.0);
        ASSERT_TRUE(evolve().targetCard);
        ASSERT_EQ(evolve().targetCard->UID, uid);
    }
    bool tapButton(std::string_view member)
    {
        auto n = root().getMember(std::string(member));
        return n && driver->tapNode(*n);
    }
    host::MenuItem* slotButton(int slot)
    {
        auto menu = root().getMember(std::string(cards::kSlotMenus[static_cast<std::size_t>(slot - 1)]));
        return menu ? dynamic_cast<host::MenuItem*>(menu->getChildByTag(1).get()) : nullptr;
    }
    void callHandler(const char* name)
    {
        auto sender = host::Node::create();
        app->handlers().get(name)(*sender);
    }
    host::Node* sourcePopup() { return root().getChildByTag(cards::kSourcePopupTag).get(); }
    std::vector<std::string> sourceRowTexts()
    {
        std::vector<std::string> out;
        for (const auto& r : app->state<cards::ItemSourceState>().rows) {
            out.push_back(r.text);
        }
        return out;
    }
};

TEST_F(EvolveRoad, AnEvolutionIntoTheLastFormSpendsMoneyAndItemsAndThePopUpLeadsBackToTheList)
{
    openEvolution(kEvolveCard);
    // The next form and the costs: slots 1 and 2 used, 3 to 5 disabled and empty.
    EXPECT_EQ(label(cards::kCurName), "潮汐贤者");
    EXPECT_EQ(label(cards::kCostGold), "3000");
    EXPECT_EQ(label(cards::kSlotHeld[0]), "6");
    EXPECT_EQ(label(cards::kSlotNeed[0]), "/2");
    EXPECT_TRUE(slotButton(1)->isEnabled());
    EXPECT_FALSE(slotButton(3)->isEnabled());
    EXPECT_FALSE(visible(cards::kSlotIcons[2]));
    EXPECT_FALSE(slotButton(5)->isEnabled());
    const auto moneyBefore = app->state<app::Win01bData>().playerInfo->money;

    ASSERT_TRUE(tapButton(cards::kEvolveButton));
    ASSERT_TRUE(waitFor([this] { return requests("evolve") == 1; })) << dump();
    EXPECT_EQ(sentParams("Card", "evolve"), (nlohmann::json{{"masterCardId", kEvolveCard}}));
    settle();
    backend->advance(2.0); // the "promotion" timeline
    const auto& store = app->state<app::Win01bData>();
    EXPECT_EQ(store.playerHoldCardInfo.at(kEvolveCard).cardCode, 4004102);
    EXPECT_EQ(store.playerInfo->money, moneyBefore - 3000);
    EXPECT_EQ(evolve().cardEvolveInfo, kEvolveCard);
    // Its last form: the pop-up is the only way on, to the list in its evolve mode.
    auto* scene = app->director().runningScene().get();
    ASSERT_TRUE(scene->getChildByTag(1501)) << "the final-form pop-up";
    EXPECT_TRUE(driver->showsText("该伙伴已达到最终形态"));
    bool tapped = false;
    host::forEachDescendant(*scene->getChildByTag(1501), [&](host::Node& n) {
        if (auto* item = dynamic_cast<host::MenuItem*>(&n); item != nullptr && !tapped) {
            tapped = driver->tapNode(*item);
        }
    });
    ASSERT_TRUE(tapped);
    ASSERT_TRUE(reach("bagScene")) << running() << dump();
    EXPECT_EQ(list().model, cards::Gui13Model::jinhuacard);
}

TEST_F(EvolveRoad, ARefusedStepSendsNothingAndTheFirstRefusalsTipShows)
{
    openEvolution(kBreakCard);
    ASSERT_TRUE(tapButton(cards::kEvolveButton));
    backend->advance(0.2);
    EXPECT_TRUE(driver->showsText("该伙伴需要突破，而不是进化")) << "the evolution button on a breakthrough card";
    backend->advance(1.0);
    // The breakthrough's gate (the strengthen unlock, level 20 in the sample) closed: its tip only.
    ASSERT_TRUE(tapButton(cards::kBreakButton));
    backend->advance(0.2);
    EXPECT_FALSE(driver->showsText("金币不足"));
    backend->advance(1.0);
    // Open, but short of money: money's tip, before the items'.
    app->state<app::Win01bData>().playerInfo->level = 20;
    app->state<app::Win01bData>().playerInfo->money = 10;
    ASSERT_TRUE(tapButton(cards::kBreakButton));
    backend->advance(0.2);
    EXPECT_TRUE(driver->showsText("金币不足"));
    EXPECT_EQ(requests("evolve"), 0);
    // The earlier level-up confirmation on this screen: choose materials first, nothing sent.
    backend->advance(1.0);
    callHandler("menuhomepageSelector07_13");
    backend->advance(0.2);
    EXPECT_TRUE(driver->showsText("请选择进化材料"));
    EXPECT_EQ(requests("evolve"), 0);
}

TEST_F(EvolveRoad, ABreakthroughPlaysAndATouchAnywhereOpensTheNewCardsDetailWhoseBackIsTheList)
{
    openEvolution(kBreakCard);
    app->state<app::Win01bData>().playerInfo->level = 20; // the breakthrough's gate opens at 20
    ASSERT_TRUE(tapButton(cards::kBreakButton));
    ASSERT_TRUE(waitFor([this] { return requests("evolve") == 1; })) << dump();
    EXPECT_EQ(sentParams("Card", "evolve"), (nlohmann::json{{"masterCardId", kBreakCard}}));
    settle();
    // During the timeline the result layer takes the touches; the screen stays.
    driver->tapAt({160, 240});
    backend->frames(2);
    EXPECT_EQ(running(), "jinhuaScene");
    backend->advance(3.0);
    EXPECT_EQ(app->state<app::Win01bData>().playerHoldCardInfo.at(kBreakCard).cardCode, 4004002);
    // After it, any touch, also on a button, opens the detail of the card the reply named.
    ASSERT_TRUE(tapButton(cards::kEvolveButton));
    ASSERT_TRUE(reach("liebiaoScene")) << running() << dump();
    const auto& detail = app->state<cards::Win08aData>();
    EXPECT_EQ(detail.mode, cards::kjinhuainfo);
    ASSERT_TRUE(detail.card);
    EXPECT_EQ(detail.card->UID, kBreakCard);
    EXPECT_EQ(detail.card->Id, 4004002);
    backend->advance(1.0);
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector01_13"));
    ASSERT_TRUE(reach("bagScene")) << running() << dump();
    EXPECT_EQ(list().model, cards::Gui13Model::jinhuacard);
}

TEST_F(EvolveRoad, AnItemsSourcesListTheReachedChaptersAndARowLeadsToThatChaptersStageList)
{
    openEvolution(kBreakCard);
    // Slot 1 holds item 2, whose sources are chapters: the progress is asked first.
    ASSERT_TRUE(driver->tapNode(*slotButton(1)));
    ASSERT_TRUE(waitFor([this] { return requests("getInfo") > 0 && sourcePopup() != nullptr; })) << dump();
    EXPECT_EQ(sentParams("Mission", "getInfo"), nlohmann::json::object());
    const auto top = evolve().missionInfo;
    ASSERT_GT(top, 0);
    const auto rows = app->state<cards::ItemSourceState>().rows;
    ASSERT_FALSE(rows.empty());
    for (const auto& r : rows) {
        EXPECT_LE(r.target / 100, top / 100) << "no chapter past the player's";
    }
    EXPECT_EQ(sourceRowTexts().front(), "第一章掉落");
    // The screen below takes no touches while the pop-up stands.
    auto* layer = dynamic_cast<host::Layer*>(&root());
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(layer->isTouchEnabled());
    // The last row, chapter 2's: through the world map to that chapter's stage list, which asks for
    // that chapter's stars; `curGkIndex` is the row's number.
    ASSERT_EQ(rows.size(), 2U) << "chapters 1 and 2, the player being in chapter 2";
    EXPECT_EQ(rows.back().target, 200201);
    backend->advance(0.5);
    std::vector<host::MenuItem*> buttons;
    host::forEachDescendant(*sourcePopup(), [&](host::Node& n) {
        auto* item = dynamic_cast<host::MenuItem*>(&n);
        if (item != nullptr && item->handlerName() == cards::kSourceRowHandler) {
            buttons.push_back(item);
        }
    });
    ASSERT_EQ(buttons.size(), 2U);
    // The rows stand in what the list scrolls, from its top.
    host::ScrollView* list = nullptr;
    host::forEachDescendant(*sourcePopup(), [&](host::Node& n) {
        if (auto* view = dynamic_cast<host::ScrollView*>(&n); view != nullptr && list == nullptr) {
            list = view;
        }
    });
    ASSERT_NE(list, nullptr);
    for (host::MenuItem* button : buttons) {
        bool inContainer = false;
        for (host::Node* up = button; up != nullptr; up = up->getParent()) {
            inContainer = inContainer || up == list->getContainer().get();
        }
        EXPECT_TRUE(inContainer) << "a row outside the scrolled container stays put";
    }
    ASSERT_TRUE(driver->tapNode(*buttons.back()));
    ASSERT_TRUE(reach("stageScene")) << running() << dump();
    settle();
    const auto& lists = app->state<app::CampaignLists>();
    ASSERT_EQ(lists.curGkIndex, 2);
    ASSERT_GE(lists.gkListProp.size(), 2U);
    const auto& chapter = lists.gkListProp[1];
    EXPECT_EQ(chapter.dgId, 2);
    ASSERT_FALSE(chapter.Subxg.empty());
    for (const auto& stage : chapter.Subxg) {
        EXPECT_EQ(stage.id / 100, 2002) << stage.id;
    }
    EXPECT_EQ(sentParams("Mission", "getInfoByGc"), (nlohmann::json{{"groupCode", 2002}}));
}

TEST_F(EvolveRoad, EliteAndActivitySourcesOpenAsTheirKindsSayAndTheCloseGivesTheTouchesBack)
{
    openEvolution(kBreakCard);
    // Slot 2 holds item 3: elite sources, after the elite progress.
    ASSERT_TRUE(driver->tapNode(*slotButton(2)));
    ASSERT_TRUE(waitFor([this] { return requests("getEssenceInfo") > 0 && sourcePopup() != nullptr; })) << dump();
    EXPECT_EQ(sentParams("Mission", "getEssenceInfo"), nlohmann::json::object());
    EXPECT_EQ(sourceRowTexts(), (std::vector<std::string>{"精英关卡掉落"}));
    EXPECT_EQ(app->state<cards::ItemSourceState>().rows.front().target, 300101);
    // Handlers 4 and 5 of the slot stand registered and deliver nothing.
    for (const int handler : cards::kIdleHandlers) {
        const auto* decoder = app->state<app::SceneFuc>().get({cards::kEvolveSlot, handler});
        ASSERT_NE(decoder, nullptr) << handler;
        const nlohmann::json body = nlohmann::json::object();
        const auto delivery = (*decoder)(app::IncomingReply{app::IncomingReply::Kind::Success, 11000 + handler, &body});
        ASSERT_TRUE(delivery.ok()) << handler;
        EXPECT_FALSE(delivery.value().call) << handler;
    }
    backend->advance(0.5);
    ASSERT_TRUE(driver->tapHandler(std::string(cards::kSourceCloseHandler)));
    backend->frames(2);
    EXPECT_EQ(sourcePopup(), nullptr);
    EXPECT_TRUE(dynamic_cast<host::Layer*>(&root())->isTouchEnabled());
    // Item 4 lists activity stages: it opens at once, without a request.
    const int before = requests("getInfo") + requests("getEssenceInfo");
    cards::gui1501_msg_send(*app, 4);
    backend->frames(2);
    ASSERT_NE(sourcePopup(), nullptr);
    EXPECT_EQ(requests("getInfo") + requests("getEssenceInfo"), before);
    EXPECT_EQ(sourceRowTexts(), (std::vector<std::string>{"活动关卡掉落"}));
    // Item 30 lists team missions: at once as well, its row of kind 4.
    cards::materialMsgItemback(*app);
    backend->advance(1.0);
    cards::gui1501_msg_send(*app, 30);
    backend->frames(2);
    ASSERT_NE(sourcePopup(), nullptr);
    EXPECT_EQ(requests("getInfo") + requests("getEssenceInfo"), before);
    EXPECT_EQ(sourceRowTexts(), (std::vector<std::string>{"组队副本掉落"}));
    EXPECT_EQ(app->state<cards::ItemSourceState>().rows.front().kind, 4);
    // An empty slot's item code 0: its tip, nothing opens anew.
    cards::materialMsgItemback(*app);
    backend->advance(1.0);
    cards::gui1501_msg_send(*app, 0);
    backend->advance(0.2);
    EXPECT_TRUE(driver->showsText("该位置没有需要的材料"));
    EXPECT_EQ(sourcePopup(), nullptr);
}

TEST_F(EvolveRoad, AfterTheEvolveModuleLoadsTheLevelUpMaterialButtonIsItsWithoutTheMenuBlock)
{
    app->modules().exec("gui14");
    app->modules().exec("gui15");
    app::openScreen(*app, cards::kLevelUpScene, {.uid = 7});
    ASSERT_TRUE(reach("shengjiScene")) << dump();
    backend->advance(1.0);
    host::MenuItem* button = nullptr;
    host::forEachDescendant(*app->director().runningScene(), [&](host::Node& n) {
        auto* item = dynamic_cast<host::MenuItem*>(&n);
        if (button == nullptr && item != nullptr && item->handlerName() == cards::kMaterialPickHandler) {
            button = item;
        }
    });
    ASSERT_NE(button, nullptr);
    auto* menu = dynamic_cast<host::Menu*>(button->getParent());
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(button->activate());
    EXPECT_TRUE(menu->isEnabled()) << "this module's definition blocks no menu";
    ASSERT_TRUE(reach("bagScene")) << dump();
    EXPECT_EQ(list().model, cards::Gui13Model::kCardwujiangxuanze);
}

TEST_F(EvolveRoad, TheEarlierScreensHandlersRunWithoutTheirScreens)
{
    openEvolution(kBreakCard);
    const auto asked = app->state<app::SceneSwitchState>().unbuiltAsked.size();
    for (const char* name : {"menuhomepageSelector07_09", "menuhomepageSelector07_110", "menuhomepageSelector07_27",
                             "menuhomepageSelector07_29", "menuhomepageSelector07_28"}) {
        callHandler(name);
        backend->advance(1.0);
        EXPECT_EQ(running(), "jinhuaScene") << name << ": its screen is not built, so this one stays";
    }
    const auto& unbuilt = app->state<app::SceneSwitchState>().unbuiltAsked;
    EXPECT_EQ(unbuilt.size(), asked) << "every screen they lead to is built";
    EXPECT_TRUE(traced("win07a_init"));
    // The old evolution screen is built, but without the legacy client it stays closed.
    EXPECT_TRUE(traced("win07g_init: no legacy client"));
    // The adventure leftover opens the earlier stage map, which without a client object shows its
    // maps and stops with a trace.
    callHandler("menuhomepageSelector07_114");
    ASSERT_TRUE(reach("qujingScene")) << dump();
    EXPECT_TRUE(traced("win04b_init: g_client does not exist in this client; stopped"));
}

} // namespace
