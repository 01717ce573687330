/*
 * Turns each successful reply's time into two readings in the shared ServerClock: whole seconds
 * that stand still until the next reply, and an offset that lets a millisecond reading run on with
 * the host clock.
 */
#include "app/server_time.h"

#include <cmath>

#include "app/application.h"
#include "data/json_record.h"
#include "data/value.h"
#include "host/native/native_services.h"

namespace app {

void takeReplyTime(App& app, const nlohmann::json* serverTime)
{
    auto& clock = app.state<ServerClock>();
    const double hostNow = static_cast<double>(app.native().clock().nowMilliseconds());
    std::optional<double> server = serverTime != nullptr ? data::numberOf(*serverTime) : std::nullopt;
    // Beyond 2^53 ms a time is no clock reading, and its seconds would not fit the counter.
    constexpr double kMaxMilliseconds = 9007199254740992.0;
    // A NaN fails this comparison too and takes the host clock below.
    if (server && std::fabs(*server) <= kMaxMilliseconds) {
        // With server 5000700 and host 5000000 the offset is 700 and the seconds are 5000.
        clock.recoredSystemTimeMilli = *server - hostNow;
        clock.replySeconds = data::wholeNumberClamped(std::floor(*server / 1000.0));
    } else {
        clock.replySeconds = data::wholeNumberClamped(std::floor(hostNow / 1000.0));
    }
    clock.connectionTime = clock.replySeconds;
}

long long getServerTime(App& app)
{
    return app.state<ServerClock>().replySeconds;
}

double getServerTimeMilli(App& app)
{
    return app.state<ServerClock>().recoredSystemTimeMilli +
           static_cast<double>(app.native().clock().nowMilliseconds());
}

} // namespace app
