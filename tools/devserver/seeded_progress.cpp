/*
 * Parses id lists strictly and wraps a handler body so that it runs on one section of the role's
 * progress.
 */
#include "devserver/seeded_progress.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "devserver/context.h"
#include "devserver/envelope.h"
#include "devserver/seeded_section.h"

namespace devserver {

using nlohmann::json;

std::optional<std::vector<long long>> idListParam(const json& params, const char* name)
{
    auto it = params.find(name);
    if (it == params.end() || !it->is_string()) {
        return std::nullopt;
    }
    std::vector<long long> out;
    const auto& text = it->get_ref<const std::string&>();
    std::size_t from = 0;
    // The bound includes the end of the text, so "3," yields an empty last part and is refused, as
    // is an empty text. For "3,5" the parts start at 0 and 2, and from then becomes 4 and ends the
    // loop.
    while (from <= text.size()) {
        const auto comma = std::min(text.find(',', from), text.size());
        const auto part = text.substr(from, comma - from);
        // The limit of 15 digits keeps std::stoll within long long, so it can't throw, and the
        // digit test rules out signs and spaces.
        if (part.empty() || part.find_first_not_of("0123456789") != std::string::npos || part.size() > 15) {
            return std::nullopt;
        }
        out.push_back(std::stoll(part));
        from = comma + 1;
    }
    return out;
}

GameHandler withSeededProgress(std::string key, std::string seed, SeededBody body)
{
    // The handler owns its key, seed and body, as it is called long after this function has
    // returned.
    return [key = std::move(key), seed = std::move(seed), body = std::move(body)](const GameRequest& req,
                                                                                  ServerContext& ctx) -> json {
        auto answer =
            inSeededSection(ctx, req.session.userId, key, seed, [&](json& part) { return body(req, ctx, part); });
        if (!answer) {
            return errorEnvelope(codes::kSystemError, "the " + key + " seed " + seed + " cannot be read");
        }
        return *answer;
    };
}

} // namespace devserver
