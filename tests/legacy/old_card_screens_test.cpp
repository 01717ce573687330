// The older fate and soul screens (`gui19`, `gui24`), the older card-list entry (`gui1301`) and
// the confirm stub (`gui1202`), loaded and opened from their inits against the dev server on
// loopback, with a test `Union` and `Stats` table (the game has neither). The fate request's body
// is checked at the dev server; afterwards the current card list's and bag's handlers and slot 8's
// handler 3 are the ones they were before these modules loaded.

#include <gtest/gtest.h>

#include "app/data_modules.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "app/win01b_data.h"
#include "data/card_lists.h"
#include "devserver/object_literal.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/menu.h"
#include "host/engine/node_path.h"
#include "host/engine/table_view.h"
#include "legacy/net/card_callbacks.h"
#include "legacy/screens/old_fate.h"
#include "legacy/screens/old_soul.h"
#include "legacy/screens/older_card_list.h"
#include "screens/login/login_test_support.h"
#include "ui/ui_services.h"

namespace {

// Held cards of the dev server's role: 12 (4004002, fate code 1) stands in no line-up; 26
// (4015801, fate code 3) is its family's free card; 9 is of that family but stands in line-up c.
constexpr long long kMain = 12;
constexpr long long kPartner = 26;

using legacy::bondGains;
using legacy::oldCardRowCount;

// The row count is rounded up: 7 cards at five a row need 2 rows, 21 at ten need 3. No cards give
// no row, not one empty row.
TEST(OldCardRules, RowsOfFiveAndOfTen)
{
    struct Case {
        std::size_t n, perRow, rows;
    };
    const Case cases[] = {{0, 5, 0}, {1, 5, 1}, {5, 5, 1}, {6, 5, 2}, {7, 5, 2}, {10, 10, 1}, {12, 10, 2}, {21, 10, 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(oldCardRowCount(c.n, c.perRow), c.rows) << c.n << " at " << c.perRow;
    }
}

TEST(OldCardRules, BondGainsTakeTwoDecimalsForSpeedOnly)
{
    // The bond of 120 HP, no attack and 0.5 speed: "+120", nothing, "+0.50".
    const auto g = bondGains(120, 0, 0.5);
    EXPECT_EQ(g.hp, "+120");
    EXPECT_EQ(g.attack, std::nullopt);
    EXPECT_EQ(g.speed, "+0.50");
    const auto h = bondGains(0, 12.5, 0);
    EXPECT_EQ(h.hp, std::nullopt);
    EXPECT_EQ(h.attack, "+12.5");
    EXPECT_EQ(h.speed, std::nullopt);
    EXPECT_EQ(bondGains(-3, 0, 2).speed, "+2.00");
    EXPECT_EQ(bondGains(-3, 0, 2).hp, "+-3");
}

// Mode 4 is the one with 4.3 rows, and also the one without a panel. The modes 5 and -1 try both
// sides of the range and get what mode 2 gets.
TEST(OldCardRules, TheOlderEntryPicksItsPanelByMode)
{
    struct Case {
        int mode, panel;
        double rows;
    };
    // Modes 0, 1 and 3 show panel 2; 2 and any mode outside 0 to 4 panel 1; the card list none.
    const Case cases[] = {{0, 2, 3.3}, {1, 2, 3.3}, {2, 1, 3.3}, {3, 2, 3.3}, {4, 0, 4.3}, {5, 1, 3.3}, {-1, 1, 3.3}};
    for (const auto& c : cases) {
        EXPECT_EQ(legacy::olderListPanel(c.mode), c.panel) << c.mode;
        EXPECT_DOUBLE_EQ(legacy::olderListRows(c.mode), c.rows) << c.mode;
    }
}

// Runs the app against the dev server on loopback. SetUp adds the Union rows and loads the current
// screens, then notes which handlers are bound; the tests open the older screens after that, press
// their buttons by member name and compare the handlers with the note. Both older screens keep
// their data in the app's state, which fate() and soul() return by reference.
class OldCardScreens : public logintest::LoginLoopbackTest {
protected:
    void SetUp() override
    {
        LoginLoopbackTest::SetUp();
        startAtHome();
        // A fatal assertion inside a helper ends only that helper, so its caller has to ask before
        // going on. The tests do the same after openFate and openSoul.
        ASSERT_FALSE(HasFatalFailure());
        settle();
        auto& repo = app->state<app::RepositoryState>().repository;
        // The bond tables the game has no data file for.
        repo.RepositoryInsertData("Union", {{"ID", 1.0},
                                            {"needCardAcode", std::string("40158")},
                                            {"baseHp", 120.0},
                                            {"baseAttack", 0.0},
                                            {"baseSpeed", 0.5}});
        // The row's ID is the card's fate code. Card 12 has code 1 and so needs the family 40158,
        // the leading digits of card 26's 4015801; this row 3 is the one for card 2.
        repo.RepositoryInsertData("Union", {{"ID", 3.0},
                                            {"needCardAcode", std::string("40047")},
                                            {"baseHp", 10.0},
                                            {"baseAttack", 5.0},
                                            {"baseSpeed", 0.0}});
        // The current card list, level-up and evolution screens and the bag, loaded first.
        for (const char* module : {"gui13", "gui14", "gui15", "gui_packet"}) {
            app->modules().exec(module);
        }
        // Has to be noted after the current screens have loaded and before any older module does.
        // Taken later, it could hold the older modules' own handlers, and the comparisons would
        // prove nothing.
        before = handlerTypes();
        beforeSlot8 = decoderType({8, 3});
    }
    // Waits until no request is pending and then moves the backend on. Tests call it after they
    // have seen a request counted, because a counted request does not mean that its reply has been
    // handled.
    void settle()
    {
        ASSERT_TRUE(waitFor([this] { return app->http().pending() == 0; })) << dump();
        backend->advance(1.0);
    }
    // Function objects cannot be compared with each other, so the type of the target stands for
    // the handler. Each lambda has a type of its own, so a rebinding to another lambda shows up as
    // another name.
    std::vector<std::string> handlerTypes() const
    {
        std::vector<std::string> out;
        for (const char* name : kWatched) {
            const auto fn = app->handlers().get(name);
            out.push_back(fn ? fn.target_type().name() : "none");
        }
        return out;
    }
    // The same comparison for a reply decoder. A missing entry and an empty function both read as
    // "none".
    std::string decoderType(app::RequestCode code) const
    {
        const auto* d = app->state<app::SceneFuc>().get(code);
        return d != nullptr && *d ? d->target_type().name() : "none";
    }
    // Null while the scene is not in the table. The pointer does not own the layer, so it is
    // fetched afresh for each use instead of being kept.
    host::Node* fateRoot()
    {
        auto scene = app->state<app::SceneTable>().scene("yuanfenScene");
        return scene ? app::rootLayerOf(*scene).get() : nullptr;
    }
    // The order matters: the module is loaded, the scene is pushed and given two frames, and only
    // then does the init fill the scene's members for the card.
    void openFate(long long uid)
    {
        app->modules().exec("gui19");
        ASSERT_NE(ui::pushLayoutScene(*app, "Gui19", "yuanfenScene"), nullptr);
        backend->frames(2);
        legacy::gui19_init(*app, uid);
        backend->frames(1);
    }
    std::string text(std::string_view member)
    {
        auto label = legacy::memberOf<host::LabelTTF>(*fateRoot(), member);
        return label ? label->getString() : "<none>";
    }
    // A member that is not found counts as hidden.
    bool shown(std::string_view member)
    {
        auto n = legacy::memberOf<host::Node>(*fateRoot(), member);
        return n && n->isVisible();
    }
    // False when the item is not found as well as when it does not take the press, so tests assert
    // the result.
    bool tapMember(host::Node& root, std::string_view member)
    {
        auto item = legacy::memberOf<host::MenuItem>(root, member);
        return item && item->activate();
    }
    // `row` and `place` both count from 1, and `place` runs through the whole list, not through
    // the row: at ten a row, place 11 is in row 2.
    host::MenuItem* cardButton(host::TableView& list, std::size_t row, std::size_t place)
    {
        host::Node* cell = legacy::oldCardCell(list, row, place);
        return cell != nullptr ? dynamic_cast<host::MenuItem*>(cell->getMember("cardButton").get()) : nullptr;
    }
    // Goes through the whole log and lets later entries overwrite earlier ones, so the result is
    // the last fate request that could be parsed, or a null value if there is none.
    nlohmann::json sentFate() const
    {
        nlohmann::json found;
        for (const auto& entry : server.logEntries()) {
            const auto from = entry.body.find("params=");
            const auto to = entry.body.find("&k=");
            if (entry.m == "fate" && from != std::string::npos && to != std::string::npos) {
                // The 7 is the length of "params=", so the slice starts right behind it and ends
                // just before "&k=".
                if (auto parsed = devserver::parseObjectLiteral(entry.body.substr(from + 7, to - from - 7))) {
                    found = parsed.value();
                }
            }
        }
        return found;
    }
    legacy::Gui19Data& fate() { return legacy::gui19Data(*app); }
    legacy::Gui24Data& soul() { return legacy::gui24Data(*app); }
    host::Node* soulRoot()
    {
        auto scene = app->state<app::SceneTable>().scene("linghunScene");
        return scene ? app::rootLayerOf(*scene).get() : nullptr;
    }
    // Takes the same steps in the same order as openFate. A second call pushes the scene again and
    // runs the init anew, which the reopening test needs.
    void openSoul(long long uid)
    {
        app->modules().exec("gui24");
        ASSERT_NE(ui::pushLayoutScene(*app, "Gui24", "linghunScene"), nullptr);
        backend->frames(2);
        legacy::gui24_init(*app, uid);
        backend->frames(1);
    }
    // Twelve candidates: 101 to 112, the 11th locked and the 12th in equipment.
    static std::vector<data::CardView> twelve()
    {
        std::vector<data::CardView> out;
        for (long long uid = 101; uid <= 112; ++uid) {
            data::CardView v;
            v.UID = uid;
            v.Level = uid - 100;
            v.IsLocked = uid == 111;
            v.IsInEquip = uid == 112;
            out.push_back(v);
        }
        return out;
    }
    // Scrolls the soul list to the row of `place` (ten a row).
    void showSoulRow(std::size_t place)
    {
        auto list = legacy::gui24Table(*app).list.lock();
        if (list) {
            // The row here counts from 0: place 10 gives 9 / 10 = 0 and place 11 gives 10 / 10 =
            // 1. The list scrolls sideways, so its content moves left by the cell's minX, hence
            // the minus. The frame that follows lets the table bring in the cells of that row.
            list->setContentOffset({-list->cellRect((place - 1) / 10).minX(), 0});
            backend->frames(1);
        }
    }
    // The mark of candidate `place`: its number when shown, "" when hidden.
    std::string soulMark(std::size_t place)
    {
        showSoulRow(place);
        auto list = legacy::gui24Table(*app).list.lock();
        // oldCardCell counts rows from 1, so 1 is added to the row that showSoulRow scrolls to.
        host::Node* cell = list ? legacy::oldCardCell(*list, (place - 1) / 10 + 1, place) : nullptr;
        if (cell == nullptr) {
            // Kept apart from "", which means that the cell is there and its mark is hidden.
            return "<no cell>";
        }
        auto mark = cell->getMember("selectMark");
        auto label = std::dynamic_pointer_cast<host::LabelTTF>(cell->getMember("selectLabel"));
        return mark && mark->isVisible() && label ? label->getString() : "";
    }
    void tapSoul(std::size_t place)
    {
        showSoulRow(place);
        auto list = legacy::gui24Table(*app).list.lock();
        ASSERT_TRUE(list);
        auto* button = cardButton(*list, (place - 1) / 10 + 1, place);
        ASSERT_NE(button, nullptr) << place;
        // The result is ignored on purpose, since tests also tap cards that must not become marked
        // and check the marks afterwards.
        button->activate();
    }
    // The current card list's, the bag's and the level-up screens' names these modules also bind.
    static constexpr const char* kWatched[] = {"TTmenuhomepageSelector11_08", "TTmenuhomepageSelector11_09",
                                               "TTmenuhomepageSelector11_11", "TTmenuhomepageSelector11_18",
                                               "TTmenuhomepageSelector11_20", "TTmenuhomepageSelector17_31",
                                               "TTmenuhomepageSelector17_32", "menuhomepageSelector07_13"};
    std::vector<std::string> before;
    std::string beforeSlot8;
};

TEST_F(OldCardScreens, AFateRequestShowsTheGainsMarksASlotAndMergesTheCards)
{
    openFate(kMain);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(text("lblBond"), "和冰霜女王组队增加属性");
    EXPECT_FALSE(shown("pnlCards"));
    ASSERT_EQ(fate().allCards.size(), 1u) << "only the free card of the bond's family";
    EXPECT_EQ(fate().allCards[0].UID, kPartner);
    EXPECT_FALSE(shown("imgFateAttr1"));

    // The bond adds no attack. With a text of its own put here first, an untouched label can be
    // told from one that was written again.
    legacy::setMemberText(*fateRoot(), "lblAddedAtk", "kept");
    ASSERT_TRUE(tapMember(*fateRoot(), "btnPartner"));
    backend->frames(1);
    EXPECT_TRUE(shown("pnlCards"));
    EXPECT_FALSE(shown("lblBond"));
    auto list = legacy::gui19Table(*app).list.lock();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->dataSource().numberOfCells(*list), 1u);
    // A second press while the panel shows leaves the shown list in place.
    ASSERT_TRUE(tapMember(*fateRoot(), "btnPartner"));
    EXPECT_EQ(legacy::gui19Table(*app).list.lock(), list);

    auto* button = cardButton(*list, 1, 1);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->activate());
    ASSERT_TRUE(waitFor([this] { return requests("fate") == 1; })) << dump();
    settle();
    // The master is the card the screen was opened for, the vice card the one whose button was
    // pressed.
    EXPECT_EQ(sentFate(), (nlohmann::json{{"masterCardId", kMain}, {"viceCardId", kPartner}}));
    EXPECT_NE(lastBody("fate").find("c=Card&m=fate&"), std::string::npos) << lastBody("fate");
    EXPECT_EQ(legacy::OldFateRequest::code.code(), 12001);
    EXPECT_EQ(fate().selectedTargetCard.UID, kPartner);
    EXPECT_EQ(text("lblAddedHp"), "+120");
    EXPECT_EQ(text("lblAddedAtk"), "kept") << "a 0 gain leaves its label as it was";
    EXPECT_EQ(text("lblAddedSpeed"), "+0.50");
    // No pair was held for this card, so the reply fills the first slot and leaves the second
    // unmarked.
    EXPECT_TRUE(shown("imgFateAttr1"));
    EXPECT_TRUE(shown("imgFateFrame1"));
    EXPECT_FALSE(shown("imgFateAttr2"));
    EXPECT_FALSE(shown("pnlCards"));
    EXPECT_FALSE(shown("lblBond")) << "the bond description stays hidden";
    EXPECT_TRUE(fate().currAllCards.empty());
    EXPECT_TRUE(app->state<app::Win01bData>().playerHoldCardInfo.at(kPartner).fateFlag) << "the reply's cards merged";

