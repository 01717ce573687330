// Every typed reply of every screen, damaged. Once every module has loaded, each code the reply
// registry (app::SceneFuc) holds gets a table of broken envelopes and, field by field through its
// record's form, broken values. Each must end refused (the error hook names the reply, the request
// error's tip shows, the store stays as it was) or read leniently, never in an exception out of its
// handler. The sanitizer build runs it with the undefined-behaviour checks fatal (below).

#include <cstdint>
#include <iostream>
#include <fstream>
#include <functional>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/app_fixture.h"
#include "app/error_texts.h"
#include "app/module_list.h"
#include "app/player_store_app.h"
#include "app/reply_router.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "app/screen_registry.h"
#include "app/session.h"
#include "app/win01b_data.h"
#include "host/engine/label.h"
#include "source_dir.h"

// Undefined behaviour stops the sweep's program at its first report instead of scrolling by.
extern "C" const char* __ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1";
}

namespace {

using nlohmann::json;

// What a reply can be instead of what its record says, at a field or as the whole `result`; the
// first `kNestedDamage` also deeper down.
constexpr std::size_t kNestedDamage = 6;
std::vector<std::pair<std::string, json>> damagedValues()
{
    return {
        {"a text", "p"},
        {"null", nullptr},
        {"an empty list", json::array()},
        {"1e308", 1e308},
        {"the smallest 64-bit number", std::numeric_limits<std::int64_t>::min()},
        {"the largest unsigned 64-bit number", std::numeric_limits<std::uint64_t>::max()},
        {"an empty record", json::object()},
        {"-1e308", -1e308},
        {"the largest 64-bit number", std::numeric_limits<std::int64_t>::max()},
        {"a negative number", -1},
        {"a fraction", 0.5},
        {"a flag", true},
    };
}

// The long forms, given only to the whole result and to its own fields. A list's items are empty
// records for a list of records (read with every field at its default), else ones.
std::vector<std::pair<std::string, json>> longValues(const json& item)
{
    return {
        {"a 120 kB text", std::string(120 * 1024, 'x')},
        {"a 20,000-item list", json(std::vector<json>(20000, item.is_object() ? json::object() : json(1)))},
    };
}

// Whole envelopes, as text: what a broken server or a proxy in the way sends.
std::vector<std::pair<std::string, std::string>> damagedEnvelopes()
{
    return {
        {"an HTML page", "<html><head><title>502 Bad Gateway</title></head><body>nginx</body></html>"},
        {"nothing", ""},
        {"a cut reply", R"({"errorCode":0,"result":{"a":)"},
        {"NaN", R"({"errorCode":0,"result":NaN})"},
        {"Infinity", R"({"errorCode":Infinity,"result":{}})"},
        {"a list", "[1,2,3]"},
        {"no errorCode", R"({"result":{}})"},
        {"errorCode as a text", R"({"errorCode":"x","result":{}})"},
        {"errorCode null", R"({"errorCode":null,"result":{}})"},
        {"errorCode 1e308", R"({"errorCode":1e308,"result":{}})"},
        {"errorCode a fraction", R"({"errorCode":0.5,"result":{}})"},
        {"errorCode the largest 64-bit number", R"({"errorCode":9223372036854775807,"result":{}})"},
        {"errorCode the smallest 64-bit number", R"({"errorCode":-9223372036854775808,"result":{}})"},
        {"errorCode unknown", R"({"errorCode":987654,"result":null})"},
        {"errorCode negative", R"({"errorCode":-3,"result":"x"})"},
        {"an error with a record", R"({"errorCode":7,"result":{"a":[1,2]}})"},
        {"no result", R"({"errorCode":0})"},
        {"result null", R"({"errorCode":0,"result":null})"},
        {"result a text", R"({"errorCode":0,"result":"ok"})"},
    };
}

// Each place in a form that holds a value (members of records, the first item of lists, the key
// of maps), down to `depth`.
void placesOf(const json& form, const json::json_pointer& at, int depth, std::vector<json::json_pointer>& out)
{
    if (depth == 0) {
        return;
    }
    if (form.is_object()) {
        for (auto it = form.begin(); it != form.end(); ++it) {
            out.push_back(at / it.key());
            placesOf(it.value(), at / it.key(), depth - 1, out);
        }
    } else if (form.is_array() && !form.empty()) {
        out.push_back(at / 0);
        placesOf(form[0], at / 0, depth - 1, out);
    }
}

// The registry's codes are swept in shards, each its own test program run, which the test runner
// runs side by side.
constexpr std::size_t kShards = 8;

class BadReplySweep : public ::testing::TestWithParam<std::size_t> {
protected:
    BadReplySweep() : h(apptest::debugHarnessOptions()) {}

