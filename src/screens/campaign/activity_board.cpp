/*
 * Builds the activity board, a list of rows for the activity types, the world boss and the tower,
 * each opening to a panel with drops and buttons. gui_mission_activity_init starts a BoardVisit on
 * the scene, loads the purchase ladders and calls buildList, which sorts the mission records by
 * type and makes a cell per shown row. Entering an activity goes through checkActivityEntry and
 * ends in a message, a purchase pop-up or an EnterActivity request. The reply to a bought
 * challenge updates the shared data first and then rebuilds the list. Callbacks look the visit up
 * again through boardVisit, since the player may have left the board by then.
 */
#include "screens/campaign/activity_board.h"

#include <algorithm>
#include <cmath>

#include "app/analytics_tracker.h"
#include "app/application.h"
#include "app/layout_binding.h"
#include "app/node_utils.h"
#include "app/player_store_app.h"
#include "app/scene_fuc.h"
#include "app/open_screen.h"
#include "app/scene_switch.h"
#include "app/scene_table.h"
#include "app/screen_state.h"
#include "app/tips.h"
#include "data/mission_art.h"
#include "data/card_images.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/scroll_view.h"
#include "host/engine/sprite.h"
#include "screens/campaign/card_capacity_popup.h"
#include "ui/popup_layer.h"
#include "screens/campaign/stage_detail.h"
#include "screens/campaign/stamina_purchase_popup.h"
#include "screens/campaign/support_pick.h"
#include "screens/campaign/campaign_state.h"
#include "ui/button_guards.h"
#include "ui/formats.h"
#include "ui/links.h"
#include "ui/scroll_view_ex.h"
#include "ui/services_app.h"
#include "ui/shared_bars_app.h"
#include "ui/ui_services.h"

