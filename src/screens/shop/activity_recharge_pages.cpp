// The recharge pages of the activities hub: the total recharge page lists every tier of gold
// recharged in total and claims the tiers the server reports as reached; the first charge page is
// shown as laid out.

#include <algorithm>
#include <string>

#include "app/application.h"
#include "app/layout_binding.h"
#include "app/node_utils.h"
#include "app/player_store_app.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "data/repository.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/sprite.h"
#include "host/engine/table_view.h"
#include "screens/shop/activity_hub.h"
#include "ui/pop_award.h"
#include "ui/reward_cells.h"
#include "ui/ui_entries.h"
#include "ui/ui_services.h"

namespace shop {

namespace {

using app::App;

// Rows are 77 high in a list of 212, so two full rows and part of a third are visible, and the
// rest is reached by scrolling.
constexpr host::Size kListSize{320, 212};
constexpr host::Vec2 kListAt{-160, -121};
constexpr host::Size kRowSize{320, 77};
// Seconds for which a tapped button is locked: the longer one for a claim, the shorter one for the
// way to the shop.
constexpr double kClaimLock = 0.8;
constexpr double kShopLock = 0.5;
// Heights given to the total and its heading when no end time is shown, since the countdown's line
// is then empty.
constexpr double kNoEndTotalY = 109;
constexpr double kNoEndHeadingY = 108;
constexpr const char* kClaimedPicture = "ccb/ccbResources/activity/btn_1173.png";
constexpr const char* kFontSheet = "ccbResources/common/font.plist";

// May return null, so both the row count and tierRow test it before reading records.
const data::Table* tiers(App& app)
{
    return ui::repository(app).table("Charge_sum");
}

template <class T = host::Node>
std::shared_ptr<T> pageMember(App& app, std::string_view name)
{
    auto page = hubPageRoot(app, kTotalRechargeActivity);
    return page ? app::layoutMember<T>(app, *page, name) : nullptr;
}

// The index is the record's position in the table, while state and claim go by the record's own
// ID. The two need not match, so a row must not be claimed by its index.
host::NodePtr tierRow(App& app, std::size_t index)
{
    auto cell = host::Node::create();
    const auto* table = tiers(app);
    auto built = ui::readLayout(app, std::string(kChargeTierLayout));
    if (!built || table == nullptr || index >= table->records().size()) {
        return cell;
    }
    const data::Record& tier = table->records()[index];
    const auto id = static_cast<long long>(tier.numberOr("ID", 0));
    auto root = built->root;
    cell->addChild(root);
    const auto look = chargeTierLook(gui32Table(app).chargeStates, id);
    if (auto claim = app::layoutMember<host::MenuItem>(app, *root, kRechargeClaim)) {
        // The tag carries the tier's ID to the claim handler. A record without an ID gets 0, which
        // that handler ignores.
        claim->setTag(static_cast<int>(id));
        claim->setVisible(look == ChargeTierLook::claim);
    }
    if (auto notReached = app::layoutMember<host::Node>(app, *root, kRowNotReached)) {
        // Shown for claimed tiers as well as unreached ones. What tells them apart is the status
        // sprite, which gets the claimed picture below and otherwise keeps the one from the
        // layout.
        notReached->setVisible(look != ChargeTierLook::claim);
    }
    if (auto status = app::layoutMember<host::Sprite>(app, *root, kRechargeStatus);
        status && look == ChargeTierLook::claimed) {
        if (auto texture = app::addTextureByName(app, kClaimedPicture)) {
            status->setTexture(texture);
        }
    }
    if (auto amount = app::layoutMember<host::LabelTTF>(app, *root, kRechargeAmount)) {
        amount->setString(data::formatNumber(tier.numberOr("chargeNum", 0)));
    }
    fillRewardSlots(app, *root, static_cast<long long>(tier.numberOr("code", 0)));
    return cell;
}

// Creates the list if there is none, then sets the countdown and the total. An existing list is
// not reloaded here, so whoever changes chargeStates must reload it afterwards.
void drawPage(App& app)
{
    auto page = hubPageRoot(app, kTotalRechargeActivity);
    if (!page) {
        return;
    }
    auto& t = gui32Table(app);
    // The list is held weakly, so a reopened page whose old list is gone gets a new one instead of
    // a second list on top.
    if (!t.chargeList.lock()) {
        App* a = &app;
        host::TableView::DataSource source;
        source.numberOfCells = [a](host::TableView&) {
            const auto* table = tiers(*a);
            return table != nullptr ? table->records().size() : 0;
        };
        source.cellAtIndex = [a](host::TableView&, std::size_t i) { return tierRow(*a, i); };
        auto list = ui::createListView(app, kListSize, host::ScrollDirection::Vertical, std::move(source), kRowSize);
        list->setPosition(kListAt);
        page->addChild(list);
        t.chargeList = list;
        list->reloadData();
    }
    auto end = pageMember<host::LabelTTF>(app, kRechargeEnd);
    // False both when the label is missing and when no countdown was started. The label test comes
    // first because the call dereferences it.
    const bool ends = end && startEndCountdown(app, *end, kTotalRechargeActivity, "");
    if (!ends) {
        if (end) {
            end->setString("");
        }
        if (auto picture = pageMember(app, kRechargeEndPicture)) {
            picture->setVisible(false);
        }
        if (auto total = pageMember(app, kRechargeTotal)) {
            total->setPositionY(kNoEndTotalY);
        }
        if (auto heading = pageMember(app, kRechargeHeading)) {
            heading->setPositionY(kNoEndHeadingY);
        }
    }
    // Without player information the total reads 0.
    if (auto total = pageMember<host::LabelTTF>(app, kRechargeTotal)) {
        const auto& player = ui::store(app).playerInfo;
        total->setString(std::to_string(player ? player->totalGold : 0));
    }
}

// The reply's tier states replace the kept ones before anything is drawn, because chargeTierLook
// decides from them which rows still offer a claim.
void onClaim(App& app, const SumChargeReply& reply)
{
    auto& t = gui32Table(app);
    t.chargeStates = reply.fields.canalSumChargeInfo;
    app::updateDataCache(app, reply.update);
    drawPage(app);
    // Needed for a list that already existed, since drawPage leaves its rows as they were and the
    // claimed tier would still show its button.
    if (auto list = std::dynamic_pointer_cast<host::TableView>(t.chargeList.lock())) {
        list->reloadData();
    }
    drawHubCurrency(app);
    // Overwrites the pack ids of an earlier reward, so an empty reply opens no pop-up with old
    // contents.
    ui::store(app).playerPackBonusInfo = packBonusIds(reply.fields.playerPackBonusInfo);
    if (!ui::store(app).playerPackBonusInfo.empty()) {
        ui::showPopAwardByPackIds(app, ui::store(app).playerPackBonusInfo);
    }
    refreshActivityPrompt(app, kTotalRechargeActivity);
}

// Handlers receive a plain node; one that is not a menu item is left alone.
void lockSender(host::Node& sender, double seconds)
{
    if (auto* item = dynamic_cast<host::MenuItem*>(&sender)) {
        ui::disableItemFor(*item, seconds);
    }
}

} // namespace

app::GameCall GetSumChargeInfo::call() const
{
    return app::GameCall::of("Canal", "sumChargeInfo", app::Params());
}
app::GameCall ClaimSumCharge::call() const
{
    return app::GameCall::of("Canal", "sumChargeBonus", app::Params().number("activityId", activityId));
}

// State 1 can be claimed and state 2 has been claimed. Any other value, or a tier absent from the
// list, counts as not reached. If an id occurs twice, the first entry decides.
ChargeTierLook chargeTierLook(const std::vector<ChargeTierState>& states, long long tierId)
{
    const auto it =
        std::find_if(states.begin(), states.end(), [tierId](const ChargeTierState& s) { return s.id == tierId; });
    if (it == states.end()) {
        return ChargeTierLook::notReached;
    }
    return it->state == 1   ? ChargeTierLook::claim
           : it->state == 2 ? ChargeTierLook::claimed
                            : ChargeTierLook::notReached;
}

// Loads the font sheet and asks for the tier states. The page itself is drawn when the reply
// reaches the handler set in rechargePagesModule.
void showRechargePage(App& app)
{
    ui::addPlist(app, kFontSheet);
    app::send(app, GetSumChargeInfo{});
}

// Both requests answer with the same reply type. The information reply stores the states, draws
// the page and reloads the list; the claim reply goes through onClaim, which also updates the data
// cache, shows the reward and refreshes the prompt.
void rechargePagesModule(App& app)
{
    App* a = &app;
    auto& fuc = app.state<app::SceneFuc>();
    fuc.on<GetSumChargeInfo>([a](const SumChargeReply& r) {
        gui32Table(*a).chargeStates = r.fields.canalSumChargeInfo;
        drawPage(*a);
        if (auto list = std::dynamic_pointer_cast<host::TableView>(gui32Table(*a).chargeList.lock())) {
            list->reloadData();
        }
    });
    fuc.on<ClaimSumCharge>([a](const SumChargeReply& r) { onClaim(*a, r); });
    ui::setHandler(app, "TTmenumailPageSelector32_2_2", [a](host::Node& sender) {
        // The lock comes before the request, so a quick second tap on the same button doesn't send
        // the claim again.
        lockSender(sender, kClaimLock);
        ui::playInterfaceSound(*a, ui::kConfirmSound);
        const int tag = sender.getTag();
        if (tag > 0) {
            app::send(*a, ClaimSumCharge{.activityId = tag});
        }
    });
    ui::setHandler(app, "TTmenumailPageSelector32_2_1", [a](host::Node& sender) {
        lockSender(sender, kShopLock);
        app::menuItemScale(dynamic_cast<host::MenuItem*>(&sender));
        ui::openShopRecharge(*a);
    });
}

} // namespace shop
