// The card list and the level-up screen on the headless clock with a scripted server: the feed's
// reply held until the card effect ends and the finish's power refresh, the choice kept by card id
// across a re-sort and a trip back through the strip, the back button's pushed level-up scene, the
// sale without a choice and from a layout that names it, home's shortcuts, the guide's row steps
// over their anchors, the names several modules define and the leftover refreshes.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/data_modules.h"
#include "app/layout_binding.h"
#include "app/screen_registry.h"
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
#include "host/engine/progress_timer.h"
#include "host/engine/table_view.h"
#include "screens/cards/card_level_up.h"
#include "screens/cards/card_list.h"
#include "screens/cards/card_list_parts.h"
#include "screens/cards/cards_entries.h"
#include "screens/cards/lineup_picker.h"
#include "screens/home/home_state.h"
#include "screens/tutorial/guide_mask.h"
#include "screens/tutorial/tutorial_entries.h"
#include "ui/link_screens.h"
#include "ui/ui_services.h"

namespace {

// Runs the card list and the level-up screen with a clock that moves only when a test steps it and
// a server that replies only when a test answers. SetUp starts the app, waits for tables and
// modules, stores a player with seven cards and loads gui13. The screens share their state:
// Gui13Data holds the rows, the choice and its experience, Gui14Data the target, the preview and a
// held reply. Tests that feed call openLevelUp before openMaterials, because the choice is made
// for the target set there. The choice is kept as card ids, while handlers take rows counted from
// 1.
class CardGrowthScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps gtest from running the test body, so no test goes on with
        // a half-started app.
        ASSERT_FALSE(h.startUp().failedModule);
        // An empty entry, so the end of the startup opens no game scene over the ones the tests
        // open.
        h.app().entries().define<app::EnterGameScene>([] {});
        auto& repo = h.app().state<app::RepositoryState>().repository;
        ASSERT_FALSE(repo.load());
        // The table load started above goes on over several frames; the cards below need its rows.
        h.runUntil([&repo] { return repo.loadFinished(); }, 500);
        ASSERT_TRUE(h.runUntil([this] { return h.app().state<app::ModuleLoader>().ended; }, 600));
        // Loaded only after the module loader has ended, since modules define names that a later
        // one takes over.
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
        // Away from step 4, at which the lists show their guide steps; the guide tests set 4
        // themselves.
        p.guideStep = 15;
        p.cardsLimit = 50;
        auto& store = h.app().state<app::Win01bData>();
        store.playerInfo = p;
        // Each entry is id, card code, level and whether the card stands in a line-up. Cards 11,
        // 12 and 13 are the material cards of the feeds; card 5 is the usual target.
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
            // Adding the id gives each card another attack, 121 for card 1 up to 133 for card 13,
            // so the sort by attack has no ties.
            c.attack = 120 + static_cast<double>(id);
            c.speed = 100;
            c.hsingFlag = inLineup;
            store.playerHoldCardInfo[id] = c;
        }
        // Has to match the number of cards in the list above.
        store.cardsize = 7;
        // Loaded last, so the names that several modules define are held by the card list when a
        // test starts.
        h.app().modules().exec("gui13");
    }

    std::string running() { return h.director().runningScene()->getName(); }
    cards::Gui13Data& list() { return h.app().state<cards::Gui13Data>(); }
    cards::Gui14Data& levelUp() { return h.app().state<cards::Gui14Data>(); }
    // Rows count from 1, and 0 means that the card is not listed. Records that are not cards are
    // passed over but still take up a row.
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
    // The second on the clock lets the scene switch finish. A failed ASSERT leaves only this
    // helper: the test is marked as failed but its next line still runs.
    void openLevelUp(long long uid)
    {
        app::openScreen(h.app(), cards::kLevelUpScene, {.uid = uid});
        h.advance(1.0);
        ASSERT_EQ(running(), "shengjiScene");
    }
    // Opens the list without a kept choice unless isQuickInsert was set before.
    void openMaterials()
    {
        app::openScreen(h.app(), ui::kBagScene, {.cardListMode = "kCardwujiangxuanze"});
        h.advance(1.0);
        ASSERT_EQ(running(), "bagScene");
    }
    // Calls the select handler itself, without a tap. The row is looked up for each card just
    // before its call, and the card must be listed, since a missing one would pass row 0.
    void choose(std::initializer_list<long long> uids)
    {
        for (long long uid : uids) {
            cards::onCardSelected(h.app(), rowOf(uid));
        }
    }
    // Takes the first item with that handler whose parents are visible too, so a button hidden
    // with its panel does not count. False means that no such button was found or that it took no
    // tap.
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
        // Two frames let a request that was just asked for go out, so that there is one to answer.
        h.frames(2);
        return h.http().answer(code, nlohmann::json{{"errorCode", 0}, {"result", std::move(result)}}.dump());
    }
    // The reply to a feed of cards 11 and 12 into card 5: the target with its new level and
    // experience, and the two materials as deleted.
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
    // Starts the feed directly instead of through its button.
    cards::feed(h.app(), nullptr);
    ASSERT_TRUE(answer(10001, fedTarget(6, 10)));
    // Three frames are far too few for the effect to end, so the reply must still be waiting.
    h.frames(3);
    const auto& anim = h.app().state<cards::LevelUpAnimation>();
    EXPECT_TRUE(levelUp().receive10001.has_value()) << "held while Effect_051 plays";
    EXPECT_FALSE(anim.running);
    // The target keeps its old level while the reply waits; nothing of it is taken over early.
    EXPECT_EQ(levelUp().targetCard->Level, 5);
    ASSERT_TRUE(h.runUntil([&] { return anim.running; }, 120));
    EXPECT_FALSE(levelUp().receive10001.has_value());
    // The whole reply is taken over as the bar starts, so the target is at 6 before the first roll
    // is done.
    EXPECT_EQ(levelUp().targetCard->Level, 6);
    auto& power = h.app().state<home::Win02aTable>().lastPower;
    // power is a reference into the top bar's state, so the refresh at the finish shows up in it.
    power = -1; // not shown yet
    // One roll, then the end of the fill finishes: 1 s of filling and a 0.5 s pause.
    h.advance(1.2);
    // 1.2 s lies after the 1 s of filling and inside the pause of 0.5 s: the new level is shown
    // and the animation still runs.
    EXPECT_TRUE(anim.running);
    EXPECT_EQ(anim.shownLevel, 6);
    // 1.2 + 0.4 = 1.6 s, past the 1.5 s at which the only roll ends.
    h.advance(0.4);
    EXPECT_FALSE(anim.running);
    EXPECT_NE(power, -1) << "the finish refreshes the top bar's line-up power";
}

