// The earlier friend list (`win03b`), switched to on `friendScene` with the test's legacy client,
// against the dev server's legacy world peer: the social list and delete packets are checked in
// its log.

#include <gtest/gtest.h>

#include "app/data_modules.h"
#include "app/scene_table.h"
#include "devserver/frame.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/node_path.h"
#include "host/engine/table_view.h"
#include "legacy/screens/earlier_friends.h"
#include "ui/ui_services.h"
#include "world_peer_fixture.h"

namespace {

using host::net::ByteStream;
using legacy::kSocialFriend;
using legacy::kSocialTemp;

// Drives the earlier friend list from opening to deletion, reading results back from the shared
// friend-list state, the label texts and the peer's packet log. The fixture runs the module and
// waits for the repository. A test then either logs in and takes the friends from the peer through
// opened(), or writes them into the state itself with fill(). After that it presses row items,
// calls handlers by name or sends touches. Answers from the peer arrive only while the client is
// polled, so tests wait with pollUntil before checking what an answer changed.
class EarlierFriends : public legacytest::WorldPeer {
protected:
    void SetUp() override
    {
        WorldPeer::SetUp();
        h.app().modules().exec("win03b");
        auto& repo = h.app().state<app::RepositoryState>().repository;
        // The first load() is expected to return false, meaning not finished yet; the wait below
        // then runs the app until loadFinished() turns true.
        ASSERT_FALSE(repo.load());
        h.runUntil([&repo] { return repo.loadFinished(); }, 500);
    }
    // Logged in, the friends asked of the peer, then the list opened from its init.
    legacy::WorldPeerClient& opened()
    {
        auto& client = install();
        // The waits here use EXPECT because gtest's ASSERT macros return without a value, which a
        // function returning a reference cannot do. Both must succeed before open(): held card 1
        // shows that the login data has arrived, and the count of 2 that the friends have.
        EXPECT_TRUE(pollUntil(client, [&] { return client.player()->cardMgr().getUnit(1.0) != nullptr; }));
        EXPECT_TRUE(legacy::getFriends(h.app(), kSocialFriend));
        EXPECT_TRUE(pollUntil(client, [&] { return state().socialCount[kSocialFriend] == 2; }));
        open();
        return client;
    }
    // `friendScene` built from its layout, as the scene switch would, and its init.
    void open()
    {
        auto scene = ui::pushLayoutScene(h.app(), "GUIWindow03b", "friendScene");
        // A failed ASSERT leaves only open(); the calling test goes on running.
        ASSERT_NE(scene, nullptr);
        legacy::win03b_init(h.app(), *scene);
        h.frames(2);
    }
    legacy::EarlierFriendsState& state() { return legacy::earlierFriendsState(h.app()); }
    // The state refers to the view weakly, so it is looked up afresh on each call. After a second
    // open() a pointer kept from before could name the old view.
    std::shared_ptr<host::TableView> list() { return state().listView.lock(); }
    // Rows count from 1 and cells from 0, and a friend's layout is tagged row + 10: row 1 is cell
    // 0 with tag 11, row 11 is cell 10 with tag 21. The result is null when the cell has no such
    // child, which is how the show-more row is recognised.
    host::Node* rowLayout(std::size_t row)
    {
        auto cell = list()->cellAtIndex(row - 1);
        if (!cell) { // a row out of view, built as the list view would build it
            cell = list()->dataSource().cellAtIndex(*list(), row - 1);
            built.push_back(cell);
        }
        return cell->getChildByTag(static_cast<int>(row) + 10).get();
    }
    std::string text(host::Node& owner, const char* member)
    {
        auto label = std::dynamic_pointer_cast<host::LabelTTF>(owner.getMember(member));
        return label ? label->getString() : "<none>";
    }
    std::shared_ptr<host::MenuItem> item(std::size_t row, const char* member)
    {
        return std::dynamic_pointer_cast<host::MenuItem>(rowLayout(row)->getMember(member));
    }
    // Copies the entries in log order, so the first is the oldest request of that name and back()
    // the latest. The copy does not grow, so code waiting for a new entry has to call this again.
    std::vector<devserver::LogEntry> logOf(std::string_view packet) const
    {
        std::vector<devserver::LogEntry> out;
        for (auto& e : legacyLog()) {
            if (e.path == packet) {
                out.push_back(e);
            }
        }
        return out;
    }
    // Replaces the friends without asking the peer. fill(11) gives ids 60000001 to 60000011 at
    // levels 1 to 11, all online.
    void fill(std::size_t n)
    {
        auto& table = state().g_socialInfo[kSocialFriend];
        table.clear();
        for (std::size_t i = 1; i <= n; ++i) {
            table[static_cast<std::int64_t>(60000000 + i)] = {
                .Level = static_cast<std::int64_t>(i), .playerName = "p" + std::to_string(i), .onlineFlag = true};
        }
        // The count is stored apart from the table, so it has to be set together with it.
        state().socialCount[kSocialFriend] = n;
    }
    host::ScenePtr running() { return h.app().director().runningScene(); }