namespace campaign {

// Gives the key of the pool that an activity type draws its challenges from. Types 4 and 8 to 11
// share pool "5", so a challenge used in one is missing in the others. A type without a pool gives
// nullopt, and the purchase functions then do nothing.
std::optional<std::string> activityChallengePool(int type)
{
    switch (type) {
    case 1:
        return "6";
    case 2:
        return "3";
    case 3:
        return "4";
    case 4:
    case 8:
    case 9:
    case 10:
    case 11:
        return "5";
    default:
        return std::nullopt;
    }
}

FilteredMissions filterMissions(const std::vector<ActivityRecord>& records, const data::Repository& repo,
                                std::vector<long long>* skipped)
{
    FilteredMissions out;
    // Indexing alone creates the entry, so types 1 to 11 are present even when no record belongs
    // to them.
    for (int t = 1; t <= 11; ++t) {
        out[t];
    }
    for (const auto& r : records) {
        const auto* row = repo.find("Mission_activity", static_cast<double>(r.code));
        if (row == nullptr) {
            // One stale record must not take the whole board down.
            if (skipped != nullptr) {
                skipped->push_back(r.code);
            }
            continue;
        }
        // A row without a missiontype is filed under type 0. If two records carry the same code,
        // the later one replaces the earlier.
        out[static_cast<int>(row->numberOr("missiontype", 0))][r.code] = r;
    }
    return out;
}

std::vector<int> shownRows(const FilteredMissions& filtered)
{
    std::vector<int> out;
    for (const int type : kActivityRowOrder) {
        // These two rows do not come from the mission records, so they are listed whatever the
        // filter found; the other types need at least one record.
        if (type == kWorldBossRow || type == kTowerRow) {
            out.push_back(type);
            continue;
        }
        auto it = filtered.find(type);
        if (it != filtered.end() && !it->second.empty()) {
            out.push_back(type);
        }
    }
    return out;
}

// The lowest lvlLimit among the type's records, so a row unlocks together with its easiest stage:
// limits of 20, 35 and 50 give 20. Without a usable record the result is 9999, which keeps the row
// locked for lower levels.
long long gateLevel(const FilteredMissions& filtered, int type, const data::Repository& repo)
{
    long long gate = 9999;
    auto it = filtered.find(type);
    if (it == filtered.end()) {
        return gate;
    }
    for (const auto& [code, record] : it->second) {
        if (const auto* row = repo.find("Mission_activity", static_cast<double>(code))) {
            gate = std::min(gate, static_cast<long long>(row->numberOr("lvlLimit", 9999)));
        }
    }
    return gate;
}

// The floor to play next is one above layerNow, held at the highest layer in the table. With a top
// of 50, 12 gives 13 and 50 stays 50. Without a Tower table the top is 0.
long long towerFloor(const data::Repository& repo, long long layerNow)
{
    long long top = 0;
    if (const auto* table = repo.table("Tower")) {
        for (const auto& row : table->records()) {
            top = std::max(top, static_cast<long long>(row.numberOr("layer", 0)));
        }
    }
    return layerNow < top ? layerNow + 1 : top;
}

ChallengePurchase checkChallengePurchase(const data::MissionPool& pool, const std::vector<LadderStep>& ladder,
                                         long long vipLevel, bool fromBuyButton)
{
    // Only the buy button can meet a full pool; the entering path comes here when the pool has
    // nothing left.
    if (fromBuyButton && pool.available() >= 5) {
        return ChallengePurchase::PoolFull;
    }
    // buyedTodayNum is the index of the next ladder step, so this range test must come before the
    // access below. It also turns an empty ladder into TodayUsedUp.
    if (pool.buyedTodayNum < 0 || pool.buyedTodayNum >= static_cast<long long>(ladder.size())) {
        return ChallengePurchase::TodayUsedUp;
    }
    // With two purchases made today, ladder[2] is the step on offer, and its VIP limit decides. A
    // level equal to the limit is enough.
    if (ladder[static_cast<std::size_t>(pool.buyedTodayNum)].vipLimit > vipLevel) {
        return ChallengePurchase::VipTooLow;
    }
    return ChallengePurchase::Offer;
}

// The order of the tests decides what the player is told: the stage's own limit first, then the
// pool, then stamina. Someone short of both challenges and stamina is led to the challenge
// purchase.
ActivityEntry checkActivityEntry(const data::Record& row, const std::optional<ActivityRecord>& record,
                                 const data::MissionPool& pool, const data::PlayerInfo& player)
{
    // The stage's own limit applies only when challengeType is not 0 and a record exists;
    // otherwise only the pool and stamina count.
    if (row.numberOr("challengeType", 0) != 0 && record && record->challengeNum >= record->challengeLimit) {
        return ActivityEntry::StageUsedUp;
    }
    if (pool.available() < 1) {
        return ActivityEntry::NoChallenge;
    }
    // Power equal to the cost is enough: 10 passes for a cost of 10, 9 does not.
    if (static_cast<double>(player.power) < row.numberOr("powerCost", 0)) {
        return ActivityEntry::NoStamina;
    }
    return ActivityEntry::Enter;
}

data::Result<BuyChapNumReply> BuyChapNumReply::fromJsonValue(const nlohmann::json& result, const std::string& path)
{
    // The shared store update and the challenge pools are read from the same JSON object, and an
    // error in either fails the whole reply.
    auto store = data::StoreUpdate::fromJsonValue(result, path);
    if (!store.ok()) {
        return host::fail(store.error());
    }
    BuyChapNumReply reply;
    reply.store = std::move(store.value());
    if (result.is_object()) {
        // A missing or null field is accepted and leaves the reply's member at its default. The
        // field name is added to the path so that an error says where it arose.
        if (auto it = result.find("missionChapNum"); it != result.end() && !it->is_null()) {
            if (auto e = data::detail::readValue(*it, path + ".missionChapNum", reply.missionChapNum)) {
                return host::fail(*e);
            }
        }
    }
    return reply;
}

void onEnterActivity(app::App& app, const EnterActivityReply& reply)
{
    // The fight does not start here: its key, the waves and the candidates are passed on together
    // to the choice of a supporter.
    enterSupportPick(app,
                     {.missionFightKey = reply.missionFightKey,
                      .waves = reply.missionActivityBonusInfo,
                      .candidates = reply.missionFriendCardInfo},
                     true);
}

// Declared early because onBuyChapNum calls it, while its body needs the types and helpers defined
// further down.
void rebuildBoard(app::App& app);

void onBuyChapNum(app::App& app, const BuyChapNumReply& reply)
{
    // Both stores have to be current before the rebuild, which reads the gold and the challenges
    // left from them. The pools in the reply replace the stored ones as a whole.
    app::updateDataCache(app, reply.store);
    campaign::campaignProgress(app).missionChapNum = reply.missionChapNum;
    rebuildBoard(app);
}

void activityBoardModule(app::App& app)
{
    // The campaign state must be in place before a reply arrives, because onBuyChapNum writes the
    // challenge pools into it.
    app.modules().need({kCampaignStateModule});
    auto& fuc = app.state<app::SceneFuc>();
    app::App* a = &app;
    fuc.on<EnterActivity>([a](const EnterActivityReply& reply) { onEnterActivity(*a, reply); });
    fuc.on<BuyChapNum>([a](const BuyChapNumReply& reply) { onBuyChapNum(*a, reply); });
}

} // namespace campaign

