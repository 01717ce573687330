// The earlier friend info screen (`win03d`), loaded with the test's legacy client against the dev
// server's legacy world peer: the friend's card comes from the peer's player query (checked in
// its log); the screen itself sends nothing.

#include <gtest/gtest.h>

#include "app/data_modules.h"
#include "app/define.h"
#include "app/scene_table.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/node_path.h"
#include "legacy/net/player_repository.h"
#include "legacy/screens/friend_info.h"
#include "ui/icon_tips.h"
#include "ui/ui_services.h"
#include "world_peer_fixture.h"

namespace {

// Sets the screen's state directly, opens it and reads the nodes it built. SetUp runs the two
// modules, waits for the repository and leaves a plain scene running; open then calls the init and
// plays two frames, after which state and cell reach what the screen made. A friend's card is
// written to the state before open, and the scene below marks where going back must lead.
constexpr std::int64_t kFriend = 50000001;

class FriendInfo : public legacytest::WorldPeer {
protected:
    // The first load is expected to return false because it completes over later frames, so the
    // run goes on until loadFinished turns true, with 500 as its limit. The scene beneath is
    // pushed last and must exist, since a null one would leave nothing to compare with after going
    // back.
    void SetUp() override
    {
        WorldPeer::SetUp();
        h.app().modules().exec("win03d");
        h.app().modules().exec("win02a"); // the home hub, whose player refresh the card detail calls
        auto& repo = h.app().state<app::RepositoryState>().repository;
        ASSERT_FALSE(repo.load());
        h.runUntil([&repo] { return repo.loadFinished(); }, 500);
        // The screen beneath, as the earlier friend list would be.
        below = ui::pushLayoutScene(h.app(), "GUI13", "bagScene");
        ASSERT_NE(below, nullptr);
        h.frames(2);
    }
    void open(std::optional<std::string> mode = std::nullopt)
    {
        legacy::win03d_init(h.app(), std::move(mode));
        h.frames(2);
    }
    legacy::FriendInfoState& state() { return legacy::friendInfoState(h.app()); }
    host::ScenePtr running() { return h.app().director().runningScene(); }
    host::ScenePtr infoScene() { return h.app().state<app::SceneTable>().scene("friendInfoScene"); }
    void call(std::string_view handler, host::Node& sender) { h.app().handlers().get(std::string(handler))(sender); }
    // The state holds the cell weakly and the strong reference taken here ends with the call, so
    // the pointer is good just while something else, such as the scene tree, keeps the node. It is
    // null once the cell is gone.
    host::Node* cell() { return state().cardCell.lock().get(); }

    host::ScenePtr below;
};

TEST_F(FriendInfo, OpensOverTheRunningSceneWithSixFixedTextsAndGoesBack)
{
    install();
    open();
    ASSERT_NE(infoScene(), nullptr);
    EXPECT_EQ(running(), infoScene());
    // Held strongly for the whole test, because the back handler receives this node while its
    // scene is being left.
    auto root = state().root.lock();
    host::Node* labels = host::childByTags(root.get(), legacy::kFriendLabelsPath);
    ASSERT_NE(labels, nullptr);
    std::vector<std::string> texts;
    for (int tag : legacy::kFriendLabelTags) {
        texts.push_back(std::dynamic_pointer_cast<host::LabelTTF>(labels->getChildByTag(tag))->getString());
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"name", "id", "阵营", "lvlevel", "总攻击力", "总先攻值"}));
    // One carousel cell with the card cell at (135, 60), unfilled without a friend's card.
    ASSERT_NE(cell(), nullptr);
    EXPECT_EQ(cell()->getPosition(), (host::Vec2{135, 60}));
    EXPECT_TRUE(host::childByTags(cell(), legacy::kFriendMarkPath)->isVisible());
    // The two names the friend list's delete and chat would hold do nothing here.
    call("menuhomepageSelector03_03", *root);
    call("menuhomepageSelector03_04", *root);
    EXPECT_EQ(running(), infoScene());
    call(legacy::kFriendInfoBackHandler, *root);
    h.frames(2);
    EXPECT_EQ(running(), below);
    EXPECT_TRUE(legacyLog().empty()) << "the screen sends nothing";
}

