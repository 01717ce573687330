#pragma once
// The server's records of the player and of what the player owns, as the player store holds
// them. Each converts from and to JSON with data::fromJson<T> / data::toJson (json_record.h):
// numbers may arrive as numeric text, and fields a record does not know are kept in `extra` and
// written back unchanged.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/json_record.h"

namespace data {

// The tutorial's steps: 0 before the first card is chosen, then 1 to 15.
inline constexpr Span kGuideSteps{0, 15};

// The player record. A reply's `playerInfo` replaces it whole; `playerMiniInfo` overwrites the
// fields of `visitMiniInfo`. The team mode's seats live in its own state (app/team_mode_state.h).
struct PlayerInfo {
    static constexpr std::string_view kJsonName = "playerInfo";

    long long userId = 0;
    std::optional<std::string> userId_Str; // the id as text; the reply filter compares with it
    std::string platformUserId;
    std::string nickName;
    long long gender = 0;
    long long level = 0;
    long long exp = 0;
    long long vipLevel = 0;
    long long guideStep = 0;
    long long money = 0;
    long long gold = 0;
    long long soul = 0;
    long long friendPoint = 0;
    long long honour = 0;
    long long totalGold = 0;
    long long totalConsume = 0;
    long long power = 0;
    long long powerMax = 0;
    long long recentRisePower = 0; // milliseconds
    long long spirit = 0;
    long long spiritMax = 0;
    long long cardsLimit = 0;
    long long cardsBuyLimit = 0;
    long long bagsLimit = 0;
    long long bagsBuyLimit = 0;
    long long fateLimit = 0;
    long long fateBuyLimit = 0;
    long long equipLimit = 0;
    long long equipBuyLimit = 0;
    long long friendMax = 0;
    long long cumulative = 0;
    long long continuous = 0;
    long long fcEver = 0;
    long long arenaChapNum = 0;
    long long registerTime = 0;
    std::string inviteCode;
    std::string invitedCode;
    nlohmann::json extra = nlohmann::json::object();

    bool operator==(const PlayerInfo&) const = default;

    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("userId", s.userId);
        v("userId_Str", s.userId_Str);
        v("registerTime", s.registerTime, kCount);
        v("equipLimit", s.equipLimit, kCount);
        visitMiniInfo(s, v);
    }

    // The fields a `playerMiniInfo` copies over the record, in the order they are copied.
    template <class Self, class V>
    static void visitMiniInfo(Self& s, V& v)
    {
        v("platformUserId", s.platformUserId);
        v("nickName", s.nickName);
        v("gender", s.gender);
        v("exp", s.exp, kCount);
        v("level", s.level, kCount);
        v("money", s.money, kCount);
        v("gold", s.gold, kCount);
        v("soul", s.soul, kCount);
        v("friendPoint", s.friendPoint, kCount);
        v("power", s.power, kCount);
        v("spirit", s.spirit, kCount);
        v("honour", s.honour, kCount);
        v("powerMax", s.powerMax, kCount);
        v("spiritMax", s.spiritMax, kCount);
        v("friendMax", s.friendMax, kCount);
        v("vipLevel", s.vipLevel, kCount);
        v("bagsLimit", s.bagsLimit, kCount);
        v("bagsBuyLimit", s.bagsBuyLimit, kCount);
        v("cardsLimit", s.cardsLimit, kCount);
        v("cardsBuyLimit", s.cardsBuyLimit, kCount);
        v("fateLimit", s.fateLimit, kCount);
        v("fateBuyLimit", s.fateBuyLimit, kCount);
        v("continuous", s.continuous, kCount);
        v("cumulative", s.cumulative, kCount);
        v("totalGold", s.totalGold, kCount);
        v("totalConsume", s.totalConsume, kCount);
        v("inviteCode", s.inviteCode);
        v("invitedCode", s.invitedCode);
        v("guideStep", s.guideStep, kGuideSteps);
        v("recentRisePower", s.recentRisePower, kCount);
        v("arenaChapNum", s.arenaChapNum, kCount);
        v("equipBuyLimit", s.equipBuyLimit, kCount);
        v("fcEver", s.fcEver);
    }
};

// The fields a `playerMiniInfo` copies over the player record, in the order they are copied.
std::vector<std::string_view> playerMiniInfoFields();

