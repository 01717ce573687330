// The aptitude (`win07h`), batch aptitude (`win07l`) and skill (`win07o`) re-roll screens: their
// rules, and each screen on our layout against the dev server's legacy world peer, every packet
// checked in the peer's log.

#include <gtest/gtest.h>

#include "app/define.h"
#include "devserver/frame.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "data/card_legacy.h"
#include "ui/ui_services.h"
#include "legacy/net/card_callbacks.h"
#include "legacy/screens/old_aptitude.h"
#include "legacy/screens/old_batch_aptitude.h"
#include "legacy/screens/old_growth.h"
#include "legacy/screens/old_reroll.h"
#include "legacy/screens/old_skill_reroll.h"
#include "keyless_screen.h"
#include "world_peer_fixture.h"

namespace {

using host::net::ByteStream;
using legacy::ChangeMark;

// The three colours a ChangeMark is expected to carry: green for a rise, red for a fall, white for
// no change.
constexpr host::Color3B kGreen{0, 255, 0};
constexpr host::Color3B kRed{255, 0, 0};
constexpr host::Color3B kWhite{255, 255, 255};
// The UID given to the screens' init calls and expected at the head of each packet body they send.
constexpr long long kCard = 1;

// The rules on their own, without a screen or a peer: each check calls a function on plain values.
TEST(RerollRules, LocksCostFramesMarksAndRows)
{
    // The lock rule over a run of toggles: the flags after each, and the buttons it leaves enabled.
    struct Step {
        // In the order HP, attack, defence; 0 means locked and 1 means open to the re-roll.
        std::array<int, 3> flags;
        std::array<bool, 3> enabled;
    };
    // The rows form one sequence, each differing from the one before by a single toggle except the
    // third, so their order matters.
    const std::vector<Step> steps = {
        {{0, 1, 1}, {true, true, true}},  // one locked: nothing disabled
        {{0, 0, 1}, {true, true, false}}, // two locked: the last re-rolled one cannot be locked
        {{1, 0, 1}, {true, true, true}},  // HP unlocked: defence enabled again
        {{1, 0, 0}, {false, true, true}}, // attack and defence locked: HP disabled
        {{1, 1, 0}, {true, true, true}},
    };
    // Kept outside the loop because applyLockRule updates it in place: a button disabled in one
    // step must be found enabled again in the next, as defence is between the second and third
    // rows.
    std::array<bool, 3> enabled{true, true, true};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        legacy::applyLockRule(steps[i].flags, enabled);
        EXPECT_EQ(enabled, steps[i].enabled) << "step " << i;
    }

    // Cost frames by gold: none at 0, the pictures of 10, 20 and 30 locks, the nearest otherwise.
    struct Cost {
        double gold;
        // Empty when the gold is 0 or less, where no cost picture is wanted.
        std::optional<legacy::CostFrames> frames;
    };
    const legacy::CostFrames ten{"GUI21_021.png", "GUI21_022.png"};
    const legacy::CostFrames twenty{"GUI21_023.png", "GUI21_025.png"};
    const legacy::CostFrames thirty{"GUI21_024.png", "GUI21_026.png"};
    // The last three rows test the nearest match: 5 takes the frames of 10, 24 is 4 away from 20
    // but 6 from 30 and so takes those of 20, and 100 takes the highest set.
    for (const auto& c : std::vector<Cost>{{0, std::nullopt},
                                           {-5, std::nullopt},
                                           {10, ten},
                                           {20, twenty},
                                           {30, thirty},
                                           {5, ten},
                                           {24, twenty},
                                           {100, thirty}}) {
        EXPECT_EQ(legacy::costFrames(c.gold), c.frames) << c.gold;
    }
    // The default gold by the number of locks: 0 with none, then 10, 20 and 30.
    const legacy::RerollRules rules;
    for (int n = 0; n <= 3; ++n) {
        EXPECT_EQ(rules.getXiLianGold(false, n), 10.0 * n);
    }

