#pragma once
// The gem rules the inlay screen, the compose pop-up, the recipe screen and the bag share: the
// held gems by position, slot and socket, the sockets an equipment tone opens and the gem type
// each takes, the socket chains of `stoneWear`, the recipes of `stoneCompose`, the bonus sums and
// the gem icons. Nothing here keeps state: every call reads the store and the tables as they are.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/request.h"
#include "data/player_store.h"
#include "data/player_store_records.h"
#include "data/record.h"
#include "data/repository.h"
#include "data/translate.h"
#include "data/view_trace.h"
#include "data/win01b_data.h"
#include "host/engine/node.h"
#include "host/engine/texture.h"
#include "screens/gear/gear_entries.h"

namespace app {
class App;
}

namespace gear {

// Background frames of a gem icon: 1 an attack gem or socket, 2 an HP gem or socket, 3 an empty
// place.
inline constexpr std::array<std::string_view, 3> stoneIconBgTab = {"pnl_1632.png", "pnl_1631.png", "pnl_1635.png"};
inline constexpr int kAttackBg = 1;
inline constexpr int kHpBg = 2;
inline constexpr int kEmptyBg = 3;
// The recipe-style background of a gem of type 1 or 2.
inline constexpr std::array<std::string_view, 2> stoneFormulaIconBgTab = {"bg_1663.png", "bg_1704.png"};
// The slot letters both ways (the equipment slot map), also read for line-up numbers.
inline constexpr const auto& stoneTypeChangTable = euipTypeChangTable;
inline constexpr const auto& stonePositionChangeTable = euipTypeChangTable;
// The picture a gem without its own shows; the card image functions print it in their debug lines.
inline constexpr std::string_view spriteFrameName = "ccb/ccbResources/common/shadow_ball.png";

inline constexpr std::string_view kStoneSheet = "ccb/ccbResources/stone/stone.plist";
inline constexpr std::string_view kStoneFontSheet = "ccb/ccbResources/stone/stone_font.plist";
inline constexpr std::string_view kStoneComposeFontSheet = "ccb/ccbResources/stone/stone_compose_font.plist";
inline constexpr std::string_view kStoneComposeSheet = "ccb/ccbResources/stone/stone_compose_main.plist";

inline constexpr int kAttackStone = 1;
inline constexpr int kHpStone = 2;
inline constexpr int kSocketCount = 4;
inline constexpr long long kMoney = 1;
inline constexpr long long kGold = 2;

// The summed materials and costs of a gem's recipe rows, each keyed by code.
struct StoneMaterial {
    std::map<long long, long long> costStone; // material gem code to amount
    std::map<long long, long long> costItem;  // item code to amount
    std::map<long long, long long> costMoney; // currency 1 money, 2 gold, to amount
    bool operator==(const StoneMaterial&) const = default;
};

// Attack and HP a position's gems add.
struct StoneBuff {
    long long attack = 0;
    long long hp = 0;
    bool operator==(const StoneBuff&) const = default;
};

namespace stoneCommon {

// One row per distinct `stoneCode`, in ascending code order.
std::vector<const data::Record*> filterStoneData(const std::vector<const data::Record*>& rows);
std::vector<const data::Record*> filterStoneData(std::nullopt_t);
StoneMaterial mergeStoneMaterial(const std::vector<const data::Record*>& rows);

long long getHoldItemCount(const data::Win01bData& store, long long itemCode);
// Loose gems (`equipType` 0) of a code; gems are counted by record.
long long getStoneCount(const data::Win01bData& store, long long code);
std::optional<long long> getUnequipStoneId(const data::Win01bData& store, long long code);
std::vector<data::HeldStone> getCardPositionStoneData(const data::Win01bData& store, long long position);
// The gems of a slot by socket; of two in one socket the later one stands.
std::map<long long, data::HeldStone> getStonePositionStoneData(const std::vector<data::HeldStone>& stones,
                                                               long long slot);
// The gem type of a socket: the first `stoneWear` row of the slot and socket, 1 without one.
int getStonePositionType(const data::Repository& repository, long long slot, long long socket);
// The attack or HP label of `stone` and the bonus; empty for another type.
std::string getStoneBuffInfo(const data::TranslateTable& texts, const data::Record& stoneRow);
// Over every gem of the position, whatever its socket and whether it is open now.
StoneBuff getBuffData(const data::Repository& repository, const data::Win01bData& store, long long position);

// The gem picture: the item-icon folder's, or the ball shadow when the name is no plain file name
// or the picture cannot be loaded.
host::TexturePtr getStoneSpriteFrame(host::TextureCache& textures, std::string_view icon, const data::ViewTrace& trace);

// A built icon, its size and the gem's row (null without one).
struct StoneIcon {
    host::NodePtr sprite;
    host::Size size;
    const data::Record* row = nullptr;
};
StoneIcon createStoneIcon(app::App& app, long long code);
StoneIcon createStoneFormulaIcon(app::App& app, long long code);
// The sprite, already in a layout, turned into the gem's icon; it keeps the width it stands at
// there (a 26-point socket shows the 30-point background at 26).
StoneIcon replaceStoneIcon(app::App& app, host::Node& sprite, long long code);
// The sprite emptied, showing background 1 to 3, at the width it stands at.
void replaceStoneBg(app::App& app, host::Node& sprite, int index);

} // namespace stoneCommon

// Sockets an equipment tone opens: 3 one, 4 two, 5 three, 6 all four; anything else none.
int activationCount(std::optional<long long> tone);
// `getEquipmentQuality`: the tone of the piece the card wears in a slot in the line-up `letter`
// (its `equipMap`), nothing without a card record, a map entry or the piece.
std::optional<long long> getEquipmentQuality(const data::Repository& repository, const data::Win01bData& store,
                                             const data::EquipsDataInDb& equips, std::string_view letter,
                                             long long cardUid, long long slot);
// The power figure over the gems' sums: ceil(HP × 1.5 + attack + attack × speed / 150).
long long stonePower(const StoneBuff& buff, double speed);

// The socket's first chain step (`turn` 1).
const data::Record* firstWearRow(const data::Repository& repository, long long slot, long long socket);
// The chain step of a code: the row of that slot and socket where there is one (codes repeat
// across sockets with their own costs), else the first row of that code.
const data::Record* wearRowOf(const data::Repository& repository, long long code, long long slot, long long socket);

// The player figures the panels test costs and levels against.
struct PlayerFigures {
    long long money = 0;
    long long gold = 0;
    long long level = 0;
};
PlayerFigures playerFigures(const data::Win01bData& store);

// The inlay panel of a socket: in inlay mode for the socket's first chain step, in level-up mode
// for the step of the inlaid gem.
enum class PanelMode { Inlay, LevelUp };
inline constexpr int kLevelUpFace = 11;
inline constexpr int kLevelUpDisabledFace = 12;
inline constexpr int kInlayFace = 13;
inline constexpr int kInlayDisabledFace = 14;
struct LevelupPanel {
    PanelMode mode = PanelMode::Inlay;
    long long currentCode = 0; // the inlaid gem in level-up mode, 0 in inlay mode
    long long targetCode = 0;  // 0: the gem is at the top of its chain
    bool topOfChain = false;
    bool held = false;     // a loose gem of the target is held
    bool shortcut = false; // the compose shortcut on the target (level-up mode without the gem)
    long long costType = 0;
    long long cost = 0;
    bool costShort = false;
    long long needLvl = 0;
    bool levelShort = false;
    bool enabled = false;
    int face = kInlayDisabledFace;
};
// The panel over a chain row; the target's own row gives the cost and the level. A target
// without a row of its own is a lack: no cost shown, the button disabled.
LevelupPanel levelupPanel(const data::Repository& repository, const data::Win01bData& store, PanelMode mode,
                          const data::Record& chainRow, long long slot, long long socket);

// One of the compose pop-up's four material places.
struct MaterialPlace {
    bool stone = true; // a gem, else an item
    long long code = 0;
    long long held = 0;
    long long need = 0;
    bool shortOf = false;
    bool badge = false; // a gem above level 01 can be composed first
    const data::Record* row = nullptr;
};
inline constexpr std::size_t kMaterialPlaces = 4;
inline constexpr int kShortNone = 0;
inline constexpr int kShortMoney = 1;
inline constexpr int kShortGold = 2;
inline constexpr int kShortMaterials = 3;
struct ComposeView {
    int shortage = kShortNone; // materials outrank a currency
    std::string costText;      // empty for a recipe without a currency cost
    std::vector<MaterialPlace> places;
};
// A gem's level, read from the last two digits of its code.
long long stoneLevelOfCode(long long code);
ComposeView composeView(const data::Repository& repository, const data::TranslateTable& texts,
                        const data::Win01bData& store, long long code);

// A recipe page's three rows: the distinct gems of each `stoneSubType` 1 to 3, ascending.
std::array<std::vector<long long>, 3> recipePage(const data::Repository& repository, long long page);

// `wear` of `Stone`: a loose gem into a socket of a position's slot.
struct StoneWear {
    static constexpr app::RequestCode code{60, 1};
    using Reply = data::StoreUpdate;
    long long position = 0;
    long long equipType = 0;
    long long stoneId = 0;
    long long stonePosition = 0;
    app::GameCall call() const
    {
        return app::GameCall::of("Stone", "wear",
                                 app::Params()
                                     .number("position", position)
                                     .number("equipType", equipType)
                                     .number("stoneId", stoneId)
                                     .number("stonePosition", stonePosition));
    }
};
// `compose` of `Stone`: one gem of the code.
struct StoneCompose {
    static constexpr app::RequestCode code{60, 2};
    using Reply = data::StoreUpdate;
    long long stoneCode = 0;
    app::GameCall call() const
    {
        return app::GameCall::of("Stone", "compose", app::Params().number("code", stoneCode));
    }
};
// `ocCompose` of `Stone`: as many as the server makes.
struct StoneOcCompose {
    static constexpr app::RequestCode code{60, 3};
    using Reply = data::StoreUpdate;
    long long stoneCode = 0;
    app::GameCall call() const
    {
        return app::GameCall::of("Stone", "ocCompose", app::Params().number("code", stoneCode));
    }
};

} // namespace gear
