// The battle loading screen: the picture list of a battle, the load pump whether the loader
// answers during the request, on a later frame or with a failure, and the hand-over 0.4 s after
// the last answer.

#include <algorithm>
#include <map>

#include <gtest/gtest.h>

#include "app/app_fixture.h"
#include "app/data_modules.h"
#include "app/scene_switch.h"
#include "combat/combat_record.h"
#include "data/data_test_support.h"
#include "host/engine/director.h"
#include "screens/combat/combat_screen.h"
#include "screens/combat/load_flash.h"
#include "screens/campaign/fight_handover.h"

namespace {

// The sample tables load once, on the first call, and release() gives up ownership so they stay
// alive to the end of the run. References handed out here therefore never dangle, and the const
// return keeps one test from changing the data another reads.
const data::Repository& sample()
{
    static const auto* set = data::testing::loadSample().release();
    return *set->repository;
}

// Fills only the first rank. A card's position is the rank's size before the push plus one, so
// {4004001, 4004101} gets positions 1 and 2, and an empty list leaves the rank empty.
app::BattleInputs inputsOf(long long mission, const std::vector<long long>& cards)
{
    app::BattleInputs inputs;
    inputs.mission = {0, mission};
    for (long long code : cards) {
        combat::LineupCard card;
        card.cardCode = code;
        card.position = static_cast<int>(inputs.army.ranks[0].size()) + 1;
        inputs.army.ranks[0].push_back(card);
    }
    return inputs;
}

// Compares whole paths exactly and gives 0 for a path that is not listed, so a test can check for
// absence as well as for duplicates.
std::size_t countOf(const std::vector<std::string>& list, const std::string& path)
{
    return static_cast<std::size_t>(std::count(list.begin(), list.end(), path));
}

TEST(LoadFlashPictures, TheFixedListTheMapTheCardsAndTheMonsters)
{
    std::vector<std::string> log;
    auto logged = [&log](const std::string& line) { log.push_back(line); };
    app::LoadFlash solo;
    app::listBattlePictures(solo, sample(), inputsOf(200102, {4004001, 4004101}), logged);
    // Stops the test on a short list, because index 21 below needs at least 22 entries.
    ASSERT_GE(solo.picTable.size(), 22u);
    EXPECT_EQ(solo.picTable.front(), "ccb/ccbResources/image/NumA_1.png");
    EXPECT_EQ(solo.picTable[21], "ccb/ccbResources/common_notplist/pnl_978.png");
    EXPECT_EQ(countOf(solo.picTable, "fightmap/fightmap02.png"), 1u); // "UI_ZD02.1"
    EXPECT_EQ(countOf(solo.picTable, "fightmap/fightmap07.png"), 0u);
    EXPECT_EQ(countOf(solo.picTable, "ccb/ccbResources/common_notplist/bg_01.png"), 1u); // two fire cards, once
    EXPECT_TRUE(solo.tempPicTable.empty());

    app::LoadFlash arena;
    // This mode swaps the map picture: the same mission that listed map 02 above must now list 07
    // in its place, not both.
    arena.cbtBeginFucType = 2;
    app::listBattlePictures(arena, sample(), inputsOf(200102, {4004001}), logged);
    EXPECT_EQ(countOf(arena.picTable, "fightmap/fightmap07.png"), 1u);
    EXPECT_EQ(countOf(arena.picTable, "fightmap/fightmap02.png"), 0u);

    // No cards and a line-up index outside 1..5: the fixed list and the map still load.
    app::LoadFlash empty;
    auto none = inputsOf(200102, {});
    none.preparation.index = 7;
    // The log is shared with the two lists above, so it is emptied to make sure the line found
    // below comes from this call.
    log.clear();
    app::listBattlePictures(empty, sample(), none, logged);
    EXPECT_EQ(countOf(empty.picTable, "fightmap/fightmap02.png"), 1u);
    EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                            [](const std::string& l) { return l.find("line-up index 7") != std::string::npos; }));
}

// Each monster's picture is listed once per wave however many positions it takes.
TEST(LoadFlashPictures, AMonsterOncePerWave)
{
    // With no cards in the line-up, card pictures cannot add to the counts compared below.
    app::LoadFlash loader;
    app::listBattlePictures(loader, sample(), inputsOf(200103, {}), [](const std::string&) {});
    const data::Record* mission = sample().find("Mission", 200103.0);
    ASSERT_NE(mission, nullptr);
    // Counts the waves in which each picture appears. A monster at two positions of wave A and one
    // of wave B gives 2: once for A, where the repeat is found in the wave's own seen list, and
    // once for B.
    std::map<std::string, std::size_t> perWave;
    for (const char* letter : {"A", "B", "C"}) {
        std::vector<std::string> seen;
        for (int n = 1; n <= 12; ++n) {
            // The column names are built from wave and position, such as screenAmonster1ID. A
            // missing column or a 0 means nobody stands there, and the position is skipped.
            const double id =
                mission->numberOr(std::string("screen") + letter + "monster" + std::to_string(n) + "ID", 0);
            const data::Record* monster = id != 0 ? sample().find("Monster", id) : nullptr;
            if (monster != nullptr) {
                const std::string pic = "ccb/ccbResources/card/" + monster->textOr("pic", "") + ".png";
                if (std::find(seen.begin(), seen.end(), pic) == seen.end()) {
                    seen.push_back(pic);
                    perWave[pic] += 1;
                }
            }
        }
    }
    // Without this, a mission with no monsters found would pass, since the loop below would check
    // nothing.
    ASSERT_FALSE(perWave.empty());
    for (const auto& [pic, waves] : perWave) {
        EXPECT_EQ(countOf(loader.picTable, pic), waves) << pic;
    }
}

class LoadFlashScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        h = std::make_unique<apptest::AppHarness>(apptest::debugHarnessOptions());
        for (const char* module : {"repository", "translate", "combatProcedure", "LoadFlash"}) {
            h->app().modules().exec(module);
        }
        auto& repo = h->app().state<app::RepositoryState>().repository;
        repo.hooks().LoginToGame = {};
        repo.hooks().updateLoadingProgress = {};
        // The call starts the load and the frames run below finish it, so the tables must not be
        // read before loadFinished() holds.
        ASSERT_FALSE(repo.load());
        ASSERT_TRUE(h->runUntil([&repo] { return repo.loadFinished(); }, 2000));
        h->app().state<app::BattleInputs>() = inputsOf(200101, {4004001});
        auto scene = host::Scene::create();
        h->director().runWithScene(scene);
        h->frames(1);
    }

    // A loader that answers during the request (`now`) or keeps the requests for later; each
    // answer is a texture unless `fail`.
    void useLoader(bool now, bool fail)
    {
        auto& port = h->app().state<app::LoadFlashState>().loader;
        port.setCallback = [this](app::LoadFlashLoader::Callback cb) { callback = std::move(cb); };
        port.removeCallback = [this] { callback = nullptr; };
        // The flags are captured by value because this function outlives useLoader(). A failure is
        // still an answer, with a null texture. When no callback is set, even an immediate request
        // is queued.
        port.request = [this, now, fail](const std::string& path) {
            requested.push_back(path);
            auto texture = fail ? nullptr : h->app().engine().textures.addImage(path, {8, 8});
            if (now && callback) {
                // The time is taken before the callback runs, because the callback may ask for the
                // next picture and enter this function again.
                lastAnswer = h->director().totalTime();
                callback(path, texture);
            } else {
                later.emplace_back(path, texture);
            }
        };
    }
    void answerLater()
    {
        // The queue is moved out first: a callback may request another picture, which appends to
        // the queue and would invalidate a loop running over it. Such new requests wait for the
        // next call.
        auto pending = std::move(later);
        later.clear();
        for (auto& [path, texture] : pending) {
            lastAnswer = h->director().totalTime();
            // Checked for each answer, since an earlier one in the same batch may have led to the
            // callback's removal.
            if (callback) {
                callback(path, texture);
            }
        }
    }

    std::unique_ptr<apptest::AppHarness> h;
    app::LoadFlashLoader::Callback callback;
    std::vector<std::string> requested;
    std::vector<std::pair<std::string, host::TexturePtr>> later;
    double lastAnswer = -1;
};

TEST_F(LoadFlashScreen, EveryPictureLeavesTheListOnceAndTheBattleFollows)
{
    struct Case {
        const char* name;
        bool now;
        bool fail;
    };
    for (const Case& c : {Case{"during the request", true, false}, Case{"on a later frame", false, false},
                          Case{"failing", false, true}}) {
        SCOPED_TRACE(c.name);
        requested.clear();
        useLoader(c.now, c.fail);
        // The cases share one application and this counter keeps growing, so each case looks for a
        // rise over its own starting value.
        const auto handOvers = h->app().state<app::LoadFlashState>().handOvers;
        app::switchScene(h->app(), "LoadFlashScene");
        double handedAt = -1;
        ASSERT_TRUE(h->runUntil(
            [&] {
                // Delivers what was queued since the last poll; when the loader answers during the
                // request, there is normally nothing to deliver.
                answerLater();
                if (h->app().state<app::LoadFlashState>().handOvers > handOvers && handedAt < 0) {
                    handedAt = h->director().totalTime();
                }
                return handedAt >= 0;
            },
            600));
        // The expected list is built afresh from the same tables and inputs, as the screen's own
        // list is emptied while it loads.
        app::LoadFlash reference;
        app::listBattlePictures(reference, h->app().state<app::RepositoryState>().repository,
                                h->app().state<app::BattleInputs>(), [](const std::string&) {});
        // Sorting both copies compares them regardless of order but keeps duplicates, so a picture
        // requested twice or left out fails.
        auto sortedRequests = requested;
        std::sort(sortedRequests.begin(), sortedRequests.end());
        auto sortedList = reference.picTable;
        std::sort(sortedList.begin(), sortedList.end());
        EXPECT_EQ(sortedRequests, sortedList);                   // each once
        EXPECT_EQ(requested.front(), reference.picTable.back()); // the last listed first
        // If the last answer came at 2.0 s, the hand-over must fall between 2.35 and 2.45 s; the
        // tolerance allows for time advancing in whole frames.
        EXPECT_NEAR(handedAt - lastAnswer, 0.4, 0.05);
        EXPECT_FALSE(callback); // the load callback is removed at the hand-over
        h->frames(30);
        const auto& globals = h->app().state<app::CombatAppState>().globals;
        ASSERT_TRUE(globals.gCombat && globals.gCombat->Procedure) << "the solo battle starts";
        // The result screens' release reaches the battle module's record.
        h->app().state<campaign::FightHandover>().combatAlive = true;
        campaign::releaseGcombat(h->app());
        EXPECT_FALSE(globals.gCombat) << "the battle record stays after its result";
        // Runs even when the expectation above fails, so the next case does not start with this
        // battle's record still held.
        h->app().state<app::CombatAppState>().globals.releaseGcombat();
    }
}

} // namespace