TEST_F(FriendInfo, TheModeShowHidesTwoButtonsAndTwoSprites)
{
    struct Case {
        std::optional<std::string> mode;
        bool shown;
    };
    // The exact text "show" hides the four nodes; an empty, absent or unknown mode leaves them
    // visible. An unknown mode is not kept either: "other" goes in and the state holds an empty
    // text.
    for (const Case& c : {Case{"show", false}, Case{"", true}, Case{std::nullopt, true}, Case{"other", true}}) {
        open(c.mode);
        auto root = state().root.lock();
        host::Node* menu = host::childByTags(root.get(), legacy::kFriendShowHiddenButtonsPath);
        for (int tag : {1, 2}) {
            EXPECT_EQ(menu->getChildByTag(tag)->isVisible(), c.shown) << c.mode.value_or("<none>") << " " << tag;
        }
        for (int tag : {2, 3}) {
            EXPECT_EQ(root->getChildByTag(3)->getChildByTag(tag)->isVisible(), c.shown) << tag;
        }
        EXPECT_EQ(state().mode, c.mode == "show" ? "show" : "");
        // Lets the next case open over the same scene again instead of stacking on this one.
        h.app().director().popScene();
        h.frames(2);
    }
}

TEST_F(FriendInfo, TheFriendsCardFromThePeerFillsTheCellAndItsSlotsShowTheirItems)
{
    auto& client = install();
    ASSERT_TRUE(pollUntil(client, [&] { return client.player()->cardMgr().getUnit(1.0) != nullptr; }));
    bool answered = false;
    ASSERT_TRUE(legacy::queryPlayerlistdetail(
        h.app(), [&](const std::vector<legacy::PlayerRecord*>&) { answered = true; }, {kFriend}));
    ASSERT_TRUE(pollUntil(client, [&] { return answered; }));
    EXPECT_EQ(legacyLog().back().path, app::C_W_QUERY_PLAYERLIST_INFO);
    EXPECT_EQ(legacyLog().back().code, 0);
    // Taken after the query's answer, so the equal size at the end shows that opening the screen
    // and touching its slots sent nothing.
    const auto sent = legacyLog().size();
    // An item row of the test's own in the friend's first slot.
    h.app().state<app::RepositoryState>().repository.RepositoryInsertData("Item", {{"ID", 990001.0}});
    state().friendCardInfo = legacy::FriendCardInfo{kFriend, 11, {{1, 990001}}};
    open();
    EXPECT_FALSE(host::childByTags(cell(), legacy::kFriendMarkPath)->isVisible()) << "the fill hid the mark";
    auto menu = cell()->getChildByTag(legacy::kFriendSlotMenuTag);
    ASSERT_NE(menu, nullptr);
    auto slot = [&](int tag) { return std::dynamic_pointer_cast<host::MenuItem>(menu->getChildByTag(tag)); };
    auto detailShown = [&] {
        bool found = false;
        host::forEachDescendant(*running(), [&](host::Node& n) { found = found || n.getTag() == ui::kItemDetailTag; });
        return found;
    };
    // The empty slot goes first: a detail already opened by slot 1 would make this check
    // meaningless.
    ASSERT_TRUE(slot(2)->activate());
    h.frames(1);
    EXPECT_FALSE(detailShown()) << "an empty slot does nothing";
    ASSERT_TRUE(slot(1)->activate());
    h.frames(1);
    EXPECT_TRUE(detailShown());
    EXPECT_EQ(legacyLog().size(), sent);
}

TEST_F(FriendInfo, TheCardTouchOpensTheDetailOnlyInsideItsAreaAndWithHeldCards)
{
    state().friendCardInfo = legacy::FriendCardInfo{kFriend, 11, {}};
    open();
    // The point lies well inside the area, so the missing held card is what keeps the detail shut.
    // The card stored next carries id 11, the same as in the friend's card info.
    legacy::friendInfoTouch(h.app(), 160, 250);
    h.frames(2);
    EXPECT_EQ(running(), infoScene()) << "no held card of the user's own: nothing opens";
    data::HeldCard own;
    own.id = 11;
    own.cardCode = 4004001;
    own.lvl = 3;
    ui::store(h.app()).playerHoldCardInfo[own.id] = own;
    // One point past each side: x 119 and 201, y 199 and 301, with the other coordinate inside.
    // The touch at (120, 300) afterwards opens the detail, so the left and upper bounds themselves
    // count as inside.
    for (const auto& [x, y] : {std::pair{119.0, 250.0}, {201.0, 250.0}, {160.0, 199.0}, {160.0, 301.0}}) {
        legacy::friendInfoTouch(h.app(), x, y);
        h.frames(2);
        EXPECT_EQ(running(), infoScene()) << x << " " << y;
    }
    legacy::friendInfoTouch(h.app(), 120, 300);
    h.frames(2);
    EXPECT_EQ(running(), h.app().state<app::SceneTable>().scene("liebiaoScene"));
}

} // namespace
