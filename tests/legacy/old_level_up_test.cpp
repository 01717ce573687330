// The first design's card level-up screen (`win07d`) on "Gui14", opened through the current card
// list's leftover entry with the test's legacy client, against the dev server's legacy world peer.

#include <gtest/gtest.h>

#include "app/define.h"
#include "app/entry_points.h"
#include "app/scene_table.h"
#include "devserver/frame.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/progress_timer.h"
#include "legacy/net/card_callbacks.h"
#include "legacy/screens/old_card.h"
#include "legacy/screens/old_growth.h"
#include "legacy/screens/old_level_up.h"
#include "screens/cards/cards_entries.h"
#include "ui/ui_entries.h"
#include "world_peer_fixture.h"

namespace {

using host::net::ByteStream;
using legacy::BarLeg;

// Fixed rules: a level-up costs 7 per material whatever the level.
class FixedRules : public legacy::OldCardRules {
public:
    double getLevelUpMoney(double, int count) const override { return 7.0 * count; }
};

TEST(OldLevelUpFigures, ExpBarRunsTakeTwoSecondsAtOneSpeed)
{
    struct Case {
        double s, e;
        int n;
        std::vector<BarLeg> legs;
    };
    const Case cases[] = {
        {40, 70, 0, {{40, 70, 2}}},
        {80, 20, 1, {{80, 100, 1}, {0, 20, 1}}},
        {50, 50, 2, {{50, 100, 0.5}, {0, 100, 1}, {0, 50, 0.5}}},
        {100, 0, 1, {{100, 100, 0}, {0, 0, 0}}}, // nothing to run: no division by zero
    };
    for (const auto& c : cases) {
        const auto legs = legacy::expBarLegs(c.s, c.e, c.n);
        ASSERT_EQ(legs.size(), c.legs.size()) << c.s << " " << c.e << " " << c.n;
        for (std::size_t i = 0; i < legs.size(); ++i) {
            EXPECT_DOUBLE_EQ(legs[i].from, c.legs[i].from);
            EXPECT_DOUBLE_EQ(legs[i].to, c.legs[i].to);
            EXPECT_DOUBLE_EQ(legs[i].seconds, c.legs[i].seconds);
        }
    }
    // Points of the two-level run: the level passes where a leg ends.
    const auto legs = legacy::expBarLegs(50, 50, 2);
    struct Point {
        double t, percent;
        int passed;
    };
    for (const Point p : {Point{0, 50, 0}, {0.25, 75, 0}, {0.5, 0, 1}, {1.0, 50, 1}, {1.75, 25, 2}, {2.0, 50, 2}}) {
        const auto at = legacy::expBarAt(legs, p.t);
        EXPECT_DOUBLE_EQ(at.percent, p.percent) << p.t;
        EXPECT_EQ(at.levelsPassed, p.passed) << p.t;
    }
}

TEST(OldLevelUpFigures, MaterialOrder)
{
    auto material = [](double prof, double offer, double quality, double level) {
        legacy::OldMaterial m;
        m.card.prof = prof;
        m.card.quality = quality;
        m.card.level = level;
        m.card.Name = std::to_string(static_cast<int>(offer)) + "/" + std::to_string(static_cast<int>(level));
        m.offerExp = offer;
        return m;
    };
    std::vector<legacy::OldMaterial> list{material(1, 1, 1, 9), material(4, 300, 3, 1), material(1, 2, 1, 3),
                                          material(4, 500, 0, 1), material(1, 3, 0, 20)};
    legacy::sortMaterials(list);
    std::vector<std::string> names;
    for (const auto& m : list) {
        names.push_back(*m.card.Name);
    }
    // prof 4 by offered exp, then lower quality first, then lower level first.
    EXPECT_EQ(names, (std::vector<std::string>{"500/1", "300/1", "3/20", "2/3", "1/9"}));
}

class OldLevelUp : public legacytest::WorldPeer {
protected:
    void SetUp() override
    {
        WorldPeer::SetUp();
        loadTables();
        h.app().entries().define<ui::FreshGuider>([](const std::string&, const std::string&, host::Node*) {});
        h.app().modules().exec("win07d");
    }