    // The server keeps the bond: the same partner again is refused, and the screen stays as it was.
    fate().currAllCards = {*data::getCommonCardDataWithUId(
        ui::repository(*app), kPartner, app->state<app::Win01bData>().playerHoldCardInfo, ui::viewTrace(*app))};
    // The index counts from 1 within currAllCards. The first reply emptied that list, which is why
    // the partner is put back by hand before this call.
    legacy::sendFateRequest(*app, 1);
    ASSERT_TRUE(waitFor([this] { return requests("fate") == 2; })) << dump();
    settle();
    EXPECT_FALSE(shown("imgFateAttr2")) << "a refused request marks nothing";
    // Clearing the list is part of handling a successful reply, so after a refusal the entry is
    // still there.
    EXPECT_EQ(fate().currAllCards.size(), 1u);

    EXPECT_EQ(handlerTypes(), before) << "the current screens' handlers stay theirs";
    EXPECT_EQ(decoderType({8, 3}), beforeSlot8);
}

TEST_F(OldCardScreens, WithFiveSlotsFilledTheReplyMarksNoneAndStillClosesTheList)
{
    // The module is loaded ahead of openFate so that the pairs can be stored first: the init reads
    // them when it marks the slots.
    app->modules().exec("gui19");
    for (long long vice : {1, 2, 3, 4, 5}) {
        app->state<legacy::HeldFatePairs>().playerHoldCardFateInfo.push_back({kMain, vice});
    }
    app->state<legacy::HeldFatePairs>().playerHoldCardFateInfo.push_back({99, 6}); // another card's
    openFate(kMain);
    ASSERT_FALSE(HasFatalFailure());
    // The five pairs of kMain fill the five slots. The pair of card 99 belongs to another card and
    // takes none.
    for (int n = 1; n <= 5; ++n) {
        EXPECT_TRUE(shown("imgFateAttr" + std::to_string(n))) << n;
    }
    ASSERT_TRUE(tapMember(*fateRoot(), "btnPartner"));
    legacy::sendFateRequest(*app, 1);
    ASSERT_TRUE(waitFor([this] { return requests("fate") == 1; })) << dump();
    settle();
    EXPECT_FALSE(shown("pnlCards"));
    EXPECT_TRUE(app->state<legacy::HeldFatePairs>().playerHoldCardFateInfo.empty()) << "the store's pairs emptied";
    // The marks stay as they were although the pairs behind them are gone from the store.
    for (int n = 1; n <= 5; ++n) {
        EXPECT_TRUE(shown("imgFateAttr" + std::to_string(n))) << n;
    }
}

