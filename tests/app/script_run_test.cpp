// The `--script` file reader and the steps that wait, tap a member and take a screenshot.

#include "app/script_run.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <sstream>

#include "app/app_fixture.h"
#include "app/application.h"
#include "app/entry_points.h"
#include "app/http_request.h"
#include "app/shown_cards.h"
#include "app/win01b_data.h"
#include "data/card_view.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/native/native_services.h"
#include "host/engine/menu.h"
#include "host/engine/node.h"
#include "host/engine/table_view.h"

namespace {

TEST(ScriptFile, StepsCommentsAndBlankLines)
{
    // The text also holds a doubled space, a trailing comment, a trailing space and a last line
    // without a newline. None of them may leak into an argument: tap keeps just "TTmenu_002", and
    // tap-text keeps its inner space but loses the one at the end.
    auto steps = gamescript::parseScript("# start\naccount tester 1\n\ntap  TTmenu_002 # the start\nwait 2.5\n"
                                         "tap-text 一区 晨曦 \nshow\nbattle 200102 600");
    // The steps are indexed below, so a parse error or a wrong count has to end the test here
    // instead of reading past the list.
    ASSERT_TRUE(steps) << steps.error();
    ASSERT_EQ(steps->size(), 6u);
    EXPECT_EQ(steps.value()[0].kind, gamescript::Step::Kind::Account);
    EXPECT_EQ(steps.value()[0].second, "1");
    EXPECT_EQ(steps.value()[1].first, "TTmenu_002");
    EXPECT_DOUBLE_EQ(steps.value()[2].seconds, 2.5);
    EXPECT_EQ(steps.value()[3].first, "一区 晨曦");
    EXPECT_EQ(steps.value()[4].line, 7);
    EXPECT_EQ(steps.value()[5].kind, gamescript::Step::Kind::Battle);
    EXPECT_EQ(steps.value()[5].first, "200102");
    EXPECT_DOUBLE_EQ(steps.value()[5].seconds, 600);
}

// A line that cannot be read must fail the parse, so a typing error shows before any step has run.
// The cases cover missing, extra and non-numeric words, and numbers out of range: a wait rejects
// -1, 1e9 and nan, and a battle rejects 0 and 3601 seconds where the test above accepts 600.
TEST(ScriptFile, BadLinesAreNamed)
{
    for (const char* bad : {"wait",
                            "wait -1",
                            "wait 1e9",
                            "wait nan",
                            "tap",
                            "account x",
                            "jump 3",
                            "show me",
                            "battle 200102",
                            "battle x 5",
                            "battle 0 5",
                            "battle 200102 0",
                            "battle 200102 3601",
                            "wait-scene",
                            "wait-scene homeScene 0",
                            "wait-scene homeScene x",
                            "wait-member a b c",
                            "tap-member",
                            "screenshot",
                            "screenshot a b",
                            "auto-shots",
                            "auto-shots maybe",
                            "drag 1 2 3",
                            "drag 1 2 3 x",
                            "drag 1 2 3 4 0",
                            "drag 1 2 3 4 5 6",
                            "drag 1 2 3 nan",
                            "wait-turn 0",
                            "wait-turn 1 2",
                            "background",
                            "background 0",
                            "background -3",
                            "wait-text",
                            "wait-text 组队二号 0",
                            "check-bars now",
                            "check-card 11",
                            "tap-hole 0",
                            "tap-hole 5 6",
                            "tap-bubble x",
                            "shoot-partner x",
                            "shoot-partner 1 2",
                            "wait-guide-end -2"}) {
        auto steps = gamescript::parseScript(std::string("show\n") + bad);
        // The bad text is streamed because the loop shares one assertion; without it a failure
        // would not say which entry was accepted.
        ASSERT_FALSE(steps) << bad;
        EXPECT_NE(steps.error().find("script line 2"), std::string::npos) << steps.error();
    }
}

// A wait without a number gets kDefaultWaitSeconds. Scene alternatives stay joined by "|" in the
// step's first word, so the parser passes them on unsplit and the choice between them is made when
// the script runs.
TEST(ScriptFile, WaitsTapsOfMembersScreenshotsAndAutomaticShots)
{
    auto steps = gamescript::parseScript("wait-scene homeScene\nwait-scene overScene|rewardScene 600\n"
                                         "wait-member continueButton 2.5\ntap-member pickButton\n"
                                         "screenshot shots/home.png\nauto-shots on");
    ASSERT_TRUE(steps) << steps.error();
    ASSERT_EQ(steps->size(), 6u);
    const auto& s = steps.value();
    EXPECT_EQ(s[0].kind, gamescript::Step::Kind::WaitScene);
    EXPECT_DOUBLE_EQ(s[0].seconds, gamescript::kDefaultWaitSeconds);
    EXPECT_EQ(s[1].first, "overScene|rewardScene");
    EXPECT_DOUBLE_EQ(s[1].seconds, 600);
    EXPECT_EQ(s[2].kind, gamescript::Step::Kind::WaitMember);
    EXPECT_DOUBLE_EQ(s[2].seconds, 2.5);
    EXPECT_EQ(s[3].kind, gamescript::Step::Kind::TapMember);
    EXPECT_EQ(s[4].kind, gamescript::Step::Kind::Screenshot);
    EXPECT_EQ(s[4].first, "shots/home.png");
    EXPECT_EQ(s[5].kind, gamescript::Step::Kind::AutoShots);
}

// The seconds at the end of these steps are optional. For drag, four numbers are the two points
// and a fifth is the duration, so "1 2 3 4 0.5" lasts half a second.
TEST(ScriptFile, DragsTurnsAndTheBackground)
{
    auto steps = gamescript::parseScript("drag 320 400 300.5 600\ndrag 1 2 3 4 0.5\nwait-turn\nwait-turn 90\n"
                                         "background 8\nwait-text 组队二号 20\nwait-text 一区 晨曦");
    ASSERT_TRUE(steps) << steps.error();
    ASSERT_EQ(steps->size(), 7u);
    const auto& s = steps.value();
    EXPECT_EQ(s[0].kind, gamescript::Step::Kind::Drag);
    // The points are compared exactly, which works because whole numbers and 300.5 have exact
    // binary forms.
    EXPECT_EQ(s[0].points, (std::array<double, 4>{320, 400, 300.5, 600}));
    EXPECT_DOUBLE_EQ(s[0].seconds, gamescript::kDefaultDragSeconds);
    EXPECT_DOUBLE_EQ(s[1].seconds, 0.5);
    EXPECT_EQ(s[2].kind, gamescript::Step::Kind::WaitTurn);
    EXPECT_DOUBLE_EQ(s[2].seconds, gamescript::kDefaultWaitSeconds);
    EXPECT_DOUBLE_EQ(s[3].seconds, 90);
    EXPECT_EQ(s[4].kind, gamescript::Step::Kind::Background);
    EXPECT_DOUBLE_EQ(s[4].seconds, 8);
    EXPECT_EQ(s[5].kind, gamescript::Step::Kind::WaitText);
    // Text to wait for may contain spaces, so only a last word that is a number is taken as the
    // timeout. "组队二号 20" splits into text and 20 seconds, while "一区 晨曦" stays whole and gets the
    // default wait.
    EXPECT_EQ(s[5].first, "组队二号");
    EXPECT_DOUBLE_EQ(s[5].seconds, 20);
    EXPECT_EQ(s[6].first, "一区 晨曦");
    EXPECT_DOUBLE_EQ(s[6].seconds, gamescript::kDefaultWaitSeconds);
}

// Runs scripts against a real application harness whose running scene is homeScene with a single
// button. Tests observe a script through three things: its printed log, its result, and the number
// of times the button fired.
class ScriptRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        scene = host::Scene::create();
        scene->setName("homeScene");
        auto menu = host::Menu::create();
        // The callback captures the fixture, so a test that replaces the button with its own has
        // to count into taps itself.
        button = host::MenuItem::create([this](host::MenuItem&) { ++taps; });
        button->setContentSize({40, 20});
        button->setPosition(100, 100);
        menu->addChild(button);
        scene->addChild(menu);
        menu->setMember("pickButton", button); // as a layout stores it on its root
        harness.director().runWithScene(scene);
        // One frame passes before any script starts, so the scene is already running when the
        // first step looks at it.
        harness.frames(1);
    }
    // Parses and runs a script, checks its overall result against expectOk and returns the log for
    // closer checks. The text must be a valid script, since the parsed steps are used right away;
    // malformed text belongs in the ScriptFile tests.
    std::string run(const std::string& text, bool expectOk, const gamescript::ScreenshotWriter& writer = {})
    {
        auto steps = gamescript::parseScript(text);
        // The ASSERT macros return without a value and so cannot be used in a function that
        // returns a string, hence EXPECT.
        EXPECT_TRUE(steps) << steps.error();
        std::ostringstream out;
        EXPECT_EQ(gamescript::runScript(harness.app(), harness.backend(), steps.value(), out, writer), expectOk)
            << out.str();
        return out.str();
    }

    // Members are destroyed in reverse order, so the button and scene references are released
    // before the harness they were shown in. Keep it declared first.
    apptest::AppHarness harness;
    host::ScenePtr scene;
    std::shared_ptr<host::MenuItem> button;
    int taps = 0;
};

