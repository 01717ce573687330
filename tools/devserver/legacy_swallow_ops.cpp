// The legacy world peer's swallow answers: a swallow spends the cost card and adds a share of its
// aptitudes to the main card's inherited ones, a reset clears them, a batch swallow draws trials
// that a save keeps (the best) or gives up. The inherited values travel in the swallow state
// packet (forms beside the packet table, legacy/net/packet_names.h).

#include <algorithm>
#include <array>
#include <cmath>

#include "devserver/legacy_body.h"
#include "devserver/legacy_world.h"
#include "legacy/net/packet_names.h"

namespace devserver {

namespace {

using json = nlohmann::json;
using host::net::ByteStream;
using legacy::WorldFrame;
using legacybody::Body;
using legacybody::findCard;
using legacybody::Refused;

constexpr int kRefused = 1;
constexpr int kMaxSwallows = 5;
constexpr int kBatchMode = 2;
constexpr int kMaxTrials = 5;
// The values of the swallow state, in order: five inherited aptitudes and the swallow count.
constexpr std::array<const char*, 6> kState = {"TunShiShengMingZiZhi", "TunShiWuGongZiZhi", "TunShiWuFangZiZhi",
                                               "TunShiFaGongZiZhi",    "TunShiFaFangZiZhi", "TunShiCiShu"};
constexpr std::size_t kCount = 5;

long long valueOf(const json& card, const char* field)
{
    return card.value(field, 0LL);
}

// The aptitudes a card passes on, by its level (HP, then attack and defence for both classes).
std::array<long long, 5> aptitudesOf(const json& card)
{
    const long long lvl = card.value("lvl", 1LL);
    const long long atk = 500 + 50 * lvl;
    const long long def = 400 + 40 * lvl;
    return {1000 + 100 * lvl, atk, def, atk, def};
}

// The share in percent: 10 when the cost card stands at least at the main card's level, else 5.
int ratePercent(const json& main, const json& cost)
{
    return cost.value("lvl", 1LL) >= main.value("lvl", 1LL) ? 10 : 5;
}

WorldFrame stateFrame(const std::string& op, const json& card)
{
    ByteStream out;
    out.writeText(op);
    out.writeDouble(card.value("id", 0.0));
    for (const char* f : kState) {
        out.writeInt32(static_cast<std::int32_t>(valueOf(card, f)));
    }
    return WorldFrame{std::string(legacy::packet::cardSwallowState), 0, out.bytes()};
}

WorldFrame deleteFrame(double uid)
{
    ByteStream out;
    out.writeText("deleteCard");
    out.writeFlag(true);
    out.writeDouble(uid);
    return WorldFrame{std::string(app::W_C_CARD_INFO_EVENT), 0, out.bytes()};
}

void removeCard(json& cards, double uid)
{
    auto& arr = cards.get_ref<json::array_t&>();
    std::erase_if(arr, [uid](const json& c) { return c.value("id", 0.0) == uid; });
}

// The cost card: held, and not the main card.
json& costCard(json& cards, double main, double cost)
{
    json* c = cost == main ? nullptr : findCard(cards, cost);
    if (c == nullptr) {
        throw Refused{};
    }
    return *c;
}

LegacyAnswer answer(json& cards, const WorldFrame& packet)
{
    LegacyAnswer a;
    Body body(packet.body);
    const double uid = body.id();
    if (packet.name == app::C_W_CARD_SWALLOW_RESET) {
        body.end();
        json* main = findCard(cards, uid);
        if (main == nullptr || valueOf(*main, "TunShiCiShu") <= 0) {
            throw Refused{};
        }
        for (const char* f : kState) {
            (*main)[f] = 0;
        }
        a.frames.push_back(stateFrame("swallowReset", *main));
        return a;
    }
    if (packet.name == legacy::packet::cardSwallowSave) {
        const int choice = body.byte();
        body.end();
        json* main = findCard(cards, uid);
        if (main == nullptr || (choice != 0 && choice != 1) || !main->contains("swallowTrials")) {
            throw Refused{};
        }
        const json trials = (*main)["swallowTrials"];
        const double cost = main->value("swallowCost", 0.0);
        main->erase("swallowTrials");
        main->erase("swallowCost");
        if (choice == 0) {
            a.frames.push_back(stateFrame("giveUpSwallow", *main));
            return a;
        }
        if (findCard(cards, cost) == nullptr) {
            throw Refused{};
        }
        const auto best = std::max_element(trials.begin(), trials.end(), [](const json& x, const json& y) {
            return x.at(0).get<long long>() < y.at(0).get<long long>();
        });
        for (std::size_t i = 0; i < kCount; ++i) {
            (*main)[kState[i]] = best->at(i).get<long long>();
        }
        (*main)["TunShiCiShu"] = valueOf(*main, "TunShiCiShu") + 1;
        a.frames.push_back(deleteFrame(cost));
        removeCard(cards, cost);
        a.frames.push_back(stateFrame("swallowSave", *findCard(cards, uid)));
        return a;
    }
    const bool batch = packet.name == legacy::packet::cardSwallowBatch;
    int count = 1;
    if (batch) {
        count = body.byte() & 0xff;
        if (body.byte() != kBatchMode || count < 1 || count > kMaxTrials) {
            throw Refused{};
        }
    }
    const double costId = body.id();
    body.end();
    json* main = findCard(cards, uid);
    if (main == nullptr || valueOf(*main, "TunShiCiShu") >= kMaxSwallows) {
        throw Refused{};
    }
    const json& cost = costCard(cards, uid, costId);
    const auto passed = aptitudesOf(cost);
    if (!batch) {
        const int rate = ratePercent(*main, cost);
        for (std::size_t i = 0; i < kCount; ++i) {
            (*main)[kState[i]] = valueOf(*main, kState[i]) + passed[i] * rate / 100;
        }
        (*main)["TunShiCiShu"] = valueOf(*main, "TunShiCiShu") + 1;
        a.frames.push_back(deleteFrame(costId));
        removeCard(cards, costId);
        a.frames.push_back(stateFrame("swallow", *findCard(cards, uid)));
        return a;
    }
    // Trial i inherits 1 to 5 % (the cost card at the main card's level) or 1 to 10 % of the cost
    // card's own inherited values, as the batch screen reads its rates.
    const int range = ratePercent(*main, cost) == 10 ? 5 : 10;
    const long long lvl = cost.value("lvl", 1LL);
    json trials = json::array();
    ByteStream out;
    out.writeDouble(uid);
    out.writeUInt(static_cast<std::uint64_t>(count), 8);
    for (int t = 0; t < count; ++t) {
        const long long percent = 1 + (lvl + 3LL * t) % range;
        json row = json::array();
        for (std::size_t i = 0; i < kCount; ++i) {
            const long long v = valueOf(*main, kState[i]) + valueOf(cost, kState[i]) * percent / 100;
            row.push_back(v);
            out.writeInt32(static_cast<std::int32_t>(v));
        }
        trials.push_back(row);
    }
    (*main)["swallowTrials"] = trials;
    (*main)["swallowCost"] = costId;
    a.frames.push_back(WorldFrame{std::string(legacy::packet::cardSwallowInfo), 0, out.bytes()});
    return a;
}

} // namespace

std::optional<LegacyAnswer> answerCardSwallowPacket(json& cards, const WorldFrame& packet)
{
    const std::string& name = packet.name;
    const bool batch = name == legacy::packet::cardSwallowBatch;
    if (!batch && name != app::C_W_CARD_SWALLOW && name != app::C_W_CARD_SWALLOW_RESET &&
        name != legacy::packet::cardSwallowSave) {
        return std::nullopt;
    }
    try {
        return answer(cards, packet);
    } catch (const Refused&) {
    } catch (const json::exception&) {
    }
    // The refusal comes under the packet the answer's change would have come under: the card
    // info event for the card manager's own two requests.
    const std::string_view under = batch                                     ? legacy::packet::cardSwallowInfo
                                   : name == legacy::packet::cardSwallowSave ? legacy::packet::cardSwallowState
                                                                             : app::W_C_CARD_INFO_EVENT;
    return LegacyAnswer{kRefused, {WorldFrame{std::string(under), 1, {}}}};
}

} // namespace devserver
