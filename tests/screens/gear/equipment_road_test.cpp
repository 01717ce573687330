// The seeded player opens the equipment screen from home's bottom bar, wears the best pieces in
// one tap, strengthens a piece automatically up to its level and changes a worn piece from the
// details pop-up, against the dev server, which sees every request as the client built it.

#include <condition_variable>
#include <functional>
#include <mutex>

#include <gtest/gtest.h>

#include "app/open_screen.h"
#include "app/win01b_data.h"
#include "host/engine/menu.h"
#include "host/engine/node_path.h"
#include "host/engine/table_view.h"
#include "screens/gear/equipment_details.h"
#include "screens/gear/equipment_intensify.h"
#include "screens/gear/equipment_rules.h"
#include "screens/gear/equipment_screen.h"
#include "screens/gear/gear_entries.h"
#include "screens/login/login_test_support.h"
#include "screens/tutorial/tutorial_entries.h"
#include "ui/ui_services.h"

namespace gear {
namespace {

struct EquipmentRoad : logintest::LoginLoopbackTest {
    // The bodies of one Equip method, in the order the server saw them.
    std::vector<std::string> equipBodies(const std::string& method) const
    {
        std::vector<std::string> out;
        for (const auto& e : server.logEntries()) {
            if (e.c == "Equip" && e.m == method) {
                out.push_back(e.body);
            }
        }
        return out;
    }

    const data::HeldEquip* piece(long long id) const
    {
        for (const auto& p : app->state<data::EquipsDataInDb>().list) {
            if (p.id == id) {
                return &p;
            }
        }
        return nullptr;
    }

    // The worn id of the selected card's slot letter in line-up "a".
    long long worn(const std::string& slot) const
    {
        const auto* card = selectedCard(*app);
        if (card == nullptr || !card->equipMap || card->equipMap->count("a") == 0) {
            return 0;
        }
        const auto& line = card->equipMap->at("a");
        return line.count(slot) != 0 ? line.at(slot) : 0;
    }

    host::NodePtr root() const { return screenRoot(*app); }

    bool idle() const { return app->http().pending() == 0; }

    void openFromHome()
    {
        startAtHome();
        ASSERT_TRUE(waitFor([this] { return idle(); })) << dump();
        backend->advance(1);
        ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector01_03")) << dump();
        ASSERT_TRUE(waitFor([this] { return sceneRunning("equipmentScene") && idle(); })) << dump();
        backend->frames(30);
    }

    // Slot 1's details, then its strengthen pop-up.
    void openStrengthen()
    {
        tapMember(kEquipSlotA);
        backend->frames(2);
        ASSERT_TRUE(driver->tapHandler(kDetailsIntensifyHandler));
        backend->frames(2);
        ASSERT_TRUE(root()->getChildByTag(kIntensifyTag)) << dump();
    }

    // A strengthen answer of the server's kind for the seeded sword (id 101): its level and the money.
    static nlohmann::json strengthened(long long level, long long money)
    {
        nlohmann::json piece = {{"id", 101},   {"code", 8101},  {"level", level}, {"type", 1},
                                {"cardId", 1}, {"position", 1}, {"rank", "a"}};
        return {{"errorCode", 0},
                {"result",
                 {{"playerEquipAddInfo", nlohmann::json::array({piece})}, {"playerMiniInfo", {{"money", money}}}}}};
    }

    int strengthenCount() const { return static_cast<int>(equipBodies("strengthen").size()); }

    // The equipment screen opened again over what the store holds now (as link 16 opens it).
    void reopen()
    {
        app::openScreen(*app, "equipmentScene");
        backend->frames(2);
        ASSERT_TRUE(waitFor([this] { return sceneRunning("equipmentScene") && root() && idle(); })) << dump();
        backend->frames(30);
    }

    // Taps the card at place `place` (from 1) of the card row.
    void tapCard(int place)
    {
        auto row = std::dynamic_pointer_cast<host::TableView>(root()->getChildByTag(kCardRowTag));
        ASSERT_TRUE(row);
        auto cell = row->cellAtIndex(static_cast<std::size_t>(place - 1));
        ASSERT_TRUE(cell);
        ASSERT_TRUE(driver->tapNode(*cell));
        ASSERT_EQ(app->state<EquipmentScreenState>().selected, place);
    }

    // A button of the screen pressed in code, past any tutorial mask.
    void press(std::initializer_list<int> tags)
    {
        auto* item = dynamic_cast<host::MenuItem*>(host::childByTags(root().get(), tags));
        ASSERT_TRUE(item) << driver->listNodes();
        ASSERT_TRUE(item->activate());
    }

