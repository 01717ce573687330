// The growth fund page of the activities hub: the purchase panel, then every payout not claimed,
// lowest level first. The page wires its own buttons; the server sells the fund and pays out.

#include <algorithm>
#include <charconv>
#include <string>

#include "app/application.h"
#include "app/layout_binding.h"
#include "app/player_store_app.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "data/repository.h"
#include "data/translate.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/sprite.h"
#include "host/engine/table_view.h"
#include "screens/shop/activity_hub.h"
#include "ui/pop_award.h"
#include "ui/reward_look.h"
#include "ui/reward_cells.h"
#include "ui/ui_services.h"

namespace shop {

namespace {

using app::App;

// The list's viewport. Its width is close to that of the cells, and the 255 of height takes the
// 165-high purchase panel and a little more than one 68-high payout before scrolling.
constexpr host::Size kListSize{318, 255};
constexpr host::Vec2 kListAt{-160, -132};
constexpr host::Size kBuyCell{320, 165};
constexpr host::Size kPayoutCell{320, 68};
// Both limits are inclusive: VIP level 4 exactly and 1500 gold exactly pass fundBuyCheck.
constexpr long long kFundVip = 4;
constexpr long long kFundPrice = 1500;
// Goes with ui::kRewardGold into the reward entry that onPayout hands to the award pop-up.
constexpr long long kGoldCode = 200001;
constexpr const char* kBoughtPicture = "ccb/ccbResources/activity/font_3095.png";
constexpr host::Color3B kGreyed{110, 110, 110};
constexpr host::Color3B kFull{255, 255, 255};

std::string gui32Text(App& app, std::size_t index)
{
    return ui::texts(app).textOrEmpty("gui32", index);
}

// The key goes through a double because that is the numeric form data::Value is given here. The
// result is null when the table is missing, and callers must test it before reading fields.
const data::Record* payoutRow(App& app, long long id)
{
    const auto* table = ui::repository(app).table("Activity_fund");
    return table != nullptr ? table->get(data::keyOf(data::Value(static_cast<double>(id)))) : nullptr;
}

// Checks locally first, so a purchase that would fail gives a tip and sends nothing. A missing
// player record counts as VIP 0 with 0 gold and ends in the VIP tip. Whether the fund is already
// bought is not tested here: buyPanel disables the button for that.
void buyFund(App& app)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    const auto& p = ui::store(app).playerInfo;
    switch (fundBuyCheck(p ? p->vipLevel : 0, p ? p->gold : 0)) {
    case FundBuyCheck::vipTooLow:
        ui::tip(app, gui32Text(app, 62));
        return;
    case FundBuyCheck::goldShort:
        ui::tip(app, gui32Text(app, 63));
        return;
    case FundBuyCheck::ok:
        app::send(app, BuyFund{});
        return;
    }
}

// Answers a press on a reached payout. Without the fund bought it only shows a tip, which is why
// payoutCell can enable the button by level alone.
void claimPayout(App& app, long long id)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    auto& t = gui32Table(app);
    if (!t.fundInfo.flag) {
        ui::tip(app, gui32Text(app, 67));
        return;
    }
    // Kept for onPayout, which takes the payout to show from this id and not from the reply, so it
    // is set before the request goes out.
    t.fundCurDrawId = id;
    app::send(app, ClaimFundPayout{.configId = id});
}

// Builds cell 0 of the list. The bought flag is read when the cell is made, so showFund's reload
// is what turns the button grey after a purchase.
host::NodePtr buyPanel(App& app)
{
    auto cell = host::Node::create();
    auto built = ui::readLayout(app, std::string(kFundBuyLayout));
    if (!built) {
        // An empty node still fills the cell, so a layout that can't be read leaves a gap and the
        // other rows keep their places.
        return cell;
    }
    cell->addChild(built->root);
    const bool bought = gui32Table(app).fundInfo.flag;
    if (auto status = app::layoutMember<host::Sprite>(app, *built->root, kFundStatus); status && bought) {
        if (auto texture = app::addTextureByName(app, kBoughtPicture)) {
            status->setTexture(texture);
        }
    }
    if (auto buy = app::layoutMember<host::MenuItem>(app, *built->root, kFundBuy)) {
        buy->setEnabled(!bought);
        buy->setColor(bought ? kGreyed : kFull);
        App* a = &app;
        buy->setCallback([a](host::MenuItem&) { buyFund(*a); });
    }
    return cell;
}

