#pragma once
// The records of the home hub's replies that carry more than a store part. The mission replies are
// the campaign's own records (one record per server call).

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/mission_records.h"
#include "data/parkour_records.h"
#include "data/player_store.h"
#include "data/value.h"
#include "screens/campaign/campaign_entries.h"
#include "ui/announcement_ticker.h"
#include "ui/notice_list.h"
#include "ui/shop_badge.h"

namespace home {

// A reply whose one list has a reader of its own (the notices, the draw records...): the field's
// list as `Read` gives it (an absent field is null to it).
template <class T, data::Result<std::vector<T>> (*Read)(const nlohmann::json&), const char* Field>
struct ListReply {
    std::vector<T> list;
    static data::Result<ListReply> fromJsonValue(const nlohmann::json& result, const std::string& path)
    {
        const nlohmann::json absent;
        const auto it = result.is_object() ? result.find(Field) : result.end();
        auto read = Read(result.is_object() && it != result.end() ? *it : absent);
        if (!read) {
            return data::fail(path + "." + Field + ": " + read.error());
        }
        return ListReply{std::move(read).value()};
    }
};
inline constexpr char kCardDrawInfo[] = "cardDrawInfo";
inline constexpr char kMsgNoticeInfo[] = "msgNoticeInfo";
inline constexpr char kMsgAnnouncementInfo[] = "msgAnnouncementInfo";
// "Card.getDrawInfo" (4031): the draw records the shop's badge counts.
using DrawInfoReply = ListReply<ui::CardDrawRecord, &ui::readCardDrawRecords, kCardDrawInfo>;
// "Message.getNoticeInfo" (4091).
using NoticeInfoReply = ListReply<ui::Notice, &ui::readNotices, kMsgNoticeInfo>;

// "Message.getAnnouncementInfo" (4097): a list the ticker cannot read is no list to show.
struct AnnouncementInfoReply {
    std::vector<ui::Announcement> list;
    static data::Result<AnnouncementInfoReply> fromJsonValue(const nlohmann::json& result, const std::string& path)
    {
        using Read = ListReply<ui::Announcement, &ui::readAnnouncements, kMsgAnnouncementInfo>;
        auto read = Read::fromJsonValue(result, path);
        return AnnouncementInfoReply{read ? std::move(read).value().list : std::vector<ui::Announcement>{}};
    }
};

// The first recharge's state: only the value true means the recharge was made and the pack can be
// claimed.
struct FirstRechargeMade {
    bool made = false;
    static data::Result<FirstRechargeMade> fromJsonValue(const nlohmann::json& v, const std::string& /*path*/)
    {
        return FirstRechargeMade{v.is_boolean() && v.get<bool>()};
    }
};
// "Canal.firstChargeInfo" (4024).
struct FirstChargeInfoReply {
    static constexpr std::string_view kJsonName = "firstChargeInfo";
    FirstRechargeMade canalFirstChargeInfo;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("canalFirstChargeInfo", s.canalFirstChargeInfo);
    }
};
// "Canal.firstChargeBonus" (4025): the state, the packs given (shown when there are any) and the
// store part.
struct FirstChargeBonusFields {
    static constexpr std::string_view kJsonName = "firstChargeBonus";
    FirstRechargeMade canalFirstChargeInfo;
    data::Lenient<std::vector<data::Unread>> playerPackBonusInfo;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("canalFirstChargeInfo", s.canalFirstChargeInfo);
        v("playerPackBonusInfo", s.playerPackBonusInfo);
    }
};
using FirstChargeBonusReply = data::WithStore<FirstChargeBonusFields>;

// "Player.buyPowerInfo" (4008): today's stamina purchases, which the purchase pop-up counts.
struct PowerPurchasesReply {
    static constexpr std::string_view kJsonName = "buyPowerInfo";
    std::optional<std::vector<campaign::PowerPurchase>> playerBuyPowerInfo;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("playerBuyPowerInfo", s.playerBuyPowerInfo);
    }
};

// "Boss.status": whether a world boss runs now (status 2; 4077), the bosses the activity board
// shows (4074).
struct BossStatusReply {
    static constexpr std::string_view kJsonName = "bossStatus";
    std::optional<std::vector<campaign::BossStatus>> bossStatus;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("bossStatus", s.bossStatus);
    }
};

// "Tower.getInfo" (4073): the climb and the resets used, which the activity board and the tower
// read.
struct TowerInfoReply {
    static constexpr std::string_view kJsonName = "towerGetInfo";
    std::optional<campaign::TowerInfo> towerInfo;
    std::optional<long long> towerResetInfo;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("towerInfo", s.towerInfo);
        v("towerResetInfo", s.towerResetInfo);
    }
};

// "Mission.getActivityInfo" (4071): the activity stages' counts and the challenge pools, which the
// activity board reads.
struct MissionActivityReply {
    static constexpr std::string_view kJsonName = "getActivityInfo";
    std::optional<std::vector<campaign::ActivityRecord>> missionActivityInfo;
    std::optional<std::map<std::string, data::MissionPool>> missionChapNum;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("missionActivityInfo", s.missionActivityInfo);
        v("missionChapNum", s.missionChapNum);
    }
};

// "Message.getScreenInfo" (4005): the ticker's text or list of texts, kept in its shape (the world
// boss step adds to a list). A list keeps only its texts; any other value is no text.
struct ScreenTexts {
    nlohmann::json texts = nlohmann::json::array();
    static data::Result<ScreenTexts> fromJsonValue(const nlohmann::json& v, const std::string& /*path*/)
    {
        ScreenTexts out;
        if (v.is_string()) {
            out.texts = v;
        } else if (v.is_array()) {
            for (const auto& t : v) {
                if (t.is_string()) {
                    out.texts.push_back(t);
                }
            }
        }
        return out;
    }
    static nlohmann::json form() { return nlohmann::json::array({"1"}); }
};
struct ScreenInfoReply {
    static constexpr std::string_view kJsonName = "getScreenInfo";
    std::optional<ScreenTexts> msgScreenInfo;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("msgScreenInfo", s.msgScreenInfo);
    }
};

// "Canal.getParkourInfo" (4096): the seven-day progress list, replaced whole, and the claimed days
// when the reply carries them; with the player's fields.
struct ParkourInfoFields {
    static constexpr std::string_view kJsonName = "getParkourInfo";
    std::vector<data::ParkourEntry> canalActivityParkourInfo;
    std::optional<std::vector<data::ParkourDayClaimed>> canalActivityParkourEndBonusInfo;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("canalActivityParkourInfo", s.canalActivityParkourInfo);
        v("canalActivityParkourEndBonusInfo", s.canalActivityParkourEndBonusInfo);
    }
};
using ParkourInfoReply = data::WithStore<ParkourInfoFields, data::PlayerUpdate>;

} // namespace home
