/*
 * Builds the lookup between message names and type numbers from a JSON list. load reads the file
 * whole and hands it to parse, which fills a table for each direction plus a reverse one for
 * client numbers; the lookups then only read these tables. The first bad entry fails the parse, so
 * a caller gets a full table or a message.
 */
#include "devserver/team_types.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "host/util/json_parse.h"

namespace devserver {

namespace {

// {"@value": "10007"} (or a bare number) as a type number.
std::optional<int> typeNumber(const nlohmann::json& direction)
{
    if (!direction.is_object() || !direction.contains("@value")) {
        return std::nullopt;
    }
    const auto& v = direction["@value"];
    if (v.is_number_integer()) {
        return v.get<int>();
    }
    if (!v.is_string()) {
        return std::nullopt;
    }
    const auto& s = v.get_ref<const std::string&>();
    int out = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars stops at the first character that is no digit without reporting it, so the end is
    // checked too: "10007x" yields 10007 with one character left and is refused. An empty or
    // overflowing string sets ec.
    if (ec != std::errc() || end != s.data() + s.size() || out < 0) {
        return std::nullopt;
    }
    return out;
}

// std::less<> lets find compare the string_view itself, with no temporary string.
std::optional<int> lookUp(const std::map<std::string, int, std::less<>>& map, std::string_view name)
{
    auto it = map.find(name);
    return it == map.end() ? std::nullopt : std::optional<int>(it->second);
}

} // namespace

Result<TeamTypes> TeamTypes::parse(std::string_view text, const std::string& source)
{
    nlohmann::json doc;
    if (auto error = host::parseJsonLimited(text, doc)) {
        return Failure{source + ": " + *error};
    }
    if (!doc.is_array()) {
        return Failure{source + ": expected a list"};
    }
    TeamTypes out;
    for (std::size_t i = 0; i < doc.size(); ++i) {
        const auto& e = doc[i];
        const std::string where = source + " entry " + std::to_string(i + 1);
        if (!e.is_object() || !e.contains("@name") || !e["@name"].is_string()) {
            return Failure{where + ": no \"@name\""};
        }
        const std::string name = e["@name"].get<std::string>();
        for (const char* dir : {"c2s", "s2c"}) {
            // A message may go one way only, so a missing direction is no error.
            if (!e.contains(dir)) {
                continue;
            }
            auto type = typeNumber(e[dir]);
            if (!type) {
                return Failure{where + " " + dir + ": not a type number"};
            }
            if (dir[0] == 'c') {
                // A repeated name or number overwrites the earlier one, so the last entry wins.
                out.c2s_[name] = *type;
                out.c2sNames_[*type] = name;
            } else {
                out.s2c_[name] = *type;
            }
        }
    }
    return out;
}

Result<TeamTypes> TeamTypes::load(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return Failure{"cannot read " + file};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), file);
}

std::optional<int> TeamTypes::c2s(std::string_view name) const
{
    return lookUp(c2s_, name);
}

std::optional<int> TeamTypes::s2c(std::string_view name) const
{
    return lookUp(s2c_, name);
}

std::optional<std::string> TeamTypes::nameOfC2s(int type) const
{
    auto it = c2sNames_.find(type);
    return it == c2sNames_.end() ? std::nullopt : std::optional<std::string>(it->second);
}

} // namespace devserver