// Here index counts payouts, not list cells: list cell 1 asks for payout 0.
host::NodePtr payoutCell(App& app, std::size_t index)
{
    auto cell = host::Node::create();
    const auto& rows = gui32Table(app).fundTable;
    auto built = ui::readLayout(app, std::string(kFundRowLayout));
    // The bounds test comes first, so rows[index] is read just for an index inside the list, and
    // the early return below protects the later read too.
    const auto* row = index < rows.size() ? payoutRow(app, rows[index]) : nullptr;
    if (!built || row == nullptr) {
        return cell;
    }
    auto root = built->root;
    cell->addChild(root);
    // Copied by value, since showFund replaces fundTable while a button made from the old one may
    // still exist. The callback carries this copy.
    const auto id = rows[index];
    const auto level = static_cast<long long>(row->numberOr("lvl", 0));
    if (auto amount = app::layoutMember<host::Node>(app, *root, kFundAmount)) {
        ui::drawRewardCount(ui::engine(app), *amount, row->numberOr("gold", 0), 0.35, -1);
    }
    if (auto label = app::layoutMember<host::LabelTTF>(app, *root, kFundLevel)) {
        label->setString(std::to_string(level));
    }
    if (auto label = app::layoutMember<host::LabelTTF>(app, *root, kFundDesc)) {
        label->setString(row->textOr("desc", ""));
    }
    if (auto claim = app::layoutMember<host::MenuItem>(app, *root, kFundClaim)) {
        const auto& p = ui::store(app).playerInfo;
        // Without a player record no payout counts as reached. A row without a level reads as 0.
        const bool reached = p && p->level >= level;
        claim->setEnabled(reached);
        claim->setColor(reached ? kFull : kGreyed);
        claim->setTag(static_cast<int>(id));
        App* a = &app;
        claim->setCallback([a, id](host::MenuItem&) { claimPayout(*a, id); });
    }
    return cell;
}

// Null both when the activity is not listed and when its page has not been built or is already
// gone.
host::NodePtr pageRoot(App& app)
{
    for (const auto& page : gui32Table(app).activity) {
        if (page.config.code == kFundActivity) {
            return page.rootNode.lock();
        }
    }
    return nullptr;
}

// Stores the record, rebuilds the payouts and creates (first reply) or reloads the list.
void showFund(App& app, const FundRecord& record)
{
    auto& t = gui32Table(app);
    // The record goes in before the list is touched, because the cells read the bought flag and
    // the payouts back from the table as they are built.
    t.fundInfo = record;
    t.fundTable = fundPayouts(ui::repository(app), fundClaimedIds(record.code));
    // The table holds the list weakly. While the list lives it is reloaded in place; once its page
    // has gone the lock fails and a new one is made below.
    if (auto list = std::dynamic_pointer_cast<host::TableView>(t.fundList.lock())) {
        list->reloadData();
        return;
    }
    auto page = pageRoot(app);
    // The record and the payouts stay stored even with no page to draw on.
    if (!page) {
        return;
    }
    App* a = &app;
    host::TableView::DataSource source;
    // One extra cell for the purchase panel: 3 payouts give 4 cells, and cell 3 shows payout index
    // 2.
    source.numberOfCells = [a](host::TableView&) { return gui32Table(*a).fundTable.size() + 1; };
    source.cellSize = [](host::TableView&, std::size_t i) { return i == 0 ? kBuyCell : kPayoutCell; };
    source.cellAtIndex = [a](host::TableView&, std::size_t i) { return i == 0 ? buyPanel(*a) : payoutCell(*a, i - 1); };
    auto list = ui::createListView(app, kListSize, host::ScrollDirection::Vertical, std::move(source), kPayoutCell);
    list->setPosition(kListAt);
    page->addChild(list);
    t.fundList = list;
    list->reloadData();
}

// Serves both the first query and the purchase. The player cache is updated first, since the
// payout cells read the level and the currency bar the gold from it.
void onFundInfo(App& app, const FundPlayerReply& reply)
{
    app::updatePlayerCache(app, reply.update);
    showFund(app, reply.fields.canalActivityFundInfo);
    drawHubCurrency(app);
}

