#pragma once
// The legacy world peer's strict reading of a packet body and its card lookup, shared by the
// peer's packet answers.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/net/byte_stream.h"

namespace devserver::legacybody {

using json = nlohmann::json;
using host::net::ByteStream;

struct Refused {};

// The body read strictly: a read past the end, or bytes left at the end, refuses the packet.
class Body {
public:
    explicit Body(const std::string& bytes) : in_(bytes) {}
    double id()
    {
        const auto v = in_.readDouble();
        if (!v) {
            throw Refused{};
        }
        return *v;
    }
    int byte()
    {
        const auto v = in_.readInt8();
        if (!v) {
            throw Refused{};
        }
        return *v;
    }
    std::int32_t int32()
    {
        const auto v = in_.readInt32();
        if (!v) {
            throw Refused{};
        }
        return *v;
    }
    std::vector<double> ids(std::size_t count)
    {
        if (count > in_.remaining() / 8) {
            throw Refused{};
        }
        std::vector<double> out;
        for (std::size_t i = 0; i < count; ++i) {
            out.push_back(id());
        }
        return out;
    }
    void end() const
    {
        if (in_.remaining() != 0) {
            throw Refused{};
        }
    }

private:
    ByteStream in_;
};

inline json* findCard(json& cards, double uid)
{
    for (auto& c : cards) {
        if (c.is_object() && c.value("id", 0.0) == uid) {
            return &c;
        }
    }
    return nullptr;
}

} // namespace devserver::legacybody
