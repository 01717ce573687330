/*
 * Brings the store in step with a server reply in two phases: readDelta turns the requested
 * sections into a StoreDelta, then apply writes that delta into Win01bData and the equipment list.
 * A reply that fails to read therefore changes nothing. Within a section the full table goes in
 * first, then additions, then deletions. The update functions run both phases at once and move the
 * delta's parts; readStorePart and applyStorePart split them, so a shared delta can be applied
 * later by copying. A section takes effect only when its step bit is set in both phases.
 */
#include "data/player_store.h"

#include <algorithm>
#include <type_traits>
#include <utility>
#include <vector>

namespace data {

using nlohmann::json;

namespace {

template <class T>
using Letters = std::map<std::string, std::vector<T>>;

} // namespace

// Everything a reply's result holds for the store, read and checked before anything changes.
struct StoreDelta {
    // For every field here, unset means the reply was silent and the store keeps what it has,
    // while a set but empty list is a real value: for a full table it empties the store's copy.
    std::optional<PlayerInfo> playerInfo;
    // Stays JSON because mergePlayerMiniInfo takes JSON, and it is merged into the store's own
    // record only when the delta is applied.
    std::optional<json> playerMiniInfo;

    std::optional<std::vector<HeldCard>> holdCards;
    std::optional<Letters<LineupCard>> fateCards;
    std::optional<std::vector<LineupPlacement>> placements;
    std::optional<std::vector<HeldCard>> addedCards;
    std::optional<std::vector<long long>> deletedCards;

    std::optional<std::vector<HeldItem>> holdItems;
    std::optional<std::vector<HeldItem>> addedItems;
    // Full records, unlike the id lists of the other deletions, because the count decides between
    // shrinking a stack and removing it.
    std::optional<std::vector<HeldItem>> deletedItems;

    std::optional<std::vector<HeldEquip>> holdEquips;
    std::optional<std::vector<HeldEquip>> addedEquips;
    std::optional<std::vector<long long>> deletedEquips;

    std::optional<std::vector<HeldStone>> holdStones;
    std::optional<std::vector<HeldStone>> addedStones;
    std::optional<std::vector<long long>> deletedStones;

