/*
 * Keeps named text values in memory and saves them as one file, sealed with libsodium's secretbox
 * under a key from a second file. The constructor calls load(), which reads the key before the
 * secrets; set() and remove() change the map and mark it dirty, and flush() seals and writes the
 * whole map. keptUnread_ records that the secrets could not be read although they may be intact,
 * and makes flush() refuse to overwrite them. Secrets that cannot be decoded are moved aside
 * instead, and wasReset_ is set.
 */
#include "host/store/protected_store.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "host/store/atomic_file.h"
#include "host/store/file_descriptor.h"
#include "host/util/json_parse.h"

namespace host::store {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr std::string_view kMagic = "BCSECRT1";
// The file holds 8 bytes of magic, a 24-byte nonce and then the sealed part. decode() and flush()
// both count from this value of 32.
constexpr std::size_t kHeaderBytes = kMagic.size() + crypto_secretbox_NONCEBYTES;
// A few credentials fit in far less; a larger file is not ours.
constexpr std::size_t kMaxSecretsBytes = std::size_t{1} << 20;
constexpr mode_t kKeyMode = S_IRUSR | S_IWUSR;

// clear() alone sets the length to zero and leaves the bytes in the buffer. sodium_memzero is used
// because the compiler may not drop it as a useless write.
void wipe(std::string& text)
{
    sodium_memzero(text.data(), text.size());
    text.clear();
}

std::string describe(std::string_view what, const fs::path& path, int err)
{
    return std::string(what) + " " + path.string() + ": " + std::strerror(err);
}

bool isUtf8(std::string_view text)
{
    // The JSON writer is the check: it refuses invalid UTF-8 with a type error.
    std::string dumped;
    try {
        dumped = json(std::string(text)).dump();
    } catch (const json::type_error&) {
        return false;
    }
    wipe(dumped);
    return true;
}

} // namespace

// sodium_init gives 1 when the library is already initialised, so only a negative value is a
// failure.
ProtectedStore::ProtectedStore() : sodiumReady_(sodium_init() >= 0) {}

ProtectedStore::ProtectedStore(fs::path dir, FileSyscalls* calls)
    : dir_(std::move(dir)), calls_(calls), sodiumReady_(sodium_init() >= 0)
{
    removeStaleTemporaries(secretsFile());
    removeStaleTemporaries(keyFile());
    if (!sodiumReady_) {
        loadError_ = "protected store unavailable: libsodium failed to initialise";
        return;
    }
    load();
}

// Does not save: changes made since the last successful flush() end with the object.
ProtectedStore::~ProtectedStore()
{
    wipeValues();
    sodium_memzero(key_.data(), key_.size());
}

void ProtectedStore::wipeValues()
{
    for (auto& entry : values_) {
        wipe(entry.second);
    }
    values_.clear();
}

void ProtectedStore::addLoadError(const std::string& text)
{
    if (loadError_) {
        *loadError_ += "; " + text;
    } else {
        loadError_ = text;
    }
}

// Key and secrets can fail independently, so the outcome depends on both. A missing secrets file
// adds no error and leaves the store empty; an unreadable one stays in place; one that is too
// large, undecodable or without a valid key is moved aside.
void ProtectedStore::load()
{
    bool keyWrongSize = false;
    const auto keyError = loadKey(keyWrongSize);
    if (keyError) {
        addLoadError(*keyError);
    }

    std::string bytes;
    if (auto readError = readWholeFile(secretsFile(), bytes, kMaxSecretsBytes, calls_)) {
        if (readError->kind == FileReadError::Kind::failed) {
            addLoadError("secrets not loaded: " + readError->reason);
            keptUnread_ = true;
        } else if (readError->kind == FileReadError::Kind::tooLarge) {
            addLoadError("secrets file is corrupt: " + readError->reason);
            wasReset_ = true;
            if (auto moveError = moveAsideCorrupt(secretsFile())) {
                addLoadError(*moveError);
            }
        }
    } else if (!haveKey_ && keyError && !keyWrongSize) {
        // The key is there but could not be read: the secrets may be fine, so they stay.
        addLoadError("secrets not loaded: the key file could not be read");
        keptUnread_ = true;
    } else if (!haveKey_) {
        addLoadError("secrets file cannot be decrypted: no valid key file");
        wasReset_ = true;
        if (auto moveError = moveAsideCorrupt(secretsFile())) {
            addLoadError(*moveError);
        }
    } else if (auto decodeError = decode(bytes)) {
        addLoadError("secrets file is corrupt: " + *decodeError);
        wasReset_ = true;
        if (auto moveError = moveAsideCorrupt(secretsFile())) {
            addLoadError(*moveError);
        }
    }

    // A key file of the wrong size can open nothing; keep it for a look and start afresh.
    if (keyWrongSize) {
        // createKey() does not replace an existing file, so a bad key left under this name would
        // block later saves.
        if (auto moveError = moveAsideCorrupt(keyFile())) {
            addLoadError(*moveError);
        }
    }
}