    // Change marks in a result cell and figures in the change pop-up.
    EXPECT_EQ(legacy::changeMark(56, 52), (ChangeMark{1, "+4", kGreen}));
    // The first argument is the new value and the second the current one, so 49 against 52 gives a
    // fall of 3.
    EXPECT_EQ(legacy::changeMark(49, 52), (ChangeMark{-1, "-3", kRed}));
    EXPECT_EQ(legacy::changeMark(52, 52), (ChangeMark{0, "-", kWhite}));
    // changeFigure takes a difference already worked out, and writes no change as "0" where
    // changeMark writes "-".
    EXPECT_EQ(legacy::changeFigure(12), (ChangeMark{1, "+12", kGreen}));
    EXPECT_EQ(legacy::changeFigure(-7), (ChangeMark{-1, "-7", kRed}));
    EXPECT_EQ(legacy::changeFigure(0), (ChangeMark{0, "0", kWhite}));

    // A physical card takes values 2 and 3, any other 4 and 5.
    const legacy::XiLianRow row{10, 20, 30, 40, 50};
    // The first value of the row is HP for both kinds of card. Only attack and defence are picked
    // by kind: 20 and 30 from the middle of this row, or 40 and 50 from its end.
    EXPECT_EQ(legacy::rowAptitudes(row, true), (legacy::Aptitudes{10, 20, 30}));
    EXPECT_EQ(legacy::rowAptitudes(row, false), (legacy::Aptitudes{10, 40, 50}));
    data::OlderCardRecord card;
    for (const auto& [prof, physical] : std::vector<std::pair<double, bool>>{{0, true}, {1, true}, {2, false}}) {
        card.prof = prof;
        EXPECT_EQ(legacy::isPhysical(card), physical) << prof;
    }

    // The rows kept of an answer: no more than the cells, the count or the rows there are.
    const std::vector<legacy::XiLianRow> seven(7, row);
    // The smallest of the three limits wins: seven announced and seven present still give five,
    // the number of cells.
    EXPECT_EQ(legacy::rowsOnScreen(7, seven, legacy::kRerollCells).size(), 5u);
    EXPECT_EQ(legacy::rowsOnScreen(2, seven, legacy::kRerollCells).size(), 2u);
    // An announced count larger than the rows present must not read past them: 9 announced with 2
    // rows gives 2.
    EXPECT_EQ(legacy::rowsOnScreen(9, {row, row}, legacy::kRerollCells).size(), 2u);
    // A negative count gives no rows; turned into an unsigned size it would become a huge one.
    EXPECT_TRUE(legacy::rowsOnScreen(-1, seven, legacy::kRerollCells).empty());
}

// Fixture for the tests against the peer. A test calls loggedIn first, then opens its screen,
// calls the screen's functions directly and polls the client until the answer has changed the
// screen's state. The helpers then read the running scene and the peer's log.
class Reroll : public legacytest::WorldPeer {
protected:
    void SetUp() override
    {
        WorldPeer::SetUp();
        loadTables();
        for (const char* module : {"win07h", "win07l", "win07o"}) {
            h.app().modules().exec(module);
        }
        // Gives the director a running scene to start from, before a test opens its screen over
        // it.
        h.app().director().pushScene(host::Scene::create());
        h.frames(1);
    }
    // Installs the client, waits until the card manager holds at least three cards, and then sets
    // the money and gold the test needs. The wait uses EXPECT because gtest's ASSERT macros cannot
    // be used in a function that returns a value.
    legacy::WorldPeerClient& loggedIn(double money, double gold)
    {
        auto& c = install();
        EXPECT_TRUE(pollUntil(c, [&] { return c.player()->cardMgr().units().size() >= 3; }));
        c.player()->basicInfo().unit().set("Money", money);
        c.player()->basicInfo().unit().set("Gold", gold);
        client = &c;
        return c;
    }
    // Looked up again on each call, so the helpers below follow the scene that runs now, also
    // after a screen is opened a second time.
    std::shared_ptr<host::Node> root() { return app::rootLayerOf(*h.app().director().runningScene()); }
    std::string text(std::string_view member)
    {
        auto label = legacy::memberOf<host::LabelTTF>(*root(), member);
        return label ? label->getString() : "<none>";
    }
    bool shown(std::string_view member)
    {
        return legacy::shownOnRunningScene(h.app(), legacy::memberOf<host::Node>(*root(), member));
    }
    // The expected body of a request as hex, the form the log is compared in: the card's UID as a
    // double, then each number as one signed byte. An empty list leaves the UID alone, as the
    // skill roll sends it.
    static std::string body(double uid, std::initializer_list<int> bytes)
    {
        ByteStream s;
        s.writeDouble(uid);
        for (const int b : bytes) {
            s.writeInt8(static_cast<std::int8_t>(b));
        }
        return devserver::toHex(s.bytes());
    }
    // The packet's log entries: `count` of them, each answered.
    std::vector<devserver::LogEntry> answered(std::string_view packet, std::size_t count)
    {
        auto entries = logOf(packet);
        EXPECT_EQ(entries.size(), count) << packet;
        for (const auto& e : entries) {
            // Code 0 in the log is what counts as answered.
            EXPECT_EQ(e.code, 0) << packet;
        }
        return entries;
    }

