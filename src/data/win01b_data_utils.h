#pragma once
// Small services beside the player store: the saved credentials, the card-description fallback,
// a bounded list-clearing utility and the integrity check of the battle-value protection.

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "data/record.h"
#include "data/repository.h"
#include "host/store/protected_store.h"

namespace data {

struct AccountPsw {
    std::string accountName;
    std::string password; // never logged
};

// The saved account name and password (for channel logins the platform user name and user id);
// empty texts when nothing is saved.
AccountPsw getAccountPsw(const host::store::ProtectedStore& secrets);

// A card row's description: its `desc` when not empty; otherwise the `desc` of its family's base
// row (ID - ID mod 100 + 1) in the Card table; otherwise "".
std::string getCardDesc(const Repository& repository, const Record& card);

// Empties a nested list from its end within a budget of 2048 steps; with `depthLimit` the lists
// at that depth are emptied without looking inside their entries. Debug lines go to `echo`.
void clearTable(nlohmann::json& list, std::optional<int> depthLimit,
                const std::function<void(const std::string&)>& echo);

// The key under which battle values are held, with a check word that must keep matching it.
class ValueProtection {
public:
    explicit ValueProtection(std::uint32_t seed);
    std::uint32_t key() const { return key_; }
    bool intact() const;
    // What a memory editor does: the key changes, the check word does not.
    void overwriteKeyForTest(std::uint32_t key) { key_ = key; }

private:
    static std::uint32_t checkFor(std::uint32_t key);
    std::uint32_t key_;
    std::uint32_t check_;
};

// Raised when the protection has been altered; the run must end.
class ProtectionTampered : public std::runtime_error {
public:
    ProtectionTampered() : std::runtime_error("battle value protection altered") {}
};

// True while the protection is intact; throws ProtectionTampered otherwise.
bool checkIllegal(const ValueProtection& protection);

} // namespace data
