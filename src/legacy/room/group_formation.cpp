/*
 * Shows the player's five line-ups as a horizontal carousel and sends the create or join message
 * for the team. gui_group_init builds the list, whose cells come from buildPage; that brings the
 * battle army up to date with the store and takes its figures from formationPage. Page turns reach
 * the list through the weak pointer in GuiGroupTable, which the module function creates, so the
 * module has to run before the screen opens. Confirm and back follow the create-or-join mode that
 * an earlier screen left in RoomFlowState. The same table also receives the bonus tallies of a
 * reply that has no part in the carousel.
 */
#include "legacy/room/group_formation.h"

#include <algorithm>
#include <cmath>

#include "app/application.h"
#include "app/layout_binding.h"
#include "app/module_registry.h"
#include "app/open_screen.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "app/screen_state.h"
#include "app/team_messages.h"
#include "combat/battle_inputs.h"
#include "data/json_record.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "legacy/room/room_flow.h"
#include "legacy/room/room_hub.h"
#include "screens/combat/combat_entries.h"
#include "screens/home/home_entries.h"
#include "screens/login/login_entries.h"
#include "ui/shared_bars_app.h"
#include "ui/ui_services.h"

namespace legacy {

namespace {

// A page's layout root is tagged with this plus its page number, so 11 to 15.
constexpr int kPageTagBase = 10;
// The keys under which a reply files its drops, in wave order: index 2 is "c" and counts as wave
// 3.
constexpr std::array<const char*, 6> kWaves = {"a", "b", "c", "d", "e", "f"};
// These four values are compared with a drop's type in tallyGroupBonus, and a drop of another type
// is passed over. The item and card values are also stored beside the code in the shown list.
constexpr int kMoneyType = 1;
constexpr int kItemType = 4;
constexpr int kCardType = 6;
constexpr int kExpType = 8;

// Page 3 gives "c". Out-of-range pages are held at the ends, so 0 gives "a" and 9 gives "e".
std::string letterOf(int page)
{
    return std::string(1, static_cast<char>('a' + std::clamp(page, 1, kFormationPages) - 1));
}

// The position comes from the placement record and replaces whatever the conversion put there. The
// caller has already limited it to 1 to 4, so the narrowing loses nothing.
combat::LineupCard forBattle(const data::LineupCard& card, long long position)
{
    combat::LineupCard out = combat::battleCardOf(card);
    out.position = static_cast<int>(position);
    return out;
}

// Looks up the letter and then the card's hid, giving null when either is missing. The pointer
// leads into the store, so use it before that line-up changes.
const data::LineupCard* lineupCardOf(const data::Win01bData& store, const std::string& letter, long long hid)
{
    const auto lineup = store.playerHoldFateCardInfo.find(letter);
    if (lineup == store.playerHoldFateCardInfo.end()) {
        return nullptr;
    }
    const auto card = lineup->second.find(hid);
    return card == lineup->second.end() ? nullptr : &card->second;
}

void setText(app::App& app, const host::Node& owner, const std::string& member, const std::string& text)
{
    if (auto label = app::layoutMember<host::LabelTTF>(app, owner, member)) {
        label->setString(text);
    }
}

// Binds one of the page's arrows to this screen's own turn, whatever the name holds elsewhere.
void bindArrow(host::Node& page, const char* handler, std::function<void()> fn)
{
    // Held in a named std::function so that it can call itself. It goes through the whole tree
    // because the arrows may sit at any depth, and it goes on after a match, so several items with
    // the same handler name are all bound.
    std::function<void(host::Node&)> walk = [&](host::Node& node) {
        for (const host::NodePtr& child : node.getChildren()) {
            if (auto* item = dynamic_cast<host::MenuItem*>(child.get());
                item != nullptr && item->handlerName() == handler) {
                item->setCallback([fn](host::MenuItem&) { fn(); });
            }
            walk(*child);
        }
    };
    walk(page);
}

// Builds the cell for a page counted from 1. When the layout cannot be read the cell stays empty
// but keeps its size, so the other pages still sit at their usual offsets.
host::NodePtr buildPage(app::App& app, int page)
{
    auto cell = host::Node::create();
    cell->setContentSize(kCarouselCellSize);
    auto built = ui::readLayout(app, std::string(kFormationPageLayout));
    if (!built) {
        return cell;
    }
    host::NodePtr root = built->root;
    root->setPosition({kCarouselCellSize.width / 2, kCarouselCellSize.height / 2});
    cell->addChild(root, 0, kPageTagBase + page);
    const data::Win01bData& store = ui::store(app);
    // Refills all the line-ups of the battle army, not just this page's, each time a cell is
    // built.
    refreshFormationArmy(app.state<app::BattleInputs>().army, store);
    const FormationPage shown = formationPage(store, ui::repository(app), letterOf(page));
    for (int s = 1; s <= 4; ++s) {
        const FormationSlot& slot = shown.slots[static_cast<std::size_t>(s - 1)];
        const std::string prefix = "slot" + std::to_string(s);
        // The summary shows the attack rounded up, so 120.2 reads 121. It is hidden for an empty
        // slot, while that slot's other nodes stay as the layout has them.
        if (auto summary = app::layoutMember<host::LabelTTF>(app, *root, "summary" + std::to_string(s))) {
            summary->setVisible(slot.filled);
            if (slot.filled) {
                summary->setString(std::to_string(data::wholeNumberClamped(std::ceil(slot.attack))));
            }
        }
        if (!slot.filled) {
            continue;
        }
        setText(app, *root, prefix + "Name", slot.name);
        setText(app, *root, prefix + "Level", slot.level);
        if (auto node = app::layoutMember<host::Node>(app, *root, prefix)) {
            node->setVisible(true);
        }
    }
    setText(app, *root, "powerLabel", shown.powerText());
    setText(app, *root, "hpLabel", shown.hpText());
    setText(app, *root, "pageLabel", std::to_string(page) + "/" + std::to_string(kFormationPages));
    app::App* a = &app;
    // The arrows wrap around: next on page 5 leads to page 1, and previous on page 1 leads to page
    // 5. The page number is captured by value, because the callbacks run long after this function
    // has returned.
    bindArrow(*root, kFormationNextHandler, [a, page] {
        ui::playInterfaceSound(*a, ui::kConfirmSound);
        showFormationPage(*a, page == kFormationPages ? 1 : page + 1);
    });
    bindArrow(*root, kFormationPreviousHandler, [a, page] {
        ui::playInterfaceSound(*a, ui::kConfirmSound);
        showFormationPage(*a, page == 1 ? kFormationPages : page - 1);
    });
    return cell;
}

bool formationRunning(app::App& app)
{
    const host::ScenePtr scene = app.director().runningScene();
    // The test for a running scene comes first, since two null pointers would otherwise compare
    // equal and report a screen that is not there.
    return scene && app.state<app::SceneTable>().scene(std::string(kFormationScene)) == scene;
}

} // namespace

// Records of other letters and positions outside 1 to 4 are passed over. If two records name the
// same position the later one wins, as it overwrites every field of the slot.
FormationPage formationPage(const data::Win01bData& store, const data::Repository& repo, const std::string& letter)
{
    FormationPage page;
    double power = 0;
    double hp = 0;
    for (const data::LineupPlacement& record : store.playerHoldCardHsingInfo) {
        if (record.rank != letter || record.position < 1 || record.position > 4) {
            continue;
        }
        const data::LineupCard* card = lineupCardOf(store, letter, record.hid);
        const auto held = store.playerHoldCardInfo.find(record.hid);
        if (card == nullptr || held == store.playerHoldCardInfo.end()) {
            continue; // a record without its cards shows nothing
        }
        FormationSlot& slot = page.slots[static_cast<std::size_t>(record.position - 1)];
        slot.filled = true;
        // A card code without a table row still fills its slot: the name is empty and the element
        // 0, but level, attack, HP and power count as usual.
        const data::Record* row = repo.find("Card", static_cast<double>(held->second.cardCode));
        slot.name = row != nullptr ? row->textOr("name", "") : std::string();
        slot.element = row != nullptr ? static_cast<int>(row->numberOr("attackNature", 0)) : 0;
        slot.level = "LV." + std::to_string(held->second.lvl);
        slot.attack = card->attack;
        slot.hp = card->hp;
        // With 1000 HP, 300 attack and 50 speed this is 1500 + 300 + 2 x 50 = 1900.
        slot.power = card->hp * 1.5 + card->attack + card->attack / 150 * card->speed;
    }
    // Summed over the finished slots and not while reading records, so a record that was
    // overwritten by a later one is not counted.
    for (const FormationSlot& slot : page.slots) {
        power += slot.power;
        hp += slot.hp;
    }
    // Rounding once matters: four slots of 100.3 give 401.2 and show 402, where rounding each slot
    // first would give 404.
    page.totalPower = data::wholeNumberClamped(std::ceil(power));
    page.totalHp = data::wholeNumberClamped(std::ceil(hp));
    return page;
}

void refreshFormationArmy(combat::ArmyMgr& army, const data::Win01bData& store)
{
    for (auto& rank : army.ranks) {
        // This also sets each line-up to exactly four cards, which the indexing by position - 1
        // below relies on. A slot without a usable record keeps the default card.
        rank.assign(4, combat::LineupCard{});
    }
    for (const data::LineupPlacement& record : store.playerHoldCardHsingInfo) {
        if (record.position < 1 || record.position > 4) {
            continue;
        }
        std::vector<combat::LineupCard>* rank = army.rank(record.rank);
        const data::LineupCard* card = lineupCardOf(store, record.rank, record.hid);
        if (rank != nullptr && card != nullptr) {
            (*rank)[static_cast<std::size_t>(record.position - 1)] = forBattle(*card, record.position);
        }
    }
}

// The lists and the per-wave figures start afresh with each reply. fighterMoney and fighterExp are
// not cleared here, so they go on adding up over successive replies.
void tallyGroupBonus(GuiGroupTable& table, const MissionGroupReply& result)
{
    table.missionGroupInfo = result.missionGroupInfo;
    table.missionGroupBonusInfo = result.missionGroupBonusInfo;
    table.fighterItem.clear();
    table.fighterItemnum.clear();
    table.fighterCard.clear();
    table.fighterMoneyShow.clear();
    for (auto& wave : table.fighterItemShow) {
        // Every wave gets an empty list first, because an earlier reply may have left it without
        // one and the loop below dereferences it unconditionally.
        wave = std::vector<std::pair<long long, int>>{};
    }
    for (std::size_t w = 0; w < kWaves.size(); ++w) {
        const int wave = static_cast<int>(w) + 1;
        auto& shown = *table.fighterItemShow[w];
        const auto drops = table.missionGroupBonusInfo.find(kWaves[w]);
        if (drops != table.missionGroupBonusInfo.end()) {
            for (const auto& slot : drops->second) {
                if (!slot) {
                    continue;
                }
                const long long code = slot->code;
                const long long num = slot->num;
                // The cap limits just the entries put on show and the card list. Money, experience
                // and item counts use the full number.
                const auto shownUnits = static_cast<std::size_t>(std::min(num, combat::kMostDropsShown));
                if (slot->type == kMoneyType) {
                    table.fighterMoneyShow[wave] += static_cast<double>(num);
                    table.fighterMoney += static_cast<double>(num);
                } else if (slot->type == kExpType) {
                    table.fighterExp += static_cast<double>(num);
                } else if (slot->type == kItemType) {
                    // One entry per unit, so three units of a code add three equal pairs if the
                    // cap allows it.
                    shown.insert(shown.end(), shownUnits, {code, kItemType});
                    // fighterItem and fighterItemnum run in parallel: the count at an index
                    // belongs to the code at that index, so both must grow together. A code
                    // dropped twice in wave "a" and three times in wave "c" has one entry with
                    // count 5.
                    const auto at = std::find(table.fighterItem.begin(), table.fighterItem.end(), code);
                    if (at == table.fighterItem.end()) {
                        table.fighterItem.push_back(code);
                        table.fighterItemnum.push_back(num);
                    } else {
                        // Counts are at most 2^53, so the sum cannot overflow before it is held there.
                        auto& held = table.fighterItemnum[static_cast<std::size_t>(at - table.fighterItem.begin())];
                        held = std::min(held + num, data::kMaxWholeNumber);
                    }
                } else if (slot->type == kCardType) {
                    table.fighterCard.insert(table.fighterCard.end(), shownUnits, code);
                    shown.insert(shown.end(), shownUnits, {code, kCardType});
                }
            }
        }
        // A wave with money but no items or cards shows the single entry {1, 1}. A wave with
        // neither, even one that gave experience, loses its list, so readers must test the
        // optional before using it.
        if (shown.empty()) {
            if (table.fighterMoneyShow.count(wave) != 0) {
                shown.push_back({1, 1});
            } else {
                table.fighterItemShow[w].reset();
            }
        }
    }
}

void showFormationPage(app::App& app, int page)
{
    auto* table = app.findState<GuiGroupTable>();
    auto list = table != nullptr ? table->lvcards.lock() : nullptr;
    if (!list) {
        return;
    }
    // The content moves left by one cell width per page, so page 3 sits at x = -640. A page
    // outside 1 to 5 is held at the nearest end.
    list->setContentOffset({-kCarouselCellSize.width * (std::clamp(page, 1, kFormationPages) - 1), 0});
}

void gui_group_init(app::App& app, host::Scene& scene)
{
    auto root = app::rootLayerOf(scene);
    if (!root) {
        return;
    }
    const long long group = app.state<RoomFlowState>().curGroupGkID;
    // Without a chosen group, or without a table row for it, the title keeps the layout's own
    // text.
    if (group > 0) {
        if (const data::Record* row = ui::repository(app).find("Mission_group", static_cast<double>(group))) {
            setText(app, *root, std::string(kFormationTitle),
                    row->textOr("name", "") + "\n" + row->textOr("subName", ""));
        }
    }
    home::addHeadLayer(scene);
    app::App* a = &app;
    host::TableView::DataSource source;
    source.numberOfCells = [](host::TableView&) { return static_cast<std::size_t>(kFormationPages); };
    // The list counts its cells from 0 and buildPage counts its pages from 1.
    source.cellAtIndex = [a](host::TableView&, std::size_t i) { return buildPage(*a, static_cast<int>(i) + 1); };
    auto list =
        ui::createListView(app, kCarouselSize, host::ScrollDirection::Horizontal, std::move(source), kCarouselCellSize);
    // The table holds the list weakly, so the node tree owns it. Once the scene is gone the
    // pointer expires and showFormationPage does nothing.
    app.state<GuiGroupTable>().lvcards = list;
    ui::addTopAndDownCCB(app, *root);
    host::NodePtr content = app::layoutMember<host::Node>(app, *root, kFormationContent);
    (content ? content : root)->addChild(list);
    list->reloadData();
    // The current line-up of the home hub, or the first while the hub has not run.
    const int* current = app.modules().isLoaded("win02a") ? ui::currentLineupIndex(app) : nullptr;
    showFormationPage(app, current != nullptr ? *current : 1);
}

// Creating sends the group chosen earlier and joining sends the selected team. In another mode the
// press makes its sound and sends nothing.
void formationConfirm(app::App& app)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    const auto& flow = app.state<RoomFlowState>();
    if (flow.curTeamIs_createOrJoin == 1) {
        app::onLongConCreateTeamCallBack(app, flow.curGroupGkID, std::nullopt);
    } else if (flow.curTeamIs_createOrJoin == 2) {
        app::onLongConJoinTeamCallBack(app, curSelectTeamId(app));
    }
}

