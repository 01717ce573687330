#pragma once
// The dev server's database: one SQLite file in its data folder that keeps the accounts, the roles
// with their progress, the open sessions (login keys as hashes) and the answered requests, each as
// a JSON document under its key. A request applies its changes and its answer in one transaction
// (`Transaction`), so that a server killed at any moment keeps all of a request or none of it.
//
// Writes are serialised: a transaction holds the database's lock from its start to its commit, and
// a write made outside one commits on its own. Transactions nest on one thread; the outermost
// commits. A database that is not open takes every call and keeps nothing.

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/result.h"

struct sqlite3;

namespace devserver {

// The database's name in the data folder.
inline constexpr const char* kDatabaseFile = "devserver.sqlite";

enum class KeptTable { accounts, roles, sessions, replies };

class RoleDb {
public:
    RoleDb() = default;
    ~RoleDb();
    RoleDb(const RoleDb&) = delete;
    RoleDb& operator=(const RoleDb&) = delete;

    // Opens (or creates, owner-only) the database file and its tables.
    Result<bool> open(const std::filesystem::path& file);
    bool isOpen() const { return db_ != nullptr; }

    class Transaction {
    public:
        Transaction() = default;
        explicit Transaction(RoleDb& db);
        Transaction(Transaction&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}
        Transaction& operator=(Transaction&&) = delete;
        Transaction(const Transaction&) = delete;
        ~Transaction();

    private:
        RoleDb* db_ = nullptr;
    };
    // A transaction on an open database; an empty one otherwise.
    Transaction transaction();
    // Whether the transaction this thread has under way has written anything yet (false outside
    // one): a request that wrote nothing commits nothing, so nothing of it is on disk.
    bool writtenInTransaction();

    // Each gives the reason when the write failed (the transaction it is part of then rolls back).
    std::optional<std::string> put(KeptTable table, const std::string& key, const nlohmann::json& doc);
    std::optional<std::string> erase(KeptTable table, const std::string& key);
    std::optional<std::string> clear(KeptTable table);

    // Every document of a table, oldest write first; a failure names the row that does not read.
    Result<std::vector<std::pair<std::string, nlohmann::json>>> all(KeptTable table);
    // Whether nothing is kept yet (a new file).
    Result<bool> empty();

    const std::filesystem::path& file() const { return file_; }

    // A secret the database keeps (a fight key in a kept answer) is sealed with the key in
    // "devserver.key" beside it: hex of nonce and box. The key is made (owner-only, synced) with
    // the first secret sealed, not at the open: a start that seals nothing writes no key. Nothing
    // when the key cannot be made.
    std::optional<std::string> seal(const std::string& secret);
    std::optional<std::string> unseal(const std::string& sealed);

private:
    std::optional<std::string> exec(const char* sql);
    void begin();
    void end();

    sqlite3* db_ = nullptr;
    std::filesystem::path file_;
    std::recursive_mutex mutex_;
    int depth_ = 0;            // nesting of the transaction under way, on the thread holding mutex_
    bool failed_ = false;      // a write of the transaction under way failed: it rolls back
    bool written_ = false;     // the transaction under way has written
    std::int64_t nextSeq_ = 1; // the order of writes, so that `all` gives the oldest first
    std::string sealKey_;      // crypto_secretbox_KEYBYTES; empty until there is a key file
};

} // namespace devserver
