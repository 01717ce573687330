#pragma once
// The run-long state the card list (`gui13`) and the card level-up screen (`gui14`) share: the
// list's mode, records and material choice, and the level-up target with its preview. The
// level-up module builds its own; the card list's module runs it first.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/open_screen.h"
#include "app/request.h"
#include "data/card_piece_view.h"
#include "data/card_view.h"
#include "data/player_store.h"
#include "host/engine/geometry.h"
#include "host/engine/node.h"
#include "host/engine/scheduler.h"
#include "screens/cards/card_list_rules.h"

namespace cards {

inline constexpr int kCardListSlot = 8;
inline constexpr int kLevelUpSlot = 10;
inline constexpr const char* kCardListModule = "gui13";
inline constexpr const char* kLevelUpModule = "gui14";
inline constexpr const char* kCardListKey = "bagScene";
inline constexpr const char* kLevelUpKey = "shengjiScene";

// `gui13Data`.
struct Gui13Data {
    Gui13Model model = Gui13Model::kNormal;
    std::optional<nlohmann::json> modelData;
    // `allCards` and `currAllCards`: one list, sorted in place; row n shows entry n.
    std::vector<ListRecord> currAllCards;
    int sortCdt = 1;
    // `selectedCardUIDs`: the choice, by held id in the order chosen.
    MaterialChoice selected;
    // `selectIndex`: the chosen cards' rows in the list as it stands (recomputed from the ids).
    std::vector<std::size_t> selectIndex;
    std::vector<long long> select5starCard;
    double getExp = 0;
    double getMoney = 0;
    int selectedNum = 0;
    std::size_t cardMaxSelect = 0;
    std::size_t cardMaxNum = 0;
    std::optional<ListRecord> currCardData;
    std::vector<EvolveReady> allHasAdcanceCardList;
    std::size_t listIndex = 0;
    std::optional<host::Vec2> shengjiYDPos;
    std::vector<data::FragmentView> allCardPieces;
    std::optional<std::size_t> scrollStartRow;
    // `refreshLockFunc`: a held card's lock copied to its record (outside the level-up target
    // pick) and its row's check mark refreshed. Set by the module; nothing calls it.
    std::function<void(long long uid, bool locked)> refreshLockFunc;
};

// `materialCardTable`: the nodes of the card row being built, bound once per row.
struct MaterialCardTable {
    host::WeakNodePtr row;
    host::WeakNodePtr bar;
    host::WeakNodePtr icon;
    host::WeakNodePtr check;
    host::WeakNodePtr detail;
    host::WeakNodePtr select;
};

// `gui13Table`: the list's nodes while it is shown.
struct Gui13Table {
    host::WeakNodePtr lvCards;
    host::WeakNodePtr pnlCards;
    host::WeakNodePtr pnl1;
    host::WeakNodePtr warning; // the five-star warning while it is up
    host::WeakNodePtr confirmPopup;
};

// `gui14Data`, with the fields of the older level-up screen it still resets.
struct Gui14Data {
    std::optional<data::CardView> targetCard;
    std::optional<data::CardView> predictCard;
    long long nowLevel = 0;
    long long nextLevel = 0;
    double needExp = 0;
    std::vector<data::CardView> currAllCards;
    std::vector<data::CardView> costCardIcon;
    std::optional<data::StoreUpdate> receive10001;
    // The older screen's fields.
    double addedExp = 0;
    double addedHP = 0;
    double addedMD = 0;
    double addedPA = 0;
    double addedPD = 0;
    double costGoldNum = 0;
    double getExpNum = 0;
    double haveGold = 0;
    double haveMoney = 0;
    bool isSelectBelowGreen = false;
    bool isShowPanel = false;
    bool isUnenableCellSelect = false;
    bool isValueChange = false;
    int showValueChangeHandler = 0;
    std::vector<data::CardView> materialCards;
    std::vector<long long> selectedCards;
    std::vector<long long> deletedCardUIDs;
    std::vector<long long> selectedCardUIDs;
    std::vector<long long> currMaterials = std::vector<long long>(6, 0);
};

// The older screen's globals; `refreshGetExpBar` (set by the module) puts the target's exp with
// the choice's on the bar, and nothing calls it.
struct Gui14Globals {
    int gui14Col = 1;
    int gui14XSpan = 0;
    int gui14MaxMaterialCardsNum = 6;
    std::string nextPerNum;
    std::function<void()> refreshGetExpBar;
};

// `gui14Table`: the quick-insert flag and the screen's nodes.
struct Gui14Table {
    bool isQuickInsert = false;
    host::WeakNodePtr ListView;
    host::WeakNodePtr objEffect;
    host::WeakNodePtr bar; // the exp bar's progress timer
};

// The exp bar's animation after a feed (private to the level-up screen; one at a time).
struct LevelUpAnimation {
    double duration = 0.5;    // D
    long long shownLevel = 0; // A
    double countBase = 0;     // B
    double endPercent = 0;    // P1
    bool running = false;
    std::optional<host::TimerId> ticker;
    std::optional<host::TimerId> pause;
    host::WeakNodePtr owner; // the node the timers run on
};

// `Card.strengthen`: the materials fed to the target.
struct StrengthenCard {
    static constexpr app::RequestCode code{kLevelUpSlot, 1};
    using Reply = data::StoreUpdate;
    std::vector<long long> materials;
    long long target = 0;
    app::GameCall call() const
    {
        return app::GameCall::of("Card", "strengthen",
                                 app::Params().idList("cardIdList", materials).number("masterCardId", target));
    }
};

// `Card.sell`, `Card.pieceInfo` and the piece composition's answer, handlers 1 to 3 of slot 8.
struct SellCards {
    static constexpr app::RequestCode code{kCardListSlot, 1};
    using Reply = data::StoreUpdate;
    std::vector<long long> cards;
    app::GameCall call() const { return app::GameCall::of("Card", "sell", app::Params().idList("cardIdList", cards)); }
};
struct GetCardPieces {
    static constexpr app::RequestCode code{kCardListSlot, 2};
    using Reply = data::HeldCardPieceList;
    app::GameCall call() const { return app::GameCall::of("Card", "pieceInfo"); }
};
struct ComposeCardPiece {
    static constexpr app::RequestCode code{kCardListSlot, 3};
    using Reply = data::WithStore<data::HeldCardPieceList>;
    long long pieceId = 0;
    app::GameCall call() const
    {
        return app::GameCall::of("Card", "pieceCompose", app::Params().number("pieceId", pieceId));
    }
};

// What the screens the card list picks for hand it (the fate and soul screens), and what a fate
// pick hands back; empty until they are built.
struct CardHandOvers {
    std::vector<data::HeldCard> fateBagList;    // `bagList` of `gui33Table`
    std::vector<long long> totalFateList;       // card codes placed in the fate screen's line-up
    std::optional<long long> changeDataId;      // the fate card being replaced
    long long selectedFateCard = 0;             // `selectedCard` of `gui33Table`
    std::optional<data::HeldCard> soulMainCard; // `mainCard` of `gui34Table`
};

// The level-up screen's opening: the target's held id, or none (back from the material pick).
struct LevelUpArguments {
    long long uid = 0;
};
inline constexpr app::ScreenKey<LevelUpArguments> kLevelUpScene{"shengjiScene"};

// The held pieces as views, sorted composable first.
std::vector<data::FragmentView> pieceViews(const data::Repository& repository, const data::HeldCardPieceList& list,
                                           const data::ViewTrace& trace);

} // namespace cards
