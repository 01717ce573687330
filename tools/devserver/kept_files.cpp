#include "devserver/kept_files.h"

#include <sodium.h>

#include "devserver/json_util.h"
#include "host/store/atomic_file.h"

namespace devserver {

Result<std::optional<nlohmann::json>> readKeptFile(const std::filesystem::path& file)
{
    std::string bytes;
    if (auto error = host::store::readWholeFile(file, bytes)) {
        if (error->kind == host::store::FileReadError::Kind::missing) {
            return std::optional<nlohmann::json>{};
        }
        return Failure{error->reason};
    }
    auto doc = parseJson(bytes, file.string());
    if (!doc) {
        return Failure{doc.error()};
    }
    return std::optional<nlohmann::json>{std::move(doc).value()};
}

std::optional<std::string> hashPassword(const std::string& password)
{
    if (sodium_init() < 0) {
        return std::nullopt;
    }
    // The least work the hash allows: a registration is answered at once (the client's scripted
    // runs wait for it), and a loopback server's test accounts need no more than not being clear.
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_MIN,
                          crypto_pwhash_MEMLIMIT_MIN) != 0) {
        return std::nullopt;
    }
    return std::string(out);
}

bool passwordMatchesHash(const std::string& password, const std::string& hash)
{
    return sodium_init() >= 0 && crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

std::string hashKey(const std::string& key)
{
    unsigned char digest[crypto_generichash_BYTES];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(key.data()), key.size(), nullptr,
                       0);
    char hex[sizeof digest * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}

} // namespace devserver