// A failed wait is final: later steps would act on the wrong screen, so they are neither run nor
// logged. The first two waits are met by homeScene and its button, and the third times out after
// 0.5 s.
TEST_F(ScriptRun, AWaitThatTimesOutStopsTheScriptNamingWhatItWaitedFor)
{
    const std::string out = run("wait-scene homeScene|mapScene 1\nwait-member pickButton 1\n"
                                "wait-scene mapScene 0.5\ntap-member pickButton",
                                false);
    // The log repeats the step without its timeout: the script says "homeScene|mapScene 1" and the
    // line ends after mapScene. One matching alternative is enough.
    EXPECT_NE(out.find("> wait-scene homeScene|mapScene\n"), std::string::npos) << out;
    EXPECT_NE(out.find("> wait-member pickButton\n"), std::string::npos) << out;
    EXPECT_NE(
        out.find("> wait-scene mapScene: FAILED, not on the screen after 0.5 s (line 3; the screen is homeScene)"),
        std::string::npos)
        << out;
    EXPECT_EQ(out.find("> tap-member"), std::string::npos) << "the steps after a failed wait do not run";
    EXPECT_EQ(taps, 0);
}

// Being found by name is not enough for a tap; the member must also be visible. The wait uses the
// same rule, so a hidden button times out, and the count stays at 1 through both failures.
TEST_F(ScriptRun, AMemberIsTappedAndAHiddenOneIsNot)
{
    EXPECT_NE(run("tap-member pickButton", true).find("> tap-member pickButton\n"), std::string::npos);
    EXPECT_EQ(taps, 1);
    button->setVisible(false);
    EXPECT_NE(run("tap-member pickButton", false).find("not on the screen"), std::string::npos);
    EXPECT_NE(run("wait-member pickButton 0.2", false).find("FAILED"), std::string::npos);
    EXPECT_EQ(taps, 1);
}

