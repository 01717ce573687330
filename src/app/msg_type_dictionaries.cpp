/*
 * Turns the JSON list of message types into lookup tables and answers queries on them.
 * loadMsgTypeDictionaries reads the file and hands its text to parseMsgTypeDictionaries, which
 * takes the numbers through typeNumber and finds the server-to-client classes through
 * teamMessageClass. The first bad entry ends the parse with an error, so a caller gets complete
 * tables or none. The class pointers belong to the descriptor pool, not to the tables.
 */
#include "app/msg_type_dictionaries.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "data/value.h"
#include "host/util/json_parse.h"
#include "proto/team_msg.pb.h"

namespace app {

namespace {

using host::fail;
using nlohmann::json;

// The type number of one direction ({"@value": "10007"}), as text or as a number.
host::Result<int> typeNumber(const json& direction, const std::string& where)
{
    if (!direction.is_object() || !direction.contains("@value")) {
        return fail(where + ": expected an object with \"@value\"");
    }
    const auto number = data::numberOf(direction["@value"]);
    // NaN fails the trunc comparison, as it equals nothing, and infinity fails the upper bound, so
    // the cast below sees only whole numbers that fit: "10007" gives 10007, while 10007.5, -1 and
    // 2147483648 are refused.
    if (!number || std::trunc(*number) != *number || *number < 0 ||
        *number > static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return fail(where + ": \"@value\" is not a type number");
    }
    return static_cast<int>(*number);
}

} // namespace

std::optional<int> MsgTypeDictionaries::c2s(std::string_view name) const
{
    const auto it = netNTTc2sDic.find(name);
    return it == netNTTc2sDic.end() ? std::nullopt : std::optional<int>(it->second);
}

std::optional<int> MsgTypeDictionaries::s2c(std::string_view name) const
{
    const auto it = netNTTs2cDic.find(name);
    return it == netNTTs2cDic.end() ? std::nullopt : std::optional<int>(it->second);
}

const google::protobuf::Descriptor* MsgTypeDictionaries::classOf(int type) const
{
    const auto it = netCodeDic.find(type);
    return it == netCodeDic.end() ? nullptr : it->second;
}

const google::protobuf::Descriptor* teamMessageClass(std::string_view name)
{
    // Naming one generated class keeps the schema's object file, and so its descriptors, linked in.
    const auto* file = com::vekt::velin::network::proto::LoginGame_S2C_Msg::descriptor()->file();
    return file->pool()->FindMessageTypeByName(std::string(kTeamProtoPackage) + "." + std::string(name));
}

host::Result<MsgTypeDictionaries> parseMsgTypeDictionaries(std::string_view text, std::string_view sourceName)
{
    const std::string source(sourceName);
    json doc;
    if (auto error = host::parseJsonLimited(text, doc)) {
        return fail(source + ": " + *error);
    }
    if (!doc.is_array()) {
        return fail(source + ": expected a list of message types");
    }
    MsgTypeDictionaries out;
    for (std::size_t i = 0; i < doc.size(); ++i) {
        const json& entry = doc[i];
        const std::string where = source + ": entry " + std::to_string(i + 1);
        if (!entry.is_object() || !entry.contains("@name") || !entry["@name"].is_string() ||
            entry["@name"].get_ref<const std::string&>().empty()) {
            return fail(where + ": expected an object with a \"@name\" text");
        }
        const std::string& name = entry["@name"].get_ref<const std::string&>();
        if (entry.contains("c2s")) {
            auto number = typeNumber(entry["c2s"], where + " (" + name + ") c2s");
            if (!number) {
                return fail(number.error());
            }
            // Client-to-server names aren't checked against a class here. A repeated name
            // overwrites its earlier number.
            out.netNTTc2sDic[name] = *number;
        }
        if (entry.contains("s2c")) {
            auto number = typeNumber(entry["s2c"], where + " (" + name + ") s2c");
            if (!number) {
                return fail(number.error());
            }
            // For the name Foo this looks up Foo_S2C_Msg in the team package.
            const auto* cls = teamMessageClass(name + std::string(kS2CSuffix));
            if (cls == nullptr) {
                return fail(std::string(kPdlVersionError) + ": " + name + std::string(kS2CSuffix));
            }
            // If two names share a number, the later entry's class wins here, while both names
            // keep the number in netNTTs2cDic.
            out.netCodeDic[*number] = cls;
            out.netNTTs2cDic[name] = *number;
        }
    }
    return out;
}

host::Result<MsgTypeDictionaries> loadMsgTypeDictionaries(const std::filesystem::path& file,
                                                          const std::function<void(const std::string&)>& trace)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (trace) {
            trace(kNoFileTrace);
        }
        // A file that can't be opened counts as success with empty tables, so callers have to ask
        // empty() to notice it.
        return MsgTypeDictionaries{};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseMsgTypeDictionaries(text.str(), file.filename().string());
}

const LongFuc::Entry* LongFuc::find(int type) const
{
    // The returned pointer looks into the map: registering other types leaves it valid, removing
    // this type doesn't, and registering this type again changes the entry it points to.
    const auto it = entries_.find(type);
    return it == entries_.end() ? nullptr : &it->second;
}

} // namespace app
