#include "devserver/player_state.h"

#include <algorithm>

#include "devserver/envelope.h"

namespace devserver {

nlohmann::json Role::toRecord() const
{
    return {{"serverId", serverId}, {"userId", userId}, {"nickName", nickName}};
}

PlayerState::PlayerState() : random_(std::random_device{}()) {}

Result<std::vector<Role>, Refusal> PlayerState::loginPlatform(const std::string& name, const std::string& password)
{
    if (name.empty()) {
        return Refusal{codes::kUnknownUser, "empty account name"};
    }
    std::lock_guard lock(mutex_);
    auto it = accounts_.find(name);
    if (it == accounts_.end()) {
        Account a;
        a.name = name;
        a.password = password;
        a.platformUserId = std::to_string(nextPlatformId_++);
        it = accounts_.emplace(name, std::move(a)).first;
        return it->second.roles;
    }
    if (it->second.password != password) {
        return Refusal{codes::kWrongPassword, "wrong password for " + name};
    }
    return it->second.roles;
}

Result<ChannelLogin, Refusal> PlayerState::loginChannel(int pType, const std::string& p1)
{
    if (p1.empty()) {
        return Refusal{codes::kPlatformCheck, "channel login without p1"};
    }
    std::lock_guard lock(mutex_);
    std::string name = "ch" + std::to_string(pType) + "_" + p1;
    auto it = accounts_.find(name);
    if (it == accounts_.end()) {
        Account a;
        a.name = name;
        a.platformUserId = std::to_string(nextPlatformId_++);
        // The client saves userid as the password and sends it with the role login.
        a.password = a.platformUserId;
        it = accounts_.emplace(name, std::move(a)).first;
    }
    ChannelLogin login;
    login.username = it->second.name;
    login.userid = it->second.platformUserId;
    login.accessToken = newKey();
    login.roles = it->second.roles;
    return login;
}

Result<Account*, Refusal> PlayerState::checkedAccount(const std::string& name, const std::string& password)
{
    auto it = accounts_.find(name);
    if (it == accounts_.end()) {
        return Refusal{codes::kUnknownUser, "no account " + name};
    }
    if (it->second.password != password) {
        return Refusal{codes::kWrongPassword, "wrong password for " + name};
    }
    return &it->second;
}

Result<Session, Refusal> PlayerState::loginRole(const std::string& name, const std::string& password, int serverId)
{
    std::lock_guard lock(mutex_);
    auto acc = checkedAccount(name, password);
    if (!acc) {
        return acc.failure();
    }
    Account& a = **acc;
    auto role = std::find_if(a.roles.begin(), a.roles.end(), [&](const Role& r) { return r.serverId == serverId; });
    if (role == a.roles.end()) {
        return Refusal{codes::kUnknownUser, "account " + name + " has no role in area " + std::to_string(serverId)};
    }
    return openSession(a, *role);
}

Result<Session, Refusal> PlayerState::registerRole(const std::string& name, const std::string& password, int serverId)
{
    std::lock_guard lock(mutex_);
    auto acc = checkedAccount(name, password);
    if (!acc) {
        return acc.failure();
    }
    Account& a = **acc;
    auto role = std::find_if(a.roles.begin(), a.roles.end(), [&](const Role& r) { return r.serverId == serverId; });
    if (role == a.roles.end()) {
        Role r;
        r.userId = newUserId();
        r.serverId = serverId;
        r.nickName = a.platformUserId; // no nickname chosen yet
        r.fresh = true;
        r.platformUserId = a.platformUserId;
        a.roles.push_back(r);
        role = a.roles.end() - 1;
    }
    return openSession(a, *role);
}

Session PlayerState::openSession(const Account& account, const Role& role)
{
    // One key per role: a new login replaces the role's earlier key.
    for (auto it = sessions_.begin(); it != sessions_.end();) {
        it = it->second.userId == role.userId ? sessions_.erase(it) : std::next(it);
    }
    Session s;
    s.key = newKey();
    s.account = account.name;
    s.userId = role.userId;
    s.serverId = role.serverId;
    sessions_[s.key] = s;
    return s;
}

std::optional<Session> PlayerState::session(const std::string& key) const
{
    std::lock_guard lock(mutex_);
    auto it = sessions_.find(key);
    if (it == sessions_.end()) {
        return std::nullopt;
    }
    return it->second;
}

std::optional<Account> PlayerState::account(const std::string& name) const
{
    std::lock_guard lock(mutex_);
    auto it = accounts_.find(name);
    if (it == accounts_.end()) {
        return std::nullopt;
    }
    return it->second;
}

Role* PlayerState::findRole(std::int64_t userId)
{
    for (auto& [name, account] : accounts_) {
        for (auto& r : account.roles) {
            if (r.userId == userId) {
                return &r;
            }
        }
    }
    return nullptr;
}

std::optional<Role> PlayerState::role(std::int64_t userId) const
{
    std::lock_guard lock(mutex_);
    for (const auto& [name, account] : accounts_) {
        for (const auto& r : account.roles) {
            if (r.userId == userId) {
                return r;
            }
        }
    }
    return std::nullopt;
}

bool PlayerState::changeRole(std::int64_t userId, const std::function<void(Role&)>& change)
{
    std::lock_guard lock(mutex_);
    Role* found = findRole(userId);
    if (found == nullptr) {
        return false;
    }
    change(*found);
    return true;
}

bool PlayerState::nickNameTaken(const std::string& nickName, std::int64_t exceptUserId) const
{
    std::lock_guard lock(mutex_);
    for (const auto& [name, account] : accounts_) {
        for (const auto& r : account.roles) {
            if (r.userId != exceptUserId && r.nickName == nickName) {
                return true;
            }
        }
    }
    return false;
}

void PlayerState::addAccount(Account account)
{
    std::lock_guard lock(mutex_);
    if (account.platformUserId.empty()) {
        account.platformUserId = std::to_string(nextPlatformId_++);
    }
    for (auto& r : account.roles) {
        if (r.userId == 0) {
            r.userId = nextUserId_++;
        }
        nextUserId_ = std::max(nextUserId_, r.userId + 1);
    }
    std::string name = account.name;
    accounts_[name] = std::move(account);
}

Result<bool> PlayerState::seed(const nlohmann::json& accounts)
{
    if (!accounts.is_array()) {
        return Failure{"accounts: expected a list"};
    }
    std::vector<Account> parsed;
    for (std::size_t i = 0; i < accounts.size(); ++i) {
        const auto& a = accounts[i];
        std::string where = "accounts[" + std::to_string(i) + "]";
        if (!a.is_object() || !a.contains("name") || !a["name"].is_string()) {
            return Failure{where + ": needs a text \"name\""};
        }
        Account acc;
        acc.name = a["name"].get<std::string>();
        if (a.contains("pass")) {
            if (!a["pass"].is_string()) {
                return Failure{where + ".pass: expected text"};
            }
            acc.password = a["pass"].get<std::string>();
        }
        if (a.contains("platformUserId") && a["platformUserId"].is_string()) {
            acc.platformUserId = a["platformUserId"].get<std::string>();
        }
        if (a.contains("roles")) {
            if (!a["roles"].is_array()) {
                return Failure{where + ".roles: expected a list"};
            }
            for (const auto& r : a["roles"]) {
                if (!r.is_object() || !r.contains("serverId") || !r["serverId"].is_number_integer()) {
                    return Failure{where + ".roles: each role needs a numeric \"serverId\""};
                }
                Role role;
                role.serverId = r["serverId"].get<int>();
                if (r.contains("userId") && r["userId"].is_number_integer()) {
                    role.userId = r["userId"].get<std::int64_t>();
                }
                if (r.contains("nickName") && r["nickName"].is_string()) {
                    role.nickName = r["nickName"].get<std::string>();
                }
                acc.roles.push_back(role);
            }
        }
        parsed.push_back(std::move(acc));
    }
    for (auto& acc : parsed) {
        addAccount(std::move(acc));
    }
    return true;
}

void PlayerState::issueKeys(std::vector<std::string> keys)
{
    const std::lock_guard lock(mutex_);
    nextKeys_ = std::move(keys);
}

std::string PlayerState::newKey()
{
    if (!nextKeys_.empty()) {
        std::string key = std::move(nextKeys_.front());
        nextKeys_.erase(nextKeys_.begin());
        return key;
    }
    static constexpr char hex[] = "0123456789abcdef";
    std::string key;
    for (int i = 0; i < 2; ++i) {
        std::uint64_t v = random_();
        for (int j = 0; j < 16; ++j) {
            key += hex[(v >> (j * 4)) & 0xF];
        }
    }
    return key;
}

std::int64_t PlayerState::newUserId()
{
    return nextUserId_++;
}

nlohmann::json PlayerState::progress(std::int64_t userId) const
{
    std::lock_guard lock(mutex_);
    auto it = progress_.find(userId);
    return it == progress_.end() ? nlohmann::json::object() : it->second;
}

void PlayerState::editProgress(std::int64_t userId, const std::function<void(nlohmann::json&)>& edit)
{
    std::lock_guard lock(mutex_);
    auto& doc = progress_[userId];
    if (!doc.is_object()) {
        doc = nlohmann::json::object();
    }
    edit(doc);
}

} // namespace devserver
