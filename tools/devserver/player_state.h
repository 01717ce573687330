#pragma once
// The little the dev servers remember between requests: accounts, their roles per area and the
// login keys handed out at role login. Shared by the platform, game and team servers; every
// operation locks, so any server thread may call it.
//
// In memory unless keepIn() names a database (role_db.h): then every change is written there at
// once, inside the transaction of the request that makes it, and a restart on the same database
// finds the players where they left. Its tables hold, each as a JSON document:
//   accounts   name, platform id, the password as a salted hash
//   roles      the role, its account's name and its game progress
//   sessions   the open sessions, each login key as a hash only

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/result.h"
#include "devserver/role_db.h"

namespace devserver {

struct Role {
    std::int64_t userId = 0;
    int serverId = 0; // the area id
    std::string nickName;
    // A role made by a role registration plays the new player's road: its tutorial step, the
    // starter card it chose (0: none yet) and its account's platform id. Seeded roles answer
    // from the fixtures.
    bool fresh = false;
    int guideStep = 0;
    std::int64_t cardCode = 0;
    std::string platformUserId;
    // A seeded role's level (0: the fixture's): the accounts for the team mode play above its gate.
    int level = 0;
    // Item stacks {itemCode, num} a seeded role holds beyond the player fixture's (the tour's pack).
    nlohmann::json items = nlohmann::json::array();

    // The role record of a platform login reply.
    nlohmann::json toRecord() const;
};

struct Account {
    std::string name;
    std::string password; // empty for an account read back until its password is given again
    std::string platformUserId;
    std::vector<Role> roles;
    std::string passwordHash; // as kept on disk (crypto_pwhash_str); made when first written
};

struct Session {
    std::string key; // the login key (`playerKey` on the client)
    std::string account;
    std::int64_t userId = 0;
    int serverId = 0;
};

// What a channel login hands back in the reply's `platform`.
struct ChannelLogin {
    std::string username;
    std::string userid;
    std::string accessToken;
    std::vector<Role> roles;
};

class PlayerState {
public:
    PlayerState();

    // Own account: an unknown name is created with the given password (the quick registration
    // sends the same operation as a login). A known name with another password is refused.
    Result<std::vector<Role>, Refusal> loginPlatform(const std::string& name, const std::string& password);
    // Channel login: p1 names the channel's user; the account is created on first sight.
    Result<ChannelLogin, Refusal> loginChannel(int pType, const std::string& p1);

    // Role login for an area where the account has a role: a fresh login key.
    Result<Session, Refusal> loginRole(const std::string& name, const std::string& password, int serverId);
    // Role registration: creates the role when the area has none yet, then as loginRole.
    Result<Session, Refusal> registerRole(const std::string& name, const std::string& password, int serverId);

    std::optional<Session> session(const std::string& key) const;
    // The keys the next logins hand out, in order, before random ones again (a test
    // that must know the key, e.g. to look for it where it must not be).
    void issueKeys(std::vector<std::string> keys);
    std::optional<Account> account(const std::string& name) const;
    // A role by its user id, and a change to it under the lock; false when there is no such role.
    std::optional<Role> role(std::int64_t userId) const;
    bool changeRole(std::int64_t userId, const std::function<void(Role&)>& change);
    // True when another role already carries the nickname.
    bool nickNameTaken(const std::string& nickName, std::int64_t exceptUserId) const;

    // Accounts given up front: [{"name", "pass", "roles": [{"serverId", "userId", "nickName"}]}].
    Result<bool> seed(const nlohmann::json& accounts);
    void addAccount(Account account);

    // A role's game progress (missions and their "fightKey", stamina, gold...), one document per
    // user id, empty until a handler writes it. `edit` runs under the lock and may change it.
    nlohmann::json progress(std::int64_t userId) const;
    void editProgress(std::int64_t userId, const std::function<void(nlohmann::json&)>& edit);
    // What every role's document is given before it is read or edited (the fields it lacks, from
    // the role); it runs under the lock and must not call back into the state.
    using ProgressSeed = std::function<void(const Role&, nlohmann::json&)>;
    void seedProgressWith(ProgressSeed seed);

    // Reads the players kept in `db` (over the seeded ones of the same name) and keeps every
    // change there from now on. With `earlierFolder` (for a database that is still empty) the
    // players come from the files an earlier version kept there instead (accounts/, roles/,
    // sessions.json) and go into the database. Fails, changing nothing, on a document that does
    // not read.
    Result<bool> keepIn(RoleDb& db, const std::filesystem::path& earlierFolder = {});

private:
    // What a change holds while it runs: the database's transaction, then the state's lock.
    struct Writing {
        RoleDb::Transaction transaction;
        std::unique_lock<std::mutex> lock;
    };
    Writing write() const;
    Role* findRole(std::int64_t userId);
    const Role* findRole(std::int64_t userId) const;
    Result<Account*, Refusal> checkedAccount(const std::string& name, const std::string& password);
    Session openSession(const Account& account, const Role& role);
    std::string newKey();
    std::int64_t newUserId();
    bool passwordMatches(Account& account, const std::string& password) const;
    // Writes to the database (nothing without one); a write that fails is logged.
    void keepAccount(Account& account);
    void keepRole(std::int64_t userId);
    void keepSessions();

    mutable std::mutex mutex_;
    std::map<std::string, Account> accounts_;
    std::map<std::string, Session> sessions_;     // by key
    std::map<std::string, Session> keptSessions_; // read back, by the hash of their key
    RoleDb* db_ = nullptr;                        // none: in memory only
    std::map<std::int64_t, nlohmann::json> progress_;
    ProgressSeed progressSeed_;
    std::mt19937_64 random_;
    std::vector<std::string> nextKeys_;
    std::int64_t nextUserId_ = 10001;
    std::int64_t nextPlatformId_ = 50001;
};

} // namespace devserver