    std::optional<std::string> guideStep() const { return app->state<tutorial::FreshGuiderState>().curStep; }
    std::optional<std::string> guideName() const { return app->state<tutorial::FreshGuiderState>().curGuideName; }

    void tapMember(std::string_view name)
    {
        auto node = root() ? root()->getMember(std::string(name)) : nullptr;
        ASSERT_TRUE(node) << name;
        ASSERT_TRUE(driver->tapNode(*node)) << name;
    }
};

TEST_F(EquipmentRoad, OneTapStrengthenToTheStopAndChangeFromTheDetails)
{
    openFromHome();
    ASSERT_EQ(equipBodies("getInfo"), std::vector<std::string>{"c=Equip&m=getInfo&params={}&k=***"});
    ASSERT_TRUE(root());
    ASSERT_EQ(app->state<CardsData>().currChuZhenCards.size(), 4u);
    EXPECT_EQ(selectedCard(*app)->UID, 1);
    EXPECT_EQ(worn("a"), 101) << "the seeded card wears its sword";

    // One tap: the best piece of every open slot (a to d at level 12), the worn sword replaced.
    ASSERT_TRUE(driver->tapHandler(kAutoEquipHandler));
    ASSERT_TRUE(waitFor([this] { return !equipBodies("ocWear").empty() && idle(); })) << dump();
    EXPECT_EQ(equipBodies("ocWear"),
              std::vector<std::string>{"c=Equip&m=ocWear&params={equipIdList:'104,105,107,112',position:1}&k=***"});
    backend->advance(0.6);
    EXPECT_FALSE(app->state<EquipmentScreenState>().oneTapBusy);
    EXPECT_EQ(worn("a"), 104);
    EXPECT_EQ(worn("b"), 105);
    EXPECT_EQ(worn("c"), 107);
    EXPECT_EQ(worn("d"), 112);
    ASSERT_TRUE(piece(101));
    EXPECT_EQ(piece(101)->position, 0) << "the old sword is free again";

    // Slot 1's details, then the strengthen pop-up, then the automatic loop up to level 12.
    tapMember(kEquipSlotA);
    backend->frames(2);
    ASSERT_TRUE(root()->getChildByTag(kDetailsTag)) << dump();
    ASSERT_TRUE(driver->tapHandler(kDetailsIntensifyHandler));
    backend->frames(2);
    ASSERT_TRUE(root()->getChildByTag(kIntensifyTag)) << dump();
    EXPECT_FALSE(root()->getChildByTag(kDetailsTag));
    auto* name = host::childByTags(root()->getChildByTag(kIntensifyTag).get(), {1, 1, 1});
    ASSERT_TRUE(name);
    ASSERT_TRUE(driver->tapHandler(kAutoIntensifyHandler));
    ASSERT_TRUE(waitFor([this] { return piece(104)->level >= 1; }, 600)) << dump();
    ASSERT_LT(piece(104)->level, 10) << "the name's place is taken early in the loop";
    const double nameX = name->getPositionX();
    ASSERT_TRUE(waitFor([this] { return piece(104)->level == 12 && idle() && !isAutoIntensify(*app); }, 6000))
        << dump();
    EXPECT_DOUBLE_EQ(name->getPositionX(), nameX) << "every refresh places the name from the layout's place";
    const auto strengthens = equipBodies("strengthen");
    ASSERT_EQ(strengthens.size(), 12u);
    for (const auto& body : strengthens) {
        EXPECT_EQ(body, "c=Equip&m=strengthen&params={equipId:104}&k=***");
    }
    EXPECT_TRUE(driver->showsText("强化成功")) << "the loop stops at the player's level with text 17";
    // 100 x 1.25 for each of the twelve levels of a tone-2 sword.
    EXPECT_EQ(app->state<app::Win01bData>().playerInfo->money, 52000 - 9750);

    // Close, open slot 2's details and change the piece: the list holds card 2's gloves.
    ASSERT_TRUE(driver->tapHandler(kIntensifyCancelHandler));
    backend->frames(2);
    EXPECT_FALSE(root()->getChildByTag(kIntensifyTag));
    auto* slotB = host::childByTags(root().get(), {4, 2, 2});
    ASSERT_TRUE(slotB) << driver->listNodes();
    ASSERT_TRUE(driver->tapNode(*slotB));
    backend->frames(2);
    ASSERT_TRUE(root()->getChildByTag(kDetailsTag));
    ASSERT_TRUE(driver->tapHandler(kDetailsChangeHandler));
    backend->frames(30);
    auto layer = root()->getChildByTag(kPackageTag);
    ASSERT_TRUE(layer);
    auto list = std::dynamic_pointer_cast<host::TableView>(layer->getChildByTag(kPackageListTag));
    ASSERT_TRUE(list);
    ASSERT_EQ(app->state<EquipmentScreenState>().package.size(), 1u);
    EXPECT_EQ(app->state<EquipmentScreenState>().package[0].ID, 103);
    auto cell = list->cellAtIndex(0);
    ASSERT_TRUE(cell);
    ASSERT_TRUE(driver->tapNode(*cell));
    EXPECT_EQ(app->state<EquipmentScreenState>().packageSelected, 1);
    ASSERT_TRUE(driver->tapHandler(kPackageConfirmHandler));
    ASSERT_TRUE(waitFor([this] { return !equipBodies("wear").empty() && idle(); })) << dump();
    EXPECT_EQ(equipBodies("wear"), std::vector<std::string>{"c=Equip&m=wear&params={equipId:103,position:1}&k=***"});
    backend->frames(2);
    EXPECT_FALSE(root()->getChildByTag(kPackageTag)) << "the reply closes the list";
    EXPECT_EQ(worn("b"), 103);
    EXPECT_EQ(piece(105)->position, 0);
}

TEST_F(EquipmentRoad, TheLoopStopsWhenTheMoneyRunsShort)
{
    server.onGame("Equip", "strengthen", [](const devserver::GameRequest& req, devserver::ServerContext& ctx) {
        // One level up, and the role's purse is empty (the reply reports the role's money).
        ctx.state.editProgress(req.session.userId, [](nlohmann::json& doc) { doc["money"] = 0; });
        return strengthened(4, 0);
    });
    openFromHome();
    openStrengthen();
    ASSERT_TRUE(driver->tapHandler(kAutoIntensifyHandler));
    ASSERT_TRUE(waitFor([this] { return strengthenCount() == 1 && idle() && !isAutoIntensify(*app); })) << dump();
    backend->frames(10);
    EXPECT_EQ(strengthenCount(), 1);
    EXPECT_TRUE(driver->showsText("金币不足，无法强化"));
}

TEST_F(EquipmentRoad, AfterAnErrorTheAutomaticButtonsStayDeadUntilThePopUpReopens)
{
    int answered = 0;
    server.onGame("Equip", "strengthen", [&answered](const devserver::GameRequest&, devserver::ServerContext&) {
        return ++answered == 1 ? strengthened(4, 50000)
                               : nlohmann::json{{"errorCode", 6002}, {"result", "装备已达到最高强化等级"}};
    });
    openFromHome();
    openStrengthen();
    ASSERT_TRUE(driver->tapHandler(kAutoIntensifyHandler));
    ASSERT_TRUE(waitFor([this] { return strengthenCount() == 2 && idle(); })) << dump();
    backend->frames(10);
    EXPECT_TRUE(isAutoIntensify(*app)) << "the error leaves the flag as it was";
    backend->advance(0.5);
    ASSERT_TRUE(driver->tapHandler(kIntensifyHandler));
    backend->frames(10);
    EXPECT_EQ(strengthenCount(), 2) << "the single strengthen is dead";
    ASSERT_TRUE(driver->tapHandler(kIntensifyCancelHandler));
    backend->frames(2);
    openStrengthen();
    ASSERT_TRUE(driver->tapHandler(kIntensifyHandler));
    ASSERT_TRUE(waitFor([this] { return strengthenCount() == 3 && idle(); })) << dump();
}

TEST_F(EquipmentRoad, AQuietRequestLeftUnansweredStopsTheLoopWithATip)
{
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    int answered = 0;
    server.onGame("Equip", "strengthen", [&](const devserver::GameRequest&, devserver::ServerContext&) {
        std::unique_lock lock(mutex);
        if (++answered == 2) {
            released.wait(lock, [&] { return release; }); // the loop's first quiet request hangs
        }
        return strengthened(3 + answered, 50000);
    });
    const auto releaseAll = [&] {
        {
            std::lock_guard lock(mutex);
            release = true;
        }
        released.notify_all();
    };
    // A failed assertion must not leave the server's thread waiting: the fixture's stop joins it.
    struct Release {
        std::function<void()> fn;
        ~Release() { fn(); }
    } guard{releaseAll};
    openFromHome();
    openStrengthen();
    ASSERT_TRUE(driver->tapHandler(kAutoIntensifyHandler));
    // The hanging request is logged only once answered, so its arrival is counted here.
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard lock(mutex);
        return answered == 2;
    })) << dump();
    backend->advance(11);
    backend->frames(2);
    EXPECT_FALSE(isAutoIntensify(*app));
    EXPECT_TRUE(driver->showsText("网络异常，自动强化已停止"));
    releaseAll();
    // The late answer still lands in the store; no further request goes.
    ASSERT_TRUE(waitFor([this] {
        for (const auto& p : app->state<data::EquipsDataInDb>().list) {
            if (p.id == 101 && p.level == 5) {
                return true;
            }
        }
        return false;
    })) << dump();
    backend->frames(10);
    EXPECT_EQ(strengthenCount(), 2);
}

