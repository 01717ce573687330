#pragma once
// The one list of names that carry secrets in a request (login keys, passwords, tokens,
// receipts), shared by the client's debug lines and the dev server's request log, and the
// masking of a request text by it.

#include <array>
#include <string>
#include <string_view>

namespace host {

struct SecretNameRule {
    enum class Match { whole, ending, containing };
    std::string_view text; // small letters; names are compared with their ASCII capitals made small
    Match match;
};

// Form fields ("k", "pass", "p1"...) and keys inside the `params` object literal ("password",
// "oldPsw", "loginKey"...) alike. "pass" only as a whole name: `passiveSkillCode` is no secret.
inline constexpr std::array<SecretNameRule, 13> kSecretNames = {{
    {"k", SecretNameRule::Match::whole},
    {"pass", SecretNameRule::Match::whole},
    {"p1", SecretNameRule::Match::whole},
    {"p2", SecretNameRule::Match::whole},
    {"p3", SecretNameRule::Match::whole},
    {"receipt", SecretNameRule::Match::whole},
    {"key", SecretNameRule::Match::ending}, // key, loginKey, sessionKey, playerKey
    {"password", SecretNameRule::Match::containing},
    {"passwd", SecretNameRule::Match::containing},
    {"psw", SecretNameRule::Match::containing}, // oldPsw, newPsw
    {"pwd", SecretNameRule::Match::containing},
    {"token", SecretNameRule::Match::containing},
    {"secret", SecretNameRule::Match::containing},
}};

// Whether a field or key name (already percent-decoded) names a secret.
bool isSecretName(std::string_view name);

// A form text ("name=value&...") with the value of every secret field, and of every secret key
// inside the `params` object literal at any depth, replaced by "***". Everything else stands as
// sent, but for `params`, which is shown percent-decoded. A literal that cannot be read to its
// end is masked from the point where reading stopped.
std::string maskSecrets(std::string_view formText);

} // namespace host
