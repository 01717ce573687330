/*
 * Builds the world boss screen's pop-up windows from layouts and fills them with reward icons,
 * rank headings or card rows. An init function asks openSlotWindow for the shared slot, gives up
 * on null, and otherwise keeps weak references to the new nodes in BossWindowsState. The table
 * lists hold their entries through shared pointers captured in the data source, so cells can be
 * built whenever the view asks. The module functions at the end create that state and register
 * button handlers; worldBossDropRewardModule makes the state, and the other three request it.
 */
#include "screens/boss/boss_windows.h"

#include "app/application.h"
#include "app/layout_binding.h"
#include "app/open_screen.h"
#include "app/win01b_data.h"
#include "data/card_images.h"
#include "host/engine/actions.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/layout.h"
#include "host/engine/menu.h"
#include "host/engine/scroll_view.h"
#include "host/engine/sprite.h"
#include "host/engine/table_view.h"
#include "screens/boss/boss_screen.h"
#include "ui/icon_tips.h"
#include "ui/icons.h"
#include "ui/pop_award.h"
#include "ui/ui_services.h"

namespace boss {

namespace {

using app::App;

constexpr double kIconSpacing = 60;
constexpr host::Size kDropListSize{210, 70};
constexpr host::Size kDropCellSize{kDropListSize.width / 4, kDropListSize.height};
constexpr host::Size kEndListSize{260, 130};
// Half the list's height gives rows 65 high. The x below works out as (260 - 180) / 2 = 40, so the
// icon centres fall at 40, 100, 160 and 220.
constexpr host::Size kEndRowSize{kEndListSize.width, kEndListSize.height / 2};
// The first icon's centre in an end row, so that four 60 apart sit in the middle of the row.
constexpr double kEndRowFirstX = (kEndListSize.width - 3 * kIconSpacing) / 2;
constexpr double kGrowSeconds = 0.2;
// A rank row: its background's centre and its heading's, from the row's first icon.
constexpr double kRowBackX = 113;
constexpr double kHeadingX = 50;
constexpr double kHeadingY = 28;
constexpr const char* kRankDigits = "number/font_1472.png";

// Puts the menus below the root one step ahead of the cover, so that a press reaches the window's
// buttons before the cover swallows it.
void raiseMenus(host::Node& root)
{
    host::forEachDescendant(root, [](host::Node& n) {
        if (auto* menu = dynamic_cast<host::Menu*>(&n)) {
            menu->setTouchPriority(kPopupPriority - 1);
        }
    });
}

// One reward icon: a "Gui04.1" (or "TemplateIcon") template drawn from the entry.
host::NodePtr rewardNode(App& app, const std::string& layout, const RewardEntry& entry, double scale)
{
    // Null is returned only when the layout does not build; callers then leave that entry's place
    // empty.
    auto built = ui::readLayout(app, layout);
    if (!built) {
        return nullptr;
    }
    auto root = built->root;
    root->setScale(scale);
    const auto look = rewardIcon(ui::repository(app), entry);
    if (look.icon.empty()) {
        return root; // shown empty
    }
    auto& textures = ui::engine(app).textures;
    auto frame = app::layoutMember<host::Sprite>(app, *root, "dropFrame");
    if (frame) {
        // The quality frame is optional. Without one, or when its texture does not load, the
        // layout's own texture stays, and the icon is still put on.
        if (look.frame) {
            if (auto t = data::getBarSpriteFrame(textures, static_cast<double>(*look.frame), ui::viewTrace(app))) {
                frame->setTexture(t);
            }
        }
        ui::makeIcon(*frame, data::getCardSpriteFrame(textures, look.icon, "icon", ui::viewTrace(app)));
    }
    if (auto name = app::layoutMember<host::LabelTTF>(app, *root, "dropName")) {
        name->setString(look.label);
        // The shift is relative to the current position, so it must run once per built node; a
        // second run would lower the label by another 3.
        name->setPosition(name->getPosition().x, name->getPosition().y - 3);
    }
    return root;
}

void addRow(App& app, host::Node& holder, const std::vector<RewardEntry>& entries, double x0, double y,
            const std::string& layout)
{
    // The x comes from the entry's index, so an icon that fails to build leaves a gap instead of
    // pulling the later ones to the left. With x0 = 40 the third entry sits at 40 + 60 * 2 = 160.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (auto icon = rewardNode(app, layout, entries[i], 0.8)) {
            icon->setPosition(x0 + kIconSpacing * static_cast<double>(i), y);
            holder.addChild(icon);
        }
    }
}

