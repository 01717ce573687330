// From home against the dev server on loopback: the partner hub's soul row opens the card list in
// its soul mode, a card there the soul screen; the deputy slot pushes the card list in its deputy
// mode, a same-family card picked there comes back as the preview, and the upgrade sends
// `Card.upShift`, whose answer raises the soul level and spends the deputy. Refusals and the
// over-cap confirmation send nothing. The request body is checked at the dev server.

#include <gtest/gtest.h>

#include <fstream>

#include "app/win01b_data.h"
#include "devserver/object_literal.h"
#include "host/engine/label.h"
#include "host/engine/node_path.h"
#include "host/engine/particle_system.h"
#include "host/engine/table_view.h"
#include "screens/cards/card_growth_state.h"
#include "screens/cards/card_list.h"
#include "screens/cards/partner_hub.h"
#include "screens/cards/soul_screen.h"
#include "screens/login/login_test_support.h"

namespace {

constexpr long long kMain = 12;   // 4004002, four stars of five, level 3, soul track 1 (cap 5 at 4 stars)
constexpr long long kDeputy = 30; // 4004001 at level 1 and soul level 1, given to the role here

struct SoulRoad : logintest::LoginLoopbackTest {
    std::string running() const { return app->director().runningScene()->getName(); }
    bool reach(const std::string& key)
    {
        return waitFor([this, key] { return running() == key; });
    }
    void settle()
    {
        ASSERT_TRUE(waitFor([this] { return app->http().pending() == 0; })) << dump();
        backend->advance(1.0);
    }
    std::string lastBody(const std::string& m) const
    {
        std::string body;
        for (const auto& entry : server.logEntries()) {
            if (entry.m == m) {
                body = entry.body;
            }
        }
        return body;
    }
    std::string label(std::initializer_list<int> path)
    {
        auto* l = dynamic_cast<host::LabelTTF*>(host::childByTags(cards::soulRoot(*app), path));
        return l ? l->getString() : std::string("<none>");
    }
    std::size_t rowOf(long long uid)
    {
        const auto& records = app->state<cards::Gui13Data>().currAllCards;
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (const auto* c = cards::cardOf(records[i]); c != nullptr && c->UID == uid) {
                return i + 1;
            }
        }
        return 0;
    }
    // The deputy card, held by the role on both sides.
    void giveDeputy()
    {
        data::HeldCard deputy{.id = kDeputy, .cardCode = 4004001, .lvl = 1, .hp = 300, .attack = 60, .speed = 100};
        deputy.soulLvl = 1;
        app->state<app::Win01bData>().playerHoldCardInfo[kDeputy] = deputy;
        std::ifstream in(std::string(BALL_SOURCE_DIR) + "/res/devserver/game/Player.getInfo.json");
        const auto fixture = nlohmann::json::parse(in)["result"];
        const long long userId = app->state<app::Win01bData>().playerInfo->userId;
        server.state().editProgress(userId, [&](nlohmann::json& doc) {
            doc["cards"] = fixture["playerHoldCardInfo"];
            doc["cards"].push_back({{"id", kDeputy},
                                    {"cardCode", 4004001},
                                    {"lvl", 1},
                                    {"soulLvl", 1},
                                    {"hp", 300},
                                    {"attack", 60},
                                    {"speed", 100},
                                    {"hsingFlag", false}});
            doc["money"] = fixture["playerInfo"]["money"];
            doc["items"] = fixture["playerHoldItemInfo"];
        });
    }
    // The soul screen of the main card, from home's partner hub and the soul list.
    void openSoul()
    {
        startAtHome();
        ASSERT_FALSE(HasFatalFailure());
        settle();
        app->state<app::Win01bData>().playerInfo->level = 14; // the soul gate opens at 13
        giveDeputy();
        ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector01_02")) << driver->listNodes();
        ASSERT_TRUE(reach("wujianScene")) << running() << dump();
        settle();
        auto hub = app->state<cards::Gui11Table>().list.lock();
        ASSERT_TRUE(hub);
        hub->setContentOffset({0, -hub->cellRect(4).minY()});
        backend->frames(2);
        auto soulRow = hub->cellAtIndex(4);
        ASSERT_TRUE(soulRow);
        ASSERT_TRUE(driver->tapNode(*soulRow));
        ASSERT_TRUE(reach("bagScene")) << running() << dump();
        EXPECT_EQ(app->state<cards::Gui13Data>().model, cards::Gui13Model::kCardlinghun);
        backend->advance(1.0);
        const auto row = rowOf(kMain);
        ASSERT_GT(row, 0U) << "the soul list holds the main card";
        cards::onCardSelected(*app, row);
        ASSERT_TRUE(reach(cards::kSoulKey)) << running() << dump();
        backend->advance(1.0);
        ASSERT_TRUE(app->state<cards::Gui34Table>().mainCard);
        ASSERT_EQ(app->state<cards::Gui34Table>().mainCard->id, kMain);
    }
};

