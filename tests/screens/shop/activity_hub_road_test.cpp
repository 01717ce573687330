// The activities hub from home against the dev server on loopback: home's activity button opens it
// on the first page by sort, every page is reached through the icon strip, two level tiers and a
// total login tier are claimed, the reel takes an investment, a recharge tier, a money fortune draw
// and the free gold are taken (the reward pop-up each time, then the silent red-dot refresh whose
// reply hides the level icon's dot once nothing is left to claim), and the back button leads home;
// every body is checked where the dev server took it. The invitation page's claims redraw its dot.

#include <algorithm>
#include <array>
#include <atomic>

#include <gtest/gtest.h>

#include "app/win01b_data.h"
#include "devserver/envelope.h"
#include "host/native/wall_clock.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/table_view.h"
#include "screens/login/login_test_support.h"
#include "screens/shop/activity_hub.h"
#include "screens/social/invitation_page.h"
#include "ui/ui_services.h"

namespace shop {
namespace {

struct ActivityHubRoad : logintest::LoginLoopbackTest {
    // The host clock is the test's: page switches go one a second by its monotonic count.
    void SetUp() override
    {
        auto fake = std::make_unique<host::native::FakeWallClock>(1'800'000'000'000, 8 * 60);
        clock = fake.get();
        wallClock = std::move(fake);
        // The server's clock stands at 11:30 on the device's clock (UTC+8): inside the first free gold window.
        serverClockMs = [] { return std::int64_t{1'799'983'800'000}; };
        logintest::LoginLoopbackTest::SetUp();
    }
    host::native::FakeWallClock* clock = nullptr;
    std::string running() const { return app->director().runningScene()->getName(); }
    bool settled()
    {
        return waitFor([this] { return app->http().pending() == 0; });
    }
    bool tap(const std::string& handler, int tag = -1)
    {
        backend->advance(0.9);
        auto found = driver->findAll([&](const host::Node& n) {
            const auto* item = dynamic_cast<const host::MenuItem*>(&n);
            return item != nullptr && item->handlerName() == handler && (tag < 0 || n.getTag() == tag) &&
                   n.isVisibleInTree();
        });
        return !found.empty() && driver->tapNode(*found.front());
    }
    bool dismissAward()
    {
        backend->advance(0.5);
        auto found = driver->findAll([](const host::Node& n) {
            return dynamic_cast<const host::MenuItem*>(&n) != nullptr && n.getTag() == 1 && n.getParent() != nullptr &&
                   n.getParent()->getTag() == 22 && n.isVisibleInTree();
        });
        return !found.empty() && driver->tapNode(*found.front());
    }
    // Taps the strip's icon at `position` (a second after the last switch: one switch a second).
    bool tapIcon(std::size_t position, bool secondLater = true)
    {
        if (secondLater) {
            clock->advance(1000);
            // A request in flight masks the screen: the invitation page asks for more after its own.
            if (!settled()) {
                return false;
            }
        }
        backend->advance(0.1);
        auto list = std::dynamic_pointer_cast<host::TableView>(hub().activityList.lock());
        if (!list) {
            return false;
        }
        list->setContentOffset({-static_cast<double>(stripFirstIcon(position, hub().activity.size())) * 60, 0});
        backend->frames(2);
        auto cell = list->cellAtIndex(position);
        return cell && driver->tapNode(*cell);
    }
    // Logs in, waits for home and opens the hub from its activity button.
    // The activities' purse: a role of 2000 gold and VIP level 4 (2000 gold recharged in all, the
    // Vip table's step to level 4).
    void giveTheRoleGold()
    {
        const auto session = server.context().state.session(app->state<app::Session>().playerKey);
        ASSERT_TRUE(session);
        server.context().state.editProgress(session->userId, [](nlohmann::json& doc) {
            doc["gold"] = 2000;
            doc["totalGold"] = 2000;
            doc["vipLevel"] = 4;
        });
    }