    // Owns the cells rowLayout() builds for rows out of view. It returns raw pointers into them,
    // which would dangle as soon as it returned if nothing held the cell.
    std::vector<host::NodePtr> built;
};

TEST(EarlierFriendsFigures, RowsOfPagesOfTen)
{
    struct Case {
        std::size_t friends, pages, rows;
    };
    // All cases fit min(friends, pages * 10 + 1), the extra row being show-more. With 25 friends,
    // two pages give 20 + 1 = 21 rows and three give 25. Eleven friends give 11 either way: ten
    // and show-more, or all eleven.
    for (const Case c : {Case{0, 1, 0}, {10, 1, 10}, {11, 1, 11}, {11, 2, 11}, {25, 2, 21}, {25, 3, 25}}) {
        EXPECT_EQ(legacy::friendRowCount(c.friends, c.pages), c.rows) << c.friends << " " << c.pages;
    }
    std::map<int, legacy::SocialTable> info;
    EXPECT_TRUE(legacy::makeShowInfo(info, kSocialFriend).empty());
    // The record's own playerId is 0, yet 7 is expected in the shown row: the id is taken from the
    // table's key.
    info[kSocialFriend][7] = {.playerId = 0, .Level = 4, .playerName = "a"};
    const auto shown = legacy::makeShowInfo(info, kSocialFriend);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].playerId, 7);
    EXPECT_EQ(shown[0].Level, 4);
}

TEST_F(EarlierFriends, OpensWithThePeersFriendsTheirRowsAndTheOwnId)
{
    auto& client = opened();
    const auto asked = logOf(legacy::kSocialListRequest);
    ASSERT_EQ(asked.size(), 1u);
    // Code 0 marks a request the peer accepted; the refused delete further down is logged with 1.
    // The body is the kind of list in one byte, 01 for friends and 02 for pending requests.
    EXPECT_EQ(asked[0].code, 0);
    EXPECT_EQ(asked[0].body, "01");
    auto root = state().gameLayer.lock();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(text(*root, "friendNum"), "2/50");
    EXPECT_EQ(text(*root, "playerIDLabel"), "我的ID：" + std::to_string(client.player()->playerId()));
    EXPECT_FALSE(host::childByTags(root.get(), legacy::kFriendEmptyHintPath)->isVisible());
    ASSERT_EQ(list()->numberOfCells(), 2u);
    host::Node* first = rowLayout(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(text(*first, "friendName"), "海风");
    EXPECT_EQ(text(*first, "friendLevel"), "12");
    EXPECT_EQ(text(*first, "friendAttack"), "5200");
    EXPECT_EQ(text(*first, "cardLevel"), "20");
    EXPECT_TRUE(item(1, "onItem1")->isVisible());
    // The offline friend shows only the offline head button.
    EXPECT_FALSE(item(2, "onItem1")->isVisible());
    EXPECT_FALSE(rowLayout(2)->getMember("onLine")->isVisible());
    EXPECT_TRUE(item(2, "offItem")->isVisible());
}

TEST_F(EarlierFriends, ElevenFriendsShowTenAndAShowMoreRowThatKeepsItsPages)
{
    // No login is needed because fill() supplies the friends, but the client must exist or the
    // init would stop.
    install();
    fill(11);
    open();
    EXPECT_EQ(list()->numberOfCells(), 11u);
    EXPECT_EQ(rowLayout(11), nullptr) << "the last row is the show-more row";
    legacy::showMoreFriends(h.app());
    EXPECT_EQ(state().pages, 2u);
    // The number of cells is 11 both before and after, so only the layout found in row 11 tells a
    // friend from the show-more row.
    EXPECT_EQ(list()->numberOfCells(), 11u);
    EXPECT_NE(rowLayout(11), nullptr);
    open();
    EXPECT_EQ(state().pages, 2u) << "opening again keeps the pages";
    EXPECT_NE(rowLayout(11), nullptr);
}

TEST_F(EarlierFriends, SelectingTogglesAndTheChecksAnswerWithTips)
{
    auto& client = opened();
    auto head = item(1, "onItem1");
    head->activate();
    EXPECT_EQ(state().currentRow, 1u);
    EXPECT_TRUE(state().selected);
    head->activate();
    EXPECT_FALSE(state().selected) << "the same head again unselects";
    h.clearLines();
    for (std::string_view handler : {legacy::kFriendDeleteHandler, legacy::kFriendChatHandler}) {
        h.app().handlers().get(std::string(handler))(*head);
    }
    EXPECT_EQ(h.countLines("tip: 请选择好友"), 2u);
    // Unselecting cleared `selected` but left currentRow at 1, so spar finds a row and adds no
    // third tip.
    h.app().handlers().get(std::string(legacy::kFriendSparHandler))(*head);
    EXPECT_EQ(h.countLines("tip: 请选择好友"), 2u) << "spar looks at the current row only";
    // The add buttons ask the peer for the pending requests.
    h.app().handlers().get("menuhomepageSelector03_05")(*head);
    // The state changes as soon as the button is handled; the pending request itself is counted
    // only after the peer has answered.
    EXPECT_EQ(state().LoadWin03cState, 1);
    ASSERT_TRUE(pollUntil(client, [&] { return state().socialCount[kSocialTemp] == 1; }));
    EXPECT_EQ(logOf(legacy::kSocialListRequest).back().body, "02");
    // The chat, with a friend selected, stops: the chat screen is not part of this client.
    item(2, "offItem")->activate();
    h.app().handlers().get(std::string(legacy::kFriendChatHandler))(*head);
    EXPECT_EQ(h.countLines("menuhomepageSelector03_04: the chat screen win13b is not part of this client; stopped"),
              1u);
}

TEST_F(EarlierFriends, DeletingAfterTheConfirmationGoesToThePeerAndEmptiesTheRow)
{
    auto& client = opened();
    item(2, "offItem")->activate();
    // The handler only opens the pop-up. The delete is sent when the pop-up's menu item with tag 1
    // is activated.
    h.app().handlers().get(std::string(legacy::kFriendDeleteHandler))(*state().gameLayer.lock());
    auto popup = state().confirm.lock();
    ASSERT_NE(popup, nullptr);
    host::MenuItem* confirm = nullptr;
    host::forEachDescendant(*popup, [&](host::Node& n) {
        auto* m = dynamic_cast<host::MenuItem*>(&n);
        if (m != nullptr && m->getTag() == 1 && confirm == nullptr) {
            confirm = m;
        }
    });
    ASSERT_NE(confirm, nullptr);
    confirm->activate();
    EXPECT_TRUE(state().confirm.expired()) << "the button closes the pop-up";
    ASSERT_TRUE(pollUntil(client, [&] { return state().socialCount[kSocialFriend] == 1; }));
    const auto sent = logOf(legacy::kSocialDeleteRequest);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].code, 0);
    ByteStream body;
    // The body is the player id in four bytes and then the kind in one, here 1 for friends.
    body.writeInt32(50000002);
    body.writeInt8(1);
    EXPECT_EQ(sent[0].body, devserver::toHex(body.bytes()));
    EXPECT_EQ(text(*state().gameLayer.lock(), "friendNum"), "1/50");
    EXPECT_EQ(list()->numberOfCells(), 1u);
    // Rows count from 1, so 0 means that no row is current after the delete.
    EXPECT_EQ(state().currentRow, 0u);
    // A delete the peer refuses leaves the list as it was; the last one shows the empty hint.
    ASSERT_TRUE(legacy::delSocial(h.app(), 42, kSocialFriend, [] { FAIL() << "refused"; }));
    ASSERT_TRUE(pollUntil(client, [&] { return logOf(legacy::kSocialDeleteRequest).size() == 2; }));
    EXPECT_EQ(logOf(legacy::kSocialDeleteRequest)[1].code, 1);
    client.tcp().poll();
    EXPECT_EQ(state().socialCount[kSocialFriend], 1u);
    // The offline friend is gone, so the remaining one is row 1 and is selected through its online
    // head button.
    item(1, "onItem1")->activate();
    h.app().handlers().get(std::string(legacy::kFriendDeleteHandler))(*state().gameLayer.lock());
    host::forEachDescendant(*state().confirm.lock(), [&](host::Node& n) {
        if (auto* m = dynamic_cast<host::MenuItem*>(&n); m != nullptr && m->getTag() == 1) {
            confirm = m;
        }
    });
    confirm->activate();
    ASSERT_TRUE(pollUntil(client, [&] { return state().socialCount[kSocialFriend] == 0; }));
    EXPECT_EQ(text(*state().gameLayer.lock(), "friendNum"), "0/50");
    EXPECT_TRUE(host::childByTags(state().gameLayer.lock().get(), legacy::kFriendEmptyHintPath)->isVisible());
}