// A rank bracket's row background and heading: panel, icon, title and, for ranks 1 to 10, the
// rank in the digit sheet at half scale.
void addHeading(App& app, host::Node& row, long long id)
{
    const auto heading = bracketHeading(id);
    const auto& frames = ui::engine(app).spriteFrames;
    // A frame name that yields no sprite is left out and the rest of the heading still appears.
    // The background is placed first so that the later parts draw over it.
    auto place = [&](const char* frame, host::Vec2 at, host::Vec2 anchor) {
        if (auto sprite = host::Sprite::createWithSpriteFrameName(frames, frame)) {
            sprite->setAnchorPoint(anchor);
            sprite->setPosition(at.x, at.y);
            row.addChild(sprite);
        }
    };
    place("pnl_1587.png", {kRowBackX, 0}, {0.5, 0.5});
    place(heading.panel, {kHeadingX, kHeadingY}, {0.5, 0.5});
    place(heading.icon, {kHeadingX - 58, kHeadingY}, {0.5, 0.5});
    // Anchored at its left edge, so titles of different widths all start at 50 - 44 = 6, just
    // right of the icon centred at 50 - 58 = -8.
    place(heading.title, {kHeadingX - 44, kHeadingY}, {0, 0.5});
    if (heading.numbered) {
        // The sheet is cut into glyphs 27 by 26 starting at '0', so it can show digits only; the
        // id must not be negative.
        auto rank = host::LabelAtlas::create(ui::engine(app).textures, std::to_string(id), kRankDigits, 27, 26, '0');
        rank->setAnchorPoint({0, 0.5});
        rank->setScale(0.5);
        rank->setPosition(kHeadingX + 2, kHeadingY);
        rank->setTag(1);
        row.addChild(rank);
    }
}

// The cover beside a window in the slot (openSlotWindow).
host::NodePtr slotCover(const host::NodePtr& window)
{
    // Depends on the tree openSlotWindow builds: the cover is added to the holder before the
    // window and at a lower z, so it is the front child. A null window or one without a parent
    // gives null.
    host::Node* holder = window ? window->getParent() : nullptr;
    return holder != nullptr && !holder->getChildren().empty() ? holder->getChildren().front() : nullptr;
}

} // namespace

// The records outlive the windows they describe, which is why their node references are weak and
// have to be checked before use.
BossWindowsState& bossWindows(App& app)
{
    return app.state<BossWindowsState>();
}

host::NodePtr openSlotWindow(App& app, const std::string& layout, int alpha, bool grow)
{
    host::Scene* scene = ui::runningScene(app);
    // Tested before anything is built, so a refused call leaves the scene as it was.
    if (scene == nullptr || popupSlotTaken(app)) {
        return nullptr;
    }
    auto built = ui::readLayout(app, layout);
    if (!built) {
        return nullptr;
    }
    const auto size = app.director().getWinSize();
    // The alpha is narrowed to a byte and must lie within 0 to 255. With 0 the cover cannot be
    // seen, but its handler still claims each touch, so the screen below stays out of reach.
    auto cover = host::LayerColor::create({0, 0, 0, static_cast<std::uint8_t>(alpha)}, size);
    cover->enableTouch(kPopupPriority, true, [](host::Layer::TouchEvent, const host::Touch&) { return true; });
    auto root = built->root;
    // This reaches only the menus that exist now. Lists and rows added later have to set their own
    // priority, as the init functions do.
    raiseMenus(*root);
    // The window sits beside its cover, not in it: a layer's colour and opacity pass down to its
    // children, and would draw the window as dark as the cover.
    auto holder = host::Node::create();
    holder->addChild(cover);
    holder->addChild(root, 1);
    if (grow) {
        root->setScale(0);
        root->runAction(host::ScaleTo::create(kGrowSeconds, 1.0));
    }
    // The tag sits on the holder, so the cover and the window belong to the slot as one node.
    scene->addChild(holder, 100, kPopupTag);
    return root;
}