// Checks differ from waits: a failed check marks the whole run as failed but does not stop it, so
// one run can report several differences.
TEST_F(ScriptRun, ABarCheckThatFindsADifferenceFailsAndTheRunGoesOn)
{
    std::string differs;
    // The entry reads the local string by reference, so assigning to it later changes what the
    // next run sees without defining the entry again. Returning no text means the bars agree.
    harness.app().entries().define<gamescript::ScriptCheckBars>([&differs] { return differs; });
    EXPECT_NE(run("check-bars", true).find("> check-bars (homeScene)\n"), std::string::npos);
    differs = "gold shows 380, the player holds 100";
    const std::string out = run("check-bars\ntap-member pickButton", false);
    EXPECT_NE(out.find("> check-bars: FAILED, gold shows 380, the player holds 100 (line 1; the screen is homeScene)"),
              std::string::npos)
        << out;
    EXPECT_EQ(taps, 1) << "the steps after a failed check run";
}

// Every card figure a screen noted is read against the player record's card when its label is on
// the running screen; a hidden label, one on another scene or one a mode wrote over is not read.
TEST_F(ScriptRun, ACardCheckReadsEveryShownFigureAgainstThePlayerRecordsCard)
{
    auto& app = harness.app();
    // The state is reused if the application already holds one, and made otherwise, so that the
    // check and this test look at the same record.
    auto* store = app.findState<app::Win01bData>();
    auto& held = (store != nullptr ? *store : app.makeState<app::Win01bData>()).playerHoldCardInfo;
    held[11] = data::HeldCard{.id = 11, .cardCode = 4004001, .lvl = 17, .hp = 1720.4, .attack = 322, .speed = 93};
    // With no figure noted the check fails. Passing would let a script claim that cards were
    // checked on a screen that shows none.
    EXPECT_NE(run("check-card", false).find("> check-card: FAILED, the screen shows no card's figures (line 1"),
              std::string::npos);

    std::vector<std::shared_ptr<host::LabelTTF>> labels;
    // Adds a label to the given parent and notes it as a figure of card 11. The vector holds a
    // reference to it for the rest of the test, so a label drops out of the check only through
    // what the test does to it.
    const auto shows = [&](const std::string& text, app::CardFigure figure, host::Node& parent) {
        auto label = host::LabelTTF::create(text);
        parent.addChild(label);
        app::noteCardFigure(app, label, 11, figure);
        labels.push_back(label);
        return label;
    };
    // Only the number before the slash is the level; the 30 after it is not compared with the
    // record's 17.
    auto level = shows("LV.17/30", app::CardFigure::Level, *scene);
    shows("生命 1721", app::CardFigure::Hp, *scene); // rounded up, as the detail shows it
    shows("322", app::CardFigure::Attack, *scene);
    auto speed = shows("速度：93.00", app::CardFigure::Speed, *scene);
    // Power is computed from the record's unrounded HP, 1720.4, and not from the 1721 that the HP
    // label shows.
    shows(std::to_string(data::cardPower(1720.4, 322, 93)), app::CardFigure::Power, *scene);
    // This scene never runs. Its "LV.3" would contradict level 17 if it were read, so the passing
    // check and its count of 5 out of six noted labels show that it is skipped.
    auto elsewhere = host::Scene::create();
    shows("LV.3", app::CardFigure::Level, *elsewhere);
    EXPECT_NE(run("check-card", true).find("> check-card (homeScene): 5 figures of 1 card\n"), std::string::npos);

    // A level that lags the record and a speed two hundredths off are each named; the run goes on.
    level->setString("LV.16/30");
    speed->setString("速度：93.02");
    const std::string out = run("check-card\ntap-member pickButton", false);
    // Both differences arrive in one message, joined by a semicolon, so the check does not stop at
    // the first wrong figure.
    EXPECT_NE(out.find("card 11's level shows \"LV.16/30\" where the player record has 17; card 11's speed shows "
                       "\"速度：93.02\" where the player record has 93 (line 1; the screen is homeScene)"),
              std::string::npos)
        << out;
    EXPECT_EQ(taps, 1);

    // Both wrong texts are still in place. The check passes because the hidden level and the
    // forgotten speed are no longer read, which leaves 5 - 2 = 3 figures.
    level->setVisible(false);
    app::forgetCardFigure(app, speed);
    EXPECT_NE(run("check-card", true).find("3 figures of 1 card"), std::string::npos);
    // Labels can outlive the card they describe. A figure whose card has left the record is
    // reported as a failure, not skipped; HP is named because the level noted before it is hidden.
    held.erase(11);
    EXPECT_NE(run("check-card", false).find("card 11's HP is not held"), std::string::npos);
}

