/*
 * Runs the notice pop-up and starts the announcement ticker, both fed from the shared bars' state.
 * guiNoticeModule creates the ticker's state, so it has to run before showGMNoticeTips_top.
 * noticeInit finds or builds the pop-up's layer on the running scene by its tag, and closeNotice
 * removes it by the same tag, so neither keeps a pointer to it.
 */
#include "ui/notice_popup.h"

#include "app/application.h"
#include "app/layout_binding.h"
#include "app/node_utils.h"
#include "app/scene_table.h"
#include "app/win01b_data.h"
#include "host/engine/audio.h"
#include "host/engine/director.h"
#include "host/engine/layer.h"
#include "host/engine/menu.h"
#include "host/engine/node_path.h"
#include "host/engine/scroll_view.h"
#include "host/native/native_services.h"
#include "ui/shared_bars.h"

namespace ui {

namespace {

constexpr int kConfirmSound = 11;

// The running screen shows the kept top bar: its root layer's child 1 holds it as child 0.
bool barShown(app::App& app)
{
    const auto& bar = app.state<SharedBarsState>().TopTipsCCB;
    const auto scene = app.director().runningScene();
    if (!bar || !scene) {
        return false;
    }
    const auto root = app::rootLayerOf(*scene);
    // Compared by identity: another node in the same place does not count as the kept bar.
    return root && host::childByTags(root.get(), {1, 0}) == bar.get();
}

} // namespace

void showGMNoticeTips_top(app::App& app, const std::vector<Announcement>& list)
{
    app::App* a = &app;
    AnnouncementTicker::Hooks hooks;
    hooks.barShown = [a] { return barShown(*a); };
    // Milliseconds to seconds with the fraction kept: 12500 becomes 12.5.
    hooks.now = [a] { return static_cast<double>(a->native().clock().nowMilliseconds()) / 1000; };
    app.state<NoticeState>().ticker.start(app.director().schedulerPtr(), app.state<SharedBarsState>().TopTipsCCB, list,
                                          std::move(hooks));
}

void noticeInit(app::App& app)
{
    auto& notices = app.state<SharedBarsState>().msgNoticeInfo;
    const auto scene = app.director().runningScene();
    if (!notices || !scene) {
        return;
    }
    (void)app::addPlistByName(app, kNoticeSheet);
    host::NodePtr touchLayer = scene->getChildByTag(kNoticeLayerTag);
    // An open pop-up is recognised by its layer's first child, the layout root; a layer without
    // children counts as not open.
    host::Node* content =
        touchLayer && !touchLayer->getChildren().empty() ? touchLayer->getChildren().front().get() : nullptr;
    if (content == nullptr) {
        auto inst = app::buildLayout(app, kNoticeLayout);
        if (!inst) {
            return;
        }
        auto layer = host::Layer::create();
        layer->setContentSize(scene->getContentSize());
        app::setModeView(app, *layer);
        inst->root->setAnchorPoint({0.5, 0.5});
        inst->root->setPosition(0, 0);
        layer->addChild(inst->root);
        scene->addChild(layer, 0, kNoticeLayerTag);
        // The raw pointer stays valid after inst is gone, because the layer on the scene now owns
        // the root.
        content = inst->root.get();
    }
    if (auto* close = dynamic_cast<host::MenuItem*>(host::childByTags(content, kNoticeClosePath))) {
        app::App* a = &app;
        // Captures only the app: closeNotice looks up the running scene at the time of the tap.
        close->setCallback([a](host::MenuItem&) { closeNotice(*a); });
    }
    auto* view = dynamic_cast<host::ScrollView*>(host::childByTags(content, kNoticeViewPath));
    if (view == nullptr) {
        return;
    }
    view->setTouchPriority(-128);
    // Sorts the shared list itself, not a copy, so its order stays changed after the pop-up
    // closes.
    layoutNotices(*view, *notices, app.engine());
}

void closeNotice(app::App& app)
{
    // Without an entry for the sound the pop-up still closes, silently.
    if (auto sound = app.state<app::Win01bData>().Music_Table.path("interface", kConfirmSound)) {
        app.audio().playEffect(*sound);
    }
    if (auto scene = app.director().runningScene()) {
        scene->removeChildByTag(kNoticeLayerTag);
    }
}

void guiNoticeModule(app::App& app)
{
    app.makeState<NoticeState>();
}

} // namespace ui
