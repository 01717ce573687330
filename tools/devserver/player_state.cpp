/*
 * Keeps accounts, roles, login sessions and game progress in maps behind one mutex, and mirrors
 * changes into a database once keepIn() has attached one. The public operations take the lock,
 * while the private helpers (findRole, checkedAccount, openSession, newKey, the keep functions)
 * take none and count on their caller holding it. A role login checks the account, picks the role
 * of the area and opens a session; session() later turns the key back into the user id by which
 * changeRole() and editProgress() work. Seeding belongs before keepIn(), because addAccount()
 * replaces an account of the same name outright and writes nothing to the database.
 */
#include "devserver/player_state.h"

#include <algorithm>
#include <utility>

#include <spdlog/spdlog.h>

#include "devserver/envelope.h"
#include "devserver/frame.h"
#include "devserver/kept_files.h"
#include "host/util/number_text.h"

namespace devserver {

nlohmann::json Role::toRecord() const
{
    // Each inner pair starts with a string, so nlohmann::json builds an object here and not a list
    // of lists.
    return {{"serverId", serverId}, {"userId", userId}, {"nickName", nickName}};
}

PlayerState::PlayerState() : random_(std::random_device{}()) {}

// Without a database the transaction is an empty one and only the lock counts. The braces evaluate
// left to right, which fixes the order of taking; the members are destroyed in reverse, so the
// lock is released before the transaction ends. The caller must hold the result in a named
// variable until its last keep call.
PlayerState::Writing PlayerState::write() const
{
    // The database's transaction first, then the state's lock: every writer takes them in this
    // order, so a request that holds its transaction and edits a role cannot wait on a writer that
    // holds the lock and waits for the database.
    return Writing{db_ != nullptr ? db_->transaction() : RoleDb::Transaction(), std::unique_lock(mutex_)};
}

// Login and registration in one: an unknown name takes the given password as its own and gets an
// empty role list back. The account goes to the database at once, before it has any role.
Result<std::vector<Role>, Refusal> PlayerState::loginPlatform(const std::string& name, const std::string& password)
{
    if (name.empty()) {
        return Refusal{codes::kUnknownUser, "empty account name"};
    }
    const auto writing = write();
    auto it = accounts_.find(name);
    if (it == accounts_.end()) {
        Account a;
        a.name = name;
        a.password = password;
        // The counter moves only when an account is really made, so a refused login uses up no
        // number.
        a.platformUserId = std::to_string(nextPlatformId_++);
        it = accounts_.emplace(name, std::move(a)).first;
        keepAccount(it->second);
        return it->second.roles;
    }
    if (!passwordMatches(it->second, password)) {
        return Refusal{codes::kWrongPassword, "wrong password for " + name};
    }
    return it->second.roles;
}

// No password is checked on this path: the channel type and p1 alone pick the account. The reply
// carries what loginRole() asks for later, the account name and, as its password, the userid.
Result<ChannelLogin, Refusal> PlayerState::loginChannel(int pType, const std::string& p1)
{
    if (p1.empty()) {
        return Refusal{codes::kPlatformCheck, "channel login without p1"};
    }
    const auto writing = write();
    // Type 3 with p1 "abc" becomes "ch3_abc". The type is a number, so the first underscore ends
    // it and two different pairs cannot give the same name.
    std::string name = "ch" + std::to_string(pType) + "_" + p1;
    auto it = accounts_.find(name);
    if (it == accounts_.end()) {
        Account a;
        a.name = name;
        a.platformUserId = std::to_string(nextPlatformId_++);
        // The client saves userid as the password and sends it with the role login.
        a.password = a.platformUserId;
        it = accounts_.emplace(name, std::move(a)).first;
        keepAccount(it->second);
    }
    ChannelLogin login;
    login.username = it->second.name;
    login.userid = it->second.platformUserId;
    // The token is not stored as a session, so session() does not find it. It comes from newKey()
    // all the same, and so uses up one key of issueKeys() when some are waiting.
    login.accessToken = newKey();
    login.roles = it->second.roles;
    return login;
}

// The pointer leads into accounts_. Map nodes stay where they are when other accounts are added,
// but it may be used only while the caller still holds the lock.
Result<Account*, Refusal> PlayerState::checkedAccount(const std::string& name, const std::string& password)
{
    auto it = accounts_.find(name);
    if (it == accounts_.end()) {
        return Refusal{codes::kUnknownUser, "no account " + name};
    }
    if (!passwordMatches(it->second, password)) {
        return Refusal{codes::kWrongPassword, "wrong password for " + name};
    }
    return &it->second;
}

// Looks for the role by area and never makes one; an account without a role there is refused with
// the same code as an unknown name. It takes the full write() although no role changes, because
// openSession() rewrites the kept sessions.
Result<Session, Refusal> PlayerState::loginRole(const std::string& name, const std::string& password, int serverId)
{
    const auto writing = write();
    auto acc = checkedAccount(name, password);
    if (!acc) {
        return acc.failure();
    }
    // The first star opens the Result, the second follows the Account pointer in it.
    Account& a = **acc;
    auto role = std::find_if(a.roles.begin(), a.roles.end(), [&](const Role& r) { return r.serverId == serverId; });
    if (role == a.roles.end()) {
        return Refusal{codes::kUnknownUser, "account " + name + " has no role in area " + std::to_string(serverId)};
    }
    return openSession(a, *role);
}

// Registering twice for one area is harmless to the role: the second call finds the first role,
// leaves it as it is and only opens a new session.
Result<Session, Refusal> PlayerState::registerRole(const std::string& name, const std::string& password, int serverId)
{
    const auto writing = write();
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
        // push_back may move the vector's storage, which makes the earlier iterator invalid, so it
        // is taken anew from the end.
        role = a.roles.end() - 1;
        keepRole(r.userId);
    }
    return openSession(a, *role);
}

