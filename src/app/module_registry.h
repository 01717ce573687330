#pragma once
// Game modules by name. `exec` runs a module's body at most once per run and records every key it
// was asked for, in call order, as the game's loader always did. A body starts by naming the
// modules it needs (`need`), which run then, before the rest of it, so that the states and
// handlers it builds on are there whichever module is asked for first.

#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// An error a module raises; it reaches the error hook.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ModuleRegistry {
public:
    using Body = std::function<void()>;
    using Trace = std::function<void(const std::string&)>;

    // Registering a name twice is a programming error: std::logic_error naming it, in every build.
    void add(const std::string& name, Body body);
    bool has(const std::string& name) const { return bodies_.count(name) != 0; }
    std::vector<std::string> names() const;

    // Runs the module the first time; records the key every time. A name that no module has is
    // traced and skipped. A module's error propagates to the caller (the module then counts as not
    // loaded, so asking again runs it again).
    void exec(const std::string& name);
    bool isLoaded(const std::string& name) const { return loaded_.count(keyFor(name)) != 0; }
    // Every key asked for, in order, repeats included.
    const std::vector<std::string>& recordedKeys() const { return recorded_; }

    // Called first thing in a module's body: runs each module named that has not run yet, in
    // order, and keeps the list as that module's needs. These runs are not keys asked for (the
    // start-up's record stays the game's). A name no module has goes the way `exec` sends it
    // (traced or warned); calling it outside a body is a programming error (std::logic_error).
    void need(std::initializer_list<std::string_view> names);
    // The needs a module named when its body ran; empty for one that named none or did not run.
    std::vector<std::string> needsOf(const std::string& name) const;
    // Forgets every loaded module so that each would run again.
    void forgetLoaded();

    static std::string keyFor(const std::string& name) { return "scripts/" + name; }
    void setTrace(Trace t) { trace_ = std::move(t); }
    // Told the name of a module asked for that has no body (instead of the trace).
    void setUnknownModule(Trace t) { unknown_ = std::move(t); }

private:
    // Runs the body of a module not loaded nor running; false when no module has that name.
    bool run(const std::string& name);
    void skipUnknown(const std::string& name);

    std::map<std::string, Body> bodies_;
    std::map<std::string, std::vector<std::string>> needs_;
    std::set<std::string> loaded_;
    std::set<std::string> running_;
    std::vector<std::string> stack_; // the bodies running, innermost last
    std::vector<std::string> recorded_;
    Trace trace_;
    Trace unknown_;
};

} // namespace app
