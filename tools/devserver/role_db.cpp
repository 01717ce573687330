/*
 * Stores JSON documents by key in four SQLite tables of one shape, and seals single secrets with a
 * libsodium key held in a file beside the database. open() prepares the file, the key and the
 * tables and must come before the rest. Each write opens a Transaction of its own, which joins the
 * one its thread already has under way; begin() and end() count the nesting, and the outermost
 * end() commits or rolls back. The recursive mutex is held from begin() to end(), and it guards
 * the handle, the transaction flags, the write counter and the sealing key.
 */
#include "devserver/role_db.h"

#include <fcntl.h>
#include <unistd.h>

#include <memory>

#include <sodium.h>
#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include "devserver/json_util.h"
#include "host/store/atomic_file.h"

namespace devserver {

namespace {

// SQLite cannot bind a table name as a parameter, so names are pasted into the SQL; they come only
// from these fixed strings, while keys and documents are bound.
const char* tableName(KeptTable table)
{
    switch (table) {
    case KeptTable::accounts:
        return "accounts";
    case KeptTable::roles:
        return "roles";
    case KeptTable::sessions:
        return "sessions";
    case KeptTable::replies:
        return "replies";
    }
    // No enumerator gets here: the cases above cover all four.
    return "accounts";
}

struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// On failure the raw statement is null, and finalizing null does nothing, so the error text read
// next is still that of the prepare.
Result<Statement> prepare(sqlite3* db, const std::string& sql)
{
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        return Failure{std::string(sqlite3_errmsg(db))};
    }
    return Statement(raw);
}

// Sealed values open only with this key, so the database and this file have to be moved or copied
// together.
std::filesystem::path sealKeyFile(const std::filesystem::path& file)
{
    return file.parent_path() / "devserver.key";
}

// The sealing key beside the database; empty when none was made yet.
Result<std::string> readSealKey(const std::filesystem::path& file)
{
    // libsodium has to be initialised before its other functions are used; a repeated call returns
    // 1, which is no failure.
    if (sodium_init() < 0) {
        return Failure{"libsodium does not start"};
    }
    const auto keyFile = sealKeyFile(file);
    std::string key;
    if (auto error = host::store::readWholeFile(keyFile, key)) {
        // Only a missing file counts as "no key yet". Any other read error is reported, so that
        // seal() does not later make a new key in place of one that exists.
        if (error->kind != host::store::FileReadError::Kind::missing) {
            return Failure{keyFile.string() + ": " + error->reason};
        }
        return std::string();
    }
    // The box functions take a bare pointer and read exactly this many bytes, so a shorter key
    // would be read past its end.
    if (key.size() != crypto_secretbox_KEYBYTES) {
        return Failure{keyFile.string() + ": not a key"};
    }
    return key;
}

// A new sealing key, written owner-only beside the database.
Result<std::string> makeSealKey(const std::filesystem::path& file)
{
    std::string key(crypto_secretbox_KEYBYTES, '\0');
    crypto_secretbox_keygen(reinterpret_cast<unsigned char*>(key.data()));
    const auto keyFile = sealKeyFile(file);
    if (auto written = host::store::writeFileAtomically(keyFile, key, host::store::kPrivateFilePerms)) {
        return Failure{keyFile.string() + ": " + *written};
    }
    return key;
}

// Parameters count from 1. SQLITE_TRANSIENT makes SQLite copy the text, which put() needs: its
// dumped document is a temporary that is gone before the statement runs.
void bindText(sqlite3_stmt* s, int index, const std::string& text)
{
    sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

} // namespace

RoleDb::~RoleDb()
{
    if (db_ != nullptr) {
        sqlite3_close(db_);
    }
}

Result<bool> RoleDb::open(const std::filesystem::path& file)
{
    std::lock_guard lock(mutex_);
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // Created owner-only before SQLite opens it; its journal takes the same mode.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        return Failure{file.string() + ": cannot be opened"};
    }
    ::close(fd);
    // Read before SQLite opens the file, so a bad key file fails the open while there is no handle
    // to close yet.
    auto sealKey = readSealKey(file);
    if (!sealKey) {
        return sealKey.failure();
    }
    sealKey_ = std::move(sealKey).value();
    sqlite3* db = nullptr;
    // There is no create flag, since the file was made above with its narrow mode.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK) {
        std::string reason = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
        // SQLite usually hands out a handle even when opening fails, and it must be closed;
        // closing null does nothing.
        sqlite3_close(db);
        return Failure{file.string() + ": " + reason};
    }
    db_ = db;
    file_ = file;
    // Milliseconds to wait for a lock another connection holds before a statement fails as busy.
    sqlite3_busy_timeout(db_, 5000);
    // The tables in one transaction: a new file is written and synced once, not once a table.
    std::string schema = "PRAGMA synchronous = FULL; BEGIN;";
    for (auto table : {KeptTable::accounts, KeptTable::roles, KeptTable::sessions, KeptTable::replies}) {
        schema += std::string("CREATE TABLE IF NOT EXISTS ") + tableName(table) +
                  " (key TEXT PRIMARY KEY, seq INTEGER NOT NULL, doc TEXT NOT NULL);";
    }
    schema += "COMMIT;";
    if (auto error = exec(schema.c_str())) {
        // Closing the connection rolls back a schema transaction left open by the failed
        // statement.
        sqlite3_close(db_);
        db_ = nullptr;
        return Failure{file.string() + ": " + *error};
    }
    // One counter serves all four tables, so it starts above the largest seq in any of them: with
    // maxima 4, 9, 0 and 2 the next write gets 10. An empty table counts as 0, so a new file
    // starts at 1.
    for (auto table : {KeptTable::accounts, KeptTable::roles, KeptTable::sessions, KeptTable::replies}) {
        auto max = prepare(db_, std::string("SELECT COALESCE(MAX(seq), 0) FROM ") + tableName(table));
        if (max && sqlite3_step(max->get()) == SQLITE_ROW) {
            nextSeq_ = std::max<std::int64_t>(nextSeq_, sqlite3_column_int64(max->get(), 0) + 1);
        }
    }
    return true;
}

