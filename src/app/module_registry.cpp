/*
 * Runs registered bodies on demand, directly through exec or nested through need, which both end
 * in run. While a body runs, its key sits in running_ and its name on stack_; once it returns, the
 * key goes to loaded_, and both entry points skip keys found in either set. An unknown name is
 * only reported, so bodies have to be added before they are asked for.
 */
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
    // Recorded before the check below, so a repeated or unknown name still leaves its key.
    recorded_.push_back(key);
    if (loaded_.count(key) != 0 || running_.count(key) != 0) {
        return; // loaded, or loading right now (a module that asks for itself)
    }
    if (!run(name)) {
        skipUnknown(name);
    }
}

void ModuleRegistry::skipUnknown(const std::string& name)
{
    if (unknown_) {
        unknown_(name);
    } else if (trace_) {
        trace_("module " + name + " is not built; skipped");
    }
}

bool ModuleRegistry::run(const std::string& name)
{
    auto it = bodies_.find(name);
    if (it == bodies_.end()) {
        return false;
    }
    const std::string key = keyFor(name);
    running_.insert(key);
    stack_.push_back(name);
    try {
        it->second();
    } catch (...) {
        // Without this cleanup a failed module would still count as running, and later requests
        // would skip it.
        running_.erase(key);
        stack_.pop_back();
        throw;
    }
    running_.erase(key);
    stack_.pop_back();
    loaded_.insert(key);
    return true;
}

void ModuleRegistry::need(std::initializer_list<std::string_view> names)
{
    if (stack_.empty()) {
        throw std::logic_error("need() is called from a module's body");
    }
    const std::string self = stack_.back();
    auto& listed = needs_[self];
    // A second need in the same body replaces the first list.
    listed.clear();
    for (auto n : names) {
        listed.emplace_back(n);
    }
    // Copied: a needed body may name needs of its own.
    const std::vector<std::string> wanted = listed;
    for (const auto& name : wanted) {
        const std::string key = keyFor(name);
        // Breaks cycles: if A needs B and B needs A, B runs while A waits, so B can't count on A
        // being finished.
        if (loaded_.count(key) != 0 || running_.count(key) != 0) {
            continue;
        }
        if (!run(name)) {
            skipUnknown(name);
        }
    }
}

std::vector<std::string> ModuleRegistry::needsOf(const std::string& name) const
{
    auto it = needs_.find(name);
    return it == needs_.end() ? std::vector<std::string>{} : it->second;
}

void ModuleRegistry::forgetLoaded()
{
    loaded_.clear();
}

} // namespace app