    void openHubFromHome()
    {
        startAtHome();
        ASSERT_FALSE(HasFatalFailure());
        giveTheRoleGold();
        ASSERT_TRUE(settled()) << dump();
        ASSERT_TRUE(tap("TTmenuhomepageSelectoractived"));
        ASSERT_TRUE(waitFor([this] { return running() == "activityScene"; })) << running() << dump();
        ASSERT_TRUE(settled()) << dump();
    }
    // The strip position of an activity (the strip's size when it has none).
    std::size_t positionOf(std::string_view code)
    {
        const auto all = codes();
        return static_cast<std::size_t>(std::find(all.begin(), all.end(), code) - all.begin());
    }
    Gui32Table& hub() { return app->state<Gui32Table>(); }
    std::vector<std::string> codes()
    {
        std::vector<std::string> out;
        for (const auto& p : hub().activity) {
            out.push_back(p.config.code);
        }
        return out;
    }
    // A button of the fund list's row `row`, by its member.
    bool tapFundButton(std::size_t row, std::string_view name)
    {
        backend->advance(0.9);
        auto list = std::dynamic_pointer_cast<host::TableView>(hub().fundList.lock());
        auto cell = list ? list->cellAtIndex(row) : nullptr;
        host::NodePtr button;
        if (cell) {
            host::forEachDescendant(*cell, [&](host::Node& n) {
                if (!button) {
                    button = n.getMember(std::string(name));
                }
            });
        }
        return button && driver->tapNode(*button);
    }
    // The fund's replies carry the server's purse (VIP 4, 2000 gold): bought for 1500, then the
    // level 10 payout of 200 claimed at level 12; the level 20 one stays disabled.
    void buyFundAndClaim()
    {
        auto& player = *app->state<app::Win01bData>().playerInfo;
        EXPECT_EQ(player.vipLevel, 4);
        EXPECT_EQ(player.gold, 2000);
        EXPECT_EQ(hub().fundTable, (std::vector<long long>{1, 2, 3}));
        ASSERT_TRUE(tapFundButton(1, kFundClaim));
        EXPECT_EQ(hub().fundCurDrawId, 0) << "before the purchase a claim only tips";
        ASSERT_TRUE(tapFundButton(0, kFundBuy));
        ASSERT_TRUE(settled()) << dump();
        EXPECT_TRUE(hub().fundInfo.flag);
        EXPECT_EQ(player.gold, 500);
        ASSERT_TRUE(tapFundButton(1, kFundClaim));
        ASSERT_TRUE(settled()) << dump();
        ASSERT_TRUE(dismissAward());
        EXPECT_EQ(player.gold, 700);
        EXPECT_EQ(hub().fundInfo.code, std::optional<std::string>("1"));
        EXPECT_EQ(hub().fundTable, (std::vector<long long>{2, 3}));
        EXPECT_FALSE(dotShown("QX0012"));
    }
    // No card: the daily reward only tips; the card bought through the purchase stand-in, its
    // 30 days from the server's record, then today's reward.
    void buyMonthCardAndPick()
    {
        EXPECT_EQ(hub().monthInfo.leftDays, 0);
        const int sent = requests("pickMonthTicket");
        ASSERT_TRUE(tap("drawRewardCallbackSelector"));
        backend->frames(5);
        EXPECT_EQ(requests("pickMonthTicket"), sent) << "no card, no request";
        ASSERT_TRUE(tap("buyMonthCardCallbackSelector"));
        ASSERT_TRUE(waitFor([this] { return hub().monthInfo.leftDays == 30; })) << dump();
        ASSERT_TRUE(settled()) << dump();
        EXPECT_FALSE(tap("renewMonthCardCallbackSelector")) << "30 days left: no renewal";
        ASSERT_TRUE(tap("drawRewardCallbackSelector"));
        ASSERT_TRUE(settled()) << dump();
        ASSERT_TRUE(dismissAward());
        EXPECT_TRUE(hub().monthInfo.todayPicked);
    }
    // The first day's claim: the timeline, then the pop-up of its pack; closed for the rest of
    // the server's day.
    void claimSeriesLogin()
    {
        EXPECT_EQ(hub().seriesInfo.sum, 0);
        ASSERT_TRUE(tap("TTmenumailPageSelector32_3_1"));
        // The claim's answer locks the strip; no request pending can also mean not yet sent.
        ASSERT_TRUE(waitFor([this] { return hub().stripLocked; })) << "the strip waits for the timeline\n" << dump();
        ASSERT_TRUE(settled()) << dump();
        backend->advance(1.0);
        EXPECT_FALSE(hub().stripLocked);
        ASSERT_TRUE(dismissAward());
        EXPECT_EQ(hub().seriesInfo.sum, 1);
        EXPECT_FALSE(tap("TTmenumailPageSelector32_3_1")) << "claimed today: the button is hidden";
    }
    // Level 1 for 50 gold: the reel turns, no page switch goes through while it does, and it
    // stops column by column on the server's 97 (0, 0, 0, 9, 7), then names the amount.
    void investInReel()
    {
        auto& player = *app->state<app::Win01bData>().playerInfo;
        auto& reel = hub().mammon;
        EXPECT_EQ(reel.level, 1);
        // 30000 days after a registration at 0: 9166 whole days and a part are left.
        auto root = hub().activity[hub().pageIndex - 1].rootNode.lock();
        ASSERT_TRUE(root);
        auto end = std::dynamic_pointer_cast<host::LabelTTF>(root->getMember(std::string(kMammonEnd)));
        ASSERT_TRUE(end);
        EXPECT_EQ(end->getString(), "剩余时间:9167天");
        const long long gold = player.gold;
        ASSERT_TRUE(tap("TTmenumailPageSelector32_1_1"));
        EXPECT_TRUE(reel.turning);
        const auto page = hub().pageIndex;
        ASSERT_TRUE(tapIcon(0));
        EXPECT_EQ(hub().pageIndex, page) << "no switch while the reel turns";
        ASSERT_TRUE(settled()) << dump();
        EXPECT_TRUE(reel.hasResult);
        EXPECT_EQ(reel.digits, (std::array<int, 5>{0, 0, 0, 9, 7}));
        EXPECT_EQ(reel.level, 2);
        EXPECT_EQ(player.gold, gold - 50 + 97);
        ASSERT_TRUE(waitFor([&reel] { return !reel.turning; })) << dump();
        EXPECT_EQ(reel.nextStop, 6u);
        for (std::size_t c = 0; c < 5; ++c) {
            EXPECT_EQ(reel.columns[c][static_cast<std::size_t>(reel.digits[c])], 18) << "column " << c;
        }
        EXPECT_TRUE(dotShown("QX0001")) << "two levels are left";
    }
    // The role's 2000 gold recharged (its VIP 4) reach tiers 1 (60), 2 (300) and 3 (1000): tier 1
    // claimed, then shown as claimed; the others keep their claim and the page its dot.
    void claimRechargeTier()
    {
        EXPECT_EQ(chargeTierLook(hub().chargeStates, 1), ChargeTierLook::claim);
        EXPECT_EQ(chargeTierLook(hub().chargeStates, 2), ChargeTierLook::claim);
        ASSERT_TRUE(tap("TTmenumailPageSelector32_2_2", 1));
        ASSERT_TRUE(settled()) << dump();
        ASSERT_TRUE(dismissAward());
        EXPECT_EQ(chargeTierLook(hub().chargeStates, 1), ChargeTierLook::claimed);
        EXPECT_FALSE(tap("TTmenumailPageSelector32_2_2", 1)) << "claimed: the button is hidden";
        EXPECT_EQ(chargeTierLook(hub().chargeStates, 3), ChargeTierLook::claim);
        EXPECT_TRUE(dotShown("QX0004")) << "two tiers are left";
    }
    // VIP 4 allows four draws; the first gives 1·12² + 10·12 + 100 = 364 money at level 12.
    void drawFortune()
    {
        auto& player = *app->state<app::Win01bData>().playerInfo;
        EXPECT_EQ(hub().drawGold, 1);
        const long long money = player.money;
        ASSERT_TRUE(tap("TTmenumailPageSelector32_5_1"));
        ASSERT_TRUE(settled()) << dump();
        EXPECT_EQ(hub().drawGold, 2);
        EXPECT_EQ(player.money, money + 364);
        EXPECT_TRUE(dotShown("QX0006")) << "three draws are left";
    }
    // 11:30 on the device's clock with the gift open: lit; claimed once, then dark.
    void claimFreeGold()
    {
        auto& player = *app->state<app::Win01bData>().playerInfo;
        auto lit = [this] {
            host::NodePtr light;
            for (const auto& page : hub().activity) {
                if (auto root = page.rootNode.lock(); root && page.config.code == kFreeGoldActivity) {
                    light = root->getMember(std::string(kFreeGoldLights[0]));
                }
            }
            return light && light->isVisible();
        };
        EXPECT_TRUE(hub().broadGold);
        EXPECT_TRUE(lit());
        const long long gold = player.gold;
        ASSERT_TRUE(tap("TTmenumailPageSelector32_4_1"));
        ASSERT_TRUE(settled()) << dump();
        EXPECT_FALSE(hub().broadGold);
        EXPECT_FALSE(lit());
        EXPECT_EQ(player.gold, gold + 50);
        EXPECT_FALSE(dotShown("QX0005"));
        const int sent = requests("broadGold");
        ASSERT_TRUE(tap("TTmenumailPageSelector32_4_1"));
        backend->frames(5);
        EXPECT_EQ(requests("broadGold"), sent) << "the flag is off: nothing goes out";
    }
    bool dotShown(const std::string& code)
    {
        auto it = hub().redDots.find(code);
        auto dot = it == hub().redDots.end() ? nullptr : it->second.lock();
        return dot && dot->isVisible();
    }
};

TEST_F(ActivityHubRoad, FromHomeThroughEveryPageClaimingLevelAndLoginTiers)
{
    startAtHome();
    ASSERT_FALSE(HasFatalFailure());
    giveTheRoleGold();
    ASSERT_TRUE(settled()) << dump();
    server.clearLog();
    ASSERT_TRUE(tap("TTmenuhomepageSelectoractived"));
    ASSERT_TRUE(waitFor([this] { return running() == "activityScene"; })) << running() << dump();
    ASSERT_TRUE(settled()) << dump();
    backend->frames(3);
    // By sort, the login bonus first (the tutorial's claim); the seven-day goals have no page.
    EXPECT_EQ(codes(), (std::vector<std::string>{"QX0007", "QX0009", "QX0008", "QX0002", "QX0012", "QX0013", "QX0006",
                                                 "QX0003", "QX0001", "QX0004", "QX0005"}));
    EXPECT_EQ(hub().pageIndex, 1u);
    EXPECT_EQ(hub().loginRows, (std::vector<long long>{1, 2, 3}));
    bool named = false;
    host::forEachDescendant(*app->director().runningScene(), [&named](host::Node& n) {
        named = named || n.getMember(std::string(kStripIconMember) + "QX0009") != nullptr;
    });
    EXPECT_TRUE(named) << "a script reaches a strip icon by its activity's code";
    EXPECT_TRUE(dotShown("QX0009"));
    EXPECT_TRUE(dotShown("QX0007"));
    EXPECT_TRUE(dotShown("QX0002")) << "the fixture's prompts";
    EXPECT_FALSE(dotShown("QX0003")) << "home's prompts hold no flag for it";
    ASSERT_TRUE(tap("TTmenumailPageSelector32_6_1", 1));
    ASSERT_TRUE(settled()) << dump();
    ASSERT_TRUE(dismissAward());
    EXPECT_EQ(hub().loginRows, (std::vector<long long>{2, 3}));
    EXPECT_TRUE(dotShown("QX0007")) << "tier 2 (3 days) is still to claim";

    // Every page through the strip; a second tap within the same second switches nothing.
    ASSERT_TRUE(tapIcon(1));
    ASSERT_TRUE(tapIcon(2, false));
    ASSERT_TRUE(settled()) << dump();
    EXPECT_EQ(hub().pageIndex, 2u);
    EXPECT_EQ(hub().levelRows, (std::vector<long long>{1, 2, 3, 4}));
    // Level 12 reaches tiers 1 and 2: each claimed from the first row, the rows below moving up.
    for (long long claimed = 1; claimed <= 2; ++claimed) {
        ASSERT_TRUE(tap("TTmenumailPageSelector32_7_1", 1));
        ASSERT_TRUE(settled()) << dump();
        ASSERT_TRUE(dismissAward()) << "claim " << claimed;
        backend->frames(2);
    }
    EXPECT_EQ(hub().levelRows, (std::vector<long long>{3, 4}));
    EXPECT_FALSE(dotShown("QX0009")) << "nothing left to claim";
    EXPECT_TRUE(dotShown("QX0007"));
    // Tier 3 needs level 15: its row shows the not-reached button, no claim.
    EXPECT_FALSE(tap("TTmenumailPageSelector32_7_1", 1));
    for (std::size_t position = 2; position < hub().activity.size(); ++position) {
        ASSERT_TRUE(tapIcon(position)) << position;
        ASSERT_TRUE(settled()) << dump();
        backend->frames(30);
        // A page may ask for its figures only once it is shown: wait for that answer too.
        ASSERT_TRUE(settled()) << dump();
        EXPECT_EQ(hub().pageIndex, position + 1);
        EXPECT_TRUE(hub().activity[position].rootNode.lock()) << "page " << position << " is built";
        if (hub().activity[position].config.code == "QX0008") {
            claimSeriesLogin();
            ASSERT_FALSE(HasFatalFailure());
        }
        if (hub().activity[position].config.code == "QX0012") {
            buyFundAndClaim();
            ASSERT_FALSE(HasFatalFailure());
        }
        if (hub().activity[position].config.code == "QX0013") {
            buyMonthCardAndPick();
            ASSERT_FALSE(HasFatalFailure());
        }
        const std::string code = hub().activity[position].config.code;
        if (code == "QX0006") {
            drawFortune();
        } else if (code == "QX0001") {
            investInReel();
        } else if (code == "QX0004") {
            claimRechargeTier();
        } else if (code == "QX0005") {
            claimFreeGold();
        }
        ASSERT_FALSE(HasFatalFailure());
    }

    ASSERT_TRUE(tap("TTmenuhomepageSelector32_03"));
    ASSERT_TRUE(waitFor([this] { return running() == "homeScene"; })) << running() << dump();

    std::vector<std::string> bodies;
    for (const auto& e : server.logEntries()) {
        if (e.server == "game" && (e.c == "Canal" || (e.c == "Player" && e.m == "getPrompt"))) {
            bodies.push_back(e.body);
            EXPECT_EQ(e.code, 0) << e.body;
        }
    }
    const std::vector<std::string> expected = {
        "c=Canal&m=getActivityList&params={}&k=***",            // 4018, home's activity button
        "c=Canal&m=tLoginBonusInfo&params={}&k=***",            // 24004, the first page shows
        "c=Canal&m=tLoginBonus&params={activityId:'1'}&k=***",  // 24005
        "c=Player&m=getPrompt&params={rank:'a'}&k=***",         // 24059
        "c=Canal&m=lvlBonusInfo&params={}&k=***",               // 24002
        "c=Canal&m=lvlBonus&params={activityId:'1'}&k=***",     // 24003
        "c=Player&m=getPrompt&params={rank:'a'}&k=***",         // 24059
        "c=Canal&m=lvlBonus&params={activityId:'2'}&k=***",     // 24003
        "c=Player&m=getPrompt&params={rank:'a'}&k=***",         // 24059
        "c=Canal&m=sLoginBonusInfo&params={}&k=***",            // 24006
        "c=Canal&m=sLoginBonus&params={}&k=***",                // 24007
        "c=Player&m=getPrompt&params={rank:'a'}&k=***",         // 24059
        "c=Canal&m=getFundInfo&params={}&k=***",                // 24052
        "c=Canal&m=buyFund&params={}&k=***",                    // 24053
        "c=Canal&m=getFundBonus&params={configId:1}&k=***",     // 24054
        "c=Player&m=getPrompt&params={rank:'a'}&k=***",         // 24059
        "c=Canal&m=getMonthTicketInfo&params={}&k=***",         // 24055, no card yet
        "c=Canal&m=payOrder&params={code:0}&k=***",             // 1008, the month card's recharge row
        "c=Canal&m=getMonthTicketInfo&params={}&k=***",         // 24055, after the paid order
        "c=Canal&m=pickMonthTicket&params={}&k=***",            // 24057
        "c=Player&m=getPrompt&params={rank:'a'}&k=***",         // 24059
        "c=Canal&m=drawGoldInfo&params={}&k=***",               // 24018, money fortune
        "c=Canal&m=drawGold&params={activityId:'1'}&k=***",     // 24019
        "c=Player&m=getPrompt&params={rank:'a'}&k=***",         // 24059
        "c=Canal&m=getInviteInfo&params={}&k=***",              // 24011, the invitation page
        "c=Canal&m=getMammonInfo&params={}&k=***",              // 24012, the mammon reel
        "c=Canal&m=mammon&params={activityId:'1'}&k=***",       // 24013
        "c=Player&m=getPrompt&params={rank:'a'}&k=***",         // 24059
        "c=Canal&m=sumChargeInfo&params={}&k=***",              // 24016, total recharge
        "c=Canal&m=sumChargeBonus&params={activityId:1}&k=***", // 24017
        "c=Player&m=getPrompt&params={rank:'a'}&k=***",         // 24059
        "c=Canal&m=broadGoldInfo&params={}&k=***",              // 24008, free gold
        "c=Canal&m=broadGold&params={}&k=***",                  // 24009
        "c=Player&m=getPrompt&params={rank:'a'}&k=***",         // 24059
    };
    EXPECT_EQ(bodies, expected);
    // 24060 goes beside the paid card's 24055, in whichever order the two connections land.
    EXPECT_EQ(requests("getMiniInfo"), 1);
    EXPECT_EQ(lastBody("getMiniInfo"), "c=Player&m=getMiniInfo&params={}&k=***");
}

// The failing ways of the reel and of the money fortune, against the dev server: a refused
// investment stops the reel at once (the page may switch again), the last level leaves the finished
// text and no price, and with no draw left neither page sends anything more.
TEST_F(ActivityHubRoad, ARefusedInvestmentStopsTheReelAndUsedUpPagesSendNothing)
{
    openHubFromHome();
    ASSERT_FALSE(HasFatalFailure());
    // A page comes to rest, asks for its state and has its answer.
    const auto show = [this](std::size_t at) {
        if (!tapIcon(at)) {
            return false;
        }
        backend->frames(30);
        return settled();
    };

    // Money fortune at VIP 4 (the server's purse): four draws, then none; a press sends nothing.
    ASSERT_TRUE(show(positionOf("QX0006"))) << dump();
    for (long long draw = 1; draw <= 4; ++draw) {
        EXPECT_EQ(hub().drawGold, draw);
        ASSERT_TRUE(tap("TTmenumailPageSelector32_5_1")) << draw;
        ASSERT_TRUE(settled()) << dump();
    }
    EXPECT_EQ(hub().drawGold, 0);
    EXPECT_EQ(lastBody("drawGold"), "c=Canal&m=drawGold&params={activityId:'4'}&k=***");
    ASSERT_TRUE(tap("TTmenumailPageSelector32_5_1"));
    backend->frames(5);
    EXPECT_EQ(requests("drawGold"), 4) << "no draw left: no id 0 goes out";

    // The reel's page ends an hour, a minute and a second after the server's clock (the role
    // registered at 0): the end label ticks as a clock, and stops when another page shows.
    constexpr double kServerMs = 1'799'983'800'000;
    hub().activity[positionOf("QX0001")].config.endDay = (kServerMs + 3'661'000) / 86'400'000;
    ASSERT_TRUE(show(positionOf("QX0001"))) << dump();
    auto endLabel = [this] {
        auto root = hub().activity[positionOf("QX0001")].rootNode.lock();
        auto label =
            root ? std::dynamic_pointer_cast<host::LabelTTF>(root->getMember(std::string(kMammonEnd))) : nullptr;
        return label ? label->getString() : std::string("none");
    };
    EXPECT_EQ(endLabel(), "剩余时间:01:01:01");
    EXPECT_TRUE(hub().countdown.has_value());
    // Level 1's range: the lowest return, then the highest, each with its texts.
    {
        auto root = hub().activity[positionOf("QX0001")].rootNode.lock();
        ASSERT_TRUE(root);
        auto range = std::dynamic_pointer_cast<host::LabelTTF>(root->getMember(std::string(kMammonRange)));
        ASSERT_TRUE(range);
        EXPECT_EQ(range->getString(), "预计返还60钻石，最高可得150钻石");
    }
    backend->advance(1.05);
    EXPECT_EQ(endLabel(), "剩余时间:01:01:00");
    // The reel: level 1 turns and stops; then the client asks for a level the server does not
    // have next: refused, the reel stops at once and the strip switches again.
    auto& reel = hub().mammon;
    ASSERT_TRUE(tap("TTmenumailPageSelector32_1_1"));
    ASSERT_TRUE(settled()) << dump();
    ASSERT_TRUE(waitFor([&reel] { return !reel.turning; })) << dump();
    EXPECT_EQ(reel.level, 2);
    // (The refusal may land within the tap's own frames: the request only goes out once the reel
    // turns, so its body shows the reel started.)
    reel.level = 3;
    ASSERT_TRUE(tap("TTmenumailPageSelector32_1_1"));
    ASSERT_TRUE(settled()) << dump();
    EXPECT_FALSE(reel.turning) << "no result comes: the reel stops";
    EXPECT_EQ(lastBody("mammon"), "c=Canal&m=mammon&params={activityId:'3'}&k=***");
    // Levels 2 and 3 as the server has them; after the last, the finished text and no price.
    reel.level = 2;
    for (int level = 2; level <= 3; ++level) {
        ASSERT_TRUE(tap("TTmenumailPageSelector32_1_1")) << level;
        ASSERT_TRUE(settled()) << dump();
        ASSERT_TRUE(waitFor([&reel] { return !reel.turning; })) << dump();
    }
    EXPECT_EQ(reel.level, 0);
    auto page = hub().activity[positionOf("QX0001")].rootNode.lock();
    ASSERT_TRUE(page);
    auto range = std::dynamic_pointer_cast<host::LabelTTF>(page->getMember(std::string(kMammonRange)));
    auto price = std::dynamic_pointer_cast<host::LabelTTF>(page->getMember(std::string(kMammonPrice)));
    ASSERT_TRUE(range && price);
    EXPECT_EQ(range->getString(), "活动已全部完成");
    EXPECT_EQ(price->getString(), "");
    EXPECT_FALSE(page->getMember(std::string(kMammonPricePicture))->isVisible());
    const int sent = requests("mammon");
    ASSERT_TRUE(tap("TTmenumailPageSelector32_1_1"));
    backend->frames(5);
    EXPECT_EQ(requests("mammon"), sent) << "every level used: nothing goes out";
    EXPECT_FALSE(reel.turning);
    ASSERT_TRUE(show(0)) << dump();
    EXPECT_EQ(hub().pageIndex, 1u) << "the strip switches again";
    EXPECT_FALSE(hub().countdown.has_value()) << "another page: the countdown stops";
}

// The first charge page carries an overlay panel (its root's child 50) with the way to the recharge
// list. Reached by a switch it shows; the next switch hides it for the rest of the visit. Entered on
// that page, the page-shown step of the opening hides it at once, the enter event keeps it with
// its menu above the pages (-132), and the next switch turns that menu off.
TEST_F(ActivityHubRoad, TheFirstChargePagesOverlayPanelGoesWithTheFirstSwitchAway)
{
    const auto overlayOf = [this](std::size_t position) -> host::Node* {
        auto root = hub().activity[position].rootNode.lock();
        return root ? root->getChildByTag(50).get() : nullptr;
    };
    const auto menuOf = [](host::Node* panel) -> host::Menu* {
        for (const auto& child : panel->getChildren()) {
            if (auto* menu = dynamic_cast<host::Menu*>(child.get())) {
                return menu;
            }
        }
        return nullptr;
    };
    openHubFromHome();
    ASSERT_FALSE(HasFatalFailure());
    const std::size_t charge = positionOf("QX0002");
    const std::size_t series = positionOf("QX0008");
    ASSERT_LT(charge, hub().activity.size());
    ASSERT_LT(series, hub().activity.size());
    EXPECT_EQ(hub().overlayPanel.lock(), nullptr) << "the entry page has none";
    ASSERT_TRUE(tapIcon(charge)) << dump();
    backend->frames(30); // the paged view comes to rest
    ASSERT_TRUE(settled()) << dump();
    host::Node* panel = overlayOf(charge);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisibleInTree());
    ASSERT_NE(menuOf(panel), nullptr);
    ASSERT_TRUE(tapIcon(series)) << dump();
    backend->frames(30);
    ASSERT_TRUE(settled()) << dump();
    EXPECT_FALSE(panel->isVisible());
    ASSERT_TRUE(tapIcon(charge)) << dump();
    backend->frames(30); // the paged view comes to rest
    ASSERT_TRUE(settled()) << dump();
    EXPECT_FALSE(panel->isVisible()) << "hidden for the rest of the visit";
    ASSERT_TRUE(tap("TTmenuhomepageSelector32_03"));
    ASSERT_TRUE(waitFor([this] { return running() == "homeScene"; })) << running() << dump();
    EXPECT_EQ(hub().overlayPanel.lock(), nullptr) << "leaving forgets it";

