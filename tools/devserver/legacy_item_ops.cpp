// The legacy world peer's answers to the item manager's skill-item and treasure requests (forms
// beside the packet table, legacy/net/packet_names.h), on the role's records seeded from
// legacy/itemRecords.json: a level-up feeds skill items to one (30 experience each), an
// activation opens the next sealed attribute, a re-roll draws new values for the ones named, a
// batch draws five outcomes that a save applies to the attributes named.

#include <algorithm>
#include <set>

#include "devserver/legacy_body.h"
#include "devserver/legacy_world.h"
#include "legacy/net/packet_names.h"

namespace devserver {

namespace {

using json = nlohmann::json;
using host::net::ByteStream;
using legacy::WorldFrame;
using legacybody::Body;
using legacybody::Refused;

// Path looked up among the server's fixtures; recordsOf reads it only for a player document that
// has no item records yet.
constexpr const char* kFixture = "legacy/itemRecords.json";
constexpr int kRefused = 1;
constexpr long long kFeedExp = 30;
constexpr long long kTopLevel = 3;
constexpr int kAttributes = 3;
constexpr int kOutcomes = 5;
// Modulus of the draw, so for a value and salt of zero or more a drawn number falls between 1 and
// 50.
constexpr long long kMaxValue = 50;

// Builds the numbered keys the treasure records use: field("FengLingValue", 2) is
// "FengLingValue2". The number starts at 1, as in the request bodies.
std::string field(const char* stem, int i)
{
    return std::string(stem) + std::to_string(i);
}

// Seeds a player's records once and from then on returns the player's own copy, so later edits to
// the fixture do not reach a document already seeded. A missing or unreadable fixture gives four
// empty lists rather than an error. The reference points into doc, and changes made through it are
// changes to the document.
json& recordsOf(ServerContext& ctx, json& doc)
{
    if (!doc.contains("itemRecords") || !doc["itemRecords"].is_object()) {
        json seed = json::object();
        if (ctx.fixtures.exists(kFixture)) {
            if (auto d = ctx.fixtures.document(kFixture); d && d.value().is_object()) {
                seed = d.value();
            }
        }
        doc["itemRecords"] = {{"skillItems", seed.value("skillItems", json::array())},
                              {"treasures", seed.value("treasures", json::array())},
                              {"attributes", seed.value("attributes", json::array())},
                              {"stats", seed.value("stats", json::array())}};
    }
    return doc["itemRecords"];
}

// The pointer leads into the list itself, so callers edit the stored record through it. It must
// not be used after elements are erased from or added to that list.
json* find(json& list, double uid)
{
    for (auto& r : list) {
        if (r.is_object() && r.value("UId", 0.0) == uid) {
            return &r;
        }
    }
    return nullptr;
}

// An attribute counts as open once its key is not zero; a key that is absent reads as 0, which
// means sealed.
bool active(const json& t, int i)
{
    return t.value(field("FengLingkey", i), 0LL) != 0;
}

// The draw is a fixed formula, not a random one, so the same value and salt repeat the same
// result. A value of 10 with salt 1 gives 1 + (70 + 13) % 50 = 34.
long long drawn(long long value, long long salt)
{
    return 1 + (value * 7 + salt * 13) % kMaxValue;
}

// Reads count attribute numbers, each from 1 to 3 and none twice. A count above 3 therefore cannot
// succeed: it meets a repeat, a number out of range or the end of the body. The order sent is
// kept, because fengLing opens attributes in that order.
std::vector<int> attributes(Body& body, std::size_t count)
{
    std::vector<int> out;
    std::set<int> seen;
    for (std::size_t i = 0; i < count; ++i) {
        const int n = body.byte();
        if (n < 1 || n > kAttributes || !seen.insert(n).second) {
            throw Refused{};
        }
        out.push_back(n);
    }
    return out;
}

WorldFrame answerFrame(const json& answer)
{
    ByteStream out;
    out.writeText(answer.dump());
    return WorldFrame{std::string(legacy::packet::itemRecordsResp), 0, out.bytes()};
}

// Checks the whole request before touching the item, then adds the experience, raises the level as
// often as it allows and removes the items fed.
json levelUp(json& records, double uid, Body& body)
{
    // The byte is read as signed, so a count of 200 arrives as -56; the mask turns it back into
    // 200.
    const auto count = static_cast<std::size_t>(body.byte() & 0xff);
    const auto feeds = body.ids(count);
    body.end();
    json& items = records["skillItems"];
    json* item = find(items, uid);
    // A LevelupExp of 0 marks an item at the top level, which takes no more feeding.
    if (item == nullptr || item->value("LevelupExp", 0LL) <= 0) {
        throw Refused{};
    }
    std::set<double> seen;
    for (const double f : feeds) {
        // An item cannot be fed to itself, each feed must be held, and naming one twice would
        // otherwise count its experience twice.
        if (f == uid || find(items, f) == nullptr || !seen.insert(f).second) {
            throw Refused{};
        }
    }
    long long exp = item->value("Exp", 0LL) + kFeedExp * static_cast<long long>(feeds.size());
    // One request can pass several levels. With Exp 10, LevelupExp 50 and two feeds, 70 is enough
    // for level 2 with 20 left over, and the next step costs 100. Reaching kTopLevel sets
    // LevelupExp to 0, which ends the loop and discards the remainder.
    while (item->value("LevelupExp", 0LL) > 0 && exp >= item->value("LevelupExp", 0LL)) {
        // The cost is taken off before LevelupExp is rewritten below, since the new figure belongs
        // to the next level.
        exp -= item->value("LevelupExp", 0LL);
        const long long level = item->value("Level", 1LL) + 1;
        (*item)["Level"] = level;
        (*item)["DataId"] = item->value("DataId", 0LL) + 1;
        (*item)["StatsID"] = item->value("StatsID", 0LL) + 1;
        (*item)["LevelupExp"] = level >= kTopLevel ? 0 : item->value("LevelupExp", 0LL) * 2;
    }
    (*item)["Exp"] = item->value("LevelupExp", 0LL) > 0 ? exp : 0;
    // Copied before the erase, because erasing shifts the elements behind the removed ones and
    // item could then point at another record.
    const json changed = *item;
    auto& arr = items.get_ref<json::array_t&>();
    std::erase_if(arr, [&](const json& r) { return seen.contains(r.value("UId", 0.0)); });
    return {{"answer", legacy::packet::skillItemLevelUpRequest},
            {"uid", uid},
            {"items", json::array({changed})},
            {"removed", feeds}};
}

// The count chooses the form: no attribute named means a batch of outcomes, otherwise each one
// named is re-rolled or opened.
json fengLing(json& records, double uid, Body& body)
{
    const auto chosen = attributes(body, static_cast<std::size_t>(body.byte() & 0xff));
    body.end();
    json* t = find(records["treasures"], uid);
    if (t == nullptr) {
        throw Refused{};
    }
    json answer = {{"answer", legacy::packet::fengLingRequest}, {"uid", uid}};
    if (chosen.empty()) {
        json outcomes = json::array();
        // The salts r * 3 + i run from 4 to 18 without a repeat, so each outcome and attribute has
        // its own. A sealed attribute is listed as 0. The batch replaces any earlier one on the
        // treasure, where save looks it up.
        for (int r = 1; r <= kOutcomes; ++r) {
            json o = json::object();
            for (int i = 1; i <= kAttributes; ++i) {
                const long long v = t->value(field("FengLingValue", i), 0LL);
                o[field("FengLingValue", i)] = active(*t, i) ? drawn(v, r * 3 + i) : 0;
            }
            outcomes.push_back(o);
        }
        (*t)["outcomes"] = outcomes;
        answer["outcomes"] = outcomes;
    } else {
        const json attrs = records.value("attributes", json::array());
        for (const int i : chosen) {
            if (active(*t, i)) {
                (*t)[field("FengLingValue", i)] = drawn(t->value(field("FengLingValue", i), 0LL), i);
                continue;
            }
            // Attribute 2 opens first, attribute 3 after it.
            if ((i == 3 && !active(*t, 2)) || i == 1 || static_cast<std::size_t>(i) > attrs.size()) {
                throw Refused{};
            }
            // The number picks the entry by position, attribute 2 being the second. Opening takes
            // effect at once, so a request naming 2 and then 3 opens both, while 3 before 2 is
            // refused. The first value is fixed: 28 for attribute 2 and 35 for attribute 3.
            const json& a = attrs[static_cast<std::size_t>(i - 1)];
            (*t)[field("FengLingkey", i)] = a.value("key", 0LL);
            (*t)[field("FengLingName", i)] = a.value("name", std::string());
            (*t)[field("FengLingRange", i)] = a.value("range", std::string());
            (*t)[field("FengLingValue", i)] = drawn(i, 1);
        }
    }
    // A copy, so that dropping the outcomes from the answer leaves them on the stored treasure.
    json shown = *t;
    shown.erase("outcomes");
    answer["items"] = json::array({shown});
    return answer;
}

// Applies one outcome of the last batch, counted from 1. Sealed attributes among those named are
// passed over without a refusal, and the batch stays stored afterwards.
json save(json& records, double uid, Body& body)
{
    const int outcome = body.byte();
    const auto chosen = attributes(body, static_cast<std::size_t>(body.byte() & 0xff));
    body.end();
    json* t = find(records["treasures"], uid);
    if (t == nullptr || outcome < 1 || outcome > kOutcomes || !t->contains("outcomes")) {
        throw Refused{};
    }
    const json& o = (*t)["outcomes"][static_cast<std::size_t>(outcome - 1)];
    for (const int i : chosen) {
        if (active(*t, i)) {
            (*t)[field("FengLingValue", i)] = o.value(field("FengLingValue", i), 0LL);
        }
    }
    json shown = *t;
    shown.erase("outcomes");
    return {{"answer", legacy::packet::fengLingSaveRequest}, {"uid", uid}, {"items", json::array({shown})}};
}

} // namespace

std::optional<LegacyAnswer> answerLegacyItemRecords(ServerContext& ctx, const WorldFrame& packet)
{
    const std::string& name = packet.name;
    if (name != legacy::packet::itemRecordsRequest && name != legacy::packet::skillItemLevelUpRequest &&
        name != legacy::packet::fengLingRequest && name != legacy::packet::fengLingSaveRequest) {
        return std::nullopt;
    }
    LegacyAnswer a;
    try {
        // The whole exchange runs inside the edit of the player's document. A refusal leaves it as
        // an exception, so no success frame is added.
        ctx.state.editProgress(packet.number, [&](json& doc) {
            json& records = recordsOf(ctx, doc);
            Body body(packet.body);
            const double uid = body.id();
            json answer;
            if (name == legacy::packet::itemRecordsRequest) {
                body.end();
                // Both lists are copied for the answer; erasing from the stored treasures instead
                // would lose the batch a later save needs.
                json items = records["skillItems"];
                for (auto t : records["treasures"]) {
                    t.erase("outcomes");
                    items.push_back(t);
                }
                answer = {{"answer", ""}, {"items", items}, {"stats", records["stats"]}};
            } else if (name == legacy::packet::skillItemLevelUpRequest) {
                answer = levelUp(records, uid, body);
            } else if (name == legacy::packet::fengLingRequest) {
                answer = fengLing(records, uid, body);
            } else {
                answer = save(records, uid, body);
            }
            a.frames.push_back(answerFrame(answer));
        });
    } catch (const Refused&) {
        a = LegacyAnswer{kRefused, {WorldFrame{std::string(legacy::packet::itemRecordsResp), 1, {}}}};
    } catch (const json::exception&) {
        // A record field of an unexpected type is answered just like a refused request: code 1 and
        // an empty frame with result 1.
        a = LegacyAnswer{kRefused, {WorldFrame{std::string(legacy::packet::itemRecordsResp), 1, {}}}};
    }
    return a;
}

} // namespace devserver