// The gem screen takes a line-up position. With nobody at position 2 the card at position 3 is the
// second of the row: the button hands 3, not the row's 2; a card at a fate slot gets no gem button.
TEST_F(EquipmentRoad, TheGemButtonHandsTheLineupPositionAndIsOffAtAFateSlot)
{
    openFromHome();
    std::vector<std::pair<long long, long long>> handed;
    // The gem module defines the entry when it runs: it runs first, and the stand-in replaces it.
    app->modules().exec("stoneMain");
    app->entries().define<StoneMainSceneInit>(
        [&handed](const data::CardView& card, long long position) { handed.emplace_back(card.UID, position); });
    auto& store = app->state<app::Win01bData>();
    store.playerInfo->level = 40; // past the gem gate
    store.playerHoldEquipCardInfo["a"].erase(2);
    store.playerHoldFateCardInfo["a"].erase(2);
    store.playerHoldEquipCardInfo["a"][4].rankMap["a"] = 6; // card 4 moves to a fate slot
    reopen();
    const auto& cards = app->state<CardsData>().currChuZhenCards;
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(cards[1].UID, 3);
    EXPECT_EQ(cards[2].UID, 4) << "the fate slot sorts last";

    tapCard(2);
    tapMember(kGemEntry);
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0], (std::pair<long long, long long>{3, 3}));

    tapCard(3);
    auto gem = std::dynamic_pointer_cast<host::MenuItem>(root()->getMember(std::string(kGemEntry)));
    ASSERT_TRUE(gem);
    EXPECT_FALSE(gem->isEnabled()) << "a fate-slot card has no fighting position for the gem screen";
    gem->activate();
    EXPECT_EQ(handed.size(), 1u);
}

