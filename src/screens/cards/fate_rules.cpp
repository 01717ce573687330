/*
 * Works out the fate screen's figures from the game tables and the player's store, without
 * touching a node. Partner codes read from the tables decide whether a fate place is active, and
 * an active place turns the matching line-up records into a bonus, an effect text and a share of
 * the power. Separate arithmetic turns open slots and player levels into grid rows, cells and
 * line-up positions. No result is kept between calls, so a caller has to pass codes and records of
 * the same line-up letter. The request structs at the end turn their fields into server calls.
 */
#include "screens/cards/fate_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/card_view.h"
#include "screens/cards/card_detail_rules.h"
#include "ui/small_services.h"

namespace cards {

namespace {

// The order matters: a letter's index plus 1 is its page, so "a" is page 1 and "e" is page 5.
constexpr std::string_view kLetters = "abcde";
constexpr const char* kFateColumns[kFatePlaces] = {"fateACode", "fateBCode", "fateCCode", "fateDCode", "fateECode"};

bool sameFamily(long long a, long long b)
{
    return data::cardFamily(a) == data::cardFamily(b);
}

bool familyIn(long long code, const std::vector<long long>& codes)
{
    return std::any_of(codes.begin(), codes.end(), [&](long long c) { return sameFamily(c, code); });
}

// The fraction is cut off toward zero; the bonuses passed in are already floored and above 0, so
// nothing changes for them.
std::string whole(double v)
{
    return std::to_string(static_cast<long long>(v));
}

// The partner codes of every fate place of a card row, joined in place order.
std::vector<long long> placesPartners(const data::Repository& repository, const data::Record* cardRow)
{
    std::vector<long long> out;
    if (cardRow == nullptr) {
        return out;
    }
    for (const char* column : kFateColumns) {
        // A missing column and a stored 0 both read as "no fate here" and skip the lookup.
        const double code = cardRow->numberOr(column, 0);
        const data::Record* fate = code != 0 ? repository.find("Fate", code) : nullptr;
        const double extend = fate != nullptr ? fate->numberOr("extendCode", 0) : 0;
        if (extend == 0) {
            continue;
        }
        // Codes shared by two fates stay in the list twice, which the partners view relies on to
        // list them per fate.
        const auto partners = partnerCodes(repository, static_cast<long long>(extend));
        out.insert(out.end(), partners.begin(), partners.end());
    }
    return out;
}

} // namespace

std::optional<std::string> lineupLetter(std::string_view text)
{
    // The search looks at the first character alone, so the length check is what turns away "ab"
    // or an empty text.
    if (text.size() == 1 && kLetters.find(text[0]) != std::string_view::npos) {
        return std::string(text);
    }
    return std::nullopt;
}

int lineupPage(const std::string& letter)
{
    // An unknown letter falls back to the first page: "c" gives 3, "x" gives 1.
    const auto at = letter.size() == 1 ? kLetters.find(letter[0]) : std::string_view::npos;
    return at == std::string_view::npos ? 1 : static_cast<int>(at) + 1;
}

std::string letterOfPage(int page)
{
    // The clamp keeps the index inside the five letters: page 0 gives "a", page 9 gives "e".
    return std::string(1, kLetters[static_cast<std::size_t>(std::clamp(page, 1, 5) - 1)]);
}

std::vector<long long> partnerCodes(const data::Repository& repository, long long extendCode)
{
    std::vector<long long> out;
    const data::Table* table = repository.table("Fate_extend");
    if (table == nullptr) {
        return out;
    }
    for (const data::Record* row : table->walkFromOne()) {
        const double code = row->numberOr("code", 0);
        // Stopping here needs the rows' codes to rise with their IDs; a row of the wanted group
        // placed after a higher group would not be read.
        if (code > static_cast<double>(extendCode)) {
            break;
        }
        if (code != static_cast<double>(extendCode)) {
            continue;
        }
        if (const auto list = row->text("cardList")) {
            if (auto partner = firstPartner(*list)) {
                out.push_back(std::stoll(*partner));
            }
        }
    }
    return out;
}

std::vector<long long> LineupCards::codes() const
{
    std::vector<long long> out;
    // The map is sorted by position, so the codes of the fighting cards come before those of the
    // slots.
    for (const auto& [position, card] : byPosition) {
        out.push_back(card.cardCode);
    }
    return out;
}

LineupCards lineupCards(const data::Win01bData& store, const std::string& letter)
{
    LineupCards out;
    for (const auto& p : store.playerHoldCardHsingInfo) {
        if (p.rank != letter) {
            continue;
        }
        // A placement whose card is not among the held cards is skipped and leaves its position
        // empty. If two placements name one position, the later one wins.
        if (auto it = store.playerHoldCardInfo.find(p.hid); it != store.playerHoldCardInfo.end()) {
            out.byPosition[p.position] = it->second;
        }
    }
    return out;
}

FatePlace fatePlace(const data::Repository& repository, double fateCode, const std::vector<long long>& lineupCodes,
                    const std::map<long long, data::HeldCard>& lineupRecords, const BonusWords& words)
{
    FatePlace place;
    const data::Record* fate = fateCode != 0 ? repository.find("Fate", fateCode) : nullptr;
    // The literal "desc" is also the fallback, so a row without the text is hidden just like one
    // that carries the placeholder.
    if (fate == nullptr || fate->textOr("desc", "desc") == "desc") {
        return place;
    }
    place.shown = true;
    place.name = fate->textOr("desc", "");
    const double extend = fate->numberOr("extendCode", 0);
    const auto partners =
        extend != 0 ? partnerCodes(repository, static_cast<long long>(extend)) : std::vector<long long>{};
    // With no extend code the list is empty and `all_of` is true, so such a fate needs no partner
    // in the line-up.
    place.active =
        std::all_of(partners.begin(), partners.end(), [&](long long code) { return familyIn(code, lineupCodes); });
    // An inactive place shows its first description and leaves the bonus at zero.
    if (!place.active) {
        place.effect = fate->textOr("SkillDesc", "");
        return place;
    }
    double attack = 0;
    double speed = 0;
    double hp = 0;
    for (long long code : partners) {
        for (const auto& [id, record] : lineupRecords) {
            if (sameFamily(record.cardCode, code)) {
                attack += record.attack;
                speed += record.speed;
                hp += record.hp;
            }
        }
    }
    // `baseHp` may come as numeric text: the table reader gives numbers either way.
    place.bonus.attack = std::floor(fate->numberOr("baseAttack", 0) + attack * fate->numberOr("perAttack", 0) / 10000);
    // The `per` values count in ten-thousandths of the summed figure. With base 1, a speed sum of
    // 30 and 500 per, the bonus is 1 + 30 * 500 / 10000 = 2.5. Speed keeps its fraction, while
    // attack and hp are floored.
    place.bonus.speed = fate->numberOr("baseSpeed", 0) + speed * fate->numberOr("perSpeed", 0) / 10000;
    place.bonus.hp = std::floor(fate->numberOr("baseHp", 0) + hp * fate->numberOr("perHp", 0) / 10000);
    place.effect = fate->textOr("SkillDesc2", "");
    // A bonus of 0 adds neither its word nor a number to the text.
    if (place.bonus.attack > 0) {
        place.effect += words.attack + whole(place.bonus.attack);
    }
    if (place.bonus.speed > 0) {
        place.effect += words.speed + shortestNumber(place.bonus.speed);
    }
    if (place.bonus.hp > 0) {
        place.effect += words.hp + whole(place.bonus.hp);
    }
    return place;
}

std::vector<FatePlace> fatePlaces(const data::Repository& repository, const data::Record* cardRow,
                                  const std::vector<long long>& lineupCodes,
                                  const std::map<long long, data::HeldCard>& lineupRecords, const BonusWords& words)
{
    std::vector<FatePlace> out;
    for (const char* column : kFateColumns) {
        // A null row makes every code 0, so the result still has five places, all hidden, and
        // callers may index 0 to 4 without a check.
        const double code = cardRow != nullptr ? cardRow->numberOr(column, 0) : 0;
        out.push_back(fatePlace(repository, code, lineupCodes, lineupRecords, words));
    }
    return out;
}

long long fatePower(const std::vector<FatePlace>& places)
{
    long long sum = 0;
    for (const auto& p : places) {
        if (p.shown && p.active) {
            sum += ui::calBallet(p.bonus.hp, p.bonus.attack, p.bonus.speed);
        }
    }
    return sum;
}

std::string shortestNumber(double value)
{
    char text[48];
    // `%g` drops trailing zeros and hides small binary errors: 0.1 + 0.2 prints as 0.3.
    std::snprintf(text, sizeof text, "%.14g", value);
    return text;
}

std::map<long long, long long> levelMap(const data::Repository& repository, long long playerFateLimit)
{
    std::map<long long, long long> out;
    for (const data::Record* row : repository.walkFromOne("Player")) {
        const auto limit = static_cast<long long>(row->numberOr("fateLimit", 0));
        // The first row met for a limit is kept. Rows come from ID 1 up, so that is the lowest
        // level.
        if (limit > playerFateLimit && out.count(limit) == 0) {
            out[limit] = static_cast<long long>(row->numberOr("ID", 0));
        }
    }
    return out;
}

long long slotCount(long long fateGridNum, const std::map<long long, long long>& levels)
{
    // The map is sorted, so its last key is the highest limit: 6 open slots and keys 3 and 4 give
    // 10.
    return fateGridNum + (levels.empty() ? 0 : levels.rbegin()->first);
}

long long gridRows(long long count)
{
    // A full last row gets an empty one after it: 5 slots give 2 rows and 10 give 3, but 7 give (7
    // + 4) / 5 = 2. A negative count is treated as 0 and gives 1.
    if (count <= 0 || count % kGridColumns == 0) {
        return std::max<long long>(0, count) / kGridColumns + 1;
    }
    return (count + kGridColumns - 1) / kGridColumns;
}

long long pagesShown(long long rows)
{
    return std::min<long long>(rows, kGridPagesShown);
}

long long slotPosition(long long row, long long column)
{
    // Positions 1 to 4 belong to the fighting cards, so row 1, column 1 is position 5 and row 2,
    // column 3 is position 12.
    return (row - 1) * kGridColumns + column + 4;
}

long long rowAfterPurchase(long long fateGridNum)
{
    return std::max<long long>(0, fateGridNum / kGridColumns - 1);
}

GridCell emptyCell(const data::Repository& repository, long long n, long long fateGridNum, long long playerFateLimit,
                   const std::map<long long, long long>& levels, long long vipLevel)
{
    GridCell cell;
    if (n <= fateGridNum) {
        return cell;
    }
    // The map's keys are fate limits, not slot numbers, so the bought slots have to be taken out.
    // With a limit of 3 and 5 open slots, cell 6 becomes 6 - 5 + 3 = 4, the first limit above the
    // player's.
    const long long k = n - fateGridNum + playerFateLimit;
    if (auto it = levels.find(k); it != levels.end()) {
        cell.kind = CellKind::kByLevel;
        cell.level = it->second;
        return cell;
    }
    cell.kind = CellKind::kForSale;
    const data::Record* row = repository.find("Player_Fate", static_cast<double>(n - 4));
    if (row == nullptr) {
        cell.saleRowMissing = true;
        return cell;
    }
    const auto needed = static_cast<long long>(row->numberOr("vipLvlLimit", 0));
    // Set just when the player's VIP level is too low; otherwise the cell reads as for sale
    // without a condition.
    if (needed > vipLevel) {
        cell.vipNeeded = needed;
    }
    return cell;
}

std::vector<data::HeldCard> fateCandidates(const data::Repository& repository, const data::Win01bData& store,
                                           const LineupCards& lineup)
{
    std::vector<long long> partners;
    for (const auto& [position, card] : lineup.byPosition) {
        if (position < 1 || position > 4) {
            continue;
        }
        const auto codes = placesPartners(repository, repository.find("Card", static_cast<double>(card.cardCode)));
        partners.insert(partners.end(), codes.begin(), codes.end());
    }
    std::vector<data::HeldCard> out;
    if (partners.empty()) {
        return out;
    }
    for (const auto& entry : store.playerHoldCardInfo) {
        const data::HeldCard& card = entry.second;
        const bool named = familyIn(card.cardCode, partners);
        // Compared by card id, not by family, so a second copy of a card that stands in the
        // line-up can still be picked.
        const bool inLineup = std::any_of(lineup.byPosition.begin(), lineup.byPosition.end(),
                                          [&](const auto& p) { return p.second.id == card.id; });
        const bool listed =
            std::any_of(out.begin(), out.end(), [&](const data::HeldCard& c) { return c.id == card.id; });
        if (named && !inLineup && !listed) {
            out.push_back(card);
        }
    }
    return out;
}

std::vector<PartnerRow> partnerRows(const data::Repository& repository, const data::Record* cardRow,
                                    const std::vector<long long>& lineupCodes)
{
    std::vector<PartnerRow> present;
    std::vector<PartnerRow> missing;
    for (long long code : placesPartners(repository, cardRow)) {
        if (repository.find("Card", static_cast<double>(code)) == nullptr) {
            continue;
        }
        // The first line-up card of the family in position order is taken, so a fighting card
        // comes before one in a slot.
        const auto own =
            std::find_if(lineupCodes.begin(), lineupCodes.end(), [&](long long c) { return sameFamily(c, code); });
        if (own != lineupCodes.end()) {
            present.push_back({*own, true});
        } else {
            missing.push_back({code, false});
        }
    }
    present.insert(present.end(), missing.begin(), missing.end());
    return present;
}

app::GameCall PutFateCard::call() const
{
    // Both directions go out under one request code and share a reply handler; the method name
    // tells them apart.
    return app::GameCall::of(
        "Card", remove ? "unFate" : "fate",
        app::Params().number("position", position).number("viceCardId", viceCardId).text("rank", rank));
}

app::GameCall AskFatePurchase::call() const
{
    return app::GameCall::of("Player", "buyFateInfo");
}

app::GameCall BuyFateSlot::call() const
{
    return app::GameCall::of("Player", "buyFate", app::Params().number("configId", configId));
}

} // namespace cards
