/*
 * Opens the detail screen for one card: the module runs first, the scene is pushed, the shared
 * bars come off only after a successful push, and the entry is called last.
 */
#include "legacy/screens/card_detail_push.h"

#include "app/application.h"
#include "app/entry_points.h"
#include "app/node_utils.h"
#include "ui/shared_bars.h"
#include "ui/ui_entries.h"
#include "ui/ui_services.h"

namespace legacy {

void pushCardDetail(app::App& app, long long uid, int mode)
{
    app.modules().exec("win08a");
    if (ui::pushLayoutScene(app, "Gui18", "liebiaoScene")) {
        auto& bars = app.state<ui::SharedBarsState>();
        app::removeTopDown(app, bars.DownMenuCCB, bars.TopTipsCCB);
    }
    app::callEntry<ui::Win08aInit>(app, uid, mode, std::nullopt);
}

} // namespace legacy
