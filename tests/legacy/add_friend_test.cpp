// The earlier add-friend screen (`win03c`), opened by the answer to the friend list's request
// query, against the dev server's legacy world peer: the request answers and searches are checked
// in its log.

#include <gtest/gtest.h>

#include "app/scene_table.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/node_path.h"
#include "host/engine/table_view.h"
#include "host/engine/text_field.h"
#include "legacy/screens/add_friend.h"
#include "ui/ui_services.h"
#include "world_peer_fixture.h"

namespace {

using legacy::kSocialTemp;

class AddFriend : public legacytest::WorldPeer {
protected:
    void SetUp() override
    {
        WorldPeer::SetUp();
        h.app().modules().exec("win03b");
    }
    // Logged in, named, with three recommended players; the add button of the friend list asks
    // the peer for the pending requests (one), whose answer opens the screen.
    legacy::WorldPeerClient& opened()
    {
        auto& client = install();
        EXPECT_TRUE(pollUntil(client, [&] { return client.player()->cardMgr().getUnit(1.0) != nullptr; }));
        client.player()->basicInfo().unit().set("playerName", std::string("星野"));
        social().RecommendPlayers = {{.playerId = 50000005, .playerName = "青松"},
                                     {.playerId = 50000006, .playerName = "白鹭"},
                                     {.playerId = 50000007, .playerName = "苍鹰"}};
        auto button = host::Node::create();
        h.app().handlers().get("menuhomepageSelector03_05")(*button);
        EXPECT_TRUE(
            pollUntil(client, [&] { return h.app().modules().isLoaded("win03c") && !state().listView.expired(); }));
        h.frames(2);
        return client;
    }
    legacy::AddFriendState& state() { return legacy::addFriendState(h.app()); }
    legacy::EarlierFriendsState& social() { return legacy::earlierFriendsState(h.app()); }
    host::NodePtr layer() { return state().gameLayer.lock(); }
    std::string text(std::string_view member)
    {
        auto label = std::dynamic_pointer_cast<host::LabelTTF>(layer()->getMember(std::string(member)));
        return label ? label->getString() : "<none>";
    }
    std::vector<std::string> names()
    {
        std::vector<std::string> out;
        for (const auto& p : legacy::addFriendShownList(h.app())) {
            out.push_back(p.playerName);
        }
        return out;
    }
    // Taps a row button (by member) of row `row` through the handler its layout names.
    void tapRow(std::size_t row, const char* member, const char* handler)
    {
        auto list = state().listView.lock();
        auto cell = list->cellAtIndex(row - 1);
        ASSERT_TRUE(cell) << row;
        auto copy = cell->getChildByTag(static_cast<int>(row) + legacy::kFriendRowTagBase);
        ASSERT_TRUE(copy) << row;
        h.app().handlers().get(handler)(*copy->getMember(member));
    }
    // How many labels under `node` read `text` (the tips).
    static std::size_t labelsReading(const host::Node& node, const std::string& text)
    {
        std::size_t n = 0;
        if (const auto* label = dynamic_cast<const host::LabelTTF*>(&node); label && label->getString() == text) {
            ++n;
        }
        for (const auto& child : node.getChildren()) {
            n += labelsReading(*child, text);
        }
        return n;
    }
    void typeId(const std::string& t) { state().idField.lock()->setString(t); }
};

TEST_F(AddFriend, TheRequestAnswerOpensItAndAcceptOrRefuseGoToThePeer)
{
    auto& client = opened();
    EXPECT_EQ(h.app().director().runningScene(), h.app().state<app::SceneTable>().scene("addFriendScene"));
    EXPECT_EQ(social().LoadWin03cState, 0);
    // The peer's one pending request first, then the three recommended players.
    EXPECT_EQ(names(), (std::vector<std::string>{"山鬼", "青松", "白鹭", "苍鹰"}));
    EXPECT_EQ(text("resquestNum"), "4");
    EXPECT_EQ(text("playerIdLab"), "我的ID：10001");
    EXPECT_FALSE(layer()->getMember("nameLab")->isVisible());
    EXPECT_EQ(state().newTag, 1);
    EXPECT_TRUE(layer()->getMember("searchNode")->isVisible());
    // Accepting the pending request: its row leaves, the count follows, the peer confirms.
    tapRow(1, "acceptButton", "menuhomepageSelector03_14");
    EXPECT_EQ(names(), (std::vector<std::string>{"青松", "白鹭", "苍鹰"}));
    EXPECT_EQ(text("resquestNum"), "3");
    EXPECT_FALSE(social().g_socialInfo[kSocialTemp].contains(50000003));
    ASSERT_TRUE(pollUntil(client, [&] { return !state().answered.empty(); }));
    EXPECT_EQ(state().answered, std::vector<std::int64_t>{50000003});
    ASSERT_EQ(logOf(legacy::kSocialApplyRequest).size(), 1u);
    EXPECT_EQ(logOf(legacy::kSocialApplyRequest)[0].code, 0);
    // Refusing a recommended player, who sent no request: the row leaves, the peer refuses.
    tapRow(1, "refuseButton", "menuhomepageSelector03_15");
    EXPECT_EQ(names(), (std::vector<std::string>{"白鹭", "苍鹰"}));
    EXPECT_EQ(text("resquestNum"), "2");
    ASSERT_TRUE(pollUntil(client, [&] { return logOf(legacy::kSocialApplyRequest).size() == 2; }));
    EXPECT_EQ(logOf(legacy::kSocialApplyRequest)[1].code, 1);
    EXPECT_EQ(state().answered.size(), 1u);
    EXPECT_EQ(social().RecommendPlayers.size(), 3u) << "tab 1 takes rows of the request list only";
}

TEST_F(AddFriend, TheIdSearchTakesEightDigitsAboveTheBoundAndTheNameSearchAnyButOurOwn)
{
    auto& client = opened();
    struct Case {
        const char* text;
        bool sent;
    };
    for (const Case& c : {Case{"50000001", true}, Case{"99999999", true}, Case{"50000000", false},
                          Case{"05000001", false}, Case{"5000001", false}, Case{"5000000a", false}, Case{"", false}}) {
        EXPECT_EQ(legacy::acceptedPlayerId(c.text), c.sent) << c.text;
    }
    typeId("123456789");
    EXPECT_EQ(state().idField.lock()->getString(), "12345678") << "the field takes no ninth character";
    typeId("50000000");
    h.app().handlers().get("menuhomepageSelector03_11")(*layer());
    EXPECT_EQ(labelsReading(*h.app().director().runningScene(), "ID格式不对"), 1u);
    EXPECT_EQ(state().idField.lock()->getString(), "50000000") << "the field keeps its text";
    typeId("50000001");
    h.app().handlers().get("menuhomepageSelector03_11")(*layer());
    ASSERT_TRUE(pollUntil(client, [&] { return state().lastFound.has_value(); }));
    EXPECT_EQ(state().lastFound->playerName, "海风");
    // The answer shows under the list: the player found, then after an unknown id that none was.
    EXPECT_TRUE(layer()->getMember("nameLab")->isVisible());
    EXPECT_NE(text("nameLab").find("找到：海风"), std::string::npos);
    EXPECT_EQ(text("idLab"), "ID：50000001");
    EXPECT_TRUE(layer()->getMember("idLab")->isVisible());
    typeId("50000099");
    h.app().handlers().get("menuhomepageSelector03_11")(*layer());
    ASSERT_TRUE(pollUntil(client, [&] { return !state().lastFound.has_value(); }));
    EXPECT_EQ(text("nameLab"), "没有找到该玩家");
    EXPECT_FALSE(layer()->getMember("idLab")->isVisible());
    // Our own name is refused on the screen; another name, the empty one too, goes to the peer.
    state().nameField.lock()->setString("星野");
    h.app().handlers().get("menuhomepageSelector03_12")(*layer());
    EXPECT_EQ(labelsReading(*layer(), "不能添加自己"), 1u);
    state().nameField.lock()->setString("");
    h.app().handlers().get("menuhomepageSelector03_12")(*layer());
    state().nameField.lock()->setString("山鬼");
    h.app().handlers().get("menuhomepageSelector03_12")(*layer());
    ASSERT_TRUE(pollUntil(client, [&] { return logOf(legacy::kSocialSearchRequest).size() == 4; }));
    ASSERT_TRUE(pollUntil(client, [&] { return state().lastFound && state().lastFound->playerId == 50000003; }));
    for (const auto& e : logOf(legacy::kSocialSearchRequest)) {
        EXPECT_EQ(e.code, 0);
    }
}

TEST_F(AddFriend, TabsSwapTheListAndTheSearchAndALookUpTakesARecommendedPlayer)
{
    auto& client = opened();
    h.app().handlers().get("menuhomepageSelector03_09")(
        *host::childByTags(layer().get(), legacy::kAddFriendTabsPath)->getChildByTag(3));
    EXPECT_EQ(state().newTag, 3);
    EXPECT_EQ(state().oldTag, 1);
    EXPECT_TRUE(names().empty());
    EXPECT_FALSE(layer()->getMember("searchNode")->isVisible());
    EXPECT_TRUE(state().idField.expired()) << "the search fields are removed";
    legacy::showAddFriendTab(h.app(), 1);
    EXPECT_EQ(names().size(), 4u);
    ASSERT_FALSE(state().idField.expired());
    EXPECT_EQ(state().idField.lock()->getString(), "");
    // Tab 2 shows the recommended players themselves; a look-up takes its row and asks the peer.
    legacy::showAddFriendTab(h.app(), 2);
    EXPECT_EQ(names(), (std::vector<std::string>{"青松", "白鹭", "苍鹰"}));
    h.frames(1);
    tapRow(2, "lookButton", "menuhomepageSelector03_16");
    EXPECT_EQ(social().RecommendPlayers.size(), 2u);
    legacy::showAddFriendTab(h.app(), 4);
    legacy::showAddFriendTab(h.app(), 2);
    EXPECT_EQ(names(), (std::vector<std::string>{"青松", "苍鹰"}));
    ASSERT_TRUE(pollUntil(client, [&] { return logOf(legacy::kSocialSearchRequest).size() == 1; }));
    // The request list rebuilt by the social layer becomes the shown list on any tab.
    legacy::refreshRemindList(h.app());
    EXPECT_EQ(names(), (std::vector<std::string>{"山鬼", "青松", "苍鹰"}));
    EXPECT_EQ(text("resquestNum"), "3");
}

} // namespace
