#pragma once
// The notice slots of the legacy card manager: the card module declares each empty when it loads
// and screens that handle the event put their own function in when they load (the module loaded
// last holds the name). A notice whose slot is still empty is ignored.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "legacy/net/net_unit.h"

namespace legacy {

struct LockCardCallback {
    static constexpr std::string_view name = "lockCardCallback";
    static constexpr std::string_view module = "card";
    using Signature = void();
};
// The after-sale refresh (the card list, the line-up slot picker).
struct SellCardCallback {
    static constexpr std::string_view name = "sellCardCallback";
    static constexpr std::string_view module = "gui13";
    using Signature = void();
};
// The level-up notice with the changed card's uid (the level-up and evolution screens).
struct LevelupCardCallback {
    static constexpr std::string_view name = "levelupCardCallback";
    static constexpr std::string_view module = "gui14";
    using Signature = void(long long cardId);
};
struct AdvanceCardCallback {
    static constexpr std::string_view name = "advanceCardCallback";
    static constexpr std::string_view module = "card";
    using Signature = void(const Unit& unit);
};
struct StrengthCardCallback {
    static constexpr std::string_view name = "strengthCardCallback";
    static constexpr std::string_view module = "card";
    using Signature = void(const Unit& unit, const OldView& old);
};
struct BetterCardCallback {
    static constexpr std::string_view name = "betterCardCallback";
    static constexpr std::string_view module = "card";
    using Signature = void(const Unit& unit, const OldView& old);
};
using XiLianRow = std::array<std::int32_t, 5>;
struct XiLianInfoCardCallback {
    static constexpr std::string_view name = "xiLianInfoCardCallback";
    static constexpr std::string_view module = "card";
    using Signature = void(double cardId, int count, const std::vector<XiLianRow>& rows);
};
struct XiLianSaveCardCallback {
    static constexpr std::string_view name = "xiLianSaveCardCallback";
    static constexpr std::string_view module = "card";
    using Signature = void(bool gaveUp, const Unit& unit, const OldView& old);
};
struct SwallowCardCallback {
    static constexpr std::string_view name = "swallowCardCallback";
    static constexpr std::string_view module = "card";
    using Signature = void(const Unit& unit, const OldView& old);
};
struct SwallowResetCardCallback {
    static constexpr std::string_view name = "swallowResetCardCallback";
    static constexpr std::string_view module = "card";
    using Signature = void(const Unit& unit, const OldView& old);
};
// The batch swallow's trials (ours: the card manager's table has no such answer).
struct SwallowInfoCardCallback {
    static constexpr std::string_view name = "swallowInfoCardCallback";
    static constexpr std::string_view module = "card";
    using Signature = void(double cardId, int count, const std::vector<XiLianRow>& trials);
};
// The batch swallow's save: `gaveUp` true when the trials were given up and the cost card kept.
struct SwallowSaveCardCallback {
    static constexpr std::string_view name = "swallowSaveCardCallback";
    static constexpr std::string_view module = "card";
    using Signature = void(bool gaveUp, const Unit& unit, const OldView& old);
};
struct SkillXiLianInfoCardCallback {
    static constexpr std::string_view name = "skillXiLianInfoCardCallback";
    static constexpr std::string_view module = "card";
    using Signature = void(double cardId, int count, const std::vector<std::int32_t>& skillIds);
};
struct SkillXiLianSaveCardCallback {
    static constexpr std::string_view name = "skillXiLianSaveCardCallback";
    static constexpr std::string_view module = "card";
    using Signature = void(const Unit& unit, const OldView& old);
};
struct ShopChouKa {
    static constexpr std::string_view name = "shopChouKa";
    static constexpr std::string_view module = "card";
    using Signature = void(std::int64_t dataId, double uid);
};

} // namespace legacy
