/*
 * Builds the advice window and keeps it working through one shared StrengthenState. Opening it
 * attaches the state to the root node, looks up the layout's nodes by tag, wires the buttons and
 * fills three lists. The callbacks hold the state weakly and do nothing once it is gone. Tabs 1
 * and 2 share two lists whose rows are swapped on a tap, while tab 3 has its own list, filled once
 * at opening. New rows must be in the state before a list reloads, because the lists read them
 * from there.
 */
#include "ui/strengthen_window.h"

#include <algorithm>
#include <cmath>

#include "app/application.h"
#include "data/card_view.h"
#include "data/value.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/sprite.h"
#include "ui/link_entries.h"
#include "ui/reward_look.h"
#include "ui/ui_services.h"

namespace ui {

namespace {

constexpr const char* kWindowLayout = "strengthen_main";
constexpr const char* kRowLayout = "strengthen_list";
constexpr host::Vec2 kWindowPosition{160, 240};
constexpr double kButtonGuard = 0.2;
constexpr int kRowTag = 10;
constexpr int kStarCount = 6;

// Geometry of one list: its visible size, its place and tag, the size of a cell, and where the row
// content sits inside that cell.
struct ListSpec {
    host::Size size;
    host::Vec2 position;
    int tag;
    host::Size cell;
    host::Vec2 rowAt;
};
// The heights are whole rows: 114 shows two cells of 57, and the quick list's 252 shows four of
// 63.
constexpr ListSpec kUpper{{286, 114}, {-150, -38}, 1001, {280, 57}, {147, 31}};
constexpr ListSpec kLower{{286, 114}, {-150, -181}, 1002, {280, 57}, {147, 31}};
constexpr ListSpec kQuick{{286, 252}, {-150, -177}, 1003, {280, 63}, {147, 33}};

using StatePtr = std::shared_ptr<StrengthenState>;
using WeakState = std::weak_ptr<StrengthenState>;

// Gives null for a null node, a missing tag or a child of another type, so lookups can be nested
// without checks in between.
template <class T = host::Node>
std::shared_ptr<T> childAs(const host::NodePtr& node, int tag)
{
    return node ? std::dynamic_pointer_cast<T>(node->getChildByTag(tag)) : nullptr;
}

// A node the layout lacks, or one already destroyed, is skipped, so callers need not check.
void setVisible(const std::weak_ptr<host::Node>& node, bool visible)
{
    if (auto n = node.lock()) {
        n->setVisible(visible);
    }
}

void setEnabled(const std::weak_ptr<host::MenuItem>& item, bool enabled)
{
    if (auto i = item.lock()) {
        i->setEnabled(enabled);
    }
}

void showHeader(app::App& app, const std::weak_ptr<host::Node>& node, const std::string& frame)
{
    if (auto sprite = std::dynamic_pointer_cast<host::Sprite>(node.lock())) {
        showCachedFrame(engine(app), *sprite, frame);
    }
}

// Disables the button of the tab being shown and enables the other two. Tabs 1 and 2 show the same
// two nodes and differ in header and flag, so leaving tab 3 for either brings both nodes back.
void showTab(app::App& app, StrengthenState& s, int tab)
{
    s.tab = tab;
    setEnabled(s.cardStrengthItem, tab != 1);
    setEnabled(s.equipmentStrengthItem, tab != 2);
    setEnabled(s.quickStrengthItem, tab != 3);
    setVisible(s.cardNode, tab != 3);
    setVisible(s.equipmentNode, tab != 3);
    setVisible(s.quickNode, tab == 3);
    setVisible(s.cardFlag, tab == 1);
    setVisible(s.equipmentFlag, tab == 2);
    setVisible(s.quickFlag, tab == 3);
    if (tab != 3) {
        const std::string header = tab == 1 ? "font_3128.png" : "font_3127.png";
        showHeader(app, s.cardSprite, header);
        showHeader(app, s.equipmentSprite, header);
    }
}

void onGo(app::App& app, host::MenuItem& button)
{
    // The button and its menu are both disabled, so a quick second tap on this or a neighbouring
    // item does not start another jump.
    disableItemFor(button, kButtonGuard);
    if (auto* menu = dynamic_cast<host::Menu*>(button.getParent())) {
        disableMenuFor(*menu, kButtonGuard);
    }
    playInterfaceSound(app, kConfirmSound);
    // Undoes the scaling done in buildRow: tag 12000 leads to link 12.
    linkToPage(app, button.getTag() / 1000);
}

// Builds one cell from a fresh copy of the row layout. If the layout cannot be read or has no
// children, the cell is returned empty but with its full size.
host::NodePtr buildRow(app::App& app, const data::Record& row, const ListSpec& spec)
{
    auto cell = host::Node::create();
    cell->setContentSize(spec.cell);
    auto built = readLayout(app, kRowLayout);
    if (!built || built->root->getChildren().empty()) {
        return cell;
    }
    auto content = built->root->getChildren().front();
    // A node has one parent, so the content leaves the layout root before it joins the cell; the
    // local pointer keeps it alive in between.
    content->removeFromParent(false);
    content->setPosition(spec.rowAt);
    cell->addChild(content, 0, kRowTag);

    if (auto go = childAs<host::MenuItem>(childAs(content, 80), 1)) {
        // The tag carries the link to onGo, multiplied by 1000; a row without a linkId gets tag 0.
        go->setTag(static_cast<int>(row.numberOr("linkId", 0) * 1000));
        app::App* a = &app;
        go->setCallback([a](host::MenuItem& sender) { onGo(*a, sender); });
    }
    auto panel = childAs(content, 1);
    if (auto picture = childAs<host::Sprite>(panel, 1)) {
        showCachedFrame(engine(app), *picture, rowText(row, "picIcon") + ".png");
    }
    if (auto caption = childAs<host::Sprite>(panel, 2)) {
        showCachedFrame(engine(app), *caption, rowText(row, "fontIcon") + ".png");
    }
    if (auto text = childAs<host::LabelTTF>(panel, 3)) {
        text->setString(rowText(row, "des"));
    }
    if (auto stars = childAs(panel, 5)) {
        // A starNum of 3 shows stars 1 to 3 and hides 4 to 6; a missing one hides all six.
        const double shown = row.numberOr("starNum", 0);
        for (int i = 1; i <= kStarCount; ++i) {
            if (auto star = stars->getChildByTag(i)) {
                star->setVisible(i <= shown);
            }
        }
    }
    return cell;
}

// `rows` is a pointer to a member of the state, not to a fixed vector, so the list follows
// whatever onTab stores there and needs just a reload to show it.
std::shared_ptr<host::TableView> makeList(app::App& app, const WeakState& weak, const ListSpec& spec,
                                          std::vector<const data::Record*> StrengthenState::*rows)
{
    app::App* a = &app;
    host::TableView::DataSource source;
    source.numberOfCells = [weak, rows](host::TableView&) -> std::size_t {
        auto s = weak.lock();
        return s ? ((*s).*rows).size() : 0;
    };
    source.cellAtIndex = [a, weak, rows, spec](host::TableView&, std::size_t i) -> host::NodePtr {
        auto s = weak.lock();
        // The index is checked against the current rows, because they may have changed since the
        // count was taken.
        if (!s || i >= ((*s).*rows).size()) {
            return nullptr;
        }
        return buildRow(*a, *((*s).*rows)[i], spec);
    };
    auto list = createListView(app, spec.size, host::ScrollDirection::Vertical, std::move(source), spec.cell);
    list->setPosition(spec.position);
    list->setTag(spec.tag);
    list->setSwallowsTouches(false);
    addScrollIndicator(app, *list, {10, 40});
    return list;
}

void reload(const std::weak_ptr<host::TableView>& list)
{
    if (auto l = list.lock()) {
        l->reloadData();
    }
}

void onTab(app::App& app, const WeakState& weak, int tab)
{
    auto s = weak.lock();
    if (!s) {
        return;
    }
    playInterfaceSound(app, kConfirmSound);
    if (tab == 3) {
        showTab(app, *s, 3);
        reload(s->listView_3);
        return;
    }
    // Tab 1 shows typeID 1 above 2, and tab 2 shows 3 above 4. Both vectors are replaced before
    // the reloads below, which read them.
    s->type_1 = bepowerRows(app, tab == 1 ? 1 : 3);
    s->type_2 = bepowerRows(app, tab == 1 ? 2 : 4);
    showTab(app, *s, tab);
    reload(s->listView_1);
    reload(s->listView_2);
}

void onClose(app::App& app, const WeakState& weak, host::MenuItem& button)
{
    playInterfaceSound(app, kCancelSound);
    disableItemFor(button, kButtonGuard);
    if (auto s = weak.lock()) {
        // The local pointer keeps the window alive while it is taken off its parent.
        if (auto window = s->window.lock()) {
            window->removeFromParent(true);
        }
    }
}

void showPower(app::App& app, host::Node& panel)
{
    auto label =
        host::LabelAtlas::create(engine(app).textures, data::formatNumber(static_cast<double>(lineupPower(app))),
                                 std::string(data::NUM_SOURCE_PATH) + "font_753.png", 27, 43, '0');
    label->setScale(0.4);
    // Anchored at its right edge, so a longer number grows to the left from x = 85.
    label->setAnchorPoint({1, 0.5});
    label->setPosition(85, 160);
    panel.addChild(label, 1, kStrengthenPowerTag);
}

} // namespace

// The pointers lead into the repository's table and are valid only as long as its records stay in
// place. A missing table gives no rows, and a row without a typeID matches nothing.
std::vector<const data::Record*> bepowerRows(app::App& app, double typeId)
{
    std::vector<const data::Record*> rows;
    if (const auto* table = repository(app).table("BepowerAll")) {
        for (const data::Record& row : table->records()) {
            if (row.optionalNumber("typeID") == typeId) {
                rows.push_back(&row);
            }
        }
    }
    // Rows with equal IDs keep their table order; a missing ID sorts as 0.
    std::stable_sort(rows.begin(), rows.end(), [](const data::Record* x, const data::Record* y) {
        return x->numberOr("ID", 0) < y->numberOr("ID", 0);
    });
    return rows;
}

// Looks up the line-up by its letter and gives 0 when there is none. A card's position comes from
// its rankMap under that same letter, and positions outside 1 to 4 do not count.
long long lineupPower(app::App& app)
{
    const std::string letter = currentLineupLetter(app);
    const auto& lineups = store(app).playerHoldFateCardInfo;
    auto it = lineups.find(letter);
    if (it == lineups.end()) {
        return 0;
    }
    long long sum = 0;
    for (long long position = 1; position <= 4; ++position) {
        for (const auto& [id, card] : it->second) {
            auto at = card.rankMap.find(letter);
            if (at == card.rankMap.end() || at->second != position) {
                continue;
            }
            // Speed goes in with two decimals: 1.236 counts as 1.24.
            const double speed = std::round(card.speed * 100) / 100;
            sum += data::cardPower(card.hp, card.attack, speed);
            // The first card found takes the position, so a second one with the same rank is not
            // added.
            break;
        }
    }
    return sum;
}

host::NodePtr popStrengthenWindow(app::App& app)
{
    host::Scene* scene = runningScene(app);
    auto built = readLayout(app, kWindowLayout);
    if (scene == nullptr || !built) {
        return nullptr;
    }
    auto root = built->root;
    if (auto* layer = dynamic_cast<host::Layer*>(root.get())) {
        // The handler answers true to every touch, wherever it lands.
        layer->enableTouch(-128, true, [](host::Layer::TouchEvent, const host::Touch&) { return true; });
    }
    root->setPosition(kWindowPosition);
    scene->addChild(root, 0, kStrengthenTag);

    auto state = std::make_shared<StrengthenState>();
    // Once this function returns, this attachment is what keeps the state alive: the callbacks and
    // lists below hold it weakly.
    root->setAttachment("strengthen", state);
    WeakState weak = state;
    state->window = root;
    // Loaded before the lists are made, since their first reload reads these rows.
    state->type_1 = bepowerRows(app, 1);
    state->type_2 = bepowerRows(app, 2);
    state->type_3 = bepowerRows(app, 5);

    auto panel = root->getChildByTag(0);
    if (!panel) {
        return root;
    }
    state->cardNode = panel->getChildByTag(11);
    state->equipmentNode = panel->getChildByTag(12);
    state->quickNode = panel->getChildByTag(13);
    state->cardSprite = childAs(panel->getChildByTag(11), 1);
    state->equipmentSprite = childAs(panel->getChildByTag(12), 1);
    state->cardFlag = panel->getChildByTag(21);
    state->equipmentFlag = panel->getChildByTag(22);
    state->quickFlag = panel->getChildByTag(23);

    app::App* a = &app;
    auto menu = panel->getChildByTag(80);
    state->comfirmItem = childAs<host::MenuItem>(menu, 1);
    state->cardStrengthItem = childAs<host::MenuItem>(menu, 2);
    state->equipmentStrengthItem = childAs<host::MenuItem>(menu, 3);
    state->quickStrengthItem = childAs<host::MenuItem>(menu, 4);
    // The buttons by their state names too, so that a script or a guide reaches them.
    for (const auto& [name, item] :
         {std::pair{"comfirmItem", state->comfirmItem}, std::pair{"cardStrengthItem", state->cardStrengthItem},
          std::pair{"equipmentStrengthItem", state->equipmentStrengthItem},
          std::pair{"quickStrengthItem", state->quickStrengthItem}}) {
        if (auto button = item.lock()) {
            root->setMember(name, button);
        }
    }
    if (auto close = state->comfirmItem.lock()) {
        close->setCallback([a, weak](host::MenuItem& sender) { onClose(*a, weak, sender); });
    }
    for (const auto& [item, tab] : {std::pair{state->cardStrengthItem, 1}, std::pair{state->equipmentStrengthItem, 2},
                                    std::pair{state->quickStrengthItem, 3}}) {
        if (auto button = item.lock()) {
            button->setCallback([a, weak, tab = tab](host::MenuItem&) { onTab(*a, weak, tab); });
        }
    }
    showPower(app, *panel);

    // Pairs each holder node with its geometry and row vector; `slots` below must keep the same
    // order, as both are read with one index.
    const std::pair<std::weak_ptr<host::Node>,
                    std::pair<const ListSpec*, std::vector<const data::Record*> StrengthenState::*>>
        lists[] = {{state->cardNode, {&kUpper, &StrengthenState::type_1}},
                   {state->equipmentNode, {&kLower, &StrengthenState::type_2}},
                   {state->quickNode, {&kQuick, &StrengthenState::type_3}}};
    std::weak_ptr<host::TableView>* slots[] = {&state->listView_1, &state->listView_2, &state->listView_3};
    for (std::size_t i = 0; i < 3; ++i) {
        auto holder = lists[i].first.lock();
        // Without its holder a list is not made and its slot stays empty, which reload() skips.
        if (!holder) {
            continue;
        }
        auto list = makeList(app, weak, *lists[i].second.first, lists[i].second.second);
        holder->addChild(list);
        list->reloadData();
        *slots[i] = list;
    }
    // Comes last because it works through the node and button pointers stored above.
    showTab(app, *state, 1);
    return root;
}

void strengthenModule(app::App& app)
{
    // The entry keeps a reference to the app, so the app must outlive it; the returned root is
    // dropped.
    app.entries().define<links::PopStrengthenWindow>([&app] { popStrengthenWindow(app); });
}

} // namespace ui
