// The card detail on the headless client with the sample tables: the panel of a held card, of a
// card code and of another player's card, the three tabs, the draw result and the cards that
// cannot be shown, and the card list's row kept only for the card list.

#include <gtest/gtest.h>

#include "app/layout_binding.h"
#include "app/open_screen.h"
#include "app/scene_switch.h"
#include "app/scene_table.h"
#include "host/engine/audio_recording.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/sprite.h"
#include "screens/cards/card_detail.h"
#include "screens/cards/card_growth_state.h"
#include "screens/cards/cards_entries.h"
#include "screens/home/home_state.h"
#include "ui/icon_tips.h"
#include "ui/ui_fixture.h"
#include "ui/ui_services.h"

namespace cards {
namespace {

using nlohmann::json;

// Opens the card detail over a running scene and reads back what its nodes show: texts,
// visibility, title colours and the scene on top. The CardDetail fixture puts two held cards into
// line-up a, and push opens the detail and steps the frames it needs. After that the helpers find
// nodes by layout name under the detail's root layer, so they may be used only while the detail's
// scene is in the scene table. The draw result tests open through app::openScreen instead of push.
constexpr host::Color3B kLitTitle{132, 255, 0};
constexpr host::Color3B kDimTitle{110, 150, 110};

// The helpers look up the scene and its nodes anew at each call, so a test that pops one detail
// and pushes another never reads nodes of the first. gtest builds a new fixture for each test, so
// cards and placements added in one test do not reach the next.
class CardDetail : public uitest::UiTest {
protected:
    CardDetail()
    {
        for (const char* module : {"utils", "win02a", "win08a"}) { // home: the top bar's player panel
            app().modules().exec(module);
        }
        // The first-form sword fighter in line-up "a" beside the tide mage (its fate A's partner).
        store().playerHoldCardInfo[11] = data::HeldCard{
            .id = 11, .cardCode = 4004001, .lvl = 12, .hp = 100.2, .attack = 45, .speed = 2.5, .soulLvl = 3};
        // Code 4004102 is of family 40041, the partner that the first fate of card 11 asks for. It
        // has no figures because no test opens this card.
        store().playerHoldCardInfo[12] = data::HeldCard{.id = 12, .cardCode = 4004102, .lvl = 5};
        store().playerHoldCardHsingInfo = {{.hid = 11, .rank = "a", .position = 1},
                                           {.hid = 12, .rank = "a", .position = 6}};
    }

    // Pushed over the running scene, as the card tip and the lists open it.
    bool push(long long id, int mode, std::optional<json> extra = std::nullopt)
    {
        // The scene has to be pushed before openCardDetail fills it. False means only that the
        // push failed: for a card that cannot be shown this still returns true, and the test looks
        // at the running scene to see that the detail went away.
        if (!ui::pushLayoutScene(app(), "Gui18", "liebiaoScene")) {
            return false;
        }
        ui::openCardDetail(app(), id, mode, extra);
        harness.frames(2);
        return true;
    }

