// From home against the dev server on loopback: the partner hub's fate row opens the fate screen on
// line-up a; an open slot is filled from the card list pushed in its fate mode, a slot for sale is
// bought after the server names the purchase step and the confirm panel, and the details button
// opens the partners view; the action bar empties a slot, and the picker's back button sends
// nothing. Every request body is checked at the dev server.

#include <gtest/gtest.h>

#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "app/win01b_data.h"
#include "devserver/object_literal.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/node_path.h"
#include "host/engine/table_view.h"
#include "screens/cards/card_growth_state.h"
#include "screens/cards/card_list.h"
#include "screens/cards/fate_screen.h"
#include "screens/cards/partner_hub.h"
#include "screens/login/login_test_support.h"

namespace {

constexpr long long kQueen = 9; // 4015801, the partner of card 2's fate, standing in line-up c

struct FateRoad : logintest::LoginLoopbackTest {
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
    cards::Gui33Table& fate() { return app->state<cards::Gui33Table>(); }
    host::Node* top() { return fate().topNode.lock().get(); }
    std::string text(host::Node* n)
    {
        auto* l = dynamic_cast<host::LabelTTF*>(n);
        return l ? l->getString() : std::string("<none>");
    }
    // Slot button c of grid row r (from 0).
    host::MenuItem* slot(long long r, int c)
    {
        return dynamic_cast<host::MenuItem*>(host::childByTags(cards::fateGridRow(*app, r), {80, c}));
    }
    // The hub's fate row, from home's partner button.
    void openFate()
    {
        startAtHome();
        ASSERT_FALSE(HasFatalFailure());
        settle();
        app->state<app::Win01bData>().playerInfo->level = 14; // the fate gate opens at 14
        ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector01_02")) << driver->listNodes();
        ASSERT_TRUE(reach("wujianScene")) << running() << dump();
        settle();
        auto hub = app->state<cards::Gui11Table>().list.lock();
        ASSERT_TRUE(hub);
        hub->setContentOffset({0, -hub->cellRect(3).minY()});
        backend->frames(2);
        auto fateRow = hub->cellAtIndex(3);
        ASSERT_TRUE(fateRow);
        ASSERT_TRUE(driver->tapNode(*fateRow));
        ASSERT_TRUE(reach(cards::kFateKey)) << running() << dump();
        backend->advance(1.0);
    }
};

TEST_F(FateRoad, FillASlotFromTheCardListBuyASlotAndOpenThePartnersView)
{
    openFate();
    ASSERT_FALSE(HasFatalFailure());
    // Line-up a: two open slots (level 12 gives 2), then slots by level, then for sale.
    EXPECT_EQ(app->state<cards::FateScreenState>().letter, "a");
    EXPECT_EQ(fate().fateGridNum, 2);
    EXPECT_EQ(fate().numRows, 2);
    ASSERT_NE(cards::fateGridRow(*app, 0), nullptr);
    EXPECT_EQ(text(host::childByTags(cards::fateGridRow(*app, 0), {4, 3})), "14级开启");
    EXPECT_FALSE(slot(0, 3)->isEnabled()) << "a slot that opens by level cannot be tapped";
    // The fate pane of card 1 (fighting at 1): both fates active, power shown.
    EXPECT_EQ(text(host::childByTags(top(), {3, 2, 1})), "剑与魔法");

    // Card 2's fate needs the ice queen, who stands in line-up c only: the picker offers her.
    ASSERT_TRUE(driver->tapNode(*host::childByTags(cards::currentFatePage(*app), {5, 2})));
    backend->frames(2);
    EXPECT_EQ(fate().posIndex, 2);
    ASSERT_TRUE(driver->tapNode(*slot(0, 1)));
    ASSERT_TRUE(reach("bagScene")) << running() << " mode "
                                   << static_cast<int>(app->state<cards::FateScreenState>().mode) << " row "
                                   << app->state<cards::FateScreenState>().gridRow;
    backend->advance(1.0);
    const auto& offered = app->state<cards::CardHandOvers>().fateBagList;
    ASSERT_FALSE(offered.empty());
    EXPECT_TRUE(std::any_of(offered.begin(), offered.end(), [](const data::HeldCard& c) { return c.id == kQueen; }));
    const auto& records = app->state<cards::Gui13Data>().currAllCards;
    std::size_t row = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (const auto* c = cards::cardOf(records[i]); c != nullptr && c->UID == kQueen) {
            row = i + 1;
        }
    }
    ASSERT_GT(row, 0U);
    cards::onCardSelected(*app, row);
    ASSERT_TRUE(reach(cards::kFateKey)) << running() << dump();
    ASSERT_TRUE(waitFor([this] { return requests("fate") == 1; })) << dump();
    EXPECT_EQ(sentParams("Card", "fate"), (nlohmann::json{{"position", 5}, {"viceCardId", kQueen}, {"rank", "a"}}));
    EXPECT_NE(lastBody("fate").find("rank:'a'"), std::string::npos) << lastBody("fate");
    settle();
    EXPECT_EQ(fate().hsFateList.at(1), 4015801);
    EXPECT_EQ(text(host::childByTags(top(), {3, 2, 1})), "冰与水");
    ASSERT_NE(host::childByTags(top(), {3, 4, 6}), nullptr);
    EXPECT_TRUE(host::childByTags(top(), {3, 4, 6})->isVisible()) << "card 2's fate is active now";

