/*
 * Shows the star chests of the map area on screen and runs the pop-up in which a chapter's star
 * rewards are claimed. A chest tap asks for the chapter's stages, their reply adds up the stars
 * and asks for the claimed rewards, and that second reply builds the pop-up; a claim then updates
 * the buttons and the chests. The steps pass the chapter on through groupcode in the map table,
 * and the star total, thresholds and reward IDs through Gui03Data. Map dragging is off from the
 * tap until the pop-up closes or a request fails.
 */
#include "screens/campaign/star_chests.h"

#include <algorithm>

#include "app/application.h"
#include "screens/campaign/campaign_state.h"
#include "app/error_hook.h"
#include "app/core_globals.h"
#include "app/layout_binding.h"
#include "app/player_store_app.h"
#include "app/scene_fuc.h"
#include "app/tips.h"
#include "app/win01b_data.h"
#include "data/json_record.h"
#include "data/translate.h"
#include "data/value.h"
#include "host/engine/engine_services.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/menu.h"
#include "host/engine/sprite.h"
#include "screens/campaign/area_map.h"
#include "screens/campaign/chapter_lists.h"
#include "screens/campaign/world_map.h"
#include "ui/pop_award.h"
#include "ui/ui_services.h"

namespace app {

namespace {

constexpr double kChestGuardSeconds = 1;
constexpr host::Vec2 kStarPopupPosition{160, 240};
constexpr int kStarPopupZ = 20;
constexpr int kSlotsPerColumn = 3;
constexpr const char* kStarLabel = "starLabel";
constexpr const char* kStarShortTip = "当前章节关卡的星星数不足";
constexpr const char* kStarShortTail = "个！";
constexpr const char* kStarDigits = "number/font_1383.png";

std::string claimMember(int k)
{
    return "claim" + std::to_string(k);
}
std::string claimedMarkMember(int k)
{
    return "claimedMark" + std::to_string(k);
}
std::string unclaimedMarkMember(int k)
{
    return "unclaimedMark" + std::to_string(k);
}
// k is the reward position and j the item within it, both from 1: slotMember(2, 3) gives
// "slot2_3".
std::string slotMember(int k, int j)
{
    return "slot" + std::to_string(k) + "_" + std::to_string(j);
}

// Text that is not a number gives 0.
long long groupNumber(const std::string& text)
{
    return static_cast<long long>(data::numberOf(text).value_or(0));
}

// The map table holds only a weak reference, so this gives null once the pop-up layer is gone.
host::NodePtr popupRoot(App& app)
{
    return app.state<Gui03Table>().starPopup.lock();
}

// The chests of the shown area, by the claimed lists given.
void showChests(App& app, const ClaimedByGroup& claimed)
{
    auto area = shownAreaLayer(app);
    if (!area || !runningMapLayer(app)) {
        return;
    }
    const int shown = app.state<Gui03Table>().mapIndex;
    const auto chapters = chaptersOfArea(shown);
    if (!chapters) {
        return;
    }
    // The length of the chapter list is the number of the last chapter reached. If the area covers
    // chapters 4 to 6 and the list has 5 entries, last is 5 and the chest of chapter 6 stays
    // hidden.
    const auto reached = static_cast<long long>(app.state<CampaignLists>().gkListProp.size());
    const long long last = std::min<long long>(reached, chapters->second);
    // Chapters not reached yet have no chest to show.
    for (long long i = chapters->first; i <= chapters->second; ++i) {
        // Layout members are numbered within the area, group codes across the whole campaign: in
        // an area that starts at chapter 4, chapter 5 has place 2 and group code 2005.
        const int place = static_cast<int>(i - chapters->first + 1);
        const bool visible = i <= last && chestShown(claimed, 2000 + i);
        for (const auto& name : {chestGroupMember(place), chestMember(place), chestGlowMember(place)}) {
            if (auto node = area->getMember(name)) {
                node->setVisible(visible);
            }
        }
        if (auto glow = area->getMember(chestGlowMember(place))) {
            // The children have visible flags of their own, so they are switched along with the
            // glow node.
            for (const auto& child : glow->getChildren()) {
                child->setVisible(visible);
            }
        }
    }
}

void onChestTap(App& app, host::Node& sender)
{
    if (auto* item = dynamic_cast<host::MenuItem*>(&sender)) {
        ui::disableItemFor(*item, kChestGuardSeconds);
    }
    ui::playInterfaceSound(app, ui::kConfirmSound);
    // A second pop-up would replace the reference to the first, and closing would then remove only
    // the newer one.
    if (popupRoot(app)) {
        return;
    }
    auto& lists = app.state<CampaignLists>();
    // The button's tag carries the chapter number, counted from 1. It is checked before it is used
    // as an index, and a chapter with no stages is turned away, since the group code comes from
    // its first stage.
    lists.curGkIndex = sender.getTag() - kChestTagBase;
    if (lists.curGkIndex < 1 || lists.curGkIndex > static_cast<long long>(lists.gkListProp.size()) ||
        lists.gkListProp[static_cast<std::size_t>(lists.curGkIndex - 1)].xg.empty()) {
        return;
    }
    const auto newest = lists.gkListProp[static_cast<std::size_t>(lists.curGkIndex - 1)].xg.front().id;
    // The first four digits of a stage ID are its chapter's group code: a stage 200304 gives
    // "2003". It is kept as text because the claimed lists in the replies are keyed by text.
    app.state<Gui03Table>().groupcode = std::to_string(newest).substr(0, 4);
    send(app, GetChapterStages{groupNumber(app.state<Gui03Table>().groupcode)});
    // Dragging stays off while the replies are on their way. Each path that ends without a pop-up
    // on a live map has to turn it on again, or the map stays locked.
    setMapTouches(app, false);
}

void onChapterStages(App& app, const ReplyOf<GetChapterStages>& reply)
{
    if (std::holds_alternative<ErrorReply>(reply)) {
        setMapTouches(app, true); // no pop-up comes: the map may be dragged again
        return;
    }
    const auto& stages = std::get<ChapterStages>(reply);
    auto& data = app.state<Gui03Data>();
    // Cleared first, so that the stars of the chapter opened before do not add to this one.
    data.TotalStar = 0;
    campaign::campaignProgress(app).missionSpInfo = stages.missionSpInfo;
    send(app, GetStarBonusInfo{});
    for (const auto& s : stages.missionSpInfo) {
        // A stage's state is its number of stars: states 3, 2 and 0 make a total of 5.
        data.TotalStar += s.state;
    }
}

// Types 1 and 2 have a fixed icon, a name from the text table and the default frame. The other
// types look up a row by item code, in a table chosen by type, and take name, icon and frame from
// it.
void fillSlot(App& app, host::Node& slot, const PackEntry& entry)
{
    const auto& repo = ui::repository(app);
    const auto& texts = app.state<data::TranslateTable>();
    std::string frame = "ccb/ccbResources/common_notplist/pnl_857.png";
    std::string icon;
    std::string name;
    double scale = 0.365;
    const data::Record* row = nullptr;
    switch (entry.itemType) {
    case 1:
        icon = data::ITEMICON_SOURCE_PATH.data() + std::string("icon_797.png");
        name = texts.textOrEmpty("gui31", 1);
        scale = 0.5;
        break;
    case 2:
        icon = "ccb/ccbResources/common_notplist/pbl_711.png";
        name = texts.textOrEmpty("gui31", 2);
        scale = 0.5;
        break;
    case 6:
    case 10:
        row = repo.find(entry.itemType == 6 ? "Card" : "CardPiece", static_cast<double>(entry.itemCode));
        scale = 0.375;
        break;
    case 7:
        row = repo.find("Equipment", static_cast<double>(entry.itemCode));
        break;
    default:
        row = repo.find("Item", static_cast<double>(entry.itemCode));
        break;
    }
    if (entry.itemType != 1 && entry.itemType != 2) {
        if (row == nullptr) {
            slot.setVisible(false); // a code with no row hides the slot
            return;
        }
        name = row->textOr("name", "");
        // Type 7 reads its grade from tone, the others from quality; a row without that column
        // falls back to star, then to 1. The clamp keeps the file name between bg_01 and bg_06, so
        // a grade of 9 uses bg_06.png.
        const auto quality =
            static_cast<int>(row->numberOr(entry.itemType == 7 ? "tone" : "quality", row->numberOr("star", 1)));
        frame = "ccb/ccbResources/common_notplist/bg_0" + std::to_string(std::clamp(quality, 1, 6)) + ".png";
        const std::string folder = entry.itemType == 6 || entry.itemType == 10
                                       ? std::string(data::ICON_SOURCE_PATH)
                                       : std::string(data::ITEMICON_SOURCE_PATH);
        icon = folder + row->textOr("icon", "") + ".png";
    }
    auto& textures = ui::engine(app).textures;
    auto frameSprite = host::Sprite::create(textures, frame, {100, 100});
    frameSprite->setScale(scale);
    slot.addChild(frameSprite, 0);
    auto iconSprite = host::Sprite::create(textures, icon, {100, 100});
    iconSprite->setScale(scale);
    slot.addChild(iconSprite, 1);
    auto nameLabel = host::LabelTTF::create(name, "", 10);
    nameLabel->setPosition(0, -26);
    slot.addChild(nameLabel, 2);
    auto countLabel = host::LabelTTF::create("x" + std::to_string(entry.num), "", 10);
    countLabel->setPosition(14, -12);
    slot.addChild(countLabel, 2);
    slot.setVisible(true);
}

// Used both for a new pop-up and after a claim, so it sets each button and mark outright and does
// not rely on what they showed before. Where both marks exist, exactly one is visible: the claimed
// one needs the position to be reached and claimed, the other covers all remaining cases.
void showClaimButtons(host::Node& root, const StarChestState& state)
{
    for (int k = 1; k <= kStarPositions; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        if (auto button = std::dynamic_pointer_cast<host::MenuItem>(root.getMember(claimMember(k)))) {
            button->setVisible(true);
            button->setEnabled(state.enabled[i]);
        }
        const bool reached = k <= state.Starmenuinfo;
        if (auto mark = root.getMember(claimedMarkMember(k))) {
            mark->setVisible(reached && state.claimed[i]);
        }
        if (auto mark = root.getMember(unclaimedMarkMember(k))) {
            mark->setVisible(!(reached && state.claimed[i]));
        }
    }
}

void onStarBonusInfo(App& app, const ReplyOf<GetStarBonusInfo>& reply)
{
    if (std::holds_alternative<ErrorReply>(reply)) {
        setMapTouches(app, true);
        return;
    }
    auto layer = runningMapLayer(app);
    // The player may have left the map while the request was running; there is then no layer to
    // hold the pop-up.
    if (!layer) {
        return;
    }
    const auto& overview = std::get<StarBonusOverview>(reply);
    auto& table = app.state<Gui03Table>();
    auto& data = app.state<Gui03Data>();
    auto& progress = campaign::campaignProgress(app);
    // A chapter missing from the reply has no claims yet. The empty list also clears what an
    // earlier chapter left behind.
    auto it = overview.missionStarBonusInfo.find(table.groupcode);
    progress.missionStarBonusInfo =
        it != overview.missionStarBonusInfo.end() ? it->second : std::vector<data::StarBonusRecord>{};
    auto built = buildLayout(app, kStarPopupLayout);
    if (!built) {
        setMapTouches(app, true);
        return;
    }
    auto popup = host::Layer::create();
    // The handler accepts each touch that reaches the layer, including those outside the buttons,
    // to keep them from the map below.
    popup->enableTouch(kStarPopupPriority, true, [](host::Layer::TouchEvent, const host::Touch&) { return true; });
    built->root->setPosition(kStarPopupPosition);
    // The layout root must stay the first child of the pop-up, because onClaim finds it with
    // getChildren().front().
    popup->addChild(built->root);
    // The menus move to the layer's touch priority; left at their own, they could lose their taps
    // to the layer.
    host::forEachDescendant(*built->root, [](host::Node& n) {
        if (auto* menu = dynamic_cast<host::Menu*>(&n)) {
            menu->setTouchPriority(kStarPopupPriority);
        }
    });
    const auto& repo = ui::repository(app);
    const long long group = groupNumber(table.groupcode);
    const auto rows = chapterStarRows(repo, group);
    data.starpackcode.clear();
    for (const auto& r : rows) {
        // Packs are keyed by the row's turns value, and the loop below looks them up by position
        // k.
        data.starpackcode[r.turns] = r.packCode;
    }
    for (int k = 1; k <= kStarPositions; ++k) {
        data.itemPackData.clear();
        // The count check comes before the [] lookup, which would otherwise add an entry with pack
        // code 0 for a position that has no row. The position then has no items and its slots are
        // hidden.
        if (const auto* packs = repo.table("Item_Pack"); packs != nullptr && data.starpackcode.count(k) != 0) {
            for (const auto& rec : packs->records()) {
                if (static_cast<long long>(rec.numberOr("rewardid", -1)) == data.starpackcode[k]) {
                    data.itemPackData.push_back({static_cast<long long>(rec.numberOr("itemType", 0)),
                                                 static_cast<long long>(rec.numberOr("itemCode", 0)),
                                                 static_cast<long long>(rec.numberOr("num", 0))});
                }
            }
        }
        for (int j = 1; j <= kSlotsPerColumn; ++j) {
            auto slot = built->root->getMember(slotMember(k, j));
            if (!slot) {
                continue;
            }
            // Slots are filled from the front: a pack of 2 items fills slots 1 and 2 and hides
            // slot 3. Items beyond the third are not shown.
            if (static_cast<std::size_t>(j) <= data.itemPackData.size()) {
                fillSlot(app, *slot, data.itemPackData[static_cast<std::size_t>(j - 1)]);
            } else {
                slot->setVisible(false);
            }
        }
    }
    if (auto label = std::dynamic_pointer_cast<host::LabelTTF>(built->root->getMember(kStarLabel))) {
        label->setString(std::to_string(data.TotalStar) + "/" + std::to_string(chapterStarMax(repo, group)));
    }
    const auto state = starChestState(rows, data.TotalStar, progress.missionStarBonusInfo);
    data.Starmenuinfo = state.Starmenuinfo;
    data.needStar = state.needStar;
    for (int k = 1; k <= kStarPositions; ++k) {
        // Position k stands for the k-th row in ID order, and its ID is what a claim sends.
        // Positions without a row get 0.
        data.config[static_cast<std::size_t>(k - 1)] =
            static_cast<std::size_t>(k) <= rows.size() ? rows[static_cast<std::size_t>(k - 1)].id : 0;
        if (auto first = built->root->getMember(slotMember(k, 1))) {
            auto digits = host::LabelAtlas::create(ui::engine(app).textures,
                                                   std::to_string(state.needStar[static_cast<std::size_t>(k - 1)]),
                                                   kStarDigits, 24, 35, '0');
            digits->setScale(0.5);
            digits->setAnchorPoint({0.5, 0.6});
            digits->setPosition(first->getPosition() + host::Vec2{0, 30});
            // The digits are added to the slot's parent, placed 30 above the first slot. As a
            // child of the slot they would vanish whenever the slot is hidden.
            first->getParent()->addChild(digits, 5);
        }
    }
    showClaimButtons(*built->root, state);
    layer->addChild(popup, kStarPopupZ);
    // The layer owns the pop-up; this weak reference lets later taps and replies find it.
    table.starPopup = popup;
}

void onClaimTap(App& app, host::Node& sender)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    auto& data = app.state<Gui03Data>();
    const int k = sender.getTag();
    // The tag is the position and becomes an index into needStar and config, so a value outside
    // the range stops here.
    if (k < 1 || k > kStarPositions) {
        return;
    }
    if (k > data.Starmenuinfo) {
        showTips(app, nullptr,
                 std::string(kStarShortTip) + std::to_string(data.needStar[static_cast<std::size_t>(k - 1)]) +
                     kStarShortTail);
        return;
    }
    // Marked claimed only when the server says so (handler 6); until then the button waits.
    if (auto* item = dynamic_cast<host::MenuItem*>(&sender)) {
        item->setEnabled(false);
    }
    // The request carries the reward row's ID, stored when the pop-up was built, not the position.
    send(app, ClaimStarBonus{data.config[static_cast<std::size_t>(k - 1)]});
}

// The pop-up may have been closed before the reply arrives. The claim is still recorded, the
// chests are updated and the award is shown; only the buttons are skipped.
void onClaim(App& app, const ReplyOf<ClaimStarBonus>& reply)
{
    auto popup = popupRoot(app);
    auto& data = app.state<Gui03Data>();
    auto& store = app.state<Win01bData>();
    auto& progress = campaign::campaignProgress(app);
    const auto& table = app.state<Gui03Table>();
    if (std::holds_alternative<ErrorReply>(reply)) {
        if (popup) {
            // The claim did not go through: the buttons show the last state the server gave.
            const auto rows = chapterStarRows(ui::repository(app), groupNumber(table.groupcode));
            // This also enables the tapped button again, which onClaimTap had switched off, as
            // long as its reward is reached and unclaimed.
            showClaimButtons(*popup->getChildren().front(),
                             starChestState(rows, data.TotalStar, progress.missionStarBonusInfo));
        }
        return;
    }
    const auto& claim = std::get<StarBonusClaim>(reply);
    auto it = claim.missionStarBonusInfo.find(table.groupcode);
    // Replaced before the buttons are drawn, since starChestState takes the claimed positions from
    // this list.
    progress.missionStarBonusInfo =
        it != claim.missionStarBonusInfo.end() ? it->second : std::vector<data::StarBonusRecord>{};
    store.playerPackBonusInfo = data::packBonusList(claim.playerPackBonusInfo);
    // A failed merge is only logged, so the player still sees the buttons change and the award
    // appear.
    if (auto failed = updateDataCache(app, claim.extra)) {
        warning(app, "reply 31006: " + *failed);
    }
    if (popup) {
        const auto rows = chapterStarRows(ui::repository(app), groupNumber(table.groupcode));
        showClaimButtons(*popup->getChildren().front(),
                         starChestState(rows, data.TotalStar, progress.missionStarBonusInfo));
    }
    // Uses the claimed lists of all groups in the reply; the chest disappears once its chapter has
    // no position left to claim.
    showChests(app, claim.missionStarBonusInfo);
    if (store.playerPackBonusInfo.is_array() && !store.playerPackBonusInfo.empty()) {
        ui::showPopAwardByPackIds(app, store.playerPackBonusInfo);
    }
}

void onClose(App& app, host::Node& sender)
{
    if (auto* item = dynamic_cast<host::MenuItem*>(&sender)) {
        ui::disableItemFor(*item, kChestGuardSeconds);
    }
    ui::playInterfaceSound(app, ui::kConfirmSound);
    if (auto popup = popupRoot(app)) {
        popup->removeFromParent();
    }
    // Clears the reference at once, so that the next chest tap is not taken for one made with the
    // pop-up open.
    forgetStarPopup(app);
    setMapTouches(app, true);
}

} // namespace