    legacy::WorldPeerClient* client = nullptr;
};

// One full round on the single-roll screen: lock HP, roll, keep the result, open the screen again,
// then the two cases in which nothing may be sent.
TEST_F(Reroll, ARollWithALockIsKeptAndShownOnTheCard)
{
    auto& c = loggedIn(1e6, 0);
    ASSERT_TRUE(legacytest::openKeylessScreen(h, "xilianScene", legacy::kAptitudeLayout,
                                              [&](host::Scene& s) { legacy::win07h_init(h.app(), s, kCard); }));
    // A reference and not a copy: the checks below read through it what the roll, the save and the
    // second opening leave in the screen's state.
    auto& d = legacy::win07hData(h.app());
    ASSERT_EQ(d.currCard.UID, kCard);
    const double maxHp = d.maxGif.hp;
    ASSERT_GT(maxHp, 0) << "the maxima come from the card's row";
    EXPECT_EQ(text("lblHp"), "(50/" + legacy::wholeText(maxHp) + ")");
    EXPECT_EQ(text("lblCostItem"), "洗练灵丹(1/0)");
    EXPECT_FALSE(shown("pnlCostGold")) << "nothing locked";

    // Index 0 is HP. The toggle turns its flag from 1 to 0, which is the locked value.
    legacy::toggleAptitudeLock(h.app(), 0);
    EXPECT_EQ(d.isLockHp, 0);
    EXPECT_TRUE(shown("pnlCostGold")) << "an aptitude locked";
    legacy::rollAptitudes(h.app());
    // Rows are filled by the answer and not by the call, so the client has to be polled before
    // anything is read from them.
    ASSERT_TRUE(pollUntil(c, [&] { return !d.rows.empty(); }));
    // The first byte is the number of rolls, followed by the flags of HP, attack and defence; the
    // 0 is the locked HP.
    ASSERT_EQ(answered(app::C_W_CARD_XILIAN, 1)[0].body, body(kCard, {1, 0, 1, 1}));
    ASSERT_EQ(d.rows.size(), 1u);
    const auto rolled = legacy::rowAptitudes(d.rows[0], d.isPhy);
    EXPECT_EQ(rolled.hp, 50) << "the locked aptitude keeps its value";
    EXPECT_EQ(d.marks[0], (ChangeMark{0, "-", kWhite}));
    // The mark compares the rolled value with the 50 the card has now: a roll of 56 would show
    // "+6" in green.
    EXPECT_EQ(d.marks[1], legacy::changeMark(rolled.atk, 50));
    EXPECT_EQ(text("lblAtkChange"), d.marks[1].text);
    EXPECT_TRUE(shown("pnlSave"));
    EXPECT_FALSE(shown("pnlInit"));

    // With true the rolled values are kept, sent as the byte 1 after the UID. The answer empties
    // the rows, which is what the wait looks for.
    legacy::saveAptitudes(h.app(), true);
    ASSERT_TRUE(pollUntil(c, [&] { return d.rows.empty(); }));
    EXPECT_EQ(answered(app::C_W_CARD_XILIAN_SAVE, 1)[0].body, body(kCard, {1}));
    EXPECT_EQ(d.currCard.atkZiZhi, rolled.atk);
    EXPECT_EQ(d.currCard.defZiZhi, rolled.def);
    // Checks the record looked up by UID as well, since the screen works on its own currCard and
    // the kept values must reach both.
    EXPECT_EQ(legacy::rerollCardRecord(h.app(), kCard)->atkZiZhi, rolled.atk) << "the card keeps it";
    EXPECT_EQ(text("lblAtk"), "(" + legacy::wholeText(rolled.atk) + "/" + legacy::wholeText(d.maxGif.atk) + ")");
    EXPECT_TRUE(shown("pnlInit"));
    EXPECT_FALSE(shown("lblAtkChange"));

    // Opened again, the screen keeps its locks and its buttons show them; the batch tab loads the
    // batch screen, whose key has no layout, so this screen stays.
    ASSERT_TRUE(legacytest::openKeylessScreen(h, "xilianScene", legacy::kAptitudeLayout,
                                              [&](host::Scene& s) { legacy::win07h_init(h.app(), s, kCard); }));
    EXPECT_EQ(d.isLockHp, 0);
    // A selected lock button stands for a locked aptitude, so it must agree with the flag of 0
    // above.
    EXPECT_TRUE(legacy::memberOf<host::MenuItem>(*root(), "btnLockHp")->isSelected());
    EXPECT_FALSE(legacy::memberOf<host::MenuItem>(*root(), "btnLockAtk")->isSelected());
    legacy::aptitudeTab(h.app(), 1);
    h.frames(2);
    EXPECT_EQ(h.app().director().runningScene()->getName(), "xilianScene");

    // With nothing pending, a keep sends nothing; without the money a roll is refused.
    legacy::saveAptitudes(h.app(), true);
    c.player()->basicInfo().unit().set("Money", 10.0);
    // The screen's state has a money figure of its own beside the player's record, so both are
    // lowered to 10.
    d.haveMoney = 10;
    legacy::rollAptitudes(h.app());
    EXPECT_EQ(h.countLines("tip: {cr/银子不足}"), 1u);
    // Polls once more so that a packet sent by mistake could reach the log; the single entries
    // counted next are those of the earlier roll and save.
    c.tcp().poll();
    EXPECT_EQ(logOf(app::C_W_CARD_XILIAN).size(), 1u);
    EXPECT_EQ(logOf(app::C_W_CARD_XILIAN_SAVE).size(), 1u);
}

