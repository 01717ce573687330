#pragma once
// The formation (module `gui12`, scene `buzhenScene`, layout "Gui12", pages "Gui12.1"): the five
// line-ups "a" to "e" as pages swiped one at a time, each with its four fighting positions. The
// page the view settles on becomes the current line-up (`index` of home's table). A position opens
// the slot picker (lineup_picker.h); a card's details button opens the card detail screen; the
// fate button the fate screen of the shown line-up. It sends nothing of its own.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/player_store_records.h"
#include "data/repository.h"
#include "data/win01b_data.h"
#include "host/engine/node.h"

namespace app {
class App;
}
namespace host {
class Scene;
}

namespace cards {

class PageView;

inline constexpr std::string_view kFormationSceneKey = "buzhenScene";
inline constexpr std::string_view kFormationPageLayout = "Gui12.1";
inline constexpr const char* kFormationSheet = "ccbResources/formation/formationNew.plist";
inline constexpr const char* kFacePowerDigits = "number/font_1234.png";
inline constexpr int kLineups = 5;
inline constexpr int kPositions = 4;

// Layout "Gui12": the two positions the guide points at.
inline constexpr std::string_view kLineupSlot2 = "lineupSlot2";
inline constexpr std::string_view kLineupSlot3 = "lineupSlot3";
inline constexpr std::string_view kFormationMembers[] = {kLineupSlot2, kLineupSlot3};

inline constexpr host::Size kPagesSize{320, 300};
inline constexpr host::Vec2 kPagesPosition{0, 80};
inline constexpr host::Size kPageCellSize{320, 300};
inline constexpr host::Vec2 kPagePlace{160, 140};
inline constexpr int kPagesTag = 26;
inline constexpr int kPagesZ = 100;

// A page "Gui12.1": node 0 holds the empty positions 1..4, node 1 the card faces 1..4.
inline constexpr int kPlaceholdersTag = 0;
inline constexpr int kFacesTag = 1;
// A card face's children.
enum FaceTag : int {
    kFaceFrame = 1,
    kFaceElementPanel = 2,
    kFacePicture = 3,
    kFaceAttackType = 4,
    kFacePassiveIcon = 5,
    kFaceName = 6,
    kFaceLevel = 7,
    kFaceHp = 8,
    kFaceAttack = 9,
    kFaceSpeed = 10,
    kFacePowerLabel = 11,
    kFaceMaxStars = 12,
    kFaceStars = 13,
    kFaceMenu = 14,
    kFaceDetailsMenu = 15,
    kFaceDigitsTag = 30,
};

// `gui12Data`: the current page.
struct Gui12Data {
    std::string rank = "a";
    std::array<std::optional<long long>, kPositions> UID{}; // positions 1..4 at 0..3
    int nRow = 0;                                           // the settled page, from 0
};

// `gui12Table`: the opening's state; `model` mirrors home's return scene of the formation.
struct Gui12Table {
    std::optional<std::string> model;
    int index = 1;
    std::weak_ptr<PageView> lvcards;
    std::array<double, kPositions> attacknum{};
    std::array<double, kPositions> speednum{};
    std::array<double, kPositions> posHp{}; // pos1Hp..pos4Hp
};

// One fighting card of a line-up: its entry, the held card and the figures that line-up gives it
// (the held card's own when the line-up has none for it).
struct PageCard {
    int position = 0;
    long long hid = 0;
    data::HeldCard held;
    double hp = 0;
    double attack = 0;
    double speed = 0;
};
// The fighting cards (positions 1..4) of line-up `letter` whose card is held, by position.
std::vector<PageCard> pageCards(const data::Win01bData& store, const std::string& letter);

// The letter of page 1..5 ("a" outside).
std::string pageLetter(int page);
// One of the line-up letters "a" to "e".
bool isLineupLetter(std::string_view rank);
// Frame by stars: "bg_3080.png" for 1 and 2, 3081..3084 for 3..6 (3080 below, 3084 above).
std::string faceFrameName(double star);
// Element panel: 1 "bg_3087.png", 2 "bg_3086.png", 3 "bg_3085.png", 4 "bg_3089.png", 5 "bg_3088.png";
// nothing for another element.
std::optional<std::string> elementPanelName(double element);

void gui12Module(app::App& app);
void gui12_init(app::App& app, host::Scene& scene);
// The page the view came to rest on (1..5) becomes the current line-up.
void settleOnPage(app::App& app, int page);

} // namespace cards