// A long list notes hundreds of labels, rebuilds its rows and notes some labels again for other
// cards: each label counts once, for the card it was noted for last, and a discarded row's labels
// count no more.
TEST_F(ScriptRun, ACardCheckOfALongListCountsEachLabelOnceForItsLastCard)
{
    auto& app = harness.app();
    auto* store = app.findState<app::Win01bData>();
    auto& held = (store != nullptr ? *store : app.makeState<app::Win01bData>()).playerHoldCardInfo;
    // The two cards have different levels, so a label checked against the wrong card shows up as a
    // difference.
    held[1] = data::HeldCard{.id = 1, .cardCode = 4004001, .lvl = 5};
    held[2] = data::HeldCard{.id = 2, .cardCode = 4004001, .lvl = 9};
    std::vector<std::shared_ptr<host::LabelTTF>> rows;
    for (int i = 0; i < 300; ++i) {
        auto label = host::LabelTTF::create("LV.5");
        scene->addChild(label);
        app::noteCardFigure(app, label, 1, app::CardFigure::Level);
        rows.push_back(label);
    }
    // A hundred rows go; forty of the rest now show card 2, one of them wrongly.
    for (int i = 0; i < 100; ++i) {
        // Both the scene's reference and the vector's must go before the label is really
        // discarded; 200 of the 300 labels remain.
        rows[i]->removeFromParent();
        rows[i].reset();
    }
    for (int i = 100; i < 140; ++i) {
        // Row 139 alone shows 8 where card 2 has 9. The other 39 match card 2 but would contradict
        // card 1's level 5.
        rows[i]->setString(i == 139 ? "LV.8" : "LV.9");
        app::noteCardFigure(app, rows[i], 2, app::CardFigure::Level);
    }
    const std::string out = run("check-card", false);
    EXPECT_NE(out.find("card 2's level shows \"LV.8\" where the player record has 9"), std::string::npos) << out;
    // If noting a label again left its old note behind, rows 100 to 139 would also be read for
    // card 1, and "LV.9" against 5 would be reported here.
    EXPECT_EQ(out.find("card 1's"), std::string::npos) << out;
    rows[139]->setString("LV.9");
    // 300 rows less the 100 discarded gives 200 figures: 160 for card 1 and 40 for card 2. A label
    // counted under both cards would make it 240.
    EXPECT_NE(run("check-card", true).find("200 figures of 2 cards"), std::string::npos);
}