TEST_F(OldCardScreens, NoCandidatesMeanNoRowsAndNoUnionRowStopsAtTheBond)
{
    openFate(2); // 4004101, fate code 3: its family's card stands in a line-up
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(text("lblBond"), "和森林射手组队增加属性");
    ASSERT_TRUE(tapMember(*fateRoot(), "btnPartner"));
    auto list = legacy::gui19Table(*app).list.lock();
    ASSERT_TRUE(list);
    // The Union row for code 3 exists, so the bond is described, but no free card of its family is
    // held and the list opens with no rows.
    EXPECT_EQ(list->dataSource().numberOfCells(*list), 0u);
    // A card whose fate code has no row: opening stops before the stats and the list.
    legacy::gui19_init(*app, 7); // 4004401, fate code 0
    EXPECT_TRUE(traced("gui19_init: no Union row"));
    // The target card is set before the Union row is looked up, so it is already card 7 although
    // the opening stopped there.
    EXPECT_EQ(fate().targetCard->UID, 7);
}

TEST_F(OldCardScreens, TheLevelUpPartsAreTheScreensOwn)
{
    std::vector<long long> other;
    // Defined before openFate loads the module, this stands for another screen's callback. The
    // module's own has to pass answers on to it when the fate screen is not showing.
    app->entries().define<legacy::LevelupCardCallback>([&](long long id) { other.push_back(id); });
    openFate(kMain);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(tapMember(*fateRoot(), "btnLevelUp"));
    EXPECT_TRUE(traced("tip: {cy/请选择材料卡牌}"));
    // While the screen shows, the answer reaches its hook, whose run ends at once (no cover left).
    const auto layers = [this] {
        int n = 0;
        // The cover is a Layer somewhere below the root, so an unchanged number of layers after
        // the answer shows that no cover was left behind.
        host::forEachDescendant(*fateRoot(), [&](host::Node& d) { n += dynamic_cast<host::Layer*>(&d) != nullptr; });
        return n;
    };
    const int layersBefore = layers();
    (*app->entries().find<legacy::LevelupCardCallback>())(kMain);
    EXPECT_EQ(fate().levelUp.answeredUid, kMain);
    EXPECT_EQ(fate().levelUp.answers, 1);
    EXPECT_FALSE(fate().levelUp.running);
    EXPECT_EQ(layers(), layersBefore) << "the touch cover went";
    EXPECT_TRUE(other.empty());
    // Hiding the root is enough for the screen to count as not showing: the next answer, 3, goes
    // to the earlier callback.
    fateRoot()->setVisible(false);
    (*app->entries().find<legacy::LevelupCardCallback>())(3);
    EXPECT_EQ(other, std::vector<long long>{3});
}

