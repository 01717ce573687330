/*
 * Turns gem codes, table rows and the player's held goods into the icons, counts, bonuses and
 * panel figures of the gem screens. The file keeps no state of its own: the rule functions read
 * the store and the repository they are given, while the icon functions take the app and change
 * only the nodes they build or receive, besides filling its picture caches. Costs flow from
 * "stoneCompose" rows through mergeStoneMaterial into composeView, and from "stoneWear" rows
 * through wearRowOf into levelupPanel. In both, a gem counts as available only while its equipType
 * is 0. Table cells are read through whole, so a missing column counts as 0, which most callers
 * take as "none".
 */
#include "screens/gear/stone_common.h"

#include <algorithm>
#include <cmath>

#include "app/application.h"
#include "app/scene_table.h"
#include "data/item_icons.h"
#include "data/json_record.h"
#include "data/picture_name.h"
#include "data/table_utils.h"
#include "host/engine/label.h"
#include "host/engine/sprite.h"
#include "host/engine/sprite_frame.h"
#include "ui/ui_services.h"

namespace gear {

namespace {

constexpr const char* kStoneSection = "stone";
// Looked up as a frame name among the loaded sheets, whereas kLevelFont is a texture path.
constexpr const char* kLevelMark = "font_1656.png";
constexpr const char* kLevelFont = "ccb/ccbResources/stone/font_1691.png";
constexpr const char* kLevelPlate = "pnl_1699.png";
// The upper limit for a gem picture's scale; small backgrounds bring it lower.
constexpr double kPictureScale = 0.6;

// A figure of a table row as a whole number: huge or non-number cells give the nearest figure
// that still counts exactly, never an undefined conversion.
long long exact(double value)
{
    constexpr auto kMaxExact = static_cast<double>(data::kMaxWholeNumber);
    // NaN must go first: std::clamp would hand it through unchanged, and converting it to an
    // integer is undefined.
    if (std::isnan(value)) {
        return 0;
    }
    // Infinities end at the limits, and fractions are cut toward zero, so 2.9 gives 2.
    return static_cast<long long>(std::clamp(value, -kMaxExact, kMaxExact));
}

long long whole(const data::Record& row, std::string_view column)
{
    return exact(row.numberOr(column, 0));
}

// Null for an unknown code. The icon functions pass that null on and still build an icon, without
// type background or level number.
const data::Record* stoneRow(app::App& app, long long code)
{
    return ui::repository(app).find("stone", static_cast<double>(code));
}

host::SpriteFramePtr frameNamed(app::App& app, std::string_view name)
{
    return ui::engine(app).spriteFrames.spriteFrameByName(std::string(name));
}

// The background of a type's icon; nothing for a type outside the table.
template <std::size_t N>
std::optional<std::string_view> bgOf(const std::array<std::string_view, N>& table, long long index)
{
    // Types count from 1, so type 1 reads element 0. Callers pass 0 for a gem without a row, which
    // falls out here.
    if (index < 1 || index > static_cast<long long>(N)) {
        return std::nullopt;
    }
    return table[static_cast<std::size_t>(index - 1)];
}

// With no name, or a frame that is not loaded, the sprite keeps what it shows.
void showFrame(app::App& app, host::Sprite& sprite, std::optional<std::string_view> name)
{
    if (!name) {
        return;
    }
    if (auto frame = frameNamed(app, *name)) {
        sprite.setDisplayFrame(frame);
    }
}

host::NodePtr picture(app::App& app, const data::Record* row, host::Size size)
{
    const std::string icon = row != nullptr ? row->textOr("icon", "") : "";
    auto sprite = host::Sprite::createWithTexture(
        stoneCommon::getStoneSpriteFrame(ui::engine(app).textures, icon, ui::viewTrace(app)));
    // At 0.6 scale, or smaller where that would run past the background's frame.
    double scale = kPictureScale;
    const host::Size own = sprite->getContentSize();
    // The guard avoids dividing by a zero size and a zero scale when the background has no frame.
    // Example: a 200 x 100 picture on a 90 x 90 background takes the smallest of 0.6, 0.45 and
    // 0.9, so 0.45.
    if (own.width > 0 && own.height > 0 && size.width > 0 && size.height > 0) {
        scale = std::min({scale, size.width / own.width, size.height / own.height});
    }
    sprite->setScale(scale);
    sprite->setPosition(size.width / 2, size.height / 2);
    return sprite;
}

// A sprite that stands in a layout keeps the width it has there when its frame is swapped.
void showFrameInPlace(app::App& app, host::Sprite& sprite, std::optional<std::string_view> name)
{
    // The shown width has to be taken before the swap, because a new frame changes the content
    // size. Example: 80 wide at scale 0.5 fills 40; a frame 100 wide then gets scale 0.4. One
    // scale serves both axes, so the height follows the new frame's proportions.
    const double placeWidth = sprite.getContentSize().width * sprite.getScaleX();
    showFrame(app, sprite, name);
    const double width = sprite.getContentSize().width;
    if (placeWidth > 0 && width > 0) {
        sprite.setScale(placeWidth / width);
    }
}

// The gem icon's children on a sprite that shows its background.
void fillStoneIcon(app::App& app, host::Sprite& sprite, const data::Record* row)
{
    // Call it after the background is set: the children are placed by this unscaled size, and the
    // sprite's own scale then carries over to them. Picture, mark and digits get tags 1, 2 and 3;
    // they share z-order 0, so the order of adding decides what lies on top.
    const host::Size size = sprite.getContentSize();
    sprite.addChild(picture(app, row, size), 0, 1);
    double markRight = 0;
    if (auto frame = frameNamed(app, kLevelMark)) {
        auto mark = host::Sprite::createWithSpriteFrame(frame);
        mark->setAnchorPoint({0, 1});
        mark->setPosition(0, size.height);
        // The digits start where the mark ends, or at the left edge when the mark's frame is not
        // loaded.
        markRight = mark->getContentSize().width;
        sprite.addChild(mark, 0, 2);
    }
    const std::string level = row != nullptr ? std::to_string(whole(*row, "stoneLvl")) : "";
    // The font picture is cut into cells of 15 by 21, the first of which is the character '0'.
    auto digits = host::LabelAtlas::create(ui::engine(app).textures, level, kLevelFont, 15, 21, '0');
    digits->setAnchorPoint({0, 1});
    digits->setPosition(markRight, size.height);
    sprite.addChild(digits, 0, 3);
}

} // namespace

namespace stoneCommon {

// One row per gem code, ascending by code. The emplace keeps the first row of a repeated code:
// codes 103, 101, 103 give 101 and then the first 103. Null rows are dropped.
std::vector<const data::Record*> filterStoneData(const std::vector<const data::Record*>& rows)
{
    std::map<long long, const data::Record*> byCode;
    for (const auto* row : rows) {
        if (row != nullptr) {
            byCode.emplace(whole(*row, "stoneCode"), row);
        }
    }
    std::vector<const data::Record*> out;
    out.reserve(byCode.size());
    for (const auto& [code, row] : byCode) {
        out.push_back(row);
    }
    return out;
}

std::vector<const data::Record*> filterStoneData(std::nullopt_t)
{
    return {};
}

// Adds up the costs of all rows by code or currency; one row can feed all three maps. Example: two
// rows asking for 2 and 1 of gem 101 give costStone[101] = 3. A code or type of 0 means the row
// has no cost of that kind.
StoneMaterial mergeStoneMaterial(const std::vector<const data::Record*>& rows)
{
    StoneMaterial out;
    for (const auto* row : rows) {
        if (row == nullptr) {
            continue;
        }
        if (const long long code = whole(*row, "costStoneCode"); code != 0) {
            out.costStone[code] += whole(*row, "costStoneNum");
        }
        if (const long long code = whole(*row, "costItemCode"); code != 0) {
            out.costItem[code] += whole(*row, "costItemNum");
        }
        if (const long long type = whole(*row, "costMoneyType"); type != 0) {
            out.costMoney[type] += whole(*row, "costMoneyNum");
        }
    }
    return out;
}

// Items are stacks, so the amounts of all entries with the code are added, unlike getStoneCount,
// where each entry is one gem.
long long getHoldItemCount(const data::Win01bData& store, long long itemCode)
{
    long long sum = 0;
    for (const auto& [id, item] : store.playerHoldItemInfo) {
        if (item.itemCode == itemCode) {
            sum += item.num;
        }
    }
    return sum;
}

// An equipType of 0 marks a gem that sits in no slot; inlaid gems are left out, so they are not
// counted as material.
long long getStoneCount(const data::Win01bData& store, long long code)
{
    return static_cast<long long>(
        std::count_if(store.playerHoldStoneInfo.begin(), store.playerHoldStoneInfo.end(),
                      [code](const auto& entry) { return entry.second.code == code && entry.second.equipType == 0; }));
}

// Uses the same test as getStoneCount, so it finds an id exactly when that count is at least 1.
// Among equal gems the first in the store's order is taken.
std::optional<long long> getUnequipStoneId(const data::Win01bData& store, long long code)
{
    for (const auto& [id, stone] : store.playerHoldStoneInfo) {
        if (stone.code == code && stone.equipType == 0) {
            return stone.id;
        }
    }
    return std::nullopt;
}

// Gems of all slots at this position come back mixed, as copies; getStonePositionStoneData narrows
// them to one slot.
std::vector<data::HeldStone> getCardPositionStoneData(const data::Win01bData& store, long long position)
{
    std::vector<data::HeldStone> out;
    for (const auto& [id, stone] : store.playerHoldStoneInfo) {
        if (stone.position == position) {
            out.push_back(stone);
        }
    }
    return out;
}

// Keyed by socket, with no entry for an empty one. The card's position is not checked here, so
// pass the gems of a single position; otherwise gems of different cards meet under the same socket
// and the last one wins.
std::map<long long, data::HeldStone> getStonePositionStoneData(const std::vector<data::HeldStone>& stones,
                                                               long long slot)
{
    std::map<long long, data::HeldStone> out;
    for (const auto& stone : stones) {
        if (stone.equipType == slot) {
            out.insert_or_assign(stone.stonePosition, stone);
        }
    }
    return out;
}

// In "stoneWear" the socket is matched against stoneSubType. The first matching row decides, and a
// socket without a row counts as an attack socket.
int getStonePositionType(const data::Repository& repository, long long slot, long long socket)
{
    if (const auto* table = repository.table("stoneWear")) {
        for (const auto& row : table->records()) {
            if (whole(row, "equipType") == slot && whole(row, "stoneSubType") == socket) {
                return static_cast<int>(whole(row, "stoneType"));
            }
        }
    }
    return kAttackStone;
}

// The text's label comes first, then the base figure; a type other than attack or HP gives an
// empty text.
std::string getStoneBuffInfo(const data::TranslateTable& texts, const data::Record& stoneRow)
{
    switch (whole(stoneRow, "type")) {
    case kAttackStone:
        return texts.textOrEmpty(kStoneSection, 1) + std::to_string(whole(stoneRow, "baseAttack"));
    case kHpStone:
        return texts.textOrEmpty(kStoneSection, 2) + std::to_string(whole(stoneRow, "baseHp"));
    default:
        return "";
    }
}

// Sums over every slot at the position. Attack gems of 50 and 80 with an HP gem of 200 give attack
// 130 and hp 200. Gems without a table row, or of another type, add nothing.
StoneBuff getBuffData(const data::Repository& repository, const data::Win01bData& store, long long position)
{
    StoneBuff out;
    for (const auto& stone : getCardPositionStoneData(store, position)) {
        const auto* row = repository.find("stone", static_cast<double>(stone.code));
        if (row == nullptr) {
            continue;
        }
        const long long type = whole(*row, "type");
        if (type == kAttackStone) {
            out.attack += whole(*row, "baseAttack");
        } else if (type == kHpStone) {
            out.hp += whole(*row, "baseHp");
        }
    }
    return out;
}

// Hands out a texture, not a frame. The name is checked before it becomes part of a path; a
// refused name and a file that does not load are both traced and end at the shared picture
// spriteFrameName.
host::TexturePtr getStoneSpriteFrame(host::TextureCache& textures, std::string_view icon, const data::ViewTrace& trace)
{
    if (data::isPictureName(icon)) {
        const std::string path = std::string(data::ITEMICON_SOURCE_PATH) + std::string(icon) + ".png";
        if (auto texture = data::loadedTexture(textures, path)) {
            return texture;
        }
        trace("error!No spriteFrame  :" + path);
    } else {
        trace("error!No spriteFrame  : a gem picture name that names no file");
    }
    return textures.addImage(std::string(spriteFrameName));
}

StoneIcon createStoneIcon(app::App& app, long long code)
{
    const auto* row = stoneRow(app, code);
    auto sprite = host::Sprite::create();
    // The background comes first because fillStoneIcon and the returned size both read the
    // sprite's content size.
    showFrame(app, *sprite, bgOf(stoneIconBgTab, row != nullptr ? whole(*row, "type") : 0));
    fillStoneIcon(app, *sprite, row);
    return {sprite, sprite->getContentSize(), row};
}

StoneIcon createStoneFormulaIcon(app::App& app, long long code)
{
    const auto* row = stoneRow(app, code);
    const auto bg = bgOf(stoneFormulaIconBgTab, row != nullptr ? whole(*row, "type") : 0);
    // The compose sheet is loaded only when its frame is not there yet. This must happen before
    // showFrame, which would otherwise leave the new sprite without a background.
    if (bg && !frameNamed(app, *bg)) {
        app::addPlistByName(app, std::string(kStoneComposeSheet));
    }
    auto sprite = host::Sprite::create();
    showFrame(app, *sprite, bg);
    const host::Size size = sprite->getContentSize();
    sprite->addChild(picture(app, row, size), 0, 1);
    if (auto frame = frameNamed(app, kLevelPlate)) {
        auto plate = host::Sprite::createWithSpriteFrame(frame);
        plate->setAnchorPoint({0.5, 0});
        plate->setPosition(size.width / 2, 4);
        sprite->addChild(plate, 0, 2);
        auto level =
            host::LabelTTF::create("Lv " + (row != nullptr ? std::to_string(whole(*row, "stoneLvl")) : ""), "", 36);
        // Set at size 36 and halved, the text reads as about size 18. It is a child of the plate,
        // so its position is measured in the plate, not in the icon.
        level->setScale(0.5);
        level->setPosition(plate->getContentSize().width / 2, plate->getContentSize().height / 2);
        plate->addChild(level, 0, 3);
    }
    return {sprite, size, row};
}

// Redraws an icon in a node the caller already has, hence the null sprite in the result. The old
// children go first, or a second set with tags 1 to 3 would lie over them. A node that is not a
// sprite is only emptied.
StoneIcon replaceStoneIcon(app::App& app, host::Node& node, long long code)
{
    const auto* row = stoneRow(app, code);
    node.removeAllChildren();
    if (auto* sprite = dynamic_cast<host::Sprite*>(&node)) {
        showFrameInPlace(app, *sprite, bgOf(stoneIconBgTab, row != nullptr ? whole(*row, "type") : 0));
        fillStoneIcon(app, *sprite, row);
    }
    return {nullptr, node.getContentSize(), row};
}

// Leaves the bare background of a type, counted from 1, without picture or level. An index outside
// the table keeps the old background, but the children are gone all the same.
void replaceStoneBg(app::App& app, host::Node& node, int index)
{
    node.removeAllChildren();
    if (auto* sprite = dynamic_cast<host::Sprite*>(&node)) {
        showFrameInPlace(app, *sprite, bgOf(stoneIconBgTab, index));
    }
}

} // namespace stoneCommon

// Tones 3, 4, 5 and 6 give 1, 2, 3 and 4; a missing tone, such as getEquipmentQuality gives for an
// empty slot, and any other tone give 0.
int activationCount(std::optional<long long> tone)
{
    if (!tone || *tone < 3 || *tone > 6) {
        return 0;
    }
    return static_cast<int>(*tone - 2);
}

// Follows the line-up letter to the card, the same letter again inside the card's equipMap, then
// the slot's letter (slot 3 is "c") to the worn piece's id. That id leads through the equipment
// list to the piece's code and its table row. A break anywhere in this chain gives nothing.
std::optional<long long> getEquipmentQuality(const data::Repository& repository, const data::Win01bData& store,
                                             const data::EquipsDataInDb& equips, std::string_view letter,
                                             long long cardUid, long long slot)
{
    const auto line = store.playerHoldEquipCardInfo.find(std::string(letter));
    if (line == store.playerHoldEquipCardInfo.end()) {
        return std::nullopt;
    }
    const auto card = line->second.find(cardUid);
    const auto slotLetter = letterOf(slot);
    if (card == line->second.end() || !slotLetter) {
        return std::nullopt;
    }
    const auto map = card->second.equipMap.find(std::string(letter));
    if (map == card->second.equipMap.end()) {
        return std::nullopt;
    }
    const auto worn = map->second.find(*slotLetter);
    if (worn == map->second.end()) {
        return std::nullopt;
    }
    for (const auto& piece : equips.list) {
        if (piece.id == worn->second) {
            const auto* row = repository.find("Equipment", static_cast<double>(piece.code));
            if (row == nullptr) {
                return std::nullopt;
            }
            return whole(*row, "tone");
        }
    }
    return std::nullopt;
}

long long stonePower(const StoneBuff& buff, double speed)
{
    const auto attack = static_cast<double>(buff.attack);
    // Rounded up at the end, not per term. With hp 100, attack 50 and speed 75 it is 150 + 50 + 25
    // = 225; speed 76 gives 225.33 and so 226.
    return exact(std::ceil(static_cast<double>(buff.hp) * 1.5 + attack + attack * speed / 150));
}

// The row with turn 1 is the socket's first step, the kind of row levelupPanel expects as chainRow
// for an inlay. The result points into the repository's table and is null when the socket has
// none.
const data::Record* firstWearRow(const data::Repository& repository, long long slot, long long socket)
{
    if (const auto* table = repository.table("stoneWear")) {
        for (const auto& row : table->records()) {
            if (whole(row, "turn") == 1 && whole(row, "equipType") == slot && whole(row, "stoneSubType") == socket) {
                return &row;
            }
        }
    }
    return nullptr;
}

const data::Record* wearRowOf(const data::Repository& repository, long long code, long long slot, long long socket)
{
    const auto* table = repository.table("stoneWear");
    if (table == nullptr) {
        return nullptr;
    }
    // Remembers the first row of the code, used when no row fits both slot and socket. An exact
    // match ends the search at once, even if it stands later in the table.
    const data::Record* any = nullptr;
    for (const auto& row : table->records()) {
        if (whole(row, "stoneCode") != code) {
            continue;
        }
        if (whole(row, "equipType") == slot && whole(row, "stoneSubType") == socket) {
            return &row;
        }
        if (any == nullptr) {
            any = &row;
        }
    }
    return any;
}

// Before the player's data has arrived, the default figures are returned, so callers need no check
// of their own.
PlayerFigures playerFigures(const data::Win01bData& store)
{
    if (!store.playerInfo) {
        return {};
    }
    return {store.playerInfo->money, store.playerInfo->gold, store.playerInfo->level};
}

LevelupPanel levelupPanel(const data::Repository& repository, const data::Win01bData& store, PanelMode mode,
                          const data::Record& chainRow, long long slot, long long socket)
{
    LevelupPanel out;
    out.mode = mode;
    // The row means different things by mode: for an inlay its own gem is the one to put in, for a
    // level-up it is the gem already worn and nextCode is the one to reach.
    if (mode == PanelMode::Inlay) {
        out.targetCode = whole(chainRow, "stoneCode");
    } else {
        out.currentCode = whole(chainRow, "stoneCode");
        out.targetCode = whole(chainRow, "nextCode");
    }
    const bool inlay = mode == PanelMode::Inlay;
    // A target of 0 is the end of the chain. It returns before the count and cost lookups, which
    // have no gem to work on.
    if (out.targetCode == 0) {
        out.topOfChain = true;
        out.face = kLevelUpDisabledFace;
        return out;
    }
    // Starts enabled, and each check below can only switch it off. They all run, so several
    // reasons can be flagged together, such as costShort and levelShort.
    out.enabled = true;
    // One free gem of the target code is enough. A level-up therefore looks for the next gem
    // itself, and offers the shortcut when there is none.
    out.held = stoneCommon::getStoneCount(store, out.targetCode) >= 1;
    if (!out.held) {
        out.enabled = false;
        out.shortcut = !inlay;
    }
    // An inlay takes the socket's first step itself; a level-up the next gem's step.
    const auto* target = inlay ? &chainRow : wearRowOf(repository, out.targetCode, slot, socket);
    if (target == nullptr) {
        out.enabled = false;
    } else {
        const auto figures = playerFigures(store);
        out.costType = whole(*target, "costMoneyType");
        out.cost = whole(*target, "costMoneyNum");
        // Exact amounts are enough: a cost of 500 passes with 500 in hand, and 501 is short. The
        // level test below likewise passes when the levels are equal.
        if ((out.costType == kMoney && out.cost > figures.money) ||
            (out.costType == kGold && out.cost > figures.gold)) {
            out.costShort = true;
            out.enabled = false;
        }
        out.needLvl = whole(*target, "needLvl");
        if (out.needLvl > figures.level) {
            out.levelShort = true;
            out.enabled = false;
        }
    }
    // The face is chosen last, once every check has had its say on enabled.
    if (inlay) {
        out.face = out.enabled ? kInlayFace : kInlayDisabledFace;
    } else {
        out.face = out.enabled ? kLevelUpFace : kLevelUpDisabledFace;
    }
    return out;
}

long long stoneLevelOfCode(long long code)
{
    // The last two digits of the code are the level: 1203 gives 3.
    return code % 100;
}

ComposeView composeView(const data::Repository& repository, const data::TranslateTable& texts,
                        const data::Win01bData& store, long long code)
{
    constexpr const char* kMergeSection = "stoneMerge";
    ComposeView out;
    // A recipe may span several rows with the same stoneCode; they are merged so that each
    // material takes one place with its full amount.
    const auto rows =
        data::getRepositoryData(repository, "stoneCompose", "stoneCode", data::Value(static_cast<double>(code)));
    const auto sums = stoneCommon::mergeStoneMaterial(rows);
    const auto figures = playerFigures(store);
    // With both currencies the money cost alone is shown and tested.
    if (const auto money = sums.costMoney.find(kMoney); money != sums.costMoney.end()) {
        out.costText = texts.textOrEmpty(kMergeSection, 7) + std::to_string(money->second);
        if (money->second > figures.money) {
            out.shortage = kShortMoney;
        }
    } else if (const auto gold = sums.costMoney.find(kGold); gold != sums.costMoney.end()) {
        out.costText = texts.textOrEmpty(kMergeSection, 8) + std::to_string(gold->second);
        if (gold->second > figures.gold) {
            out.shortage = kShortGold;
        }
    }
    // Kept apart from out.shortage, which may already name a currency, so that the material result
    // can be applied after both loops.
    bool materialShort = false;
    for (const auto& [material, need] : sums.costStone) {
        // Gems take places first and items fill what is left, up to kMaterialPlaces in total.
        if (out.places.size() == kMaterialPlaces) {
            break;
        }
        MaterialPlace place{.stone = true, .code = material, .need = need};
        place.held = stoneCommon::getStoneCount(store, material);
        place.shortOf = place.held < need;
        // Level 1 gems go without a badge: code 101 has none, code 102 has one.
        place.badge = stoneLevelOfCode(material) > 1;
        place.row = repository.find("stone", static_cast<double>(material));
        materialShort = materialShort || place.shortOf;
        out.places.push_back(place);
    }
    for (const auto& [item, need] : sums.costItem) {
        const auto* row = repository.find("Item", static_cast<double>(item));
        // An item without its row takes no place.
        if (row == nullptr || out.places.size() == kMaterialPlaces) {
            continue;
        }
        MaterialPlace place{.stone = false, .code = item, .need = need, .row = row};
        // The held amount is looked up by the ID column of the found row.
        place.held = stoneCommon::getHoldItemCount(store, static_cast<long long>(row->numberOr("ID", 0)));
        place.shortOf = place.held < need;
        materialShort = materialShort || place.shortOf;
        out.places.push_back(place);
    }
    // Missing materials outrank missing currency: a player short of both gets kShortMaterials.
    if (materialShort) {
        out.shortage = kShortMaterials;
    }
    return out;
}

// Splits one gem type's recipes into three lists by sub type, each without repeats and ascending.
// Example: sub type 2 rows with codes 205, 201, 205 give out[1] = 201, 205. A list without recipes
// stays empty.
std::array<std::vector<long long>, 3> recipePage(const data::Repository& repository, long long page)
{
    std::array<std::vector<const data::Record*>, 3> rows;
    for (const auto* row :
         data::getRepositoryData(repository, "stoneCompose", "stoneType", data::Value(static_cast<double>(page)))) {
        const long long sub = whole(*row, "stoneSubType");
        // Keeps the index within the three lists; a row without a sub type reads as 0 and is left
        // out.
        if (sub >= 1 && sub <= 3) {
            rows[static_cast<std::size_t>(sub - 1)].push_back(row);
        }
    }
    std::array<std::vector<long long>, 3> out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (const auto* row : stoneCommon::filterStoneData(rows[i])) {
            out[i].push_back(whole(*row, "stoneCode"));
        }
    }
    return out;
}

} // namespace gear