TEST_F(CardGrowthScreens, ATapDuringTheRollPauseEndsTheAnimationAtTheFinalValues)
{
    openLevelUp(5);
    openMaterials();
    choose({11, 12});
    ASSERT_TRUE(tapHandler("TTmenuhomepageSelector11_16"));
    h.advance(1.0);
    cards::feed(h.app(), nullptr);
    // From level 5 to 8 takes three rolls, which leaves two to come at the first pause.
    ASSERT_TRUE(answer(10001, fedTarget(8, 30)));
    const auto& anim = h.app().state<cards::LevelUpAnimation>();
    // The shown level changes at the end of a fill, so this stops right at the start of the pause.
    ASSERT_TRUE(h.runUntil([&] { return anim.shownLevel == 6; }, 600));
    EXPECT_TRUE(anim.pause.has_value()) << "the pause after the first roll";
    ASSERT_TRUE(tapHandler("TTmenuhomepageSelector11_30"));
    EXPECT_FALSE(anim.running);
    // The two rolls left would take 1.5 s each, so three seconds are enough to see one that was
    // not cancelled.
    h.advance(3.0);
    EXPECT_EQ(anim.shownLevel, 6) << "no roll after the tap";
    auto root = cards::levelUpRoot(h.app());
    ASSERT_NE(root, nullptr);
    auto* level = dynamic_cast<host::LabelTTF*>(root->getMember(std::string(cards::kCardLevel)).get());
    ASSERT_NE(level, nullptr);
    // The counter of the rolls stays at 6, while the label must go straight to the target's final
    // level.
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
    // The re-sort moved the rows, so a choice kept by row would now name other cards.
    EXPECT_EQ(list().selected.uids, (std::vector<long long>{12, 13}));
    // The strip with a choice made: the list opens (by key 10 again) and marks the same cards.
    h.app().state<cards::Gui14Table>().isQuickInsert = true;
    // The flag set just above makes the list take up the kept choice; it has to be set before the
    // list opens.
    openMaterials();
    h.advance(0.3);
    EXPECT_EQ(list().selected.uids, (std::vector<long long>{12, 13}));
    // The ids are the same, but the marked rows are worked out again for the order the list opens
    // in.
    EXPECT_EQ(list().selectIndex, (std::vector<std::size_t>{rowOf(12), rowOf(13)}));
    // A card given away meanwhile drops out of the kept choice.
    ASSERT_TRUE(tapHandler("TTmenuhomepageSelector11_16"));
    h.advance(1.0);
    // Taken out of the store while the level-up screen is shown, so only the next opening of the
    // list can notice it.
    h.app().state<app::Win01bData>().playerHoldCardInfo.erase(13);
    h.app().state<cards::Gui14Table>().isQuickInsert = true;
    openMaterials();
    h.advance(0.3);
    // Only the lost card leaves the choice; card 12 stays chosen.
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
    // Two scenes on the stack mean that the list is still there below, with its choice.
    EXPECT_EQ(h.director().sceneStackSize(), 2U) << "pushed over the card list";
    EXPECT_EQ(list().selected.uids, (std::vector<long long>{11}));
    // The preview is worked out from the choice on this way back too, not only through the confirm
    // button.
    EXPECT_GT(levelUp().nextLevel, 0);
    // With nothing chosen the back button switches.
    openMaterials();
    // The list was opened without isQuickInsert, so nothing is chosen and back takes its other
    // path.
    ASSERT_TRUE(tapHandler("TTmenuhomepageSelector01_13"));
    h.advance(1.0);
    EXPECT_EQ(running(), "shengjiScene");
}