// The batch screen's round: what two locks cost, a choice cleared by a new result, two refused
// keeps, then one accepted keep with its pop-up.
TEST_F(Reroll, ABatchRollKeepsTheChosenRowOnlyAndShowsTheChange)
{
    // 100 gold covers the cost of 20 that the rolls below are checked against.
    auto& c = loggedIn(0, 100);
    ASSERT_TRUE(legacytest::openKeylessScreen(h, "batchXiLianScene", legacy::kBatchAptitudeLayout,
                                              [&](host::Scene& s) { legacy::win07l_init(h.app(), s, kCard); }));
    auto& d = legacy::win07lData(h.app());
    ASSERT_EQ(d.currCard.UID, kCard);
    EXPECT_EQ(d.costGold, 0);
    EXPECT_FALSE(shown("imgCostOnce")) << "no lock, no gold";
    EXPECT_TRUE(shown("pnlHint"));

    // Two locks: the third lock button is disabled and the cost pictures are those of 20.
    legacy::toggleBatchLock(h.app(), 0);
    legacy::toggleBatchLock(h.app(), 2);
    // Two locks at 10 gold each.
    EXPECT_EQ(d.costGold, 20);
    EXPECT_EQ(d.costFrames, (legacy::CostFrames{"GUI21_023.png", "GUI21_025.png"}));
    EXPECT_TRUE(shown("imgCostOnce"));
    EXPECT_TRUE(shown("imgCostFive"));
    // HP and defence are locked, so attack is the last aptitude left to re-roll and its button is
    // disabled. The locked ones stay enabled, or they could not be unlocked.
    EXPECT_FALSE(legacy::memberOf<host::MenuItem>(*root(), "btnLockAtk")->isEnabled());
    EXPECT_TRUE(legacy::memberOf<host::MenuItem>(*root(), "btnLockHp")->isEnabled());

    legacy::batchRoll(h.app(), 5);
    ASSERT_TRUE(pollUntil(c, [&] { return d.nowValues.size() == 5; }));
    // Cells count from 1, in the member names as well as in selectBatchCell; a selectIndex of 0
    // means that none is chosen.
    for (std::size_t cell = 1; cell <= 5; ++cell) {
        EXPECT_TRUE(shown("pnlCell" + std::to_string(cell))) << cell;
        EXPECT_EQ(text("lbl" + std::to_string(cell) + "Hp"), "-") << "HP is locked";
    }
    EXPECT_TRUE(shown("btnCell1"));
    EXPECT_TRUE(shown("pnlResult"));
    EXPECT_FALSE(shown("pnlHint"));
    legacy::selectBatchCell(h.app(), 4);
    EXPECT_TRUE(legacy::memberOf<host::MenuItem>(*root(), "btnCell4")->isSelected());

    // A new result clears the choice: a keep then names no row and sends nothing.
    legacy::batchRoll(h.app(), 5);
    // Five rows are already there from the first roll, so their number cannot show that the second
    // answer has come. The second log entry and the cleared choice, which was 4, can.
    ASSERT_TRUE(pollUntil(c, [&] { return logOf(app::C_W_CARD_XILIAN).size() == 2 && d.selectIndex == 0; }));
    // Starts the count of tips afresh; from here the counts add up, so the second refusal below is
    // checked as 2.
    h.clearLines();
    legacy::batchKeep(h.app());
    EXPECT_EQ(h.countLines("tip: {cr/请选择要保存的资质}"), 1u);
    // A cell outside the rows received is refused too.
    d.nowValues.resize(3);
    legacy::selectBatchCell(h.app(), 5);
    legacy::batchKeep(h.app());
    EXPECT_EQ(h.countLines("tip: {cr/请选择要保存的资质}"), 2u);
    c.tcp().poll();
    EXPECT_TRUE(logOf(app::C_W_CARD_XILIAN_SAVE).empty());

    legacy::selectBatchCell(h.app(), 2);
    // Both values are taken before the keep, because its answer empties nowValues and changes
    // currCard. Cell 2 is the row at index 1.
    const auto kept = legacy::rowAptitudes(d.nowValues[1], d.isPhy);
    const auto before = legacy::rerollStats(d.currCard);
    legacy::batchKeep(h.app());
    ASSERT_TRUE(pollUntil(c, [&] { return d.popup.has_value(); }));
    const auto saves = answered(app::C_W_CARD_XILIAN_SAVE, 1);
    // The byte after the UID is the chosen cell, counted from 1.
    EXPECT_EQ(saves[0].body, body(kCard, {2}));
    for (const auto& roll : answered(app::C_W_CARD_XILIAN, 2)) {
        // Five rolls, HP locked, attack open, defence locked; both rolls were made with the same
        // locks.
        EXPECT_EQ(roll.body, body(kCard, {5, 0, 1, 0}));
    }
    // HP was locked, so the kept row leaves it at 50.
    EXPECT_EQ(d.currCard.hpZiZhi, 50);
    EXPECT_EQ(d.currCard.atkZiZhi, kept.atk);
    EXPECT_EQ(d.selectIndex, 0);
    EXPECT_TRUE(d.nowValues.empty());
    EXPECT_TRUE(shown("pnlHint"));
    const auto after = legacy::rerollStats(d.currCard);
    EXPECT_EQ((*d.popup)[0], (ChangeMark{0, "0", kWhite})) << "HP was locked";
    // The pop-up shows how the card's stats changed and not its aptitudes, so the figure is the
    // difference between rerollStats after and before the keep.
    EXPECT_EQ((*d.popup)[1], legacy::changeFigure(after.atk - before.atk));
    // Counts the pop-up nodes directly under the root layer by their name, so one that is left
    // behind or added twice would be seen.
    const auto popups = [&] {
        const auto& children = root()->getChildren();
        return std::count_if(children.begin(), children.end(), [](const auto& n) { return n->getName() == "Cell07N"; });
    };
    EXPECT_EQ(popups(), 1);
    h.advance(1.5);
    EXPECT_EQ(popups(), 0) << "the pop-up goes when its time is over";

    // Opened again without a card, the screen keeps the card it had.
    ASSERT_TRUE(legacytest::openKeylessScreen(h, "batchXiLianScene", legacy::kBatchAptitudeLayout,
                                              [&](host::Scene& s) { legacy::win07l_init(h.app(), s, 0); }));
    // A UID of 0 passed to the init stands for no card given, and must not clear the one in the
    // state.
    EXPECT_EQ(d.currCard.UID, kCard);
    EXPECT_EQ(d.currCard.atkZiZhi, kept.atk);
    EXPECT_TRUE(shown("pnlCard"));
}