// During the gem guide (level 20, home's guide flag 1) the screen shows line-up 1 while line-up 2
// is current, and reads line-up 1's letter throughout: its slots, positions and one-tap wear.
TEST_F(EquipmentRoad, TheGemGuideReadsLineupOneWithItsOwnLetter)
{
    startAtHome();
    ASSERT_TRUE(waitFor([this] { return idle(); })) << dump();
    app->state<app::Win01bData>().playerInfo->level = 20;
    ASSERT_TRUE(ui::homeGuideStep(*app) && ui::currentLineupIndex(*app));
    *ui::homeGuideStep(*app) = 1;
    *ui::currentLineupIndex(*app) = 2;
    ASSERT_EQ(ui::currentLineupLetter(*app), "b");
    reopen();
    const auto& cards = app->state<CardsData>().currChuZhenCards;
    ASSERT_EQ(cards.size(), 4u);
    EXPECT_EQ(selectedCard(*app)->UID, 1);
    EXPECT_EQ(screenLetter(*app), "a");
    auto* slotA = host::childByTags(root().get(), {4, 5, 1, 1});
    ASSERT_TRUE(slotA);
    EXPECT_TRUE(slotA->isVisible()) << "line-up 1's sword shows in slot a";
    // The worn sword is of tone 1: the guide points at the one-tap wear.
    EXPECT_EQ(guideName(), "baoshi_yindao");
    EXPECT_EQ(guideStep(), "BSYD_02");

    ASSERT_TRUE(driver->tapHandler(kAutoEquipHandler));
    ASSERT_TRUE(waitFor([this] { return !equipBodies("ocWear").empty() && idle(); })) << dump();
    const auto body = equipBodies("ocWear").front();
    EXPECT_NE(body.find(",position:1}"), std::string::npos) << body;
    backend->frames(5);
    EXPECT_EQ(guideStep(), "BSYD_01") << "the one-tap reply leads on to the gem button";
}

