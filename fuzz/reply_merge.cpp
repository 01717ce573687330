// libFuzzer target: the `result` of a game server's reply merged into the player store of a real
// App on its own (`updateDataCache`), as the reply path's handlers merge it: a `result` that does
// not merge changes nothing. The store starts from the dev server's player information; the App
// is built once and each run starts from the seed (reply_path takes the same replies the whole
// road).
//
// Input: as reply_path's, whose seeds it shares: byte 0 (the request there) is not read, the rest
// is the reply text.

#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "app/application.h"
#include "app/player_store_app.h"
#include "app/win01b_data.h"
#include "host/util/json_parse.h"
#include "reply_path_rig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    static replyrig::Rig rig;
    app::App& app = *rig.app;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    nlohmann::json envelope;
    if (!host::parseJsonLimited(text, envelope) && envelope.is_object() && envelope.contains("result")) {
        rig.merged = true;
        if (app::updateDataCache(app, envelope["result"])) {
            replyrig::check(replyrig::sameStore(app.state<app::Win01bData>(), rig.seeded),
                            "a failed merge changed the store");
        }
        rig.reset();
    }
    return 0;
}
