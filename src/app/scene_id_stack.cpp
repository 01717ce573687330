/*
 * Keeps screen ids in a vector whose back is the top of the stack; pop and top both accept an
 * empty stack.
 */
#include "app/scene_id_stack.h"

#include "app/globals.h"

namespace app {

void SceneIdStack::push(const std::optional<std::string>& id, const DebugOutput& debug)
{
    if (!id) {
        return;
    }
    stack_.push_back(*id);
    debug.echo("g_SceneIdStack push " + *id);
}

std::optional<std::string> SceneIdStack::pop()
{
    if (stack_.empty()) {
        return std::nullopt;
    }
    std::string id = std::move(stack_.back());
    stack_.pop_back();
    return id;
}

std::string SceneIdStack::top() const
{
    return stack_.empty() ? std::string{} : stack_.back();
}

void SceneIdStack::print(const DebugOutput& debug) const
{
    for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
        debug.echo(*it);
    }
}

void SceneIdStack::popToHomeScene()
{
    // Replaces whatever was there, even nothing, so the size is 1 afterwards.
    stack_.assign(1, "win02a");
}

} // namespace app
