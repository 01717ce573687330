#pragma once
// The card detail (`liebiaoScene`, "Gui18") that the earlier screens push over themselves and fill
// with `win08a_init` (the card's unique id and a `win08aMode`).

namespace app {
class App;
}

namespace legacy {

inline constexpr int kDetailJustDisplay = 1; // `win08aMode.kJustDisplay`
inline constexpr int kDetailSelect = 2;      // `win08aMode.kSelect`

void pushCardDetail(app::App& app, long long uid, int mode);

} // namespace legacy