TEST_F(CardGrowthScreens, TheTargetPickRefusesACappedCardAndSellingNothingSendsNothing)
{
    h.app().state<app::Win01bData>().playerHoldCardInfo[3].lvl = 30; // at 4004701's cap
    app::openScreen(h.app(), ui::kBagScene, {.cardListMode = "kCardlevelup"});
    h.advance(1.0);
    // rowOf gives 0 for a card that is not listed.
    EXPECT_EQ(rowOf(11), 0U) << "no exp card among the targets";
    // The handler runs for a listed row, so staying on the list comes from the level cap and not
    // from a row that is missing.
    cards::onCardSelected(h.app(), rowOf(3));
    h.advance(0.5);
    EXPECT_EQ(running(), "bagScene");
    // Rows count from 1, so the last row equals the number of records. Card 3 is the only one at
    // its cap.
    EXPECT_EQ(rowOf(3), list().currAllCards.size()) << "key 9: a capped card last";

    // The sale's button is on no layout; called by its name with nothing chosen it sends nothing.
    app::openScreen(h.app(), ui::kBagScene, {.cardListMode = "kCardsell"});
    h.advance(1.0);
    // Counted after the list has opened, so requests made by the opening are not taken for a sale.
    const auto before = h.http().posts().size();
    auto sell = h.app().handlers().get("TTmenuhomepageSelector11_13");
    ASSERT_TRUE(sell);
    // A handler wants a sender, and a bare menu item will do, as no button on a layout carries
    // this name.
    auto sender = host::MenuItem::create();
    sell(*sender);
    h.frames(3);
    EXPECT_EQ(h.http().posts().size(), before);
}

