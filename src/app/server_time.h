#pragma once
// The server clock, kept from the replies: the last successful reply's time in whole seconds, and
// the offset between the server's millisecond clock and the host's, so that a reading between
// replies runs on with the host clock.

#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

namespace app {

class App;

struct ServerClock {
    // `recoredSystemTimeMilli`: the last `serverTime` minus the host clock at that moment.
    double recoredSystemTimeMilli = 0;
    // Seconds as of the last successful reply; 0 until then.
    long long replySeconds = 0;
    // `connectionTime`: the same seconds, absent (the empty text) until the first successful reply.
    std::optional<long long> connectionTime;
};

// Takes the time of a successful reply: its `serverTime` (milliseconds) when present, else the
// device clock (the offset then keeps its value). A `serverTime` that is not a number, or is
// beyond 2^53 milliseconds, counts as absent.
void takeReplyTime(App& app, const nlohmann::json* serverTime);

// Seconds at the last successful reply; does not advance between replies.
long long getServerTime(App& app);
// The offset plus the host's millisecond clock now; advances between replies.
double getServerTimeMilli(App& app);

} // namespace app