    clock->advance(1000);
    ui::openActivityView(*app, 60);
    ASSERT_TRUE(waitFor([this] { return running() == "activityScene"; })) << running() << dump();
    ASSERT_TRUE(settled()) << dump();
    backend->frames(3);
    ASSERT_EQ(hub().pageIndex, charge + 1);
    panel = overlayOf(charge);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isVisible()) << "the opening's page-shown step hides the entry page's panel";
    ASSERT_EQ(hub().overlayPanel.lock().get(), panel);
    host::Menu* menu = menuOf(panel);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->touchPriority(), -132);
    EXPECT_TRUE(menu->isEnabled());
    ASSERT_TRUE(tapIcon(series)) << dump();
    backend->frames(30);
    ASSERT_TRUE(settled()) << dump();
    EXPECT_FALSE(menu->isEnabled()) << "the switch turns the kept panel's touch off";
}

// The invitation page's claims (another area's page in the hub) name its activity for the prompt
// reply that follows: a tier claim answered {"QX0003": true} shows the badge, the rebate's
// {"QX0003": false} clears it.
TEST_F(ActivityHubRoad, InvitationClaimsRedrawTheirActivitysBadge)
{
    std::atomic<bool> inviteFlag = true;
    server.onGame("Player", "getPrompt", [&inviteFlag](const devserver::GameRequest&, devserver::ServerContext&) {
        return devserver::okEnvelope({{"playerPromptInfo", {{"QX0003", inviteFlag.load()}}}});
    });
    openHubFromHome();
    ASSERT_FALSE(HasFatalFailure());
    const std::size_t at = positionOf("QX0003");
    ASSERT_LT(at, hub().activity.size());
    ASSERT_TRUE(tapIcon(at)) << dump();
    backend->frames(30);
    ASSERT_TRUE(settled()) << dump();
    auto page = hub().activity[at].rootNode.lock();
    ASSERT_TRUE(page);
    const auto claim = [&](int button) {
        backend->advance(1);
        const int prompts = requests("getPrompt");
        auto* item = dynamic_cast<host::MenuItem*>(social::invitePageButton(*page, button));
        if (item == nullptr || !item->isEnabled()) {
            return false;
        }
        item->activate();
        return waitFor([&] { return requests("getPrompt") > prompts; }) && settled();
    };
    server.clearLog();
    ASSERT_TRUE(claim(5)) << "tier 1\n" << dump();
    backend->frames(2);
    EXPECT_EQ(requests("inviteReward"), 1);
    EXPECT_TRUE(dotShown("QX0003")) << "{\"QX0003\": true}";
    inviteFlag = false;
    ASSERT_TRUE(claim(4)) << "the rebate\n" << dump();
    backend->frames(2);
    EXPECT_EQ(requests("invitePay"), 1);
    EXPECT_FALSE(dotShown("QX0003")) << "{\"QX0003\": false}";
}

} // namespace
} // namespace shop
