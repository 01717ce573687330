#include "app/module_registry.h"

namespace app {

void ModuleRegistry::add(const std::string& name, Body body)
{
    if (bodies_.count(name) != 0) {
        throw std::logic_error("module registered twice: " + name);
    }
    bodies_[name] = std::move(body);
}

std::vector<std::string> ModuleRegistry::names() const
{
    std::vector<std::string> out;
    for (const auto& [name, body] : bodies_) {
        out.push_back(name);
    }
    return out;
}

void ModuleRegistry::exec(const std::string& name)
{
    const std::string key = keyFor(name);
    if (trace_) {
        trace_("exec " + key);
    }
    recorded_.push_back(key);
    if (loaded_.count(key) != 0 || running_.count(key) != 0) {
        return; // loaded, or loading right now (a module that asks for itself)
    }
    auto it = bodies_.find(name);
    if (it == bodies_.end()) {
        if (unknown_) {
            unknown_(name);
        } else if (trace_) {
            trace_("module " + name + " is not built; skipped");
        }
        return;
    }
    running_.insert(key);
    try {
        it->second();
    } catch (...) {
        running_.erase(key);
        throw;
    }
    running_.erase(key);
    loaded_.insert(key);
}

void ModuleRegistry::forgetLoaded()
{
    loaded_.clear();
}

} // namespace app
