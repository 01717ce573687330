#pragma once
// The earlier card-draw screen (module `gui22`, scene `dianjiangScene`, slot 13): three tiers of
// single draws with the friendship points left, the free-draw counts and the countdowns to the
// next free draw. Its key has no layout, so nothing reaches it; it works when called.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/request.h"
#include "data/player_store.h"
#include "host/engine/node.h"
#include "host/engine/scheduler.h"
#include "ui/shop_badge.h"

namespace app {
class App;
}
namespace host {
class Scene;
}

namespace social {

inline constexpr int kDrawSlot = 13;
inline constexpr std::string_view kDrawSceneKey = "dianjiangScene";
inline constexpr std::string_view kSelectPanelLayout = "Gui22_selectPanel";
inline constexpr int kSelectPanelTag = 1004;

// Tags of the labels the screen lays on its root (its key has no layout of its own).
enum DrawLabel : int {
    kFriendPointsLabel = 1,
    kFriendPriceLabel,
    kMiddlePriceLabel,
    kMiddleCountdownLabel,
    kMiddleFreeLabel,
    kHighPriceLabel,
    kHighCountdownLabel,
    kHighFreeLabel,
    kHighTimeLeftCaption,
};

// A tier's free draw: whether its countdown runs and the seconds left.
struct DrawCountdown {
    bool running = false;
    long long left = 0;
};

// The module's state for the run.
struct Gui22State {
    // True while no refresh has found a record of the type (1, 3, 6, 7).
    bool firstFriend = true;
    bool firstMiddle = true;
    bool firstHigh = true;
    bool firstHighPaid = true;
    DrawCountdown middle;
    DrawCountdown high;
    std::optional<host::TimerId> timer;
    host::WeakNodePtr selectPanel;
    bool selectPanelBuilt = false; // the panel is built once a run
    host::WeakNodePtr root;
};

// The type each button sends.
long long friendshipDrawType(const Gui22State& s);
long long middleDrawType(const Gui22State& s);
long long highDrawType(const Gui22State& s);
// The countdown as "hh:mm:ss", each part at least two digits.
std::string countdownText(long long seconds);
// Steps 4 to 6 of a refresh over the history: the flags, then each tier's countdown by its last
// free draw (a tier without the record its rule needs keeps its countdown as it was).
void scanDrawHistory(Gui22State& s, const std::vector<ui::CardDrawRecord>& history, long long nowSeconds,
                     long long middleCooldown, long long highCooldown);

struct DrawReplyFields {
    static constexpr std::string_view kJsonName = "draw";
    std::optional<std::vector<ui::CardDrawRecord>> cardDrawInfo;
    std::vector<long long> cardDrawResultInfo; // the cards drawn (Card ids); this screen keeps them and shows none
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("cardDrawInfo", s.cardDrawInfo);
        v("cardDrawResultInfo", s.cardDrawResultInfo);
    }
};
struct DrawInfoFields {
    static constexpr std::string_view kJsonName = "getDrawInfo";
    std::optional<std::vector<ui::CardDrawRecord>> cardDrawInfo;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("cardDrawInfo", s.cardDrawInfo);
    }
};
struct EarlierDraw {
    static constexpr app::RequestCode code{kDrawSlot, 1};
    using Reply = data::WithStore<DrawReplyFields>;
    long long type = 1;
    app::GameCall call() const
    {
        return app::GameCall::of("Card", "draw", app::Params().number("type", type).number("tenFlag", 0LL));
    }
};
struct EarlierDrawInfo {
    static constexpr app::RequestCode code{kDrawSlot, 2};
    using Reply = DrawInfoFields;
    app::GameCall call() const { return app::GameCall::of("Card", "getDrawInfo"); }
};

void gui22Module(app::App& app);
void gui22_init(app::App& app, host::Scene& scene);
// `getBaiwanCard`, `getQianwanCard`, `getYiwanCard`: a draw of the tier.
void sendEarlierDraw(app::App& app, long long type);
// The selection panel's builder (nothing calls it).
void buildSelectPanel(app::App& app);

} // namespace social
