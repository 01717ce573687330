// The level and total login pages of the activities hub: one row per tier not claimed yet, with
// its threshold, three reward slots and a claim button once the threshold is reached. The server
// decides every claim; the page redraws from its reply.

#include <algorithm>
#include <cmath>
#include <string>

#include "app/analytics_tracker.h"
#include "app/application.h"
#include "app/layout_binding.h"
#include "app/player_store_app.h"
#include "app/reply_router.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "data/repository.h"
#include "data/translate.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/sprite.h"
#include "host/native/native_services.h"
#include "host/engine/table_view.h"
#include "screens/shop/activity_hub.h"
#include "ui/guide_step.h"
#include "ui/pop_award.h"
#include "ui/reward_cells.h"
#include "ui/timeline_then.h"
#include "ui/ui_services.h"

namespace shop {

namespace {

using app::App;

// With rows 77 high, 245 shows three full rows (231) and 14 of a fourth.
constexpr host::Size kListSize{320, 245};
constexpr host::Vec2 kListAt{-160, -121};
constexpr host::Size kRowSize{320, 77};
// fillRewardSlots indexes kRowSlots up to this count, so it must not exceed the number of names
// there.
constexpr std::size_t kSlots = 3;
constexpr double kClaimLock = 0.8;
constexpr int kRewardSound = 18;
constexpr int kTutorialMaskTag = 88;
constexpr long long kGuideStep = 6;
constexpr const char* kGuide = "gongneng_yindao2";
constexpr int kKissSound = 16;
constexpr host::Color3B kGreyed{110, 110, 110};
constexpr host::Color3B kFull{255, 255, 255};
constexpr const char* kBadgeLevel5 = "ccb/ccbResources/activity/pnl_359.png";
constexpr const char* kBadgeLevel15 = "ccb/ccbResources/activity/pnl_360.png";

// The two pages built from a list of tiers. The series login page has no such list and is drawn by
// drawSeries.
enum class BonusKind { level, login };

// Holds what differs between the two tier pages, so that showTiers and tierRow serve both. A
// further kind would also need its own branch in specOf, rowsOf, listOf and playerFigure, which
// treat whatever is not level as login.
struct KindSpec {
    std::string_view code;
    const char* table;
    const char* threshold; // the column the player's figure is compared with
    std::string_view rowLayout;
    std::string_view claim;
};
constexpr KindSpec kLevelSpec{kLevelBonusActivity, "Activity_lvlUp", "level", kLevelRowLayout, kLevelClaim};
constexpr KindSpec kLoginSpec{kTotalLoginActivity, "Total_login", "days", kLoginRowLayout, kLoginClaim};

const KindSpec& specOf(BonusKind kind)
{
    return kind == BonusKind::level ? kLevelSpec : kLoginSpec;
}

// The tier ids in display order: the row at index i shows element i and its claim button carries
// tag i + 1. The reference points into the shared hub state, so writing through it changes what
// the list draws next.
std::vector<long long>& rowsOf(App& app, BonusKind kind)
{
    auto& t = gui32Table(app);
    return kind == BonusKind::level ? t.levelRows : t.loginRows;
}

// A weak pointer, since the page owns the list. Once the page is gone the lock fails and showTiers
// builds a new list.
host::WeakNodePtr& listOf(App& app, BonusKind kind)
{
    auto& t = gui32Table(app);
    return kind == BonusKind::level ? t.levelList : t.loginList;
}

// Gives 0 while no player info is loaded, so each tier with a positive threshold then shows as not
// reached.
long long playerFigure(App& app, BonusKind kind)
{
    const auto& p = ui::store(app).playerInfo;
    if (!p) {
        return 0;
    }
    return kind == BonusKind::level ? p->level : p->cumulative;
}

long long guideStep(App& app)
{
    const auto& p = ui::store(app).playerInfo;
    return p ? p->guideStep : 0;
}

// Null when the hub has no page with this code or the page's node no longer exists, so callers
// have to test the result.
host::NodePtr pageRoot(App& app, std::string_view code)
{
    for (const auto& page : gui32Table(app).activity) {
        if (page.config.code == code) {
            return page.rootNode.lock();
        }
    }
    return nullptr;
}

// Builds one list cell from the tier's table record. When the layout, the table, the record or the
// index is missing it returns an empty cell rather than null, so the table view still gets a node
// to place.
host::NodePtr tierRow(App& app, BonusKind kind, std::size_t index)
{
    auto cell = host::Node::create();
    const auto& spec = specOf(kind);
    const auto& rows = rowsOf(app, kind);
    const auto* table = ui::repository(app).table(spec.table);
    auto built = ui::readLayout(app, std::string(spec.rowLayout));
    if (!built || table == nullptr || index >= rows.size()) {
        return cell;
    }
    const auto* record = table->get(data::keyOf(data::Value(static_cast<double>(rows[index]))));
    if (record == nullptr) {
        return cell;
    }
    auto root = built->root;
    cell->addChild(root);
    const auto threshold = static_cast<long long>(record->numberOr(spec.threshold, 0));
    if (auto label = app::layoutMember<host::LabelTTF>(app, *root, kRowThreshold)) {
        label->setString(std::to_string(threshold));
    }
    if (kind == BonusKind::level) {
        // Only thresholds 5 and 15 bring a picture of their own; other tiers keep the one from the
        // layout.
        const char* badge = threshold == 5 ? kBadgeLevel5 : threshold == 15 ? kBadgeLevel15 : nullptr;
        auto sprite = app::layoutMember<host::Sprite>(app, *root, kRowBadge);
        if (badge != nullptr && sprite) {
            if (auto texture = app::addTextureByName(app, badge)) {
                sprite->setTexture(texture);
            }
        }
    }
    // Reaching the threshold exactly is enough: for threshold 10, level 10 shows the claim button
    // and level 9 the not-reached node.
    const bool reached = playerFigure(app, kind) >= threshold;
    if (auto claim = app::layoutMember<host::MenuItem>(app, *root, spec.claim)) {
        claim->setVisible(reached);
        // tierOfButton turns this tag back into a row, so the two must keep the same offset of 1.
        claim->setTag(static_cast<int>(index) + 1);
    }
    if (auto notReached = app::layoutMember<host::Node>(app, *root, kRowNotReached)) {
        notReached->setVisible(!reached);
    }
    fillRewardSlots(app, *root, static_cast<long long>(record->numberOr("bonusCode", 0)));
    return cell;
}

// Rebuilds the unclaimed tiers; creates the page's list on its first reply, else reloads it.
void showTiers(App& app, BonusKind kind, const std::vector<ClaimedTier>& claimed)
{
    const auto& spec = specOf(kind);
    // The rows are replaced before any reload because the data source reads them at the moment it
    // draws.
    rowsOf(app, kind) = unclaimedTiers(ui::repository(app), spec.table, claimed);
    if (auto list = std::dynamic_pointer_cast<host::TableView>(listOf(app, kind).lock())) {
        list->reloadData();
        return;
    }
    auto page = pageRoot(app, spec.code);
    if (!page) {
        return;
    }
    App* a = &app;
    host::TableView::DataSource source;
    // The callbacks capture the kind and look the rows up on each call, so a later reply needs
    // only a reload and not a new data source.
    source.numberOfCells = [a, kind](host::TableView&) { return rowsOf(*a, kind).size(); };
    source.cellAtIndex = [a, kind](host::TableView&, std::size_t i) { return tierRow(*a, kind, i); };
    auto list = ui::createListView(app, kListSize, host::ScrollDirection::Vertical, std::move(source), kRowSize);
    list->setPosition(kListAt);
    page->addChild(list);
    listOf(app, kind) = list;
    list->reloadData();
    if (auto empty = app::layoutMember<host::Node>(app, *page, kBonusPageEmpty)) {
        empty->setVisible(rowsOf(app, kind).empty());
    }
}

// The claimed list and the cached data are brought up to date before showTiers, because the rows
// are filtered by the first and compared with the player's figure.
void onLevelClaim(App& app, const LevelBonusReply& reply)
{
    auto& t = gui32Table(app);
    t.levelClaimed = reply.fields.canalLvlUpBonusInfo;
    app::updateDataCache(app, reply.update);
    showTiers(app, BonusKind::level, t.levelClaimed);
    ui::store(app).playerPackBonusInfo = packBonusIds(reply.fields.playerPackBonusInfo);
    // Tests that the field is present, whereas onLoginClaim tests that the list is not empty.
    if (reply.fields.playerPackBonusInfo) {
        ui::showPopAwardByPackIds(app, ui::store(app).playerPackBonusInfo);
    }
    drawHubCurrency(app);
    refreshActivityPrompt(app, kLevelBonusActivity);
}

void onLoginClaim(App& app, const LoginBonusReply& reply)
{
    auto& t = gui32Table(app);
    // The tutorial moves from step 6 to 7 as soon as the claim is answered, before the cache
    // update and the redraw.
    if (guideStep(app) == kGuideStep) {
        ui::updateGuideStep(app, kGuideStep + 1, std::string(kActivitySceneKey));
        app.state<app::AnalyticsTracker>().MissionBegin(app, ui::texts(app).textOrEmpty("freshGuider", 46) + "18");
    }
    t.loginClaimed = reply.fields.canalTLoginBonusInfo;
    app::updateDataCache(app, reply.update);
    ui::playInterfaceSound(app, kRewardSound);
    showTiers(app, BonusKind::login, t.loginClaimed);
    ui::store(app).playerPackBonusInfo = packBonusIds(reply.fields.playerPackBonusInfo);
    // Accepts both 6 and 7, so the guide goes on whether or not playerInfo already holds the step
    // set above.
    const bool guided = guideStep(app) == kGuideStep || guideStep(app) == kGuideStep + 1;
    auto* scene = ui::runningScene(app);
    // The guide has one state for when the award pop-up is on show and another for when there is
    // nothing to show.
    if (!ui::store(app).playerPackBonusInfo.empty()) {
        ui::showPopAwardByPackIds(app, ui::store(app).playerPackBonusInfo);
        if (guided) {
            ui::freshGuider(app, kGuide, "state3_2.5", scene);
        }
    } else if (guided) {
        ui::freshGuider(app, kGuide, "state3_3.5", scene);
    }
    drawHubCurrency(app);
    refreshActivityPrompt(app, kTotalLoginActivity);
}

// A claim button of a row: the row's tier, by its 1-based tag.
std::optional<long long> tierOfButton(App& app, BonusKind kind, const host::Node& sender)
{
    const auto& rows = rowsOf(app, kind);
    const int tag = sender.getTag();
    // With three rows, tags 1 to 3 map to elements 0 to 2. Tag 0 has to be refused because 0 - 1
    // would wrap to a huge index, and a tag past the end can come from a button drawn before the
    // list shrank.
    if (tag < 1 || static_cast<std::size_t>(tag) > rows.size()) {
        return std::nullopt;
    }
    return rows[static_cast<std::size_t>(tag) - 1];
}

// Disables the pressed button for a short time, so that a quick second tap does not send the claim
// again before the reply redraws the page.
void pressClaim(App& app, host::Node& sender)
{
    if (auto* item = dynamic_cast<host::MenuItem*>(&sender)) {
        ui::disableItemFor(*item, kClaimLock);
    }
    ui::playInterfaceSound(app, ui::kConfirmSound);
}

// The series login page: the days counted against the first row's goal, the claim open once a
// calendar day; the claim plays "kissing" before its pop-up.
void drawSeries(App& app)
{
    auto page = pageRoot(app, kSeriesLoginActivity);
    if (!page) {
        return;
    }
    const auto& info = gui32Table(app).seriesInfo;
    const auto* table = ui::repository(app).table("Series_login");
    // With 3 days counted and 7 in the first row the label reads "3/7"; a missing or empty table
    // makes the goal 0.
    const auto goal = table != nullptr && !table->records().empty()
                          ? static_cast<long long>(table->records().front().numberOr("days", 0))
                          : 0;
    if (auto label = app::layoutMember<host::LabelTTF>(app, *page, kSeriesProgress)) {
        label->setString(std::to_string(info.sum) + "/" + std::to_string(goal));
    }
    // The server's time is in seconds and the commit time in milliseconds, hence the factor 1000.
    // The server's time decides the day, not the device's.
    const bool open =
        seriesClaimOpen(app.native().clock(), info.commitTime, static_cast<double>(ui::serverSeconds(app)) * 1000);
    bool anyMark = false;
    for (auto name : kSeriesMarks) {
        if (auto mark = app::layoutMember<host::Sprite>(app, *page, name)) {
            anyMark = true;
            mark->setColor(open ? kFull : kGreyed);
        }
    }
    auto claim = app::layoutMember<host::MenuItem>(app, *page, kSeriesClaim);
    // The button is changed only if the page has at least one of the mark sprites; otherwise it
    // keeps the state it had.
    if (claim && anyMark) {
        claim->setVisible(open);
        claim->setColor(open ? kFull : kGreyed);
    }
}

void onSeriesClaim(App& app, const SeriesLoginReply& reply)
{
    auto& t = gui32Table(app);
    t.seriesInfo = reply.fields.canalSloginBonusInfo;
    // A copy of the record, because the timeline callback uses it after this function has
    // returned.
    std::optional<data::Record> reached;
    if (const auto* table = ui::repository(app).table("Series_login")) {
        for (const data::Record& row : table->records()) {
            // The default of -1 keeps a row without days from matching a sum of 0. The loop does
            // not stop at a match, so the last matching row counts.
            if (static_cast<long long>(row.numberOr("days", -1)) == t.seriesInfo.sum) {
                reached = row;
            }
        }
    }
    app::updateDataCache(app, reply.update);
    drawSeries(app);
    ui::playInterfaceSound(app, kKissSound);
    ui::store(app).playerPackBonusInfo = packBonusIds(reply.fields.playerPackBonusInfo);
    drawHubCurrency(app);
    refreshActivityPrompt(app, kSeriesLoginActivity);
    auto page = pageRoot(app, kSeriesLoginActivity);
    // Checked only after the cache, the currency and the prompt are updated, so those steps happen
    // even when the page is closed.
    if (!page) {
        return;
    }
    // Set after the page check, since only the timeline's callback clears it; an early return past
    // this point would leave the strip locked.
    t.stripLocked = true;
    App* a = &app;
    ui::playTimelineThen(page, "kissing", [a, reached] {
        // Released before the test below, so a day without a matching row does not keep the strip
        // locked.
        gui32Table(*a).stripLocked = false;
        if (!reached) {
            return;
        }
        // With autoOpen 1 the pop-up shows the awards named in the reply, and none if that list is
        // empty. Otherwise it shows the pack given by the row's bonusCode.
        if (reached->numberOr("autoOpen", 0) == 1) {
            if (!ui::store(*a).playerPackBonusInfo.empty()) {
                ui::showPopAwardByPackIds(*a, ui::store(*a).playerPackBonusInfo);
            }
        } else {
            ui::showPopAwardByPack(*a, static_cast<long long>(reached->numberOr("bonusCode", 0)));
        }
    });
}

} // namespace

app::GameCall GetSeriesLoginInfo::call() const
{
    return app::GameCall::of("Canal", "sLoginBonusInfo", app::Params());
}
app::GameCall ClaimSeriesLogin::call() const
{
    return app::GameCall::of("Canal", "sLoginBonus", app::Params());
}

// Compares calendar days, not elapsed time: a claim at 23:50 opens again ten minutes later, one at
// 00:10 stays closed for the other 23 hours and 50 minutes. If today's text comes back empty the
// claim stays closed.
bool seriesClaimOpen(const host::native::WallClock& clock, double commitTimeMs, double serverTimeMs)
{
    constexpr std::string_view kDate = "%Y-%m-%d";
    const std::string today = localTimeText(clock, serverTimeMs, kDate);
    return !today.empty() && localTimeText(clock, commitTimeMs, kDate) != today;
}

app::GameCall GetLevelBonusInfo::call() const
{
    return app::GameCall::of("Canal", "lvlBonusInfo", app::Params());
}
app::GameCall ClaimLevelBonus::call() const
{
    return app::GameCall::of("Canal", "lvlBonus", app::Params().text("activityId", std::to_string(activityId)));
}
app::GameCall GetLoginBonusInfo::call() const
{
    return app::GameCall::of("Canal", "tLoginBonusInfo", app::Params());
}
app::GameCall ClaimLoginBonus::call() const
{
    return app::GameCall::of("Canal", "tLoginBonus", app::Params().text("activityId", std::to_string(activityId)));
}

// Keeps the table's order. With ids 1, 2, 3, 4 in the table and 1 and 3 claimed the result is 2,
// 4, so button tag 2 then means tier 4. Rows without an ID are skipped, and a missing table gives
// an empty list.
std::vector<long long> unclaimedTiers(const data::Repository& repository, const char* table,
                                      const std::vector<ClaimedTier>& claimed)
{
    std::vector<long long> rows;
    const auto* rowsTable = repository.table(table);
    if (rowsTable == nullptr) {
        return rows;
    }
    for (const data::Record& row : rowsTable->records()) {
        const auto id = row.optionalNumber("ID");
        if (!id) {
            continue;
        }
        const auto tier = static_cast<long long>(*id);
        const bool taken =
            std::any_of(claimed.begin(), claimed.end(), [tier](const ClaimedTier& c) { return c.activityId == tier; });
        if (!taken) {
            rows.push_back(tier);
        }
    }
    return rows;
}

// An item of type 5 is a pack and is replaced by its contents: one entry for each Item_Pack row
// whose reward column equals the item's id. Another type gives a single entry with the item itself
// and num 1; an unknown item gives none.
std::vector<nlohmann::json> rewardItemEntries(const data::Repository& repository, long long itemId)
{
    std::vector<nlohmann::json> entries;
    const auto* item = repository.find("Item", static_cast<double>(itemId));
    if (item == nullptr) {
        return entries;
    }
    if (item->numberOr("type", 0) != 5) {
        entries.push_back({{"itemType", item->numberOr("type", 0)}, {"itemCode", itemId}, {"num", 1}});
        return entries;
    }
    if (const auto* packs = repository.table("Item_Pack")) {
        for (const data::Record& row : packs->records()) {
            if (row.numberOr("reward", -1) == static_cast<double>(itemId)) {
                entries.push_back({{"itemType", row.numberOr("itemType", 0)},
                                   {"itemCode", row.numberOr("itemCode", 0)},
                                   {"num", row.numberOr("num", 0)}});
            }
        }
    }
    return entries;
}

// Two entries fill the first two slots and hide the third; of five entries the first three are
// shown and the rest are left out.
void fillRewardSlots(App& app, host::Node& row, long long itemId)
{
    const auto entries = rewardItemEntries(ui::repository(app), itemId);
    for (std::size_t k = 0; k < kSlots; ++k) {
        auto slot = app::layoutMember<host::Node>(app, row, kRowSlots[k]);
        if (!slot) {
            continue;
        }
        slot->setVisible(k < entries.size());
        if (k < entries.size()) {
            ui::showItemPackData_itemType(app, *slot, entries[k], true, std::nullopt, std::nullopt);
        }
    }
}

// An absent list and an empty one both become an empty array, so a caller that must tell them
// apart has to test the optional itself.
nlohmann::json packBonusIds(const std::optional<std::vector<PackBonusId>>& list)
{
    nlohmann::json ids = nlohmann::json::array();
    for (const auto& p : list.value_or(std::vector<PackBonusId>{})) {
        ids.push_back({{"id", p.id}});
    }
    return ids;
}

// Info replies only store their values and draw the page; claim replies go to the handlers that
// also deal with sounds, awards and currency.
void bonusPagesModule(App& app)
{
    App* a = &app;
    auto& fuc = app.state<app::SceneFuc>();
    fuc.on<GetLevelBonusInfo>([a](const LevelBonusReply& r) {
        app::updateDataCache(*a, r.update);
        gui32Table(*a).levelClaimed = r.fields.canalLvlUpBonusInfo;
        showTiers(*a, BonusKind::level, r.fields.canalLvlUpBonusInfo);
    });
    fuc.on<ClaimLevelBonus>([a](const LevelBonusReply& r) { onLevelClaim(*a, r); });
    fuc.on<GetLoginBonusInfo>([a](const LoginBonusReply& r) {
        app::updateDataCache(*a, r.update);
        gui32Table(*a).loginClaimed = r.fields.canalTLoginBonusInfo;
        showTiers(*a, BonusKind::login, r.fields.canalTLoginBonusInfo);
    });
    fuc.on<ClaimLoginBonus>([a](const LoginBonusReply& r) { onLoginClaim(*a, r); });
    fuc.on<GetSeriesLoginInfo>([a](const SeriesLoginReply& r) {
        gui32Table(*a).seriesInfo = r.fields.canalSloginBonusInfo;
        drawSeries(*a);
    });
    fuc.on<ClaimSeriesLogin>([a](const SeriesLoginReply& r) { onSeriesClaim(*a, r); });
    ui::setHandler(app, "TTmenumailPageSelector32_3_1", [a](host::Node& sender) {
        pressClaim(*a, sender);
        app::send(*a, ClaimSeriesLogin{});
    });
    ui::setHandler(app, "TTmenumailPageSelector32_7_1", [a](host::Node& sender) {
        // The lock and the sound come first, so the press is answered even when its tag matches no
        // row and nothing is sent.
        pressClaim(*a, sender);
        if (auto tier = tierOfButton(*a, BonusKind::level, sender)) {
            app::send(*a, ClaimLevelBonus{.activityId = *tier});
        }
    });
    ui::setHandler(app, "TTmenumailPageSelector32_6_1", [a](host::Node& sender) {
        pressClaim(*a, sender);
        auto tier = tierOfButton(*a, BonusKind::login, sender);
        if (!tier) {
            return;
        }
        // Set only for a claim made while the tutorial mask is on the scene, and only once the
        // tier is known, so a press that sends nothing leaves the flag alone.
        if (auto* scene = ui::runningScene(*a); scene != nullptr && scene->getChildByTag(kTutorialMaskTag)) {
            a->state<app::ReplyRouterState>().YDconnect = true;
        }
        app::send(*a, ClaimLoginBonus{.activityId = *tier});
    });
}

} // namespace shop