// Needs write() held by the caller, since it changes both session maps and then the database. The
// account must already have passed its password check; nothing is checked here.
Session PlayerState::openSession(const Account& account, const Role& role)
{
    // One key per role: a new login replaces the role's earlier key.
    for (auto* open : {&sessions_, &keptSessions_}) {
        // Both maps are searched by user id, as their keys differ in kind: plain login keys in
        // one, hashes in the other. Leaving out the second would keep a key from before a restart
        // valid beside the new one.
        std::erase_if(*open, [&](const auto& entry) { return entry.second.userId == role.userId; });
    }
    Session s;
    s.key = newKey();
    s.account = account.name;
    s.userId = role.userId;
    s.serverId = role.serverId;
    sessions_[s.key] = s;
    // Runs after both the removal and the insertion, so the table takes on the finished state.
    keepSessions();
    return s;
}

// Sessions opened in this run are found by the plain key. One read back from the database is known
// by its hash alone, so the given key is hashed and looked up second; the hashing is skipped when
// nothing was read back.
std::optional<Session> PlayerState::session(const std::string& key) const
{
    std::lock_guard lock(mutex_);
    if (auto it = sessions_.find(key); it != sessions_.end()) {
        return it->second;
    }
    if (keptSessions_.empty()) {
        return std::nullopt;
    }
    auto kept = keptSessions_.find(hashKey(key));
    if (kept == keptSessions_.end()) {
        return std::nullopt;
    }
    Session s = kept->second;
    // A kept session has an empty key field, so the caller's own key is filled into the copy. The
    // stored entry stays as it was.
    s.key = key;
    return s;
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

// Walks through the roles of all accounts, as there is no index by user id. It takes no lock: the
// mutex is not recursive, and callers such as changeRole() and progress() already hold it.
const Role* PlayerState::findRole(std::int64_t userId) const
{
    for (const auto& [name, account] : accounts_) {
        for (const auto& r : account.roles) {
            if (r.userId == userId) {
                return &r;
            }
        }
    }
    return nullptr;
}

Role* PlayerState::findRole(std::int64_t userId)
{
    // Casting const away is allowed because this overload runs on a non-const object; it keeps the
    // search in one place.
    return const_cast<Role*>(std::as_const(*this).findRole(userId));
}

// Hands out a copy, so the caller can read it after the lock is gone; changes to it do not reach
// the state.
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

// `change` runs with the lock held and must not call a public method that locks again, or the
// thread would block on itself. It should also leave userId alone, because the role is looked up
// by the old id again for writing.
bool PlayerState::changeRole(std::int64_t userId, const std::function<void(Role&)>& change)
{
    const auto writing = write();
    Role* found = findRole(userId);
    if (found == nullptr) {
        return false;
    }
    change(*found);
    keepRole(userId);
    return true;
}

// Compares exact text over the roles of all areas, not just one. The role asking is left out, so
// keeping its own name does not count as a clash.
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

// Fills in missing numbers and stores the account in memory only; keepRole() writes it with the
// first change to one of its roles.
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
        // Keeps the counter above given ids: a role with userId 20000 moves it from 10001 to
        // 20001, and the next new role gets 20001.
        nextUserId_ = std::max(nextUserId_, r.userId + 1);
    }
    std::string name = account.name;
    accounts_[name] = std::move(account);
}

