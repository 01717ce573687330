#pragma once
// The few globals the game declares by name at run time (`declareVar`): a declared name always
// exists, holding false when it was declared with no value. Typed state lives in module structs;
// this table keeps only what the game really looks up by name.

#include <functional>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace app {

class Globals {
public:
    // Stores `value`, or false when it is absent, null or false. A later declaration overwrites.
    void declareVar(const std::string& name, std::optional<nlohmann::json> value = std::nullopt);
    bool has(const std::string& name) const { return values_.count(name) != 0; }
    // The value, or nothing when the name was never declared.
    const nlohmann::json* get(const std::string& name) const;
    void remove(const std::string& name) { values_.erase(name); }

    // `disableUndeclaredVar`: from now on reading or assigning a name that was never declared
    // raises a ScriptError naming it; declareVar still works.
    void disableUndeclaredVar() { guarded_ = true; }
    bool guarded() const { return guarded_; }
    // Plain reads and assignments by name (null for an absent name while unguarded).
    nlohmann::json read(const std::string& name) const;
    void assign(const std::string& name, nlohmann::json value);

private:
    void checkDeclared(const std::string& name) const;

    std::map<std::string, nlohmann::json> values_;
    bool guarded_ = false;
};

// Debug output: `echo` writes only while the debug flag (`_DEBUG`) is 1.
class DebugOutput {
public:
    using Sink = std::function<void(const std::string&)>;
    DebugOutput();
    void setDebug(int flag) { debug_ = flag; }
    int debugFlag() const { return debug_; }
    bool enabled() const { return debug_ == 1; }
    void echo(const std::string& text) const;
    // Always written, whatever the flag (the error hook's dashes and trace).
    void write(const std::string& text) const;
    void setSink(Sink sink) { sink_ = std::move(sink); }

private:
    int debug_ = 0;
    Sink sink_;
};

} // namespace app
