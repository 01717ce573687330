#pragma once
// Named entry points: functions of one module that other modules call by the game's name, without
// including that module. The owner of the contract declares a tag type next to its callers:
//
//   struct EnterGameScene {
//       static constexpr std::string_view name = "EnterGameScene";
//       static constexpr std::string_view module = "win01b"; // the module that defines it
//       using Signature = void();
//   };
//
// the defining module sets it when its body runs, `app.entries().define<EnterGameScene>(fn)`
// (a later definition replaces an earlier one: the module that ran last wins), and a caller runs
// `callEntry<EnterGameScene>(app)`. Calling an entry nobody defined raises a ScriptError naming
// it, unless its module is on the not-yet-built list (module_list.h): then it is traced.

#include <any>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "app/application.h"
#include "app/module_list.h"
#include "app/module_registry.h"

namespace app {

template <class E>
concept EntryPoint = requires
{
    {
        E::name
        } -> std::convertible_to<std::string_view>;
    {
        E::module
        } -> std::convertible_to<std::string_view>;
    typename E::Signature;
};

class EntryPoints {
public:
    template <EntryPoint E>
    void define(std::function<typename E::Signature> fn)
    {
        fns_[std::type_index(typeid(E))] = std::move(fn);
    }
    template <EntryPoint E>
    void remove()
    {
        fns_.erase(std::type_index(typeid(E)));
    }
    // The function, or null when nobody defined it.
    template <EntryPoint E>
    const std::function<typename E::Signature>* find() const
    {
        auto it = fns_.find(std::type_index(typeid(E)));
        if (it == fns_.end()) {
            return nullptr;
        }
        const auto* fn = std::any_cast<std::function<typename E::Signature>>(&it->second);
        return fn != nullptr && *fn ? fn : nullptr;
    }

    // The names of calls that found no definition while their module is not built yet, in order
    // (each is traced once, by the call).
    void noteNotBuilt(std::string_view name) { notBuilt_.emplace_back(name); }
    const std::vector<std::string>& notBuiltCalls() const { return notBuilt_; }

private:
    std::map<std::type_index, std::any> fns_;
    std::vector<std::string> notBuilt_;
};

// Calls the entry point; see above for one that nobody defined.
template <EntryPoint E, class... Args>
void callEntry(App& app, Args&&... args)
{
    if (const auto* fn = app.entries().find<E>()) {
        (*fn)(std::forward<Args>(args)...);
        return;
    }
    if (isNotYetBuilt(E::module)) {
        app.entries().noteNotBuilt(E::name);
        app.debug().echo(std::string(E::name) + ": module " + std::string(E::module) + " is not built yet; skipped");
        return;
    }
    throw ScriptError(std::string(E::name) + " is not defined (module " + std::string(E::module) + ")");
}

} // namespace app