    host::ScenePtr detail() { return app().state<app::SceneTable>().scene("liebiaoScene"); }
    // Needs the detail's scene in the table, as the pointer is used unchecked; assert on push or
    // on the running scene first.
    host::NodePtr root() { return app::rootLayerOf(*detail()); }
    template <class T = host::Node>
    std::shared_ptr<T> node(std::string_view name)
    {
        return app::layoutMember<T>(app(), *root(), name);
    }
    std::string text(std::string_view name) { return node<host::LabelTTF>(name)->getString(); }
    // Rows count from 0 here, so row 0 is place A.
    host::NodePtr row(int i) { return node(kDetailNodes[static_cast<std::size_t>(i)]); }
    // Null when the row has no child of that tag or the child is not a label.
    std::shared_ptr<host::LabelTTF> rowLabel(int i, int tag)
    {
        return std::dynamic_pointer_cast<host::LabelTTF>(row(i)->getChildByTag(tag));
    }
    // A visible row gives its letter and a hidden one a dot, so a gap in the middle would show as
    // well: "ABC.." means the first three places are filled.
    std::string rowsShown()
    {
        std::string out;
        for (int i = 0; i < 5; ++i) {
            out += row(i)->isVisible() ? static_cast<char>('A' + i) : '.';
        }
        return out;
    }
    void tab(int t)
    {
        // Tabs count from 1 as curDetailInfoType does, the item array from 0. Activating the item
        // runs its handler as a tap would.
        node<host::MenuItem>(kTabItems[static_cast<std::size_t>(t - 1)])->activate();
        harness.frames(1);
    }
    Win08aData& data() { return app().state<Win08aData>(); }
    // The confirm sounds played since the last call.
    int confirms()
    {
        auto* audio = dynamic_cast<host::RecordingAudioEngine*>(&app().audio());
        int n = 0;
        for (const auto& call : audio->calls()) {
            // The comparison adds 0 or 1, and only the end of the path is compared, so the folder
            // does not matter.
            n += call.op == "playEffect" && call.file.ends_with("menu_confirm.mp3");
        }
        // Counting empties the whole record, other sounds included, so two calls in a row give the
        // count and then 0.
        audio->clearCalls();
        return n;
    }
    void withSounds()
    {
        // All eleven places hold the cancel sound except index 10, so a screen that played a wrong
        // index would not be counted as a confirm.
        store().Music_Table.interface = std::vector<std::string>(11, "menu_cancel.mp3");
        store().Music_Table.interface[10] = "menu_confirm.mp3";
    }
};

TEST_F(CardDetail, AHeldCardShowsItsStoredFiguresRoundedUpAndItsStars)
{
    ASSERT_TRUE(push(11, kJustDisplay));
    EXPECT_EQ(harness.director().runningScene(), detail());
    EXPECT_EQ(text(kLblName), "炎之剑士");
    EXPECT_EQ(text(kLblLevel), "12/30");
    // 100.2 is shown as 101: a held card's figures round up, while the draw result's are rounded
    // down.
    EXPECT_EQ(text(kLblHpBase), "101");
    EXPECT_EQ(text(kLblAPBase), "45");
    EXPECT_EQ(text(kLblSpeedBase), "2.50");
    std::string stars;
    for (std::size_t i = 0; i < 6; ++i) {
        // The lit node is asked first, so a dim star left visible under a lit one still reads as
        // L.
        stars += node(kStarLight[i])->isVisible() ? 'L' : (node(kStarDim[i])->isVisible() ? 'd' : '.');
    }
    EXPECT_EQ(stars, "LLLdd.") << "three of five stars";
    // The gain labels belong to the same layout but must stay hidden when a card is only shown.
    for (auto hidden : {kLblHpAdded, kLblAPAdded, kLblSpeedAdded}) {
        EXPECT_FALSE(node(hidden)->isVisible());
    }
    EXPECT_TRUE(node(kPartblm)->getChildByTag(kEffectTag)) << "the fire effect";
    EXPECT_EQ(data().mode, kJustDisplay);
    EXPECT_EQ(data().curDetailInfoType, 1);
    EXPECT_FALSE(ui::sceneChanging(app()));
}

TEST_F(CardDetail, ACardCodeShowsItsBaseFiguresOrThoseOfTheRecordPassed)
{
    // A card icon: the code and 0.
    ui::showCardDetail(app(), 4004101, json(0));
    // The call above passes no record, so the level comes out as 1 and the cap from the Card row.
    harness.frames(2);
    EXPECT_EQ(text(kLblName), "潮汐法师");
    EXPECT_EQ(text(kLblLevel), "1/30");
    EXPECT_EQ(data().mode, kJustTose);
    // Another player's card from the ranking: its record's figures, the missing ones the base.
    harness.director().popScene();
    // One frame lets the popped detail leave before the next is pushed under the same scene name.
    harness.frames(1);
    // The record carries a level and hp but no attack, so one opening shows both sources: 1000.4
    // rounds up to 1001 and the attack falls back to the base.
    ASSERT_TRUE(push(4004101, kJustTose, json{{"lvl", 20}, {"hp", 1000.4}}));
    EXPECT_EQ(text(kLblLevel), "20/30");
    EXPECT_EQ(text(kLblHpBase), "1001");
    // Read from the Card row and not written as a number, so a change of the sample table does not
    // break the test.
    EXPECT_EQ(text(kLblAPBase), ui::repository(app()).find("Card", 4004101.0)->textOr("baseAttack", ""));
}

TEST_F(CardDetail, AnotherHoldingTableGivesItsOwnCard)
{
    // The table is keyed by the id as text. The store holds no card 5, so a name shown here can
    // only come from the table passed.
    const json table = {{"5", {{"id", 5}, {"cardCode", 4004701}, {"lvl", 21}, {"hp", 900}, {"attack", 200}}}};
    ASSERT_TRUE(push(5, kOthers, table));
    EXPECT_EQ(text(kLblName), "森林射手");
    EXPECT_EQ(text(kLblLevel), "21/30");
}

TEST_F(CardDetail, ACardTheViewsCannotBuildIsTracedAndTheOpenerStays)
{
    // Each case stops at another place: the store, the Card table, the reading of the record and
    // the lookup in the table passed, where 6 is asked for and only 5 is there.
    struct Case {
        long long id;
        int mode;
        std::optional<json> extra;
    } cases[] = {
        {999, kJustDisplay, std::nullopt},                               // not held
        {9999999, kJustTose, json(0)},                                   // no Card row
        {5, kOthers, json{{"5", {{"id", "x"}, {"cardCode", 4004701}}}}}, // a record that does not read
        {6, kOthers, json{{"5", {{"id", 5}, {"cardCode", 4004701}}}}},   // not in the table
    };
    for (const auto& c : cases) {
        // Clears the trace so that the line found below belongs to this case.
        harness.clearLines();
        // Raised by hand as an opener leaves it. If the failed detail left it up, the check at the
        // end of the loop would fail.
        ui::sceneChanging(app()) = true;
        ASSERT_TRUE(push(c.id, c.mode, c.extra));
        EXPECT_TRUE(traced("win08a: no card view of " + std::to_string(c.id))) << c.id;
        EXPECT_EQ(harness.director().runningScene(), scene) << c.id << ": the pushed detail went again";
        EXPECT_FALSE(ui::sceneChanging(app()));
    }
    // A switched mode does not switch at all.
    ui::openCardDetail(app(), 999, khomeCardDisplay, std::nullopt);
    harness.frames(2);
    EXPECT_EQ(harness.director().runningScene(), scene);
    // An unchanged running scene would not show a switch that was asked for and not carried out,
    // so the record of asks is checked too.
    EXPECT_TRUE(app().state<app::SceneSwitchState>().unbuiltAsked.empty());
}

TEST_F(CardDetail, TheTabsShowSkillsFatesLitByTheLineupAndSoulLevels)
{
    // The sounds are set before the opening, so that a confirm played by the opening itself would
    // be counted.
    withSounds();
    ASSERT_TRUE(push(11, kJustDisplay));
    EXPECT_EQ(confirms(), 0) << "no tab sound at opening";
    EXPECT_EQ(rowsShown(), "ABC..");
    EXPECT_EQ(rowLabel(0, kRowTitle)->getString(), "烈焰直射");
    EXPECT_EQ(rowLabel(0, kRowSide)->getString(), "3回合");
    EXPECT_FALSE(rowLabel(1, kRowSide)->isVisible());
    EXPECT_TRUE(row(1)->getChildByTag(kDetailRowIcon)->isVisible()) << "the passive skill's icon";
    EXPECT_EQ(rowLabel(2, kRowTitle)->getString(), "暂未开放");
    EXPECT_FALSE(node<host::MenuItem>(kTabItems[0])->isEnabled()) << "the current tab takes no tap";

    tab(2);
    EXPECT_EQ(confirms(), 1);
    EXPECT_EQ(data().curDetailInfoType, 2);
    // The skills tab filled three places, so this also shows that the third is hidden again on the
    // change of tab.
    EXPECT_EQ(rowsShown(), "AB...") << "fates in places A and B only";
    EXPECT_EQ(rowLabel(0, kRowTitle)->getString(), "剑与魔法");
    EXPECT_TRUE(rowLabel(0, kRowTitle)->getColor() == kLitTitle) << "the tide sage of the same family stands in a";
    EXPECT_TRUE(rowLabel(1, kRowTitle)->getColor() == kDimTitle) << "no forest archer in a";
    EXPECT_FALSE(rowLabel(0, kRowSide)->isVisible());
    EXPECT_TRUE(node<host::MenuItem>(kTabItems[0])->isEnabled());
    EXPECT_FALSE(node<host::MenuItem>(kTabItems[1])->isEnabled());
    EXPECT_TRUE(node(kTabSelected[1])->isVisible());
    EXPECT_FALSE(node(kTabUnselected[1])->isVisible());

    tab(3);
    EXPECT_EQ(rowsShown(), "AB...") << "five soul levels show two rows";
    // The first row belongs to soul level 2 and the second to level 5. With the card at soul level
    // 3, 3 >= 2 lights the first and 3 < 5 leaves the second dim.
    EXPECT_EQ(rowLabel(0, kRowSide)->getString(), "2档激活");
    EXPECT_TRUE(rowLabel(0, kRowTitle)->getColor() == kLitTitle) << "soul level 3 reached level 2";
    EXPECT_EQ(rowLabel(1, kRowTitle)->getString(), "魂·友");
    EXPECT_TRUE(rowLabel(1, kRowTitle)->getColor() == kDimTitle) << "level 5 not reached";

    harness.clearLines();
    // Called only to throw away the confirm of tab 3, so the next count covers the direct call
    // alone.
    confirms();
    // The current tab's item is disabled, so the function is called directly to show that it, too,
    // does nothing for the tab already open.
    selectDetailTab(app(), 3);
    EXPECT_FALSE(traced("refreshGearsInfo")) << "the current tab changes nothing";
    EXPECT_EQ(confirms(), 0);
    // Going back has to bring the third row back with its text, after two tabs that hid it.
    tab(1);
    EXPECT_EQ(rowsShown(), "ABC..");
    EXPECT_EQ(rowLabel(2, kRowTitle)->getString(), "暂未开放");
}

TEST_F(CardDetail, ACardInTwoLineupsIsJudgedByItsLastPlacement)
{
    // Added after the two placements in a, so b is the last one for card 11. In a the same fate is
    // lit by card 12; in b card 11 stands alone.
    store().playerHoldCardHsingInfo.push_back({.hid = 11, .rank = "b", .position = 2});
    ASSERT_TRUE(push(11, kJustDisplay));
    tab(2);
    EXPECT_TRUE(rowLabel(0, kRowTitle)->getColor() == kDimTitle) << "line-up b holds no tide mage";
}

TEST_F(CardDetail, TheDrawResultShowsTheRowAtItsLowestLevelAllDim)
{
    withSounds();
    // The id is a card code here, not the id of a held card, and the screen is switched to instead
    // of being pushed.
    app::openScreen(app(), kCardDetailScene, {.id = 4015801, .mode = kChoukainfo, .drawResult = true});
    harness.frames(3);
    ASSERT_EQ(harness.director().runningScene(), detail());
    EXPECT_EQ(text(kLblName), "冰霜女王");
    EXPECT_EQ(text(kLblLevel), "1/50");
    EXPECT_EQ(data().Card, 4015801);
    EXPECT_EQ(data().mode, kChoukainfo);
    EXPECT_TRUE(rowLabel(0, kRowSide)->getString().ends_with("回合")) << rowLabel(0, kRowSide)->getString();
    // The same empty third place of a held card reads "暂未开放", so the text tells which set is in
    // use.
    EXPECT_EQ(rowLabel(2, kRowTitle)->getString(), "尚未开启") << "the gui18 texts";
    // Its fates stand in no line-up, even with the player's own copy in one.
    store().playerHoldCardInfo[13] = data::HeldCard{.id = 13, .cardCode = 4015801};
    // With a copy held and placed in a, a rule that looked up the player's cards by code would
    // find a line-up to judge by. The draw result must not.
    store().playerHoldCardHsingInfo.push_back({.hid = 13, .rank = "a", .position = 3});
    tab(2);
    EXPECT_EQ(rowsShown(), "AB...");
    EXPECT_TRUE(rowLabel(0, kRowTitle)->getColor() == kDimTitle);
    EXPECT_TRUE(rowLabel(1, kRowTitle)->getColor() == kDimTitle);
    tab(3);
    EXPECT_EQ(rowsShown(), ".....") << "no soul levels for its soul code";
    // No count was taken earlier in this test, so this covers the opening and both changes of tab,
    // with the sound table filled.
    EXPECT_EQ(confirms(), 0) << "the draw result's tabs are silent";
}

TEST_F(CardDetail, TheDrawResultPointsTheGuideAtBackAtStepsTwoAndThree)
{
    // Step 2 must bring the pointer and step 5 must not, so a pointer shown at every step would
    // fail.
    for (long long step : {2LL, 5LL}) {
        data::PlayerInfo player;
        player.guideStep = step;
        // The player is stored before the screen opens, so the opening already sees the step under
        // test.
        store().playerInfo = player;
        app::openScreen(app(), kCardDetailScene, {.id = 4004001, .mode = kChoukainfo, .drawResult = true});
        harness.frames(3);
        bool pointer = false;
        for (const auto& child : detail()->getChildren()) {
            // The pointer is told from the scene's other direct children by its z-order alone; a
            // change of that order has to be made here too.
            pointer = pointer || child->getZOrder() == 102;
        }
        EXPECT_EQ(pointer, step == 2) << step;
        // Gives this opening a second to settle before the next step opens the same scene again.
        harness.advance(1.0);
    }
}

TEST_F(CardDetail, TheDrawResultForgetsTheNewCardPopUpWhenItsSceneExits)
{
    auto& modes = app().state<home::BackModes>();
    // Set by hand, as if the new-card pop-up had opened the detail.
    modes.cardInfoSceneOpen = true;
    app::openScreen(app(), kCardDetailScene, {.id = 4004001, .mode = kChoukainfo, .drawResult = true});
    harness.frames(3);
    ASSERT_EQ(harness.director().runningScene(), detail());
    EXPECT_TRUE(modes.cardInfoSceneOpen) << "the back rule closes it first while the detail runs";
    // Replacing the scene makes the detail exit, which is what has to clear the flag; the check
    // above shows that opening alone leaves it up.
    harness.director().replaceScene(host::Scene::create());
    harness.frames(2);
    EXPECT_FALSE(modes.cardInfoSceneOpen);
}

TEST_F(CardDetail, OnlyAnOpeningFromTheCardListKeepsItsRow)
{
    // The fixture does not load the card list's module, so the list's state is made here.
    auto& list = app().makeState<Gui13Data>();
    list.listIndex = 7;
    ASSERT_TRUE(push(11, kJustDisplay));
    EXPECT_EQ(app().state<Win08aTable>().listIndex, 7);
    // The list moves on to row 9, so a mode that copied the row would show 9 below instead of the
    // 7 kept from the first opening.
    list.listIndex = 9;
    for (int mode : {kReplace, showdeatil, kJustTose}) {
        ASSERT_TRUE(push(11, mode));
        EXPECT_EQ(app().state<Win08aTable>().listIndex, 7) << mode;
    }
}

} // namespace
} // namespace cards