std::optional<std::string> RoleDb::exec(const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        // Copied into a string before the message is freed.
        std::string reason = message != nullptr ? message : sqlite3_errmsg(db_);
        sqlite3_free(message);
        return reason;
    }
    return std::nullopt;
}

RoleDb::Transaction::Transaction(RoleDb& db) : db_(&db)
{
    db_->begin();
}

// A moved-from or default-made transaction has no database and ends nothing, so each begin() is
// matched by one end().
RoleDb::Transaction::~Transaction()
{
    if (db_ != nullptr) {
        db_->end();
    }
}

RoleDb::Transaction RoleDb::transaction()
{
    return isOpen() ? Transaction(*this) : Transaction();
}

// Called while another thread has a transaction, this waits for it to end and then finds depth_ 0,
// so it does not report that thread's writes.
bool RoleDb::writtenInTransaction()
{
    if (!isOpen()) {
        return false;
    }
    std::lock_guard lock(mutex_);
    return depth_ > 0 && written_;
}

// Returns with the mutex locked; end() unlocks it. The mutex is recursive, so the same thread can
// nest, and only the outermost call resets the flags and starts a transaction in SQLite.
void RoleDb::begin()
{
    mutex_.lock();
    if (depth_++ == 0) {
        failed_ = false;
        written_ = false;
        // IMMEDIATE takes SQLite's write lock now, so that waiting for another connection happens
        // here and not at the first write.
        if (auto error = exec("BEGIN IMMEDIATE")) {
            spdlog::warn("dev server: {}: a transaction did not begin: {}", file_.string(), *error);
            failed_ = true;
        }
    }
}

// A put() inside a request's transaction takes depth_ from 1 to 2 and back to 1, which commits
// nothing; the request's own end() reaches 0 and decides for all of its writes.
void RoleDb::end()
{
    if (--depth_ == 0) {
        if (failed_) {
            (void)exec("ROLLBACK");
            spdlog::warn("dev server: {}: a request's changes were not kept", file_.string());
        } else if (auto error = exec("COMMIT")) {
            spdlog::warn("dev server: {}: a request's changes were not kept: {}", file_.string(), *error);
            (void)exec("ROLLBACK");
        }
    }
    mutex_.unlock();
}

// A key written again gets a new seq and so moves to the end of all(): after writing a, b and a
// once more, all() gives b, then a.
std::optional<std::string> RoleDb::put(KeptTable table, const std::string& key, const nlohmann::json& doc)
{
    if (!isOpen()) {
        return std::nullopt;
    }
    Transaction t(*this);
    written_ = true;
    auto s =
        prepare(db_, std::string("INSERT OR REPLACE INTO ") + tableName(table) + " (key, seq, doc) VALUES (?, ?, ?)");
    std::optional<std::string> error;
    if (!s) {
        error = s.error();
    } else {
        bindText(s->get(), 1, key);
        sqlite3_bind_int64(s->get(), 2, nextSeq_++);
        bindText(s->get(), 3, dumpJson(doc));
        if (sqlite3_step(s->get()) != SQLITE_DONE) {
            error = sqlite3_errmsg(db_);
        }
    }
    if (error) {
        // Set before t ends, so that end() sees it; inside an outer transaction it condemns the
        // earlier writes as well.
        failed_ = true;
    }
    return error;
}

// Erasing a key that is not there is no error, and it still counts as a write for
// writtenInTransaction().
std::optional<std::string> RoleDb::erase(KeptTable table, const std::string& key)
{
    if (!isOpen()) {
        return std::nullopt;
    }
    Transaction t(*this);
    written_ = true;
    auto s = prepare(db_, std::string("DELETE FROM ") + tableName(table) + " WHERE key = ?");
    std::optional<std::string> error;
    if (!s) {
        error = s.error();
    } else {
        bindText(s->get(), 1, key);
        if (sqlite3_step(s->get()) != SQLITE_DONE) {
            error = sqlite3_errmsg(db_);
        }
    }
    if (error) {
        failed_ = true;
    }
    return error;
}