// Checks the whole list before adding anything, so a bad entry fails the call without leaving half
// of the accounts behind. The error names the entry, as in "accounts[2].roles: ...".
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
                // An id that is absent or not a whole number is no error: it stays 0, and
                // addAccount() hands out the next free count for it.
                if (r.contains("userId") && r["userId"].is_number_integer()) {
                    role.userId = r["userId"].get<std::int64_t>();
                }
                if (r.contains("nickName") && r["nickName"].is_string()) {
                    role.nickName = r["nickName"].get<std::string>();
                }
                if (r.contains("level")) {
                    if (!r["level"].is_number_integer() || r["level"].get<int>() < 1) {
                        return Failure{where + ".roles: \"level\" must be a whole number from 1"};
                    }
                    role.level = r["level"].get<int>();
                }
                if (r.contains("items")) {
                    const auto& items = r["items"];
                    // An empty list passes, since all_of holds for no elements; a stack with num 0
                    // does not. The order of the tests matters: contains() guards each operator[],
                    // which on a const json must not be given a missing key.
                    const bool stacks = items.is_array() && std::all_of(items.begin(), items.end(), [](const auto& i) {
                                            return i.is_object() && i.contains("itemCode") &&
                                                   i["itemCode"].is_number_integer() && i.contains("num") &&
                                                   i["num"].is_number_integer() && i["num"].template get<int>() > 0;
                                        });
                    if (!stacks) {
                        return Failure{where + ".roles: \"items\" must be a list of {\"itemCode\", \"num\"} from 1"};
                    }
                    role.items = items;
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
    // Replaces keys still waiting from an earlier call; it does not add to them.
    nextKeys_ = std::move(keys);
}

// Keys given through issueKeys() go first, from the front. After that a key is 32 hex digits from
// two 64-bit draws. It changes the queue and the generator, so the caller must hold the lock.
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
            // Takes four bits at a time from the low end, so a draw ending in hex 1a starts its
            // part with "a1".
            key += hex[(v >> (j * 4)) & 0xF];
        }
    }
    return key;
}

std::int64_t PlayerState::newUserId()
{
    return nextUserId_++;
}

// Returns a copy completed by the seed function. The completed fields are not stored, so reading
// alone changes neither memory nor the database.
nlohmann::json PlayerState::progress(std::int64_t userId) const
{
    std::lock_guard lock(mutex_);
    auto it = progress_.find(userId);
    nlohmann::json doc = it == progress_.end() ? nlohmann::json::object() : it->second;
    if (progressSeed_ && doc.is_object()) {
        if (const Role* role = findRole(userId)) {
            progressSeed_(*role, doc);
        }
    }
    return doc;
}

