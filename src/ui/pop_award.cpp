/*
 * Shows rewards in a pop-up on the running scene and closes it again through its OK button. The
 * entry functions reduce their different inputs to a list of RewardEntry and hand it to
 * showPopAward, which drops entries without a code and lays the rest out in a horizontal list. The
 * sale pop-up is the exception: it uses the same panel and cell helpers but places its cells
 * itself. The scroll flag in PopAwardState is shared by the calls that go through showPopAward,
 * and it stays set until OK or the next call by pack ids changes it.
 */
#include "ui/pop_award.h"

#include <memory>

#include "app/application.h"
#include "app/node_utils.h"
#include "host/engine/layer.h"
#include "ui/award_cell.h"
#include "ui/ui_services.h"

namespace ui {

namespace {

constexpr const char* kPopAwardLayout = "Popup_award";
constexpr const char* kPopAwardSheet = "ccbResources/common/common_new.plist";
// Four cells of width 60 fill the 240 exactly, so a fifth entry is the first that needs scrolling,
// in step with kPopAwardScrollCount.
constexpr host::Size kListSize{240, 70};
constexpr host::Vec2 kListPosition{-15, 0};
constexpr host::Size kCellSize{60, 60};
constexpr host::Vec2 kCellLayerPosition{4, -1};
constexpr double kListNameScale = 0.45;
constexpr double kSaleCountScale = 0.35;

using Entries = std::vector<RewardEntry>;

// The body is a plain pointer into the tree that root owns, so it is valid only while root is
// held. It is null when the layout has no node 1, and callers have to check for that.
struct Panel {
    host::NodePtr root;
    host::Node* body = nullptr; // node 1
};

// Steps common to every pop-up: the sheet, the layout on the running scene, its touches, OK.
std::optional<Panel> buildPanel(app::App& app, int priority)
{
    addPlist(app, kPopAwardSheet);
    host::Scene* scene = runningScene(app);
    if (scene == nullptr) {
        return std::nullopt;
    }
    auto built = readLayout(app, kPopAwardLayout);
    if (!built) {
        return std::nullopt;
    }
    Panel panel{built->root, built->root->getChildByTag(1).get()};
    panel.root->setPosition(kPopAwardPosition);
    scene->addChild(panel.root, 0);
    if (auto* layer = dynamic_cast<host::Layer*>(panel.root.get())) {
        layer->enableTouch(priority, true, [](host::Layer::TouchEvent, const host::Touch&) { return true; });
    }
    if (panel.body == nullptr) {
        return panel;
    }
    if (auto menu = std::dynamic_pointer_cast<host::Menu>(panel.body->getChildByTag(22))) {
        // The menu gets the same priority as the layer around it, so the OK button moves with the
        // layer when the scrolling variant uses another value.
        menu->setTouchPriority(priority);
        if (auto ok = std::dynamic_pointer_cast<host::MenuItem>(menu->getChildByTag(1))) {
            app::App* a = &app;
            // Named like the handler it runs, so that a script reaches it as it reaches a layout's.
            ok->setHandlerName(kPopAwardOkHandler);
            ok->setCallback(
                [a](host::MenuItem& sender) { TTmenuhomepageSelectorPopAward_sure(*a, sender.getTag(), sender); });
        }
    }
    return panel;
}

// Goes straight through the body pointer, so the caller must have ruled out a null body.
void showArrows(const Panel& panel, bool shown)
{
    for (int tag : {8, 9}) {
        if (auto arrow = panel.body->getChildByTag(tag)) {
            arrow->setVisible(shown);
        }
    }
}

// A cell of the cell layout filled for the entry; its node 1 is what gets filled.
host::NodePtr makeCell(app::App& app, const RewardEntry& entry, const AwardCellStyle& style)
{
    auto cell = host::Node::create();
    cell->setContentSize(kCellSize);
    cell->setAnchorPoint({0, 0});
    auto built = readLayout(app, kAwardCellLayout);
    // An unreadable cell layout still gives an empty cell of full size, so the list keeps one cell
    // per entry.
    if (!built) {
        return cell;
    }
    built->root->setPosition(kCellLayerPosition);
    cell->addChild(built->root);
    if (auto holder = built->root->getChildByTag(1)) {
        fillAwardCell(app, *holder, entry, style);
    }
    return cell;
}

// Keeps the order and any duplicates. It runs before entries are counted, so those dropped here
// don't count towards the five that make the list scroll.
Entries withCode(const Entries& entries)
{
    Entries kept;
    for (const auto& e : entries) {
        if (e.itemCode) {
            kept.push_back(e);
        }
    }
    return kept;
}

Entries entriesOfList(const nlohmann::json& list)
{
    Entries out;
    for (const auto& record : list) {
        out.push_back(rewardEntryOf(record));
    }
    return out;
}

} // namespace

host::NodePtr showPopAward(app::App& app, const std::optional<Entries>& given)
{
    if (!given) {
        return nullptr;
    }
    // Shared because the list's callbacks below need the entries after this function has returned.
    auto entries = std::make_shared<const Entries>(withCode(*given));
    // The flag decides the touch priority only: five entries without it give a list that can be
    // dragged, but at kPopAwardPriority.
    const bool scrolls = app.state<PopAwardState>().scroll && entries->size() >= kPopAwardScrollCount;
    const int priority = scrolls ? kPopAwardScrollPriority : kPopAwardPriority;
    auto panel = buildPanel(app, priority);
    if (!panel) {
        return nullptr;
    }
    // A list that was empty or lost all its entries still opens the panel, so the player has an OK
    // button to press. A null result is left to an absent list or a panel that could not be built.
    if (entries->empty() || panel->body == nullptr) {
        return panel->root;
    }
    auto holder = panel->body->getChildByTag(1);
    if (!holder) {
        return panel->root;
    }
    app::App* a = &app;
    host::TableView::DataSource source;
    source.numberOfCells = [entries](host::TableView&) { return entries->size(); };
    // Runs whenever the list asks for a cell, so it captures the app pointer and the shared
    // entries by value and nothing local to this call.
    source.cellAtIndex = [a, entries](host::TableView&, std::size_t i) {
        return makeCell(*a, (*entries)[i], AwardCellStyle{kListNameScale, 0.3, kCardCountRaise});
    };
    auto list = createListView(app, kListSize, host::ScrollDirection::Horizontal, std::move(source), kCellSize);
    list->setPosition(kListPosition);
    list->setTouchPriority(priority);
    holder->addChild(list);
    list->reloadData();
    const bool many = entries->size() >= kPopAwardScrollCount;
    showArrows(*panel, many);
    // Up to four entries fit without moving, so the list takes touches only from five on, just
    // when the arrows are visible.
    list->setTouchEnabled(many);
    return panel->root;
}

host::NodePtr showPopAward(app::App& app, const nlohmann::json& list)
{
    if (!list.is_array()) {
        return nullptr;
    }
    return showPopAward(app, std::optional<Entries>(entriesOfList(list)));
}

host::NodePtr showPopAwardByPackIds(app::App& app, const nlohmann::json& records, bool scroll)
{
    // Has to be set before showPopAward, which reads it to choose the priority. Passing false also
    // clears a flag left by an earlier call.
    app.state<PopAwardState>().scroll = scroll;
    Entries entries;
    if (records.is_array()) {
        for (const auto& record : records) {
            const auto id = record.is_object() && record.contains("id") ? data::numberOf(record["id"]) : std::nullopt;
            // A record that is no object, or whose `id` gives no number, is skipped without
            // stopping the others.
            if (!id) {
                continue;
            }
            if (const auto* row = repository(app).find("Item_Pack", *id)) {
                entries.push_back(rewardEntryOf(*row));
            }
        }
    }
    return showPopAward(app, std::optional<Entries>(std::move(entries)));
}

host::NodePtr showPopAwardByItemId(app::App& app, long long itemId)
{
    const auto* row = repository(app).find("Item", static_cast<double>(itemId));
    if (row == nullptr) {
        return nullptr;
    }
    RewardEntry entry;
    // The row's own `ID` wins, and the requested id stands in if the row has none.
    entry.itemCode = static_cast<long long>(rowNumber(*row, "ID", static_cast<double>(itemId)));
    entry.itemType = static_cast<long long>(rowNumber(*row, "type"));
    entry.num = 1;
    return showPopAward(app, std::optional<Entries>(Entries{entry}));
}

host::NodePtr showPopAwardByPack(app::App& app, long long itemId)
{
    return showPopAwardByItemId(app, itemId);
}

host::NodePtr showPopAwardByCard(app::App& app, long long cardCode, const data::Table& rows, const char* column,
                                 double count)
{
    Entries entries;
    for (const data::Record& row : rows.records()) {
        // A row without a number in the column gives an empty optional, which equals no code. The
        // search ends at the first match, so repeated rows still give one cell.
        if (row.optionalNumber(column) == static_cast<double>(cardCode)) {
            entries.push_back(RewardEntry{kRewardCard, cardCode, count});
            break;
        }
    }
    return showPopAward(app, std::optional<Entries>(std::move(entries)));
}

host::NodePtr showPopAwardByItemList(app::App& app, const nlohmann::json& list)
{
    return showPopAward(app, list);
}

// Entries follow the order of the keys, not of the rows, and a key given twice gives two entries.
host::NodePtr showPopAwardByTable(app::App& app, const std::vector<data::Value>& keys, const data::Table& rows,
                                  const char* typeColumn, const char* codeColumn, const char* countColumn)
{
    Entries entries;
    for (const auto& key : keys) {
        const auto* row = rows.get(data::keyOf(key));
        if (row == nullptr) {
            continue;
        }
        RewardEntry entry;
        entry.itemType = static_cast<long long>(row->numberOr(typeColumn, 0));
        // Without a number in the code column the entry stays without a code, and showPopAward
        // drops it later.
        if (auto code = row->optionalNumber(codeColumn)) {
            entry.itemCode = static_cast<long long>(*code);
        }
        entry.num = row->numberOr(countColumn, 0);
        entries.push_back(entry);
    }
    return showPopAward(app, std::optional<Entries>(std::move(entries)));
}

host::NodePtr showPopGoodsByTable(app::App& app, long long code, const data::Table& rows, const char* typeColumn,
                                  const char* codeColumn, double count)
{
    Entries entries;
    for (const data::Record& row : rows.records()) {
        if (row.optionalNumber(codeColumn) == static_cast<double>(code)) {
            // The type is the only thing taken from the row, with 0 if it is missing; the code and
            // the count come from the caller.
            entries.push_back(RewardEntry{static_cast<long long>(row.numberOr(typeColumn, 0)), code, count});
            break;
        }
    }
    return showPopAward(app, std::optional<Entries>(std::move(entries)));
}

host::NodePtr sellCardPopGoodsByTable(app::App& app, const std::optional<data::PlayerInfo>& before,
                                      const std::optional<data::PlayerInfo>& after)
{
    double money = 0;
    double soul = 0;
    // Both records are needed for a difference. With either one absent the gains stay 0 and no
    // pop-up opens.
    if (before && after) {
        money = static_cast<double>(after->money - before->money);
        soul = static_cast<double>(after->soul - before->soul);
    }
    Entries entries;
    // Only a rise counts: going from 500 to 800 money gives an entry of 300, while an unchanged or
    // lower amount gives none.
    if (money > 0) {
        entries.push_back(RewardEntry{kRewardMoney, 200001, money});
    }
    if (soul > 0) {
        entries.push_back(RewardEntry{kReward11, 200001, soul});
    }
    if (entries.empty()) {
        return nullptr;
    }
    auto panel = buildPanel(app, kPopAwardPriority);
    if (!panel || panel->body == nullptr) {
        return panel ? panel->root : nullptr;
    }
    showArrows(*panel, false);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        auto cell = makeCell(app, entries[i], AwardCellStyle{1, kSaleCountScale, 0});
        // The first cell stands at x -42 and the second at 60 - 42 = 18. A gain of soul alone
        // takes the first place, since positions follow the entries.
        cell->setPosition(static_cast<double>(i) * kCellSize.width - 42, 42);
        panel->body->addChild(cell);
    }
    return panel->root;
}

