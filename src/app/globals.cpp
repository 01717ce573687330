/*
 * Keeps a table of named JSON values, with an optional guard against undeclared names, and a debug
 * writer that passes lines to a replaceable sink.
 */
#include "app/globals.h"

#include <iostream>

#include "app/module_registry.h"

namespace app {

void Globals::declareVar(const std::string& name, std::optional<nlohmann::json> value)
{
    // Only an absent value, null and false end up as false; 0 and an empty string are stored as
    // given.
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

void Globals::checkDeclared(const std::string& name) const
{
    if (guarded_ && values_.count(name) == 0) {
        // The name is always text, so its type reads "string", as the game's message had it.
        throw ScriptError("变量没有定义不能赋值" + name + "  type=string");
    }
}

nlohmann::json Globals::read(const std::string& name) const
{
    checkDeclared(name);
    auto it = values_.find(name);
    // While unguarded, an absent name reads as null and is not added to the table.
    return it == values_.end() ? nlohmann::json() : it->second;
}

void Globals::assign(const std::string& name, nlohmann::json value)
{
    checkDeclared(name);
    values_[name] = std::move(value);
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
    // Calling an empty std::function throws, so with an empty sink the line is dropped instead.
    if (sink_) {
        sink_(text);
    }
}

} // namespace app