// The writer reports through its return value: nothing for success, or the reason for a failure,
// which is logged and makes the run fail.
TEST_F(ScriptRun, AScreenshotGoesToTheWriterAndItsFailureCounts)
{
    std::vector<std::string> written;
    const auto writer = [&written](const std::filesystem::path& png) -> std::optional<std::string> {
        written.push_back(png.string());
        return std::nullopt;
    };
    EXPECT_NE(run("screenshot shots/a.png\nshow", true, writer).find("> screenshot shots/a.png (homeScene)"),
              std::string::npos);
    // The path reaches the writer just as the script gives it, with no folder added.
    EXPECT_EQ(written, (std::vector<std::string>{"shots/a.png"}));
    const auto refused = [](const std::filesystem::path&) -> std::optional<std::string> { return "disk full"; };
    EXPECT_NE(run("screenshot b.png", false, refused).find("not written: disk full"), std::string::npos);
}

} // namespace

namespace {

// The drag goes through the ordinary touch input, so a layer sees the same sequence as from a
// finger: one press, moves in between, one release.
TEST_F(ScriptRun, ADragPressesMovesAndReleasesOnTheSceneOverItsSeconds)
{
    auto field = host::Layer::create();
    std::vector<std::pair<host::Layer::TouchEvent, host::Vec2>> seen;
    field->enableTouch(0, false, [&](host::Layer::TouchEvent e, const host::Touch& t) {
        seen.emplace_back(e, t.location);
        return true;
    });
    scene->addChild(field);
    harness.frames(1);
    // Time is taken from the director, not the wall clock, so the duration can be compared exactly
    // with a number of frames.
    const double before = harness.director().totalTime();
    const std::string out = run("drag 100 200 160 260 0.1", true);
    EXPECT_NE(out.find("> drag 100 200 160 260\n"), std::string::npos) << out;
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front().first, host::Layer::TouchEvent::Began);
    EXPECT_EQ(seen.front().second, (host::Vec2{100, 200}));
    EXPECT_EQ(seen.back().first, host::Layer::TouchEvent::Ended);
    EXPECT_EQ(seen.back().second, (host::Vec2{160, 260}));
    // Six moves of a frame each at 60 a second, the press's and the release's frames besides.
    EXPECT_EQ(seen.size(), 8u);
    // The last move already reaches the end point, so the release happens without a jump. Code
    // that aims on moves therefore sees the final position.
    EXPECT_EQ(seen[seen.size() - 2].second, (host::Vec2{160, 260}));
    EXPECT_NEAR(harness.director().totalTime() - before, 8.0 / 60, 1e-9);
}

// A mouse gives whole pixels: a shot is aimed at whole units, so that the window, a pixel a unit
// on the battle's screen, fights the battle the headless run fights.
TEST_F(ScriptRun, AShotIsDraggedFromAndToWholeUnits)
{
    // The four numbers are the start and end of the pull. They are fractional on purpose: 320.4,
    // 299.6, 256.37 and 197.5 must become 320, 300, 256 and 198.
    harness.app().entries().define<gamescript::ScriptAimAt>([](gamescript::AimTarget) {
        return std::array<double, 4>{320.4, 299.6, 256.37, 197.5};
    });
    auto field = host::Layer::create();
    std::vector<host::Vec2> seen;
    field->enableTouch(0, false, [&](host::Layer::TouchEvent, const host::Touch& t) {
        seen.push_back(t.location);
        return true;
    });
    scene->addChild(field);
    harness.frames(1);
    const std::string out = run("shoot-boss 1", true);
    // The log prints the rounded points, the same ones the layer receives below, so a logged shot
    // can be repeated as a plain drag.
    EXPECT_NE(out.find("> shoot-boss 320 300 256 198\n"), std::string::npos) << out;
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen.front(), (host::Vec2{320, 300}));
    EXPECT_EQ(seen.back(), (host::Vec2{256, 198}));
}

