#pragma once
// What the other screen areas use of the account screens, without the screens themselves.

#include <string_view>

namespace app {

// The tutorial's master switch, owned by the guide engine; the first-card screen asks it
// (first_card.h).
struct YindaoSwtich {
    static constexpr std::string_view name = "yindaoSwtich";
    static constexpr std::string_view module = "freshGuider";
    using Signature = bool();
};

} // namespace app
