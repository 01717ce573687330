// The analytics wrapper: what it remembers before a request and reports after the reply.

#include "app/analytics_tracker.h"

#include <gtest/gtest.h>

#include "app/data_modules.h"
#include "app_fixture.h"
#include "data/win01b_data.h"
#include "host/store/protected_store.h"

namespace {

// Every report as one line.
class RecordingAnalytics final : public host::native::AnalyticsSdk {
public:
    // Only a reference to the list is kept, so the list must outlive the recorder.
    explicit RecordingAnalytics(std::vector<std::string>& out) : out_(out) {}
    void setAccount(std::string_view id) override { add("account " + std::string(id)); }
    void setAccountType(int type) override { add("type " + std::to_string(type)); }
    void setAccountName(std::string_view name) override { add("name " + std::string(name)); }
    void setLevel(long long level) override { add("level " + std::to_string(level)); }
    void setGameServer(std::string_view server) override { add("server " + std::string(server)); }
    void onPurchase(std::string_view item, long long count, double price) override
    {
        // std::to_string writes a double with six decimals, which is why the expected lines read
        // 280.000000 and not 280.
        add("purchase " + std::string(item) + " " + std::to_string(count) + " " + std::to_string(price));
    }
    void onMissionBegin(std::string_view m) override { add("begin " + std::string(m)); }
    void onMissionCompleted(std::string_view m) override { add("completed " + std::string(m)); }
    void onMissionFailed(std::string_view m, std::string_view reason) override
    {
        add("failed " + std::string(m) + " " + std::string(reason));
    }
    void onEvent(std::string_view name, const nlohmann::json& p) override
    {
        // The parameters follow the name without a space, so an event with an empty object reads
        // "event open{}".
        add("event " + std::string(name) + p.dump());
    }
    void onChargeSuccess(std::string_view orderId) override { add("charge " + std::string(orderId)); }
    const std::string& deviceId() const override { return id_; }

private:
    void add(std::string line) { out_.push_back(std::move(line)); }
    std::vector<std::string>& out_;
    std::string id_ = "device";
};

class Analytics : public ::testing::Test {
protected:
    // parts() runs while the harness is being constructed, so it may use only members declared
    // before h.
    Analytics() : h({}, parts()) {}
    host::native::NativeParts parts()
    {
        host::native::NativeParts p;
        // The recorder moves into the application with the other native parts; the tests see its
        // output only through the shared list.
        p.analytics = std::make_unique<RecordingAnalytics>(reports);
        return p;
    }
    void SetUp() override
    {
        // Running the module creates the tracker state that tracker() fetches, so it has to come
        // before any test body.
        h.app().modules().exec("AnalyticsTracker");
        auto& repository = h.app().state<app::RepositoryState>().repository;
        // The two rows differ in costType: draw 2 costs 280 with type 2, the one reported as a
        // purchase, and draw 3 uses type 1, which is not.
        repository.RepositoryInsertData("Card_Draw", {{"ID", 2.0}, {"costType", 2.0}, {"costNum", 280.0}});
        repository.RepositoryInsertData("Card_Draw", {{"ID", 3.0}, {"costType", 1.0}, {"costNum", 9.0}});
    }
    app::AnalyticsTracker& tracker() { return h.app().state<app::AnalyticsTracker>(); }
    using Lines = std::vector<std::string>;