void dropRewardInit(App& app, const std::vector<RewardEntry>& bonus)
{
    auto window = openSlotWindow(app, "Popup_award", 0, false);
    if (!window) {
        return; // these drops are not shown
    }
    // Where the shared reward pop-up puts this layout: at the origin its lower left half is off screen.
    window->setPosition(ui::kPopAwardPosition);
    // The layout is walked by tags: child 1 is the content, its child 1 holds the list, and its
    // child 22 is the menu whose child 1 is the OK item. A missing node leaves out just the part
    // that depends on it.
    auto content = window->getChildByTag(1);
    bossWindows(app).worldBossDropReward = {
        .touchLayer = slotCover(window), .dropRewardLayer = window, .uiLayer = content, .drops = bonus};
    auto holder = content ? content->getChildByTag(1) : nullptr;
    if (holder) {
        // A cell is a quarter of the list's width: four show, the rest scroll sideways.
        auto entries = std::make_shared<const std::vector<RewardEntry>>(bonus);
        App* a = &app;
        host::TableView::DataSource source;
        // Both closures share the one copy made above, so the cells do not depend on the caller's
        // vector, which may be gone by the time the list scrolls.
        source.numberOfCells = [entries](host::TableView&) { return entries->size(); };
        source.cellAtIndex = [a, entries](host::TableView&, std::size_t i) {
            // The cell is returned even when its icon does not build, so the cells stay in step
            // with the reported count.
            auto cell = host::Node::create();
            cell->setContentSize(kDropCellSize);
            if (auto icon = rewardNode(*a, "Gui04.1", (*entries)[i], 1.0)) {
                icon->setPosition(kDropCellSize.width / 2, kDropCellSize.height / 2);
                cell->addChild(icon);
            }
            return cell;
        };
        auto list =
            ui::createListView(app, kDropListSize, host::ScrollDirection::Horizontal, std::move(source), kDropCellSize);
        list->setTag(kRewardListTag);
        // The list was not there when openSlotWindow raised the menus, so it is moved ahead of the
        // cover here; otherwise the cover would take the drags.
        list->setTouchPriority(kPopupPriority - 1);
        holder->addChild(list);
        list->reloadData();
    }
    auto menu = content ? content->getChildByTag(22) : nullptr;
    auto ok = menu ? std::dynamic_pointer_cast<host::MenuItem>(menu->getChildByTag(1)) : nullptr;
    if (ok) {
        App* a = &app;
        ok->setCallback([a](host::MenuItem&) {
            ui::playInterfaceSound(*a, ui::kConfirmSound);
            closePopupSlot(*a);
        });
        window->setMember(std::string(kDropOk), ok);
    }
}