TEST_F(EarlierFriends, ALongPressOnAnOnlineFriendOpensTheFriendInfo)
{
    opened();
    const auto below = running();
    // Row 2 is offline, a touch outside the three areas names no row, a move cancels.
    for (const auto& [x, y] : {std::pair{100.0, 240.0}, {20.0, 340.0}}) {
        legacy::friendTouchBegan(h.app(), x, y);
        h.advance(1.0);
        EXPECT_EQ(running(), below) << x << " " << y;
    }
    legacy::friendTouchBegan(h.app(), 100, 340);
    // A press stopped at 0.5 has not opened anything yet, while one held for 0.9 and two more
    // frames has, so the delay lies between the two.
    h.advance(0.5);
    legacy::friendTouchStopped(h.app());
    h.advance(1.0);
    EXPECT_EQ(running(), below);
    legacy::friendTouchBegan(h.app(), 100, 340);
    h.advance(0.9);
    h.frames(2);
    EXPECT_EQ(running(), h.app().state<app::SceneTable>().scene("friendInfoScene"));
    EXPECT_EQ(state().longPress, 0u);
}

TEST_F(EarlierFriends, WithoutAClientObjectTheOpeningStopsWithATrace)
{
    // install() is left out on purpose: the scene is still built, but the init stops before
    // anything reaches the peer.
    open();
    EXPECT_EQ(h.countLines("win03b_init: g_client does not exist in this client; stopped"), 1u);
    EXPECT_TRUE(legacyLog().empty());
}

} // namespace
