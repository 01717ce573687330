#pragma once
// The one place where request bodies are written. Screens name the controller, the method and
// typed parameters (or, for the platform server, plain form pairs); the builder writes and
// escapes the body, so that no value a player typed can add a field or change the request.
//
// Game server:  "c=" controller "&m=" method "&params=" {key:value,...} "&k=" login key
// Platform:     "op=openTip&name=..." (plain pairs)
//
// Escaping, in two layers:
// - inside the `params` literal a text value is quoted with ' and every character that delimits
//   the form or the literal (' " \ , { } [ ] : & = % + # ? space and control characters) is
//   written as \uXXXX; letters, digits, other punctuation and non-ASCII text stay as they are;
// - every form value is then percent-encoded for the characters that would change the form
//   (% & = + # space, control characters). A literal built above contains none of them, so the
//   params part reaches the server exactly as "{code:'1001',tenFlag:1}".
// The body always travels as a POST body, never in the URL: it holds the login key.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace app {

// A finished request body. Only the builders below make one.
class FormBody {
public:
    const std::string& text() const { return text_; }
    // The body with the values of the secret fields (k, key, pass...) replaced by "***", for
    // debug lines.
    std::string masked() const;
    bool operator==(const FormBody&) const = default;

private:
    explicit FormBody(std::string text) : text_(std::move(text)) {}
    friend class Form;
    std::string text_;
};

// Typed parameters of a game request, written in the order they were added. Keys must be bare
// words (letters, digits, "_", not starting with a digit): they are fixed by the code that sends.
class Params {
public:
    Params() = default;

    Params& number(std::string_view key, long long value);
    Params& number(std::string_view key, double value);
    // 0/1 flags are written bare ("tenFlag:1").
    Params& flag(std::string_view key, bool value);
    // Quoted and escaped text.
    Params& text(std::string_view key, std::string_view value);
    // A bare word, unquoted ("r:a"); a value that is not a bare word is refused like a bad key.
    Params& bareWord(std::string_view key, std::string_view value);
    // A list of ids as one quoted text of the ids joined by commas ("cardIdList:'3,5,8'").
    Params& idList(std::string_view key, const std::vector<long long>& ids);

    bool empty() const { return entries_.empty(); }
    // The object literal: "{}" without parameters.
    std::string literal() const;

private:
    void add(std::string_view key, std::string written);
    std::vector<std::pair<std::string, std::string>> entries_;
};

// Plain form pairs, each value percent-encoded where needed. Names must be bare words.
class Form {
public:
    Form() = default;
    Form(std::initializer_list<std::pair<std::string_view, std::string_view>> pairs);
    Form& add(std::string_view name, std::string_view value);
    FormBody body() const;

private:
    std::vector<std::pair<std::string, std::string>> pairs_;
};

// One game request: controller and method, with parameters, or with none at all for the
// argument-free methods of `Boss`, which leave the whole "&params=" part out.
struct GameCall {
    std::string c;
    std::string m;
    std::variant<Params, std::monostate> params = Params{};

    // c and m with "params={}" or the given parameters.
    static GameCall of(std::string c, std::string m, Params params = {});
    // c and m without any params part ("c=Boss&m=refresh&k=...").
    static GameCall withoutParams(std::string c, std::string m);
};

// The body of a game request with the login key.
FormBody buildGameBody(const GameCall& call, std::string_view playerKey);

// The game server's request URL: the area's "host:port" followed by "/ZUDudIzozev/api?".
std::string gameUrl(std::string_view otherSeverIp);
// A platform operation's URL: "host:port" followed by "/ZOZovu/" and the path, with or without the
// trailing "?".
std::string platformUrl(std::string_view PlatformSeverIp, std::string_view path, bool trailingQuestionMark = true);

// Percent-encoding of one form value (see above).
std::string encodeFormValue(std::string_view value);
// The quoted, escaped text of a params literal (see above).
std::string quoteLiteralText(std::string_view value);
// Whether a key or form name is a bare word.
bool isBareWord(std::string_view word);

} // namespace app
