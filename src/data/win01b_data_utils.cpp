/*
 * Reads the saved credentials, finds a card's description, empties nested JSON lists and checks a
 * key against its check word. These services share no state and can be called in any order.
 * Missing credentials or descriptions give empty text, while a key that no longer fits its check
 * word raises an exception.
 */
#include "data/win01b_data_utils.h"

#include <cmath>

#include "data/settings_keys.h"

namespace data {

AccountPsw getAccountPsw(const host::store::ProtectedStore& secrets)
{
    return {readSecret(secrets, kAccountName).value_or(""), readSecret(secrets, kPassword).value_or("")};
}

std::string getCardDesc(const Repository& repository, const Record& card)
{
    if (const auto desc = card.find("desc")) {
        std::string text = textOf(*desc);
        if (!text.empty()) {
            return text;
        }
    }
    const auto id = card.optionalNumber("ID");
    // Without a finite ID there is no base row to compute, as fmod of an infinity or NaN gives
    // NaN.
    if (!id || !std::isfinite(*id)) {
        return "";
    }
    // ID 1234 leads to 1234 - 34 + 1 = 1201, and 1200 leads to 1201 as well.
    const double base = *id - std::fmod(*id, 100.0) + 1.0;
    const Record* row = repository.find("Card", base);
    if (row == nullptr) {
        return "";
    }
    const auto desc = row->find("desc");
    return desc ? textOf(*desc) : "";
}

namespace {

// One object serves the whole recursion, so the step budget and the stop flag are shared by all
// nesting levels.
struct Clearer {
    std::optional<int> depthLimit;
    int budget = 2048;
    int depth = 0;
    bool stopped = false;
    const std::function<void(const std::string&)>& echo;

    void clear(nlohmann::json& list)
    {
        ++depth;
        while (!stopped && !list.empty()) {
            // Going down into a list costs a step just as a removal does. When the budget runs
            // out, `stopped` ends the loops of the outer levels too, and what is left stays in the
            // list.
            if (--budget < 0) {
                echo("error!too much loop!");
                stopped = true;
                break;
            }
            if (depthLimit && depth >= *depthLimit) {
                list.erase(list.size() - 1);
            } else if (list[0].is_array() && !list[0].empty()) {
                // [[1,2],3] takes five steps: one to go down, two to empty the inner list, then
                // one each for 3 and the emptied list.
                clear(list[0]);
            } else {
                list.erase(list.size() - 1);
            }
        }
        --depth;
    }
};

} // namespace

void clearTable(nlohmann::json& list, std::optional<int> depthLimit,
                const std::function<void(const std::string&)>& echo)
{
    if (!list.is_array() || list.empty()) {
        echo("error！clearTable failed!");
        return;
    }
    Clearer c{depthLimit, 2048, 0, false, echo};
    c.clear(list);
    echo("Attention！Clear ended!  " + std::to_string(c.budget));
}

// The check word is computed from key_, which must therefore stay declared before check_.
ValueProtection::ValueProtection(std::uint32_t seed) : key_(seed ^ 0x5A17C3E9u), check_(checkFor(key_)) {}

// The multiplier is odd and the shift and xor steps can be undone, so two different keys never
// give the same check word.
std::uint32_t ValueProtection::checkFor(std::uint32_t key)
{
    // Any mixing that a changed key cannot keep matching without a matching check word.
    std::uint32_t x = key * 2654435761u;
    x ^= x >> 16;
    return x ^ 0xC0DEF00Du;
}

bool ValueProtection::intact() const
{
    return check_ == checkFor(key_);
}

// Never returns false: the outcome is either true or the exception.
bool checkIllegal(const ValueProtection& protection)
{
    if (!protection.intact()) {
        throw ProtectionTampered();
    }
    return true;
}

} // namespace data