TEST_F(OldCardScreens, SoulMarksAreNumberedWhenSetAndStopAtTen)
{
    openSoul(0);
    ASSERT_FALSE(HasFatalFailure());
    // Replaced between the init and the press of btnPick, because the press builds the shown list
    // from allCards.
    soul().allCards = twelve();
    ASSERT_TRUE(tapMember(*soulRoot(), "btnPick"));
    backend->frames(1);
    auto list = legacy::gui24Table(*app).list.lock();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->dataSource().numberOfCells(*list), 2u) << "twelve candidates: rows of ten and two";
    // The table's own index counts from 0, unlike the rows given to oldCardCell. Each cell has one
    // child for each card, so the last row holds just two.
    EXPECT_EQ(list->dataSource().cellAtIndex(*list, 0)->getChildren().size(), 10u);
    EXPECT_EQ(list->dataSource().cellAtIndex(*list, 1)->getChildren().size(), 2u);
    EXPECT_FALSE(legacy::memberOf<host::Node>(*soulRoot(), "pnlMainPart1")->isVisible());
    EXPECT_TRUE(legacy::memberOf<host::Node>(*soulRoot(), "pnlButtons2")->isVisible());

    // Three marks, the second taken back: 1 and 3 stay; the next mark shows 3.
    for (std::size_t p : {1, 2, 3}) {
        tapSoul(p);
    }
    EXPECT_EQ(soulMark(2), "2");
    tapSoul(2);
    EXPECT_EQ(soulMark(1), "1");
    EXPECT_EQ(soulMark(2), "");
    EXPECT_EQ(soulMark(3), "3");
    tapSoul(4);
    // A mark's number is the count of marks at the moment it is set: two were left, so this one is
    // 2 + 1 = 3. Older marks are not renumbered, so places 3 and 4 both show 3.
    EXPECT_EQ(soulMark(4), "3");
    // Locked and equipped cards are never marked.
    tapSoul(11);
    tapSoul(12);
    EXPECT_EQ(soulMark(11), "");
    EXPECT_EQ(soulMark(12), "");
    // Up to ten: the eleventh tap does nothing, a tap on a marked card still unmarks it.
    for (std::size_t p : {2, 5, 6, 7, 8, 9}) {
        tapSoul(p);
    }
    // Places 1, 3 and 4 were still marked and six more were added. The taps on 11 and 12 had no
    // effect, which gives 9.
    ASSERT_EQ(soul().selectedCardUIDs.size(), 9u);
    // Index 10 is place 11. A tap reads the flags in the shown list, currAllCards, so a change
    // here works without building the list again.
    soul().currAllCards[10].IsLocked = false; // 111 free now
    tapSoul(11);
    EXPECT_EQ(soul().selectedCardUIDs.size(), 10u);
    // Place 12 is freed as well, so that nothing but the limit of ten can refuse its tap.
    soul().currAllCards[11].IsInEquip = false;
    tapSoul(12);
    EXPECT_EQ(soul().selectedCardUIDs.size(), 10u) << "an eleventh card is refused";
    EXPECT_EQ(soulMark(12), "");
    EXPECT_EQ(soulMark(11), "10");
    EXPECT_EQ(soulMark(10), "");
    // Unmarking has to work at the limit too, otherwise a full selection could not be changed.
    tapSoul(1);
    EXPECT_EQ(soul().selectedCardUIDs.size(), 9u);
    EXPECT_EQ(soulMark(1), "");
    // Marking is local to the screen: none of these taps has sent a request.
    EXPECT_EQ(requests("fate"), 0);
}

