// The new marks of the home buttons from the prompt reply, the first-recharge and seven-day icons
// from the activity list, and the marks of the side menu.

#include "app/application.h"
#include "app/layout_binding.h"
#include "app/scene_table.h"
#include "app/win01b_data.h"
#include "data/repository.h"
#include "data/unlock_gates.h"
#include "host/engine/label.h"
#include "host/engine/layout.h"
#include "host/engine/layout_animation.h"
#include "host/engine/menu.h"
#include "host/engine/node_path.h"
#include "screens/home/home_screen.h"
#include "ui/shared_bars.h"
#include "ui/ui_services.h"
#include "ui/unlock_module.h"

namespace home {

namespace {

// sideMenuMarks finds and removes its mark by this tag, so a mark added under another tag would
// stay on the closed menu.
constexpr int kMarkTag = 99;
constexpr int kMarkZ = 20;
constexpr int kCounterTag = 50;

// The animated new mark on the top right of a button.
host::NodePtr addMark(app::App& app, host::Node* target, int tag = kMarkTag)
{
    if (target == nullptr) {
        return nullptr;
    }
    auto built = app::buildLayout(app, kBadgeLayout);
    if (!built) {
        return nullptr;
    }
    auto mark = built->root;
    const auto size = target->getContentSize();
    // Measured from the target's lower left corner: on a button of 100 by 80 the mark sits at (94,
    // 76).
    mark->setPosition(size.width - 6, size.height - 4);
    target->addChild(mark, kMarkZ, tag);
    if (auto manager = host::layoutAnimationManager(*mark)) {
        manager->runAnimationsForSequenceNamed("Default Timeline");
    }
    return mark;
}

host::NodePtr homeRoot(app::App& app)
{
    host::Scene* home = runningHome(app);
    return home != nullptr ? app::rootLayerOf(*home) : nullptr;
}

template <class T = host::Node>
std::shared_ptr<T> member(app::App& app, const host::NodePtr& root, std::string_view name)
{
    return root ? app::layoutMember<T>(app, *root, name) : nullptr;
}

host::Node* bottomItem(app::App& app, int tag)
{
    return ui::bottomBarEntry(app.state<ui::SharedBarsState>().DownMenuCCB.get(), tag);
}

} // namespace

// An empty result means that no prompt reply is held yet, which is not the same as a flag that is
// held and off.
std::optional<bool> getPlayerPromptInfoTips(app::App& app, const std::string& key)
{
    const auto& prompts = app.state<HomeData>().playerPromptInfo;
    if (!prompts) {
        return std::nullopt;
    }
    return promptSet(prompts, key);
}

// promptMarks decides which marks are due from the prompt flags, the gates and the Activity table;
// this function only finds the buttons and places the marks.
void applyPromptMarks(app::App& app)
{
    auto root = homeRoot(app);
    if (!root) {
        return;
    }
    const auto g = ui::gates(app);
    PromptGates gates{.equipment = data::firstOpenEquipment(g, true),
                      .dailyTask = data::firstOpenDailyTask(g, true),
                      .partner = data::haveOpenTypeOfAllParter(g)};
    const auto& repo = ui::repository(app);
    const auto* activity = repo.table("Activity");
    const int rows = activity != nullptr ? static_cast<int>(activity->size()) : 0;
    // An activity counts as shown only if its row exists and its ifShow is 1; a missing field
    // reads as 0.
    auto shown = [&repo](const std::string& code) {
        const auto* row = repo.find("Activity", code.c_str());
        return row != nullptr && row->numberOr("ifShow", 0) == 1;
    };
    auto& globals = app.state<HomeGlobals>();
    // The kept drawRewardOfTaskType goes in and the new value is stored back, so the next call
    // starts from this result.
    const auto marks =
        promptMarks(app.state<HomeData>().playerPromptInfo, gates, rows, shown, globals.drawRewardOfTaskType);
    globals.drawRewardOfTaskType = marks.drawRewardOfTaskType;
    if (marks.equipment) {
        // The button may be missing: bottomItem and member can give null, and addMark then adds
        // nothing, so the calls below need no check of their own.
        addMark(app, bottomItem(app, 3));
    }
    if (marks.sideMenu) {
        addMark(app, member(app, root, kSideMenuToggle).get());
    }
    if (marks.tasks) {
        addMark(app, member(app, root, kTasksButton).get());
    }
    if (marks.partner) {
        addMark(app, bottomItem(app, 2));
    }
    if (marks.activities) {
        addMark(app, member(app, root, kActivitiesButton).get());
    }
    auto& table = app.state<Win02aTable>();
    // Cleared first, so that sevenDayMarker gives null rather than an earlier mark when this pass
    // makes none.
    table.flashNodeSevenDay.reset();
    if (marks.sevenDay) {
        table.flashNodeSevenDay = addMark(app, member(app, root, kSevenDayButton).get());
    }
    if (marks.cumulative) {
        addMark(app, member(app, root, kCumulativeButton).get());
    }
    if (marks.firstRecharge) {
        addMark(app, member(app, root, kFirstRechargeButton).get());
    }
}

void applyActivityIcons(app::App& app, bool withLevelRule)
{
    // Looks the scene up by key instead of asking runningHome, so the icons don't depend on home
    // being the running scene.
    auto scene = app.state<app::SceneTable>().scene("homeScene");
    auto root = scene ? app::rootLayerOf(*scene) : nullptr;
    if (!root) {
        return;
    }
    auto first = member(app, root, kFirstRechargeButton);
    auto seven = member(app, root, kSevenDayButton);
    auto firstLabel = member(app, root, kFirstRechargeLabel);
    auto sevenLabel = member(app, root, kSevenDayLabel);
    auto show = [](const host::NodePtr& a, const host::NodePtr& b, bool on) {
        for (const auto& n : {a, b}) {
            if (n) {
                n->setVisible(on);
            }
        }
    };
    // Both icons go dark first and come back only through the activity list below. With no list
    // held they stay hidden; without the level rule and without a list they keep the state they
    // had.
    if (withLevelRule) {
        show(first, firstLabel, false);
        show(seven, sevenLabel, false);
        const auto& player = app.state<app::Win01bData>().playerInfo;
        // A missing player record counts as not alternative, so the sixth button and its two
        // decorations are shown.
        const bool alternative = player && showsAlternativeNode(player->level);
        auto lower = member(app, root, kLowerGroup);
        auto deco = [&lower](int tag) {
            // Goes down two tags, to child 999 of the lower group and then to the given tag.
            // shared_from_this turns the raw result into the pointer type the loop below needs.
            host::Node* n = lower ? host::childByTags(lower.get(), {999, tag}) : nullptr;
            return n != nullptr ? n->shared_from_this() : nullptr;
        };
        for (const auto& n : {member(app, root, kSixthButton), deco(6), deco(16)}) {
            if (n) {
                n->setVisible(!alternative);
            }
        }
        if (auto alt = member(app, root, kAlternativeNode)) {
            alt->setVisible(alternative);
        }
    }
    const auto& rows = app.state<HomeData>().canalActivityInfo;
    if (rows) {
        // Each icon follows its own code: with only QX0002 in the list, the first-recharge icon
        // shows and the seven-day icon hides.
        show(first, firstLabel, hasActivity(rows, "QX0002"));
        show(seven, sevenLabel, hasActivity(rows, "QX0011"));
    }
}

void sideMenuMarks(app::App& app, bool open)
{
    auto list = app.state<Win02aTable>().menuList.lock();
    if (!list) {
        return;
    }
    auto counter = list->getChildByTag(kCounterTag);
    if (!open) {
        list->removeChildByTag(kMarkTag);
        if (counter) {
            counter->setVisible(false);
        }
        return;
    }
    // The tag check keeps a second mark from being stacked when the menu is reported open twice in
    // a row.
    if (getPlayerPromptInfoTips(app, "5").value_or(false) && !list->getChildByTag(kMarkTag)) {
        if (auto mark = addMark(app, list.get())) {
            auto* first = host::childByTags(list.get(), {80, 1});
            if (first != nullptr) {
                // Moves the mark from the list's corner to the first entry: with that entry at
                // (100, 50) the mark goes to (120, 58). If the entry is not found, the mark stays
                // in the corner.
                mark->setPosition(first->getPosition() + host::Vec2{20, 8});
            }
        }
    }
    const std::size_t n = social::friendsTable(app).playerFriendRequestInfo.size();
    if (counter) {
        // The text is set even for 0 requests; the counter is hidden then, so the 0 is not seen.
        counter->setVisible(n > 0);
        if (auto* label = dynamic_cast<host::LabelTTF*>(counter->getChildByTag(2).get())) {
            label->setString(std::to_string(n));
        }
    }
}

} // namespace home
