#pragma once
// A real App for the reply targets (reply_path, reply_merge): the scripted HTTP client in place of
// curl, the player store seeded from the dev server's player information, and the store merges of
// the two requests the replies answer. Built once; each run starts from the seed.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "app/application.h"
#include "app/host_parts.h"
#include "app/http_request.h"
#include "app/module_list.h"
#include "app/player_store_app.h"
#include "app/reply_router.h"
#include "app/request.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "app/session.h"
#include "app/win01b_data.h"
#include "data/json_record.h"
#include "host/engine/director.h"
#include "host/engine/node.h"
#include "host/net/scripted_http_client.h"
#include "host/util/json_parse.h"
#include "player_info_request.h"
#include "source_dir.h"

namespace replyrig {

// The requests whose replies the input answers: two store merges (GetPlayerInfo, BuyCard, which
// takes failures too) and the area notice that takes the whole envelope.
struct BuyCard {
    static constexpr app::RequestCode code{28, 1};
    using Reply = data::StoreUpdate;
    app::GameCall call() const { return app::GameCall::of("Market", "buy"); }
};

using apptest::GetPlayerInfo;

// Everything a reply can merge into, compared with the seed (records compare field by field: no
// JSON is built for the check).
inline bool sameStore(const app::Win01bData& a, const app::Win01bData& b)
{
    return a.playerInfo == b.playerInfo && a.playerHoldCardInfo == b.playerHoldCardInfo && a.cardsize == b.cardsize &&
           a.playerHoldFateCardInfo == b.playerHoldFateCardInfo &&
           a.TempplayerHoldFateCardInfo == b.TempplayerHoldFateCardInfo &&
           a.playerHoldCardHsingInfo == b.playerHoldCardHsingInfo &&
           a.playerHoldEquipCardInfo == b.playerHoldEquipCardInfo && a.playerHoldItemInfo == b.playerHoldItemInfo &&
           a.itemsize == b.itemsize && a.playerHoldStoneInfo == b.playerHoldStoneInfo && a.missionInfo == b.missionInfo;
}

inline void check(bool held, const char* what)
{
    if (!held) {
        std::fprintf(stderr, "reply path: %s\n", what);
        std::abort();
    }
}

struct Rig {
    Rig()
    {
        app::AppOptions options;
        options.resDir = std::filesystem::path(BALL_SOURCE_DIR) / "res";
        app::HostParts parts;
        auto scripted = std::make_unique<host::net::ScriptedHttpClient>();
        http = scripted.get();
        parts.http = std::move(scripted);
        app = std::make_unique<app::App>(options, std::move(parts));
        app->debug().setSink([](const std::string&) {});
        app::registerModules(*app);
        for (const char* module : {"httpPost", "connection", "Error"}) {
            app->modules().exec(module);
        }
        scene = host::Scene::create();
        app->director().runWithScene(scene);
        for (const char* key : {"loadScene", "homeScene", "renwuScene", "multiModelListScene"}) {
            app->state<app::SceneTable>().set(key, scene);
        }
        auto& session = app->state<app::Session>();
        session.otherSeverIp = "game.test:1";
        session.PlatformSeverIp = "platform.test:2";
        session.playerKey = "KEY";

        std::ifstream in(std::filesystem::path(BALL_SOURCE_DIR) / "res/devserver/game/Player.getInfo.json");
        const auto seed = nlohmann::json::parse(in, nullptr, false);
        if (seed.is_object() && seed.contains("result")) {
            (void)app::updateDataCache(*app, seed["result"]);
        }
        auto merge = [this](const data::StoreUpdate& update) {
            merged = true;
            app::updateDataCache(*app, update);
        };
        app->state<app::SceneFuc>().on<GetPlayerInfo>(merge);
        app->state<app::SceneFuc>().on<BuyCard>([merge](const app::ReplyOf<BuyCard>& reply) {
            if (const auto* update = std::get_if<data::StoreUpdate>(&reply)) {
                merge(*update);
            }
        });
        seeded = app->state<app::Win01bData>();
        seededRequests = app->state<app::HttpRequestState>();
    }

    // Each run starts from the seeded store on an empty scene (what the last one showed goes).
    // The store and the request records (the ids answered) are swapped for whole copies, not
    // assigned over, and the director's timers swept (it runs no frame here): a run then frees
    // as much as it allocated. The store is copied only after a merge: a run that merged nothing
    // was checked to have left it as seeded (most runs: most inputs do not read as a reply).
    void reset()
    {
        if (merged) {
            app::Win01bData fresh = seeded;
            std::swap(app->state<app::Win01bData>(), fresh);
        }
        app::HttpRequestState requests = seededRequests;
        std::swap(app->state<app::HttpRequestState>(), requests);
        scene->removeAllChildren();
        app->director().scheduler().update(0);
        http->clearPosts();
        merged = false;
    }

    host::net::ScriptedHttpClient* http = nullptr;
    host::ScenePtr scene;
    app::Win01bData seeded; // what every check compares with: each part starts from it
    app::HttpRequestState seededRequests;
    std::unique_ptr<app::App> app;
    bool merged = false; // a merge into the store was tried since the last reset
};

} // namespace replyrig