    legacy::WorldPeerClient& loggedIn(double money)
    {
        auto& client = install();
        EXPECT_TRUE(pollUntil(client, [&] { return client.player()->cardMgr().units().size() >= 3; }));
        client.player()->basicInfo().unit().set("Money", money);
        client.player()->basicInfo().unit().set("Level", std::int64_t{10});
        return client;
    }
    void open(long long uid)
    {
        app::callEntry<cards::Win07dInit>(h.app(), uid, std::vector<long long>{});
        h.frames(2);
    }
    template <class T>
    std::shared_ptr<T> member(std::string_view name)
    {
        auto root = legacy::win07dTable(h.app()).root.lock();
        return root ? legacy::memberOf<T>(*root, name) : nullptr;
    }
    std::string text(std::string_view name)
    {
        auto l = member<host::LabelTTF>(name);
        return l ? l->getString() : "<none>";
    }
    void tap(std::string_view name)
    {
        auto b = member<host::MenuItem>(name);
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(b->activate()) << name;
    }
    legacy::Win07dData& data() { return legacy::win07dData(h.app()); }
    bool traced(std::string_view part)
    {
        const auto& stops = h.app().state<legacy::LegacyPackets>().stops;
        return std::any_of(stops.begin(), stops.end(),
                           [&](const std::string& s) { return s.find(part) != std::string::npos; });
    }
};

TEST_F(OldLevelUp, LevelsUpACardWithTwoMaterialsAndRunsTheBarToItsEnd)
{
    auto& client = loggedIn(1e9);
    open(1);
    ASSERT_TRUE(data().targetCard);
    const double level = data().targetCard->level.value_or(0);
    ASSERT_GE(data().materialCards.size(), 2u);
    EXPECT_TRUE(member<host::Node>("oldLevelUp")->isVisible());
    EXPECT_FALSE(member<host::Node>("pnlNoMainCard")->isVisible());
    EXPECT_EQ(text("lblLevel").substr(0, text("lblLevel").find('/')), std::to_string(static_cast<int>(level)));

    // An empty slot opens the panel; the two materials reach the slots only when it closes.
    tap("btnSlot1");
    EXPECT_TRUE(data().isShowPanel);
    EXPECT_FALSE(member<host::MenuItem>("btnSlot2")->isEnabled()) << "the slots wait while the panel is open";
    legacy::toggleMaterial(h.app(), 0);
    legacy::toggleMaterial(h.app(), 1);
    EXPECT_EQ(data().currMaterials[0], 0u);
    tap("btnOk");
    h.advance(0.4);
    EXPECT_EQ(data().currMaterials[0], 1u);
    EXPECT_EQ(data().currMaterials[1], 2u);
    EXPECT_TRUE(member<host::MenuItem>("btnSlot2")->isEnabled());
    EXPECT_EQ(text("lblGetExp"), std::to_string(static_cast<long long>(data().getExpNum)));
    const double first = *data().materialCards[0].card.UID;
    const double second = *data().materialCards[1].card.UID;

    tap("btnLevelUp");
    ASSERT_TRUE(pollUntil(client, [&] { return data().running; }));
    // The peer read the body as the screen's request wrote it: the card, two, the materials in order.
    ByteStream expected;
    expected.writeDouble(1);
    expected.writeInt8(2);
    expected.writeDouble(first);
    expected.writeDouble(second);
    const auto asked = logOf(app::C_W_CARD_LEVEL_UP);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].code, 0);
    EXPECT_EQ(asked[0].body, devserver::toHex(expected.bytes()));

    // Effects, then the 2 s bar run on the virtual clock; touches are covered until its end.
    for (int i = 0; i < 25 && data().ticker == 0; ++i) {
        h.advance(0.1);
    }
    ASSERT_NE(data().ticker, 0u) << "the bar run started after the effects";
    EXPECT_TRUE(data().running);
    h.advance(1.0);
    EXPECT_TRUE(data().running) << "half way through the run";
    for (int i = 0; i < 15 && data().running; ++i) {
        h.advance(0.1);
    }
    EXPECT_FALSE(data().running);
    EXPECT_EQ(data().ticker, 0u);
    // The card as read again: two levels up at the peer; the selection cleared and the slots empty.
    EXPECT_EQ(data().targetCard->level, level + 2);
    EXPECT_TRUE(data().selectedCards.empty());
    EXPECT_EQ(data().currMaterials, (std::array<std::size_t, 6>{}));
    EXPECT_EQ(text("lblLevel").substr(0, text("lblLevel").find('/')), std::to_string(static_cast<int>(level + 2)));
    EXPECT_TRUE(member<host::Sprite>("imgSlotEmpty1")->isVisible());
}

