#pragma once
// `CDKeyWindow`: the gift-code window ("Gui26"). The player types a code; letters and digits only
// go to the game server ("Canal", "cdkey", code 50001); the reply's rewards show in the reward
// pop-up.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/modal_layer.h"
#include "app/request.h"
#include "data/pack_bonus.h"
#include "data/player_store.h"
#include "host/engine/text_field.h"

namespace app {
class App;
}

namespace ui {

// The redemption's rewards (`playerPackBonusInfo`) in either of their two shapes: a list of pack
// records, as other replies carry it, or a single item id. Anything else is unreadable.
struct GiftRewards {
    std::vector<data::PackBonus> packs;
    std::optional<long long> itemId;
    static data::Result<GiftRewards> fromJsonValue(const nlohmann::json& value, const std::string& path);
    static nlohmann::json form();
};

// The redemption's reply: the player store's part, and the rewards when there are any.
struct GiftCodeFields {
    static constexpr std::string_view kJsonName = "giftCode";
    std::optional<GiftRewards> playerPackBonusInfo;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("playerPackBonusInfo", s.playerPackBonusInfo);
    }
};
using GiftCodeReply = data::WithStore<GiftCodeFields>;

struct RedeemGiftCode {
    static constexpr app::RequestCode code{50, 1}; // the settings screen's slot
    using Reply = GiftCodeReply;
    std::string cdkey;
    app::GameCall call() const { return app::GameCall::of("Canal", "cdkey", app::Params().text("cdkey", cdkey)); }
};

// The last redemption's rewards (`playerPackBonusInfo` of `win01bData`).
struct GiftCodeState {
    std::optional<GiftRewards> playerPackBonusInfo;
};

class CDKeyWindow : public std::enable_shared_from_this<CDKeyWindow> {
public:
    static constexpr const char* kLayout = "Gui26";
    static constexpr std::size_t kMaxLength = 14;

    // A new window, built at once; null when its layout does not build.
    static std::shared_ptr<CDKeyWindow> create(app::App& app);
    void renderTo(host::Node& parent);
    void onActionEnd();
    void onActivationBtnClicked();
    void onBackBtnClicked();
    void onWindowClosed();
    // True when every byte is an ASCII digit or letter (an empty text too).
    static bool verifyKey(std::string_view text);

    // The window owns its controller; the controller refers to the window without owning it.
    std::weak_ptr<app::ModalLayer> window;
    std::shared_ptr<host::CursorTextField> tempInput;
    bool enableClick = false;

private:
    app::App* app_ = nullptr;
    std::shared_ptr<app::ModalLayer> unplaced_; // held from create until renderTo
};

// The module body: its state and the reply handler of code 50001.
void cdKeyWindowModule(app::App& app);

} // namespace ui
