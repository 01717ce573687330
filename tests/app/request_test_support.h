#pragma once
// A fresh application with the request and reply modules loaded, a running screen that the
// reply router knows, and helpers to answer requests and read what the screen shows.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/http_request.h"
#include "app/reply_router.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "app/session.h"
#include "app/win01b_data.h"
#include "app_fixture.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"

namespace apptest {

// A handler that keeps every reply it receives, as JSON; failures only when it takes them, as a
// handler taking ReplyOf<R> does.
inline app::ReplyDecoder recordingDecoder(std::vector<nlohmann::json>& calls, bool takesFailures = false)
{
    auto* list = &calls;
    return [list, takesFailures](const app::IncomingReply& in) -> data::Result<app::Delivery> {
        const bool failure = in.kind == app::IncomingReply::Kind::Failure;
        if (failure && !takesFailures) {
            return app::Delivery{};
        }
        nlohmann::json got = failure ? nlohmann::json(in.errorCode) : (in.body ? *in.body : nlohmann::json());
        return app::Delivery{[list, got] { list->push_back(got); }};
    };
}

class RequestTest : public ::testing::Test {
protected:
    explicit RequestTest(HarnessOptions options = {}) : h(options) {}

    void SetUp() override
    {
        for (const char* module : {"httpPost", "connection", "Error"}) {
            app().modules().exec(module);
        }
        screen = showScreen("renwuScene");
        auto& session = app().state<app::Session>();
        session.otherSeverIp = "game.test:1";
        session.PlatformSeverIp = "platform.test:2";
        session.playerKey = "KEY";
    }

    app::App& app() { return h.app(); }

    // Runs a scene named after a key and records it as built for the router.
    host::ScenePtr showScreen(const std::string& key)
    {
        auto scene = host::Scene::create();
        scene->setName(key);
        app().state<app::SceneTable>().set(key, scene);
        if (h.director().runningScene()) {
            h.director().replaceScene(scene);
        } else {
            h.director().runWithScene(scene);
        }
        h.frames(1);
        return scene;
    }

    void send(int code, bool silent = false)
    {
        app::sendGameRequest(app(), app::GameCall::of("Task", "getDailyInfo"), code, silent);
    }

    // Answers the oldest request with this code and lets the reply arrive.
    void answer(int code, const nlohmann::json& envelope) { answerText(code, envelope.dump()); }
    void answerText(int code, const std::string& text)
    {
        ASSERT_TRUE(h.http().answer(code, text)) << "no request " << code << " waiting";
        h.frames(1);
    }

    // Records what reaches the handler of a code: the decoded `result` of a success, the error
    // code of an error reply (as a number, when it takes failures), the envelope of the area notice.
    std::vector<nlohmann::json>& handle(int slot, int handler, bool takesFailures = false)
    {
        auto& calls = received[slot * 1000 + handler];
        app().state<app::SceneFuc>().set({slot, handler}, recordingDecoder(calls, takesFailures));
        return calls;
    }

    host::ScenePtr running() { return h.director().runningScene(); }
    host::NodePtr mask() { return running() ? running()->getChildByTag(app::kConnectionMaskTag) : nullptr; }
    host::NodePtr panel() { return running() ? running()->getChildByTag(app::kReconnectPanelTag) : nullptr; }
    std::size_t postsOf(int code)
    {
        std::size_t n = 0;
        for (const auto& p : h.http().posts()) {
            n += p.requestCode == std::to_string(code) ? 1 : 0;
        }
        return n;
    }

    // The texts of the tips on the running screen (labels under nodes at the tip's z order).
    std::vector<std::string> tips()
    {
        std::vector<std::string> out;
        if (!running()) {
            return out;
        }
        for (const auto& child : running()->getChildren()) {
            if (child->getZOrder() != 999) {
                continue;
            }
            for (auto* n : findNodes(*child, [](host::Node& n) { return n.typeName() == "LabelTTF"; })) {
                out.push_back(static_cast<host::LabelTTF*>(n)->getString());
            }
        }
        return out;
    }

    // A button of the reconnect panel, by tag.
    std::shared_ptr<host::MenuItem> panelButton(int tag)
    {
        auto p = panel();
        if (!p) {
            return nullptr;
        }
        auto root = p->getChildByTag(app::kReconnectLayoutTag);
        if (!root || root->getChildren().empty()) {
            return nullptr;
        }
        auto menu = root->getChildren().front()->getChildByTag(1);
        return std::dynamic_pointer_cast<host::MenuItem>(menu ? menu->getChildByTag(tag) : nullptr);
    }

    // Taps the middle of a node through the touch dispatcher.
    void tapNode(const host::NodePtr& node)
    {
        ASSERT_TRUE(node);
        const host::Size s = node->getContentSize();
        h.tap(node->convertToWorldSpace({s.width / 2, s.height / 2}));
    }

    bool anyLineContains(const std::string& text) const
    {
        for (const auto& l : h.debugLines()) {
            if (l.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    AppHarness h;
    host::ScenePtr screen;
    std::map<int, std::vector<nlohmann::json>> received;
};

inline nlohmann::json ok(nlohmann::json result = nlohmann::json::object())
{
    return {{"errorCode", 0}, {"result", std::move(result)}};
}

inline nlohmann::json failed(long long code, nlohmann::json result = nullptr)
{
    nlohmann::json env = {{"errorCode", code}};
    if (!result.is_null()) {
        env["result"] = std::move(result);
    }
    return env;
}

} // namespace apptest