// The entry's answer drives the step: -1 is no battle, 0 a battle whose turn has not come, 1 a
// turn to shoot. What -1 means depends on what came before it, as the first and last cases show.
TEST_F(ScriptRun, WaitTurnWaitsForTheBallAndPassesOverTheRestOfAnEndedBattle)
{
    int turnUp = -1; // no battle yet
    int calls = 0;
    harness.app().entries().define<gamescript::ScriptTurnUp>([&] {
        // Counting the queries lets the frame hooks below change the answer after the wait has
        // begun, so the step has to keep asking instead of deciding on its first look.
        ++calls;
        return turnUp;
    });
    // No battle at all: the wait fails naming the screen.
    std::string out = run("wait-turn 0.2\nshow", false);
    EXPECT_NE(out.find("> wait-turn: FAILED, no turn to shoot after 0.2 s (line 1; the screen is homeScene)"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("> show"), std::string::npos);

    // The ball comes up a few frames on.
    turnUp = 0;
    calls = 0;
    // The hook runs before a frame and flips the answer once the step has asked more than 5 times.
    // Setting it again further down replaces it.
    harness.backend().setBeforeFrame([&] {
        if (calls > 5) {
            turnUp = 1;
        }
    });
    out = run("wait-turn 5\nshow", true);
    EXPECT_NE(out.find("> wait-turn\n> show homeScene"), std::string::npos) << out;

    // The battle ends during the wait: the drags and turns after it are passed over, up to the
    // next wait-scene.
    turnUp = 0;
    calls = 0;
    harness.backend().setBeforeFrame([&] {
        if (calls > 3) {
            turnUp = -1;
        }
    });
    // The battle ends while the first wait is polling, which is a success. The drag, the second
    // wait and the first show are then skipped without being logged, and the script resumes at
    // wait-scene, so a script may list more turns than a battle lasts.
    out = run("wait-turn 5\ndrag 1 1 9 9\nwait-turn 5\nshow\nwait-scene homeScene 1\nshow", true);
    EXPECT_NE(out.find("> wait-turn: the battle is over (homeScene)\n> wait-scene homeScene\n> show homeScene"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("> drag"), std::string::npos) << out;
}

// All five guide steps take just an optional timeout. They carry no target, because what to tap or
// where to aim is asked of the application while the script runs.
TEST(ScriptFile, GuideSteps)
{
    auto steps = gamescript::parseScript(
        "tap-hole\ntap-hole 90\ntap-bubble 12.5\nwait-guide-end\nwait-guide-end 600\nshoot-partner\nshoot-boss 20");
    ASSERT_TRUE(steps) << steps.error();
    ASSERT_EQ(steps->size(), 7u);
    const auto& s = steps.value();
    using Kind = gamescript::Step::Kind;
    EXPECT_EQ(s[0].kind, Kind::TapHole);
    EXPECT_DOUBLE_EQ(s[0].seconds, gamescript::kDefaultWaitSeconds);
    EXPECT_DOUBLE_EQ(s[1].seconds, 90);
    EXPECT_EQ(s[2].kind, Kind::TapBubble);
    EXPECT_DOUBLE_EQ(s[2].seconds, 12.5);
    EXPECT_EQ(s[3].kind, Kind::WaitGuideEnd);
    EXPECT_DOUBLE_EQ(s[4].seconds, 600);
    EXPECT_EQ(s[5].kind, Kind::ShootPartner);
    EXPECT_DOUBLE_EQ(s[5].seconds, gamescript::kDefaultWaitSeconds);
    EXPECT_EQ(s[6].kind, Kind::ShootBoss);
    EXPECT_DOUBLE_EQ(s[6].seconds, 20);
}

// The guide as the tutorial's module would show it: a step and what a tap on the button does.
struct FakeGuide {
    // No value means that no guide mask is on the screen.
    std::optional<gamescript::GuideShown> shown;
    // Counts how often the script asked for the guide, which the bubble test uses as its clock.
    int frames = 0;
};

// A tap-hole step succeeds only if there is a hole, an enabled button lies under it, and the tap
// changes the guide. The cases below break these conditions one at a time.
TEST_F(ScriptRun, TapHoleTapsTheButtonUnderTheHoleAndFailsOverNothingOrWhenNothingFollows)
{
    FakeGuide guide;
    harness.app().entries().define<gamescript::ScriptGuideShown>([&guide] { return guide.shown; });
    // How many coming taps move the guide to its next step. At 0 the button still counts the tap
    // but the guide stays where it was.
    int leadsOn = 0;
    button = host::MenuItem::create([&](host::MenuItem&) {
        ++taps;
        if (leadsOn > 0) {
            --leadsOn;
            guide.shown->step = "next";
        }
    });
    button->setContentSize({40, 20});
    button->setPosition(100, 100);
    auto menu = host::Menu::create();
    menu->addChild(button);
    menu->setMember("pickButton", button);
    // The fixture's own button goes, so only the new one can be found under the hole or by the
    // name pickButton.
    scene->removeAllChildren();
    scene->addChild(menu);
    const host::Rect box = button->boundingBox();

    // No mask yet: the step waits, then fails naming the screen.
    std::string out = run("tap-hole 0.2\nshow", false);
    EXPECT_NE(
        out.find("> tap-hole: FAILED, no guide hole after 0.2 s (line 1; the screen is homeScene, no guide mask)"),
        std::string::npos)
        << out;
    EXPECT_EQ(out.find("> show"), std::string::npos);

    // The hole over the button: its centre is tapped through the touch input, and the next step shows.
    guide.shown = gamescript::GuideShown{.guide = "g", .step = "a", .hole = box};
    leadsOn = 1;
    out = run("tap-hole 1\nshow", true);
    EXPECT_NE(out.find("> tap-hole g a (hole " + std::to_string(static_cast<int>(box.origin.x)) + " "),
              std::string::npos)
        << out;
    // The log names the button by its member name, which tells the reader what was under the hole.
    EXPECT_NE(out.find("): pickButton\n> show homeScene"), std::string::npos) << out;
    EXPECT_EQ(taps, 1);

    // A tap that leaves the same step shown leads nowhere.
    guide.shown->step = "a";
    out = run("tap-hole 0.5\nshow", false);
    EXPECT_NE(out.find("> tap-hole: FAILED, the tap led nowhere: g a (hole"), std::string::npos) << out;
    EXPECT_EQ(taps, 2);

    // A hole beside the button, or over a disabled one, lies over no button and is not tapped.
    guide.shown->hole = host::Rect{box.origin.x + 100, box.origin.y, 20, 20};
    out = run("tap-hole 0.5", false);
    EXPECT_NE(out.find("lies over no enabled button or list row after 0.5 s (line 1; the screen is homeScene)"),
              std::string::npos)
        << out;
    guide.shown->hole = box;
    button->setEnabled(false);
    EXPECT_NE(run("tap-hole 0.5", false).find("lies over no enabled button"), std::string::npos);
    // The count is unchanged from the case before, so both refusals came before any touch was
    // sent.
    EXPECT_EQ(taps, 2);
}

// A request's mask swallows every touch: the guide's tap waits until the reply has taken it away.
TEST_F(ScriptRun, TapHoleWaitsWhileARequestsMaskCoversTheScreen)
{
    FakeGuide guide;
    harness.app().entries().define<gamescript::ScriptGuideShown>([&guide] { return guide.shown; });
    button = host::MenuItem::create([&](host::MenuItem&) {
        ++taps;
        guide.shown->step = "next";
    });
    button->setContentSize({40, 20});
    button->setPosition(100, 100);
    auto menu = host::Menu::create();
    menu->addChild(button);
    scene->removeAllChildren();
    scene->addChild(menu);
    guide.shown = gamescript::GuideShown{.guide = "g", .step = "a", .hole = button->boundingBox()};
    ASSERT_NE(app::connectionMask(harness.app(), true), nullptr);
    app::App* a = &harness.app();
    // The mask goes after 0.5 s, well inside the step's 2 s. A tap sent earlier would be swallowed
    // and the guide would not move on, so the step has to hold back its touch, not just retry the
    // result.
    harness.director().scheduler().scheduleOnce([a](double) { app::delConnectionMask(*a); }, 0.5);

    const std::string out = run("tap-hole 2", true);
    EXPECT_NE(out.find("> tap-hole g a (hole"), std::string::npos) << out;
    EXPECT_EQ(taps, 1) << "tapped once the mask was gone";
    EXPECT_EQ(scene->getChildByTag(app::kConnectionMaskTag), nullptr);
}

// Lists have no button under the hole, so a row counts as a target instead, but only when the list
// has a tap callback.
TEST_F(ScriptRun, TapHoleTakesTheRowOfAListThatTakesTapsOnItsRows)
{
    FakeGuide guide;
    harness.app().entries().define<gamescript::ScriptGuideShown>([&guide] { return guide.shown; });
    host::TableView::DataSource source;
    source.numberOfCells = [](host::TableView&) { return std::size_t{3}; };
    source.cellAtIndex = [](host::TableView&, std::size_t) { return host::Node::create(); };
    auto list = host::TableView::create({300, 180}, source, {300, 60});
    list->setPosition(10, 200); // rows 0 to 2 from the top: y 320 to 380, 260 to 320, 200 to 260
    scene->removeAllChildren();
    scene->addChild(list);
    list->reloadData();
    harness.frames(1);
    // The hole's centre is (160, 290), which falls in the y range 260 to 320 of row 1.
    guide.shown = gamescript::GuideShown{.guide = "g", .step = "row", .hole = host::Rect{130, 260, 60, 60}};
    EXPECT_NE(run("tap-hole 0.3", false).find("lies over no enabled button or list row"), std::string::npos)
        << "a list without a tap callback takes no tap on its rows";
    std::vector<std::size_t> tapped;
    list->setTapCallback([&](host::TableView&, std::size_t index, host::Node&) {
        tapped.push_back(index);
        // Taking the guide away altogether also counts as the tap having led on, just as a change
        // of step does.
        guide.shown.reset();
    });
    const std::string out = run("tap-hole 1", true);
    EXPECT_NE(out.find("> tap-hole g row (hole 130 260 60 60): a row of a list\n"), std::string::npos) << out;
    EXPECT_EQ(tapped, (std::vector<std::size_t>{1}));
}

// Two steps share this test because both depend on the guide's state: the bubble may be tapped
// only once its text is ready, and the tutorial is over only when its last step is recorded.
TEST_F(ScriptRun, TapBubbleWaitsForItsTextAndWaitGuideEndForTheLastTutorialStepOnly)
{
    FakeGuide guide;
    harness.app().entries().define<gamescript::ScriptGuideShown>([&guide] {
        ++guide.frames;
        if (guide.shown && guide.frames > 5) {
            guide.shown->bubbleReady = true; // the entrance ends a few frames on
        }
        return guide.shown;
    });
    auto layer = host::Layer::create();
    std::vector<host::Vec2> touches;
    layer->enableTouch(0, true, [&](host::Layer::TouchEvent e, const host::Touch& t) {
        if (e == host::Layer::TouchEvent::Began) {
            // Only the press is recorded, so one tap gives one entry even though the layer hears
            // of the release too.
            touches.push_back(t.location);
            guide.shown.reset(); // the bubble's tap takes the mask away
        }
        return true;
    });
    scene->addChild(layer);
    guide.shown = gamescript::GuideShown{.guide = "g", .step = "talk", .bubble = true};
    std::string out = run("tap-bubble 2", true);
    EXPECT_NE(out.find("> tap-bubble g talk\n"), std::string::npos) << out;
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches.front(), (host::Vec2{160, 240})) << "the middle of the screen";
    EXPECT_GT(guide.frames, 5) << "tapped once the text was shown";

    // The mask is gone after the bubble's tap, yet the wait still fails: an absent guide alone
    // does not end the tutorial. Without a player record the step is reported as 0.
    out = run("wait-guide-end 0.2", false);
    EXPECT_NE(out.find("> wait-guide-end: FAILED, the tutorial is not over after 0.2 s (line 1; the screen is "
                       "homeScene, no guide mask, tutorial step 0)"),
              std::string::npos)
        << out;
    auto& player = harness.app().state<app::Win01bData>().playerInfo;
    // The player record is optional and has to be created before its guide step can be set.
    player.emplace();
    player->guideStep = 14;
    guide.shown = gamescript::GuideShown{.guide = "gongneng_yindao5", .step = "NextYD_11"};
    out = run("wait-guide-end 0.2", false);
    EXPECT_NE(out.find("> wait-guide-end: FAILED, the tutorial is not over after 0.2 s (line 1; the screen is "
                       "homeScene, gongneng_yindao5 NextYD_11, tutorial step 14)"),
              std::string::npos)
        << "the closing bubble comes before the last step: " << out;
    guide.shown.reset();
    player->guideStep = gamescript::kLastGuideStep;
    EXPECT_NE(run("wait-guide-end 1", true).find("> wait-guide-end: tutorial step 15\n"), std::string::npos);
}

// Going to the background must stop the frames as well as raise the events, so the test counts
// frames and measures real time.
TEST_F(ScriptRun, BackgroundRaisesBothLifeEventsWithNoFrameBetween)
{
    auto& life = harness.app().native().lifeEvents();
    std::vector<std::string> events;
    int frames = 0;
    // The hook is set after the fixture's own frame, so the count starts at 0. Both events reading
    // "frame 0" proves that no frame ran before or between them.
    harness.backend().setBeforeFrame([&] { ++frames; });
    life.onEnterBackground([&] { events.push_back("background at frame " + std::to_string(frames)); });
    life.onEnterForeground([&] { events.push_back("foreground at frame " + std::to_string(frames)); });
    // The wall clock is used here because director time moves only with frames and none run; the
    // 0.05 s must really pass.
    const auto start = std::chrono::steady_clock::now();
    const std::string out = run("background 0.05", true);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
    EXPECT_EQ(events, (std::vector<std::string>{"background at frame 0", "foreground at frame 0"}));
    EXPECT_FALSE(life.inBackground());
    EXPECT_NE(out.find("> background 0.05\n> foreground\n"), std::string::npos) << out;
}

} // namespace
