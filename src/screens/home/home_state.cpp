/*
 * Works out the home hub's numbers and decisions from data handed in: power, stamina purchases
 * left, ticker order, evolvable cards, badges and the back step. Nothing is kept between calls,
 * and fillLineupFigures alone writes to an argument, the table's three figure arrays. The power
 * path runs from lineupLetter through slotIn to cardPower, which rounds the speed first.
 * promptMarks asks promptSet for numeric keys, then for the codes activityCode builds. backRule
 * picks a rule by the running scene, lets small helpers read the mode fields, and returns a
 * BackAction that describes the step without performing it.
 */
#include "screens/home/home_state.h"

#include <algorithm>
#include <cmath>

#include "data/card_view.h"
#include "data/json_record.h"
#include "data/repository.h"
#include "data/value.h"
#include "data/win01b_data.h"
#include "screens/campaign/campaign_entries.h"

namespace home {

// Adding 0.5 before the floor rounds to the nearest hundredth: 1.237 becomes 123.7, then 124.2,
// then 124, and comes out as 1.24.
double roundSpeed(double speed)
{
    return std::floor(speed * 100 + 0.5) / 100;
}

// Rounds here so that callers may pass a raw speed; one already rounded, as in the line-up table,
// passes through unchanged.
long long cardPower(double hp, double attack, double speed)
{
    return data::cardPower(hp, attack, roundSpeed(speed));
}

// Index 3 gives 'a' + 2, which is "c". The fallback means a bad index still names a line-up
// instead of giving an empty key.
std::string lineupLetter(int index)
{
    if (index < 1 || index > 5) {
        return "a";
    }
    return std::string(1, static_cast<char>('a' + index - 1));
}

std::optional<int> slotIn(const data::HeldCard& card, const std::string& letter)
{
    auto it = card.rankMap.find(letter);
    // The range is tested on the stored value before the cast to int, so callers can index a
    // four-slot array with the result minus 1.
    if (it == card.rankMap.end() || it->second < 1 || it->second > kLineupSlots) {
        return std::nullopt;
    }
    return static_cast<int>(it->second);
}

// Clears all three arrays first, so a slot whose card has left holds 0 instead of its old figures.
// If two cards claim one slot, the one visited last keeps it, and the total, taken from the arrays
// afterwards, counts that one only.
long long fillLineupFigures(Win02aTable& table, const data::Win01bData& store)
{
    table.HpNUM.fill(0);
    table.AttackNUM.fill(0);
    table.SpeedNUM.fill(0);
    const std::string letter = lineupLetter(table.index);
    if (auto it = store.playerHoldFateCardInfo.find(letter); it != store.playerHoldFateCardInfo.end()) {
        for (const auto& [id, card] : it->second) {
            (void)id;
            if (auto s = slotIn(card, letter)) {
                table.HpNUM[*s - 1] = card.hp;
                table.AttackNUM[*s - 1] = card.attack;
                table.SpeedNUM[*s - 1] = roundSpeed(card.speed);
            }
        }
    }
    long long total = 0;
    for (int n = 0; n < kLineupSlots; ++n) {
        total += cardPower(table.HpNUM[n], table.AttackNUM[n], table.SpeedNUM[n]);
    }
    return total;
}

namespace {

// Each row whose vipLimit the level reaches grants one purchase. The walk does not stop at a row
// above the level, so the rows need no order: limits 0, 3 and 1 at level 1 give 2.
long long powerAllowance(const data::Repository& repository, long long vipLevel)
{
    long long allowance = 0;
    for (const data::Record* row : repository.walkFromOne("Playerpower")) {
        if (row->numberOr("vipLimit", 0) <= static_cast<double>(vipLevel)) {
            ++allowance;
        }
    }
    return allowance;
}

} // namespace

PurchasesLeft remainingPowerPurchases(const data::Repository& repository, long long vipLevel,
                                      const std::vector<campaign::PowerPurchase>& bought)
{
    PurchasesLeft out;
    for (const auto& purchase : bought) {
        out.highest = std::max(out.highest, purchase.configId);
    }
    // The difference is not clamped: an allowance of 3 against 5 purchases gives -2, so test for
    // above 0, not for nonzero.
    out.left = powerAllowance(repository, vipLevel) - static_cast<long long>(bought.size());
    return out;
}

std::vector<std::string> tickerTexts(const nlohmann::json& texts)
{
    std::vector<std::string> out;
    if (texts.is_string()) {
        out.push_back(texts.get<std::string>());
    } else if (texts.is_array()) {
        // Entries that are not strings are dropped, so positions in the result can differ from
        // those in the JSON.
        for (const auto& t : texts) {
            if (t.is_string()) {
                out.push_back(t.get<std::string>());
            }
        }
    }
    return out;
}

// The answer is 1-based, so subtract 1 before indexing the vector. Lines run from last to first
// and wrap: of 3 entries, position 3 leads to 2 and 1 leads to 3, while an unknown text leaves k
// at 0 and also gives 3.
std::optional<int> nextTickerIndex(const std::vector<std::string>& list, const std::string& shown)
{
    if (list.empty()) {
        return std::nullopt;
    }
    const int n = static_cast<int>(list.size());
    int k = 0;
    // Searching from the end settles which of two equal lines counts: in A, B, A the text A is
    // taken as entry 3, so B follows.
    for (int i = n; i >= 1; --i) {
        if (list[static_cast<std::size_t>(i - 1)] == shown) {
            k = i;
            break;
        }
    }
    return k <= 1 ? n : k - 1;
}

// Nothing means there was no data to judge by; an empty list means that no card passed.
std::optional<std::vector<EvolvableCard>> evolvableCards(const data::Win01bData& store,
                                                         const data::Repository& repository)
{
    if (store.playerHoldCardHsingInfo.empty() || store.playerHoldItemInfo.empty()) {
        return std::nullopt;
    }
    // Without a player record the money is 0, so only cards whose evolveMoney is 0 or less can
    // pass.
    const long long money = store.playerInfo ? store.playerInfo->money : 0;
    std::vector<EvolvableCard> out;
    for (const auto& member : store.playerHoldCardHsingInfo) {
        auto held = store.playerHoldCardInfo.find(member.hid);
        if (held == store.playerHoldCardInfo.end()) {
            continue;
        }
        const data::Record* row = repository.find("Card", static_cast<double>(held->second.cardCode));
        if (row == nullptr || row->numberOr("advancedCode", 0) <= 0) {
            continue;
        }
        // Both arrays share an index: evolveItemCode1 lands in material[0] and the amount held of
        // it in count[0].
        std::array<double, 4> material{};
        std::array<double, 4> count{};
        for (int k = 0; k < 4; ++k) {
            material[k] = row->numberOr("evolveItemCode" + std::to_string(k + 1), 0);
        }
        for (const auto& [id, item] : store.playerHoldItemInfo) {
            (void)id;
            for (int k = 0; k < 4; ++k) {
                // A material code of 0 is never matched, so its count stays 0 and that position
                // passes only when its evolveItemNum is 0 or less.
                if (material[k] != 0 && static_cast<double>(item.itemCode) == material[k]) {
                    count[k] = static_cast<double>(item.num);
                    break;
                }
            }
        }
        bool enough = static_cast<double>(money) >= row->numberOr("evolveMoney", 0);
        // The loop ends at the first shortage: with 3 and 2 needed but 5 and 1 held, k = 0 passes
        // and k = 1 fails.
        for (int k = 0; k < 4 && enough; ++k) {
            enough = row->numberOr("evolveItemNum" + std::to_string(k + 1), 0) <= count[k];
        }
        if (enough) {
            out.push_back({member.hid, held->second.cardCode});
        }
    }
    return out;
}

bool promptSet(const std::optional<data::PromptFlags>& prompts, const std::string& key)
{
    return prompts && prompts->has(key);
}

// 7 gives "QX0007" and 13 gives "QX0013", so the numbers 1 to 99 give codes of equal length.
std::string activityCode(int i)
{
    return (i < 10 ? "QX000" : "QX00") + std::to_string(i);
}

// The returned drawRewardOfTaskType starts from the value passed in, and only keys 9 and 10 can
// change it.
PromptMarks promptMarks(const std::optional<data::PromptFlags>& prompts, const PromptGates& gates, int activityRows,
                        const std::function<bool(const std::string&)>& shown, int drawRewardOfTaskType)
{
    PromptMarks marks;
    marks.drawRewardOfTaskType = drawRewardOfTaskType;
    bool partner = false;
    for (int key = 1; key <= 11; ++key) {
        if (!promptSet(prompts, std::to_string(key))) {
            continue;
        }
        switch (key) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 11:
            // Collected in a local flag, because the partner gate is applied once, after the loop.
            partner = true;
            break;
        case 5:
        case 6:
            marks.sideMenu = true;
            break;
        case 8:
            marks.equipment = gates.equipment;
            break;
        case 9:
            // Key 9 must be visited before key 10: it raises 0 or 1 to 2, and key 10 then finds a
            // nonzero value and leaves it. With this gate shut, key 10 turns 0 into 1.
            if (gates.dailyTask) {
                marks.tasks = true;
                if (marks.drawRewardOfTaskType == 0 || marks.drawRewardOfTaskType == 1) {
                    marks.drawRewardOfTaskType = 2;
                }
            }
            break;
        case 10:
            marks.tasks = true;
            if (marks.drawRewardOfTaskType == 0) {
                marks.drawRewardOfTaskType = 1;
            }
            break;
        default:
            break;
        }
    }
    marks.partner = partner && gates.partner;
    // The cap keeps activityCode to two-digit numbers. Codes past the row count are not looked at,
    // so QX0013 needs at least 13 rows to set its mark.
    for (int i = 1; i <= std::min(activityRows, 99); ++i) {
        const std::string code = activityCode(i);
        if (!promptSet(prompts, code)) {
            continue;
        }
        // An empty function counts as not shown. This test governs the general mark alone; the
        // three marks below follow the prompt key either way.
        if (shown && shown(code)) {
            marks.activities = true;
        }
        marks.sevenDay = marks.sevenDay || code == "QX0011";
        marks.cumulative = marks.cumulative || code == "QX0013";
        marks.firstRecharge = marks.firstRecharge || code == "QX0002";
    }
    return marks;
}