// nextSeq_ runs on after this, so later writes still sort behind those of the other tables.
std::optional<std::string> RoleDb::clear(KeptTable table)
{
    if (!isOpen()) {
        return std::nullopt;
    }
    Transaction t(*this);
    written_ = true;
    auto error = exec((std::string("DELETE FROM ") + tableName(table)).c_str());
    if (error) {
        failed_ = true;
    }
    return error;
}

// One row that does not parse fails the whole read. Within the calling thread's own transaction
// its uncommitted writes are included, since they go through the same connection.
Result<std::vector<std::pair<std::string, nlohmann::json>>> RoleDb::all(KeptTable table)
{
    std::vector<std::pair<std::string, nlohmann::json>> rows;
    if (!isOpen()) {
        return rows;
    }
    std::lock_guard lock(mutex_);
    auto s = prepare(db_, std::string("SELECT key, doc FROM ") + tableName(table) + " ORDER BY seq");
    if (!s) {
        return Failure{file_.string() + ": " + s.error()};
    }
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(s->get())) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(s->get(), 0));
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s->get(), 1));
        // Copied, because SQLite's column pointers do not outlive the next step.
        const std::string name = key != nullptr ? key : "";
        const std::string where = file_.string() + ": " + tableName(table) + " row " + name;
        auto doc = parseJson(text != nullptr ? text : "", where);
        if (!doc) {
            return Failure{doc.error()};
        }
        rows.emplace_back(name, std::move(doc).value());
    }
    // The loop also stops on an error; only SQLITE_DONE means that all rows were read.
    if (step != SQLITE_DONE) {
        return Failure{file_.string() + ": " + sqlite3_errmsg(db_)};
    }
    return rows;
}

std::optional<std::string> RoleDb::seal(const std::string& secret)
{
    std::lock_guard lock(mutex_);
    if (!isOpen()) {
        return std::nullopt;
    }
    if (sealKey_.empty()) {
        auto made = makeSealKey(file_);
        if (!made) {
            spdlog::warn("dev server: no key to seal with: {}", made.error());
            return std::nullopt;
        }
        sealKey_ = std::move(made).value();
    }
    // Laid out as nonce, then tag and ciphertext. A 10-byte secret gives 24 + 16 + 10 = 50 bytes,
    // hence 100 hex digits.
    std::string box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + secret.size(), '\0');
    auto* out = reinterpret_cast<unsigned char*>(box.data());
    // A fresh random nonce for each box, as one key seals them all; the same secret therefore
    // gives a different text each time.
    randombytes_buf(out, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(out + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(secret.data()),
                          secret.size(), out, reinterpret_cast<const unsigned char*>(sealKey_.data()));
    // The extra byte is for the terminating zero that sodium_bin2hex writes; pop_back() takes it
    // off again.
    std::string hex(box.size() * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), out, box.size());
    hex.pop_back();
    return hex;
}

std::optional<std::string> RoleDb::unseal(const std::string& sealed)
{
    std::lock_guard lock(mutex_);
    std::string box(sealed.size() / 2, '\0');
    std::size_t length = 0;
    // Rules out a missing key, text that is not all hex, and a box too short for nonce and tag.
    // The length test also keeps the subtraction below from wrapping: 50 bytes leave a 10-byte
    // secret, 40 an empty one.
    if (sealKey_.size() != crypto_secretbox_KEYBYTES ||
        sodium_hex2bin(reinterpret_cast<unsigned char*>(box.data()), box.size(), sealed.data(), sealed.size(), nullptr,
                       &length, nullptr) != 0 ||
        length < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) {
        return std::nullopt;
    }
    const auto* in = reinterpret_cast<const unsigned char*>(box.data());
    std::string secret(length - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
    // Fails when the tag does not match, as with another key or altered text; nothing of the
    // secret is returned then.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(secret.data()), in + crypto_secretbox_NONCEBYTES,
                                   length - crypto_secretbox_NONCEBYTES, in,
                                   reinterpret_cast<const unsigned char*>(sealKey_.data())) != 0) {
        return std::nullopt;
    }
    return secret;
}

// Reads through all(), so a row that does not parse gives a failure and not false. It stops at the
// first table with rows, and a database that is not open counts as empty.
Result<bool> RoleDb::empty()
{
    for (auto table : {KeptTable::accounts, KeptTable::roles, KeptTable::sessions, KeptTable::replies}) {
        auto rows = all(table);
        if (!rows) {
            return rows.failure();
        }
        if (!rows->empty()) {
            return false;
        }
    }
    return true;
}

} // namespace devserver
