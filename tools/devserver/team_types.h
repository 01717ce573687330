#pragma once
// The message-type table the team server shares with the client (res/PdlMsgType.json): a JSON
// list of {"@name": NAME, "c2s": {"@value": "10007"}, "s2c": {"@value": "10008"}}. The body of a
// client message NAME is NAME_C2S_Msg, the server's NAME_S2C_Msg (proto/team_msg.proto).

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "devserver/result.h"

namespace devserver {

class TeamTypes {
public:
    static Result<TeamTypes> parse(std::string_view text, const std::string& source);
    static Result<TeamTypes> load(const std::string& file);

    bool empty() const { return c2s_.empty() && s2c_.empty(); }
    std::optional<int> c2s(std::string_view name) const;
    std::optional<int> s2c(std::string_view name) const;
    // The name whose client-to-server number this is.
    std::optional<std::string> nameOfC2s(int type) const;

private:
    std::map<std::string, int, std::less<>> c2s_;
    std::map<std::string, int, std::less<>> s2c_;
    std::map<int, std::string> c2sNames_;
};

} // namespace devserver
