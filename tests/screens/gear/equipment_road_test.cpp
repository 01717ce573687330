// The seeded player opens the equipment screen from home's bottom bar, wears the best pieces in
// one tap, strengthens a piece automatically up to its level and changes a worn piece from the
// details pop-up, against the dev server, which sees every request as the client built it.

#include <condition_variable>
#include <functional>
#include <mutex>

#include <gtest/gtest.h>

#include "host/engine/menu.h"
#include "host/engine/node_path.h"
#include "host/engine/table_view.h"
#include "screens/gear/equipment_details.h"
#include "screens/gear/equipment_intensify.h"
#include "screens/gear/equipment_rules.h"
#include "screens/gear/equipment_screen.h"
#include "screens/login/login_test_support.h"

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
    ASSERT_TRUE(driver->tapHandler(kAutoIntensifyHandler));
    ASSERT_TRUE(waitFor([this] { return piece(104)->level == 12 && idle() && !isAutoIntensify(*app); }, 6000))
        << dump();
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
    server.onGame("Equip", "strengthen", [](const devserver::GameRequest&, devserver::ServerContext&) {
        return strengthened(4, 0); // one level up, and the purse is empty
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

} // namespace
} // namespace gear
