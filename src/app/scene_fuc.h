#pragma once
// `SceneFuc`: the reply handlers by screen slot and handler number (1 to 999). A request code is
// slot x 1000 + handler number. Screen modules fill their slot when they load; the reply router
// calls the handlers. Registering a number again replaces the earlier handler (the module that
// ran last wins).

#include <functional>
#include <map>
#include <optional>

#include <nlohmann/json.hpp>

namespace app {

// Receives the reply's `result` (or, for the few handlers that ask for it, the whole envelope).
using ReplyHandler = std::function<void(const nlohmann::json& reply)>;

struct RequestCode {
    int slot = 0;
    int handler = 0;
    int code() const { return slot * 1000 + handler; }
};

// The slot and handler of a code; nothing for codes below 1000 or a handler number 0.
std::optional<RequestCode> splitRequestCode(long long code);

class SceneFuc {
public:
    void set(int slot, int handler, ReplyHandler fn) { slots_[slot][handler] = std::move(fn); }
    void remove(int slot, int handler);
    bool hasSlot(int slot) const { return slots_.count(slot) != 0; }
    // Creates the slot's table when absent (a module does this when it loads).
    void ensureSlot(int slot) { slots_[slot]; }
    // The handler, or an empty function.
    ReplyHandler get(int slot, int handler) const;
    std::size_t slotCount() const { return slots_.size(); }

private:
    std::map<int, std::map<int, ReplyHandler>> slots_;
};

} // namespace app
