// Builds every layout the game ships, at three frame sizes, with the game's binder: a malformed
// layout, a button name that no module defines or that its screen's declared handlers leave out,
// or a layout that lacks a member its screen's code asks for (declared in the screen registry)
// fails here.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "app/layout_binding.h"
#include "app/screen_registry.h"
#include "app/screen_adapt.h"
#include "app_fixture.h"
#include "ui/unlock_locks.h"
#include "host/engine/node_path.h"
#include "legacy/screens/earlier_friends.h"
#include "legacy/screens/friend_info.h"
#include "legacy/screens/support_list.h"
#include "ui/notice_popup.h"
#include "ui/shared_bars.h"
#include "source_dir.h"

namespace {

// Buttons of screens whose modules are not built yet; each goes when its screen lands.
const std::set<std::string> kNotYetBuilt = {
    "TTmenuhomepageSelector31_115", // the bag's close of its card reveal
};

std::vector<std::string> layoutNames()
{
    std::vector<std::string> out;
    for (const auto& e :
         std::filesystem::directory_iterator(std::filesystem::path(BALL_SOURCE_DIR) / "res" / "layouts")) {
        if (e.path().extension() == ".json") {
            out.push_back(e.path().stem().string());
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST(LayoutSweep, EveryLayoutBuildsAndBindsAtEachFrameSize)
{
    const auto names = layoutNames();
    ASSERT_FALSE(names.empty());
    for (const host::Size frame : {host::Size{320, 480}, host::Size{640, 1136}, host::Size{768, 1024}}) {
        apptest::HarnessOptions options;
        options.frameSize = frame;
        apptest::AppHarness h(options);
        ASSERT_FALSE(h.startUp().failedModule);
        // Modules the home screen runs, which define the handlers of their pop-ups, and the home hub,
        // which defines the bars' and its own buttons.
        h.app().modules().exec("otherRes");
        h.app().modules().exec("gui03"); // the world map and the stage list it loads, whose layouts bind their handlers
        h.app().modules().exec("win02a");
        // The account screens and the old role screens, which define their buttons' handlers.
        for (const char* module : {"win01c", "win01d", "login07", "login08", "win01f", "win01g"}) {
            h.app().modules().exec(module);
        }
        h.app().modules().exec("combatProcedure"); // the battle's buttons, from the deferred list
        h.app().modules().exec("win08a");          // the card detail's tabs, from the deferred list
        // The line-up, the result screens and the level-up screen, which name their buttons.
        for (const char* module : {"gui06", "gui07", "gui0701", "gui0703", "gui13"}) {
            h.app().modules().exec(module);
        }
        h.app().modules().exec("gui1501"); // the evolution screen (its need) and its item-source pop-up
        // The earlier victory settlement (its next act and level-up buttons) and the defeat screen
        // (it opens when loaded, over the running scene).
        h.app().modules().exec("win06a");
        h.app().modules().exec("win06b");
        // The earlier friend list, add-friend and friend info screens and card picker (its sort and
        // sale on the card list's layout).
        for (const char* module : {"win03b", "win03c", "win03d", "win07a"}) {
            h.app().modules().exec(module);
        }
        // The old line-up and replace-card screens, the old level-up screen (its part of the level-up
        // layout), strengthen, refine and evolution.
        for (const char* module : {"win07b", "win07c", "win07d", "win07e", "win07f", "win07g", "win07i", "win07j",
                                   "win07k", "win07m", "win07n"}) {
            h.app().modules().exec(module);
        }
        // The aptitude, batch aptitude and skill re-roll screens.
        for (const char* module : {"win07h", "win07l", "win07o"}) {
            h.app().modules().exec(module);
        }
        // The older fate and soul screens, the older card-list entry and the confirm stub.
        for (const char* module : {"gui19", "gui24", "gui1301", "gui1202"}) {
            h.app().modules().exec(module);
        }
        // The old item bag and the card-piece pop-up.
        for (const char* module : {"gui17", "gui_cardPiece"}) {
            h.app().modules().exec(module);
        }
        // The partner hub, the formation and the slot picker with its compare panel.
        for (const char* module : {"gui11", "gui12", "gui1201"}) {
            h.app().modules().exec(module);
        }
        // The earlier formation and formation-array screens (without a client object they only name
        // their buttons).
        for (const char* module : {"win05a", "win05b", "win05c"}) {
            h.app().modules().exec(module);
        }
        h.app().modules().exec("gui33"); // the fate screen, its pages, rows and purchase panel
        h.app().modules().exec("gui34"); // the soul screen
        h.app().modules().exec("gui31"); // the shop, its tier pop-up and the draw reveal
        // The friend screens, which name their buttons.
        for (const char* module : {"gui20", "gui2003", "gui2005", "gui2006", "gui_invite", "gui_invite01"}) {
            h.app().modules().exec(module);
        }
        // The arena screen and its panels, the arena battle, its result and the rank-up pop-up.
        for (const char* module : {"gui37", "gui3702", "gui3704", "gui3705", "gui3706", "arenaProcedure", "gui3701"}) {
            h.app().modules().exec(module);
        }
        // The tower screen and its windows.
        for (const char* module :
             {"tower_main", "tower_settlement", "tower_battleFailed", "tower_sweep", "tower_reward"}) {
            h.app().modules().exec(module);
        }
        // The bag and the gem screens.
        for (const char* module : {"gui_packet", "stoneMain"}) {
            h.app().modules().exec(module);
        }
        // The shop's market pop-ups, pack contents, the activities hub, the honour and secret shops,
        // the seven-day pop-up and the VIP screen.
        for (const char* module : {"gui3101", "gui3105", "gui32", "gui3703", "gui38", "gui_randomshop", "gui_vip"}) {
            h.app().modules().exec(module);
        }
        // The earlier draw screen, the tasks, the mail and the rankings.
        for (const char* module : {"gui22", "gui23", "gui2302", "gui25", "gui2501", "gui_rank"}) {
            h.app().modules().exec(module);
        }
        // The old team-room flow and its room-message harness (a debug run only).
        for (const char* module : {"gui0201", "gui_group_formation", "gui_room", "gui_room01", "gui_room02",
                                   "gui_room03", "gui_room04", "gui_room05", "gui_room06"}) {
            h.app().modules().exec(module);
        }
        // The world boss and its windows.
        for (const char* module : {"worldBoss", "worldBossDropReward", "worldBossEndReward", "worldBossRankReward",
                                   "worldBossSpecialCard"}) {
            h.app().modules().exec(module);
        }
        // The team mission list, the team room and the team reward screen.
        for (const char* module : {"multiModelList", "multiModelReward", "multiModelRoom"}) {
            h.app().modules().exec(module);
        }
        for (const auto& name : names) {
            app::GameLayoutBinder binder(h.app(), app::declaredHandlers(name));
            auto inst = h.app().layouts().build(name, nullptr, binder);
            ASSERT_TRUE(inst) << name << ": "
                              << (h.app().layouts().lastError() ? h.app().layouts().lastError()->text() : "");
            for (const auto& unknown : binder.unknownNames()) {
                EXPECT_TRUE(kNotYetBuilt.count(unknown))
                    << name << " names \"" << unknown << "\", which nothing defines";
            }
            for (const auto& undeclared : binder.undeclaredNames()) {
                ADD_FAILURE() << name << " names \"" << undeclared << "\", which its screen does not declare";
            }
            auto scene = host::Scene::create();
            scene->addChild(inst->root);
            app::sceneNewReplaceAdpat(h.app(), scene.get());
        }
    }
}

TEST(LayoutSweep, EveryLayoutHasTheMembersItsCodeAsksFor)
{
    apptest::AppHarness h;
    ASSERT_FALSE(h.startUp().failedModule);
    const auto declared = app::declaredLayoutMembers();
    ASSERT_FALSE(declared.empty());
    for (const auto& [layout, members, handlers] : declared) {
        auto inst = app::buildLayout(h.app(), std::string(layout));
        ASSERT_TRUE(inst) << "layout " << layout << " does not build";
        for (auto member : members) {
            EXPECT_TRUE(inst->root->getMember(std::string(member)))
                << "layout " << layout << " lacks the member \"" << member << "\" its code asks for";
        }
    }
}

TEST(LayoutSweep, EveryLayoutHasTheTagPathsItsCodeWalks)
{
    // A path of tags from a layout's root, and the tags its code reads under the path's end (none
    // when the last is below the first).
    struct Case {
        std::string_view layout;
        std::span<const int> path;
        int firstTag;
        int lastTag;
    };
    const Case cases[] = {
        {ui::kTopBarLayout, ui::kTopPlayerInfoPath, 0, -1},
        {ui::kTopBarLayout, ui::kTopBuyPowerPath, 0, -1},
        {ui::kTopBarLayout, ui::kTopStrengthenPath, 0, -1},
        {ui::kTopBarLayout, ui::kTopAttributesPath, 0, -1},
        {ui::kBottomBarLayout, ui::kBottomMenuPath, 1, ui::kBottomEntries},
        {ui::kBottomBarLayout, ui::kBottomPicturesPath, 1, ui::kBottomEntries},
        {ui::kHomeLockLayout, ui::kActivityLockPath, 0, -1},
        {ui::kHomeLockLayout, ui::kActivityMissionLockPath, 0, -1},
        {ui::kHomeLockLayout, ui::kArenaLockPath, 0, -1},
        {ui::kHomeLockLayout, ui::kGroupMissionLockPath, 0, -1},
        {ui::kHomeLockLayout, ui::kRandomStoreLockPath, 0, -1},
        {ui::kNoticeLayout, ui::kNoticeClosePath, 0, -1},
        {ui::kNoticeLayout, ui::kNoticeViewPath, 0, -1},
        {legacy::kSupportRowLayout, legacy::kSupportInfoPath, 0, -1},
        {legacy::kSupportRowLayout, legacy::kSupportStarsPath, 1, 6},
        {legacy::kSupportRowLayout, legacy::kSupportButtonPath, 1, 1},
        {"GUIWindow03b", legacy::kFriendEmptyHintPath, 0, -1},
        {"GUIWindow03b", legacy::kFriendBadgePath, 1, 1},
        {legacy::kFriendInfoLayout, legacy::kFriendLabelsPath, 1, 4},
        {legacy::kFriendInfoLayout, legacy::kFriendShowHiddenButtonsPath, 1, 2},
        {legacy::kFriendCardLayout, legacy::kFriendPicturePath, 0, -1},
        {legacy::kFriendCardLayout, legacy::kFriendMarkPath, 0, -1},
    };
    apptest::AppHarness h;
    ASSERT_FALSE(h.startUp().failedModule);
    for (const auto& c : cases) {
        auto inst = app::buildLayout(h.app(), std::string(c.layout));
        ASSERT_TRUE(inst) << "layout " << c.layout << " does not build";
        host::Node* end = host::childByTags(inst->root.get(), c.path);
        ASSERT_NE(end, nullptr) << "layout " << c.layout << " lacks the path its code walks";
        for (int tag = c.firstTag; tag <= c.lastTag; ++tag) {
            EXPECT_NE(end->getChildByTag(tag), nullptr)
                << "layout " << c.layout << ": no child " << tag << " at the path's end";
        }
    }
}

} // namespace
