/*
 * Builds the card lists that growth, sale and line-up choices pick from. Most functions hand a
 * filter to listWhere, which turns each held card into a view and keeps those that pass, in the
 * order of the held cards. Soul lists also depend on soulCap, which reads the `Card_soul` rows
 * that soulLineRows collects, and fate lists on the family named by a `Union` row. The results are
 * new lists, and the held cards are not changed.
 */
#include "data/card_lists.h"

#include <algorithm>

namespace data {

namespace {

// A card that yields no view is dropped before `keep` runs, so a filter can read its view without
// a check.
template <class Keep>
CardViews listWhere(const Repository& repository, const HeldCards& held, const ViewTrace& trace, Keep keep)
{
    CardViews out;
    for (const auto& [id, card] : held) {
        if (auto view = cardViewOf(repository, card, trace); view && keep(*view)) {
            out.push_back(std::move(*view));
        }
    }
    return out;
}

// A soul level at its cap does not rule a card out while its star can still rise, because soulCap
// grows with the star.
bool canGrowBySoul(const Repository& repository, const CardView& view)
{
    if (view.soulCode <= 0) {
        return false;
    }
    return view.soulLvl < soulCap(repository, view.soulCode, view.NowQuality) || view.NowQuality < view.MaxStar;
}

bool sameFamily(long long a, long long b)
{
    return cardFamily(a) == cardFamily(b);
}

} // namespace

bool isMaterialCard(long long cardCode)
{
    return std::find(kMaterialCardCodes.begin(), kMaterialCardCodes.end(), cardCode) != kMaterialCardCodes.end();
}

bool isSoulTutorial(const std::optional<PlayerInfo>& player)
{
    // Without player data this is false, and the lists take their normal form.
    return player && player->cumulative >= 2 && player->guideStep == 13;
}

CardViews getAllCardsWithCondictionFunc(const Repository& repository, const HeldCards& held, const ViewTrace& trace)
{
    return listWhere(repository, held, trace, [](const CardView&) { return true; });
}

CardViews getAllCardsLvlUpWithCondictionFunc(const Repository& repository, const HeldCards& held,
                                             const ViewTrace& trace)
{
    return listWhere(repository, held, trace, [](const CardView& v) { return !isMaterialCard(v.Id); });
}

CardViews getAllCardsWithbuzhenFunc(const Repository& repository, const HeldCards& held, const ViewTrace& trace)
{
    return listWhere(repository, held, trace, [](const CardView& v) { return !isMaterialCard(v.Id); });
}

CardViews getAllCardsWithSellFunc(const Repository& repository, const HeldCards& held, const ViewTrace& trace)
{
    return listWhere(repository, held, trace, [](const CardView& v) { return v.sellType != 0; });
}

CardViews getAllCardsWithjinhuaFunc(const Repository& repository, const HeldCards& held, const ViewTrace& trace)
{
    return listWhere(repository, held, trace, [](const CardView& v) { return v.AdvanceCardID != 0; });
}

// The order follows `bagList`, not the held cards, and only each entry's id is used. An id that
// gives no view is skipped, and a repeated id appears twice.
CardViews getAllCardsWithyuanfenxuanzeFunc(const Repository& repository, const HeldCards& held,
                                           const std::vector<HeldCard>& bagList, const ViewTrace& trace)
{
    CardViews out;
    for (const HeldCard& entry : bagList) {
        if (auto view = getCommonCardDataWithUId(repository, entry.id, held, trace)) {
            out.push_back(std::move(*view));
        }
    }
    return out;
}

std::vector<const Record*> soulLineRows(const Repository& repository, double soulCode)
{
    std::vector<const Record*> out;
    if (const Table* table = repository.table("Card_soul")) {
        for (const Record& row : table->records()) {
            // A row whose `soulCode` is absent or no number compares unequal and is skipped. The
            // pointers lead into the table's own rows, so they must not outlive the repository's
            // table.
            if (row.optionalNumber("soulCode") == soulCode) {
                out.push_back(&row);
            }
        }
    }
    return out;
}

long long soulCap(const Repository& repository, long long soulCode, double star)
{
    long long cap = 0;
    for (const Record* row : soulLineRows(repository, static_cast<double>(soulCode))) {
        // The highest level among the open rows wins, whatever their order. Rows for levels 1, 2
        // and 3 that need stars 3, 4 and 5 give 2 at star 4; with no open row the cap is 0. A
        // missing `needStar` counts as 0, which leaves the row open.
        if (row->numberOr("needStar", 0) <= star) {
            cap = std::max(cap, static_cast<long long>(row->numberOr("level", 0)));
        }
    }
    return cap;
}

CardViews getAllCardsWithlinghunFunc(const Repository& repository, const HeldCards& held, bool soulTutorial,
                                     const ViewTrace& trace)
{
    const auto grows = [&repository](const CardView& v) { return canGrowBySoul(repository, v); };
    if (!soulTutorial) {
        return listWhere(repository, held, trace, grows);
    }
    // The tutorial card first, unless it stands in a line-up; then every other card that grows.
    const auto isFreeTutorialCard = [](const CardView& v) { return v.Id == kSoulTutorialCardCode && !v.hsingFlag; };
    CardViews out =
        listWhere(repository, held, trace, [&](const CardView& v) { return isFreeTutorialCard(v) && grows(v); });
    // This pass negates the same test the first one used, so every growing card lands in exactly
    // one of the two lists.
    CardViews rest =
        listWhere(repository, held, trace, [&](const CardView& v) { return !isFreeTutorialCard(v) && grows(v); });
    out.insert(out.end(), std::make_move_iterator(rest.begin()), std::make_move_iterator(rest.end()));
    return out;
}

std::vector<SoulMaterial> getSelectCardsWithlinghunFunc(const Repository& repository, const HeldCards& held,
                                                        const std::map<long long, HeldItem>& items,
                                                        const HeldCard& mainCard, bool soulTutorial,
                                                        const ViewTrace& trace)
{
    std::vector<SoulMaterial> out;
    const auto main = cardViewOf(repository, mainCard, trace);
    if (!main) {
        return out;
    }
    // The UID test keeps the main card from being offered as its own material, since it always
    // matches its own family.
    const auto familyCard = [&](const CardView& v) {
        return sameFamily(v.Id, main->Id) && v.UID != main->UID && !v.hsingFlag;
    };
    // In the tutorial no soul items are offered, and a card above the main card in star or level
    // is left out.
    if (soulTutorial) {
        for (auto& v : listWhere(repository, held, trace, [&](const CardView& v) {
                 return familyCard(v) && v.NowQuality <= main->NowQuality && v.Level <= main->Level;
             })) {
            out.emplace_back(std::move(v));
        }
        return out;
    }
    if (main->MaxStar > 4 && main->soulLvl < 4) {
        // Item 39 serves a MaxStar of 5 and item 40 a MaxStar of 6. A higher one gets code 0,
        // which skips the lookup and the trace and adds no items.
        const long long soulItem = main->MaxStar == 5 ? 39 : main->MaxStar == 6 ? 40 : 0;
        const Record* row = soulItem == 0 ? nullptr : repository.find("Item", static_cast<double>(soulItem));
        if (soulItem != 0 && row == nullptr) {
            trace("soul materials: no Item row for code " + std::to_string(soulItem));
        }
        for (const auto& [id, stack] : items) {
            if (row != nullptr && stack.itemCode == soulItem) {
                // Each stack becomes its own entry with its own id and count, so two stacks of the
                // same item are listed separately.
                out.emplace_back(SoulItemEntry{*row, true, stack.num, stack.id, 0});
            }
        }
    }
    // Cards follow the items, and they are listed even when the item row was not found.
    for (auto& v : listWhere(repository, held, trace, familyCard)) {
        out.emplace_back(std::move(v));
    }
    return out;
}

// With no main card there is nothing to match, so the list is empty and the earlier second choice
// is cleared.
CardViews getAllCardsWithyuanfenFunc(std::optional<long long>& viceId)
{
    viceId.reset();
    return {};
}

std::optional<std::string> unionNeededFamily(const Record& unionRow)
{
    auto need = unionRow.text("needCardAcode");
    if (!need || need->empty()) {
        return std::nullopt;
    }
    // The first five characters are the family: "10234001" gives "10234". A shorter text is used
    // whole.
    return need->substr(0, 5);
}

CardViews getAllCardsWithyuanfenFunc(const Repository& repository, const HeldCards& held, const CardView& mainCard,
                                     std::optional<long long>& viceId, const ViewTrace& trace)
{
    // Cleared before anything can return early, so a choice made for another main card does not
    // survive even when the list is empty.
    viceId.reset();
    const Record* row = repository.find("Union", static_cast<double>(mainCard.FateACode));
    const auto family = row != nullptr ? unionNeededFamily(*row) : std::nullopt;
    if (!family) {
        return {};
    }
    return listWhere(repository, held, trace, [&](const CardView& v) {
        // The family comes from the main card's `Union` row, not from the main card itself, so the
        // two cards may belong to different families.
        return !v.FateFlag && !v.hsingFlag && v.UID != mainCard.UID && v.FateACode != 0 && cardFamily(v.Id) == *family;
    });
}

bool fateFilter(const CardView& view, const std::optional<long long>& changeDataId)
{
    // Until a card has been chosen there is no id to compare with, and no view passes.
    return changeDataId && sameFamily(view.Id, *changeDataId);
}

} // namespace data
