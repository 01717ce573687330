/*
 * Opens a pop-up over the evolution screen that lists where an item comes from, and takes the
 * player to the place tapped. The item code is stored first: kinds 1 and 2 then wait for a server
 * reply whose handler opens the pop-up with that stored code, while kinds 0, 3 and 4 open it
 * directly. Filling the list writes `rows`, and a row button's tag leads back to its record there,
 * so the two must be made together. Opening turns touches on the evolution screen off, and the
 * close handler turns them on again.
 */
#include "screens/cards/item_sources.h"

#include "app/application.h"
#include "app/http_request.h"
#include "app/scene_fuc.h"
#include "app/win01b_data.h"
#include "data/item_icons.h"
#include "data/picture_name.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/menu.h"
#include "host/engine/node_path.h"
#include "host/engine/scroll_view.h"
#include "host/engine/sprite.h"
#include "screens/cards/card_faces.h"
#include "ui/links.h"
#include "ui/ui_services.h"

namespace cards {

namespace {

// Shared by the pop-up's touch-taking layer and the list inside it, so a change here moves both.
constexpr int kPopupPriority = -128;
constexpr int kPopupZ = 10;
constexpr const char* kWorldMapModule = "gui03";

ItemSourceState& sources(app::App& app)
{
    return app.state<ItemSourceState>();
}

void setLabel(host::Node* node, const std::string& text)
{
    if (auto* label = dynamic_cast<host::LabelTTF*>(node)) {
        label->setString(text);
    }
}

void screenTouches(app::App& app, bool on)
{
    if (auto* layer = dynamic_cast<host::Layer*>(evolveRoot(app))) {
        layer->setTouchEnabled(on);
    }
}

host::NodePtr sourceRowNode(app::App& app, const SourceRow& row, int tag)
{
    auto built = ui::readLayout(app, std::string(kSourceRowLayout));
    if (!built) {
        return nullptr;
    }
    setLabel(host::childByTags(built->root.get(), {2, 1, 3}), row.text);
    // The path goes by tag and its last step is the button's own, so the button has to be found
    // before it is given the row number.
    if (auto* button = host::childByTags(built->root.get(), {2, 1, 4, 1})) {
        button->setTag(tag);
    }
    return built->root;
}

void fillList(app::App& app, host::ScrollView& view, const data::Record& item, int kind)
{
    view.setDirection(host::ScrollDirection::Vertical);
    view.setTouchPriority(kPopupPriority);
    auto& state = sources(app);
    // Written by the mission reply before it opens the pop-up; the other kinds pass on whatever
    // value is there already.
    const long long top = app.state<Gui15Data>().missionInfo;
    // An item without `missionesc` passes nullopt, which keeps it apart from an item whose field
    // is there but empty.
    state.rows = sourceRows(
        kind, item.textOr("missionid", ""),
        item.has("missionesc") ? std::optional<std::string>(item.textOr("missionesc", "")) : std::nullopt, top);
    // Positions count up from the bottom, so the first row gets the highest one: three rows give a
    // height of 129 and sit at 86, 43 and 0. The place comes from the index, so a row whose layout
    // can't be read leaves a gap and the others stay put.
    const double height = kSourceRowHeight * static_cast<double>(state.rows.size());
    view.setContainerSize({kSourceListWidth, height});
    for (std::size_t i = 0; i < state.rows.size(); ++i) {
        if (auto node = sourceRowNode(app, state.rows[i], static_cast<int>(i) + 1)) {
            node->setPosition(0, height - kSourceRowHeight * static_cast<double>(i + 1));
            view.getContainer()->addChild(node); // in what scrolls, from its top
        }
    }
    // Opened at its top.
    view.setContentOffset({0, view.getViewSize().height - height});
}

} // namespace

host::TexturePtr itemIcon(host::TextureCache& textures, std::string_view iconName, const data::ViewTrace& trace)
{
    if (data::isPictureName(iconName)) {
        return data::getItemSpriteFrame(textures, iconName, trace);
    }
    trace("error!No spriteFrame  :" + std::string(iconName));
    return textures.addImage(std::string(data::kBallPlaceholder));
}

void gui1501_msg_send(app::App& app, long long itemCode)
{
    // Stored before any request goes out, because the reply handlers take the item from here.
    sources(app).itemCode = itemCode;
    if (itemCode == 0) {
        ui::tip(app, ui::texts(app).textOrEmpty(kEvolveSection, 13));
        return;
    }
    app.modules().exec(kWorldMapModule);
    const auto* item = ui::repository(app).find("Item", static_cast<double>(itemCode));
    // An unknown item or one without the field gets -1, which matches no branch, so nothing opens.
    const double kind = item ? item->numberOr("missiontype", -1) : -1;
    if (kind == 1) {
        app::send(app, GetSourceMissionInfo{});
    } else if (kind == 2) {
        app::send(app, GetSourceEssenceInfo{});
    } else if (kind == 0 || kind == 3 || kind == 4) {
        gui1501_init(app, itemCode, static_cast<int>(kind));
    }
}

void gui1501_init(app::App& app, long long itemCode, int kind)
{
    auto* root = evolveRoot(app);
    const auto* item = ui::repository(app).find("Item", static_cast<double>(itemCode));
    if (root == nullptr || item == nullptr) {
        return;
    }
    // Read before the screen's touches are turned off: a layout that fails to load must not leave
    // the screen dead with no pop-up to close.
    auto built = ui::readLayout(app, std::string(kSourcePopupLayout));
    if (!built) {
        return;
    }
    screenTouches(app, false);
    auto popup = host::Layer::create();
    popup->enableTouch(kPopupPriority, true, [](host::Layer::TouchEvent, const host::Touch&) { return true; });
    popup->addChild(built->root);
    popup->setTag(kSourcePopupTag);
    // A second reply or tap replaces the pop-up instead of stacking another with the same tag.
    if (auto old = root->getChildByTag(kSourcePopupTag)) {
        old->removeFromParent();
    }
    root->addChild(popup, kPopupZ);
    auto* panel = built->root.get();
    if (auto* icon = dynamic_cast<host::Sprite*>(host::childByTags(panel, {2, 1, 5}))) {
        icon->setTexture(itemIcon(ui::engine(app).textures, item->textOr("icon", ""), ui::viewTrace(app)));
    }
    setLabel(host::childByTags(panel, {2, 1, 10}), item->textOr("name", ""));
    setLabel(host::childByTags(panel, {2, 1, 7}), item->textOr("desc", ""));
    setLabel(host::childByTags(panel, {2, 1, 9}), ui::texts(app).textOrEmpty("gui14", 4));
    // Cleared before the early return, so a kind 0 pop-up, which has no list, keeps no rows of the
    // item shown before.
    sources(app).rows.clear();
    if (kind == 0) {
        return;
    }
    if (auto* view = dynamic_cast<host::ScrollView*>(host::childByTags(panel, {2, 100}))) {
        fillList(app, *view, *item, kind);
    }
}

void materialMsgItemback(app::App& app)
{
    ui::playInterfaceSound(app, ui::kCancelSound);
    screenTouches(app, true);
    if (auto* root = evolveRoot(app)) {
        if (auto popup = root->getChildByTag(kSourcePopupTag)) {
            popup->removeFromParent();
        }
    }
}

void toGuankaCallback(app::App& app, int tag)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    const auto& rows = sources(app).rows;
    // Tags start at 1: with three rows, 1 to 3 pass and 3 reads `rows[2]`.
    if (tag < 1 || static_cast<std::size_t>(tag) > rows.size()) {
        return;
    }
    // A copy, so the record stays valid even if a call below refills `rows`.
    const SourceRow row = rows[static_cast<std::size_t>(tag) - 1];
    // Set ahead of the link check, so a row without a link changes the current chapter too.
    app::setCurrentChapter(app, row.row);
    const auto link = sourceLink(row.kind);
    if (!link) {
        return;
    }
    if (row.kind == 1 || row.kind == 2) {
        ui::linkToPage(app, static_cast<double>(*link), nlohmann::json(row.target));
    } else {
        ui::linkToPage(app, static_cast<double>(*link));
    }
}