// One owned card.
struct HeldCard {
    static constexpr std::string_view kJsonName = "heldCard";
    long long id = 0;
    long long cardCode = 0; // its first five digits are the family
    long long lvl = 0;
    long long exp = 0;
    double hp = 0;
    double attack = 0;
    double speed = 0;
    long long soulLvl = 0;
    bool IsLocked = false;
    bool hsingFlag = false; // stands in a line-up
    bool fateFlag = false;  // sits in a fate slot
    // line-up letter -> equipment slot letter ("a" to "f") -> id of the equipment worn there
    std::map<std::string, std::map<std::string, long long>> equipMap;
    // line-up letter -> position: 1 to 4 fighting, above 4 a fate slot (slot n is n + 4)
    std::map<std::string, long long> rankMap;
    nlohmann::json extra = nlohmann::json::object();

    bool operator==(const HeldCard&) const = default;

    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v.require("id");
        v("id", s.id);
        v("cardCode", s.cardCode);
        v("lvl", s.lvl, kCount);
        v("exp", s.exp, kCount);
        v("hp", s.hp);
        v("attack", s.attack);
        v("speed", s.speed);
        v("soulLvl", s.soulLvl, kCount);
        v("IsLocked", s.IsLocked);
        v("hsingFlag", s.hsingFlag);
        v("fateFlag", s.fateFlag);
        v("equipMap", s.equipMap);
        v("rankMap", s.rankMap);
    }
};

// A fighting card of a line-up as the server sent it for that line-up: its figures are the ones
// the battles take.
struct LineupCard : HeldCard {
    static constexpr std::string_view kJsonName = "lineupCard";
    std::optional<long long> position;

    bool operator==(const LineupCard&) const = default;

    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        HeldCard::visit(s, v);
        v("position", s.position);
    }
};

// Where a card stands: line-up letter and position (above 4 a fate slot).
struct LineupPlacement {
    static constexpr std::string_view kJsonName = "lineupPlacement";
    long long hid = 0;
    std::string rank;
    long long position = 0;
    nlohmann::json extra = nlohmann::json::object();

    bool operator==(const LineupPlacement&) const = default;

    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("hid", s.hid);
        v("rank", s.rank);
        v("position", s.position);
    }
};

// One owned item stack. The older fields the item view copies (Attri, StrengthLv ...) stay in
// `extra` when a server sends them.
struct HeldItem {
    static constexpr std::string_view kJsonName = "heldItem";
    long long id = 0;
    long long itemCode = 0;
    long long num = 0;
    std::optional<long long> position;
    nlohmann::json extra = nlohmann::json::object();

    bool operator==(const HeldItem&) const = default;

    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v.require("id");
        v("id", s.id);
        v("itemCode", s.itemCode);
        v("num", s.num, kCount);
        v("position", s.position);
    }
};

// One owned equipment piece.
struct HeldEquip {
    static constexpr std::string_view kJsonName = "heldEquip";
    long long id = 0;
    long long code = 0;
    long long level = 0;    // strengthening level
    long long type = 0;     // slot type 1 to 6
    long long cardId = 0;   // the card wearing it
    long long position = 0; // fighting position of that card; 0 when not worn
    std::string rank;
    nlohmann::json extra = nlohmann::json::object();

    bool operator==(const HeldEquip&) const = default;

    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v.require("id");
        v("id", s.id);
        v("code", s.code);
        v("level", s.level, kCount);
        v("type", s.type);
        v("cardId", s.cardId);
        v("position", s.position);
        v("rank", s.rank);
    }
};

// One owned gem.
struct HeldStone {
    static constexpr std::string_view kJsonName = "heldStone";
    long long id = 0;
    long long code = 0;
    long long position = 0;  // fighting position whose equipment holds it; 0 when not set
    long long equipType = 0; // slot type of that equipment; 0 when not set
    long long stonePosition = 0;
    std::optional<long long> num; // absent counts as 1
    nlohmann::json extra = nlohmann::json::object();

    long long count() const { return num.value_or(1); }

    bool operator==(const HeldStone&) const = default;

    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v.require("id");
        v("id", s.id);
        v("code", s.code);
        v("position", s.position);
        v("equipType", s.equipType);
        v("stonePosition", s.stonePosition);
        v("num", s.num, kCount);
    }
};

// An area of the login replies' area list.
struct AreaRecord {
    static constexpr std::string_view kJsonName = "area";
    long long areaId = 0;
    std::string areaName;
    std::string areaHost;
    long long areaPort = 0;
    long long areaState = 0; // 3 and above: closed
    nlohmann::json extra = nlohmann::json::object();

    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("areaId", s.areaId);
        v("areaName", s.areaName);
        v("areaHost", s.areaHost);
        v("areaPort", s.areaPort);
        v("areaState", s.areaState);
    }
};

// Copies the `playerMiniInfo` fields that are present with a value other than null or false
// (0 and "" count) over `info`. Nothing changes when one of them cannot be converted.
std::optional<std::string> mergePlayerMiniInfo(PlayerInfo& info, const nlohmann::json& mini);

} // namespace data