bool hasActivity(const std::optional<std::vector<ActivityListRow>>& rows, const std::string& code)
{
    return rows &&
           std::any_of(rows->begin(), rows->end(), [&code](const ActivityListRow& row) { return row.code == code; });
}

bool showsAlternativeNode(long long level)
{
    return level >= 3 && level <= 10;
}

namespace {

// The delay comes first and close second, the reverse of switchTo. Passing only true would compile
// and set a delay of 1.
BackAction toHome(double delay = 0, bool close = false)
{
    return {.kind = BackKind::Switch, .key = "homeScene", .close = close, .delay = delay};
}

BackAction switchTo(std::string key, std::string mode = {}, bool close = false, double delay = 0)
{
    return {.kind = BackKind::Switch, .key = std::move(key), .mode = std::move(mode), .close = close, .delay = delay};
}

BackAction cardDetail(const BackInput& in)
{
    // An unset mode is read as 0 and goes through the same switch.
    const int mode = in.modes.win08aMode.value_or(0);
    switch (mode) {
    case kChoukainfo:
        return in.guideStep == 2 || in.guideStep == 3 ? toHome() : switchTo("shopScene");
    case kjinhuainfo:
        return switchTo("bagScene", "jinhuacard");
    case khomeCardDisplay:
        return toHome();
    case kJustTose:
        return {.kind = BackKind::PopAndRestore};
    case kPieceinfo:
        return switchTo("PacketScene", "piece");
    case kReplace:
        return {.kind = BackKind::PopAndAttach, .key = "sureScene"};
    case showdeatil:
        return {.kind = BackKind::PopAndAttach, .key = "buzhenScene"};
    default:
        return {.kind = BackKind::PopAndAttach, .key = "bagScene", .mode = in.modes.gui13Model};
    }
}

BackAction cardList(const BackInput& in)
{
    const std::string& model = in.modes.gui13Model;
    if (model == "kCardyuanfen") {
        return {.kind = BackKind::PopAndAttach, .key = "FateScene"};
    }
    if (model == "kCardlinghunSelect") {
        return {.kind = BackKind::PopAndAttach, .key = "openGearsScene"};
    }
    if (model == "kCardwujiangxuanze") {
        // With nothing selected a plain switch is enough; with a selection the new scene is
        // pushed, so the card list stays beneath it.
        if (in.modes.gui13SelectedCount == 0) {
            return switchTo("shengjiScene");
        }
        return {.kind = BackKind::PushLevelUp, .key = "shengjiScene"};
    }
    return switchTo("wujianScene");
}

BackAction formation(const BackInput& in)
{
    // Must come before the dereference below. An unset model ends at wujianScene, as does a name
    // that matches none of the tests.
    if (!in.modes.gui12Model) {
        return switchTo("wujianScene", {}, true);
    }
    const std::string& model = *in.modes.gui12Model;
    if (model == "arenaScene") {
        return {.kind = BackKind::RequestArena};
    }
    if (model == "towerMainScene") {
        return switchTo("towerMainScene", {}, true);
    }
    if (model == "homeScene") {
        return toHome(0, true);
    }
    return switchTo("wujianScene", {}, true);
}

// An unset activityAble counts as 0. A value outside 0 to 2 returns the default action, whose kind
// is Nothing.
BackAction supportPick(const BackInput& in)
{
    switch (in.modes.activityAble.value_or(0)) {
    case 0:
        return switchTo("stageScene", {}, true);
    case 1:
        return switchTo("missionActivityScene", {}, true);
    case 2:
        return switchTo("mapScene", "elite", true);
    default:
        return {};
    }
}

} // namespace

