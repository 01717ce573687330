// libFuzzer target: a game server's reply text through the whole reply path of a real App (the
// scripted HTTP client in place of curl): the pending record, the decoding (nesting limited), the
// other-player filter, the routing by request code to the typed handlers, and the player store
// merge. The store starts from the dev server's player information; whatever the reply, a store
// merge that fails leaves it exactly as it was (a `result` merged on its own, outside the road,
// is reply_merge's: apart, each makes more executions a second). The App is built once; each run
// starts from the seed.
//
// Input: byte 0 picks the request the reply answers, the rest is the reply text.

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/application.h"
#include "app/http_request.h"
#include "app/request.h"
#include "app/win01b_data.h"
#include "host/net/scripted_http_client.h"
#include "reply_path_rig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    // The App is built once (most of a run's cost otherwise); each run starts from its seed and
    // puts it back at its end, so that what a run allocates it also frees (a run that allocates
    // more than it frees is searched for leaks, at a hundred times the run's cost).
    static replyrig::Rig rig;
    app::App& app = *rig.app;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    // The whole road: the reply answers a pending request of the chosen code. A reply that
    // reaches no merging handler leaves the store as it was.
    int code = 0;
    switch (data[0] % 3) {
    case 0:
        app::send(app, replyrig::GetPlayerInfo{});
        code = replyrig::GetPlayerInfo::code.code();
        break;
    case 1:
        app::send(app, replyrig::BuyCard{});
        code = replyrig::BuyCard::code.code();
        break;
    default:
        app::send(app, app::AreaNotice{});
        code = app::AreaNotice::code.code();
        break;
    }
    replyrig::check(rig.http->answer(code, text), "the request was not sent");
    rig.http->poll();
    if (!rig.merged) {
        replyrig::check(replyrig::sameStore(app.state<app::Win01bData>(), rig.seeded),
                        "a reply that merged nothing changed the store");
    }
    replyrig::check(app.state<app::HttpRequestState>().pending.count(code) == 0, "the reply left its record pending");
    rig.reset();
    return 0;
}