namespace campaign {

namespace {

constexpr host::Size kRowSize{300, 80};
constexpr host::Size kPanelSize{300, 70};
constexpr double kEnterDelay = 0.2;
constexpr const char* kRowArtFolder = "ccb/ccbResources/activitymission/";
constexpr std::string_view kDropIconLayout = "TemplateIcon";
constexpr double kDropIconScale = 0.8;
constexpr double kDropIconStep = 42.5;
constexpr int kBossPicturesTag = 100;

// What the board remembers while its scene is shown. The layer is held weakly, so the visit does
// not keep the scene's nodes alive.
struct BoardVisit {
    host::WeakNodePtr layer;
    FilteredMissions filtered;
    // The chosen stage code by activity type. A rebuild resets it to difficulty 1, the difficulty
    // buttons change it, and enter reads it.
    std::map<int, long long> currentMissionIDs;
    // Purchase steps by pool key, indexed by the number of purchases already made today.
    std::map<std::string, std::vector<LadderStep>> ladders;
};

// Null when there is no visit on the running scene. Callers must test for that, since replies and
// delayed callbacks can come after the board has been left.
BoardVisit* boardVisit(app::App& app)
{
    return app::visitState<BoardVisit>(app.director().runningScene().get());
}

std::string boardText(app::App& app, std::size_t index)
{
    return ui::texts(app).textOrEmpty("gui_mission_activity", index);
}

void setText(app::App& app, const host::Node& owner, std::string_view name, const std::string& text, bool shown = true)
{
    // Members missing from a layout are skipped, so the row and panel layouts need not all have
    // the same labels.
    if (auto label = app::layoutMember<host::LabelTTF>(app, owner, name)) {
        label->setString(text);
        label->setVisible(shown);
    }
}

std::string lockTip(app::App& app, long long level)
{
    return boardText(app, 5) + std::to_string(level) + boardText(app, 6);
}

void buildList(app::App& app, BoardVisit& visit);

void setPicture(app::App& app, const host::Node& owner, std::string_view name, const std::string& file)
{
    if (auto sprite = app::layoutMember<host::Sprite>(app, owner, name)) {
        // When the image does not load, the picture already on the sprite stays.
        if (auto t = ui::engine(app).textures.addImage(file)) {
            sprite->setTexture(t);
        }
    }
}

void setShown(app::App& app, const host::Node& owner, std::string_view name, bool shown)
{
    if (auto node = app::layoutMember<host::Node>(app, owner, name)) {
        node->setVisible(shown);
    }
}

// The look of an activity row by its type: background and the two title pictures.
struct RowArt {
    const char* background;
    const char* title1;
    const char* title2;
};

RowArt rowArt(int type)
{
    switch (type) {
    case 1:
        return {"pnl_1332.png", "font_1345.png", "font_1365.png"};
    case 2:
        return {"pnl_1333.png", "font_1343.png", "font_1351.png"};
    case 3:
        return {"pnl_1330.png", "font_1346.png", "font_1349.png"};
    // Type 4 and the remaining activity types share this art. The pointers refer to string
    // literals, so they stay valid after the return.
    default:
        return {"pnl_1331.png", "font_1344.png", "font_1366.png"};
    }
}

// A panel's drop strip: one "TemplateIcon" per drop of the row's two columns; a drop without a
// data row keeps its place empty.
void fillDropStrip(app::App& app, const host::Node& panel, const data::Record* row, std::string_view idsColumn,
                   std::string_view typesColumn)
{
    auto view = app::layoutMember<host::ScrollView>(app, panel, "panelDrops");
    if (!view) {
        return;
    }
    // The strip is filled again on each difficulty press, so the previous stage's icons have to go
    // first.
    view->getContainer()->removeAllChildren();
    app::App* a = &app;
    // Notes the moment of the latest scroll, as the director's total time multiplied by 1000.
    view->setScrollCallback([a](host::ScrollView&) { globals(*a).scrollTime = a->director().totalTime() * 1000; });
    const auto drops =
        row != nullptr ? stageDrops(ui::repository(app), *row, idsColumn, typesColumn) : std::vector<StageDrop>{};
    for (const auto& drop : drops) {
        if (drop.row == nullptr) {
            continue;
        }
        auto built = ui::readLayout(app, std::string(kDropIconLayout));
        if (!built) {
            continue;
        }
        built->root->setScale(kDropIconScale);
        // Positions count from 1: the first icon is at x = 23 and the third at 2 * 42.5 + 23 =
        // 108. Using the drop's position, not a running count, is what keeps the gaps.
        built->root->setPosition((drop.position - 1) * kDropIconStep + 23, 27);
        view->getContainer()->addChild(built->root);
        fillDropCell(app, *built->root, drop.type, drop.id, *drop.row);
    }
    // The width counts skipped drops too, since their places stay open: six drops give 255.
    view->setContainerSize({kDropIconStep * static_cast<double>(drops.size()), view->getViewSize().height});
}

// The world-boss row's picture of each boss type (row child 100, one child per type), marked by
// its status: a boss to fight now larger and in colour, the others grey under a badge.
void showBossPictures(app::App& app, host::Node& row, const std::vector<BossStatus>& bosses)
{
    auto holder = row.getChildByTag(kBossPicturesTag);
    if (!holder) {
        return;
    }
    const auto& repo = ui::repository(app);
    auto& textures = ui::engine(app).textures;
    for (const auto& child : holder->getChildren()) {
        // A child's tag is its boss type, and the type's first table row supplies the picture: tag
        // 3 leads to code 201.
        const auto* boss = repo.find("WorldBoss", static_cast<double>((child->getTag() - 1) * 100 + 1));
        if (auto picture = std::dynamic_pointer_cast<host::Sprite>(child); picture && boss) {
            picture->setTexture(data::getCardSpriteFrame(textures, boss->textOr("pic", ""), "pic", ui::viewTrace(app)));
        }
    }
    const bool soon = ui::checkWorldBossOpenState(app, false) == ui::WorldBossState::AboutToOpen;
    bool soonShown = false;
    for (const auto& b : bosses) {
        auto picture = std::dynamic_pointer_cast<host::Sprite>(holder->getChildByTag(static_cast<int>(b.type)));
        if (!picture) {
            continue;
        }
        // Only status 2 counts as open to fight; such a picture is restored to colour and gets no
        // badge.
        if (b.status == 2) {
            picture->setGrey(false);
            picture->setScale(0.5);
            continue;
        }
        picture->setGrey(true);
        const char* badge = "font_1570.png";
        if (b.status == 0) {
            // The badge for the coming boss is given out once. With soon set and two bosses at
            // status 0, the first gets font_1571.png and the second font_1675.png.
            badge = soon && !soonShown ? "font_1571.png" : "font_1675.png";
            soonShown = soonShown || soon;
        }
        if (auto sprite = host::Sprite::create(textures, std::string(kRowArtFolder) + badge)) {
            sprite->setPosition(picture->getContentSize().width / 2 + 80, 80);
            picture->addChild(sprite);
        }
    }
}

// Runs when the row is built and again on each difficulty press. For that reason the texts are set
// even when the stage has no data row, so that nothing of the previous stage remains.
void showStage(app::App& app, const host::Node& panel, long long code)
{
    const auto* row = ui::repository(app).find("Mission_activity", static_cast<double>(code));
    setPicture(app, panel, "panelDifficulty", std::string(kRowArtFolder) + data::difficultyFrame(code));
    setText(app, panel, "panelStamina",
            boardText(app, 1) + (row ? std::to_string(static_cast<long long>(row->numberOr("powerCost", 0))) : ""));
    setText(app, panel, "panelCaption1", boardText(app, 2));
    setText(app, panel, "panelCaption2", boardText(app, 3));
    setText(app, panel, "panelRecommend", row ? ui::numberToShort(row->numberOr("recommendPower", 0)) : "");
    if (auto attr = app::layoutMember<host::Sprite>(app, panel, "panelAttr")) {
        auto texture =
            row ? data::getAttackAttributeSpriteFrame(ui::engine(app).textures, row->numberOr("recommendAttType", 1))
                : nullptr;
        // Hidden when there is no texture, or the attribute of the stage shown before would stay
        // on the panel.
        attr->setVisible(texture != nullptr);
        if (texture) {
            attr->setTexture(texture);
        }
    }
    fillDropStrip(app, panel, row, "dropitem", "dropitemtype");
}

void openChallengePopup(app::App& app, int type)
{
    auto* visit = boardVisit(app);
    const auto pool = activityChallengePool(type);
    if (visit == nullptr || !pool) {
        return;
    }
    const auto& pools = campaign::campaignProgress(app).missionChapNum;
    auto it = pools.find(*pool);
    const data::MissionPool current = it != pools.end() ? it->second : data::MissionPool{};
    const auto& ladder = visit->ladders[*pool];
    // The count indexes the ladder just below, so the range is tested here again. A pool without a
    // ladder has size 0 and also ends here.
    if (current.buyedTodayNum < 0 || current.buyedTodayNum >= static_cast<long long>(ladder.size())) {
        return;
    }
    // The price of the next purchase: after one purchase today this is the gold of the ladder's
    // second step.
    const auto price = static_cast<long long>(ladder[static_cast<std::size_t>(current.buyedTodayNum)].gold);
    // An earlier pop-up with the same tag is closed first, so that there is one at a time.
    closePopup(app, kChallengePopupTag);
    auto popup =
        openPopup(app, std::string(kSweepCostLayout), {.tag = kChallengePopupTag, .z = 10, .at = host::Vec2{160, 260}});
    const auto& texts = ui::texts(app);
    setPopupText(app, popup, std::string(kTextLabel),
                 texts.part("gui_mission_activity", 14, 1).value_or("") + std::to_string(price) +
                     texts.part("gui_mission_activity", 14, 2).value_or(""));
    app::App* a = &app;
    if (auto cancel = popupButton(app, popup, std::string(kFirstButton))) {
        cancel->setCallback([a](host::MenuItem&) {
            ui::playInterfaceSound(*a, ui::kCancelSound);
            closePopup(*a, kChallengePopupTag);
        });
    }
    if (auto confirm = popupButton(app, popup, std::string(kSecondButton))) {
        const std::string key = *pool;
        // Key and price are captured by value, so the gold test uses the very price shown in the
        // pop-up.
        confirm->setCallback([a, key, price](host::MenuItem&) {
            ui::playInterfaceSound(*a, ui::kConfirmSound);
            const auto& store = ui::store(*a);
            // Gold is compared at the press, as it may have changed since the pop-up opened.
            // Exactly the price is enough; with less, the tip appears and the pop-up stays open.
            if (!store.playerInfo || price > store.playerInfo->gold) {
                ui::tip(*a, ui::texts(*a).textOrEmpty("tower", 14));
                return;
            }
            closePopup(*a, kChallengePopupTag);
            // The pool key travels as a number, so "5" is sent as 5. The answer arrives in
            // onBuyChapNum.
            app::send(*a, BuyChapNum{static_cast<long long>(data::numberOf(key).value_or(0))});
        });
    }
}

// The purchase path of the buy button (with the full-pool check) or of entering (without).
void purchasePath(app::App& app, int type, bool fromBuyButton)
{
    // Needs the visit for its ladders, a pool for the type and the player's VIP level; without any
    // one of them the press has no effect.
    auto* visit = boardVisit(app);
    const auto pool = activityChallengePool(type);
    const auto& store = ui::store(app);
    if (visit == nullptr || !pool || !store.playerInfo) {
        return;
    }
    const auto& pools = campaign::campaignProgress(app).missionChapNum;
    auto it = pools.find(*pool);
    const data::MissionPool current = it != pools.end() ? it->second : data::MissionPool{};
    // The two ways in share the checks but not the texts: the flag turns the full-pool test on and
    // selects which refusal message appears.
    switch (checkChallengePurchase(current, visit->ladders[*pool], store.playerInfo->vipLevel, fromBuyButton)) {
    case ChallengePurchase::PoolFull:
        ui::tip(app, boardText(app, 17));
        return;
    case ChallengePurchase::TodayUsedUp:
        ui::tip(app, boardText(app, fromBuyButton ? 12 : 15));
        return;
    case ChallengePurchase::VipTooLow:
        ui::tip(app, boardText(app, fromBuyButton ? 13 : 16));
        return;
    case ChallengePurchase::Offer:
        openChallengePopup(app, type);
        return;
    }
}

// Called a moment after the press, so the visit, the player and the stage are looked up anew
// instead of being captured by the button.
void enter(app::App& app, int type)
{
    auto* visit = boardVisit(app);
    const auto& store = ui::store(app);
    if (visit == nullptr || !store.playerInfo) {
        return;
    }
    // A type with no chosen stage reads as code 0; a code without a table row ends the attempt
    // below.
    const long long code = visit->currentMissionIDs[type];
    const auto* row = ui::repository(app).find("Mission_activity", static_cast<double>(code));
    if (row == nullptr) {
        return;
    }
    globals(app).curGkID = code;
    const auto& pools = campaign::campaignProgress(app).missionChapNum;
    // Stays empty when the stage has no record, in which case checkActivityEntry does not apply
    // the per-stage limit.
    std::optional<ActivityRecord> record;
    if (auto t = visit->filtered.find(type); t != visit->filtered.end()) {
        if (auto r = t->second.find(code); r != t->second.end()) {
            record = r->second;
        }
    }
    const auto pool = activityChallengePool(type).value_or("");
    auto it = pools.find(pool);
    const data::MissionPool current = it != pools.end() ? it->second : data::MissionPool{};
    switch (checkActivityEntry(*row, record, current, *store.playerInfo)) {
    case ActivityEntry::StageUsedUp:
        ui::tip(app, boardText(app, 10));
        return;
    case ActivityEntry::NoChallenge:
        purchasePath(app, type, false);
        // An empty pool leads straight to the offer to buy a challenge. The false skips the
        // full-pool test and selects the texts for entering.
        return;
    case ActivityEntry::NoStamina:
        // The module is run before the function of the same name is called.
        app.modules().exec("popBuyPowerDiamond");
        popBuyPowerDiamond(app);
        return;
    case ActivityEntry::Enter:
        app.state<app::AnalyticsTracker>().MissionBegin(app,
                                                        ui::texts(app).textOrEmpty("gui04", 6) + std::to_string(code));
        // The supporter choice follows only once the reply reaches onEnterActivity.
        app::send(app, EnterActivity{code});
        return;
    }
}

// The world boss's row: its pictures, the boss that opens next and its drops; the lock tip below
// its level.
std::optional<std::string> fillWorldBossRow(app::App& app, host::Node& row, host::Node& panel,
                                            host::MenuItem* enterButton, long long level)
{
    const auto& repo = ui::repository(app);
    const auto& fight = handover(app);
    std::optional<std::string> lock;
    const auto* open = repo.find("Openlv", 26.0);
    // If the Openlv row is missing, the gate is 0 and the row is not locked.
    const long long gate = open ? static_cast<long long>(open->numberOr("openlv", 0)) : 0;
    // The challenge count, the purchase and the lock labels belong to ordinary activities. A
    // locked boss row shows its lock only as a tip when it is pressed.
    for (auto hidden : {"rowTitle2", "rowCount", "rowLock", "rowLockMark", "buyButton"}) {
        setShown(app, row, hidden, false);
    }
    if (level < gate) {
        lock = lockTip(app, gate);
    }
    bool statusTwo = false;
    long long boss = 101;
    for (const auto& b : fight.openBossData) {
        // A boss with status 2 takes over the panel: type 3 gives (3 - 1) * 100 + 1 = 201. After
        // that, bosses with status 0 no longer change the choice.
        if (b.status == 2) {
            statusTwo = true;
            boss = (b.type - 1) * 100 + 1;
        } else if (b.status == 0 && !statusTwo) {
            boss = std::min(boss, (b.type - 1) * 100 + 1);
        }
    }
    showBossPictures(app, row, fight.openBossData);
    // Any state other than Closed counts here, not just AboutToOpen.
    const bool aboutToOpen = ui::checkWorldBossOpenState(app, statusTwo) != ui::WorldBossState::Closed;
    const bool openable = worldBossOpenable(fight.openBossData, aboutToOpen);
    const auto* bossRow = repo.find("WorldBoss", static_cast<double>(boss));
    setText(app, panel, "panelInfo", bossRow ? bossRow->textOr("name", "") : "");
    fillDropStrip(app, panel, bossRow, "dropItem", "dropitemType");
    if (enterButton != nullptr && bossRow) {
        app::App* a = &app;
        // Whether the boss can be entered is fixed when the row is built; a change of status
        // reaches this button with the next rebuild.
        enterButton->setCallback([a, openable](host::MenuItem&) {
            if (openable) {
                ui::playInterfaceSound(*a, ui::kConfirmSound);
                app::openScreen(*a, "worldBossScene");
            } else {
                app::showTips(*a, nullptr, std::string("请等待开放时间"), 1.0);
            }
        });
    }
    return lock;
}

// The tower's row: its lock, the player's floor and that floor's drops.
std::optional<std::string> fillTowerRow(app::App& app, host::Node& row, host::Node& panel, host::MenuItem* enterButton,
                                        long long level)
{
    const auto& repo = ui::repository(app);
    std::optional<std::string> lock;
    const auto* open = repo.find("Openlv", 28.0);
    const long long gate = open ? static_cast<long long>(open->numberOr("openlv", 0)) : 0;
    for (auto hidden : {"rowTitle2", "rowCount", "buyButton"}) {
        setShown(app, row, hidden, false);
    }
    // The label is set in both cases but visible only below the gate, so the unlocked row shows no
    // level.
    setText(app, row, "rowLock", std::to_string(gate) + boardText(app, 4), level < gate);
    setShown(app, row, "rowLockMark", level < gate);
    if (level < gate) {
        lock = lockTip(app, gate);
    }
    const long long floor = towerFloor(repo, handover(app).tower.towerInfo.layerNow);
    const data::Record* floorRow = nullptr;
    if (const auto* table = repo.table("Tower")) {
        // floorRow points into the table's own records, so the loop must bind by reference; a copy
        // would be gone after its turn. If several rows share the layer, the last one is used.
        for (const auto& r : table->records()) {
            if (static_cast<long long>(r.numberOr("layer", 0)) == floor) {
                floorRow = &r;
            }
        }
    }
    setText(app, panel, "panelInfo", floorRow ? floorRow->textOr("word", "") : "");
    fillDropStrip(app, panel, floorRow, "dropitem", "dropitemtype");
    // Without a data row for the floor the button gets no callback here.
    if (enterButton != nullptr && floorRow) {
        app::App* a = &app;
        enterButton->setCallback([a](host::MenuItem&) {
            ui::playInterfaceSound(*a, ui::kConfirmSound);
            a->modules().exec("tower_main"); // its handlers bind when the layout builds
            app::openScreen(*a, "towerMainScene");
        });
    }
    return lock;
}

// The difficulty buttons of an activity's panel, each open from its stage's level; a press shows
// that stage.
void bindDifficulties(app::App& app, const host::NodePtr& panel, int type, long long group, long long level)
{
    const auto& repo = ui::repository(app);
    app::App* a = &app;
    // Held weakly because the panel owns the buttons that own these callbacks; a strong pointer
    // would form a cycle and keep the panel alive.
    host::WeakNodePtr weakPanel = panel;
    for (int d = 1; d <= 3; ++d) {
        auto diff = app::layoutMember<host::MenuItem>(app, *panel, "diff" + std::to_string(d));
        if (!diff) {
            continue;
        }
        // A stage code is the group followed by one difficulty digit: group 31 with difficulty 2
        // is 312.
        const auto* dRow = repo.find("Mission_activity", static_cast<double>(group * 10 + d));
        // A missing difficulty row is a gap in the data: that difficulty stays closed.
        diff->setEnabled(dRow != nullptr && level >= static_cast<long long>(dRow->numberOr("lvlLimit", 0)));
        diff->setCallback([a, type, group, d, weakPanel](host::MenuItem&) {
            ui::playInterfaceSound(*a, ui::kConfirmSound);
            if (auto* v = boardVisit(*a)) {
                // Stored in the visit as well as shown, because enter takes the stage from there
                // and not from the panel.
                v->currentMissionIDs[type] = group * 10 + d;
            }
            if (auto p = weakPanel.lock()) {
                showStage(*a, *p, group * 10 + d);
            }
        });
    }
}

// The enter button of an activity's panel: the chosen stage, entered after a short delay.
void bindActivityEnter(app::App& app, host::MenuItem& enterButton, int type)
{
    app::App* a = &app;
    enterButton.setCallback([a, type](host::MenuItem& item) {
        ui::playInterfaceSound(*a, ui::kConfirmSound);
        if (auto* menu = dynamic_cast<host::Menu*>(item.getParent())) {
            // The block of 0.5 outlasts the delay of 0.2 before entering, so a second press cannot
            // schedule another entry in the meantime.
            ui::MenuDisableSec(*menu, 0.5);
        }
        app::menuItemScale(&item);
        if (auto* v = boardVisit(*a)) {
            globals(*a).curGkID = v->currentMissionIDs[type];
        }
        if (auto layer = a->director().runningScene()) {
            // The timer belongs to the running scene and captures only the app and the type; enter
            // finds the rest when it fires.
            layer->scheduleOnce([a, type](double) { enter(*a, type); }, kEnterDelay);
        }
    });
}

// An activity's row: its art, and below its level the lock; from it the challenges left, the
// purchase, the first stage and the difficulty and enter buttons.
std::optional<std::string> fillActivityRow(app::App& app, BoardVisit& visit, int type, host::Node& row,
                                           const host::NodePtr& panel, host::MenuItem* enterButton, long long level)
{
    const auto& repo = ui::repository(app);
    const long long gate = gateLevel(visit.filtered, type, repo);
    const auto pool = activityChallengePool(type).value_or("");
    const auto& pools = campaign::campaignProgress(app).missionChapNum;
    auto it = pools.find(pool);
    // A pool missing from the progress counts as having no challenges left.
    const long long available = it != pools.end() ? it->second.available() : 0;
    const auto art = rowArt(type);
    setPicture(app, row, "rowBack", std::string(kRowArtFolder) + art.background);
    setPicture(app, row, "rowTitle1", std::string(kRowArtFolder) + art.title1);
    setPicture(app, row, "rowTitle2", std::string(kRowArtFolder) + art.title2);
    auto buy = app::layoutMember<host::MenuItem>(app, row, "buyButton");
    // A locked row returns early with its panel unfilled and no stage chosen. That is enough,
    // because rowCell's open handler answers a press on it with the tip.
    if (level < gate) {
        setText(app, row, "rowCount", "", false);
        if (buy) {
            buy->setVisible(false);
        }
        setText(app, row, "rowLock", std::to_string(gate) + boardText(app, 4));
        setShown(app, row, "rowLockMark", true);
        return lockTip(app, gate);
    }
    setText(app, row, "rowCount", boardText(app, 7) + std::to_string(available));
    setText(app, row, "rowLock", "", false);
    setShown(app, row, "rowLockMark", false);
    if (buy) {
        app::App* a = &app;
        buy->setCallback([a, type](host::MenuItem& item) {
            ui::playInterfaceSound(*a, ui::kConfirmSound);
            ui::disableItemFor(item, 0.2);
            // The true marks the buy button as the origin, so a pool with five or more challenges
            // is refused.
            purchasePath(*a, type, true);
        });
    }
    const auto& codes = visit.filtered[type];
    // Integer division drops the difficulty digit: a first code of 312 gives group 31, and the row
    // then starts on 311, whichever difficulties the records contain.
    const long long group = codes.empty() ? 0 : codes.begin()->first / 10;
    visit.currentMissionIDs[type] = group * 10 + 1;
    showStage(app, *panel, group * 10 + 1);
    bindDifficulties(app, panel, type, group, level);
    if (enterButton != nullptr) {
        bindActivityEnter(app, *enterButton, type);
    }
    return std::nullopt;
}

// The cell of the row and its panel: opening a locked row shows its lock tip instead.
std::shared_ptr<ui::ScrollViewExCell> rowCell(app::App& app, const host::NodePtr& row, const host::NodePtr& panel,
                                              int type, std::optional<std::string> lock)
{
    auto cell = ui::ScrollViewExCell::createWithTwoNodes(row, kRowSize, panel, kPanelSize);
    if (auto back = app::layoutMember<host::Node>(app, *row, "rowBack")) {
        // The background is stored under a name ending in the type, so a row can be found by its
        // activity wherever it stands in the list.
        cell->setMember(std::string(kBoardRowMember) + std::to_string(type), back);
    }
    app::App* a = &app;
    // Returning true stops the opening, false lets it go on. The lock is captured when the cell is
    // built, so a level gained later counts only after a rebuild.
    cell->setOpenHandleFunc([a, lock = std::move(lock)](ui::ScrollViewExCell&) {
        ui::playInterfaceSound(*a, ui::kConfirmSound);
        if (lock) {
            ui::tip(*a, *lock);
            return true;
        }
        return false;
    });
    cell->setCloseHandleFunc([a](ui::ScrollViewExCell&) {
        ui::playInterfaceSound(*a, ui::kConfirmSound);
        return false;
    });
    return cell;
}

std::shared_ptr<ui::ScrollViewExCell> buildCell(app::App& app, BoardVisit& visit, int type, std::size_t position)
{
    const auto& store = ui::store(app);
    // Without player data the level is 0, which locks every row whose gate is above 0.
    const long long level = store.playerInfo ? store.playerInfo->level : 0;
    // The first two places have a row layout each and share panel layout 0; all later places use
    // row layout 2 and panel layout 1. Position 5, for example, gives kind 2. The place in the
    // list decides this, not the activity type.
    const std::size_t rowKind = std::min<std::size_t>(position, 2);
    auto rowBuilt = ui::readLayout(app, std::string(kBoardRowLayouts[rowKind]));
    auto panelBuilt = ui::readLayout(app, std::string(kBoardPanelLayouts[rowKind < 2 ? 0 : 1]));
    if (!rowBuilt || !panelBuilt) {
        return nullptr;
    }
    auto row = rowBuilt->root;
    auto panel = panelBuilt->root;
    auto enterButton = app::layoutMember<host::MenuItem>(app, *panel, "enterButton");
    std::optional<std::string> lock;
    if (type == kWorldBossRow) {
        lock = fillWorldBossRow(app, *row, *panel, enterButton.get(), level);
    } else if (type == kTowerRow) {
        lock = fillTowerRow(app, *row, *panel, enterButton.get(), level);
    } else {
        lock = fillActivityRow(app, visit, type, *row, panel, enterButton.get(), level);
    }
    return rowCell(app, row, panel, type, std::move(lock));
}

void buildList(app::App& app, BoardVisit& board)
{
    auto* visit = &board;
    auto layer = visit->layer.lock();
    if (!layer) {
        return;
    }
    // The new list gets the same tag, so the old one must go first, or a rebuild would leave two
    // lists on top of each other.
    if (auto old = layer->getChildByTag(kBoardListTag)) {
        old->removeFromParent(true);
    }
    std::vector<long long> skipped;
    visit->filtered = filterMissions(handover(app).missionActivityInfo, ui::repository(app), &skipped);
    for (const auto code : skipped) {
        app.debug().echo("activity board: no Mission_activity row for " + std::to_string(code) + "; skipped");
    }
    // The choices are emptied along with the old cells; building the unlocked rows sets them to
    // difficulty 1 again, also after a purchase.
    visit->currentMissionIDs.clear();
    auto list = ui::ScrollViewEx::create(app);
    list->setPosition(10, 55);
    list->setViewSize({320, 347});
    std::vector<std::shared_ptr<ui::ScrollViewExCell>> cells;
    std::size_t position = 0;
    for (const int type : shownRows(visit->filtered)) {
        if (auto cell = buildCell(app, *visit, type, position)) {
            cells.push_back(cell);
        }
        // Counted even when the cell failed to build, so the rows after it keep the layout of
        // their own place.
        ++position;
    }
    list->addCells(cells);
    layer->addChild(list, 1, kBoardListTag);
    const auto& store = ui::store(app);
    // Money and gold are refreshed with each build, so the gold spent on a challenge shows as soon
    // as the reply is handled.
    if (store.playerInfo) {
        setText(app, *layer, kBoardMoney, ui::numberToShort(static_cast<double>(store.playerInfo->money)));
        setText(app, *layer, kBoardGold, ui::numberToShort(static_cast<double>(store.playerInfo->gold)));
    }
}

} // namespace

void rebuildBoard(app::App& app)
{
    // A purchase reply may arrive after the board was left. The data has been updated by then, and
    // there is simply no list to rebuild.
    if (auto* visit = boardVisit(app)) {
        buildList(app, *visit);
    }
}

// One boss with status 2 is enough; otherwise, and also for an empty list, the caller's reading of
// the opening state decides.
bool worldBossOpenable(const std::vector<BossStatus>& bosses, bool aboutToOpen)
{
    for (const auto& b : bosses) {
        if (b.status == 2) {
            return true;
        }
    }
    return aboutToOpen;
}

void gui_mission_activity_init(app::App& app, host::Scene& scene)
{
    auto layer = app::rootLayerOf(scene);
    if (!layer) {
        return;
    }
    globals(app).activityAble = static_cast<int>(app::MissionFamily::Activity);
    auto& visit = app::startVisit<BoardVisit>(scene);
    visit.layer = layer;
    // These are the keys activityChallengePool can return. A pool left out here would have an
    // empty ladder, and each purchase would be refused as used up for today.
    for (const char* pool : {"3", "4", "5", "6"}) {
        visit.ladders[pool] =
            app::buildPurchaseLadder(ui::repository(app), static_cast<long long>(data::numberOf(pool).value_or(0)));
    }
    ui::addTopAndDownCCB(app, *layer, {.noTop = true});
    app::App* a = &app;
    if (auto back = app::layoutMember<host::MenuItem>(app, *layer, kBoardBack)) {
        back->setCallback([a](host::MenuItem&) {
            ui::playInterfaceSound(*a, ui::kCancelSound);
            app::openScreen(*a, "homeScene");
        });
    }
    buildList(app, visit);
    // The activity stages' and the tower's feature guides go on from here.
    const long long* flag = ui::homeGuideStep(app);
    const auto& store = ui::store(app);
    // The guide goes on only at step 1 and at exactly level 8 or 22; a player at level 9 gets
    // neither.
    if (flag != nullptr && *flag == 1 && store.playerInfo) {
        if (store.playerInfo->level == 8) {
            ui::freshGuider(app, "huodong_yindao", "HDYD_02", &scene);
        } else if (store.playerInfo->level == 22) {
            ui::freshGuider(app, "pata_yindao", "PTYD_02", &scene);
        }
    }
}

} // namespace campaign