    void SetUp() override
    {
        ASSERT_FALSE(h.startUp().failedModule);
        // Every module, so that every screen's handlers are in the registry.
        for (auto name : app::registeredModuleNames()) {
            try {
                app().modules().exec(std::string(name));
            } catch (const std::exception& e) {
                notLoaded.push_back(std::string(name) + ": " + e.what());
            }
        }
        scene = host::Scene::create();
        scene->setName("sweep");
        h.director().replaceScene(scene);
        h.frames(1);
        auto& session = app().state<app::Session>();
        session.otherSeverIp = "game.test:1";
        session.PlatformSeverIp = "platform.test:2";
        session.playerKey = "KEY";
        // A player whose store a merge could leave half-written.
        std::ifstream in(std::string(BALL_SOURCE_DIR) + "/res/devserver/game/Player.getInfo.json");
        const json player = json::parse(in);
        ASSERT_FALSE(app::updateDataCache(app(), player.at("result")));
        requestError = app().state<app::ErrorDara>().text(app::kErrorReplyNotReadable).value_or("");
        ASSERT_FALSE(requestError.empty());
    }

    app::App& app() { return h.app(); }

    // The store's player record and the sizes of its collections.
    std::string storeDigest()
    {
        const auto& s = app().state<app::Win01bData>();
        std::ostringstream out;
        out << (s.playerInfo ? data::toJson(*s.playerInfo).dump() : "-") << ' ' << s.playerHoldCardInfo.size() << ' '
            << s.playerHoldItemInfo.size() << ' ' << s.playerHoldStoneInfo.size() << ' '
            << s.playerHoldFateCardInfo.size() << ' ' << s.playerHoldEquipCardInfo.size();
        return out.str();
    }

    std::size_t requestErrorTips()
    {
        std::size_t n = 0;
        auto running = h.director().runningScene();
        if (!running) {
            return 0;
        }
        for (auto* node : apptest::findNodes(*running, [](host::Node& n) { return n.typeName() == "LabelTTF"; })) {
            n += static_cast<host::LabelTTF*>(node)->getString() == requestError ? 1 : 0;
        }
        return n;
    }

    // How one reply ended.
    struct Outcome {
        bool threw = false;     // an exception left its handler
        bool refused = false;   // the router refused it (the error hook names the reply)
        bool tipped = false;    // the request error's tip showed
        bool storeKept = false; // the player store is as it was
    };

    // Sends one reply text to the code and tells how it ended.
    Outcome send(app::RequestCode code, const std::string& text)
    {
        // The slot's screen stands built for the router (a handler may have left it).
        if (auto key = app::sceneKeyOfSlot(code.slot)) {
            app().state<app::SceneTable>().set(std::string(*key), scene);
        }
        if (h.director().runningScene() != scene) {
            h.director().replaceScene(scene);
            h.frames(1);
        }
        const std::string codeText = std::to_string(code.code());
        const auto before = storeDigest();
        const auto tipsBefore = requestErrorTips();
        h.clearLines();
        app::onHandleHttpRequest(app(), text, codeText);
        ++fed;
        Outcome out;
        for (const auto& line : h.debugLines()) {
            out.threw = out.threw || line.find("its handler failed") != std::string::npos;
            out.refused = out.refused || line.rfind("reply " + codeText + " does not match its record", 0) == 0 ||
                          line.rfind("reply " + codeText + " is not JSON", 0) == 0 ||
                          line.rfind("reply " + codeText + ": errorCode is not a number", 0) == 0;
        }
        out.tipped = requestErrorTips() > tipsBefore;
        out.storeKept = storeDigest() == before;
        // What the reply put on the screen (tips, pop-ups) goes, so that the next case counts afresh.
        if (auto running = h.director().runningScene()) {
            running->removeAllChildren(true);
        }
        return out;
    }

