/*
 * Spends held cards, items and money to raise a card's level, move it to its next form or lift its
 * soul level. A request enters through the lambda registered for it, which opens the role's
 * progress document with editProgress, has the held cards seeded (and the items, for evolve and
 * upShift) and hands the document to the matching function. That function makes all its checks
 * before its first spending: the callback has no means of telling editProgress about a refusal, so
 * an error returned halfway would leave a half-made change in the document. Levels and growth for
 * a feed come from the game tables, while the other two read their .dat tables through readTable.
 */
#include "devserver/card_growth_ops.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/card_growth.h"
#include "devserver/context.h"
#include "devserver/envelope.h"
#include "devserver/equip_ops.h"
#include "devserver/held_cards.h"
#include "devserver/held_items.h"
#include "devserver/json_util.h"
#include "devserver/seeded_progress.h"

namespace devserver {

namespace {

using nlohmann::json;

constexpr const char* kSeed = "game/Player.getInfo.json";
// kBadRequest answers parameters that are missing or malformed; kRefused answers a well-formed
// request that the role's cards, items, money or levels do not allow.
constexpr int kBadRequest = 1001;
constexpr int kRefused = 10001;
constexpr std::size_t kMaxMaterials = 10;
constexpr int kUnreadable = 101;

// The result is null when the table has no row for the card's code, or when the card has no code
// and 0 is looked up, so callers test it before use.
const data::Record* cardRow(const data::Repository& tables, const json& card)
{
    return tables.find("Card", static_cast<double>(card.value("cardCode", 0LL)));
}

// A feed as the level-up screen previews it: each material's exp from the exp table, the walk over
// the target's level requirements up to its row's cap, and its row's growth for every level gained.
json strengthen(const GameRequest& req, const data::Repository& tables, json& cards)
{
    const auto materials = idListParam(req.params, "cardIdList");
    const auto target = wholeParam(req.params, "masterCardId");
    if (!materials || !target) {
        return errorEnvelope(kBadRequest, "cardIdList and masterCardId are needed");
    }
    // The set serves three times: a size smaller than the list's shows a repeated id (7, 7, 9
    // gives 2 against 3), which would otherwise count one card's exp twice; it shows whether the
    // target feeds itself; and it picks the cards to remove at the end.
    const std::set<long long> distinct(materials->begin(), materials->end());
    if (materials->empty() || materials->size() > kMaxMaterials || distinct.size() != materials->size() ||
        distinct.count(*target) != 0) {
        return errorEnvelope(kRefused, "材料不正确");
    }
    json* master = entryWithId(cards, *target);
    if (master == nullptr) {
        return errorEnvelope(kRefused, "没有这个伙伴");
    }
    const data::Record* row = cardRow(tables, *master);
    if (row == nullptr) {
        return errorEnvelope(kUnreadable, "no Card row for card " + std::to_string(master->value("cardCode", 0LL)));
    }
    // A material whose attackNature equals the target's is marked as matching in the call to
    // feedExp.
    const double nature = row->numberOr("attackNature", 0);
    double gained = 0;
    for (long long id : *materials) {
        const json* m = entryWithId(cards, id);
        const data::Record* material = m == nullptr ? nullptr : cardRow(tables, *m);
        // The null test stands first because m is null whenever material is. One unusable material
        // refuses the whole feed, and nothing has been changed by then.
        if (material == nullptr || m->value("hsingFlag", false)) {
            return errorEnvelope(kRefused, "材料不正确");
        }
        gained += data::feedExp(tables, static_cast<double>(m->value("lvl", 1LL)), material->numberOr("star", 0),
                                material->numberOr("conExpPara", 0), material->numberOr("attackNature", 0) == nature);
    }
    // A row without maxLvl gives a cap of 0, so its card is refused as being at its cap.
    const auto cap = static_cast<long long>(row->numberOr("maxLvl", 0));
    const long long was = master->value("lvl", 1LL);
    if (was >= cap) {
        return errorEnvelope(kRefused, "该伙伴已达到等级上限");
    }
    // The walk starts from the stored level and the exp already held within it, and returns the
    // new level with the exp to store beside it.
    const auto reached =
        data::walkLevels(tables, was, master->value("exp", 0.0), row->numberOr("star", 0), cap, gained);
    // Growth is added for the levels gained, on top of the stored figures: going from 10 to 13
    // with adoHp 20 adds 60 hp. A feed that gains no level changes only the exp.
    const auto levels = static_cast<double>(reached.level - was);
    (*master)["lvl"] = reached.level;
    (*master)["exp"] = reached.exp;
    (*master)["hp"] = master->value("hp", 0.0) + levels * row->numberOr("adoHp", 0);
    (*master)["attack"] = master->value("attack", 0.0) + levels * row->numberOr("adoAttack", 0);
    (*master)["speed"] = master->value("speed", 0.0) + levels * row->numberOr("adoSpeed", 0);
    // The copy must be taken before the erase, which moves later cards forward in the array and
    // can leave master pointing at a different card.
    json updated = *master;
    cards.erase(std::remove_if(cards.begin(), cards.end(),
                               [&](const json& c) { return distinct.count(c.value("id", 0LL)) != 0; }),
                cards.end());
    return okEnvelope({{"playerCardAddInfo", json::array({updated})}, {"playerCardDelInfo", *materials}});
}

// A column that is absent reads as 0, which the callers take as none: no next form, no level
// demanded, no item needed, no price.
double field(const std::map<std::string, double>& row, const std::string& name)
{
    const auto it = row.find(name);
    return it == row.end() ? 0 : it->second;
}

// The advance of a held card into its row's next form: the card must have a next form and, for a
// breakthrough, its level; the money and the four evolve items are spent, the card keeps its id.
json evolve(const GameRequest& req, const ServerContext& ctx, json& doc)
{
    const auto target = wholeParam(req.params, "masterCardId");
    if (!target) {
        return errorEnvelope(kBadRequest, "masterCardId is needed");
    }
    json* card = entryWithId(doc["cards"], *target);
    if (card == nullptr) {
        return errorEnvelope(kRefused, "没有这个伙伴");
    }
    // The row is looked up by the card's present code, so after an advance the next call finds the
    // row of the new form with its own costs.
    const auto table = readTable(ctx, "config_card.dat");
    const auto row = table.find(card->value("cardCode", 0LL));
    if (row == table.end() || field(row->second, "advancedCode") <= 0) {
        return errorEnvelope(kRefused, "该伙伴已无法继续进化");
    }
    const auto& r = row->second;
    if (static_cast<double>(card->value("lvl", 1LL)) < field(r, "advancedLevel")) {
        return errorEnvelope(kRefused, "伙伴等级不足");
    }
    const long long money = doc.value("money", 0LL);
    const auto cost = static_cast<long long>(field(r, "evolveMoney"));
    if (money < cost) {
        return errorEnvelope(kRefused, "金币不足");
    }
    json& items = doc["items"];
    // This pass only counts. Spending waits for the second loop, so a shortage in the fourth item
    // cannot leave the first three already taken.
    for (int k = 1; k <= 4; ++k) {
        const auto code = static_cast<long long>(field(r, "evolveItemCode" + std::to_string(k)));
        const auto need = static_cast<long long>(field(r, "evolveItemNum" + std::to_string(k)));
        if (code == 0 || need == 0) {
            continue;
        }
        long long held = 0;
        for (const auto& item : items) {
            // An item may lie in several stacks, so the stacks with this code are added together.
            held += item.value("itemCode", 0LL) == code ? item.value("num", 0LL) : 0;
        }
        if (held < need) {
            return errorEnvelope(kRefused, "进化材料不足");
        }
    }
    for (int k = 1; k <= 4; ++k) {
        const auto code = static_cast<long long>(field(r, "evolveItemCode" + std::to_string(k)));
        long long need = code == 0 ? 0 : static_cast<long long>(field(r, "evolveItemNum" + std::to_string(k)));
        // The need is drained stack by stack: 5 wanted from stacks of 3 and 4 takes 3, then 2, and
        // leaves 0 and 2. The emptied stack is removed after the loop, since erasing here would
        // upset the iteration.
        for (auto& item : items) {
            if (need > 0 && item.value("itemCode", 0LL) == code) {
                const long long take = std::min(need, item.value("num", 0LL));
                item["num"] = item.value("num", 0LL) - take;
                need -= take;
            }
        }
    }
    items.erase(std::remove_if(items.begin(), items.end(), [](const json& i) { return i.value("num", 0LL) <= 0; }),
                items.end());
    // The pointer card is still good here because only the items array has been shortened, not the
    // cards.
    doc["money"] = money - cost;
    (*card)["cardCode"] = static_cast<long long>(field(r, "advancedCode"));
    return okEnvelope({{"cardEvolveInfo", *target},
                       {"playerHoldCardInfo", doc["cards"]},
                       {"playerHoldItemInfo", items},
                       {"playerMiniInfo", {{"money", doc["money"]}}}});
}

// `Card.upShift`: the main card's soul level rises by one for a soul item (39 or 40, flag 1), or by
// a same-family card's soul levels plus one (flag 0), up to the cap its star opens
// (config_card_soul.dat rows of its track at or below its star); the deputy is spent with the
// money the preview shows (the reached level's price less the base level's).
json upShift(const GameRequest& req, const ServerContext& ctx, json& doc)
{
    const auto deputies = idListParam(req.params, "cardIdList");
    const auto master = idListParam(req.params, "masterCardId");
    const auto flag = wholeParam(req.params, "flag");
    // Both ids arrive as lists, and exactly one entry is accepted in each; the size tests come
    // before the front() calls below, which need a non-empty list.
    if (!deputies || deputies->size() != 1 || !master || master->size() != 1 || !flag || *flag < 0 || *flag > 1) {
        return errorEnvelope(kBadRequest, "cardIdList, masterCardId (one quoted id each) and flag 0 or 1 are needed");
    }
    const long long deputyId = deputies->front();
    json& cards = doc["cards"];
    json* main = entryWithId(cards, master->front());
    if (main == nullptr) {
        return errorEnvelope(kRefused, "没有这个伙伴");
    }
    const auto cardTable = readTable(ctx, "config_card.dat");
    const auto row = cardTable.find(main->value("cardCode", 0LL));
    // A card without a table row gets soul code 0. The loop below then matches nothing, the cap
    // stays 0 and the request is refused as being at the cap.
    const double soulCode = row == cardTable.end() ? 0 : field(row->second, "soulCode");
    const double star = row == cardTable.end() ? 0 : field(row->second, "star");
    const auto souls = readTable(ctx, "config_card_soul.dat");
    long long cap = 0;
    std::map<long long, double> price;
    for (const auto& [id, soul] : souls) {
        if (field(soul, "soulCode") == soulCode && soulCode > 0) {
            // The cap is a count of rows used as a level, so it relies on a track's levels running
            // from 1 without gaps. With needStar 3, 3, 4, 5 and a card of star 4 the cap is 3.
            // Prices are noted for the closed levels too.
            cap += field(soul, "needStar") <= star ? 1 : 0;
            price[static_cast<long long>(field(soul, "level"))] = field(soul, "needMoney");
        }
    }
    const long long now = main->value("soulLvl", 0LL);
    if (now >= cap) {
        return errorEnvelope(kRefused, "灵魂等级已达上限");
    }
    // With a soul item these two stay as they are: nothing is passed on and the price is counted
    // from the main card's own level.
    long long passed = 0;
    long long base = now;
    json answer = json::object();
    json& items = doc["items"];
    if (*flag == 1) {
        auto item =
            std::find_if(items.begin(), items.end(), [&](const json& i) { return i.value("id", 0LL) == deputyId; });
        // The item is found by the id of its entry, not by its code, and the test against end()
        // must come first because the other two read through the iterator.
        if (item == items.end() || item->value("num", 0LL) <= 0 ||
            (item->value("itemCode", 0LL) != 39 && item->value("itemCode", 0LL) != 40)) {
            return errorEnvelope(kRefused, "没有这个灵魂材料");
        }
    } else {
        const json* deputy = entryWithId(cards, deputyId);
        // The deputy must not be the main card itself, since the deputy is erased below. Same
        // family means the same first five digits of the code, as in 1234501 and 1234502.
        if (deputy == nullptr || deputyId == master->front() || deputy->value("hsingFlag", false) ||
            std::to_string(deputy->value("cardCode", 0LL)).substr(0, 5) !=
                std::to_string(main->value("cardCode", 0LL)).substr(0, 5)) {
            return errorEnvelope(kRefused, "材料不正确");
        }
        passed = deputy->value("soulLvl", 0LL);
        // The price is counted from the higher of the two soul levels, so the levels the deputy
        // already has are not charged again.
        base = std::max(now, passed);
    }
    // Levels beyond the cap are lost: 4 with a deputy of 4 would make 9, but a cap of 6 gives 6,
    // at the price of level 6 less that of level 4.
    const long long reached = std::min(cap, now + passed + 1);
    const auto money = doc.value("money", 0LL);
    // A base without a row, such as level 0, counts as price 0. The floor of 0 matters when the
    // deputy stands above the main card's cap: cap 5 with a deputy at 8 reaches 5 from base 8, and
    // the difference would be negative.
    const auto cost = static_cast<long long>(std::max(0.0, price[reached] - (price.count(base) ? price[base] : 0.0)));
    if (money < cost) {
        return errorEnvelope(kRefused, "金币不足");
    }
    // The soul level is written before the deputy is erased, because the erase shifts the array
    // and main may no longer point at the main card.
    doc["money"] = money - cost;
    (*main)["soulLvl"] = reached;
    if (*flag == 1) {
        for (auto& item : items) {
            if (item.value("id", 0LL) == deputyId) {
                item["num"] = item.value("num", 0LL) - 1;
                // The entry is copied into the answer with its lowered count before empty stacks
                // are dropped, so using up the last one reports num 0.
                answer["playerItemDelInfo"] = json::array({item});
            }
        }
        items.erase(std::remove_if(items.begin(), items.end(), [](const json& i) { return i.value("num", 0LL) <= 0; }),
                    items.end());
    } else {
        cards.erase(
            std::remove_if(cards.begin(), cards.end(), [&](const json& c) { return c.value("id", 0LL) == deputyId; }),
            cards.end());
        answer["playerCardDelInfo"] = json::array({deputyId});
    }
    answer["playerHoldCardInfo"] = cards;
    answer["playerMiniInfo"] = {{"money", doc["money"]}};
    return okEnvelope(answer);
}

// The role's cards and items, seeded from the player information on first use (its money is the
// role's own figure).
bool seedGrowth(ServerContext& ctx, const std::optional<Role>& role, json& doc)
{
    // The cards are tried first, and a failure returns before the items are touched.
    if (heldCards(ctx, role, doc) == nullptr) {
        return false;
    }
    heldItems(ctx.fixtures, doc);
    return true;
}

} // namespace

// The callbacks return nothing to editProgress, so the result and the seeding outcome leave
// through captured variables. When seeding fails, answer is still a null value and the error
// envelope is returned in its place.
void registerCardGrowthOperations(HandlerRegistry& handlers)
{
    handlers.onGame("Card", "strengthen", [](const GameRequest& req, ServerContext& ctx) -> json {
        json answer;
        bool seeded = true;
        const auto role = ctx.state.role(req.session.userId);
        ctx.state.editProgress(req.session.userId, [&](json& doc) {
            // A feed spends cards alone, so only the cards are seeded here; the other two handlers
            // go through seedGrowth because they also touch items and money.
            if (heldCards(ctx, role, doc) == nullptr) {
                seeded = false;
                return;
            }
            answer = strengthen(req, ctx.gameTables(), doc["cards"]);
        });
        if (!seeded) {
            return errorEnvelope(101, "the held cards of " + std::string(kSeed) + " cannot be read");
        }
        return answer;
    });
    handlers.onGame("Card", "upShift", [](const GameRequest& req, ServerContext& ctx) -> json {
        json answer;
        bool seeded = true;
        const auto role = ctx.state.role(req.session.userId);
        ctx.state.editProgress(req.session.userId, [&](json& doc) {
            seeded = seedGrowth(ctx, role, doc);
            if (seeded) {
                answer = upShift(req, ctx, doc);
            }
        });
        if (!seeded) {
            return errorEnvelope(101, "the held cards of " + std::string(kSeed) + " cannot be read");
        }
        return answer;
    });
    handlers.onGame("Card", "evolve", [](const GameRequest& req, ServerContext& ctx) -> json {
        json answer;
        bool seeded = true;
        const auto role = ctx.state.role(req.session.userId);
        ctx.state.editProgress(req.session.userId, [&](json& doc) {
            seeded = seedGrowth(ctx, role, doc);
            if (seeded) {
                answer = evolve(req, ctx, doc);
            }
        });
        if (!seeded) {
            return errorEnvelope(101, "the held cards of " + std::string(kSeed) + " cannot be read");
        }
        return answer;
    });
}

} // namespace devserver