TEST_F(OldCardScreens, SoulConfirmNeedsAMarkAndMarksSurviveAReopening)
{
    openSoul(0);
    ASSERT_FALSE(HasFatalFailure());
    // A copy, because the later reopening runs the init again while the ids are still compared
    // with these cards.
    const auto real = soul().allCards;
    ASSERT_GE(real.size(), 2u) << "held cards that can evolve";
    ASSERT_TRUE(tapMember(*soulRoot(), "btnPick"));
    ASSERT_TRUE(tapMember(*soulRoot(), "btnConfirm"));
    EXPECT_TRUE(traced("tip: 你未选择需要吞噬的卡牌"));
    EXPECT_TRUE(legacy::memberOf<host::Node>(*soulRoot(), "pnlCards")->isVisible()) << "the list stays open";
    tapSoul(1);
    tapSoul(2);
    ASSERT_TRUE(tapMember(*soulRoot(), "btnConfirm"));
    EXPECT_FALSE(legacy::memberOf<host::Node>(*soulRoot(), "pnlCards")->isVisible());
    EXPECT_TRUE(legacy::memberOf<host::Node>(*soulRoot(), "pnlButtons1")->isVisible());
    // The ids are kept in the order of marking, not in the order of the list.
    EXPECT_EQ(soul().selectedCardUIDs, (std::vector<long long>{real[0].UID, real[1].UID}));

    // Opening again rebuilds the list with the marks restored: a tap on a marked card unmarks it
    // instead of adding its id a second time.
    openSoul(0);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(tapMember(*soulRoot(), "btnPick"));
    EXPECT_EQ(soulMark(1), "1");
    EXPECT_EQ(soulMark(2), "2");
    tapSoul(1);
    EXPECT_EQ(soul().selectedCardUIDs, std::vector<long long>{real[1].UID});
    tapSoul(1);
    // Marking a card again appends its id, so real[0] now comes after real[1].
    EXPECT_EQ(soul().selectedCardUIDs, (std::vector<long long>{real[1].UID, real[0].UID}));
    // One mark was left when the card was marked again, so its new number is 1 + 1 = 2.
    EXPECT_EQ(soulMark(1), "2");
}

