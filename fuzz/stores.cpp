// The settings store and the protected store loading whatever their files hold: settings JSON,
// a raw secrets file and key, or any plain text sealed with the key (so that the table reader
// behind the decryption is reached too). What loads must survive a write and a reload unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <sodium.h>
#include <unistd.h>

#include "host/store/protected_store.h"
#include "host/store/settings_store.h"

namespace {

namespace fs = std::filesystem;

// The writes as they are, without waiting for the disk: durability is not what is fuzzed here.
class NoSync : public host::store::FileSyscalls {
public:
    int fsync(int) override { return 0; }
};

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

void writeFile(const fs::path& file, std::string_view bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class ScratchDir {
public:
    ScratchDir()
    {
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "ballcards-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        path_ = pattern;
    }
    ~ScratchDir()
    {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

void settings(const fs::path& dir, std::string_view bytes, NoSync& calls)
{
    const fs::path file = dir / "settings.json";
    writeFile(file, bytes);
    host::store::SettingsStore store(file, &calls);
    (void)store.getString("AccountName");
    (void)store.getInteger("serverID1");
    (void)store.getBool("BackgroundMusicVolume");
    (void)store.getFloat("EffectsVolume");
    if (store.loadError()) {
        return;
    }
    store.setString("fuzz-marker", "x");
    check(!store.flush().has_value());
    host::store::SettingsStore again(file, &calls);
    check(!again.loadError().has_value());
    check(again.getString("AccountName") == store.getString("AccountName"));
    check(again.getInteger("serverID1") == store.getInteger("serverID1"));
}

void secrets(const fs::path& dir, std::string_view bytes, bool seal, NoSync& calls)
{
    std::string file(bytes);
    if (seal) {
        // A fixed key and nonce: the plain text is what the fuzzer gave.
        unsigned char key[crypto_secretbox_KEYBYTES];
        for (std::size_t i = 0; i < sizeof key; ++i) {
            key[i] = static_cast<unsigned char>(i * 7 + 1);
        }
        writeFile(dir / "secrets.key", std::string_view(reinterpret_cast<const char*>(key), sizeof key));
        std::string sealed = "BCSECRT1" + std::string(crypto_secretbox_NONCEBYTES, '\x5a');
        const std::size_t header = sealed.size();
        sealed.resize(header + crypto_secretbox_MACBYTES + bytes.size());
        crypto_secretbox_easy(reinterpret_cast<unsigned char*>(sealed.data() + header),
                              reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                              reinterpret_cast<const unsigned char*>(sealed.data() + 8), key);
        file = std::move(sealed);
    } else if (!bytes.empty()) {
        // The first byte says how much of the rest is the key file.
        const std::size_t keyBytes = std::min<std::size_t>(static_cast<unsigned char>(bytes[0]) % 40, bytes.size() - 1);
        writeFile(dir / "secrets.key", bytes.substr(1, keyBytes));
        file = std::string(bytes.substr(1 + keyBytes));
    }
    writeFile(dir / "secrets.bin", file);
    host::store::ProtectedStore store(dir, &calls);
    const auto password = store.get("Password");
    if (store.loadError()) {
        return;
    }
    check(!store.set("fuzz-marker", "x").has_value());
    check(!store.flush().has_value());
    host::store::ProtectedStore again(dir, &calls);
    check(!again.loadError().has_value());
    check(again.get("Password") == password);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return sodium_init() < 0 ? 1 : 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    ScratchDir dir;
    NoSync calls;
    switch (data[0] % 3) {
    case 0:
        settings(dir.path(), bytes, calls);
        break;
    case 1:
        secrets(dir.path(), bytes, /*seal=*/true, calls);
        break;
    default:
        secrets(dir.path(), bytes, /*seal=*/false, calls);
        break;
    }
    return 0;
}
