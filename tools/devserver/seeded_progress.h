#pragma once
// A game handler over one part of the role's progress (`PlayerState::progress`), seeded from a
// fixture on first use: the campaign's and the tower's. A seed that cannot be read is refused
// rather than answered with an empty state.

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "devserver/context.h"
#include "devserver/envelope.h"
#include "devserver/handlers.h"

namespace devserver {

// Runs `body(request, part)` over the progress document's `key`, seeded from the fixture `seed`
// (its "note" left out) when the role has none yet.
template <class F>
GameHandler withSeededProgress(const char* key, const char* seed, F body)
{
    return [key, seed, body](const GameRequest& req, ServerContext& ctx) -> nlohmann::json {
        nlohmann::json answer;
        bool seeded = true;
        ctx.state.editProgress(req.session.userId, [&](nlohmann::json& doc) {
            if (!doc.contains(key)) {
                if (!ctx.fixtures.exists(seed)) {
                    seeded = false;
                    return;
                }
                auto read = ctx.fixtures.document(seed);
                if (!read || !read.value().is_object()) {
                    seeded = false;
                    return;
                }
                nlohmann::json state = read.value();
                state.erase("note");
                doc[key] = std::move(state);
            }
            answer = body(req, doc[key]);
        });
        if (!seeded) {
            return errorEnvelope(codes::kSystemError, "the seed " + std::string(seed) + " cannot be read");
        }
        return answer;
    };
}

} // namespace devserver