TEST_F(OldCardScreens, SoulStatsComeFromTheStatsTable)
{
    openSoul(kMain);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(traced("gui24_init: no Stats row")) << "without a Stats row the opening stops at the stats";
    auto& repo = app->state<app::RepositoryState>().repository;
    // The ID can be read from the target card because the init sets that card before it looks for
    // its Stats row, even when it then stops.
    repo.RepositoryInsertData(
        "Stats", {{"ID", soul().targetCard->StatsID}, {"MaxHP", 640.0}, {"LightDamage", 88.0}, {"Lmpulse", 1.25}});
    // Run again on the scene that is already open, this time with a row to find. MaxHP goes to
    // lblHp, LightDamage to lblAtk and Lmpulse to lblSpeed.
    legacy::gui24_init(*app, kMain);
    auto label = [this](const char* m) { return legacy::memberOf<host::LabelTTF>(*soulRoot(), m)->getString(); };
    // Whole numbers are shown without decimals, so 640.0 reads "640", while 1.25 keeps both of its
    // own.
    EXPECT_EQ(label("lblHp"), "640");
    EXPECT_EQ(label("lblAtk"), "88");
    EXPECT_EQ(label("lblSpeed"), "1.25");
}

TEST_F(OldCardScreens, TheOlderListEntryAndTheConfirmStubKeepTheirOwnHandlers)
{
    app->modules().exec("gui1301");
    app->modules().exec("gui1202");
    app->modules().exec("gui19");
    app->modules().exec("gui24");
    EXPECT_EQ(handlerTypes(), before) << "loading the modules changes no current handler";
    EXPECT_EQ(decoderType({8, 3}), beforeSlot8);

    ASSERT_NE(ui::pushLayoutScene(*app, "GUI13", "bagScene"), nullptr);
    backend->frames(2);
    legacy::olderGui13Init(*app);
    // A reference to the app's state, so it also shows what the second init below changes.
    auto& s = legacy::gui1301State(*app);
    EXPECT_EQ(s.model, 0);
    auto root = app::rootLayerOf(*app->state<app::SceneTable>().scene("bagScene"));
    EXPECT_TRUE(legacy::memberOf<host::Node>(*root, "pnl2")->isVisible()) << "no mode: kNormal, panel 2";
    EXPECT_FALSE(legacy::memberOf<host::Node>(*root, "pnl1")->isVisible());
    EXPECT_EQ(legacy::memberOf<host::LabelTTF>(*root, "lblTitle")->getString(), "武将选择");
    auto list = s.lvCards.lock();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->dataSource().numberOfCells(*list), 0u) << "numberOfCells is defined nowhere";
    EXPECT_DOUBLE_EQ(list->getPositionY(), 153);
    // Mode 4 has no panel, so pnl2 is hidden again and the quantity label appears. The list moves
    // from 153 to 88, and the ids passed in are kept in modelData.
    legacy::olderGui13Init(*app, 4, std::vector<long long>{7});
    EXPECT_TRUE(legacy::memberOf<host::Node>(*root, "lbl3lblQuantityNum")->isVisible());
    EXPECT_FALSE(legacy::memberOf<host::Node>(*root, "pnl2")->isVisible());
    // Locked afresh from the state instead of using `list`, so the position is read from the list
    // the second init left there.
    EXPECT_DOUBLE_EQ(s.lvCards.lock()->getPositionY(), 88);
    EXPECT_EQ(s.modelData, std::vector<long long>{7});

    ASSERT_NE(ui::pushLayoutScene(*app, "Gui12.2", "sureScene"), nullptr);
    backend->frames(2);
    legacy::gui1202_init(*app);
    auto sure = app::rootLayerOf(*app->state<app::SceneTable>().scene("sureScene"));
    // The stub's nodes sit in the group tagged 2 of the scene's root layer, and the last child of
    // that group is the part with the title and the buttons.
    auto group = sure->getChildByTag(2);
    ASSERT_TRUE(group && !group->getChildren().empty());
    auto part = group->getChildren().back();
    EXPECT_EQ(legacy::memberOf<host::LabelTTF>(*part, "lblTitle")->getString(), "确认选择");
    ASSERT_TRUE(tapMember(*part, "btnToLineup"));
    ASSERT_TRUE(waitFor([this] { return sceneRunning("buzhenScene"); })) << dump();
    // `part` was fetched before the first button changed the scene and still holds the stub's
    // node, so the second button can be pressed without opening the stub again.
    ASSERT_TRUE(tapMember(*part, "btnToCardList"));
    ASSERT_TRUE(waitFor([this] { return sceneRunning("bagScene"); })) << dump();
    EXPECT_TRUE(traced("gui1202: gui1201_init is not called on bagScene"));
    EXPECT_EQ(handlerTypes(), before) << "the stub's buttons run its own functions";
}