    std::optional<Letters<HeldCard>> equipCards;
};

namespace {

using Delta = StoreDelta;

// The field, or nothing when it is absent or null.
const json* field(const json& result, const char* name)
{
    auto it = result.find(name);
    if (it == result.end() || it->is_null()) {
        return nullptr;
    }
    return &*it;
}

// Fills a local list and hands it over only once it is whole, so `out` stays unset after an error.
// An absent or null field is no error and leaves `out` unset too.
template <class Record>
std::optional<std::string> readList(const json& result, const char* name, std::optional<std::vector<Record>>& out)
{
    const json* j = field(result, name);
    if (j == nullptr) {
        return std::nullopt;
    }
    std::vector<Record> list;
    if (auto e = detail::readValue(*j, name, list)) {
        return e;
    }
    out = std::move(list);
    return std::nullopt;
}

// Reads a deletion list. One bad element refuses the whole list, and with it the reply, so no
// deletion is applied halfway.
std::optional<std::string> readIds(const json& result, const char* name, std::optional<std::vector<long long>>& out)
{
    const json* j = field(result, name);
    if (j == nullptr) {
        return std::nullopt;
    }
    std::vector<long long> ids;
    // Tested before the type, so an empty container passes even when it is not an array and gives
    // a set, empty list.
    if (!detail::isEmptyContainer(*j)) {
        if (!j->is_array()) {
            return std::string(name) + ": expected a list of ids, got " + detail::quote(*j);
        }
        for (std::size_t i = 0; i < j->size(); ++i) {
            auto id = detail::wholeNumberOf((*j)[i]);
            if (!id) {
                // The index counts from 0: a bad second element is reported as
                // "playerCardDelInfo[1]: expected an id, got ...".
                return std::string(name) + "[" + std::to_string(i) + "]: expected an id, got " + detail::quote((*j)[i]);
            }
            ids.push_back(*id);
        }
    }
    out = std::move(ids);
    return std::nullopt;
}

// Keeps each letter the reply names, known or not; fiveLineups later picks out those in
// kLineupLetters.
template <class Record>
std::optional<std::string> readLetters(const json& result, const char* name, std::optional<Letters<Record>>& out)
{
    const json* j = field(result, name);
    if (j == nullptr) {
        return std::nullopt;
    }
    Letters<Record> letters;
    if (!detail::isEmptyContainer(*j)) {
        if (!j->is_object()) {
            return std::string(name) + ": expected line-ups by letter, got " + detail::quote(*j);
        }
        for (auto it = j->begin(); it != j->end(); ++it) {
            std::vector<Record> list;
            // A null line-up counts as an empty one, so its letter is still entered in the map.
            if (!it.value().is_null()) {
                if (auto e = detail::readValue(it.value(), std::string(name) + "." + it.key(), list)) {
                    return e;
                }
            }
            letters[it.key()] = std::move(list);
        }
    }
    out = std::move(letters);
    return std::nullopt;
}

std::optional<std::string> readDelta(const json& result, unsigned steps, Delta& d)
{
    std::optional<std::string> e;
    // Runs a reader only while no error is stored, so the first error is the one returned and
    // later fields are not read. `d` may then be partly filled, and callers must drop it.
    auto run = [&](auto&& reader) {
        if (!e) {
            e = reader();
        }
    };
    if (steps & kPlayerStep) {
        run([&]() -> std::optional<std::string> {
            const json* j = field(result, "playerInfo");
            if (j == nullptr) {
                return std::nullopt;
            }
            PlayerInfo info;
            if (auto err = detail::readValue(*j, "playerInfo", info)) {
                return err;
            }
            d.playerInfo = std::move(info);
            return std::nullopt;
        });
        run([&]() -> std::optional<std::string> {
            const json* j = field(result, "playerMiniInfo");
            if (j == nullptr || detail::isEmptyContainer(*j)) {
                return std::nullopt;
            }
            // The merge is tried on a blank record first, so an error comes out here, before the
            // store is touched, and applyPlayer can ignore the result of the real merge.
            PlayerInfo scratch;
            if (auto err = mergePlayerMiniInfo(scratch, *j)) {
                return err;
            }
            d.playerMiniInfo = *j;
            return std::nullopt;
        });
    }
    if (steps & kCardStep) {
        run([&] { return readList(result, "playerHoldCardInfo", d.holdCards); });
        run([&] { return readLetters(result, "playerHoldFateCardInfo", d.fateCards); });
        run([&] { return readList(result, "playerHoldCardHsingInfo", d.placements); });
        run([&] { return readList(result, "playerCardAddInfo", d.addedCards); });
        run([&] { return readIds(result, "playerCardDelInfo", d.deletedCards); });
    }
    if (steps & kItemStep) {
        run([&] { return readList(result, "playerHoldItemInfo", d.holdItems); });
        run([&] { return readList(result, "playerItemAddInfo", d.addedItems); });
        run([&] { return readList(result, "playerItemDelInfo", d.deletedItems); });
    }
    if (steps & kEquipStep) {
        run([&] { return readList(result, "playerHoldEquipInfo", d.holdEquips); });
        run([&] { return readList(result, "playerEquipAddInfo", d.addedEquips); });
        run([&] { return readIds(result, "playerEquipDelInfo", d.deletedEquips); });
    }
    if (steps & kStoneStep) {
        run([&] { return readList(result, "playerHoldStoneInfo", d.holdStones); });
        run([&] { return readList(result, "playerStoneAddInfo", d.addedStones); });
        run([&] { return readIds(result, "playerStoneDelInfo", d.deletedStones); });
    }
    if (steps & kEquipCardStep) {
        run([&] { return readLetters(result, "playerHoldEquipCardInfo", d.equipCards); });
    }
    return e;
}

// A part of the delta: moved out of one the merge owns, copied out of a shared one.
template <class D, class T>
decltype(auto) part(T& value)
{
    // D is the delta type the caller deduced. For a const delta the result is a const reference,
    // so the assignment it feeds makes a copy; otherwise it is an rvalue, and the part must not be
    // read again afterwards.
    if constexpr (std::is_const_v<std::remove_reference_t<D>>) {
        return static_cast<const T&>(value);
    } else {
        return std::move(value);
    }
}

template <class D>
void applyPlayer(Win01bData& s, D&& d)
{
    if (d.playerInfo) {
        s.playerInfo = part<D>(*d.playerInfo);
    }
    // Runs after the full record is in place, so when a reply carries both, the mini fields land
    // on the new record. With no player record in the store the mini info is dropped.
    if (d.playerMiniInfo && s.playerInfo) {
        // Checked while reading: it cannot fail here.
        (void)mergePlayerMiniInfo(*s.playerInfo, *d.playerMiniInfo);
    }
}

template <class Record>
std::map<long long, Record> byId(std::vector<Record> list)
{
    std::map<long long, Record> out;
    for (auto& r : list) {
        // The id is copied out before the record is moved. With two records of one id, the later
        // one stays.
        const long long id = r.id;
        out.insert_or_assign(id, std::move(r));
    }
    return out;
}

// `target` made what byId(list) gives, in the nodes it had: a reply replaces the whole table, most
// often with as many records as before, in the order of their ids.
template <class Record, class Keep>
void replaceById(std::map<long long, Record>& target, std::vector<Record> list, Keep keep)
{
    // The old nodes are set aside as a stock of allocations; their ids and values no longer
    // matter. Those left over are freed when `old` goes out of scope.
    std::map<long long, Record> old = std::move(target);
    target.clear();
    for (auto& r : list) {
        // Runs before the id is looked up, so a refused entry does not displace an earlier one
        // with the same id: for items, id 5 with num 2 followed by id 5 with num 0 keeps the 2.
        if (!keep(r)) {
            continue;
        }
        const long long id = r.id;
        auto at = target.end();
        // Rising ids skip the search and go in at the end. With ids 3, 7, 5, the first two are
        // appended; 5 is below the largest key 7, so lower_bound finds 7 and 5 goes in before it.
        if (!target.empty() && id <= target.rbegin()->first) {
            at = target.lower_bound(id);
            // `at` can be dereferenced without an end test, because id is not above the largest
            // key and lower_bound must find an entry.
            if (at->first == id) {
                at->second = std::move(r); // a later entry with the same id wins
                continue;
            }
        }
        // The new table has outgrown the old one, so from here on new nodes are allocated.
        if (old.empty()) {
            target.emplace_hint(at, id, std::move(r));
            continue;
        }
        // A map key can be changed only while its node is outside the map, hence extract, rewrite
        // and insert. Taking the first node is enough, since both key and value are overwritten.
        auto node = old.extract(old.begin());
        node.key() = id;
        node.mapped() = std::move(r);
        target.insert(at, std::move(node));
    }
}

template <class Record>
void replaceById(std::map<long long, Record>& target, std::vector<Record> list)
{
    replaceById(target, std::move(list), [](const Record&) { return true; });
}

template <class Record>
std::map<std::string, std::map<long long, Record>> fiveLineups(Letters<Record> letters)
{
    std::map<std::string, std::map<long long, Record>> out;
    for (const char* letter : kLineupLetters) {
        // Indexing creates the entry, so each letter of kLineupLetters is in the result, with an
        // empty map when the reply left it out. Other letters are not carried over.
        auto& m = out[letter];
        if (auto it = letters.find(letter); it != letters.end()) {
            m = byId(std::move(it->second));
        }
    }
    return out;
}

template <class D>
void applyCards(Win01bData& s, D&& d)
{
    if (d.holdCards) {
        // The count is read before the next line, which may move the list away.
        s.cardsize = static_cast<long long>(d.holdCards->size());
        replaceById(s.playerHoldCardInfo, part<D>(*d.holdCards));
    }
    if (d.fateCards) {
        // This must come before the assignment below: here the lists are copied, there they may be
        // moved out. The first table is keyed by card id for the known letters; the second keeps
        // the reply's own lists, order and letters.
        s.playerHoldFateCardInfo = fiveLineups(*d.fateCards);
        s.TempplayerHoldFateCardInfo = part<D>(*d.fateCards);
    }
    if (d.placements) {
        s.playerHoldCardHsingInfo = part<D>(*d.placements);
    }
    if (d.addedCards) {
        for (auto& card : *d.addedCards) {
            const long long id = card.id;
            auto [it, added] = s.playerHoldCardInfo.insert_or_assign(id, part<D>(card));
            (void)it;
            // Only a new id raises the count; a card already held is overwritten, so sending it
            // again does not count it twice.
            if (added) {
                ++s.cardsize;
            }
        }
    }
    if (d.deletedCards) {
        for (long long id : *d.deletedCards) {
            // An id that is not held is skipped, and the count drops only for a card really
            // removed.
            if (s.playerHoldCardInfo.erase(id) != 0) {
                --s.cardsize;
            }
        }
    }
}

template <class D>
void applyItems(Win01bData& s, D&& d)
{
    if (d.holdItems) {
        s.itemsize = static_cast<long long>(d.holdItems->size());
        // Only the stacks above 0 are held (as copyTable keeps them).
        replaceById(s.playerHoldItemInfo, part<D>(*d.holdItems), [](const HeldItem& item) { return item.num > 0; });
    }
    if (d.addedItems) {
        for (auto& item : *d.addedItems) {
            const long long id = item.id;
            auto [it, added] = s.playerHoldItemInfo.insert_or_assign(id, part<D>(item));
            (void)it;
            if (added) {
                ++s.itemsize;
            }
        }
    }
    if (d.deletedItems) {
        for (auto& item : *d.deletedItems) {
            auto it = s.playerHoldItemInfo.find(item.id);
            if (it == s.playerHoldItemInfo.end()) {
                continue;
            }
            // `num` is what is left, not what was taken: with 10 held, an entry with num 3 leaves
            // a stack of 3, not 7. At 0 or below the stack goes and the count drops by one.
            if (item.num > 0) {
                it->second = part<D>(item); // the stack shrank
            } else {
                s.playerHoldItemInfo.erase(it);
                --s.itemsize;
            }
        }
    }
}

// Equipment is held as a vector in the reply's order, so entries are found by a linear search on
// id. A known piece is replaced where it stands, a new one goes to the end, and an erase keeps the
// order of the rest.
template <class D>
void applyEquips(std::vector<HeldEquip>& equips, D&& d)
{
    if (d.holdEquips) {
        equips = part<D>(*d.holdEquips);
    }
    if (d.addedEquips) {
        for (auto& piece : *d.addedEquips) {
            auto it = std::find_if(equips.begin(), equips.end(), [&](const HeldEquip& e) { return e.id == piece.id; });
            if (it != equips.end()) {
                *it = part<D>(piece);
            } else {
                equips.push_back(part<D>(piece));
            }
        }
    }
    if (d.deletedEquips) {
        for (long long id : *d.deletedEquips) {
            auto it = std::find_if(equips.begin(), equips.end(), [&](const HeldEquip& e) { return e.id == id; });
            if (it != equips.end()) {
                equips.erase(it);
            }
        }
    }
}

// Works as the cards do, but keeps no separate count, so the results of the insert and the erase
// are not needed.
template <class D>
void applyStones(Win01bData& s, D&& d)
{
    if (d.holdStones) {
        replaceById(s.playerHoldStoneInfo, part<D>(*d.holdStones));
    }
    if (d.addedStones) {
        for (auto& stone : *d.addedStones) {
            const long long id = stone.id;
            s.playerHoldStoneInfo.insert_or_assign(id, part<D>(stone));
        }
    }
    if (d.deletedStones) {
        for (long long id : *d.deletedStones) {
            s.playerHoldStoneInfo.erase(id);
        }
    }
}

template <class D>
void applyEquipCards(Win01bData& s, D&& d)
{
    if (d.equipCards) {
        // The lists are used once here, so they can be handed over directly, unlike the fate
        // cards, which feed two tables.
        s.playerHoldEquipCardInfo = fiveLineups(part<D>(*d.equipCards));
    }
}

// `d` is a delta the merge owns (its parts are moved into the store) or a shared one (copied).
template <class D>
void apply(Win01bData& s, EquipsDataInDb& equips, D&& d, unsigned steps)
{
    // `d` has a name and so is passed on as an lvalue even when it came in as an rvalue. The
    // helpers see Delta& or const Delta&, and `part` chooses between move and copy by the const
    // alone.
    if (steps & kPlayerStep) {
        applyPlayer(s, d);
    }
    if (steps & kCardStep) {
        applyCards(s, d);
    }
    if (steps & kItemStep) {
        applyItems(s, d);
    }
    if (steps & kEquipStep) {
        applyEquips(equips.list, d);
    }
    if (steps & kStoneStep) {
        applyStones(s, d);
    }
    if (steps & kEquipCardStep) {
        applyEquipCards(s, d);
    }
}

// Returns the error text, or nothing on success. The delta is local, so a failed read discards it
// before the store has been written.
std::optional<std::string> update(Win01bData& s, EquipsDataInDb& equips, const json& result, unsigned steps)
{
    // A result that is no object, such as null or a list, holds nothing for the store and counts
    // as success.
    if (!result.is_object()) {
        return std::nullopt;
    }
    Delta d;
    if (auto e = readDelta(result, steps, d)) {
        return e;
    }
    apply(s, equips, std::move(d), steps);
    return std::nullopt;
}

} // namespace

namespace detail {

// The first phase alone, for callers that must know a reply is readable before they act on it. A
// result that is no object gives a delta with nothing set, and applying that changes nothing.
Result<std::shared_ptr<const StoreDelta>> readStorePart(const json& result, unsigned steps)
{
    auto delta = std::make_shared<StoreDelta>();
    if (result.is_object()) {
        if (auto e = readDelta(result, steps, *delta)) {
            return fail(*e);
        }
    }
    return std::shared_ptr<const StoreDelta>(std::move(delta));
}

// The second phase. The delta is const, so its parts are copied and it can be applied again. A
// step that was not read finds its fields unset and does nothing.
void applyStorePart(Win01bData& store, EquipsDataInDb& equips, const StoreDelta& delta, unsigned steps)
{
    apply(store, equips, delta, steps);
}

} // namespace detail

// Takes all sections in one go: an error in any of them, even the last one read, keeps the others
// from being applied as well.
std::optional<std::string> updateDataCache(Win01bData& store, EquipsDataInDb& equips, const json& result)
{
    return update(store, equips, result, kAllSteps);
}

// Fields of other sections are not even read here, so a malformed card list in the same reply
// causes no error.
std::optional<std::string> updatePlayerCache(Win01bData& store, EquipsDataInDb& equips, const json& result)
{
    return update(store, equips, result, kPlayerStep);
}

std::optional<std::string> updateCardCache(Win01bData& store, EquipsDataInDb& equips, const json& result)
{
    return update(store, equips, result, kCardStep);
}

std::optional<std::string> updateItemCache(Win01bData& store, EquipsDataInDb& equips, const json& result)
{
    return update(store, equips, result, kItemStep);
}

// Writes to `equips` alone; `store` is passed through to `update` but not changed by this step.
std::optional<std::string> updateEquipCache(Win01bData& store, EquipsDataInDb& equips, const json& result)
{
    return update(store, equips, result, kEquipStep);
}

std::optional<std::string> updateStoneCache(Win01bData& store, EquipsDataInDb& equips, const json& result)
{
    return update(store, equips, result, kStoneStep);
}

std::optional<std::string> updateEquipCardInfo(Win01bData& store, EquipsDataInDb& equips, const json& result)
{
    return update(store, equips, result, kEquipCardStep);
}

} // namespace data