// Sorting by ID fixes which row belongs to which position, whatever the order in the table. The
// buttons, thresholds and claim IDs all depend on this order.
std::vector<StarRow> chapterStarRows(const data::Repository& repo, long long groupCode)
{
    std::vector<StarRow> out;
    if (const auto* table = repo.table("Mission_starbonus")) {
        for (const auto& r : table->records()) {
            // A row without a groupCode reads as -1, so it does not end up in the group 0 that
            // groupNumber gives for unreadable text.
            if (static_cast<long long>(r.numberOr("groupCode", -1)) == groupCode) {
                out.push_back({static_cast<long long>(r.numberOr("ID", 0)),
                               static_cast<long long>(r.numberOr("turns", 0)),
                               static_cast<long long>(r.numberOr("packCode", 0)),
                               static_cast<long long>(r.numberOr("needStar", 0))});
            }
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const StarRow& a, const StarRow& b) { return a.id < b.id; });
    return out;
}

// Counts the stages whose ID text begins with the group code and allows 3 stars for each: 10
// stages under 2003 give 30.
long long chapterStarMax(const data::Repository& repo, long long groupCode)
{
    long long count = 0;
    const std::string prefix = std::to_string(groupCode);
    if (const auto* table = repo.table("Mission")) {
        for (const auto& r : table->records()) {
            if (r.textOr("ID", "").rfind(prefix, 0) == 0) {
                ++count;
            }
        }
    }
    return 3 * count;
}

