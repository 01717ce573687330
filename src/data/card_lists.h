#pragma once
// The lists of card views that each picker mode of the card screens offers. Each walks the held
// cards in id order and leaves out a card whose view cannot be built.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "data/card_view.h"
#include "data/player_store_records.h"
#include "data/repository.h"
#include "data/view_trace.h"

namespace data {

using HeldCards = std::map<long long, HeldCard>;
using CardViews = std::vector<CardView>;

// Cards that serve only as level-up material.
inline constexpr std::array<long long, 8> kMaterialCardCodes = {4022301, 4022302, 4022303, 4024301,
                                                                4024401, 4022201, 4022202, 4022203};
// The card the soul-upgrade tutorial step uses.
inline constexpr long long kSoulTutorialCardCode = 4003901;

bool isMaterialCard(long long cardCode);
// The soul tutorial runs: `cumulative` at least 2 and `guideStep` exactly 13.
bool isSoulTutorial(const std::optional<PlayerInfo>& player);

CardViews getAllCardsWithCondictionFunc(const Repository& repository, const HeldCards& held, const ViewTrace& trace);
CardViews getAllCardsLvlUpWithCondictionFunc(const Repository& repository, const HeldCards& held,
                                             const ViewTrace& trace);
CardViews getAllCardsWithbuzhenFunc(const Repository& repository, const HeldCards& held, const ViewTrace& trace);
CardViews getAllCardsWithSellFunc(const Repository& repository, const HeldCards& held, const ViewTrace& trace);
CardViews getAllCardsWithjinhuaFunc(const Repository& repository, const HeldCards& held, const ViewTrace& trace);
// The held cards of the fate screen's candidate list (`bagList`), in its order.
CardViews getAllCardsWithyuanfenxuanzeFunc(const Repository& repository, const HeldCards& held,
                                           const std::vector<HeldCard>& bagList, const ViewTrace& trace);

// The Card_soul rows of one soul line: every row of the table whose `soulCode` it is, in table
// order, whatever gaps the ids leave. Every reader of soul levels goes through it.
std::vector<const Record*> soulLineRows(const Repository& repository, double soulCode);
// The soul cap of a soul line at a star: the largest `level` of its Card_soul rows whose
// `needStar` is at most the star; 0 when none.
long long soulCap(const Repository& repository, long long soulCode, double star);
// Cards that can still grow by soul; during the soul tutorial its card comes first.
CardViews getAllCardsWithlinghunFunc(const Repository& repository, const HeldCards& held, bool soulTutorial,
                                     const ViewTrace& trace);

// A soul item stack offered as soul material.
struct SoulItemEntry {
    Record row; // the Item row
    bool isItem = true;
    long long num = 0;
    long long id = 0;
    long long Level = 0;
};
using SoulMaterial = std::variant<CardView, SoulItemEntry>;

// Materials for the soul screen's main card (`mainCard` of the soul screen's state).
std::vector<SoulMaterial> getSelectCardsWithlinghunFunc(const Repository& repository, const HeldCards& held,
                                                        const std::map<long long, HeldItem>& items,
                                                        const HeldCard& mainCard, bool soulTutorial,
                                                        const ViewTrace& trace);

// The older fate candidate list, reached only from a screen that is never loaded: it clears
// `viceId` of that screen's state and lists nothing (the `Union` table it matched against has no
// data file).
CardViews getAllCardsWithyuanfenFunc(std::optional<long long>& viceId);
// The same list where a `Union` table is supplied: the held cards in no fate slot and no line-up,
// other than the main card, whose own `FateACode` is not 0 and whose family is `needCardAcode`
// (its first five characters) of the `Union` row of the main card's `FateACode`; nothing without
// that row. Clears `viceId` too.
CardViews getAllCardsWithyuanfenFunc(const Repository& repository, const HeldCards& held, const CardView& mainCard,
                                     std::optional<long long>& viceId, const ViewTrace& trace);
// The family a `Union` row asks for: the first five characters of its `needCardAcode`, or nothing.
std::optional<std::string> unionNeededFamily(const Record& unionRow);

// True when the view's family is that of the card being changed in a fate slot (`changeData`'s
// `ID`); false when there is none.
bool fateFilter(const CardView& view, const std::optional<long long>& changeDataId);

} // namespace data