TEST_F(OldLevelUp, RefusalsShowTheirTipAndSendNothing)
{
    loggedIn(0);
    setOldCardRules(h.app(), std::make_unique<FixedRules>());
    open(1);
    tap("btnLevelUp");
    EXPECT_EQ(h.countLines("tip: {cy/请选择材料卡牌}"), 1u);
    legacy::toggleMaterial(h.app(), 0);
    EXPECT_DOUBLE_EQ(data().costGoldNum, 7);
    EXPECT_EQ(text("lblCost"), "7");
    tap("btnLevelUp");
    EXPECT_EQ(h.countLines("tip: {cr/银子不足}"), 1u);
    EXPECT_TRUE(logOf(app::C_W_CARD_LEVEL_UP).empty());
}

TEST_F(OldLevelUp, AtItsCapTheCardTakesNoMoreMaterialsAndAMissingExpRowIsTold)
{
    loggedIn(1e9);
    open(1);
    ASSERT_TRUE(data().targetCard);
    ASSERT_GE(data().materialCards.size(), 2u);
    // Quality 2 caps at level 60; experience past the need of level 61 fills the card: the pop-up,
    // and the material is not taken.
    auto& main = *data().targetCard;
    main.quality = 2;
    main.level = 60;
    main.Exp = 5000;
    legacy::toggleMaterial(h.app(), 0);
    EXPECT_TRUE(data().selectedCards.empty());
    EXPECT_TRUE(data().isUnenableCellSelect) << "the cap pop-up shows";
    EXPECT_EQ(h.countLines(std::string("tip: {cr/") + std::string(legacy::kNoExpRowTip) + "}"), 0u);

    // A level whose next row the table lacks: the player is told, and nothing is selected.
    main.quality = 3;
    main.level = 61;
    main.Exp = 0;
    data().isUnenableCellSelect = false;
    legacy::toggleMaterial(h.app(), 1);
    EXPECT_TRUE(data().selectedCards.empty());
    EXPECT_EQ(h.countLines(std::string("tip: {cr/") + std::string(legacy::kNoExpRowTip) + "}"), 1u);
}

TEST_F(OldLevelUp, WithoutAMainCardASlotTapGivesTheTipAndThePanelStaysClosed)
{
    loggedIn(100);
    open(0);
    EXPECT_FALSE(data().targetCard);
    EXPECT_TRUE(member<host::Node>("pnlNoMainCard")->isVisible());
    tap("btnSlot3");
    EXPECT_FALSE(data().isShowPanel);
    EXPECT_EQ(h.countLines("tip: {cy/请先选择主卡牌}"), 1u);
}

TEST_F(OldLevelUp, ItsHookAndButtonsStayItsOwnWhateverLoadsLater)
{
    loggedIn(1e9);
    std::vector<long long> later;
    // A module loaded later puts its own level-up hook and a button handler of the same name in.
    h.app().entries().define<legacy::LevelupCardCallback>([&](long long id) { later.push_back(id); });
    bool otherRan = false;
    h.app().handlers().set("menuhomepageSelector07_13", [&](host::Node&) { otherRan = true; });
    open(1);
    tap("btnLevelUp");
    EXPECT_FALSE(otherRan) << "the screen's level-up button runs its own handler";
    EXPECT_EQ(h.countLines("tip: {cy/请选择材料卡牌}"), 1u);
    // While the screen is shown the notice reaches its hook; once it is hidden, the other one.
    (*h.app().entries().find<legacy::LevelupCardCallback>())(1);
    EXPECT_TRUE(data().running);
    EXPECT_TRUE(later.empty());
    member<host::Node>("oldLevelUp")->setVisible(false);
    (*h.app().entries().find<legacy::LevelupCardCallback>())(1);
    EXPECT_EQ(later, std::vector<long long>{1});
}

TEST_F(OldLevelUp, WithoutTheClientTheLeftoverStopsAndThePlayerStays)
{
    const auto before = h.app().director().runningScene();
    app::callEntry<cards::Win07dInit>(h.app(), 1, std::vector<long long>{2});
    h.frames(2);
    EXPECT_EQ(h.app().director().runningScene(), before);
    EXPECT_TRUE(traced("win07d_init: no legacy client"));
    EXPECT_TRUE(logOf(app::C_W_CARD_LEVEL_UP).empty());
}

} // namespace