// A group with no entry has claimed nothing, so its chest shows. The test goes by the number of
// claims alone, not by which positions they are for.
bool chestShown(const ClaimedByGroup& claimed, long long groupCode)
{
    auto it = claimed.find(std::to_string(groupCode));
    return it == claimed.end() || it->second.size() < kStarPositions;
}

// Combines the thresholds with the claims already made. With thresholds 5, 10 and 15 and 12 stars,
// Starmenuinfo is 2; if position 1 is claimed, only position 2 is enabled. Because Starmenuinfo is
// a count that is compared with positions, the thresholds must not fall as the row IDs rise.
StarChestState starChestState(const std::vector<StarRow>& rows, long long totalStar,
                              const std::vector<data::StarBonusRecord>& claimed)
{
    StarChestState s;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        if (rows[k].needStar <= totalStar) {
            ++s.Starmenuinfo;
        }
        // Rows beyond the last position still count towards Starmenuinfo but have no place in the
        // fixed-size array.
        if (k < kStarPositions) {
            s.needStar[k] = rows[k].needStar;
        }
    }
    for (const auto& c : claimed) {
        const auto p = claimedPosition(c.bonusCode);
        // A claim whose code gives a position outside the range is ignored, which keeps the index
        // within the array.
        if (p >= 1 && p <= kStarPositions) {
            s.claimed[static_cast<std::size_t>(p - 1)] = true;
        }
    }
    for (int k = 1; k <= kStarPositions; ++k) {
        s.enabled[static_cast<std::size_t>(k - 1)] = k <= s.Starmenuinfo && !s.claimed[static_cast<std::size_t>(k - 1)];
    }
    return s;
}