    // Sends it and checks that it ended well.
    void feed(app::RequestCode code, const std::string& what, const std::string& text)
    {
        const auto out = send(code, text);
        const std::string name = "reply " + std::to_string(code.code()) + ", " + what;
        EXPECT_FALSE(out.threw) << name << ": an exception out of its handler";
        refusals += out.refused ? 1 : 0;
        if (out.refused) {
            EXPECT_TRUE(out.tipped) << name << ": refused without a tip";
            EXPECT_TRUE(out.storeKept) << name << ": refused, yet the store changed";
        }
    }

    void feedResult(app::RequestCode code, const std::string& what, const json& result)
    {
        feed(code, what, json{{"errorCode", 0}, {"result", result}}.dump());
    }

    apptest::AppHarness h;
    host::ScenePtr scene;
    std::vector<std::string> notLoaded;
    std::string requestError;
    std::size_t fed = 0;
    std::size_t refusals = 0;
};

TEST_P(BadReplySweep, EveryTypedReplyRefusesOrReadsEveryDamagedForm)
{
    const auto codes = app().state<app::SceneFuc>().codes();
    std::size_t typed = 0;
    for (const auto code : codes) {
        typed += app().state<app::SceneFuc>().formOf(code) != nullptr ? 1 : 0;
    }
    // The sweep has something to sweep: the screens' handlers are in.
    EXPECT_GT(typed, 200u) << "of " << codes.size()
                           << " codes; modules that did not load: " << testing::PrintToString(notLoaded);
    for (std::size_t i = GetParam(); i < codes.size(); i += kShards) {
        const auto code = codes[i];
        SCOPED_TRACE(code.code());
        for (const auto& [what, text] : damagedEnvelopes()) {
            feed(code, what, text);
        }
        const auto formFn = app().state<app::SceneFuc>().formOf(code);
        if (formFn == nullptr) {
            continue; // a decoder set by number: the envelopes only
        }
        const json form = formFn();
        feedResult(code, "its own form", form);
        for (const auto& [what, value] : damagedValues()) {
            feedResult(code, "result " + what, value);
        }
        for (const auto& [what, value] : longValues(json(1))) {
            feedResult(code, "result " + what, value);
        }
        std::vector<json::json_pointer> places;
        placesOf(form, json::json_pointer(), 2, places);
        for (const auto& place : places) {
            const bool top = place.parent_pointer().empty();
            auto damage = damagedValues();
            if (top) {
                const json& was = form.at(place);
                for (auto& long_ : longValues(was.is_array() && !was.empty() ? was[0] : json(1))) {
                    damage.push_back(std::move(long_));
                }
            }
            if (!top) {
                damage.resize(kNestedDamage);
            }
            for (const auto& [what, value] : damage) {
                json damaged = form;
                damaged[place] = value;
                feedResult(code, place.to_string() + " " + what, damaged);
            }
        }
    }
    // The sweep has something to sweep: the screens' handlers are in.
    EXPECT_GT(typed, 100u) << "of " << codes.size()
                           << " codes; modules that did not load: " << testing::PrintToString(notLoaded);
    std::cout << "bad-reply sweep: " << codes.size() << " codes, " << typed << " typed, " << fed << " replies, "
              << refusals << " refused\n";
}

INSTANTIATE_TEST_SUITE_P(Shards, BadReplySweep, ::testing::Range<std::size_t>(0, kShards));

// The sweep's eyes: a handler that reads its open field by hand and throws on a text is seen, and
// so is a refused reply; a lenient field reads either.
struct HandReadRecord {
    static constexpr std::string_view kJsonName = "handRead";
    json count;
    data::Lenient<long long> lenient;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("count", s.count);
        v("lenient", s.lenient);
    }
};
struct HandRead {
    static constexpr app::RequestCode code{28, 901};
    using Reply = HandReadRecord;
    app::GameCall call() const { return app::GameCall::of("Task", "handRead"); }
};
struct Strict {
    static constexpr app::RequestCode code{28, 902};
    using Reply = data::PlayerUpdate;
    app::GameCall call() const { return app::GameCall::of("Task", "strict"); }
};

class BadReplySweepEyes : public BadReplySweep {};

