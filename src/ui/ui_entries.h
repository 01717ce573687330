#pragma once
// The functions of other modules that the shared windows call by the game's names (entry points,
// app/entry_points.h). Each owner defines its entry when its module runs; a call of an entry whose
// module is not built yet is traced and skipped, and a call that needs an answer takes the fallback
// its caller gives.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/entry_points.h"
#include "data/equipment_view.h"
#include "host/engine/node.h"

namespace ui {

// The tutorial: shows a step of a guide on a scene.
struct FreshGuider {
    static constexpr std::string_view name = "freshGuider";
    static constexpr std::string_view module = "freshGuider";
    using Signature = void(const std::string& guide, const std::string& step, host::Node* scene);
};

// The card detail screen's opener; it clears `bChanging` of the scene table.
struct Win08aInit {
    static constexpr std::string_view name = "win08a_init";
    static constexpr std::string_view module = "win08a";
    using Signature = void(long long id, int mode, const std::optional<nlohmann::json>& extra);
};

// The equipment detail layer, in its stand-alone form when the flag is set.
struct ShowDetailsLayer {
    static constexpr std::string_view name = "showDetailsLayer";
    static constexpr std::string_view module = "gui_equipment";
    using Signature = void(const data::EquipView& view, bool standAlone);
};

// The navigation links.
struct LinkToPage {
    static constexpr std::string_view name = "linkToPage";
    static constexpr std::string_view module = "utils";
    using Signature = void(long long linkId);
};

// The shared top and bottom bars on a screen's root layer, the bottom buttons idle.
struct AddTopAndDownCCB {
    static constexpr std::string_view name = "addTopAndDownCCB";
    static constexpr std::string_view module = "utils";
    using Signature = void(host::Node& rootLayer);
};

// Feature gates: open, or the gate shows its own tip and answers false.
struct FirstOpenActivity {
    static constexpr std::string_view name = "firstOpenActivity";
    static constexpr std::string_view module = "unlock";
    using Signature = bool();
};
struct FirstOpenInviteFriend {
    static constexpr std::string_view name = "firstOpenInviteFriend";
    static constexpr std::string_view module = "unlock";
    using Signature = bool();
};

// The home hub: the shop's recharge flag, its guide step, the current line-up and the activity
// list (the activities screen is links::OpenActivityView).
struct SetBuyGoldFlag {
    static constexpr std::string_view name = "BuyGold_Flag";
    static constexpr std::string_view module = "win02a";
    using Signature = void();
};
// The flag itself, which the shop reads and its recharge list's reply clears.
struct BuyGoldFlag {
    static constexpr std::string_view name = "win02aTable.BuyGold_Flag";
    static constexpr std::string_view module = "win02a";
    using Signature = bool*();
};
struct HomeGuideStep {
    static constexpr std::string_view name = "win02aTable.guideStep";
    static constexpr std::string_view module = "win02a";
    using Signature = long long*();
};
struct CurrentLineupLetter {
    static constexpr std::string_view name = "win02aTable.index";
    static constexpr std::string_view module = "win02a";
    using Signature = std::string();
};
// The current line-up's number 1..5 itself, which the line-up pick sets; null without the hub.
struct CurrentLineupIndex {
    static constexpr std::string_view name = "win02aTable.index.field";
    static constexpr std::string_view module = "win02a";
    using Signature = int*();
};
struct ActivityCodes {
    static constexpr std::string_view name = "canalActivityInfo";
    static constexpr std::string_view module = "win02a";
    using Signature = std::vector<std::string>();
};

// Calls an entry that answers, by callEntry's rule: without a definition, an entry of a module not
// built yet is traced and gives `fallback`; any other raises the ScriptError naming it.
template <app::EntryPoint E, class R, class... Args>
R callEntryOr(app::App& app, R fallback, Args&&... args)
{
    if (const auto* fn = app.entries().find<E>()) {
        return (*fn)(std::forward<Args>(args)...);
    }
    app::callEntry<E>(app, std::forward<Args>(args)...); // traces, or throws for a built module
    return fallback;
}

} // namespace ui