TEST_F(CardGrowthScreens, TheNamesSeveralModulesDefineAreTheCardScreensOnes)
{
    auto& entries = h.app().entries();
    // These names are defined by more than one module; after SetUp each must still resolve to an
    // entry.
    EXPECT_NE(entries.find<cards::SellCardCallback>(), nullptr);
    EXPECT_NE(entries.find<cards::LevelupCardCallback>(), nullptr);
    EXPECT_NE(entries.find<cards::PushLevelUpScene>(), nullptr);
    // The material button of the level-up screen holds `_11_20` until the evolve screen's module
    // loads; the list's select handler holds `_11_11`.
    openLevelUp(5);
    ASSERT_TRUE(tapHandler(cards::kMaterialPickHandler));
    h.advance(1.0);
    EXPECT_EQ(running(), "bagScene");
    // The mode shows that the handler of the material button ran, not another one of the same
    // name.
    EXPECT_EQ(list().model, cards::Gui13Model::kCardwujiangxuanze);
    cards::onCardSelected(h.app(), rowOf(11));
    EXPECT_EQ(list().selected.uids, (std::vector<long long>{11}));
    // The sale's reply refreshes through the list's after-sale callback.
    app::openScreen(h.app(), ui::kBagScene, {.cardListMode = "kCardsell"});
    h.advance(1.0);
    // The choice is set directly and the request sent below without the confirm, so the test
    // covers only what the reply does.
    list().selected.uids = {4};
    app::send(h.app(), cards::SellCards{.cards = {4}});
    ASSERT_TRUE(answer(8001, {{"playerCardDelInfo", {4}}}));
    h.frames(3);
    // The reply names card 4 as deleted. It must leave the choice, the store and the rows alike,
    // or the list would offer a card that is gone.
    EXPECT_TRUE(list().selected.uids.empty());
    EXPECT_EQ(h.app().state<app::Win01bData>().playerHoldCardInfo.count(4), 0U);
    EXPECT_EQ(rowOf(4), 0U);
}

TEST_F(CardGrowthScreens, ALayoutNamingTheSaleOnTheListReachesNothing)
{
    // The list's layout with its sort button renamed to the sale's handler, in the sell mode with
    // a card chosen: bound as the list's screen declares, the button sends no sale.
    app::openScreen(h.app(), ui::kBagScene, {.cardListMode = "kCardsell"});
    h.advance(1.0);
    cards::onCardSelected(h.app(), rowOf(4));
    // With nothing chosen the sale would send nothing anyway, so the choice must stand before the
    // button is tried.
    ASSERT_EQ(list().selected.uids, (std::vector<long long>{4}));
    // The layout is read from the app's own folder and changed only in memory.
    std::ifstream file(h.app().layouts().directory() / "GUI13.json");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto at = text.find("TTmenuhomepageSelector13_10");
    ASSERT_NE(at, std::string::npos);
    // Only the first place where the name stands is replaced, which is enough for one button to
    // carry the sale's handler.
    text.replace(at, std::string("TTmenuhomepageSelector13_10").size(), "TTmenuhomepageSelector11_13");
    host::LayoutError error;
    auto doc = h.app().layouts().parse("GUI13", text, error);
    ASSERT_TRUE(doc) << error.text();
    // Builds the layout anew with the binder given and activates the button while the built tree
    // still lives. The tree is not put into the scene, so children added to the scene come from
    // the handler.
    const auto tapSale = [&](app::GameLayoutBinder& binder) {
        auto inst = h.app().layouts().build(*doc, nullptr, binder);
        host::MenuItem* sale = nullptr;
        if (inst) {
            host::forEachDescendant(*inst->root, [&](host::Node& n) {
                auto* item = dynamic_cast<host::MenuItem*>(&n);
                if (item != nullptr && item->handlerName() == "TTmenuhomepageSelector11_13") {
                    sale = item;
                }
            });
        }
        if (sale != nullptr) {
            sale->activate();
        }
        h.frames(3);
        // Tells whether there was a button at all; without it, a layout that lost the button would
        // pass for one that stays silent.
        return sale != nullptr;
    };
    auto scene = h.director().runningScene();
    // The confirm appears as a child of the scene, so the number of children shows it even when no
    // request goes out.
    const auto layers = scene->getChildren().size();
    // This binder knows the handlers declared for GUI13. The sale is not among them, so it is left
    // unbound and its name noted.
    app::GameLayoutBinder declared(h.app(), app::declaredHandlers("GUI13"));
    const auto before = h.http().posts().size();
    ASSERT_TRUE(tapSale(declared));
    EXPECT_EQ(h.http().posts().size(), before);
    EXPECT_EQ(scene->getChildren().size(), layers) << "no confirm or warning";
    EXPECT_EQ(declared.undeclaredNames(), (std::vector<std::string>{"TTmenuhomepageSelector11_13"}));
    // Bound without the declaration the same button goes on to the sale's confirm.
    app::GameLayoutBinder open(h.app());
    // The counter-check: the same button in the same state does open the confirm, so the silence
    // above comes from the declaration alone.
    ASSERT_TRUE(tapSale(open));
    EXPECT_TRUE(open.undeclaredNames().empty());
    EXPECT_GT(scene->getChildren().size(), layers);
}

