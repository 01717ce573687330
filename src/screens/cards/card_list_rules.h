#pragma once
// The card list's and the level-up screen's rules that need no screen: the list modes, the ten
// sort orders, the exp a material gives, the level a gain reaches, the auto-fill's picks, the
// choice kept across a rebuilt list and the exp bar's fills after a feed.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "data/card_lists.h"
#include "data/card_piece_view.h"
#include "data/card_view.h"
#include "data/player_store_records.h"
#include "data/repository.h"

namespace cards {

// `gui13Model`.
enum class Gui13Model : int {
    kNormal = 0,
    kLevelUpCardSelect = 1,
    kLevelUpMaterialsSelect = 2,
    kAdvanceMaterialsSelect = 3,
    kCardList = 4,
    kCardlevelup = 5,
    kCardwujiangxuanze = 6,
    jinhuacard = 7,
    kCardsell = 8,
    kCardyuanfen = 9,
    kCardlinghun = 10,
    kCardlinghunSelect = 11,
    kCardPieceList = 12,
};

// The list's filters.
enum class ListFilter { None, All, LevelUpTargets, Evolvable, FateCandidates, Soul, SoulMaterials, Sellable, Pieces };

// One row of the mode table.
struct ModeRow {
    Gui13Model mode;
    std::string_view name;
    bool live = false;
    ListFilter filter = ListFilter::None;
    std::optional<int> sortKey; // nothing: the key the previous use left
    std::size_t maxSelect = 0;  // 0: no multi-pick of its own
    double listHeight = 223;
    double listY = 140;
    std::string_view title; // the title frame, empty: the layout's
    bool sortButton = true;
};

const std::vector<ModeRow>& modeTable();
const ModeRow& modeRow(Gui13Model mode);
std::optional<Gui13Model> modelNamed(std::string_view name);
std::string_view modelName(Gui13Model mode);

// A record of the list: a card's view or, in the soul material pick, a soul item stack.
using ListRecord = data::SoulMaterial;
const data::CardView* cardOf(const ListRecord& record);
data::CardView* cardOf(ListRecord& record);

// The codes of the exp-only cards (`expCard`).
inline constexpr long long kExpCardCodes[] = {4022301, 4022302, 4022303, 4024301, 4024401};
bool isExpCard(long long cardCode);

// Sorts by key 1..10 (any other key sorts as 1), stable, with the held id (higher first) as the
// last criterion under every key, so equal records keep one order; item records follow the cards
// in their own order.
void sortCardList(std::vector<ListRecord>& list, int key);
void sortCards(std::vector<data::CardView>& cards, int key);
// The sort button's next key: (key mod 6) + 1.
int nextSortKey(int key);

// The exp a material gives a target: CardExp[its level][star word + "StarConExp"] × its
// `conExpPara`, rounded down when it shares the target's element. 0 without a row or column.
double materialExp(const data::Repository& repository, const data::CardView& material,
                   const std::optional<data::CardView>& target);

// The level a target reaches with `gained` exp: the walk from its level through its cap.
long long previewLevel(const data::Repository& repository, const data::CardView& target, double gained);

// The choice of materials by held id, in the order chosen.
struct MaterialChoice {
    std::vector<long long> uids;
    bool has(long long uid) const;
    // Toggles a card: true when it is chosen afterwards. A card over `limit` is not added and
    // `refused` is set.
    bool toggle(long long uid, std::size_t limit, bool& refused);
};
// The 1-based positions in `list` of the chosen cards, in the order chosen; ids no longer in the
// list are dropped from the choice.
std::vector<std::size_t> positionsOf(MaterialChoice& choice, const std::vector<ListRecord>& list);
std::vector<std::size_t> positionsOf(MaterialChoice& choice, const std::vector<data::CardView>& list);

// What the auto-fill took and why it stopped.
struct AutoFill {
    std::vector<long long> taken; // held ids, in the order taken
    long long nextLevel = 0;
    int tip = 0; // 0 none, else the `gui14` text entry (6 full, 7 nothing to add, 8 at the cap)
};
// Auto-fill over the material order: first cards below three stars, then exp cards; never a card
// in a line-up, the target or one already chosen; stops at ten or when the preview reaches the cap.
AutoFill autoFill(const data::Repository& repository, const std::vector<data::CardView>& materials,
                  const data::CardView& target, const MaterialChoice& chosen);

// One fill of the exp bar after a feed: from one percentage to another in `seconds`, then a pause
// of `pauseAfter` seconds (after a full bar).
struct BarFill {
    double from = 0;
    double to = 0;
    double seconds = 0;
    double pauseAfter = 0;
};
struct BarPlan {
    std::vector<BarFill> fills;
    double endPercent = 0; // where the bar stands at the end
    int levelsGained = 0;
};
struct BarInput {
    long long oldLevel = 0;
    double oldExp = 0;
    std::optional<double> oldMaxExp;
    long long newLevel = 0;
    double newExp = 0;
    std::optional<double> newMaxExp;
    long long nowLevel = 0; // the level the screen was built with
    long long maxLevel = 0;
    double duration = 0.5; // the duration base before the feed
};
// The bar's percentage for exp over a requirement: full for a missing or zero requirement.
double barPercent(double exp, const std::optional<double>& requirement);
// The bar with a choice's exp added to the held exp: full once the held exp reaches the
// requirement, else the sum's share of it (full at most).
double barPercentWithChoice(double exp, double chosenExp, const std::optional<double>& requirement);
// The fills at constant speed: one per level rolled over, 0.5 s pauses after each full bar; at the
// cap the bar ends full.
BarPlan planExpBar(const BarInput& in);

// A held card is in some line-up.
bool inLineup(const data::HeldCard& card);

// The evolve-ready set (`allHasAdcanceCardList`): held cards with an `advancedCode`, whose money and
// four evolve items the player holds.
struct EvolveReady {
    long long id = 0;
    long long cardCode = 0;
};
std::vector<EvolveReady> evolveReadyCards(const data::Repository& repository, const data::HeldCards& held,
                                          const std::map<long long, data::HeldItem>& items, double money);

// The sale value of a choice: `sellPrice` × (soul level + 1) summed.
double saleValue(const std::vector<data::CardView>& chosen);

// Pieces that can be composed first; then the higher star; then the lower piece code.
void sortPieces(std::vector<data::FragmentView>& pieces);

} // namespace cards
