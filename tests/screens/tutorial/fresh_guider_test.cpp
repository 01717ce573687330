// The guide engine: the step flags, the checks before a step shows, the blocker, the tap actions
// of the catalogue's steps (records, chains, anchors, level flag) and the battle's freeze.

#include <gtest/gtest.h>

#include "app/reply_router.h"
#include "app/scene_fuc.h"
#include "app/screen_registry.h"
#include "app/scene_table.h"
#include "app/session.h"
#include "ui/guide_step.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layout_animation.h"
#include "data/translate.h"
#include "host/engine/scheduler.h"
#include "host/store/settings_store.h"
#include "screens/account/first_card.h"
#include "screens/tutorial/tutorial_fixture.h"
#include "ui/ui_entries.h"
#include "ui/ui_services.h"

namespace tutorialtest {
namespace {

using tutorial::freshGuider;
using tutorial::guideFlagKey;

// Drives the guide engine through a test app with a running scene. Most cases show a step with
// show(), tap screen points, then read what the step left behind: the mask and its hole, the
// player's step flags, the current step and guide name, or the battle calls made. That state lives
// in the fixture's app and carries over between the shows of one case, so the order of shows, taps
// and time advances is part of what is checked. The battle cases swap the battle's callbacks for a
// log that keeps them in call order.
class FreshGuiderTest : public TutorialTest {};

// Gives show() a present step or guide name, as distinct from std::nullopt, which stands for an
// argument left out. The pointer must not be null.
std::optional<std::string> S(const char* s)
{
    return std::string(s);
}

// A mask without holes yields a zero rectangle, so a comparison fails cleanly instead of calling
// front() on an empty list.
host::Rect holeOf(const tutorial::GuideMask& m)
{
    return m.holes().empty() ? host::Rect{} : m.holes().front();
}

TEST_F(FreshGuiderTest, StepFlagsAreKeptPerPlayerUnderUserIdAndStepName)
{
    EXPECT_EQ(guideFlagKey(10086, "bagview_2.3"), "10086_bagview_2.3");
    // Numeric steps must turn into the very names the flags use: 9.5 becomes "9.5", while 31
    // becomes "31" with no trailing decimals.
    EXPECT_EQ(tutorial::stepText(9.5), "9.5");
    EXPECT_EQ(tutorial::stepText(31), "31");
    EXPECT_EQ(tutorial::stepText(-1), "-1");
    EXPECT_FALSE(flag("bagview_2.3"));
    tutorial::recordGuideStep(app(), "bagview_2.3");
    EXPECT_TRUE(flag("bagview_2.3"));
    EXPECT_TRUE(app().settings().getBool("10086_bagview_2.3"));
    EXPECT_FALSE(flag("bagview_2.33")); // names, not numbers
    // The same step reads as not done once the player changes, because the key then starts with
    // 10087.
    setPlayer(10087);
    EXPECT_FALSE(flag("bagview_2.3"));
    // Without player info there is no id to build a key from, and the answer must be false.
    app().state<app::Win01bData>().playerInfo.reset();
    EXPECT_FALSE(flag("bagview_2.3"));
}

TEST_F(FreshGuiderTest, RemovingWithoutAMaskOnlyChangesTheCurrentStep)
{
    EXPECT_FALSE(show(S("1"), S("gongneng_yindao")).has_value());
    EXPECT_EQ(maskCount(), 1);
    EXPECT_FALSE(show(S("-1"), std::nullopt).has_value());
    EXPECT_EQ(maskCount(), 0);
    // A second removal finds no mask, yet the step and guide name are still stored, as the next
    // two checks show.
    EXPECT_FALSE(show(S("-1"), S("gongneng_yindao")).has_value());
    EXPECT_EQ(guider().curStep, S("-1"));
    EXPECT_EQ(guider().curGuideName, S("gongneng_yindao"));
    EXPECT_EQ(maskCount(), 0);
}

TEST_F(FreshGuiderTest, TheFirstBattleGuideAnswersTrueOnlyWhileTheTutorialRunsForAPlayer)
{
    EXPECT_EQ(show(S("2"), S("battle_fight")), std::optional<bool>(true));
    EXPECT_EQ(maskCount(), 1);
    EXPECT_EQ(show(S("9.5"), S("battle_fight")), std::optional<bool>(true)); // shows nothing
    // The answer depends on the guide and the player, not on the step: an unknown step name gets
    // true as well.
    EXPECT_EQ(show(S("77"), S("battle_fight")), std::optional<bool>(true));
    EXPECT_FALSE(show(S("1"), S("YDfive")).has_value());
    // Clears the mask first, so the zero counts below prove that nothing new was shown.
    show(S("-1"), std::nullopt);

    EXPECT_TRUE(app::tutorialSwitchOn(app())); // the account screens ask the engine
    guider().yindaoSwtich = false;
    EXPECT_FALSE(show(S("2"), S("battle_fight")).has_value());
    EXPECT_EQ(maskCount(), 0);
    EXPECT_FALSE(app::tutorialSwitchOn(app()));
    guider().yindaoSwtich = true;
    // A user id of 0 counts as no player, just like the missing player info below.
    setPlayer(0);
    EXPECT_FALSE(show(S("2"), S("battle_fight")).has_value());
    app().state<app::Win01bData>().playerInfo.reset();
    EXPECT_FALSE(show(S("1"), S("gongneng_yindao")).has_value());
    EXPECT_EQ(maskCount(), 0);
    EXPECT_EQ(guider().curStep, S("1")); // set before anything else
}

TEST_F(FreshGuiderTest, AStepWithoutGuideShowsNothingAndDisarmsTheMaskOnScreen)
{
    show(S("2"), S("gongneng_yindao"));
    ASSERT_EQ(maskCount(), 1);
    // A step name with no guide leaves the mask and its hole up but takes away the tap action, so
    // only the blocking remains.
    show(S("bagview_2.png"), std::nullopt);
    EXPECT_EQ(maskCount(), 1);
    // The counter goes up for each touch that gets past the mask. It is cumulative, so later
    // checks compare against the running total.
    auto below = touchesBelow();
    tap({10, 10});
    EXPECT_EQ(*below, 0);
    tap({260, 80}); // inside the hole (238, 52, 60, 60)
    EXPECT_EQ(*below, 1);
    EXPECT_FALSE(flag("2")); // no action ran
}

TEST_F(FreshGuiderTest, TheBlockerCoversEveryScreenButHome)
{
    show(std::nullopt, S("zhezhao"));
    ASSERT_EQ(maskCount(), 1);
    auto dark = std::dynamic_pointer_cast<tutorial::GuideDarkLayer>(mask()->getChildByTag(tutorial::kDarkLayerTag));
    ASSERT_TRUE(dark);
    // The dark layer exists even for the plain blocker. It is only transparent, and touches are
    // swallowed all the same.
    EXPECT_TRUE(dark->transparent());
    auto below = touchesBelow();
    tap({160, 240});
    EXPECT_EQ(*below, 0);
    show(S("-1"), std::nullopt);

    auto home = host::Scene::create();
    home->setName("homeScene");
    harness.director().replaceScene(home);
    // One frame lets the replacement take effect, so the guide is asked for while homeScene is the
    // running scene.
    harness.frames(1);
    show(std::nullopt, S("zhezhao"));
    EXPECT_FALSE(home->getChildByTag(tutorial::kGuideMaskTag));
}

TEST_F(FreshGuiderTest, ABubbleStepRecordsOnAnyTapAndChainsToTheHoleOverTheRecruitButton)
{
    show(S("1"), S("gongneng_yindao"));
    auto below = touchesBelow();
    // This point is far from any button: a bubble step takes a tap anywhere, records itself and
    // moves on to "1.5".
    tap({160, 400});
    EXPECT_TRUE(flag("1"));
    EXPECT_EQ(*below, 0);
    ASSERT_TRUE(mask());
    EXPECT_EQ(holeOf(*mask()), (host::Rect{216, 5, 50, 50}));
    EXPECT_EQ(guider().curStep, S("1.5"));
    // "1.5" has no action: a tap outside is swallowed and changes nothing.
    tap({100, 100});
    EXPECT_EQ(*below, 0);
    EXPECT_FALSE(flag("1.5"));
    EXPECT_EQ(maskCount(), 1);
    // The hole spans x 216 to 266 and y 5 to 55, so (240, 30) falls inside and reaches the button
    // below.
    tap({240, 30});
    EXPECT_EQ(*below, 1);
}

TEST_F(FreshGuiderTest, ARecordingHoleStepRecordsOnEveryTapAndLetsOnlyTheHoleThrough)
{
    show(S("YDfour_3.5"), S("gongneng_yindao4"));
    auto below = touchesBelow();
    tap({10, 10});
    EXPECT_TRUE(flag("YDfour_3.5"));
    EXPECT_EQ(maskCount(), 1);
    EXPECT_EQ(*below, 0);
    // The first tap already set the flag. It is removed so that the second check proves the tap
    // inside the hole records by itself.
    app().settings().remove(guideFlagKey(kUserId, "YDfour_3.5"));
    tap({262, 312});
    EXPECT_TRUE(flag("YDfour_3.5"));
    EXPECT_EQ(*below, 1);
}

TEST_F(FreshGuiderTest, StepsThatRaiseTheBlockerThemselvesDarkenNothingAndRecordNothing)
{
    show(S("state3_2"), S("gongneng_yindao2"));
    ASSERT_TRUE(mask());
    auto dark = std::dynamic_pointer_cast<tutorial::GuideDarkLayer>(mask()->getChildByTag(tutorial::kDarkLayerTag));
    EXPECT_TRUE(dark->transparent());
    EXPECT_EQ(holeOf(*mask()), (host::Rect{228, 233, 60, 60}));
    // The step raises the blocker under its own name, so the current guide becomes "zhezhao" and
    // the dark layer stays transparent.
    EXPECT_EQ(guider().curGuideName, S("zhezhao"));
    tap({10, 10});
    // Inside the hole, which spans x 228 to 288 and y 233 to 293. Neither a tap outside nor one
    // inside may record this step.
    tap({250, 250});
    EXPECT_FALSE(flag("state3_2"));
    // The counterpart: a neighbouring step of the same guide does record on the same outside tap.
    show(S("state3_2.5"), S("gongneng_yindao2"));
    tap({10, 10});
    EXPECT_TRUE(flag("state3_2.5"));
}

TEST_F(FreshGuiderTest, RowHolesFollowTheAnchorTheListSet)
{
    // Each hole is the anchor plus an offset that belongs to the step, not to the anchor. With
    // kShengjiYDPos, "bagview_2.3" turns y 193 into 223 (30 up), while "bagview_2.33" turns 273
    // into 298 (25 up).
    struct Case {
        const char* guide;
        const char* step;
        std::string_view anchor;
        host::Vec2 at;
        host::Rect hole;
    };
    const Case cases[] = {
        {"gongneng_yindao", "8", tutorial::kBuzhenYDPos, {130, 292}, {102, 284, 55, 55}},
        {"gongneng_yindao2", "state3_5", tutorial::kBuzhenYDPos, {130, 292}, {130, 284, 55, 55}},
        // Level-up mode, row 2: (130, 313 - 60 * 2); card-choice mode, row 1: (130, 333 - 60).
        {"gongneng_yindao1", "bagview_2.3", tutorial::kShengjiYDPos, {130, 193}, {130, 223, 55, 55}},
        {"gongneng_yindao1", "bagview_2.33", tutorial::kShengjiYDPos, {130, 273}, {130, 298, 55, 55}},
    };
    // Must come before the loop, which sets the anchors this step would need.
    show(S("state3_5"), S("gongneng_yindao2"));
    EXPECT_EQ(maskCount(), 0) << "no anchor yet: not shown";
    for (const Case& c : cases) {
        // The anchor has to be set before the step is shown, since the hole is placed from it.
        tutorial::setHoleAnchor(app(), c.anchor, c.at);
        show(S(c.step), S(c.guide));
        ASSERT_TRUE(mask()) << c.step;
        EXPECT_EQ(holeOf(*mask()), c.hole) << c.step;
    }
}

TEST_F(FreshGuiderTest, UnknownGuidesAndStepsShowNothing)
{
    for (const char* guide : {"YDfive", "nosuchguide"}) {
        show(S("33"), S(guide));
        EXPECT_EQ(maskCount(), 0) << guide;
    }
    // Here the guide is known and only the step name is not.
    show(S("4.5"), S("gongneng_yindao"));
    EXPECT_EQ(maskCount(), 0);
}

TEST_F(FreshGuiderTest, LevelGuidesShowWhileTheFlagIsUpAndTheirLastTapPutsItDown)
{
    long long levelFlag = 1;
    // The entry hands out a pointer to the flag, so the engine can clear it as well as read it.
    // The local must stay alive as long as the entry is used.
    app().entries().define<ui::HomeGuideStep>([&levelFlag] { return &levelFlag; });
    // The second argument is the player's level. Each level guide is due at its own level: 7 for
    // jingying_yindao5, 13 for jinhua_yindao.
    setPlayer(kUserId, 7);
    EXPECT_TRUE(tutorial::levelGuideDue(app(), "jingying_yindao5"));
    EXPECT_FALSE(tutorial::levelGuideDue(app(), "jinhua_yindao"));
    setPlayer(kUserId, 13);
    EXPECT_TRUE(tutorial::levelGuideDue(app(), "jinhua_yindao"));
    // The level still matches here, so only the lowered flag can make the guide not due.
    levelFlag = 0;
    EXPECT_FALSE(tutorial::levelGuideDue(app(), "jinhua_yindao"));
    EXPECT_FALSE(tutorial::levelGuideDue(app(), "gongneng_yindao"));

    levelFlag = 1;
    setPlayer(kUserId, 7);
    show(S("YDJY_03"), S("jingying_yindao5"));
    tap({100, 100});
    // The tap wrote 0 through the pointer that the entry returned.
    EXPECT_EQ(levelFlag, 0);
    EXPECT_EQ(maskCount(), 0);
    EXPECT_FALSE(flag("YDJY_03")); // level guides record nothing

    show(S("QWYD"), S("qianwang_yindao"));
    auto dark = std::dynamic_pointer_cast<tutorial::GuideDarkLayer>(mask()->getChildByTag(tutorial::kDarkLayerTag));
    EXPECT_TRUE(dark->transparent());
}

TEST_F(FreshGuiderTest, ATutorialRequestIsMarkedOnlyUnderTheMask)
{
    auto& router = app().state<app::ReplyRouterState>();
    // With no mask up the request stays unmarked, so its reply takes the ordinary path.
    tutorial::markTutorialRequest(app());
    EXPECT_FALSE(router.YDconnect);
    show(S("2"), S("gongneng_yindao"));
    tutorial::markTutorialRequest(app());
    EXPECT_TRUE(router.YDconnect);
}

TEST_F(FreshGuiderTest, UnderTheMaskAFailedStepUpdateReachesHandler51AndASuccessHandler50)
{
    auto shop = host::Scene::create();
    shop->setName("shopScene");
    // The scene is registered under the same name that updateGuideStep receives below, and is also
    // made the running scene.
    app().state<app::SceneTable>().set("shopScene", shop);
    harness.director().replaceScene(shop);
    harness.frames(1);
    auto& session = app().state<app::Session>();
    session.otherSeverIp = "game.test:1";
    session.playerKey = "KEY";
    int failures = 0;
    int successes = 0;
    auto& fuc = app().state<app::SceneFuc>();
    // Failure and success are registered separately for the same number, 23, so the two counters
    // show which path each reply took.
    fuc.onTutorialFailure(23, [&](const app::ErrorReply&) { ++failures; });
    fuc.on<ui::UpdateGuideStep<23>>([&](const data::PlayerUpdate&) { ++successes; });

    tutorial::freshGuider(app(), "3", nullptr, "gongneng_yindao");
    for (bool fail : {true, false}) {
        // The mark lasts for one reply only, as the check at the end of the loop shows, so each
        // round has to set it again.
        tutorial::markTutorialRequest(app());
        ui::updateGuideStep(app(), 3, "shopScene");
        const nlohmann::json reply = fail ? nlohmann::json{{"errorCode", 8001}, {"result", nullptr}}
                                          : nlohmann::json{{"errorCode", 0}, {"result", nlohmann::json::object()}};
        // Fails if no request with this number is waiting, which proves that updateGuideStep
        // really sent one.
        ASSERT_TRUE(harness.http().answer(23050, reply.dump()));
        harness.frames(2);
        EXPECT_FALSE(app().state<app::ReplyRouterState>().YDconnect);
    }
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(successes, 1);
    // Neither reply carries a step, so the 3 comes from the request itself.
    EXPECT_EQ(app().state<app::Win01bData>().playerInfo->guideStep, 3);
}

TEST_F(FreshGuiderTest, TheSharedWindowsEntryShowsAndRemoves)
{
    // Takes the guide before the step, the reverse of tutorial::freshGuider. Both are strings, so
    // swapped arguments would still compile.
    ui::freshGuider(app(), "gongneng_yindao2", "state3_3", nullptr);
    harness.frames(1);
    ASSERT_TRUE(mask());
    EXPECT_EQ(holeOf(*mask()), (host::Rect{55, 5, 50, 50}));
    ui::freshGuider(app(), "", "-1", nullptr);
    harness.frames(1);
    EXPECT_EQ(maskCount(), 0);
}

// The battle's side, recorded.
struct BattleLog {
    // Calls in the order they were made. The cases compare the whole list, so an extra or
    // misplaced call fails them too.
    std::vector<std::string> moves;
    // Stands for the battle's root layer, where hints are attached.
    host::NodePtr root = host::Node::create();
};

// The callbacks keep a reference to the log, so it must outlive every call the engine makes
// through them.
void lendBattle(tutorial::FreshGuiderState& g, BattleLog& log)
{
    auto& b = g.battle;
    b.pausePhysics = [&log] { log.moves.push_back("pause"); };
    b.resumePhysics = [&log] { log.moves.push_back("resume"); };
    b.continueTurn = [&log] { log.moves.push_back("doAutoCombat(7)"); };
    b.missionBoard = [&log](const std::string&) { log.moves.push_back("board"); };
    b.placeFirstWalls = [&log] { log.moves.push_back("walls"); };
    b.removeGuidedWalls = [&log] { log.moves.push_back("walls off"); };
    b.setFirstYinDao = [&log](int n) { log.moves.push_back("first " + std::to_string(n)); };
    b.setYindao = [&log](int n) { log.moves.push_back("yindao " + std::to_string(n)); };
    b.endFirstBattle = [&log] { log.moves.push_back("end"); };
    // A plain pointer: the log remains the owner of the node.
    b.rootLayer = [&log] { return log.root.get(); };
}

TEST_F(FreshGuiderTest, ABattleBubbleFreezesTheBattleOnceItsEntranceEndsAndTheTapResumesIt)
{
    BattleLog log;
    lendBattle(guider(), log);
    show(S("5"), S("battle_fight"));
    ASSERT_TRUE(guider().boxNode.lock());
    auto label = tutorial::talkTextLabel(*guider().boxNode.lock());
    ASSERT_TRUE(label);
    // The text stays empty during the entrance and is filled in when it ends, together with the
    // freeze.
    EXPECT_EQ(std::dynamic_pointer_cast<host::LabelTTF>(label)->getString(), "");
    harness.advance(0.5);
    // A time scale of 0 stops scheduled time. The tap below must still arrive, or the battle could
    // never resume.
    EXPECT_EQ(harness.director().scheduler().timeScale(), 0);
    EXPECT_NE(std::dynamic_pointer_cast<host::LabelTTF>(label)->getString(), "");
    EXPECT_EQ(log.moves, (std::vector<std::string>{"pause"}));
    tap({10, 10});
    EXPECT_EQ(harness.director().scheduler().timeScale(), 1);
    EXPECT_EQ(maskCount(), 0);
    // Physics resumes before the battle is told about the step, and the mission board comes last.
    EXPECT_EQ(log.moves, (std::vector<std::string>{"pause", "resume", "first 5", "board"}));
    EXPECT_EQ(guider().curStep, S("-1"));
}

TEST_F(FreshGuiderTest, TheBubbleNamesItsSpeakerAndIdlesOutsideBattle)
{
    const auto& texts = app().state<data::TranslateTable>();
    struct Case {
        const char* guide;
        const char* step;
        // The number of the speaker's name in the "freshGuider" texts.
        int nameText;
    };
    for (const Case& c : {Case{"gongneng_yindao", "1", 1}, Case{"gongneng_yindao2", "state3_7", 3},
                          Case{"gongneng_yindao1", "bagview_4.5", 4}}) {
        show(S(c.step), S(c.guide));
        auto box = guider().boxNode.lock();
        ASSERT_TRUE(box) << c.step;
        auto name =
            std::dynamic_pointer_cast<host::LabelTTF>(box->getChildByTag(1)->getChildByTag(1)->getChildByTag(3));
        // The name label sits three levels down, under tags 1, 1 and 3. A change of the bubble
        // layout breaks this path.
        ASSERT_TRUE(name);
        EXPECT_EQ(name->getString(), texts.textOrEmpty("freshGuider", c.nameText)) << c.step;
    }
    harness.advance(0.5);
    auto anim = host::layoutAnimationManager(*guider().boxNode.lock());
    ASSERT_TRUE(anim);
    // Once the entrance is over a bubble outside battle plays its idle sequence, and time keeps
    // running.
    EXPECT_EQ(anim->runningSequenceName(), tutorial::kTalkIdle);
    EXPECT_EQ(harness.director().scheduler().timeScale(), 1);
}

// The nickname screen's layout as a plain stand-in.
class FirstBattleEndTest : public TutorialTest {
protected:
    FirstBattleEndTest() : TutorialTest({{"Login_07", apptest::plainLayout()}}) {}
};

TEST_F(FirstBattleEndTest, TheLastFirstBattleBubbleEndsTheBattleAndOpensTheNicknameScreen)
{
    BattleLog log;
    lendBattle(guider(), log);
    std::vector<std::string> inits;
    // Replaces the screen's set-up with a recorder, so that opening it leaves a trace without
    // running the real one.
    app().state<app::ScreenRegistry>().setInit("nicknameScene",
                                               [&inits](app::App&, host::Scene& s) { inits.push_back(s.getName()); });
    show(S("9"), S("battle_fight"));
    harness.advance(0.5);
    tap({160, 240});
    // Leaves time for the change of scene that follows the tap.
    harness.advance(2.0);
    // Unlike step 5, this step goes straight from resuming to ending the battle, with no mission
    // board.
    EXPECT_EQ(log.moves, (std::vector<std::string>{"pause", "resume", "end"}));
    EXPECT_EQ(inits, std::vector<std::string>{"nicknameScene"});
    EXPECT_EQ(harness.director().scheduler().timeScale(), 1);
}

TEST_F(FreshGuiderTest, TheSelfChoiceBubblePausesTheSceneUntilItsFirstTap)
{
    int ticks = 0;
    // An interval of 0 runs the callback on every frame, so a count that stands still shows the
    // scene is frozen.
    scene->schedule([&ticks](double) { ++ticks; }, 0);
    show(std::nullopt, S("chooseSelf"));
    harness.advance(0.5);
    EXPECT_EQ(harness.director().scheduler().timeScale(), 0);
    const int frozen = ticks;
    harness.frames(3);
    EXPECT_EQ(ticks, frozen);
    tap({160, 240});
    EXPECT_EQ(harness.director().scheduler().timeScale(), 1);
    // The bubble may be destroyed or merely detached. Either one counts as gone.
    EXPECT_FALSE(guider().boxNode.lock() && guider().boxNode.lock()->getParent());
    EXPECT_TRUE(guider().selfChoiceTapped);
    harness.frames(3);
    EXPECT_GT(ticks, frozen);
    // The transparent mask stays and swallows.
    ASSERT_EQ(maskCount(), 1);
    auto below = touchesBelow();
    tap({160, 240});
    EXPECT_EQ(*below, 0);
}

TEST_F(FreshGuiderTest, ATapDuringTheEntranceRemovesTheBubbleBeforeAnyFreeze)
{
    BattleLog log;
    lendBattle(guider(), log);
    show(S("3"), S("battle_fight"));
    // No time has passed since the show, so the entrance is still running.
    tap({10, 10});
    // Runs well past the point where the entrance would have ended; a late freeze would show up as
    // a "pause" in the log.
    harness.advance(1);
    EXPECT_EQ(harness.director().scheduler().timeScale(), 1);
    EXPECT_EQ(log.moves, (std::vector<std::string>{"resume", "doAutoCombat(7)"}));
}

TEST_F(FreshGuiderTest, BattleHintsLetEveryTouchThroughAndChainedBubblesSteerTheBattle)
{
    BattleLog log;
    lendBattle(guider(), log);
    show(S("42"), S("third_fight"));
    harness.advance(0.5);
    tap({10, 10});
    EXPECT_EQ(guider().curStep, S("43"));
    // The second bubble needs its own entrance to finish, or the log would lack its "pause".
    harness.advance(0.5);
    tap({10, 10});
    EXPECT_EQ(guider().curStep, S("44"));
    // Each bubble freezes and resumes once, then reports its own number: 12 for step 42 and 13 for
    // step 43.
    EXPECT_EQ(log.moves, (std::vector<std::string>{"pause", "resume", "yindao 12", "pause", "resume", "yindao 13"}));
    // The hint hangs on the battle's root layer, not on the mask.
    auto hint = log.root->getChildByTag(tutorial::kHintTag);
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->getZOrder(), tutorial::kHintZ);
    EXPECT_GT(guider().freshGuiderClickTime, 0);
    auto below = touchesBelow();
    tap({160, 240});
    tap({300, 20});
    EXPECT_EQ(*below, 2);
    EXPECT_EQ(maskCount(), 1); // the hint's mask stays

    // The first battle's page flip makes 9.5 current: the step-9 mask is then only removed.
    show(S("9"), S("battle_fight"));
    show(S("9.5"), S("battle_fight"));
    tap({10, 10});
    EXPECT_EQ(maskCount(), 0);
    // The tap on the step 9 mask must not end the battle, because "9.5" had become the current
    // step by then.
    EXPECT_EQ(std::count(log.moves.begin(), log.moves.end(), "end"), 0);
}

} // namespace
} // namespace tutorialtest
