#pragma once
// Encrypted store for credentials: passwords, tokens, the login key. Values never go to a log
// and never appear in an error text.
//
// Files in the store's folder:
// - "secrets.key": the crypto_secretbox key, exactly crypto_secretbox_KEYBYTES raw bytes, made
//   on the first flush with mode 0600, written whole to a temporary file and then linked in
//   place, so that it is never there half-written and never replaces a key that another
//   instance made meanwhile. A key file found with wider permissions is tightened to 0600.
// - "secrets.bin": the 8 bytes "BCSECRT1", a random 24-byte nonce (new on every write), then
//   crypto_secretbox_easy of the compact JSON object {"key": "value", ...}. The whole table is
//   sealed as one, so names are hidden too and entries cannot be swapped or dropped unnoticed.
//   Written atomically with mode 0600.
// A secrets file that is truncated, of another format, fails authentication (tampered, or the
// key changed) or holds anything but an object of texts is reported through loadError(), moved
// aside to "secrets.bin.corrupt", and the store starts empty. A key file of the wrong size is
// reported and moved aside to "secrets.key.corrupt"; a fresh key is made on the next flush. A key
// file that is there but cannot be read (a link, no access) is reported, the secrets file is
// left where it is, and flush() fails until the key can be read. A secrets file that is there but
// cannot be read is left where it is the same way, and never written over.

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <sodium.h>

#include "host/store/atomic_file.h"

namespace host::store {

class ProtectedStore {
public:
    static constexpr std::string_view kSecretsFileName = "secrets.bin";
    static constexpr std::string_view kKeyFileName = "secrets.key";

    // Opens the store in `dir` (created, owner-only, on the first flush), removing temporary
    // files that interrupted writes left there. `calls` (tests) stands in for the system calls
    // of the writes.
    explicit ProtectedStore(std::filesystem::path dir, FileSyscalls* calls = nullptr);
    // An in-memory store that never touches the disk (tests, stand-ins).
    ProtectedStore();
    ~ProtectedStore();

    ProtectedStore(const ProtectedStore&) = delete;
    ProtectedStore& operator=(const ProtectedStore&) = delete;
    ProtectedStore(ProtectedStore&&) = default;
    ProtectedStore& operator=(ProtectedStore&&) = default;

    std::optional<std::string> get(std::string_view key) const;
    bool has(std::string_view key) const;
    // Keys and values must be UTF-8 text; anything else is refused with the reason (which
    // never quotes the value) and the store is unchanged.
    std::optional<std::string> set(std::string_view key, std::string_view value);
    void remove(std::string_view key);

    // Encrypts and writes the store atomically, making the key file first when there is none.
    // Does nothing when nothing changed, and in an in-memory store. Gives the reason on failure;
    // the changes stay pending for a retry.
    std::optional<std::string> flush();

    const std::optional<std::string>& loadError() const { return loadError_; }
    // The secrets file (or its key) was there but could not be read: it is kept, flush refuses.
    bool keptUnread() const { return keptUnread_; }
    // The secrets file could not be opened and was moved aside: the store started empty.
    bool wasReset() const { return wasReset_; }
    const std::filesystem::path& dir() const { return dir_; }
    std::filesystem::path secretsFile() const { return dir_ / kSecretsFileName; }
    std::filesystem::path keyFile() const { return dir_ / kKeyFileName; }

private:
    using Key = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

    void load();
    std::optional<std::string> loadKey(bool& wrongSize);
    std::optional<std::string> createKey();
    std::optional<std::string> decode(const std::string& bytes);
    void addLoadError(const std::string& text);
    void wipeValues();

    std::filesystem::path dir_;
    FileSyscalls* calls_ = nullptr;
    std::map<std::string, std::string, std::less<>> values_;
    Key key_{};
    bool haveKey_ = false;
    bool sodiumReady_ = false;
    bool dirty_ = false;
    bool keptUnread_ = false;
    bool wasReset_ = false;
    std::optional<std::string> loadError_;
};

} // namespace host::store