void rankRewardInit(App& app, const data::Record* bossRow, const EndResult& result)
{
    closePopupSlot(app);
    auto window = openSlotWindow(app, "WorldBoss_endReward", 150, false);
    if (!window) {
        return;
    }
    auto& record = bossWindows(app).worldBossEndReward;
    // Assigning the whole record also clears the list view and rewards left from an earlier
    // opening, before the new ones are filled in below.
    record = {
        .touchLayer = slotCover(window), .endRewardLayer = window, .uiLayer = window->getMember(std::string(kContent))};
    // Without a boss row the layout's own picture stays and the rest of the window is filled as
    // usual.
    if (bossRow != nullptr) {
        if (auto boss = app::layoutMember<host::Sprite>(app, *window, kEndBoss)) {
            boss->setTexture(data::getCardSpriteFrame(ui::engine(app).textures, bossRow->textOr("pic", ""), "pic",
                                                      ui::viewTrace(app)));
        }
    }
    // Pairs each label's member name with the address of its text in the result, which outlives
    // the loop. The values are text already and are shown unchanged.
    for (auto [name, value] : {std::pair{kEndHurt, &result.myTotalHurt}, std::pair{kEndRank, &result.myRank},
                               std::pair{kEndKiller, &result.killerName}}) {
        if (auto label = app::layoutMember<host::LabelTTF>(app, *window, name)) {
            label->setString(*value);
        }
    }
    record.endRewards = endRewardList(result);
    if (auto holder = window->getMember(std::string(kListHolder))) {
        // Two rows of four show at once; the list scrolls through the rest.
        auto rows = std::make_shared<const std::vector<std::vector<RewardEntry>>>(rowsOfFour(record.endRewards));
        App* a = &app;
        host::TableView::DataSource source;
        source.numberOfCells = [rows](host::TableView&) { return rows->size(); };
        source.cellAtIndex = [a, rows](host::TableView&, std::size_t r) {
            auto cell = host::Node::create();
            cell->setContentSize(kEndRowSize);
            // The start is fixed at 40, so a row with fewer than four icons stays aligned to the
            // left with the full ones. Their centres lie at 65 / 2 = 32.5.
            addRow(*a, *cell, (*rows)[r], kEndRowFirstX, kEndRowSize.height / 2, "Gui04.1");
            return cell;
        };
        auto list =
            ui::createListView(app, kEndListSize, host::ScrollDirection::Vertical, std::move(source), kEndRowSize);
        list->setTag(kRewardListTag);
        list->setTouchPriority(kPopupPriority - 1);
        ui::addScrollIndicator(app, *list, {4, kEndListSize.height / 2});
        holder->addChild(list);
        list->reloadData();
        record.rewardListView = list;
    }
}

void rankRewardInit(App& app, const data::Record* bossRow)
{
    // This record is updated field by field, not replaced as in the other windows, because
    // rankBossType has to survive from one opening to the next.
    auto& record = bossWindows(app).worldBossRankReward;
    // Done before the slot is requested, so the type is remembered even when the window does not
    // open.
    if (bossRow != nullptr) {
        if (auto type = bossRow->optionalNumber("bossType")) {
            record.rankBossType = static_cast<long long>(*type);
        }
    }
    auto window = openSlotWindow(app, "WorldBoss_rankReward", 150, false);
    if (!window) {
        return;
    }
    record.touchLayer = slotCover(window);
    record.rankRewardLayer = window;
    // Here the holder member is itself the scroll view. If it is missing or of another type, the
    // window stays open without rows.
    auto list = std::dynamic_pointer_cast<host::ScrollView>(window->getMember(std::string(kListHolder)));
    record.rewardListView = list;
    if (!list) {
        return;
    }
    const double viewHeight = list->getViewSize().height;
    // Slightly more than a third of the view: a view 300 high gives rows of 120, so the third row
    // is cut off at the edge.
    const double rowHeight = viewHeight / 3 + 20;
    const double height = rowHeight * static_cast<double>(kRankBrackets);
    list->setContainerSize({list->getViewSize().width, height});
    const auto& repo = ui::repository(app);
    for (long long id = 1; id <= static_cast<long long>(kRankBrackets); ++id) {
        auto row = host::Node::create();
        row->setTag(static_cast<int>(id));
        // Rows are counted down from the container's top. With rows of 120, the centre of row 1
        // lies 60 below the top edge and that of row 2 lies 180 below it.
        row->setPosition(30, height - rowHeight * (static_cast<double>(id) - 0.5));
        addHeading(app, *row, id);
        // Uses the stored type, not the row passed in, so a call without a boss row shows the
        // rewards of the last known type.
        addRow(app, *row, bracketRewards(repo, id, record.rankBossType), 0, -5, "TemplateIcon");
        list->getContainer()->addChild(row);
    }
    // Starts the list at rank 1. With a view of 300 and a content height of 1200 the offset is
    // -900, which brings the container's top edge to the view's.
    list->setContentOffset({0, viewHeight - height});
}