// Works on the stored document itself, so the fields added by the seed function are kept together
// with the edit. A user id without a role gets a document in memory too, but keepRole() then finds
// no role and writes nothing.
void PlayerState::editProgress(std::int64_t userId, const std::function<void(nlohmann::json&)>& edit)
{
    const auto writing = write();
    auto& doc = progress_[userId];
    // A first edit finds null here, as operator[] has just made the entry.
    if (!doc.is_object()) {
        doc = nlohmann::json::object();
    }
    if (progressSeed_) {
        if (const Role* role = findRole(userId)) {
            progressSeed_(*role, doc);
        }
    }
    edit(doc);
    keepRole(userId);
}

void PlayerState::seedProgressWith(ProgressSeed seed)
{
    std::lock_guard lock(mutex_);
    progressSeed_ = std::move(seed);
}

// A plain password in memory decides whenever there is one, even beside a hash. With neither
// present, only an empty password matches. The method is const but may write to the account passed
// in, so the lock must be held.
bool PlayerState::passwordMatches(Account& account, const std::string& password) const
{
    if (!account.password.empty() || account.passwordHash.empty()) {
        return account.password == password;
    }
    // Read back with its hash only: the first right password is kept for the later checks.
    if (!passwordMatchesHash(password, account.passwordHash)) {
        return false;
    }
    account.password = password;
    return true;
}

