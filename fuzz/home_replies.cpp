// libFuzzer target: the `result` of a home reply, as the reply path reads it (nesting limited),
// through the home hub's readers of it: the prompt marks, the activity icons, the ticker's texts
// and order, today's stamina purchases and the reply's line-up records as
// the turntable and the power figure take them; and the reply records of home's requests (the
// market's and the friend requests' among them), with the store parts merged into a store. Nothing may crash whatever
// the fields hold.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/json_record.h"
#include "data/market_records.h"
#include "data/repository.h"
#include "data/win01b_data.h"
#include "host/util/json_parse.h"
#include "data/player_store.h"
#include "screens/home/home_replies.h"
#include "screens/home/home_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    nlohmann::json result;
    if (host::parseJsonLimited(std::string_view(reinterpret_cast<const char*>(data), size), result)) {
        return 0;
    }
    auto field = [&result](const char* name) {
        return result.is_object() && result.contains(name) ? result[name] : nlohmann::json();
    };
    const std::optional<data::PromptFlags> prompts = data::PromptFlags::of(field("playerPromptInfo"));
    (void)home::promptMarks(
        prompts, {true, true, true}, 99, [](const std::string&) { return true; }, 0);
    if (auto activities = data::fromJson<home::ActivityListReply>(result)) {
        (void)home::hasActivity(activities->canalActivityInfo, "QX0002");
    }
    if (auto screen = data::fromJson<home::ScreenInfoReply>(result); screen && screen->msgScreenInfo) {
        (void)home::tickerTexts(screen->msgScreenInfo->texts);
    }
    (void)home::ParkourInfoReply::fromJsonValue(result, "result");
    const auto texts = home::tickerTexts(field("msgScreenInfo"));
    if (!texts.empty()) {
        (void)home::nextTickerIndex(texts, texts.front());
    }
    data::Repository repository;
    if (auto bought = data::fromJson<home::PowerPurchasesReply>(result); bought && bought->playerBuyPowerInfo) {
        (void)home::remainingPowerPurchases(repository, 3, *bought->playerBuyPowerInfo);
    }
    (void)data::fromJson<home::BossStatusReply>(result);
    (void)data::fromJson<home::TowerInfoReply>(result);
    (void)data::fromJson<home::MissionActivityReply>(result);
    (void)home::DrawInfoReply::fromJsonValue(result, "result");
    (void)home::NoticeInfoReply::fromJsonValue(result, "result");
    (void)home::AnnouncementInfoReply::fromJsonValue(result, "result");
    {
        data::Win01bData merged;
        data::EquipsDataInDb equips;
        if (auto player = data::PlayerUpdate::fromJsonValue(result, "result")) {
            player->mergeInto(merged, equips);
        }
        if (auto equip = data::EquipUpdate::fromJsonValue(result, "result")) {
            equip->mergeInto(merged, equips);
        }
        if (auto stones = data::StoneUpdate::fromJsonValue(result, "result")) {
            stones->mergeInto(merged, equips);
        }
        if (auto market = data::MarketInfoReply::fromJsonValue(result, "result")) {
            market->update.mergeInto(merged, equips);
        }
        if (auto refresh = data::SecretRefreshReply::fromJsonValue(result, "result")) {
            refresh->update.mergeInto(merged, equips);
        }
        if (auto bought = data::SecretBuyReply::fromJsonValue(result, "result")) {
            bought->update.mergeInto(merged, equips);
        }
    }
    (void)data::fromJson<data::SecretInfoReply>(result);
    (void)data::fromJson<home::FriendRequestsReply>(result);
    data::Win01bData store;
    if (auto card = data::fromJson<data::LineupCard>(field("lineupCard"))) {
        store.playerHoldFateCardInfo["a"][card->id] = *card;
        home::Win02aTable table;
        (void)home::fillLineupFigures(table, store);
    }
    return 0;
}