// Covers the x1 roll: the gold check on both sides of the cost, and a result with a single row,
// where there is nothing to choose.
TEST_F(Reroll, AOneRowBatchResultHidesTheFirstSelectButtonAndKeepsRowOne)
{
    auto& c = loggedIn(0, 100);
    ASSERT_TRUE(legacytest::openKeylessScreen(h, "batchXiLianScene", legacy::kBatchAptitudeLayout,
                                              [&](host::Scene& s) { legacy::win07l_init(h.app(), s, kCard); }));
    auto& d = legacy::win07lData(h.app());
    // Gold below the cost of one lock: refused for x1 and x5 alike (x5 compares the same cost).
    legacy::toggleBatchLock(h.app(), 0);
    // One below the cost is the nearest amount that must be refused; with the default 10 for one
    // lock that is 9.
    d.haveGold = d.costGold - 1;
    legacy::batchRoll(h.app(), 1);
    legacy::batchRoll(h.app(), 5);
    EXPECT_EQ(h.countLines("tip: {cr/元宝不足}"), 2u);
    c.tcp().poll();
    EXPECT_TRUE(logOf(app::C_W_CARD_XILIAN).empty());
    // Gold equal to the cost again, and the lock taken off by a second toggle, so the next roll
    // goes out with all three flags at 1.
    d.haveGold = d.costGold;
    legacy::toggleBatchLock(h.app(), 0);
    legacy::batchRoll(h.app(), 1);
    ASSERT_TRUE(pollUntil(c, [&] { return d.nowValues.size() == 1; }));
    EXPECT_FALSE(shown("btnCell1"));
    EXPECT_FALSE(shown("pnlCell2"));
    // Cell 3 has no row here, yet the keep below names row 1: with a one-row result the choice
    // does not count. With several rows a cell outside them is refused.
    legacy::selectBatchCell(h.app(), 3);
    legacy::batchKeep(h.app());
    ASSERT_TRUE(pollUntil(c, [&] { return d.popup.has_value(); }));
    EXPECT_EQ(answered(app::C_W_CARD_XILIAN_SAVE, 1)[0].body, body(kCard, {1}));
    // A single entry also shows that the two refused rolls were never sent. Its bytes are one roll
    // and three open aptitudes.
    EXPECT_EQ(answered(app::C_W_CARD_XILIAN, 1)[0].body, body(kCard, {1, 1, 1, 1}));
}