TEST_F(BadReplySweepEyes, SeeAHandlerThatThrowsAndARefusal)
{
    long long read = 0;
    auto& fuc = app().state<app::SceneFuc>();
    fuc.on<HandRead>([&](const HandReadRecord& r) { read += r.count.get<long long>() + r.lenient.value.value_or(0); });
    fuc.on<Strict>([](const data::PlayerUpdate&) {});
    ASSERT_NE(fuc.formOf(HandRead::code), nullptr);
    EXPECT_EQ(fuc.formOf(HandRead::code)(), (json{{"count", json::object()}, {"lenient", 1}}));

    auto out = send(HandRead::code, json{{"errorCode", 0}, {"result", {{"count", 2}, {"lenient", "p"}}}}.dump());
    EXPECT_FALSE(out.threw);
    EXPECT_FALSE(out.refused);
    EXPECT_EQ(read, 2);
    out = send(HandRead::code, json{{"errorCode", 0}, {"result", {{"count", "p"}}}}.dump());
    EXPECT_TRUE(out.threw);
    out = send(Strict::code, json{{"errorCode", 0}, {"result", {{"playerInfo", {{"gold", "p"}}}}}}.dump());
    EXPECT_FALSE(out.threw);
    EXPECT_TRUE(out.refused);
    EXPECT_TRUE(out.tipped);
    EXPECT_TRUE(out.storeKept);
}

// The replies whose fields were kept whole until lately have forms with those fields, and each
// place of their forms is damaged down to the deepest (the sweep above stops two levels down, above
// the goods entries' fields); the gift code's rewards are fed their other shape, an item id.
class LatelyTypedReplies : public BadReplySweep {};

TEST_F(LatelyTypedReplies, EveryPlaceOfTheirFormsRefusesOrReads)
{
    struct Typed {
        app::RequestCode code;
        const char* field; // a field the form holds (none: a list)
    };
    const Typed typed[] = {
        {{4, 19}, "/arenaInfo/0/cardList/0/rankMap"},  // home's Arena.getInfo
        {{4, 45}, "/marketSecretInfo/1/0/costNum"},    // the secret market
        {{4, 46}, "/marketSecretRefreshInfo/1"},       //
        {{4, 47}, "/marketSecretInfo/1/0/buyFlag"},    //
        {{45, 8}, "/marketSecretInfo/1/0/goodsCode"},  // the arena's way to the honour shop
        {{23, 9}, "/playeBuyPowerInfo/0/configId"},    // the shop's stamina purchases
        {{23, 10}, "/playeBuyPowerInfo/0/configId"},   //
        {{26, 2}, "/playerHoldFriendInfo/0/friendId"}, // the campaign's friend offer
        {{50, 1}, "/playerPackBonusInfo/0/id"},        // the gift code
        {{49, 1}, "/host"},                            // the team server choice
        {{49, 2}, "/port"},                            //
        {{1, 9}, "/0/areaHost"},                       // the old area list
    };
    const auto& fuc = app().state<app::SceneFuc>();
    for (const auto& t : typed) {
        SCOPED_TRACE(t.code.code());
        const auto formFn = fuc.formOf(t.code);
        ASSERT_NE(formFn, nullptr);
        const json form = formFn();
        ASSERT_TRUE(form.contains(json::json_pointer(t.field))) << form.dump();
        feedResult(t.code, "its own form", form);
        std::vector<json::json_pointer> places;
        placesOf(form, json::json_pointer(), 8, places);
        for (const auto& place : places) {
            auto damage = damagedValues();
            damage.resize(kNestedDamage);
            for (const auto& [what, value] : damage) {
                json damaged = form;
                damaged[place] = value;
                feedResult(t.code, place.to_string() + " " + what, damaged);
            }
        }
    }
    for (const json& item : {json(1001), json("1001"), json(-1), json(1e308), json::object()}) {
        feedResult({50, 1}, "rewards " + item.dump(), json{{"playerPackBonusInfo", item}});
    }
    std::cout << "lately typed replies: " << fed << " replies, " << refusals << " refused\n";
}

// A battle's result is what its reply is for: a reply without one (absent or null) names none of
// the rewards the server applied, so it is unreadable, not a record of defaults.
class RequiredResults : public BadReplySweep {};

TEST_F(RequiredResults, AResultReplyWithoutItsResultIsRefused)
{
    const app::RequestCode results[] = {{7, 1}, {22, 4}, {38, 1}}; // the mission, the instant path, the arena
    for (const auto code : results) {
        for (const std::string text : {R"({"errorCode":0})", R"({"errorCode":0,"result":null})"}) {
            SCOPED_TRACE(std::to_string(code.code()) + " " + text);
            const auto out = send(code, text);
            EXPECT_TRUE(out.refused);
            EXPECT_TRUE(out.tipped);
            EXPECT_TRUE(out.storeKept);
        }
    }
}

} // namespace
