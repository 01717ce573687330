#pragma once
// Where the view builders and picture lookups write their debug lines, and whether this is a
// debug run (some lookups raise an error there instead of writing a line).

#include <functional>
#include <string>

namespace data {

struct ViewTrace {
    std::function<void(const std::string&)> sink;
    bool debugBuild = false;

    void operator()(const std::string& line) const
    {
        if (sink) {
            sink(line);
        }
    }
};

} // namespace data
