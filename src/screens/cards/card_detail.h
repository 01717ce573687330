#pragma once
// The card detail (module `win08a`) on `liebiaoScene` ("Gui18"): one card's picture, figures and
// three tabs (skills, fates, soul levels). Pushed over the lists that open it, or switched to by
// the home card, the breakthrough and the piece reveal; the shop's draw result (`gui18_init`)
// shows a card from its data row on the same scene. It sends nothing and changes no record; the
// shared back rule leaves it by its mode.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "data/card_view.h"
#include "host/engine/node.h"

namespace app {
class App;
}

namespace host {
class Scene;
}

namespace cards {

inline constexpr std::string_view kCardDetailLayout = "Gui18";
inline constexpr std::string_view kTitleSheet = "ccbResources/partnerDetailInfo/font.plist";
// The draw-result detail loads the screen's own sheet beside the title sheet.
inline constexpr std::string_view kDetailSheet = "ccbResources/partnerDetailInfo/partnerDetailInfo.plist";
inline constexpr std::string_view kTabSection = "gui18";

// The card panel.
inline constexpr std::string_view kLblName = "lblName";
inline constexpr std::string_view kPassskillNode = "passskillNode";
inline constexpr std::string_view kPassskillSpr = "passskillSpr";
inline constexpr std::string_view kPassskillSpr2 = "passskillSpr2";
inline constexpr std::array<std::string_view, 6> kStarLight = {"starLight1", "starLight2", "starLight3",
                                                               "starLight4", "starLight5", "starLight6"};
inline constexpr std::array<std::string_view, 6> kStarDim = {"starDim1", "starDim2", "starDim3",
                                                             "starDim4", "starDim5", "starDim6"};
inline constexpr std::string_view kImgCard = "imgCard";
inline constexpr std::string_view kLblAttributeType = "lblAttributeType";
inline constexpr std::string_view kLblLevel = "lblLevel";
inline constexpr std::string_view kLblHpBase = "lblHpBase";
inline constexpr std::string_view kLblAPBase = "lblAPBase";
inline constexpr std::string_view kLblSpeedBase = "lblSpeedBase";
inline constexpr std::string_view kLblHpAdded = "lblHpAdded";
inline constexpr std::string_view kLblAPAdded = "lblAPAdded";
inline constexpr std::string_view kLblSpeedAdded = "lblSpeedAdded";
inline constexpr std::string_view kImgAttackType = "imgAttackType";
inline constexpr std::string_view kPartblm = "Partblm";
// The tabs.
inline constexpr std::string_view kSkillMenu = "skillMenu";
inline constexpr std::array<std::string_view, 3> kTabItems = {"skillMenuItem", "linghunMenuItem", "gearMenuItem"};
inline constexpr std::array<std::string_view, 3> kTabSelected = {"skillName1", "linghunName1", "gearName1"};
inline constexpr std::array<std::string_view, 3> kTabUnselected = {"skillName2", "linghunName2", "gearName2"};
inline constexpr std::array<std::string_view, 3> kTabMarks = {"skillSelect", "linghunSelect", "gearSelect"};
inline constexpr std::array<std::string_view, 5> kDetailNodes = {"detailNode_A", "detailNode_B", "detailNode_C",
                                                                 "detailNode_D", "detailNode_E"};
inline constexpr std::string_view kCardDetailMembers[] = {
    kLblName,          kPassskillNode,  kPassskillSpr,   kPassskillSpr2,  kStarLight[0],     kStarLight[1],
    kStarLight[2],     kStarLight[3],   kStarLight[4],   kStarLight[5],   kStarDim[0],       kStarDim[1],
    kStarDim[2],       kStarDim[3],     kStarDim[4],     kStarDim[5],     kImgCard,          kLblAttributeType,
    kLblLevel,         kLblHpBase,      kLblAPBase,      kLblSpeedBase,   kLblHpAdded,       kLblAPAdded,
    kLblSpeedAdded,    kImgAttackType,  kPartblm,        kSkillMenu,      kTabItems[0],      kTabItems[1],
    kTabItems[2],      kTabSelected[0], kTabSelected[1], kTabSelected[2], kTabUnselected[0], kTabUnselected[1],
    kTabUnselected[2], kTabMarks[0],    kTabMarks[1],    kTabMarks[2],    kDetailNodes[0],   kDetailNodes[1],
    kDetailNodes[2],   kDetailNodes[3], kDetailNodes[4]};

// A row's parts by child tag.
inline constexpr int kRowTitleImage = 2;
inline constexpr int kRowTitle = 3;
inline constexpr int kRowLayoutDesc = 4;
inline constexpr int kRowSide = 5;
inline constexpr int kDetailRowIcon = 6;
inline constexpr int kEffectTag = 1000;

// What the panel and the tabs show, from a held card's view or a drawn card's row.
struct ShownCard {
    std::string name;
    double element = 0;
    double star = 0;
    double maxStar = 0;
    std::string picture;
    double attributeKind = 0;
    double attackType = 0;
    std::string level;
    std::string hp;
    std::string attack;
    std::string speed;
    long long activeSkill = 0;
    long long passiveSkill = 0;
    std::array<long long, 5> fates{};
    long long soulCode = 0;
    long long soulLvl = 0;
    bool drawResult = false; // no line-up, soul level 0, the gui18 texts, silent tabs
};

// `win08aData`: the last open's mode (−1 before the first; it stays after the screen closes), the
// held card's view (`card`), the drawn card's code (`Card`), the kept `uid`, `curDetailInfoType`.
struct Win08aData {
    int mode = -1;
    std::optional<data::CardView> card;
    std::optional<long long> Card;
    long long uid = 0;
    int curDetailInfoType = 0;
    ShownCard shown;
};

// `win08aTable`: the open detail's root layer and its description lines, made at every open, and
// the card list's remembered row (`listIndex`, the card list's to keep while it opens a detail).
struct Win08aTable {
    host::WeakNodePtr root;
    std::array<host::WeakNodePtr, 5> detailLabels;
    std::optional<long long> listIndex;
};

// The figures of a held card's view (HP and attack rounded up) and of a drawn card's row (at its
// lowest level, rounded down). Nothing when the row lacks a figure.
ShownCard shownOf(const data::CardView& view);
std::optional<ShownCard> shownOfRow(const data::Record& cardRow);

void win08aModule(app::App& app);
// The registry's init of `liebiaoScene` when it is switched to (kCardDetailScene's arguments).
void liebiaoSceneInit(app::App& app, host::Scene& scene);
// The entry `win08a_init`: fills the pushed detail, or switches to it in the switched modes. A
// card the views cannot build is traced and the opener stays.
void openCardDetail(app::App& app, long long id, int mode, const std::optional<nlohmann::json>& extra);
// `win08a_init` on a built detail scene; false (traced) when the card view cannot be built.
bool win08a_init(app::App& app, host::Scene& scene, long long id, int mode, const std::optional<nlohmann::json>& extra);
// `gui18_init`: the draw result of card code `cardCode`; false (traced) without its Card row.
bool gui18_init(app::App& app, host::Scene& scene, long long cardCode, int mode);
// The tab buttons (`skillDetailInfoCallback` 1, `linghunDetailInfoCallback` 2,
// `gearsDetailInfoCallback` 3): nothing when the tab is current.
void selectDetailTab(app::App& app, int tab);

} // namespace cards
