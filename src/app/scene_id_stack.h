#pragma once
// `g_SceneIdStack`: screen ids ("win02a", "win07d"...) that the older card screens push and pop.

#include <optional>
#include <string>
#include <vector>

namespace app {

class DebugOutput;

class SceneIdStack {
public:
    // An absent id is ignored.
    void push(const std::optional<std::string>& id, const DebugOutput& debug);
    // The top id, or nothing when empty.
    std::optional<std::string> pop();
    // The top id; empty text when empty.
    std::string top() const;
    // Writes the stack to the debug output, top first.
    void print(const DebugOutput& debug) const;
    // Back to the single entry "win02a".
    void popToHomeScene();

    std::size_t size() const { return stack_.size(); }
    const std::vector<std::string>& stack() const { return stack_; }

private:
    std::vector<std::string> stack_;
};

} // namespace app
