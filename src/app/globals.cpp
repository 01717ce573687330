#include "app/globals.h"

#include <iostream>

namespace app {

void Globals::declareVar(const std::string& name, std::optional<nlohmann::json> value)
{
    if (!value || value->is_null() || (value->is_boolean() && !value->get<bool>())) {
        values_[name] = false;
        return;
    }
    values_[name] = std::move(*value);
}

const nlohmann::json* Globals::get(const std::string& name) const
{
    auto it = values_.find(name);
    return it == values_.end() ? nullptr : &it->second;
}

DebugOutput::DebugOutput() : sink_([](const std::string& line) { std::cerr << line << '\n'; }) {}

void DebugOutput::echo(const std::string& text) const
{
    if (enabled()) {
        write(text);
    }
}

void DebugOutput::write(const std::string& text) const
{
    if (sink_) {
        sink_(text);
    }
}

} // namespace app
