#pragma once
// Battle values kept against memory editing: each value is stored masked with a key drawn for the
// battle, beside a check word over the masked form. A value changed in memory no longer matches
// its check, and the reader is told so instead of getting the edited number.

#include <cstdint>
#include <optional>

namespace combat {

struct BattleKey {
    std::uint64_t mask = 0;
    std::uint64_t salt = 0;
    // A fresh key from the system's random source.
    static BattleKey draw();
};

class ProtectedValue {
public:
    // The form memory holds: what an editor of memory would see and change.
    struct Sealed {
        std::uint64_t masked = 0;
        std::uint64_t check = 0;
    };

    bool holds() const { return holds_; }
    void seal(double value, const BattleKey& key);
    // The value; nothing when none was stored or when the check fails (`broken` says which).
    std::optional<double> open(const BattleKey& key) const;
    bool broken(const BattleKey& key) const;

    Sealed& sealed() { return sealed_; }

private:
    Sealed sealed_;
    bool holds_ = false;
};

} // namespace combat
