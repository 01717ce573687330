// From home, against the dev server on loopback: the bottom bar's partner button opens the hub, its
// level-up row the card list on the target pick; a target, then two materials on the material pick,
// back to the level-up screen and the feed. Every request's body is checked at the dev server, the
// bar rolls over once per level gained, the list shows the new level and its back leads to the hub.

#include <array>
#include <cstdio>

#include <gtest/gtest.h>

#include "app/scene_table.h"
#include "devserver/object_literal.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/table_view.h"
#include "screens/cards/card_growth_state.h"
#include "screens/cards/card_level_up.h"
#include "screens/cards/card_list.h"
#include "screens/cards/partner_hub.h"
#include "screens/login/login_test_support.h"

namespace {

constexpr long long kTarget = 7;             // 4004401 at level 4, in no line-up
constexpr long long kMaterials[] = {21, 22}; // two exp cards
constexpr long long kCappedCard = 25;        // at its level cap

struct CardGrowthRoad : logintest::LoginLoopbackTest {
    std::string running() const { return app->director().runningScene()->getName(); }
    bool reach(const std::string& key)
    {
        return waitFor([this, key] { return running() == key; });
    }
    cards::Gui13Data& list() { return app->state<cards::Gui13Data>(); }

    // The row of a held card in the list shown.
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
    // The row of a held card, scrolled into view.
    host::NodePtr cellOf(long long uid)
    {
        const auto row = rowOf(uid);
        auto* view = cards::cardListView(*app);
        if (row == 0 || view == nullptr) {
            return nullptr;
        }
        view->setContentOffset({0, -view->cellRect(row - 1).minY()});
        backend->frames(2);
        return view->cellAtIndex(row - 1);
    }
    // A member of a row's layout.
    host::NodePtr rowMember(host::Node& cell, std::string_view name)
    {
        host::NodePtr found;
        host::forEachDescendant(cell, [&](host::Node& n) {
            if (!found) {
                found = n.getMember(std::string(name));
            }
        });
        return found;
    }
    // The row's select button, scrolled into view, tapped.
    bool tapRow(long long uid)
    {
        auto cell = cellOf(uid);
        auto select = cell ? rowMember(*cell, cards::kRowSelect) : nullptr;
        return select && driver->tapNode(*select);
    }
    std::string label(host::Node& root, std::string_view name)
    {
        auto node = root.getMember(std::string(name));
        auto* l = dynamic_cast<host::LabelTTF*>(node.get());
        return l ? l->getString() : std::string("<none>");
    }
    // The params of the last request of a class and method as the dev server received them.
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
};

TEST_F(CardGrowthRoad, FromTheHubPickAndFeedRollTheBarOverTheListShowsTheNewLevelAndBackIsTheHub)
{
    startAtHome();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitFor([this] { return app->http().pending() == 0; })) << dump();
    backend->advance(1.0);

    // The partner hub, which asks for the current line-up's prompts on every enter.
    const int promptsBefore = requests("getPrompt");
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector01_02")) << driver->listNodes();
    ASSERT_TRUE(reach("wujianScene")) << running() << dump();
    ASSERT_TRUE(waitFor([&] { return requests("getPrompt") > promptsBefore; })) << dump();
    EXPECT_EQ(sentParams("Player", "getPrompt"), (nlohmann::json{{"rank", "a"}}));
    ASSERT_TRUE(waitFor([this] { return app->http().pending() == 0; })) << dump();
    backend->advance(1.0);

    // Its second row: the card list on the level-up target pick.
    auto hub = app->state<cards::Gui11Table>().list.lock();
    ASSERT_TRUE(hub);
    auto levelUpRow = hub->cellAtIndex(1);
    ASSERT_TRUE(levelUpRow);
    ASSERT_TRUE(driver->tapNode(*levelUpRow));
    ASSERT_TRUE(reach("bagScene")) << running() << dump();
    EXPECT_EQ(list().model, cards::Gui13Model::kCardlevelup);
    EXPECT_EQ(list().sortCdt, 9);
    EXPECT_EQ(rowOf(kMaterials[0]), 0U) << "the target pick leaves the exp cards out";
    backend->advance(1.0); // the list's slide and the switch's lock

    // A capped card is refused where it stands.
    ASSERT_TRUE(tapRow(kCappedCard));
    backend->frames(5);
    EXPECT_EQ(running(), "bagScene");

    ASSERT_TRUE(tapRow(kTarget));
    ASSERT_TRUE(reach("shengjiScene")) << running() << dump();
    const auto& d14 = app->state<cards::Gui14Data>();
    ASSERT_TRUE(d14.targetCard);
    EXPECT_EQ(d14.targetCard->UID, kTarget);
    EXPECT_EQ(d14.targetCard->Level, 4);

