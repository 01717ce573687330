// The gem requests (controller Stone) answered from the role's progress, seeded from the fixture
// game/Stone.getInfo.json: the held gems, putting a loose gem into a socket of a position's slot
// (the socket's first gem, or the next gem of the inlaid one's chain, which goes back loose), and
// composing one gem or all that the materials allow. Costs and chains come from the game's own
// gem tables beside the fixtures; money and gold are the equipment state's.

#include <algorithm>
#include <optional>
#include <string>

#include "devserver/context.h"
#include "devserver/envelope.h"
#include "devserver/equip_ops.h"
#include "devserver/handlers.h"

namespace devserver {

namespace {

using nlohmann::json;
using Table = std::map<long long, std::map<std::string, double>>;

constexpr const char* kSeed = "game/Stone.getInfo.json";
constexpr int kNoSuchStone = 6101;
constexpr int kWrongStone = 6102;
constexpr int kClosedSocket = 6103;
constexpr int kLowLevel = 6104;
constexpr int kNoMoney = 2006;
constexpr int kNoGold = 2007;
constexpr int kNoMaterial = 6105;
// The all-at-once compose stops after this many, as a bound on one request's work.
constexpr int kMostAtOnce = 99;

// The params are the client's object literal: only bare integers are whole numbers here.
std::optional<long long> integerParam(const json& params, const char* name)
{
    auto it = params.find(name);
    if (it == params.end() || !it->is_number_integer()) {
        return std::nullopt;
    }
    return it->get<long long>();
}

// A missing column reads as 0, and the callers take 0 as "none": no material, no cost, or no next
// gem in the chain.
long long num(const std::map<std::string, double>& row, const char* column)
{
    const auto it = row.find(column);
    return it == row.end() ? 0 : static_cast<long long>(it->second);
}

// The gem state inside the equipment state, seeded on first use.
std::optional<std::string> seedStones(ServerContext& ctx, json& state)
{
    // The returned text is an error, so an empty optional means the gems are ready. A failed read
    // returns before anything is stored, and the next request tries the seed again.
    if (state.contains("stones")) {
        return std::nullopt;
    }
    auto seed = ctx.fixtures.envelope(kSeed);
    if (!seed) {
        return seed.error();
    }
    state["stones"] = seed.value()["result"].value("playerHoldStoneInfo", json::array());
    // The counter starts above the highest seeded id: ids 3 and 7 give 8, and an empty list gives
    // 1.
    long long next = 1;
    for (const auto& s : state["stones"]) {
        next = std::max(next, s.value("id", 0LL) + 1);
    }
    state["nextStoneId"] = next;
    return std::nullopt;
}

// The pointer aims into the gem array, so it must not be kept across an addLooseGem or an erase.
json* stoneOf(json& state, long long id)
{
    for (auto& s : state["stones"]) {
        if (s.value("id", 0LL) == id) {
            return &s;
        }
    }
    return nullptr;
}

// A gem's place is the triple of position, equipType and stonePosition, and all three have to
// match. There is no separate socket list to keep in step with the gems.
json* inSocket(json& state, long long position, long long slot, long long socket)
{
    for (auto& s : state["stones"]) {
        if (s.value("position", 0LL) == position && s.value("equipType", 0LL) == slot &&
            s.value("stonePosition", 0LL) == socket) {
            return &s;
        }
    }
    return nullptr;
}

// An equipType of 0 is what marks a gem as loose. The state is const here, so "stones" must
// already exist, which means seedStones has to have succeeded before. Ids come in array order, and
// compose spends them from the front.
std::vector<long long> looseIds(const json& state, long long code)
{
    std::vector<long long> out;
    for (const auto& s : state["stones"]) {
        if (s.value("code", 0LL) == code && s.value("equipType", 0LL) == 0) {
            out.push_back(s.value("id", 0LL));
        }
    }
    return out;
}

// The chain step of a code in a slot's socket.
const std::map<std::string, double>* stepOf(const Table& wear, long long slot, long long socket, long long code,
                                            bool first)
{
    // With first set, the code is ignored and the row with turn 1 is returned, the start of the
    // socket's chain. Otherwise the row of the given code is looked up. The pointer belongs to the
    // caller's table and lives no longer than it.
    for (const auto& [id, row] : wear) {
        if (num(row, "equipType") == slot && num(row, "stoneSubType") == socket &&
            (first ? num(row, "turn") == 1 : num(row, "stoneCode") == code)) {
            return &row;
        }
    }
    return nullptr;
}

// The tone of the worn equipment decides: 3 opens one socket, 4 two, 5 three and 6 four. A bare
// slot, an unknown equipment code or another tone gives 0, which closes them all.
int openSockets(const Table& equipment, const EquipStanding& standing, long long position, long long slot)
{
    const auto p = standing.wornCodes.find(position);
    if (p == standing.wornCodes.end()) {
        return 0;
    }
    const auto code = p->second.find(slot);
    if (code == p->second.end()) {
        return 0;
    }
    const auto row = equipment.find(code->second);
    const long long tone = row == equipment.end() ? 0 : num(row->second, "tone");
    return tone >= 3 && tone <= 6 ? static_cast<int>(tone - 2) : 0;
}

// Takes a cost from the state; the error envelope when it cannot be paid.
std::optional<json> pay(json& state, long long type, long long amount)
{
    // An empty optional means that nothing stands in the way. Types other than 1 and 2 take that
    // path with no charge, and a balance that is too small is left untouched.
    const char* field = type == 2 ? "gold" : "money";
    if (type != 1 && type != 2) {
        return std::nullopt;
    }
    const long long have = state.value(field, 0LL);
    if (amount > have) {
        return errorEnvelope(type == 2 ? kNoGold : kNoMoney, std::string("not enough ") + field);
    }
    state[field] = have - amount;
    return std::nullopt;
}

json mini(const json& state)
{
    return {{"money", state.value("money", 0LL)}, {"gold", state.value("gold", 0LL)}};
}

json getInfo(const GameRequest& req, ServerContext& ctx)
{
    std::optional<std::string> broken;
    json answer = withEquipmentState(ctx, req.session.userId, [&](json& state, const EquipStanding&) {
        broken = seedStones(ctx, state);
        return okEnvelope({{"playerHoldStoneInfo", state.value("stones", json::array())}});
    });
    // The callback can only note a seed failure in broken, so that error is preferred here over
    // whatever answer came back.
    return broken ? errorEnvelope(codes::kSystemError, "the gem seed cannot be read: " + *broken) : answer;
}

json wear(const GameRequest& req, ServerContext& ctx)
{
    const auto position = integerParam(req.params, "position");
    const auto slot = integerParam(req.params, "equipType");
    const auto id = integerParam(req.params, "stoneId");
    const auto socket = integerParam(req.params, "stonePosition");
    if (!position || !slot || !id || !socket || *position < 1 || *position > 4 || *slot < 1 || *slot > 6 ||
        *socket < 1 || *socket > 4) {
        return errorEnvelope(codes::kBadParams,
                             "wear: position 1-4, equipType 1-6, stoneId and stonePosition 1-4 are whole numbers");
    }
    const auto wearTable = readTable(ctx, "config_stone_wear.dat");
    const auto equipment = readTable(ctx, "config_equipment.dat");
    std::optional<std::string> broken;
    json answer = withEquipmentState(ctx, req.session.userId, [&](json& state, const EquipStanding& standing) {
        broken = seedStones(ctx, state);
        if (broken) {
            return json();
        }
        // Sockets open in order, so comparing with the count is enough: two open sockets admit 1
        // and 2 and refuse 3.
        if (*socket > openSockets(equipment, standing, *position, *slot)) {
            return errorEnvelope(kClosedSocket, "wear: the socket is not open under the equipment worn");
        }
        // A gem that already sits in a socket is refused as well, so one gem cannot fill two
        // places.
        json* gem = stoneOf(state, *id);
        if (gem == nullptr || gem->value("equipType", 0LL) != 0) {
            return errorEnvelope(kNoSuchStone, "wear: no loose gem " + std::to_string(*id));
        }
        json* old = inSocket(state, *position, *slot, *socket);
        const long long oldCode = old != nullptr ? old->value("code", 0LL) : 0;
        // An empty socket wants the stoneCode of the chain's first row, a filled one the nextCode
        // of the inlaid gem's row. If code 11 is inlaid and its row names 12 as next, only a gem
        // of code 12 fits. At the chain's end wanted is 0 and every gem is refused.
        const auto* chain = stepOf(wearTable, *slot, *socket, oldCode, old == nullptr);
        const long long wanted =
            chain == nullptr ? 0 : (old == nullptr ? num(*chain, "stoneCode") : num(*chain, "nextCode"));
        if (wanted == 0 || gem->value("code", 0LL) != wanted) {
            return errorEnvelope(kWrongStone, "wear: the socket takes another gem");
        }
        // Level and cost are those of the gem going in, not of the one coming out. For an empty
        // socket that row is already at hand; an upgrade needs a second lookup.
        const auto* step = old == nullptr ? chain : stepOf(wearTable, *slot, *socket, wanted, false);
        if (step == nullptr) {
            return errorEnvelope(kWrongStone, "wear: the gem has no step in this socket");
        }
        if (num(*step, "needLvl") > standing.level) {
            return errorEnvelope(kLowLevel, "wear: the player's level is too low");
        }
        // Payment is the last check because it is the first step that changes the balances. Past
        // it nothing can refuse, so the player never pays for a gem that isn't placed.
        if (auto refused = pay(state, num(*step, "costMoneyType"), num(*step, "costMoneyNum"))) {
            return *refused;
        }
        json changed = json::array();
        // The old gem is freed first, so the socket never holds two gems. It goes into the reply
        // after its place is zeroed, which shows the client that it is loose again.
        if (old != nullptr) {
            (*old)["position"] = 0;
            (*old)["equipType"] = 0;
            (*old)["stonePosition"] = 0;
            changed.push_back(*old);
        }
        gem = stoneOf(state, *id);
        (*gem)["position"] = *position;
        (*gem)["equipType"] = *slot;
        (*gem)["stonePosition"] = *socket;
        changed.push_back(*gem);
        return okEnvelope({{"playerStoneAddInfo", changed}, {"playerMiniInfo", mini(state)}});
    });
    return broken ? errorEnvelope(codes::kSystemError, "the gem seed cannot be read: " + *broken) : answer;
}

// Composes up to `most` gems of a code; the error envelope when not even one can be made.
json compose(const GameRequest& req, ServerContext& ctx, int most)
{
    const auto code = integerParam(req.params, "code");
    if (!code) {
        return errorEnvelope(codes::kBadParams, "compose: code is a whole number");
    }
    // A recipe may be spread over several rows with the same stoneCode, so all of them are
    // gathered.
    Table rows;
    for (const auto& [id, row] : readTable(ctx, "config_stone_compose.dat")) {
        if (num(row, "stoneCode") == *code) {
            rows[id] = row;
        }
    }
    if (rows.empty()) {
        return errorEnvelope(kNoMaterial, "compose: no recipe for " + std::to_string(*code));
    }
    // Needs are added up per material, so the check sees the total. Two rows that each want 2 of
    // one gem become 4; checked row by row, 3 loose gems would wrongly seem enough.
    std::map<long long, long long> stones;
    std::map<long long, long long> items;
    std::map<long long, long long> costs;
    for (const auto& [id, row] : rows) {
        if (num(row, "costStoneCode") != 0) {
            stones[num(row, "costStoneCode")] += num(row, "costStoneNum");
        }
        if (num(row, "costItemCode") != 0) {
            items[num(row, "costItemCode")] += num(row, "costItemNum");
        }
        if (num(row, "costMoneyType") != 0) {
            costs[num(row, "costMoneyType")] += num(row, "costMoneyNum");
        }
    }
    std::optional<std::string> broken;
    json answer = withEquipmentState(ctx, req.session.userId, [&](json& state, const EquipStanding&) {
        broken = seedStones(ctx, state);
        if (broken) {
            return json();
        }
        // One item can lie in several stacks, so the total over all of them is what counts.
        auto itemCount = [&](long long item) {
            long long sum = 0;
            for (const auto& stack : state["itemStacks"]) {
                if (stack.value("itemCode", 0LL) == item) {
                    sum += stack.value("num", 0LL);
                }
            }
            return sum;
        };
        std::map<long long, json> changedStacks;
        // Drains the stacks in order: a need of 5 over stacks of 3 and 4 leaves 0 and 2. Emptied
        // stacks stay in the state. changedStacks is keyed by stack id, so later rounds overwrite
        // a stack's entry and the reply shows it once with its final count.
        auto spendItems = [&](long long item, long long need) {
            for (auto& stack : state["itemStacks"]) {
                if (need == 0 || stack.value("itemCode", 0LL) != item) {
                    continue;
                }
                const long long take = std::min(need, stack.value("num", 0LL));
                stack["num"] = stack.value("num", 0LL) - take;
                need -= take;
                changedStacks[stack.value("id", 0LL)] = stack;
            }
        };
        json added = json::array();
        json deleted = json::array();
        int made = 0;
        std::optional<json> refusal;
        // Each round checks everything before it spends anything, so a gem is either made in full
        // or not begun. Counts are taken afresh, which lets a gem made in one round serve as
        // material in the next.
        while (made < most) {
            for (const auto& [material, need] : stones) {
                if (static_cast<long long>(looseIds(state, material).size()) < need) {
                    refusal = errorEnvelope(kNoMaterial, "compose: not enough gems " + std::to_string(material));
                }
            }
            for (const auto& [item, need] : items) {
                if (itemCount(item) < need) {
                    refusal = errorEnvelope(kNoMaterial, "compose: not enough items " + std::to_string(item));
                }
            }
            // Currency is looked at only when the materials suffice, so a missing material is the
            // error reported when both fall short.
            for (const auto& [type, amount] : costs) {
                if (!refusal && amount > state.value(type == 2 ? "gold" : "money", 0LL)) {
                    refusal = errorEnvelope(type == 2 ? kNoGold : kNoMoney, "compose: not enough currency");
                }
            }
            if (refusal) {
                break;
            }
            for (const auto& [type, amount] : costs) {
                pay(state, type, amount);
            }
            for (const auto& [item, need] : items) {
                spendItems(item, need);
            }
            for (const auto& [material, need] : stones) {
                // The count was checked above and each material occurs once in the map, so the
                // first ids are there to take. Gems are erased by id because each erase shifts the
                // array.
                auto ids = looseIds(state, material);
                for (long long i = 0; i < need; ++i) {
                    const long long gone = ids[static_cast<std::size_t>(i)];
                    auto& list = state["stones"];
                    list.erase(std::remove_if(list.begin(), list.end(),
                                              [gone](const json& s) { return s.value("id", 0LL) == gone; }),
                               list.end());
                    deleted.push_back(gone);
                }
            }
            // Added after the materials are gone, so the new gem cannot pay for its own round. The
            // gems were seeded at the top of the callback, so addLooseGem has a result to give.
            added.push_back(addLooseGem(ctx, state, *code).value_or(json()));
            ++made;
        }
        // A refusal counts only if the first round failed; after that it merely ends the run. This
        // relies on most being at least 1, since with 0 no refusal would be set.
        if (made == 0) {
            return *refusal;
        }
        // A gem made and spent again in one run is reported as spent alone.
        json kept = json::array();
        for (const auto& gem : added) {
            if (std::find(deleted.begin(), deleted.end(), gem["id"]) == deleted.end()) {
                kept.push_back(gem);
            }
        }
        json result = {{"playerStoneAddInfo", kept}, {"playerStoneDelInfo", deleted}, {"playerMiniInfo", mini(state)}};
        // These are the stacks that items were taken from, sent with what remains in them and not
        // with the amount spent.
        if (!changedStacks.empty()) {
            result["playerItemAddInfo"] = json::array();
            for (const auto& [stackId, stack] : changedStacks) {
                result["playerItemAddInfo"].push_back(stack);
            }
        }
        return okEnvelope(result);
    });
    return broken ? errorEnvelope(codes::kSystemError, "the gem seed cannot be read: " + *broken) : answer;
}

json composeOne(const GameRequest& req, ServerContext& ctx)
{
    return compose(req, ctx, 1);
}

// Running out of materials early is still a success: with enough for 3 gems, the fourth round
// stops the loop and the reply lists what was made.
json composeAll(const GameRequest& req, ServerContext& ctx)
{
    return compose(req, ctx, kMostAtOnce);
}

} // namespace

// Works on a state that the caller already has open, and returns an empty optional if the gems
// cannot be seeded. The counter only goes up, so the id of a spent gem is not given out again.
std::optional<json> addLooseGem(ServerContext& ctx, json& state, long long code)
{
    if (seedStones(ctx, state)) {
        return std::nullopt;
    }
    const long long id = state.value("nextStoneId", 1LL);
    state["nextStoneId"] = id + 1;
    json gem = {{"id", id}, {"code", code}, {"position", 0}, {"equipType", 0}, {"stonePosition", 0}};
    state["stones"].push_back(gem);
    return gem;
}

// Puts the held gems and the current gold into a reply built elsewhere, so that it agrees with
// what gem requests have changed. When the seed cannot be read, the reply stays as it was.
void addStonesTo(ServerContext& ctx, std::int64_t userId, json& result)
{
    if (!result.is_object()) {
        return;
    }
    withEquipmentState(ctx, userId, [&](json& state, const EquipStanding&) {
        if (!seedStones(ctx, state)) {
            result["playerHoldStoneInfo"] = state["stones"];
            if (result["playerInfo"].is_object()) {
                result["playerInfo"]["gold"] = state.value("gold", 0LL);
            }
        }
        return json();
    });
}

void registerStoneOperations(HandlerRegistry& handlers)
{
    handlers.onGame("Stone", "getInfo", getInfo);
    handlers.onGame("Stone", "wear", wear);
    handlers.onGame("Stone", "compose", composeOne);
    handlers.onGame("Stone", "ocCompose", composeAll);
}

} // namespace devserver