// Loaded before the current screens, the older modules hold the shared names only until those
// screens load: then the names run the current screens' code.
class OlderModulesFirst : public logintest::LoginLoopbackTest {};

TEST_F(OlderModulesFirst, TheCurrentScreensLoadedLaterRunTheirOwn)
{
    // No current screen is loaded by hand before this point, so the older modules in the loop
    // below come first, the reverse of the order in OldCardScreens.
    startAtHome();
    ASSERT_FALSE(HasFatalFailure());
    for (const char* module : {"gui19", "gui24", "gui1301", "gui1202"}) {
        app->modules().exec(module);
    }
    // The type name of a lambda contains the namespace it was written in, so "legacy" in it tells
    // an older module's handler from a current screen's. An unbound name gives false too.
    const auto legacyType = [this](const char* name) {
        const auto fn = app->handlers().get(name);
        return fn && std::string(fn.target_type().name()).find("legacy") != std::string::npos;
    };
    EXPECT_TRUE(legacyType("TTmenuhomepageSelector11_08")) << "held by the stub while nothing else defines it";
    // Each module binds its names as it loads, and the current screens take over names that are
    // already held.
    for (const char* module : {"gui13", "gui14", "gui15", "gui_packet"}) {
        app->modules().exec(module);
    }
    for (const char* name :
         {"TTmenuhomepageSelector11_08", "TTmenuhomepageSelector11_09", "TTmenuhomepageSelector11_18",
          "TTmenuhomepageSelector11_20", "menuhomepageSelector07_13"}) {
        EXPECT_FALSE(legacyType(name)) << name;
    }
}

} // namespace
