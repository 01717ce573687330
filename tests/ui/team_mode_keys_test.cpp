/*
 * Writes per-player settings, reopens the same file to check they persisted, and checks what a
 * read gives when nothing usable was stored.
 */
#include "ui/team_mode_keys.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace ui {
namespace {

TEST(TeamModeKeys, PerPlayerKeysSurviveAReopen)
{
    testsupport::TempDir dir("team-keys");
    const auto file = dir.path() / "settings.json";
    {
        // This scope ends the first store's life before the file is opened again, so the reads
        // below depend on what reached the disk.
        host::store::SettingsStore store(file);
        EXPECT_FALSE(saveMultiModelData(store, 10001, data::kMModelState, 11));
        EXPECT_FALSE(saveMultiModelData(store, 10001, data::kMModelHost, "127.0.0.1"));
        EXPECT_FALSE(saveMultiModelData(store, 10001, data::kMModelPort, "40315"));
        EXPECT_FALSE(saveMultiModelData(store, 10002, data::kMModelState, 21));
    }
    host::store::SettingsStore store(file);
    // The stored key is the field name followed by the player id, which keeps 10001 and 10002
    // apart.
    EXPECT_EQ(store.getInteger("MModelState10001"), 11);
    EXPECT_EQ(loadMultiModelInteger(store, 10001, data::kMModelState), 11);
    EXPECT_EQ(loadMultiModelText(store, 10001, data::kMModelHost), "127.0.0.1");
    // Saved as text, yet readable as a number.
    EXPECT_EQ(loadMultiModelInteger(store, 10001, data::kMModelPort), 40315);
    EXPECT_EQ(loadMultiModelInteger(store, 10002, data::kMModelState), 21);
}

TEST(TeamModeKeys, NeverWrittenGivesZeroOrTheEmptyText)
{
    host::store::SettingsStore store;
    EXPECT_EQ(loadMultiModelInteger(store, 7, data::kMModelState), 0);
    EXPECT_EQ(loadMultiModelText(store, 7, data::kMModelHost), "");
    // Text that is no number reads back as integer 0.
    EXPECT_FALSE(saveMultiModelData(store, 7, data::kMModelState, "in a room"));
    EXPECT_EQ(loadMultiModelInteger(store, 7, data::kMModelState), 0);
}

} // namespace
} // namespace ui