void itemSourcesModule(app::App& app)
{
    app.modules().need({kEvolveModule});
    app.makeState<ItemSourceState>();
    auto& fuc = app.state<app::SceneFuc>();
    fuc.ensureSlot(kEvolveSlot);
    app::App* a = &app;
    fuc.on<GetSourceMissionInfo>([a](const app::MapInfo& reply) {
        const long long top = reply.missionInfo.value_or(0);
        // Stored before the pop-up is built, since `fillList` reads it to make the rows.
        a->state<Gui15Data>().missionInfo = top;
        app::takeItemSourceProgress(*a, top);
        gui1501_init(*a, sources(*a).itemCode, 1);
    });
    fuc.on<GetSourceEssenceInfo>([a](const app::EssenceInfo& reply) {
        a->state<Gui15Data>().missionEssenceInfo = reply.missionEssenceInfo;
        gui1501_init(*a, sources(*a).itemCode, 2);
    });
    // Handlers 4 and 5 of the slot stand registered and do nothing: no request uses their codes.
    for (const int handler : {kIdleHandlers[0], kIdleHandlers[1]}) {
        fuc.set({kEvolveSlot, handler},
                [](const app::IncomingReply&) -> data::Result<app::Delivery> { return app::Delivery{}; });
    }
    ui::setHandler(app, std::string(kSourceCloseHandler), [a](host::Node&) { materialMsgItemback(*a); });
    ui::setHandler(app, std::string(kSourceRowHandler),
                   [a](host::Node& sender) { toGuankaCallback(*a, sender.getTag()); });
}

} // namespace cards
