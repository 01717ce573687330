#include "ui/utils_module.h"

#include "app/application.h"
#include "ui/links.h"
#include "ui/shared_bars_app.h"

namespace ui {

namespace {

template <class T>
void buildOnce(app::App& app)
{
    if (app.findState<T>() == nullptr) {
        app.makeState<T>();
    }
}

} // namespace

void utilsModule(app::App& app)
{
    buildOnce<LinkState>(app);
    buildOnce<SharedBarsState>(app);
    buildOnce<StaminaState>(app);
}

void unlockModule(app::App&) {}

} // namespace ui