    backend->advance(1.0);
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector11_20")) << driver->listNodes();
    ASSERT_TRUE(reach("bagScene")) << running() << dump();
    EXPECT_EQ(list().model, cards::Gui13Model::kCardwujiangxuanze);
    backend->advance(1.0);
    for (long long uid : kMaterials) {
        ASSERT_TRUE(tapRow(uid)) << uid;
        backend->frames(2);
    }
    EXPECT_EQ(list().selected.uids, (std::vector<long long>{21, 22}));
    auto root = app::rootLayerOf(*app->director().runningScene());
    EXPECT_EQ(label(*root, cards::kCountLabel), "2/10");
    EXPECT_GT(list().getExp, 0);
    // The sort button re-sorts; the choice still names the same two cards.
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector13_10"));
    backend->frames(2);
    EXPECT_EQ(list().sortCdt, 5);
    EXPECT_EQ(list().selected.uids, (std::vector<long long>{21, 22}));
    EXPECT_EQ(list().selectIndex, (std::vector<std::size_t>{rowOf(21), rowOf(22)}));

    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector11_16"));
    ASSERT_TRUE(reach("shengjiScene")) << running() << dump();
    EXPECT_EQ(d14.targetCard->UID, kTarget);
    // 250 + 700 exp over the two-star needs 180, 220, 260 and 300 from level 4: level 7.
    EXPECT_EQ(d14.nextLevel, 7);
    // The preview's gains, and the figures it adds them to: the level-up must come out at their sum.
    auto preview = app::rootLayerOf(*app->director().runningScene());
    const std::string previewed[] = {label(*preview, cards::kAddedHp), label(*preview, cards::kAddedAttack),
                                     label(*preview, cards::kAddedSpeed)};
    const auto& heldCards = app->state<app::Win01bData>().playerHoldCardInfo;
    ASSERT_TRUE(heldCards.count(kTarget));
    const auto figures = [&] {
        const auto& c = heldCards.at(kTarget);
        return std::array<double, 3>{c.hp, c.attack, c.speed};
    };
    const auto before = figures();
    backend->advance(1.0);
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector11_17")) << driver->listNodes();

    // The reply waits for the card effect, then the bar rolls over three times (level 4 to 7, as
    // the preview said).
    const auto& anim = app->state<cards::LevelUpAnimation>();
    ASSERT_TRUE(waitFor([&] { return anim.running; })) << dump();
    EXPECT_EQ(app->state<cards::Gui14Table>().objEffect.lock(), nullptr);
    std::vector<long long> shown;
    ASSERT_TRUE(waitFor([&] {
        if (shown.empty() || shown.back() != anim.shownLevel) {
            shown.push_back(anim.shownLevel);
        }
        return !anim.running;
    })) << dump();
    EXPECT_EQ(shown, (std::vector<long long>{4, 5, 6, 7}));
    const auto params = sentParams("Card", "strengthen");
    EXPECT_EQ(params.value("cardIdList", ""), "21,22");
    EXPECT_EQ(params.value("masterCardId", 0LL), kTarget);
    EXPECT_EQ(d14.targetCard->Level, 7);
    const auto& held = app->state<app::Win01bData>().playerHoldCardInfo;
    EXPECT_EQ(held.count(21) + held.count(22), 0U) << "the materials are gone";
    auto levelUp = app::rootLayerOf(*app->director().runningScene());
    EXPECT_EQ(label(*levelUp, cards::kCardLevel), "LV.7");
    const auto after = figures();
    const auto gain = [](double from, double to, int decimals) {
        char text[32];
        std::snprintf(text, sizeof text, "+%.*f", decimals, to - from);
        return std::string(text);
    };
    EXPECT_EQ(previewed[0], gain(before[0], after[0], 0));
    EXPECT_EQ(previewed[1], gain(before[1], after[1], 0));
    EXPECT_EQ(previewed[2], gain(before[2], after[2], 2)) << "the preview's speed gain is the level-up's";

    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector11_30"));
    backend->frames(2);
    // Back: the target pick again, with the new level.
    backend->advance(1.0);
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector01_13")) << driver->listNodes();
    ASSERT_TRUE(reach("bagScene")) << running() << dump();
    EXPECT_EQ(list().model, cards::Gui13Model::kCardlevelup);
    const auto row = rowOf(kTarget);
    ASSERT_GT(row, 0U);
    EXPECT_EQ(std::get<data::CardView>(list().currAllCards[row - 1]).Level, 7);
    auto cell = cellOf(kTarget);
    ASSERT_TRUE(cell);
    auto* level = dynamic_cast<host::LabelTTF*>(rowMember(*cell, cards::kRowLevel).get());
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getString(), "Lv 7");

    // The list's back leads to the hub itself.
    backend->advance(1.0);
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector01_13")) << driver->listNodes();
    ASSERT_TRUE(reach("wujianScene")) << running() << dump();
    EXPECT_TRUE(app->state<cards::Gui11Table>().list.lock()) << "the hub's rows are shown";
}

} // namespace