TEST_F(CardGrowthScreens, HomesShortcutsOpenTheListInTheirModes)
{
    // SetUp's player is at level 12.
    h.app().state<app::Win01bData>().playerInfo->level = 40; // every gate open
    const std::pair<const char*, cards::Gui13Model> cases[] = {
        {"TTmenuhomepageSelector01_07", cards::Gui13Model::kCardlevelup},
        {"TTmenuhomepageSelector01_08", cards::Gui13Model::jinhuacard},
        {"TTmenuhomepageSelector01_10", cards::Gui13Model::kCardlinghun},
    };
    for (const auto& [handler, mode] : cases) {
        // Also puts another scene in front for each case, so that reaching the list is the work of
        // this shortcut.
        openLevelUp(5); // shortcuts do nothing while the list runs
        auto shortcut = h.app().handlers().get(handler);
        ASSERT_TRUE(shortcut) << handler;
        auto sender = host::MenuItem::create();
        shortcut(*sender);
        h.advance(1.0);
        EXPECT_EQ(running(), "bagScene") << handler;
        // All three open the same scene; the mode is what tells them apart.
        EXPECT_EQ(list().model, mode) << handler;
    }
}

TEST_F(CardGrowthScreens, AtGuideStepFourTheListsShowTheirRowStepsOverTheAnchoredRow)
{
    auto& store = h.app().state<app::Win01bData>();
    // Set before the list opens, as the row steps are shown while it opens.
    store.playerInfo->guideStep = 4;
    store.playerHoldCardInfo.erase(3); // one card of the guide's codes
    struct Case {
        const char* mode;
        long long uid;
        double base;
        double offset;
        const char* step;
    };
    const Case cases[] = {
        {"kCardlevelup", 1, 55, 30, "bagview_2.3"},         // 4004001
        {"kCardwujiangxuanze", 11, 75, 25, "bagview_2.33"}, // 4022301
    };
    for (const Case& c : cases) {
        app::openScreen(h.app(), ui::kBagScene, {.cardListMode = c.mode});
        h.advance(1.0);
        ASSERT_EQ(running(), "bagScene") << c.mode;
        const auto row = static_cast<double>(rowOf(c.uid));
        ASSERT_GT(row, 0) << c.mode;
        // The anchor goes down 60 for each row. A target in row 1 gives 55 + 258 - 60 = 253, and
        // the hole starts 30 higher, at 283.
        const host::Vec2 anchor{130, c.base + 60 * 4.3 - row * 60};
        const auto& guide = h.app().state<tutorial::FreshGuiderState>();
        ASSERT_EQ(guide.anchors.count(tutorial::kShengjiYDPos), 1U) << c.mode;
        // The lookup is good only because the ASSERT above found the key.
        EXPECT_EQ(guide.anchors.find(tutorial::kShengjiYDPos)->second, anchor) << c.mode;
        EXPECT_EQ(guide.curStep, std::optional<std::string>(c.step)) << c.mode;
        auto mask = tutorial::guideMaskOf(*h.director().runningScene());
        ASSERT_TRUE(mask) << c.mode;
        // An empty list of holes has no front, so this has to stop the test before the next line
        // reads it.
        ASSERT_FALSE(mask->holes().empty()) << c.step << " not shown";
        EXPECT_EQ(mask->holes().front(), (host::Rect{anchor.x, anchor.y + c.offset, 55, 55})) << c.step;
    }
}