BackAction backRule(const BackInput& in)
{
    // Tested before the scene, so an open pop-up takes the back step whichever scene is running.
    if (in.modes.cardInfoSceneOpen) {
        return {.kind = BackKind::CloseCardInfo};
    }
    const std::string& s = in.scene;
    if (s == "liebiaoScene") {
        return cardDetail(in);
    }
    if (s == "VipScene") {
        if (in.modes.vipMode == 1) {
            return switchTo("shopScene", {}, false, 0.2);
        }
        if (in.modes.vipMode == 2) {
            return toHome(0.2);
        }
        return {};
    }
    if (s == "shengjiScene") {
        return switchTo("bagScene", "kCardlevelup");
    }
    if (s == "bagScene") {
        return cardList(in);
    }
    // These scenes have their own branch although they go home as well, because the fallback at
    // the end also sets resetSceneIds.
    if (s == "mapScene" || s == "wujianScene" || s == "shopScene" || s == "multiModelListScene") {
        return toHome(0, true);
    }
    if (s == "stageScene") {
        return switchTo("mapScene", {}, true);
    }
    if (s == "zhuzhanScene") {
        return supportPick(in);
    }
    if (s == "fighterScene") {
        return switchTo("zhuzhanScene", {}, true);
    }
    if (s == "buzhenScene") {
        return formation(in);
    }
    if (s == "sureScene") {
        return switchTo("buzhenScene", {}, true);
    }
    if (s == "jinhuaScene") {
        return switchTo("bagScene", "jinhuacard");
    }
    if (s == "friendsListScene" || s == "addfriendScene" || s == "inviteCodeScene") {
        return switchTo("friendsScene", {}, true);
    }
    if (s == "writeIntiveCodeScene") {
        return switchTo("inviteCodeScene");
    }
    if (s == "multiModelRoomScene") {
        return switchTo("multiModelListScene", {}, true);
    }
    if (s == "renwuScene") {
        return in.isFromeHomeScene ? toHome(0, true) : BackAction{.kind = BackKind::PopTasks};
    }
    // Reached by each scene key not named above. Repeated back steps from writeIntiveCodeScene
    // lead to inviteCodeScene, friendsScene and then here.
    BackAction home = toHome(0, true);
    home.resetSceneIds = true;
    return home;
}

} // namespace home