// The batch screen opened with UID 0 and no earlier card to fall back on.
TEST_F(Reroll, TheBatchScreenWithoutACardRefusesRollsAndTakesAtMostFiveRows)
{
    auto& c = loggedIn(0, 100);
    ASSERT_TRUE(legacytest::openKeylessScreen(h, "batchXiLianScene", legacy::kBatchAptitudeLayout,
                                              [&](host::Scene& s) { legacy::win07l_init(h.app(), s, 0); }));
    auto& d = legacy::win07lData(h.app());
    // The lock can still be toggled without a card, but it must neither add a cost nor show the
    // cost pictures.
    legacy::toggleBatchLock(h.app(), 1);
    EXPECT_EQ(d.costGold, 0) << "no card, no gold";
    EXPECT_FALSE(shown("imgCostOnce"));
    EXPECT_FALSE(shown("imgCostFive"));
    EXPECT_TRUE(shown("pnlNoCard"));
    EXPECT_FALSE(shown("pnlCard"));
    legacy::batchRoll(h.app(), 5);
    // The tip about the missing card is the only effect; the poll and the log check after it show
    // that no request went out.
    EXPECT_EQ(h.countLines("tip: {cy/请先选择主卡牌}"), 1u);
    c.tcp().poll();
    EXPECT_TRUE(logOf(app::C_W_CARD_XILIAN).empty());

    // Seven rows in one answer: five cells show them.
    ByteStream seven;
    // The layout of the answer: the UID as a double, the number of rows in one byte, then five
    // 32-bit values for each row.
    seven.writeDouble(kCard);
    seven.writeInt8(7);
    for (int i = 0; i < 7 * 5; ++i) {
        // Values run from 40 to 74, so the first row is 40 to 44 and no two values are the same.
        seven.writeInt32(40 + i);
    }
    // Handed straight to the client's packet handling without the peer, which makes a count above
    // the five cells possible.
    ASSERT_TRUE(legacy::deliverPacket(h.app(), app::W_C_CARD_XILIAN_INFO, 0, seven.bytes()));
    EXPECT_EQ(d.nowValues.size(), 5u);
    // The marks must be cut together with the rows, one set for each row kept.
    EXPECT_EQ(d.marks.size(), 5u);
}

