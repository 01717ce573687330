// The invitation page against the dev server, in a holder standing for the activity screen (which
// fetches the lists with 24011 and calls the page's init): entering an inviter's code, claiming a
// tier, the rebate, and befriending an invited player; and the older code-entry screen, which
// nothing shows. Every body is the one the dev server got.

#include <gtest/gtest.h>

#include "app/entry_points.h"
#include "app/open_screen.h"
#include "app/reply_router.h"
#include "app/scene_fuc.h"
#include "app/tips.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/node_path.h"
#include "host/engine/text_field.h"
#include "screens/login/login_test_support.h"
#include "screens/social/social_entries.h"
#include "screens/social/earlier_code_entry.h"
#include "screens/social/friends_data.h"
#include "screens/social/invitation_page.h"
#include "ui/pop_award.h"
#include "ui/ui_services.h"

namespace social {
namespace {

// The activity screen's fetch of the page's lists.
struct HolderGetInviteInfo {
    static constexpr app::RequestCode code{kActivitySlot, 11};
    using Reply = InvitationLists;
    app::GameCall call() const { return app::GameCall::of("Canal", "getInviteInfo"); }
};

struct InvitationLoopback : logintest::LoginLoopbackTest {
    bool quiet()
    {
        return waitFor([this] { return app->http().pending() == 0; });
    }
    // The holder: a scene of the page alone; the fetch's reply stores the lists, runs the module and
    // calls the init, as the activity screen does.
    void openPage()
    {
        auto scene = ui::pushLayoutScene(*app, std::string(kInvitePageLayout), "activityScene");
        ASSERT_TRUE(scene);
        auto root = app::rootLayerOf(*scene);
        ASSERT_TRUE(root);
        page = root;
        auto& fuc = app->state<app::SceneFuc>();
        fuc.ensureSlot(kActivitySlot);
        app::App* a = app.get();
        fuc.on<HolderGetInviteInfo>([this, a](const InvitationLists& lists) {
            storeInvitationLists(*a, lists);
            a->modules().exec("gui_invite");
            if (auto p = page.lock()) {
                gui_invite_init(*a, *p);
            }
        });
        // The activity screen's key of the badge its prompt reply redraws.
        app->entries().define<shop::ActivityPromptKey>([this](std::string_view code) { promptKey = code; });
        app::send(*app, HolderGetInviteInfo{});
        ASSERT_TRUE(quiet()) << dump();
        backend->frames(2);
    }
    host::Node& pageNode() { return *page.lock(); }
    std::string promptKey;
    bool tapButton(int k)
    {
        auto* button = invitePageButton(pageNode(), k);
        return button != nullptr && driver->tapNode(*button);
    }
    // The texts of the tips on a scene (the running one when none is given).
    std::vector<std::string> tips(host::NodePtr scene = nullptr) const
    {
        std::vector<std::string> out;
        if (!scene) {
            scene = app->director().runningScene();
        }
        if (!scene) {
            return out;
        }
        for (const auto& child : scene->getChildren()) {
            if (child->getZOrder() != app::kTipZOrder) {
                continue;
            }
            host::forEachDescendant(*child, [&](host::Node& n) {
                if (auto* label = dynamic_cast<host::LabelTTF*>(&n)) {
                    out.push_back(label->getString());
                }
            });
        }
        return out;
    }
    host::WeakNodePtr page;
};

TEST_F(InvitationLoopback, AnInvitersCodeIsEnteredAndATierClaimed)
{
    startAtHome();
    ASSERT_TRUE(quiet()) << dump();
    openPage();
    EXPECT_EQ(lastBody("friendList"), "c=Friend&m=friendList&params={}&k=***") << "24062 at the end of the init";
    EXPECT_TRUE(driver->showsText("DEV001")) << "the own code";
    EXPECT_TRUE(driver->showsText("x30"))
        << "the waiting rebate" << apptest::joinLines(driver->visibleTexts()) << dump();
    EXPECT_TRUE(driver->showsText("x50")) << "the total rebate";

    // The own code is refused before anything is sent.
    auto field = std::dynamic_pointer_cast<host::CursorTextField>(inviteTable(*app).codeField.lock());
    ASSERT_TRUE(field);
    field->setString("DEV001");
    ASSERT_TRUE(tapButton(1));
    backend->frames(2);
    EXPECT_EQ(requests("invite"), 0);
    EXPECT_TRUE(driver->showsText("不能输入自己的邀请码"));

    // An inviter's code.
    backend->advance(3);
    field->setString("FRIEND88");
    ASSERT_TRUE(tapButton(1));
    ASSERT_TRUE(waitFor([this] { return requests("invite") == 1; })) << dump();
    ASSERT_TRUE(quiet());
    EXPECT_EQ(lastBody("invite"), "c=Canal&m=invite&params={inviteCode:'FRIEND88'}&k=***");
    EXPECT_EQ(field->getString(), "") << "the field is emptied on the reply";
    backend->frames(2);
    EXPECT_TRUE(driver->showsText("钻石")) << "the reward pop-up shows the code's own reward";
    // The reward pop-up's OK: item 1 of its menu 22 in its panel 1.
    host::MenuItem* ok = nullptr;
    host::forEachDescendant(*app->director().runningScene(), [&](host::Node& n) {
        auto* menu = dynamic_cast<host::Menu*>(&n);
        if (menu != nullptr && menu->getTag() == 22 && menu->getParent() && menu->getParent()->getTag() == 1) {
            ok = dynamic_cast<host::MenuItem*>(menu->getChildByTag(1).get());
        }
    });
    ASSERT_TRUE(ok) << "the reward pop-up";
    ok->activate();
    backend->frames(2);

    // Tier 1 (one invited player needed, three invited): claimed; its look changes on the reply.
    backend->advance(1);
    ASSERT_TRUE(tapButton(5));
    ASSERT_TRUE(waitFor([this] { return requests("inviteReward") == 1; })) << dump();
    ASSERT_TRUE(quiet());
    EXPECT_EQ(lastBody("inviteReward"), "c=Canal&m=inviteReward&params={code:1}&k=***");
    ASSERT_TRUE(waitFor([this] { return requests("getPrompt") >= 2; })) << "after home's own prompt request";
    EXPECT_EQ(lastBody("getPrompt"), "c=Player&m=getPrompt&params={rank:'a'}&k=***");
    EXPECT_EQ(promptKey, "QX0003");
    EXPECT_FALSE(invitePageButton(pageNode(), 5)->isVisible());
    EXPECT_FALSE(host::childByTags(&pageNode(), {80, 5})->isVisible()) << "the claim picture";
    EXPECT_TRUE(host::childByTags(&pageNode(), {80, 15})->isVisible()) << "the claimed picture";
    const auto& lists = invitationLists(*app);
    ASSERT_TRUE(lists.playerInviteRewardInfo);
    EXPECT_EQ(lists.playerInviteRewardInfo->size(), 1u);

    // Tier 3 needs five: a tip, nothing sent; its button was disabled at init.
    EXPECT_FALSE(dynamic_cast<host::MenuItem*>(invitePageButton(pageNode(), 7))->isEnabled());

    // The rebate: sent once, then the button stays disabled; the badge key is set again.
    promptKey.clear();
    backend->advance(1);
    ASSERT_TRUE(tapButton(4));
    ASSERT_TRUE(waitFor([this] { return requests("invitePay") == 1; })) << dump();
    ASSERT_TRUE(quiet());
    EXPECT_EQ(lastBody("invitePay"), "c=Canal&m=invitePay&params={}&k=***");
    EXPECT_FALSE(dynamic_cast<host::MenuItem*>(invitePageButton(pageNode(), 4))->isEnabled());
    EXPECT_EQ(promptKey, "QX0003");
}

TEST_F(InvitationLoopback, TheInvitedPlayersPopupBefriendsOnlyThoseNotYetFriends)
{
    startAtHome();
    ASSERT_TRUE(quiet()) << dump();
    openPage();
    ASSERT_TRUE(tapButton(3));
    backend->frames(2);
    EXPECT_TRUE(driver->showsText("林间旅人"));
    EXPECT_TRUE(driver->showsText("老朋友"));
    // The rows in list order: 老朋友 is a friend already, so its button is disabled.
    std::vector<host::MenuItem*> buttons;
    host::forEachDescendant(*app::rootLayerOf(*app->director().runningScene())->getChildByTag(kInvitePopupTag),
                            [&](host::Node& n) {
                                auto* item = dynamic_cast<host::MenuItemImage*>(&n);
                                if (item != nullptr && item->handlerName().empty()) {
                                    buttons.push_back(item); // the rows' add buttons, bound by the page
                                }
                            });
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_FALSE(buttons[0]->isEnabled()) << "老朋友";
    ASSERT_TRUE(buttons[2]->isEnabled());
    ASSERT_TRUE(driver->tapNode(*buttons[2]));
    ASSERT_TRUE(waitFor([this] { return requests("request") == 1; })) << dump();
    ASSERT_TRUE(quiet());
    EXPECT_EQ(lastBody("request"), "c=Friend&m=request&params={friendId:30002}&k=***");
    EXPECT_FALSE(buttons[2]->isEnabled()) << "stays disabled whatever the reply";
    backend->frames(2);
    EXPECT_TRUE(driver->showsText("好友请求已发送"));
    ASSERT_TRUE(driver->tapHandler("friendInviteBackSelector"));
    backend->frames(2);
    EXPECT_FALSE(app::rootLayerOf(*app->director().runningScene())->getChildByTag(kInvitePopupTag));
}

TEST_F(InvitationLoopback, ATierTheServerRefusesDoesNotLookClaimed)
{
    startAtHome();
    ASSERT_TRUE(quiet()) << dump();
    openPage();
    // The page believes in five invited players; the server knows three, so tier 3 is refused.
    auto& lists = invitationLists(*app);
    ASSERT_TRUE(lists.playerInviteInfo);
    lists.playerInviteInfo->push_back(lists.playerInviteInfo->front());
    lists.playerInviteInfo->push_back(lists.playerInviteInfo->front());
    auto* tier3 = dynamic_cast<host::MenuItem*>(invitePageButton(pageNode(), 7));
    ASSERT_TRUE(tier3);
    tier3->setEnabled(true);
    ASSERT_TRUE(tapButton(7));
    ASSERT_TRUE(waitFor([this] { return requests("inviteReward") == 1; })) << dump();
    ASSERT_TRUE(quiet());
    EXPECT_EQ(lastBody("inviteReward"), "c=Canal&m=inviteReward&params={code:3}&k=***");
    backend->frames(2);
    EXPECT_TRUE(driver->showsText("邀请人数未达到要求")) << apptest::joinLines(driver->visibleTexts());
    EXPECT_TRUE(tier3->isVisible());
    EXPECT_TRUE(tier3->isEnabled()) << "usable again";
    EXPECT_TRUE(host::childByTags(&pageNode(), {80, 7})->isVisible()) << "the claim picture stays";
    EXPECT_FALSE(host::childByTags(&pageNode(), {80, 17})->isVisible()) << "no claimed picture";
}

TEST_F(InvitationLoopback, TheOlderCodeScreenChecksSendsThePagesBodyAndLeadsToTheInviteCodeScreen)
{
    startAtHome();
    ASSERT_TRUE(quiet()) << dump();
    InvitedPlayer invited;
    invited.userId = 20001;
    invited.invitedCode = "OLD001";
    storeInvitationLists(*app, InvitationLists{.playerInviteInfo = std::vector<InvitedPlayer>{invited}});
    app::openScreen(*app, kOlderCodeScene);
    ASSERT_TRUE(waitFor([this] { return sceneRunning(std::string(kOlderCodeScene)); })) << dump();
    ASSERT_TRUE(quiet());

    // The field stands where the layout's child 2/1/3 does, in node 2/1.
    auto layer = app::rootLayerOf(*app->director().runningScene());
    ASSERT_TRUE(layer);
    host::Node* section = host::childByTags(layer.get(), {2, 1});
    ASSERT_NE(section, nullptr);
    std::shared_ptr<host::CursorTextField> field;
    for (const auto& child : section->getChildren()) {
        if (auto f = std::dynamic_pointer_cast<host::CursorTextField>(child)) {
            field = f;
        }
    }
    ASSERT_TRUE(field) << "the code field in node 2/1";
    EXPECT_EQ(field->getPosition(), section->getChildByTag(3)->getPosition());

    // The checks, in their order, send nothing.
    const struct {
        const char* code;
        const char* tip;
    } refused[] = {
        {"", "请输入邀请码"},
        {"DEV001", "不能输入自己的邀请码"}, // the player's own code
        {"OLD001", "已经输入过该邀请码"},   // an invited player's code
    };
    for (const auto& c : refused) {
        backend->advance(3); // the last tip has gone
        field->setString(c.code);
        ASSERT_TRUE(driver->tapHandler(std::string(kOlderCodeSendHandler))) << dump();
        backend->frames(2);
        EXPECT_EQ(tips(), std::vector<std::string>{c.tip}) << "'" << c.code << "'";
        EXPECT_TRUE(sceneRunning(std::string(kOlderCodeScene))) << "'" << c.code << "'";
    }
    EXPECT_EQ(requests("invite"), 0);

    // The reward button does nothing.
    ASSERT_TRUE(driver->tapHandler(std::string(kOlderCodeRewardHandler)));
    backend->frames(2);
    EXPECT_TRUE(sceneRunning(std::string(kOlderCodeScene)));

    // A good code goes out with the page's body, and the screen leaves for the invite-code screen.
    backend->advance(3);
    field->setString("FRIEND88");
    const host::NodePtr older = app->director().runningScene(); // held, for a tip the reply puts on it
    ASSERT_TRUE(driver->tapHandler(std::string(kOlderCodeSendHandler)));
    ASSERT_TRUE(waitFor([this] { return sceneRunning(std::string(kInviteCodeScene)); })) << dump();
    // The reply's tip, watched for frame by frame (it is gone after about a second), over whichever
    // screen ran when the reply came.
    const std::vector<std::string> accepted{"邀请码使用成功"};
    EXPECT_TRUE(waitFor([&] { return tips() == accepted || tips(older) == accepted; }))
        << "tips: " << apptest::joinLines(tips()) << "; requests: " << requests("invite")
        << "; pending: " << app->http().pending() << "; running: " << sceneRunning(std::string(kInviteCodeScene))
        << "\n"
        << dump();
    ASSERT_TRUE(quiet());
    EXPECT_EQ(requests("invite"), 1);
    EXPECT_EQ(lastBody("invite"), "c=Canal&m=invite&params={inviteCode:'FRIEND88'}&k=***");
    EXPECT_EQ(field->getString(), "") << "the reply empties the field";

    // The reply merges its item lists, and nothing else of the store.
    auto& store = app->state<app::Win01bData>();
    const auto cards = store.playerHoldCardInfo.size();
    ASSERT_GT(cards, 0u);
    field->setString("LUCKY777");
    const nlohmann::json reply = {{"errorCode", 0},
                                  {"result",
                                   {{"playerItemAddInfo", {{{"id", 990001}, {"itemCode", 19}, {"num", 4}}}},
                                    {"playerHoldCardInfo", nlohmann::json::array()}}}};
    app::onHandleHttpRequest(*app, reply.dump(), "35001");
    ASSERT_EQ(store.playerHoldItemInfo.count(990001), 1u);
    EXPECT_EQ(store.playerHoldItemInfo.at(990001).num, 4);
    EXPECT_EQ(store.playerHoldCardInfo.size(), cards) << "only the item lists merge";
    EXPECT_EQ(field->getString(), "");

    // The shared back button leads from the screen to the invite-code screen.
    app::openScreen(*app, kOlderCodeScene);
    ASSERT_TRUE(waitFor([this] { return sceneRunning(std::string(kOlderCodeScene)); })) << dump();
    backend->advance(1);
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector01_13")) << dump();
    ASSERT_TRUE(waitFor([this] { return sceneRunning(std::string(kInviteCodeScene)); })) << dump();
}

} // namespace
} // namespace social