    // A slot for sale (slot 6 on row 2): the server names step 1, the panel asks, the gold goes.
    fate().fateList.lock(); // the grid stands
    const auto goldBefore = app->state<app::Win01bData>().playerInfo->gold;
    cards::scrollFateGrid(*app, 1);
    backend->frames(2);
    ASSERT_TRUE(slot(1, 1) && slot(1, 1)->isEnabled());
    ASSERT_TRUE(driver->tapNode(*slot(1, 1)));
    ASSERT_TRUE(waitFor([this] { return requests("buyFateInfo") == 1 && fate().confirmPanel.lock(); })) << dump();
    EXPECT_EQ(sentParams("Player", "buyFateInfo"), nlohmann::json::object());
    EXPECT_NE(lastBody("buyFateInfo").find("params={}"), std::string::npos);
    EXPECT_TRUE(driver->showsText("是否花费50钻石开启命运格子？"));
    ASSERT_TRUE(driver->tapHandler(std::string(cards::kFateConfirmHandler)));
    ASSERT_TRUE(waitFor([this] { return requests("buyFate") == 1; })) << dump();
    EXPECT_EQ(sentParams("Player", "buyFate"), (nlohmann::json{{"configId", 1}}));
    settle();
    EXPECT_EQ(app->state<app::Win01bData>().playerInfo->fateBuyLimit, 1);
    EXPECT_EQ(app->state<app::Win01bData>().playerInfo->gold, goldBefore - 50);
    EXPECT_EQ(fate().fateGridNum, 3);

    // The partners view of card 2: its one partner, present now.
    ASSERT_TRUE(driver->tapHandler(std::string(cards::kFateDetailsHandler)));
    backend->frames(2);
    EXPECT_EQ(app->state<cards::FateScreenState>().mode, cards::FateMode::kPartners);
    EXPECT_TRUE(host::childByTags(top(), {2})->isVisible());
    EXPECT_FALSE(host::childByTags(top(), {3})->isVisible());
    EXPECT_EQ(fate().activityNum, 1);
    EXPECT_EQ(fate().floorFadeList.at(1), 4015801);
    EXPECT_EQ(text(host::childByTags(top(), {2, 4, 7})), "潮汐法师");
    // Back: the slots view again.
    ASSERT_TRUE(driver->tapHandler(std::string(cards::kFateBackHandler)));
    backend->frames(2);
    EXPECT_EQ(app->state<cards::FateScreenState>().mode, cards::FateMode::kSlots);
    EXPECT_EQ(running(), cards::kFateKey);
    // Handler 4 of the slot stands registered and delivers nothing.
    const auto* idle = app->state<app::SceneFuc>().get({cards::kFateSlot, 4});
    ASSERT_NE(idle, nullptr);
    const nlohmann::json empty = nlohmann::json::object();
    const auto delivery = (*idle)(app::IncomingReply{app::IncomingReply::Kind::Success, 25004, &empty});
    ASSERT_TRUE(delivery.ok());
    EXPECT_FALSE(delivery.value().call);
    // Back again: opened from the hub, it leads to the hub.
    backend->advance(1.2);
    ASSERT_TRUE(driver->tapHandler(std::string(cards::kFateBackHandler)));
    ASSERT_TRUE(reach("wujianScene")) << running() << dump();
}

TEST_F(FateRoad, TheActionBarEmptiesASlotAndAPurchaseShortOfGoldSendsNothing)
{
    openFate();
    ASSERT_FALSE(HasFatalFailure());
    // The picker left by the bars' back button: nothing sent, the slots view again.
    cards::tapFateSlot(*app, 2);
    ASSERT_TRUE(reach("bagScene")) << running() << dump();
    backend->advance(1.0);
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector01_13"));
    ASSERT_TRUE(reach(cards::kFateKey)) << running() << dump();
    backend->advance(1.0);
    EXPECT_EQ(app->state<cards::FateScreenState>().mode, cards::FateMode::kSlots);
    EXPECT_EQ(requests("fate"), 0);
    // Slot 2, the ice queen handed back as the picker hands its pick.
    cards::tapFateSlot(*app, 2);
    ASSERT_TRUE(reach("bagScene")) << running() << dump();
    backend->advance(1.0);
    app->state<cards::CardHandOvers>().selectedFateCard = kQueen;
    cards::addFadeCard(*app);
    ASSERT_TRUE(reach(cards::kFateKey));
    ASSERT_TRUE(waitFor([this] { return requests("fate") == 1; })) << dump();
    EXPECT_EQ(sentParams("Card", "fate"), (nlohmann::json{{"position", 6}, {"viceCardId", kQueen}, {"rank", "a"}}));
    settle();
    // Its cell opens the bar; remove empties it.
    ASSERT_TRUE(driver->tapNode(*slot(0, 2)));
    backend->frames(2);
    EXPECT_TRUE(fate().barOpen);
    ASSERT_TRUE(driver->tapHandler(std::string(cards::kFateRemoveHandler)));
    ASSERT_TRUE(waitFor([this] { return requests("unFate") == 1; })) << dump();
    EXPECT_EQ(sentParams("Card", "unFate"), (nlohmann::json{{"position", 6}, {"viceCardId", kQueen}, {"rank", "a"}}));
    settle();
    EXPECT_TRUE(fate().hsFateList.empty());

    // Gold one short of the price: the not-enough-gold panel, nothing sent.
    app->state<app::Win01bData>().playerInfo->gold = 49;
    cards::scrollFateGrid(*app, 1);
    backend->frames(2);
    ASSERT_TRUE(driver->tapNode(*slot(1, 1)));
    ASSERT_TRUE(waitFor([this] { return fate().confirmPanel.lock() != nullptr; })) << dump();
    settle();
    ASSERT_TRUE(driver->tapHandler(std::string(cards::kFateConfirmHandler)));
    backend->frames(2);
    ASSERT_TRUE(fate().chargePanel.lock());
    EXPECT_TRUE(fate().chargePanel.lock()->isVisible());
    EXPECT_EQ(requests("buyFate"), 0);
}

} // namespace
