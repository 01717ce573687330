#pragma once
// The long connection's type dictionaries, read once from "PdlMsgType.json": a JSON array of
// {"@name": NAME, "c2s": {"@value": "10007"}, "s2c": {"@value": "10008"}}, either direction
// optional. `netNTTc2sDic` and `netNTTs2cDic` map a name to its type numbers; `netCodeDic` maps a
// server-to-client number to the schema's class NAME_S2C_Msg, found in the descriptor pool.
//
// `longFuc` is the handler table: server-to-client type number -> handler of the parsed message.
// A later registration of a type replaces the earlier one (the module that ran last wins).

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include "host/util/result.h"

namespace app {

inline constexpr std::string_view kMsgTypeFile = "PdlMsgType.json";
inline constexpr std::string_view kTeamProtoPackage = "com.vekt.velin.network.proto";
inline constexpr std::string_view kS2CSuffix = "_S2C_Msg";
inline constexpr std::string_view kC2SSuffix = "_C2S_Msg";
inline constexpr const char* kPdlVersionError = "json version different with pdl version";
inline constexpr const char* kNoFileTrace = "No  file";

struct MsgTypeDictionaries {
    std::map<std::string, int, std::less<>> netNTTc2sDic;
    std::map<std::string, int, std::less<>> netNTTs2cDic;
    std::map<int, const google::protobuf::Descriptor*> netCodeDic;

    std::optional<int> c2s(std::string_view name) const;
    std::optional<int> s2c(std::string_view name) const;
    // The class of a server-to-client type; null when the table has none.
    const google::protobuf::Descriptor* classOf(int type) const;
    bool empty() const { return netNTTc2sDic.empty() && netNTTs2cDic.empty(); }
};

// The team-mode class of that name (without the package), or null.
const google::protobuf::Descriptor* teamMessageClass(std::string_view name);

// Builds the dictionaries from the file's text. A malformed file fails with the source, the entry
// and the field at fault; a server-to-client name without its class fails with
// kPdlVersionError and the name.
host::Result<MsgTypeDictionaries> parseMsgTypeDictionaries(std::string_view text, std::string_view sourceName);

// Reads the file; a missing file gives empty dictionaries and writes kNoFileTrace to `trace`.
host::Result<MsgTypeDictionaries> loadMsgTypeDictionaries(const std::filesystem::path& file,
                                                          const std::function<void(const std::string&)>& trace);

class LongFuc {
public:
    using Handler = std::function<void(const google::protobuf::Message&)>;

    struct Entry {
        const google::protobuf::Descriptor* messageType = nullptr; // the class the handler takes
        Handler handler;
    };

    // Registers (or replaces) the handler of a server-to-client type; it takes `Msg` only.
    template <class Msg>
    void on(int type, std::function<void(const Msg&)> handler)
    {
        entries_[type] = Entry{Msg::descriptor(), [handler = std::move(handler)](const google::protobuf::Message& m) {
                                   handler(static_cast<const Msg&>(m));
                               }};
    }
    void remove(int type) { entries_.erase(type); }
    const Entry* find(int type) const;
    std::size_t size() const { return entries_.size(); }

private:
    std::map<int, Entry> entries_;
};

} // namespace app