// The skill screen's round: the slots as first shown, touches on them, a roll and its keep, then
// answers delivered by hand with too few skills, too many, and for another card.
TEST_F(Reroll, ASkillRollIsKeptAndTheSlotsShowWhatTheyHold)
{
    auto& c = loggedIn(1e6, 0);
    ASSERT_TRUE(legacytest::openKeylessScreen(h, "skillXiLianScene", legacy::kSkillRerollLayout,
                                              [&](host::Scene& s) { legacy::win07o_init(h.app(), s, kCard); }));
    auto& d = legacy::win07oData(h.app());
    ASSERT_NE(d.skills.defaultSkill, 0);
    const auto& repo = ui::repository(h.app());
    const auto nameOf = [&](long long id) { return data::getSkillCommonDataWithDataID(repo, id).Name; };
    EXPECT_EQ(text("lblSkill1"), nameOf(d.skills.defaultSkill));
    // The re-rollable skills fill slots 2 to 5, so index 3 is slot 5; an id of 0 is an empty slot.
    EXPECT_EQ(d.skills.xiLian[3], 0);
    EXPECT_FALSE(shown("imgSkill5")) << "an empty re-rollable slot";
    EXPECT_FALSE(shown("lblSkill5"));
    EXPECT_TRUE(shown("pnlInitXiLian"));

    // The slot touch: on an icon its description shows; between icons nothing changes.
    auto icon = legacy::memberOf<host::Node>(*root(), "imgSkill2");
    // A point inside the icon, in world coordinates as a touch has them. Moving it 30 to the
    // right, below, leaves every icon.
    const auto centre = icon->convertToWorldSpace({20, 20});
    EXPECT_TRUE(legacy::touchSkillSlot(h.app(), centre));
    EXPECT_EQ(d.currSkillIndex, 2);
    // A copy, so that the touch between icons can be compared with the text from before it.
    const std::string described = d.detail;
    EXPECT_FALSE(legacy::touchSkillSlot(h.app(), {centre.x + 30, centre.y}));
    EXPECT_EQ(d.currSkillIndex, 2);
    EXPECT_EQ(d.detail, described);
    // The touch counts although the icon of the empty slot is hidden, and it clears the
    // description left by slot 2.
    EXPECT_TRUE(legacy::touchSkillSlot(
        h.app(), legacy::memberOf<host::Node>(*root(), "imgSkill5")->convertToWorldSpace({20, 20})));
    EXPECT_EQ(d.detail, "") << "an empty slot has no description";

    legacy::rollSkills(h.app(), 2); // a tag that sends nothing
    legacy::rollSkills(h.app(), 1);
    // isShowCurrCard turns false once the rolled skills are shown in place of the card's own, and
    // true again after the keep.
    ASSERT_TRUE(pollUntil(c, [&] { return !d.isShowCurrCard; }));
    // The request carries only the UID. One entry in the log also proves that the tag 2 call sent
    // nothing.
    EXPECT_EQ(answered(app::C_W_CARD_SKILL_XILIAN, 1)[0].body, body(kCard, {}));
    ASSERT_EQ(d.xiLianSkills.size(), 4u);
    EXPECT_EQ(d.currSkillIndex, 1) << "the description returns to slot 1";
    for (int slot = 2; slot <= 5; ++slot) {
        // Slot 2 shows the first rolled skill, hence the shift by 2; slot 1 is outside the roll.
        EXPECT_EQ(text("lblSkill" + std::to_string(slot)), nameOf(d.xiLianSkills[slot - 2])) << slot;
    }
    EXPECT_EQ(text("lblSkill1"), nameOf(d.skills.defaultSkill)) << "slot 1 keeps the default skill";
    EXPECT_TRUE(shown("pnlSaveXiLian"));

    // Copied before the keep, to compare with what the card holds after it.
    const auto rolled = d.xiLianSkills;
    legacy::keepRolledSkills(h.app());
    ASSERT_TRUE(pollUntil(c, [&] { return d.isShowCurrCard; }));
    // The byte 1 after the UID asks for the result to be kept.
    EXPECT_EQ(answered(app::C_W_CARD_SKILL_XILIAN_SAVE, 1)[0].body, body(kCard, {1}));
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(d.skills.xiLian[k], rolled[k]) << k;
    }
    // The roll gave four skills, so the slot that was empty at the start is now filled and shown.
    EXPECT_TRUE(shown("imgSkill5"));
    EXPECT_TRUE(shown("pnlInitXiLian"));

    // Two skills hide the last two slots; a fifth skill and beyond is not shown.
    const auto deliverSkills = [&](std::initializer_list<std::int32_t> ids) {
        ByteStream s;
        s.writeDouble(kCard);
        // The number of skills goes first in one byte, then each id as a 32-bit value.
        s.writeInt8(static_cast<std::int8_t>(ids.size()));
        for (const auto id : ids) {
            s.writeInt32(id);
        }
        return legacy::deliverPacket(h.app(), app::W_C_CARD_SKILL_XILIAN_INFO, 0, s.bytes());
    };
    ASSERT_TRUE(deliverSkills({1005, 1006}));
    // The two ids go to slots 2 and 3 in order, which leaves slots 4 and 5 without a skill.
    EXPECT_EQ(text("lblSkill3"), nameOf(1006));
    EXPECT_FALSE(shown("imgSkill4"));
    EXPECT_FALSE(shown("lblSkill5"));
    ASSERT_TRUE(deliverSkills({1002, 1003, 1004, 1005, 1006, 1007}));
    EXPECT_EQ(d.xiLianSkills.size(), 4u);
    // Of six ids the first four are kept, so slot 5 shows 1005; 1006 and 1007 are dropped.
    EXPECT_EQ(text("lblSkill5"), nameOf(1005));

    // Without the money a roll is refused, whatever the tag.
    d.haveMoney = d.costMoney - 1;
    legacy::rollSkills(h.app(), 3);
    EXPECT_EQ(h.countLines("tip: {cr/银子不足}"), 1u);
    c.tcp().poll();
    EXPECT_EQ(logOf(app::C_W_CARD_SKILL_XILIAN).size(), 1u);

    // An answer for another card is ignored.
    ByteStream other;
    other.writeDouble(99);
    other.writeInt8(1);
    other.writeInt32(1005);
    const auto before = d.xiLianSkills;
    // The packet still counts as handled, so the call returns true; the other UID only leaves a
    // line in the log and the rolled skills as they were.
    ASSERT_TRUE(legacy::deliverPacket(h.app(), app::W_C_CARD_SKILL_XILIAN_INFO, 0, other.bytes()));
    EXPECT_EQ(d.xiLianSkills, before);
    EXPECT_EQ(h.countLines("UID不同"), 1u);
}

} // namespace