TEST_F(CardGrowthScreens, ATapInARowStepsHoleReachesTheRowsSelectButtonAndTheGuideGoesOn)
{
    auto& store = h.app().state<app::Win01bData>();
    store.playerInfo->guideStep = 4;
    store.playerHoldCardInfo.erase(3);
    struct Case {
        const char* mode;
        const char* step;
        const char* next;
        const char* scene;
    };
    // The target pick leaves for the level-up screen with its tap, while the material pick stays
    // on the list.
    const Case cases[] = {
        {"kCardlevelup", "bagview_2.3", "bagview_2.32", "shengjiScene"},
        {"kCardwujiangxuanze", "bagview_2.33", "bagview_2.34", "bagScene"},
    };
    for (const Case& c : cases) {
        app::openScreen(h.app(), ui::kBagScene, {.cardListMode = c.mode});
        h.advance(1.0);
        ASSERT_EQ(h.app().state<tutorial::FreshGuiderState>().curStep, std::optional<std::string>(c.step)) << c.mode;
        auto mask = tutorial::guideMaskOf(*h.director().runningScene());
        ASSERT_TRUE(mask && !mask->holes().empty()) << c.step;
        // A copy, because the tap moves the guide on and changes the mask.
        const host::Rect hole = mask->holes().front();
        // A touch at the middle of the hole and not a call of the handler: it passes only if the
        // mask lets it through and the select button lies right under the hole.
        h.tap({hole.midX(), hole.midY()});
        h.advance(1.0);
        EXPECT_TRUE(tutorial::checkFreshGuider(h.app(), c.step)) << c.step << " not recorded";
        EXPECT_EQ(running(), c.scene) << c.step;
        EXPECT_EQ(h.app().state<tutorial::FreshGuiderState>().curStep, std::optional<std::string>(c.next))
            << c.step << ": the tap under its hole led nowhere";
        // Clears the step so that the next list starts its own from nothing.
        h.app().state<tutorial::FreshGuiderState>().curStep.reset();
    }
}

TEST_F(CardGrowthScreens, TheModuleLoadedLastHoldsTheAfterSaleRefresh)
{
    // Loaded after the list, the slot picker holds the name: the list's choice stays.
    list().selected.uids = {4};
    // gui13 was loaded in SetUp, so this is the later one and takes the name over.
    h.app().modules().exec("gui1201");
    app::callEntry<cards::SellCardCallback>(h.app());
    // The list's refresh would have emptied the choice, so its staying shows that the picker's
    // ran.
    EXPECT_EQ(list().selected.uids, (std::vector<long long>{4}));
    EXPECT_FALSE(h.app().state<cards::Gui1201Data>().allCards.empty()) << "the picker's candidates reloaded";

    // The other way round the list holds it.
    apptest::AppHarness other;
    // A second app, because the order of loading cannot be undone in the first.
    ASSERT_FALSE(other.startUp().failedModule);
    auto& repo = other.app().state<app::RepositoryState>().repository;
    ASSERT_FALSE(repo.load());
    other.runUntil([&repo] { return repo.loadFinished(); }, 500);
    ASSERT_TRUE(other.runUntil([&] { return other.app().state<app::ModuleLoader>().ended; }, 600));
    // The name is defined before either module is loaded, so both replace an entry and do not add
    // one.
    ASSERT_NE(other.app().entries().find<cards::SellCardCallback>(), nullptr) << "the card module's empty one";
    ASSERT_NE(other.app().entries().find<cards::LevelupCardCallback>(), nullptr);
    other.app().modules().exec("gui1201");
    // The reverse of the order above: now the list comes last.
    other.app().modules().exec("gui13");
    other.app().state<cards::Gui13Data>().selected.uids = {4};
    app::callEntry<cards::SellCardCallback>(other.app());
    // The same call that left the choice alone in the first app empties it here.
    EXPECT_TRUE(other.app().state<cards::Gui13Data>().selected.uids.empty());
}