    // Must stay declared before the harness: members are built in this order and destroyed in
    // reverse, so the list exists for as long as the recorder can write to it.
    Lines reports;
    apptest::AppHarness h;
};

TEST_F(Analytics, CardDrawsPaidInGoldAreReportedAsPurchases)
{
    // The second argument is the ten-draw flag: 1 is reported as a count of 10 and 0 as a count of
    // 1. The price is the row's costNum in both cases, not multiplied by the count.
    tracker().CardDrawReq(2, 1);
    tracker().CardDrawSuc(h.app());
    tracker().CardDrawReq(2, 0);
    tracker().CardDrawSuc(h.app());
    EXPECT_EQ(reports, (Lines{"purchase cardDraw_2 10 280.000000", "purchase cardDraw_2 1 280.000000"}));

    reports.clear();
    tracker().CardDrawReq(3, 1); // paid otherwise
    tracker().CardDrawSuc(h.app());
    tracker().CardDrawReq(7, 0); // no row
    tracker().CardDrawSuc(h.app());
    tracker().CardDrawSuc(h.app()); // nothing remembered
    EXPECT_TRUE(reports.empty());
    // A success call also resets what was remembered, even when it reported nothing, so a stale
    // draw cannot be reported later.
    EXPECT_EQ(tracker().cardDrawType, 0);
    EXPECT_EQ(tracker().cardDrawTenFlag, 0);
}

TEST_F(Analytics, ItemsAndMissions)
{
    tracker().ItemReq("复活", 1, 50);
    tracker().ItemSuc(h.app());
    // An item with price 0 produces no purchase line, and neither does the further success call
    // after it.
    tracker().ItemReq("free", 1, 0);
    tracker().ItemSuc(h.app());
    tracker().ItemSuc(h.app());
    tracker().MissionCompleted(h.app()); // none begun
    tracker().MissionBegin(h.app(), "普通关卡_1");
    tracker().MissionCompleted(h.app());
    // The first completion forgets the mission, so this repeat adds no line.
    tracker().MissionCompleted(h.app());
    tracker().MissionBegin(h.app(), "m2");
    tracker().MissionFailed(h.app(), "lost");
    tracker().onEvent(h.app(), "");
    tracker().onEvent(h.app(), "open");
    // Comparing the whole list checks the order and also that the silent calls above left nothing
    // behind.
    EXPECT_EQ(reports, (Lines{"purchase 复活 1 50.000000", "begin 普通关卡_1", "completed 普通关卡_1", "begin m2",
                              "failed m2 lost", "event open{}"}));
}

TEST_F(Analytics, AFailedRequestForgetsEverythingAndFailsTheMission)
{
    // A draw, an item and a mission are all pending when the request fails. Only the mission had
    // been announced, so only it needs a closing report.
    tracker().CardDrawReq(2, 1);
    tracker().ItemReq("x", 2, 5);
    tracker().MissionBegin(h.app(), "m");
    tracker().ReqFail(h.app());
    // The test passes no reason; ReqFail supplies this text itself.
    EXPECT_EQ(reports, (Lines{"begin m", "failed m 进入失败"}));
    reports.clear();
    // Each of these would report something if its pending data had survived the failure.
    tracker().CardDrawSuc(h.app());
    tracker().ItemSuc(h.app());
    tracker().MissionCompleted(h.app());
    EXPECT_TRUE(reports.empty());
}

TEST_F(Analytics, ThePlayerIsNamedWithoutTheSavedCredentials)
{
    tracker().onPlayerInfo(h.app()); // no player store yet
    // Created only now, so that the call above runs without a store and the next one with a store
    // whose playerInfo is still empty.
    auto& store = h.app().makeState<data::Win01bData>();
    tracker().onPlayerInfo(h.app()); // no player information yet
    EXPECT_TRUE(reports.empty());

    // Saved credentials are put in place first, so that the exact comparison at the end would show
    // them if they reached a report.
    ASSERT_FALSE(h.app().secrets().set("AccountName", "login-name"));
    ASSERT_FALSE(h.app().secrets().set("Password", "pw"));
    store.playerInfo.emplace();
    store.playerInfo->userId = 42;
    store.playerInfo->platformUserId = "P42";
    store.playerInfo->nickName = "阿明";
    store.playerInfo->level = 7;
    // The server id travels in the extra JSON data and is reported with a prefix, 3 becoming
    // "server3".
    store.playerInfo->extra["serverId"] = 3;
    tracker().onPlayerInfo(h.app());
    // The account is platformUserId, P42, rather than the numeric userId 42 or the saved login
    // name.
    EXPECT_EQ(reports, (Lines{"account P42", "type 1", "name 阿明", "level 7", "server server3"}));
}

} // namespace
