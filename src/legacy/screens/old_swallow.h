#pragma once
// `win07m`: the swallow screen on `swallowScene`, a key the scene list gives no layout, so the
// scene machinery never builds it and nothing in the game reaches `win07m_init` (tests stand in a
// scene of our layout "GUIWindow07m" under the key). A main card swallows a cost card and
// inherits 5 % of its aptitudes, 10 % when the cost card stands at the main card's maximum level;
// at most five swallows, then a gold-paid reset clears what was inherited. Requests and answers
// go through the legacy card manager.

#include <optional>
#include <string_view>

#include "data/card_legacy.h"
#include "legacy/screens/old_card.h"

namespace app {
class App;
}
namespace host {
class Node;
}

namespace legacy {

struct Unit;
class OldView;

inline constexpr std::string_view kSwallowModule = "win07m";
inline constexpr std::string_view kSwallowSceneKey = "swallowScene";
inline constexpr std::string_view kSwallowLayout = "GUIWindow07m";
inline constexpr std::string_view kSwallowMembers[] = {"lblHaveMoney",
                                                       "lblHaveGold",
                                                       "lblSwallowPerNum",
                                                       "imgName",
                                                       "imgAvatar",
                                                       "pnlMainCard",
                                                       "pnlNoMainCard",
                                                       "imgAvatarCostCard",
                                                       "imgCostCardLevel",
                                                       "lblCostCardLevelPer",
                                                       "lblCostMoney",
                                                       "lblCostGold",
                                                       "btnResetSwallow",
                                                       "btnCostCard",
                                                       "btnSwallow",
                                                       "pnlSwallow",
                                                       "pnlReset",
                                                       "pnlResult",
                                                       "lyrTouchSwallow1",
                                                       "lyrTouchSwallow2",
                                                       "lyrTouchSwallow3",
                                                       "lblResultTips",
                                                       "lblHp",
                                                       "lblHpPercent",
                                                       "lblHpAdded",
                                                       "lblAtk",
                                                       "lblAtkPercent",
                                                       "lblAtkAdded",
                                                       "lblDef",
                                                       "lblDefPercent",
                                                       "lblDefAdded",
                                                       "lblLevel",
                                                       "lblExpPerNum",
                                                       "imgExpBar"};
inline constexpr std::string_view kSwallowHandlers[] = {"menuhomepageSelector07_87",  "menuhomepageSelector07_88",
                                                        "menuhomepageSelector07_95",  "menuhomepageSelector07_97",
                                                        "menuhomepageSelector07_98",  "menuhomepageSelector07_99",
                                                        "menuhomepageSelector07_101", "menuhomepageSelector07_102",
                                                        "menuhomepageSelector07_110", "popopWinButtonClick"};

// The swallow screens' card record: the old growth record with the inherited aptitudes of the
// card's class (`hpTunShiZiZhi`, `atkTunShiZiZhi`, `defTunShiZiZhi`) and the swallows done, read
// from the card unit's swallow values (0 where the unit has none yet).
struct SwallowCard {
    data::OlderCardRecord card;
    double tunShiCiShu = 0;
    long long uid() const { return card.UID.value_or(0); }
};
std::optional<SwallowCard> swallowCardRecord(app::App& app, long long uid);
// Classes 0 and 1 use the physical aptitudes (`isPhysical`, shared with the re-roll screens).

// The rules of the two swallow screens, ours where no module defines them.
// The share inherited: 0.1 when the cost card's level equals the main card's maximum level.
double swallowRate(double costLevel, double mainMaxLevel);
// `getSwallowMoney`: 2000 x (swallows done + 1) money; `getSwaloowResetGold`: 20 x swallows done.
double getSwallowMoney(double tunShiCiShu);
double getSwaloowResetGold(double tunShiCiShu);
// The experience bar in percent; full when `maxExp` is 0 or less (no division by zero).
double swallowExpPercent(double exp, double maxExp);

// A refused tap: the tip's colour ("cy", "cr") and text.
struct SwallowRefusal {
    std::string_view colour;
    std::string_view text;
    bool operator==(const SwallowRefusal&) const = default;
};
struct SwallowCheck {
    bool hasMain = false;
    bool hasCost = false;
    double tunShiCiShu = 0;
    double maxSwallowCount = 5;
    double haveMoney = 0;
    double costMoney = 0;
    double haveGold = 0;
    double costGold = 0;
};
// The first check that fails, in the screen's order, or nothing.
std::optional<SwallowRefusal> swallowRefusal(const SwallowCheck& c);
std::optional<SwallowRefusal> resetRefusal(const SwallowCheck& c);

struct Win07mData {
    double addedAtk = 0, addedDef = 0, addedHp = 0;
    double costGold = 0;
    double costMoney = 0;
    double haveGold = 150;
    double haveMoney = 100;
    bool isMaxLv = false;
    bool isPhy = false;
    double maxSwallowCount = 5;
    double rate = 0.05;
    SwallowCard currCard;        // UID 0: none
    SwallowCard costCard;        // UID 0: none
    bool confirmPending = false; // a confirm was tapped and its answer has not come
};

void win07mModule(app::App& app);
Win07mData& win07mData(app::App& app);
// `win07m_init` on the scene under `swallowScene` (traced and stopped when there is none). A main
// card id of 0 keeps both cards of the last visit.
void win07m_init(app::App& app, long long mainUid = 0, long long costUid = 0);

// The card's picture of `kind` (`getCardSpriteFrame`) on the sprite member.
void showCardPicture(app::App& app, const host::Node& root, std::string_view member, const data::OlderCardRecord& card,
                     std::string_view kind);
// `popopWinButtonClick` of the swallow screens: the pop-up that holds the tapped button (the root
// layer's child it lies in) is hidden.
void popopWinButtonClick(host::Node& button);

// The handlers by what they do, for the tests.
void swallowTapReset(app::App& app);         // `menuhomepageSelector07_95`
void swallowTapSwallow(app::App& app);       // `menuhomepageSelector07_98`
void swallowCancel(app::App& app, int tag);  // `menuhomepageSelector07_97`
bool swallowConfirm(app::App& app, int tag); // `menuhomepageSelector07_99`; false when nothing was sent
void swallowCloseResult(app::App& app);      // `menuhomepageSelector07_101`

} // namespace legacy