void specialCardInit(App& app, const std::vector<long long>& families)
{
    auto window = openSlotWindow(app, "WorldBoss_specialCard", 150, false);
    if (!window) {
        return;
    }
    auto& record = bossWindows(app).worldBossSpecialCard;
    const auto& store = app.state<app::Win01bData>();
    // The states are worked out once, when the window opens; cards gained while it is open do not
    // change the rows.
    record = {.touchLayer = slotCover(window),
              .specialCardLayer = window,
              .specialCardData = familyStates(families, store.playerHoldCardInfo, store.playerHoldCardHsingInfo)};
    auto holder = window->getMember(std::string(kListHolder));
    if (!holder) {
        return;
    }
    for (std::size_t i = 0; i < record.specialCardData.size(); ++i) {
        const auto [family, state] = record.specialCardData[i];
        // Families in battle get the cell without shop and formation buttons, so the button step
        // below is skipped for them.
        auto built = ui::readLayout(app, state == FamilyState::InBattle ? "WorldBoss_specialCard_cell2"
                                                                        : "WorldBoss_specialCard_cell1");
        if (!built) {
            continue;
        }
        auto row = built->root;
        row->setTag(static_cast<int>(i + 1));
        // The index sets the place, 70 apart downwards: the third family is at -140, and a row
        // that failed to build leaves its place empty.
        row->setPosition(0, -70.0 * static_cast<double>(i));
        raiseMenus(*row);
        if (state != FamilyState::InBattle) {
            auto shop = app::layoutMember<host::MenuItem>(app, *row, kShopButton);
            auto formation = app::layoutMember<host::MenuItem>(app, *row, kFormationButton);
            // One button remains: formation for a held card, the shop for one not held. The other
            // is disabled as well as hidden, so that it cannot be pressed unseen.
            const bool held = state == FamilyState::Held;
            if (shop && held) {
                shop->setEnabled(false);
                shop->setVisible(false);
            }
            if (formation && !held) {
                formation->setEnabled(false);
                formation->setVisible(false);
            }
        }
        // The family's first form; the code comes from the server's list, the name from the table.
        const auto* card = ui::repository(app).find("Card", static_cast<double>(family * 100 + 1));
        // Family 12, for example, looks up card 1201. When the table has no such card, the row is
        // still added with the layout's own name and icon.
        if (card != nullptr) {
            if (auto name = app::layoutMember<host::LabelTTF>(app, *row, kCellName)) {
                name->setString(card->textOr("name", ""));
            }
            if (auto icon = app::layoutMember<host::Sprite>(app, *row, kCellIcon)) {
                auto& textures = ui::engine(app).textures;
                if (auto t = data::getBarSpriteFrame(textures, card->numberOr("star", 1), ui::viewTrace(app))) {
                    icon->setTexture(t);
                }
                ui::makeIcon(*icon,
                             data::getCardSpriteFrame(textures, card->textOr("icon", ""), "icon", ui::viewTrace(app)));
                // The boss screen keeps its music and its clock under the card details.
                App* a = &app;
                ui::addItemMenu(app, icon.get(), family * 100 + 1, 1.0, [a](int tag, host::MenuItem& sender) {
                    worldBossState(*a).needCon = false;
                    ui::doSCD(*a, tag, sender);
                });
            }
        }
        holder->addChild(row);
    }
}

void worldBossDropRewardModule(App& app)
{
    // Running the module again must not replace the state, or the open windows' records and the
    // remembered boss type would be lost.
    if (app.findState<BossWindowsState>() == nullptr) {
        app.makeState<BossWindowsState>();
    }
}

void worldBossEndRewardModule(App& app)
{
    app.modules().need({"worldBossDropReward"});
    App* a = &app;
    // Handlers run long after this function has returned, so they capture a pointer to the app
    // instead of a reference to the local parameter's scope.
    ui::setHandler(app, kHomeHandler, [a](host::Node&) {
        ui::playInterfaceSound(*a, ui::kConfirmSound);
        app::openScreen(*a, "homeScene");
    });
}

void worldBossRankRewardModule(App& app)
{
    app.modules().need({"worldBossDropReward"});
}

void worldBossSpecialCardModule(App& app)
{
    app.modules().need({"worldBossDropReward"});
    App* a = &app;
    ui::setHandler(app, kShopHandler, [a](host::Node&) { app::openScreen(*a, "shopScene"); });
}

} // namespace boss
