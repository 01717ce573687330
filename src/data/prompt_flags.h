#pragma once
// Flags the server sets by presence: a flag counts as set when it is present with any value but
// false (0 too); null is absent. No value makes a reply unreadable.
//
// The prompt flags (the red dots) of `playerPromptInfo` are such flags by key: "1" to "11" and
// activity codes. The server adds keys as features come, so any key reads; what is not a map of
// flags sets nothing.

#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "data/value.h"

namespace data {

struct PresenceFlag {
    bool set = false;

    static bool of(const nlohmann::json& v) { return !v.is_null() && !(v.is_boolean() && !v.get<bool>()); }
    static Result<PresenceFlag> fromJsonValue(const nlohmann::json& v, const std::string& /*path*/)
    {
        return PresenceFlag{of(v)};
    }
};

struct PromptFlags {
    std::set<std::string, std::less<>> set; // the keys that count as set

    bool has(std::string_view key) const { return set.find(key) != set.end(); }
    bool operator==(const PromptFlags&) const = default;

    static PromptFlags of(const nlohmann::json& v)
    {
        PromptFlags out;
        if (v.is_object()) {
            for (auto it = v.begin(); it != v.end(); ++it) {
                if (PresenceFlag::of(*it)) {
                    out.set.insert(it.key());
                }
            }
        }
        return out;
    }
    static Result<PromptFlags> fromJsonValue(const nlohmann::json& v, const std::string& /*path*/) { return of(v); }
};

// The reply of `Player.getPrompt`, whichever screen asked.
struct PromptInfoReply {
    static constexpr std::string_view kJsonName = "prompt";
    PromptFlags playerPromptInfo;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("playerPromptInfo", s.playerPromptInfo);
    }
};

} // namespace data
