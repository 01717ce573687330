#pragma once
// A role's own state for one group of handlers: a section of its progress document, seeded from
// a fixture the first time a handler of the group runs.

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "devserver/context.h"
#include "devserver/role_figures.h"

namespace devserver {

// Runs `body` over the section, seeded from `seed` (its "note" left out) when the role has none
// yet; nothing when the seed cannot be read, so that the caller refuses instead of answering from
// an empty state. The role's shared figures (role_figures.h) are the section's own fields while
// the body runs.
// The same with the whole document beside the section, for a body that also changes what the role
// holds outside it (its items, its card pieces).
inline std::optional<nlohmann::json>
inSeededSectionOf(ServerContext& ctx, std::int64_t userId, const std::string& section, const std::string& seed,
                  const std::function<nlohmann::json(nlohmann::json& part, nlohmann::json& doc)>& body)
{
    std::optional<nlohmann::json> answer;
    ctx.state.editProgress(userId, [&](nlohmann::json& doc) {
        if (!doc.contains(section)) {
            if (!ctx.fixtures.exists(seed)) {
                return;
            }
            auto read = ctx.fixtures.document(seed);
            if (!read || !read.value().is_object()) {
                return;
            }
            nlohmann::json state = read.value();
            state.erase("note");
            doc[section] = std::move(state);
        }
        auto& part = doc[section];
        liftRoleFigures(doc, part);
        answer = body(part, doc);
        storeRoleFigures(doc, part);
    });
    return answer;
}

inline std::optional<nlohmann::json> inSeededSection(ServerContext& ctx, std::int64_t userId,
                                                     const std::string& section, const std::string& seed,
                                                     const std::function<nlohmann::json(nlohmann::json&)>& body)
{
    return inSeededSectionOf(ctx, userId, section, seed,
                             [&](nlohmann::json& part, nlohmann::json&) { return body(part); });
}

} // namespace devserver