// Only a server reply is saved to the cache and clears needFreshMap. With cached data the flag has
// to stay as it is, because refreshChestMarkers tests it straight afterwards to decide whether to
// ask the server.
void applyChestMarkers(App& app, const StarBonusOverview& overview, bool fromCache)
{
    if (!fromCache) {
        auto& fresh = app.state<CoreGlobals>().freshData;
        fresh.info31010 = data::toJson(overview);
        fresh.needFreshMap = false;
    }
    showChests(app, overview.missionStarBonusInfo);
}

// Draws the cached markers first, so the chests appear without waiting, then asks the server if
// the cache is marked as outdated. A cache that does not read is skipped and leaves the markers as
// they are.
void refreshChestMarkers(App& app)
{
    auto& fresh = app.state<CoreGlobals>().freshData;
    if (fresh.info31010) {
        if (auto cached = data::fromJson<StarBonusOverview>(*fresh.info31010)) {
            applyChestMarkers(app, cached.value(), true);
        }
    }
    if (fresh.needFreshMap) {
        send(app, GetStarOverview{}, {.silent = true});
    }
}

// Clears only the reference and does not remove the layer; onClose does that itself before calling
// this.
void forgetStarPopup(App& app)
{
    app.state<Gui03Table>().starPopup.reset();
}

// The three pop-up requests register with ReplyOf, so their handlers also receive errors and can
// unlock the map or restore the buttons. The overview handler takes successful replies only. The
// lambdas keep the app's address, so the app must outlive these registrations.
void starChestsModule(App& app)
{
    App* a = &app;
    auto& fuc = app.state<SceneFuc>();
    fuc.on<GetStarOverview>([a](const StarBonusOverview& o) { applyChestMarkers(*a, o, false); });
    fuc.on<GetChapterStages>([a](const ReplyOf<GetChapterStages>& r) { onChapterStages(*a, r); });
    fuc.on<GetStarBonusInfo>([a](const ReplyOf<GetStarBonusInfo>& r) { onStarBonusInfo(*a, r); });
    fuc.on<ClaimStarBonus>([a](const ReplyOf<ClaimStarBonus>& r) { onClaim(*a, r); });
    ui::setHandler(app, kChestHandler, [a](host::Node& s) { onChestTap(*a, s); });
    ui::setHandler(app, kClaimHandler, [a](host::Node& s) { onClaimTap(*a, s); });
    ui::setHandler(app, kStarCloseHandler, [a](host::Node& s) { onClose(*a, s); });
}

} // namespace app
