// libFuzzer target: the `result` of the older fate request's reply (12001), as the older fate and
// soul screens read it (nesting limited): its card part decoded whole and merged into a store that
// holds the main card and a partner, then read back as those screens read the store: the fate
// candidates of the main card against a bond row, the partner's view, the gains of the bond's
// figures (taken from the reply where it carries them) and the soul screen's evolvable cards.
// Nothing may crash whatever the fields hold.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "data/card_lists.h"
#include "data/card_view.h"
#include "data/player_store.h"
#include "data/repository.h"
#include "data/value.h"
#include "data/win01b_data.h"
#include "host/util/json_parse.h"
#include "legacy/screens/old_fate.h"

namespace {

constexpr long long kMain = 12;
constexpr long long kPartner = 26;

const data::Repository& tables()
{
    static data::Repository repo;
    static const bool filled = [] {
        repo.RepositoryInsertData("Card", {{"ID", 4004002.0}, {"name", std::string("main")}, {"fateACode", 1.0}});
        repo.RepositoryInsertData(
            "Card",
            {{"ID", 4015801.0}, {"name", std::string("partner")}, {"fateACode", 3.0}, {"advanceCardID", 4015802.0}});
        repo.RepositoryInsertData("Union", {{"ID", 1.0},
                                            {"needCardAcode", std::string("40158")},
                                            {"baseHp", 120.0},
                                            {"baseAttack", 0.0},
                                            {"baseSpeed", 0.5}});
        return true;
    }();
    (void)filled;
    return repo;
}

double figure(const nlohmann::json& result, const char* name)
{
    if (!result.is_object() || !result.contains(name)) {
        return 0;
    }
    return data::numberOf(result[name]).value_or(0);
}

void oldFateReply(const nlohmann::json& result)
{
    auto part = data::StorePart<data::kCardStep>::fromJsonValue(result, "result");
    if (!part) {
        return;
    }
    data::Win01bData store;
    data::EquipsDataInDb equips;
    store.playerHoldCardInfo[kMain] = data::HeldCard{.id = kMain, .cardCode = 4004002, .lvl = 3};
    store.playerHoldCardInfo[kPartner] = data::HeldCard{.id = kPartner, .cardCode = 4015801, .lvl = 5};
    part->mergeInto(store, equips);
    const data::ViewTrace quiet;
    const auto& repo = tables();
    if (auto main = data::getCommonCardDataWithUId(repo, kMain, store.playerHoldCardInfo, quiet)) {
        std::optional<long long> viceId = 1;
        for (const auto& candidate :
             data::getAllCardsWithyuanfenFunc(repo, store.playerHoldCardInfo, *main, viceId, quiet)) {
            (void)data::getCommonCardDataWithUId(repo, candidate.UID, store.playerHoldCardInfo, quiet);
        }
        (void)legacy::bondText(repo, main->FateACode);
    }
    for (const auto& card : data::getAllCardsWithjinhuaFunc(repo, store.playerHoldCardInfo, quiet)) {
        (void)legacy::oldCardRowCount(card.UID > 0 ? static_cast<std::size_t>(card.UID % 64) : 0, 10);
    }
    (void)legacy::bondGains(figure(result, "baseHp"), figure(result, "baseAttack"), figure(result, "baseSpeed"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    nlohmann::json result;
    if (host::parseJsonLimited(std::string_view(reinterpret_cast<const char*>(data), size), result)) {
        return 0;
    }
    oldFateReply(result);
    return 0;
}