void formationBack(app::App& app)
{
    if (!formationRunning(app)) {
        return;
    }
    const int mode = app.state<RoomFlowState>().curTeamIs_createOrJoin;
    // Back returns to the list the player came from: mission groups when creating, teams when
    // joining. The module is run before its screen opens, so its handlers are registered by then.
    if (mode == 1) {
        app.modules().exec(std::string(kMissionGroupModule));
        app::openScreen(app, kMissionGroupScene);
    } else if (mode == 2) {
        app.modules().exec(std::string(kTeamListModule));
        app::openScreen(app, kTeamListScene);
    }
}

void guiGroupFormationModule(app::App& app)
{
    app.modules().need({kRoomHubModule});
    app.makeState<GuiGroupTable>();
    // This screen uses the same layout, and so the same button names, as the confirm screen.
    // Registering them here makes the buttons work even if that screen's module has not run.
    registerConfirmLayoutHandlers(app);
    // The page arrows are bound on each page to this screen's own turns; the names keep the line-up
    // pick's handlers when it has run, and otherwise do nothing elsewhere.
    for (const char* arrow : {kFormationNextHandler, kFormationPreviousHandler}) {
        if (!app.handlers().has(arrow)) {
            app.handlers().set(arrow, [](host::Node&) {});
        }
    }
    auto& fuc = app.state<app::SceneFuc>();
    fuc.ensureSlot(GroupBonusReply::code.slot);
    app::App* a = &app;
    // The table is looked up on each reply and not captured, so the callback holds no reference to
    // a particular table.
    fuc.on<GroupBonusReply>(
        [a](const MissionGroupReply& result) { tallyGroupBonus(a->state<GuiGroupTable>(), result); });
}

} // namespace legacy