// The aptitude screens share the card manager's hooks: opened in turns, each stands once in the
// chain, so a notice with neither open reaches what stood before them (it looped before, and the
// hooks' states held each other for good).
TEST_F(Reroll, HooksOfScreensOpenedInTurnsStandOnceInTheirChain)
{
    using Info = legacy::XiLianInfoCardCallback;
    // Counts the calls that reach the definition made before the hooks; the other two count those
    // each hook takes itself.
    int before = 0;
    int first = 0;
    int second = 0;
    bool firstOpen = false;
    bool secondOpen = false;
    auto& entries = h.app().entries();
    // Defined before the hooks are installed, so it is what they pass a notice on to when neither
    // is open.
    entries.define<Info>([&](double, int, const std::vector<legacy::XiLianRow>&) { ++before; });
    // The first function tells whether the hook's screen is open and the second takes the notice.
    // Both capture by reference, so changing a flag below takes effect without installing again.
    const legacy::OpenScreenHook<Info> a([&] { return firstOpen; },
                                         [&](double, int, const std::vector<legacy::XiLianRow>&) { ++first; });
    const legacy::OpenScreenHook<Info> b([&] { return secondOpen; },
                                         [&](double, int, const std::vector<legacy::XiLianRow>&) { ++second; });
    // Installing in turns is the case that matters: each hook is installed again while the other
    // one stands on top of it.
    for (const auto* hook : {&a, &b, &a, &b, &a}) {
        hook->install(h.app());
    }
    // Looks the entry up on each call, so the notice enters at the current top of the chain.
    const auto notice = [&] { (*entries.find<Info>())(kCard, 0, {}); };
    notice();
    EXPECT_EQ(before, 1) << "neither open: the definition before them, once";
    // Only the first hook is open, so the notice has to get past the other one, whichever of them
    // stands on top.
    firstOpen = true;
    notice();
    secondOpen = true;
    firstOpen = false;
    notice();
    // One call each, although the first hook was installed three times and the second twice.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    // Still 1: an open screen takes the notice itself and does not pass it on.
    EXPECT_EQ(before, 1);
}