TEST_F(CardGrowthScreens, TheLeftoverBarAndLockRefreshes)
{
    openLevelUp(5);
    openMaterials();
    choose({11});
    ASSERT_TRUE(tapHandler("TTmenuhomepageSelector11_16"));
    h.advance(1.0);
    ASSERT_EQ(running(), "shengjiScene");
    // The raw pointer stays good as long as the level-up scene holds the bar, and the scene does
    // not change before the last check of it.
    auto* bar = dynamic_cast<host::ProgressTimer*>(h.app().state<cards::Gui14Table>().bar.lock().get());
    ASSERT_NE(bar, nullptr);
    // Emptied first, because the way back had already filled it; otherwise a refresh that does
    // nothing would pass.
    bar->setPercentage(0);
    h.app().state<cards::Gui14Globals>().refreshGetExpBar();
    // With no experience chosen, the refresh would have no gain to show.
    ASSERT_GT(list().getExp, 0);
    EXPECT_EQ(bar->getPercentage(),
              cards::barPercentWithChoice(levelUp().targetCard->Exp, list().getExp, levelUp().needExp));
    // Keeps two zeros from passing as an agreement in the check before.
    EXPECT_GT(bar->getPercentage(), 0);
    // The lock of a listed card reaches its record; the level-up target pick keeps its records.
    list().refreshLockFunc(12, true);
    EXPECT_TRUE(std::get<data::CardView>(list().currAllCards[rowOf(12) - 1]).IsLocked);
    app::openScreen(h.app(), ui::kBagScene, {.cardListMode = "kCardlevelup"});
    h.advance(1.0);
    list().refreshLockFunc(5, true);
    // The same call in the target pick leaves the record unlocked.
    EXPECT_FALSE(std::get<data::CardView>(list().currAllCards[rowOf(5) - 1]).IsLocked);
}

TEST_F(CardGrowthScreens, BackFromACardDetailRebuildsTheListInItsModeWithOneListView)
{
    app::openScreen(h.app(), ui::kBagScene, {.cardListMode = "kCardlevelup"});
    h.advance(1.0);
    // Held as a shared pointer, so the count at the end looks at the same panel even if the screen
    // lets go of it.
    auto panel = h.app().state<cards::Gui13Table>().pnlCards.lock();
    ASSERT_TRUE(panel);
    // Counts the list views directly in the panel. A rebuild that added a view without removing
    // the old one would give 2.
    const auto views = [&] {
        std::size_t n = 0;
        for (const auto& child : panel->getChildren()) {
            n += dynamic_cast<host::TableView*>(child.get()) != nullptr ? 1 : 0;
        }
        return n;
    };
    ASSERT_EQ(views(), 1U);
    // The list's own opener takes a row, not the id of the card.
    cards::openCardDetail(h.app(), rowOf(5));
    h.advance(1.0);
    ASSERT_EQ(h.app().state<app::SceneTable>().scene("liebiaoScene"), h.director().runningScene());
    // The list has to stay below the detail; one scene here would mean a switch, and back would
    // have no list to return to.
    ASSERT_EQ(h.director().sceneStackSize(), 2U) << "the detail pushed over the list";
    ASSERT_TRUE(tapHandler("TTmenuhomepageSelector01_13"));
    h.advance(1.0);
    EXPECT_EQ(running(), "bagScene");
    // One scene left shows that back popped the detail and did not push the list again.
    EXPECT_EQ(h.director().sceneStackSize(), 1U);
    // The rebuild must keep the mode the list was opened in.
    EXPECT_EQ(list().model, cards::Gui13Model::kCardlevelup);
    EXPECT_EQ(views(), 1U);
}

} // namespace
