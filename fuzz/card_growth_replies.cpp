// libFuzzer target: the `result` of the card growth replies (the feed `Card.strengthen`, 10001;
// the card list's sale, piece list and piece composition, 8001 to 8003), read as the reply path
// reads them (nesting limited) and decoded into their records; a feed's store part is merged into a
// store holding the target, whose new figures then go through the exp bar's plan, and the pieces
// into their views and order. Nothing may crash; what does not read is refused with its reason.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/json_record.h"
#include "data/player_store.h"
#include "host/util/json_parse.h"
#include "screens/cards/card_growth_state.h"
#include "screens/cards/card_list_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    nlohmann::json result;
    if (host::parseJsonLimited(std::string_view(reinterpret_cast<const char*>(data), size), result)) {
        return 0;
    }
    if (auto feed = data::StoreUpdate::fromJsonValue(result, "result")) {
        data::Win01bData store;
        data::EquipsDataInDb equips;
        store.playerHoldCardInfo[5] = data::HeldCard{.id = 5, .cardCode = 4004301, .lvl = 5};
        feed.value().mergeInto(store, equips);
        if (auto it = store.playerHoldCardInfo.find(5); it != store.playerHoldCardInfo.end()) {
            cards::BarInput in{.oldLevel = 5,
                               .oldExp = 0,
                               .oldMaxExp = 100,
                               .newLevel = it->second.lvl,
                               .newExp = static_cast<double>(it->second.exp),
                               .newMaxExp = 100,
                               .nowLevel = 5,
                               .maxLevel = 40};
            (void)cards::planExpBar(in);
        }
    }
    if (auto pieces = data::fromJson<cards::PieceList>(result)) {
        const data::Repository repository;
        (void)cards::pieceViews(repository, pieces.value(), data::ViewTrace{});
    }
    (void)data::WithStore<cards::PieceList>::fromJsonValue(result, "result");
    return 0;
}
