/*
 * Runs start-up on the harness, checks that the text modules are loaded, then loads the
 * repository's tables over further frames while counting progress steps and the final entry into
 * the game.
 */
#include <gtest/gtest.h>

#include "app/data_modules.h"
#include "app/entry_points.h"
#include "app/startup_entries.h"
#include "app_fixture.h"
#include "data/translate.h"
#include "data/word_filter.h"

namespace {

TEST(DataModules, StartUpLoadsTextsAndTheTablesReachLoginToGame)
{
    apptest::AppHarness h;
    const auto started = h.startUp();
    ASSERT_FALSE(started.failedModule) << *started.failedModule;
    for (const char* name : {"repository", "translate", "filterWord", "LoadingTips"}) {
        EXPECT_TRUE(h.app().modules().isLoaded(name)) << name;
    }
    EXPECT_TRUE(h.app().state<data::TranslateTable>().text("login", 1).has_value());

    int steps = 0;
    int entered = 0;
    auto& entries = h.app().entries();
    entries.define<app::UpdateLoadingProgress>([&](app::LoadingProgress) { ++steps; });
    entries.define<app::LoginToGame>([&] { ++entered; });
    auto& repository = h.app().state<app::RepositoryState>().repository;
    ASSERT_EQ(repository.load(), std::nullopt);
    ASSERT_TRUE(h.runUntil([&] { return entered > 0; }, 200));
    // Five more frames let a surplus progress step or a second entry show, so the counts below are
    // exact, not merely reached.
    h.frames(5);
    EXPECT_EQ(steps, 61);
    EXPECT_EQ(entered, 1);
    EXPECT_NE(repository.table("Card"), nullptr);
}

} // namespace
