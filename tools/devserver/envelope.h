#pragma once
// Reply envelopes: {"errorCode": n, "result": ..., "serverTime": ms}, and the error codes the dev
// servers answer with (the client shows its own text for each code).

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "devserver/result.h"

namespace devserver {

namespace codes {
inline constexpr int kOk = 0;
inline constexpr int kUnknownUser = 3;       // no such account or no role in that area
inline constexpr int kWrongPassword = 23;    // login password wrong
inline constexpr int kPlatformCheck = 24;    // a channel login without its credentials
inline constexpr int kAreaNotOpen = 25;      // an area missing from the list or closed
inline constexpr int kBadRequest = 100;      // malformed or unknown request
inline constexpr int kSystemError = 101;     // a broken fixture or a failing handler
inline constexpr int kBadParams = 1001;      // params literal that cannot be read
inline constexpr int kSessionExpired = 1005; // missing, wrong or expired login key
} // namespace codes

nlohmann::json okEnvelope(nlohmann::json result);
nlohmann::json errorEnvelope(int code, const std::string& text);
// The player-facing text in `result` (the client shows it for some login replies) and the
// developer's reason in `message`.
nlohmann::json refusalEnvelope(const Refusal& refusal);

// The player-facing text of the codes the servers refuse with; empty for the others.
std::string codeText(int code);

// The envelope's errorCode as a number; a decimal text counts, anything else is -1.
int envelopeCode(const nlohmann::json& envelope);

// Sets serverTime (milliseconds) when the envelope has none.
void fillServerTime(nlohmann::json& envelope, std::int64_t nowMs);

} // namespace devserver