// The wear tutorial (player step 10): the blocker covers the screen at once and "YDfour_3" follows;
// the package list shows "YDfour_3.5"; a confirm with nothing chosen under the mask advances the
// step and goes home.
TEST_F(EquipmentRoad, TheWearTutorialMasksTheScreenAndAnEmptyConfirmGoesHome)
{
    startAtHome();
    ASSERT_TRUE(waitFor([this] { return idle(); })) << dump();
    app->state<app::Win01bData>().playerInfo->guideStep = 10;
    app::openScreen(*app, "equipmentScene");
    ASSERT_TRUE(waitFor([this] { return sceneRunning("equipmentScene") && root(); })) << dump();
    EXPECT_EQ(guideName(), "zhezhao");
    EXPECT_TRUE(driver->scene()->getChildByTag(kTutorialMaskTag)) << "the blocker is up at once";
    backend->advance(0.3);
    EXPECT_EQ(guideName(), "gongneng_yindao4");
    EXPECT_EQ(guideStep(), "YDfour_3");

    press({4, 2, 2}); // card 1's empty slot b
    backend->frames(30);
    ASSERT_TRUE(root()->getChildByTag(kPackageTag));
    EXPECT_EQ(guideStep(), "YDfour_3.5");
    auto confirm = std::dynamic_pointer_cast<host::MenuItem>(root()->getMember(std::string(kWearConfirm)));
    ASSERT_TRUE(confirm);
    ASSERT_TRUE(confirm->activate()); // past the mask, whose hole is over the first row
    ASSERT_TRUE(waitFor([this] { return sceneRunning("homeScene") && idle(); })) << dump();
    EXPECT_TRUE(equipBodies("wear").empty());
    bool advanced = false;
    for (const auto& e : server.logEntries()) {
        advanced = advanced || (e.c == "Player" && e.m == "updateGuideStep" && e.body.find("11") != std::string::npos);
    }
    EXPECT_TRUE(advanced) << dump();
}

// One tap during the wear tutorial: its reply advances the step (37050), whose reply closes the
// list and shows "YDfour_4.5"; the busy flag stays set there.
TEST_F(EquipmentRoad, AOneTapWearDuringTheTutorialAdvancesTheStep)
{
    startAtHome();
    ASSERT_TRUE(waitFor([this] { return idle(); })) << dump();
    app->state<app::Win01bData>().playerInfo->guideStep = 10;
    reopen();
    auto oneTap = std::dynamic_pointer_cast<host::MenuItem>(root()->getMember(std::string(kStrengthenEntry)));
    ASSERT_TRUE(oneTap);
    ASSERT_TRUE(oneTap->activate()); // past the mask, whose hole is over slot a
    ASSERT_TRUE(waitFor([this] {
        for (const auto& e : server.logEntries()) {
            if (e.c == "Player" && e.m == "updateGuideStep") {
                return idle();
            }
        }
        return false;
    })) << dump();
    backend->frames(5);
    EXPECT_EQ(guideStep(), "YDfour_4.5");
    EXPECT_TRUE(app->state<EquipmentScreenState>().oneTapBusy);
}

// Kept as the game has it: after a failed one-tap wear the button stays busy until the screen
// starts again.
TEST_F(EquipmentRoad, AFailedOneTapWearLeavesTheButtonBusyUntilTheScreenRestarts)
{
    server.onGame("Equip", "ocWear", [](const devserver::GameRequest&, devserver::ServerContext&) {
        return nlohmann::json{{"errorCode", 2006}, {"result", "x"}};
    });
    openFromHome();
    ASSERT_TRUE(driver->tapHandler(kAutoEquipHandler));
    ASSERT_TRUE(waitFor([this] { return equipBodies("ocWear").size() == 1 && idle(); })) << dump();
    backend->advance(1);
    ASSERT_TRUE(driver->tapHandler(kAutoEquipHandler));
    backend->frames(10);
    EXPECT_EQ(equipBodies("ocWear").size(), 1u) << "one-tap stays busy";
    reopen();
    EXPECT_FALSE(app->state<EquipmentScreenState>().oneTapBusy);
    ASSERT_TRUE(driver->tapHandler(kAutoEquipHandler));
    ASSERT_TRUE(waitFor([this] { return equipBodies("ocWear").size() == 2 && idle(); })) << dump();
}

} // namespace
} // namespace gear