TEST_F(SoulRoad, ADeputyPickedInTheCardListRaisesTheSoulLevel)
{
    openSoul();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(label({2, 1, 1, 2}), "0级灵魂");
    // No deputy yet: its tip, nothing sent.
    cards::soulUpgrade(*app);
    backend->advance(0.2);
    EXPECT_TRUE(driver->showsText("请选择灵魂材料"));
    backend->advance(1.5);

    ASSERT_TRUE(driver->tapHandler(std::string(cards::kSoulDeputyHandler)));
    ASSERT_TRUE(reach("bagScene")) << running() << dump();
    EXPECT_EQ(app->state<cards::Gui13Data>().model, cards::Gui13Model::kCardlinghunSelect);
    backend->advance(1.0);
    const auto row = rowOf(kDeputy);
    ASSERT_GT(row, 0U) << "the deputy list holds the family's card";
    cards::onCardSelected(*app, row);
    ASSERT_TRUE(reach(cards::kSoulKey)) << running() << dump();
    backend->advance(0.5);
    // Deputy at soul 1 on a main card at 0: level 2, for 4000 − 2000, gains of levels 1 and 2.
    const auto& t = app->state<cards::Gui34Table>();
    ASSERT_TRUE(t.deputyCard);
    EXPECT_EQ(t.needMoney, 2000);
    EXPECT_EQ(label({2, 1, 7}), "2000");
    EXPECT_EQ(label({2, 1, 2, 2}), "2级灵魂");
    EXPECT_EQ(label({2, 2, 7, 10}), "+150");
    EXPECT_EQ(label({2, 2, 7, 12}), "+0.6");
    const auto moneyBefore = app->state<app::Win01bData>().playerInfo->money;

    // The upgrade's sparks wait hidden on the screen until an upgrade starts them.
    auto* sparks = dynamic_cast<host::ParticleSystem*>(host::childByTags(cards::soulRoot(*app), {64}));
    ASSERT_NE(sparks, nullptr);
    EXPECT_FALSE(sparks->isVisible());

    ASSERT_TRUE(driver->tapHandler(std::string(cards::kSoulUpgradeHandler)));
    ASSERT_TRUE(waitFor([this] { return requests("upShift") == 1; })) << dump();
    const auto body = lastBody("upShift");
    EXPECT_NE(body.find("params={cardIdList:'30',masterCardId:'12',flag:0}&k="), std::string::npos) << body;
    settle();
    EXPECT_TRUE(sparks->isVisible());
    EXPECT_TRUE(sparks->isActive()) << "the burst starts again on the upgrade";
    const auto& store = app->state<app::Win01bData>();
    EXPECT_EQ(store.playerHoldCardInfo.at(kMain).soulLvl, 2);
    EXPECT_EQ(store.playerHoldCardInfo.count(kDeputy), 0U) << "the deputy is spent";
    EXPECT_EQ(store.playerInfo->money, moneyBefore - 2000);
    ASSERT_TRUE(t.mainCard);
    EXPECT_EQ(t.mainCard->soulLvl, 2);
    EXPECT_FALSE(t.deputyCard);
    EXPECT_EQ(label({2, 1, 1, 2}), "2级灵魂");
    EXPECT_TRUE(host::childByTags(cards::soulRoot(*app), {2, 6})->isVisible()) << "the hint panel returns";
}

TEST_F(SoulRoad, AnOverCapDeputyAsksFirstAndCancellingSendsNothing)
{
    openSoul();
    ASSERT_FALSE(HasFatalFailure());
    // A deputy at soul 5 on a main card at 0 with a cap of 5 would pass the cap.
    data::HeldCard deputy = app->state<app::Win01bData>().playerHoldCardInfo.at(kDeputy);
    deputy.soulLvl = 5;
    app->state<app::Win01bData>().playerHoldCardInfo[kDeputy] = deputy;
    data::CardView view;
    view.UID = kDeputy;
    view.Id = 4004001;
    cards::gui34_initP(*app, view);
    backend->frames(2);
    EXPECT_EQ(label({2, 1, 2, 2}), "5级灵魂");
    cards::soulUpgrade(*app);
    backend->frames(2);
    auto* confirm = cards::soulRoot(*app)->getChildByTag(cards::kSoulConfirmTag).get();
    ASSERT_NE(confirm, nullptr) << "the over-cap confirmation";
    EXPECT_TRUE(driver->showsText("灵魂等级将超过当前上限，是否继续？"));
    ASSERT_FALSE(confirm->getChildren().empty());
    host::Node* panel = host::childByTags(confirm->getChildren().front().get(), {10});
    ASSERT_NE(panel, nullptr);
    // Its two pictures, which the reconnect panel keeps hidden, lie over the buttons.
    for (int tag : {3, 4}) {
        auto* picture = panel->getChildByTag(tag).get();
        ASSERT_NE(picture, nullptr) << "picture " << tag;
        EXPECT_TRUE(picture->isVisible()) << "picture " << tag;
    }
    auto* no = host::childByTags(panel, {1, 2});
    ASSERT_NE(no, nullptr);
    ASSERT_TRUE(driver->tapNode(*no));
    backend->advance(0.5);
    EXPECT_EQ(cards::soulRoot(*app)->getChildByTag(cards::kSoulConfirmTag), nullptr);
    EXPECT_EQ(requests("upShift"), 0);
}

} // namespace
