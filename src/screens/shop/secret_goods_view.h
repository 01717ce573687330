#pragma once
// How the two shops of the secret market draw one goods entry: in a list slot (its nodes found by
// child tag, below) and in the goods pop-up (by the pop-up's members). The secret shop and the
// honour shop differ in the currency pictures, the card star row of a slot and which goods get a
// detail button on the pop-up's icon.

#include <string_view>

#include "screens/shop/secret_market.h"

namespace app {
class App;
}
namespace host {
class Node;
class MenuItem;
} // namespace host

namespace shop {

// A slot's children by tag.
inline constexpr int kSlotName = 1;
inline constexpr int kSlotCount = 2;
inline constexpr int kSlotIcon = 3;
inline constexpr int kSlotFrame = 4;
inline constexpr int kSlotGlow = 5;
inline constexpr int kSlotSold = 6;
inline constexpr int kSlotPrice = 7;
inline constexpr int kSlotCurrency = 8;
inline constexpr int kSlotFirstStar = 11; // 11 to 16
inline constexpr int kSlotStars = 6;
inline constexpr int kSlotCountAtlas = 2000; // + the slot number
inline constexpr int kSlotStarRow = 1990;    // + the slot number

// The goods pop-up's members ("Gui32.95" and "Gui37.35").
inline constexpr std::string_view kPopTitle = "popTitle";
inline constexpr std::string_view kPopName = "popName";
inline constexpr std::string_view kPopIcon = "popIcon";
inline constexpr std::string_view kPopFrame = "popFrame";
inline constexpr std::string_view kPopCount = "popCount";
inline constexpr std::string_view kPopPrice = "popPrice";
inline constexpr std::string_view kPopCurrency = "popCurrency";
inline constexpr std::string_view kPopDesc = "popDesc";
inline constexpr std::string_view kPopAbility = "popAbility"; // labels 1-3, values 4-6
inline constexpr std::string_view kPopPieceLine = "popPieceLine";
inline constexpr std::string_view kPopPieceCaption = "popPieceCaption";
inline constexpr std::string_view kPopPieceHeld = "popPieceHeld";
inline constexpr std::string_view kPopStars = "popStars";
inline constexpr std::string_view kPopMenu = "popMenu";
inline constexpr std::string_view kGoodsPopupMembers[] = {
    kPopTitle, kPopName,    kPopIcon,      kPopFrame,        kPopCount,     kPopPrice, kPopCurrency,
    kPopDesc,  kPopAbility, kPopPieceLine, kPopPieceCaption, kPopPieceHeld, kPopStars, kPopMenu};

enum class SecretScreen { SecretShop, HonourShop };

// The currency picture of a cost type; empty for none.
std::string_view currencyPicture(long long costType, SecretScreen screen);

// Draws entry `goods` into slot `k` (1-based) and its goods button.
void drawGoodsSlot(app::App& app, host::Node& slot, host::MenuItem* button, int k, const SecretGoods& goods,
                   SecretScreen screen);
// Draws entry `goods` into the pop-up; gives the held count of a card piece (0 otherwise).
long long drawGoodsPopup(app::App& app, host::Node& popup, const SecretGoods& goods, SecretScreen screen);

} // namespace shop