// The returned text and haveKey_ are separate answers: a missing file gives neither text nor key,
// while a key whose permissions could not be tightened is used and still reported. wrongSize lets
// load() tell a file that holds no usable key from one that could not be read.
std::optional<std::string> ProtectedStore::loadKey(bool& wrongSize)
{
    wrongSize = false;
    const fs::path path = keyFile();
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        return describe("cannot open key file", path, errno);
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        return describe("cannot inspect key file", path, errno);
    }
    if (!S_ISREG(info.st_mode)) {
        return "key file is not a regular file: " + path.string();
    }
    std::optional<std::string> problem;
    // Any bit for group or others triggers this: 0644 & 0077 is 0044, so the mode becomes 0600.
    if ((info.st_mode & 0077) != 0 && ::fchmod(fd.get(), kKeyMode) != 0) {
        problem = describe("cannot restrict key file to its owner", path, errno);
    }
    if (static_cast<std::size_t>(info.st_size) != key_.size()) {
        wrongSize = true;
        return "key file has the wrong size: " + path.string();
    }
    std::size_t got = 0;
    while (got < key_.size()) {
        const ssize_t n = ::read(fd.get(), key_.data() + got, key_.size() - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            const int err = errno;
            sodium_memzero(key_.data(), key_.size());
            // Zero bytes here means the file became shorter after fstat measured it. The part
            // already read has just been wiped, so no half key stays in key_.
            if (n == 0) {
                wrongSize = true;
                return "key file has the wrong size: " + path.string();
            }
            return describe("cannot read key file", path, err);
        }
        got += static_cast<std::size_t>(n);
    }
    haveKey_ = true;
    return problem;
}

std::optional<std::string> ProtectedStore::createKey()
{
    Key fresh{};
    crypto_secretbox_keygen(fresh.data());
    AtomicWriteOptions options;
    options.perms = kPrivateFilePerms;
    // Never take over a key someone else put there meanwhile, and never leave a partial one.
    options.replace = false;
    options.calls = calls_;
    auto error = writeFileAtomically(
        keyFile(), std::string_view(reinterpret_cast<const char*>(fresh.data()), fresh.size()), options);
    if (!error) {
        // Taken over only once the file is on disk, so nothing gets sealed with a key that was not
        // saved.
        key_ = fresh;
        sodium_memzero(fresh.data(), fresh.size());
        haveKey_ = true;
        return std::nullopt;
    }
    sodium_memzero(fresh.data(), fresh.size());
    struct stat info {};
    if (::lstat(keyFile().c_str(), &info) != 0) {
        return *error;
    }
    // Another instance made it meanwhile: use that one.
    bool wrongSize = false;
    if (auto loadError = loadKey(wrongSize)) {
        return loadError;
    }
    return haveKey_ ? std::nullopt : std::optional<std::string>("key file vanished");
}

std::optional<std::string> ProtectedStore::decode(const std::string& bytes)
{
    const std::string_view view(bytes);
    // A file shorter than the magic skips this test and is reported as truncated below.
    if (view.size() >= kMagic.size() && view.substr(0, kMagic.size()) != kMagic) {
        return "unknown format";
    }
    // The authentication tag takes 16 bytes, so 32 + 16 = 48 is the least possible size. The check
    // also keeps the subtractions below from wrapping around.
    if (bytes.size() < kHeaderBytes + crypto_secretbox_MACBYTES) {
        return "truncated";
    }
    const auto* nonce = reinterpret_cast<const unsigned char*>(bytes.data() + kMagic.size());
    const auto* sealed = reinterpret_cast<const unsigned char*>(bytes.data() + kHeaderBytes);
    const std::size_t sealedSize = bytes.size() - kHeaderBytes;
    std::string plain(sealedSize - crypto_secretbox_MACBYTES, '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), sealed, sealedSize, nonce,
                                   key_.data()) != 0) {
        return "authentication failed (tampered, or sealed with another key)";
    }

    // The parser's own messages quote the text, which here is secret: report without them.
    json table;
    const bool parsed = !parseJsonLimited(plain, table).has_value();
    wipe(plain);
    if (!parsed || !table.is_object()) {
        return "sealed content is not a table";
    }
    std::map<std::string, std::string, std::less<>> loaded;
    std::optional<std::string> problem;
    for (auto& [name, value] : table.items()) {
        if (!value.is_string()) {
            problem = "sealed content holds a value that is not text";
            break;
        }
        loaded.emplace(name, value.get<std::string>());
    }
    // Runs after a bad value too, so the strings in the parsed table are zeroed on both outcomes.
    for (auto& entry : table) {
        if (entry.is_string()) {
            wipe(entry.get_ref<std::string&>());
        }
    }
    if (problem) {
        for (auto& entry : loaded) {
            wipe(entry.second);
        }
        return problem;
    }
    wipeValues();
    values_ = std::move(loaded);
    return std::nullopt;
}