namespace {

// A failed write does not undo the change in memory, and the request goes on with it.
void keep(RoleDb& db, KeptTable table, const std::string& key, const nlohmann::json& doc)
{
    if (auto error = db.put(table, key, doc)) {
        spdlog::warn("dev server: {} not kept: {}", key, *error);
    }
}

// Treats a missing field and one of the wrong type alike, as nullopt; find() on a document that is
// not an object also gives end(). Callers decide whether that is an error or a default.
template <class T>
std::optional<T> fieldOf(const nlohmann::json& doc, const char* name)
{
    auto it = doc.find(name);
    if (it == doc.end()) {
        return std::nullopt;
    }
    try {
        return it->get<T>();
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

// The documents of the folder an earlier version kept its players in, one JSON file each
// (accounts/, roles/ and sessions.json), for a database that starts empty beside them.
struct KeptDocs {
    std::vector<std::pair<std::string, nlohmann::json>> accounts; // (where, document)
    std::vector<std::pair<std::string, nlohmann::json>> roles;
    std::vector<std::pair<std::string, nlohmann::json>> sessions;
};

Result<bool> readFolder(const std::filesystem::path& dir, KeptDocs& docs)
{
    std::error_code ec;
    const auto filesIn = [&ec](const std::filesystem::path& folder) {
        std::vector<std::filesystem::path> files;
        // With the error code given, a folder that cannot be opened yields an end iterator, so a
        // missing one counts as empty and does not throw.
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            if (entry.path().extension() == ".json") {
                files.push_back(entry.path());
            }
        }
        // Directory order is not defined. Sorting makes the result the same at each start, which
        // matters where a later role replaces an earlier one.
        std::sort(files.begin(), files.end());
        return files;
    };
    for (auto [folder, list] : {std::pair{"accounts", &docs.accounts}, std::pair{"roles", &docs.roles}}) {
        for (const auto& file : filesIn(dir / folder)) {
            auto doc = readKeptFile(file);
            if (!doc) {
                return Failure{doc.error()};
            }
            // A file without a value is passed on as null, which keepIn() then rejects with this
            // file's name in the message.
            list->emplace_back(file.string(), doc->value_or(nlohmann::json()));
        }
    }
    auto kept = readKeptFile(dir / "sessions.json");
    if (!kept) {
        return Failure{kept.error()};
    }
    if (kept->has_value() && (*kept)->is_array()) {
        for (const auto& entry : **kept) {
            docs.sessions.emplace_back((dir / "sessions.json").string(), entry);
        }
    }
    return true;
}

} // namespace

// Makes the hash once and stores it in the account, so later writes reuse it. If hashing fails the
// account is not written at all.
void PlayerState::keepAccount(Account& account)
{
    if (db_ == nullptr) {
        return;
    }
    if (account.passwordHash.empty()) {
        auto hash = hashPassword(account.password);
        if (!hash) {
            spdlog::warn("dev server: account {} not kept: the password could not be hashed", account.name);
            return;
        }
        account.passwordHash = std::move(*hash);
    }
    keep(*db_, KeptTable::accounts, account.name,
         {{"name", account.name}, {"platformUserId", account.platformUserId}, {"passwordHash", account.passwordHash}});
}

// Writes the role and its progress as one document under the user id, so a change to either
// rewrites both. An unknown id does nothing.
void PlayerState::keepRole(std::int64_t userId)
{
    if (db_ == nullptr) {
        return;
    }
    for (auto& [name, account] : accounts_) {
        for (const auto& r : account.roles) {
            if (r.userId != userId) {
                continue;
            }
            if (account.passwordHash.empty()) {
                keepAccount(account); // a seeded account: kept with its first change
            }
            auto progress = progress_.find(userId);
            keep(*db_, KeptTable::roles, std::to_string(userId),
                 {{"account", name},
                  {"userId", r.userId},
                  {"serverId", r.serverId},
                  {"nickName", r.nickName},
                  {"fresh", r.fresh},
                  {"guideStep", r.guideStep},
                  {"cardCode", r.cardCode},
                  {"platformUserId", r.platformUserId},
                  {"level", r.level},
                  {"items", r.items},
                  {"progress", progress == progress_.end() ? nlohmann::json::object() : progress->second}});
            return;
        }
    }
}

// Replaces the whole table instead of single rows, which also removes sessions that openSession()
// has just dropped. It relies on the caller's transaction to make the clearing and the new rows
// one step.
void PlayerState::keepSessions()
{
    if (db_ == nullptr) {
        return;
    }
    if (auto error = db_->clear(KeptTable::sessions)) {
        spdlog::warn("dev server: sessions not kept: {}", *error);
        return;
    }
    const auto add = [this](const std::string& keyHash, const Session& s) {
        keep(*db_, KeptTable::sessions, keyHash,
             {{"keyHash", keyHash}, {"account", s.account}, {"userId", s.userId}, {"serverId", s.serverId}});
    };
    for (const auto& [key, s] : sessions_) {
        // Only here does a plain key need hashing; the entries of the second map are already filed
        // under their hash.
        add(hashKey(key), s);
    }
    for (const auto& [keyHash, s] : keptSessions_) {
        add(keyHash, s);
    }
}

// Reads the documents, merges them over copies of the current maps and swaps the copies in only
// when all have passed. Accounts must come before roles and roles before the writing, since each
// step looks up what the one before it added.
Result<bool> PlayerState::keepIn(RoleDb& db, const std::filesystem::path& earlierFolder)
{
    KeptDocs docs;
    const bool fromFolder = !earlierFolder.empty();
    if (fromFolder) {
        if (auto read = readFolder(earlierFolder, docs); !read) {
            return read.failure();
        }
    } else {
        for (auto [table, list] :
             {std::pair{KeptTable::accounts, &docs.accounts}, std::pair{KeptTable::roles, &docs.roles},
              std::pair{KeptTable::sessions, &docs.sessions}}) {
            auto rows = db.all(table);
            if (!rows) {
                return rows.failure();
            }
            for (auto& [key, doc] : rows.value()) {
                list->emplace_back(db.file().string() + ": " + key, std::move(doc));
            }
        }
    }
    // Taken from `db` directly, in the same order as write() does, because db_ is not set yet and
    // write() would give an empty transaction.
    const auto writing = db.transaction();
    std::lock_guard lock(mutex_);
    std::map<std::string, Account> accounts = accounts_;
    std::map<std::int64_t, nlohmann::json> progress = progress_;
    // Starts empty, unlike the other copies: sessions read back replace those of an earlier read,
    // while sessions_ is left alone.
    std::map<std::string, Session> sessions;
    std::int64_t nextUserId = nextUserId_;
    std::int64_t nextPlatformId = nextPlatformId_;
    for (const auto& [where, doc] : docs.accounts) {
        const auto name = fieldOf<std::string>(doc, "name");
        const auto hash = fieldOf<std::string>(doc, "passwordHash");
        if (!name || !hash) {
            return Failure{where + ": needs a text \"name\" and \"passwordHash\""};
        }
        // A seeded account of the name keeps its roles; the kept ones replace them by area below.
        Account& a = accounts[*name];
        a.name = *name;
        a.passwordHash = *hash;
        a.platformUserId = fieldOf<std::string>(doc, "platformUserId").value_or(a.platformUserId);
        // A kept platform id "50007" moves the counter to at least 50008. An id that is not a
        // number is kept but leaves the counter alone.
        if (auto id = host::parseNumber<std::int64_t>(a.platformUserId)) {
            nextPlatformId = std::max(nextPlatformId, *id + 1);
        }
    }
    for (const auto& [where, d] : docs.roles) {
        const auto owner = fieldOf<std::string>(d, "account");
        const auto userId = fieldOf<std::int64_t>(d, "userId");
        if (!owner || !userId || accounts.count(*owner) == 0) {
            return Failure{where + ": needs the \"account\" it belongs to and its \"userId\""};
        }
        Role r;
        r.userId = *userId;
        r.serverId = fieldOf<int>(d, "serverId").value_or(0);
        r.nickName = fieldOf<std::string>(d, "nickName").value_or("");
        r.fresh = fieldOf<bool>(d, "fresh").value_or(false);
        r.guideStep = fieldOf<int>(d, "guideStep").value_or(0);
        r.cardCode = fieldOf<std::int64_t>(d, "cardCode").value_or(0);
        r.platformUserId = fieldOf<std::string>(d, "platformUserId").value_or("");
        r.level = std::max(0, fieldOf<int>(d, "level").value_or(0));
        if (auto items = d.find("items"); items != d.end() && items->is_array()) {
            r.items = *items;
        }
        auto& roles = accounts[*owner].roles;
        // A kept role pushes out one of the same area or the same user id in this account. With a
        // seeded role 10001 in area 1 and a kept role 10005 in area 1, only 10005 stays, and the
        // counter moves to at least 10006.
        std::erase_if(roles,
                      [&](const Role& other) { return other.serverId == r.serverId || other.userId == r.userId; });
        roles.push_back(r);
        if (auto it = d.find("progress"); it != d.end() && it->is_object()) {
            progress[r.userId] = *it;
        }
        nextUserId = std::max(nextUserId, r.userId + 1);
    }
    for (const auto& [where, entry] : docs.sessions) {
        const auto keyHash = fieldOf<std::string>(entry, "keyHash");
        Session s;
        s.account = fieldOf<std::string>(entry, "account").value_or("");
        s.userId = fieldOf<std::int64_t>(entry, "userId").value_or(0);
        s.serverId = fieldOf<int>(entry, "serverId").value_or(0);
        // A session without a key hash or with an unknown account is dropped quietly, where a bad
        // account or role fails the whole read.
        if (keyHash && accounts.count(s.account) != 0) {
            sessions[*keyHash] = s;
        }
    }
    // No return with a failure comes after this point.
    accounts_ = std::move(accounts);
    progress_ = std::move(progress);
    keptSessions_ = std::move(sessions);
    nextUserId_ = nextUserId;
    nextPlatformId_ = nextPlatformId;
    // Only a pointer is kept, so the database must outlive this state. It has to be set before the
    // keep calls below, which do nothing while it is null.
    db_ = &db;
    if (fromFolder) {
        // What the folder held goes into the database in one transaction; the files stay as they
        // were, and the database is read from now on.
        for (auto& [name, account] : accounts_) {
            // Accounts with a hash are the ones read back; seeded ones without it wait for their
            // first change.
            if (!account.passwordHash.empty()) {
                keepAccount(account);
            }
        }
        for (const auto& [where, d] : docs.roles) {
            // The user id was checked in the loop above, so the optional holds a value. A role
            // that a later document pushed out is not found and writes nothing.
            keepRole(*fieldOf<std::int64_t>(d, "userId"));
        }
        // The database is empty here: clearing its sessions for none would be a synced commit
        // at every start until the first login.
        if (!sessions_.empty() || !keptSessions_.empty()) {
            keepSessions();
        }
    }
    return true;
}

} // namespace devserver