void TTmenuhomepageSelectorPopAward_sure(app::App& app, int /*tag*/, host::MenuItem& sender)
{
    playInterfaceSound(app, kConfirmSound);
    app::menuItemScale(&sender);
    // The pop-up's layer: the button's menu's node's parent.
    host::Node* menu = sender.getParent();
    host::Node* body = menu != nullptr ? menu->getParent() : nullptr;
    host::Node* layer = body != nullptr ? body->getParent() : nullptr;
    // The button sits inside the layer being removed and its callback may be the one running now,
    // so this pointer keeps the whole tree alive until the function returns.
    const auto keep = layer != nullptr ? layer->shared_from_this() : nullptr;
    if (layer != nullptr) {
        layer->removeFromParent(true);
    }
    const auto& info = store(app).playerInfo;
    // Without a player record the step is 0, which matches no guide step, so the pop-up just
    // closes.
    const long long step = info ? info->guideStep : 0;
    if (step == 6 || step == 7) {
        freshGuider(app, "gongneng_yindao2", "state3_3", sceneOrRunning(app, "activityScene").get());
    } else if (step == 9 || step == 10) {
        freshGuider(app, "gongneng_yindao4", "YDfour_1.1", sceneOrRunning(app, "renwuScene").get());
    }
    // Cleared on each OK, whatever the guide step, so that the next pop-up starts without the flag
    // unless showPopAwardByPackIds sets it again.
    app.state<PopAwardState>().scroll = false;
}

void popAwardModule(app::App& app)
{
    // The state has to exist before a pop-up is shown or closed, since both read or write the
    // flag.
    app.makeState<PopAwardState>();
    app::App* a = &app;
    setHandler(app, kPopAwardOkHandler, [a](host::Node& sender) {
        // The named handler receives a plain node and ignores one that is no menu item, because
        // the OK action needs the item and its tag.
        if (auto* item = dynamic_cast<host::MenuItem*>(&sender)) {
            TTmenuhomepageSelectorPopAward_sure(*a, item->getTag(), *item);
        }
    });
}

} // namespace ui