std::optional<std::string> ProtectedStore::get(std::string_view key) const
{
    const auto found = values_.find(key);
    if (found == values_.end()) {
        return std::nullopt;
    }
    return found->second;
}

bool ProtectedStore::has(std::string_view key) const
{
    return values_.find(key) != values_.end();
}

std::optional<std::string> ProtectedStore::set(std::string_view key, std::string_view value)
{
    // flush() dumps names and values as JSON, and dump throws on invalid UTF-8; refusing such text
    // here keeps that failure out of the save.
    if (!isUtf8(key)) {
        return "protected store key is not UTF-8 text";
    }
    if (!isUtf8(value)) {
        return "protected store value for \"" + std::string(key) + "\" is not UTF-8 text";
    }
    const auto found = values_.find(key);
    if (found == values_.end()) {
        values_.emplace(std::string(key), std::string(value));
    } else if (found->second != value) {
        // Zeroed first because assign may move to a larger buffer and free the old one with its
        // bytes still in it.
        wipe(found->second);
        found->second.assign(value);
    } else {
        return std::nullopt;
    }
    dirty_ = true;
    return std::nullopt;
}

void ProtectedStore::remove(std::string_view key)
{
    const auto found = values_.find(key);
    if (found == values_.end()) {
        return;
    }
    wipe(found->second);
    values_.erase(found);
    dirty_ = true;
}

std::optional<std::string> ProtectedStore::flush()
{
    if (!dirty_) {
        return std::nullopt;
    }
    if (dir_.empty()) {
        dirty_ = false;
        return std::nullopt;
    }
    // Each error return from here on leaves dirty_ set, so the next flush() tries again.
    if (!sodiumReady_) {
        return "protected store unavailable: libsodium failed to initialise";
    }
    if (keptUnread_) {
        return "secrets not saved: " + secretsFile().string() + " could not be read at start-up and is kept as it is";
    }
    if (auto error = createDirectories(dir_, fs::perms::owner_all)) {
        return "secrets not saved: " + *error;
    }
    // The key is saved before the secrets: a crash in between leaves a key without secrets, which
    // loads as an empty store, rather than secrets that no saved key can open.
    if (!haveKey_) {
        if (auto error = createKey()) {
            return "secrets not saved: " + *error;
        }
    }

    // Starts as an object so that an empty map dumps as "{}"; a default json value would dump as
    // "null", which decode() rejects.
    json table = json::object();
    for (const auto& [name, value] : values_) {
        table[name] = value;
    }
    std::string plain = table.dump();
    for (auto& entry : table) {
        wipe(entry.get_ref<std::string&>());
    }

    // For an empty map, dumped as "{}", this is 32 + 16 + 2 = 50 bytes.
    std::string bytes(kHeaderBytes + crypto_secretbox_MACBYTES + plain.size(), '\0');
    std::memcpy(bytes.data(), kMagic.data(), kMagic.size());
    auto* nonce = reinterpret_cast<unsigned char*>(bytes.data() + kMagic.size());
    // secretbox needs a nonce that was not used before with the same key. With 24 random bytes a
    // repeat is practically impossible, so no counter has to be stored.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(reinterpret_cast<unsigned char*>(bytes.data() + kHeaderBytes),
                          reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), nonce, key_.data());
    wipe(plain);

    AtomicWriteOptions options;
    options.perms = kPrivateFilePerms;
    options.calls = calls_;
    if (auto error = writeFileAtomically(secretsFile(), bytes, options)) {
        return "secrets not saved: " + *error;
    }
    dirty_ = false;
    return std::nullopt;
}

} // namespace host::store