void onPayout(App& app, const FundClaimReply& reply)
{
    app::updateDataCache(app, reply.update);
    auto& t = gui32Table(app);
    std::optional<std::vector<ui::RewardEntry>> granted;
    // Zero means no claim is waiting, so such a reply redraws the page without a pop-up.
    if (t.fundCurDrawId > 0) {
        const auto* row = payoutRow(app, t.fundCurDrawId);
        // The amount shown comes from the Activity_fund row, and is 0 if the row can't be found.
        granted = std::vector<ui::RewardEntry>{{ui::kRewardGold, kGoldCode, row ? row->numberOr("gold", 0) : 0}};
        t.fundCurDrawId = 0;
    }
    showFund(app, reply.fields.canalActivityFundInfo);
    if (granted) {
        ui::showPopAward(app, granted);
    }
    drawHubCurrency(app);
    refreshActivityPrompt(app, kFundActivity);
}

} // namespace

app::GameCall GetFundInfo::call() const
{
    return app::GameCall::of("Canal", "getFundInfo", app::Params());
}
app::GameCall BuyFund::call() const
{
    return app::GameCall::of("Canal", "buyFund", app::Params());
}
app::GameCall ClaimFundPayout::call() const
{
    return app::GameCall::of("Canal", "getFundBonus", app::Params().number("configId", configId));
}

// Reads a comma-separated list, keeping order and duplicates. A piece counts only if the whole of
// it is a number that fits: "3,,x7,12" gives 3 and 12. An absent code gives an empty list, so
// nothing counts as claimed.
std::vector<long long> fundClaimedIds(const std::optional<std::string>& code)
{
    std::vector<long long> ids;
    if (!code) {
        return ids;
    }
    std::string_view rest = *code;
    while (true) {
        const auto comma = rest.find(',');
        const std::string_view piece = rest.substr(0, comma);
        long long id = 0;
        const auto* end = piece.data() + piece.size();
        const auto [ptr, ec] = std::from_chars(piece.data(), end, id);
        // The end test rejects a number with a tail, such as "12a", which from_chars alone would
        // accept as 12.
        if (!piece.empty() && ec == std::errc() && ptr == end) {
            ids.push_back(id);
        }
        // Must come before the step forward: npos + 1 wraps to 0, and the loop would read the last
        // piece for ever.
        if (comma == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(comma + 1);
    }
    return ids;
}

// Rows without an ID are left out, and a missing table gives no payouts. The claimed ids must be
// whole numbers, as the row's ID is cut to one before the comparison.
std::vector<long long> fundPayouts(const data::Repository& repository, const std::vector<long long>& claimed)
{
    struct Payout {
        long long id;
        double level;
    };
    std::vector<Payout> rows;
    if (const auto* table = repository.table("Activity_fund")) {
        for (const data::Record& row : table->records()) {
            const auto id = row.optionalNumber("ID");
            if (!id) {
                continue;
            }
            const auto whole = static_cast<long long>(*id);
            if (std::find(claimed.begin(), claimed.end(), whole) == claimed.end()) {
                rows.push_back({whole, row.numberOr("lvl", 0)});
            }
        }
    }
    // Stable, so payouts of equal level stay in table order: ids 1, 2, 3 at levels 30, 10, 10 come
    // out as 2, 3, 1.
    std::stable_sort(rows.begin(), rows.end(), [](const Payout& x, const Payout& y) { return x.level < y.level; });
    std::vector<long long> ids;
    for (const auto& r : rows) {
        ids.push_back(r.id);
    }
    return ids;
}

// VIP is tested first, so a player short of both hears about the VIP level. VIP 3 with 2000 gold
// is vipTooLow, VIP 4 with 1499 is goldShort, VIP 4 with 1500 is ok.
FundBuyCheck fundBuyCheck(long long vipLevel, long long gold)
{
    if (vipLevel < kFundVip) {
        return FundBuyCheck::vipTooLow;
    }
    return gold < kFundPrice ? FundBuyCheck::goldShort : FundBuyCheck::ok;
}

void fundPageModule(App& app)
{
    App* a = &app;
    auto& fuc = app.state<app::SceneFuc>();
    fuc.on<GetFundInfo>([a](const FundPlayerReply& r) { onFundInfo(*a, r); });
    // A purchase is answered with the same kind of record as the query, so one handler redraws the
    // page for both.
    fuc.on<BuyFund>([a](const FundPlayerReply& r) { onFundInfo(*a, r); });
    fuc.on<ClaimFundPayout>([a](const FundClaimReply& r) { onPayout(*a, r); });
}

} // namespace shop
