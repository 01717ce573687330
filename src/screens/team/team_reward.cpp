/*
 * Shows what a won team battle brought: multiModelReward_Init sums up the held team's rewards, the
 * coins count up, then the experience, and the icons appear last. Each stage is started by the
 * last tick of the stage before it, and counters, timers and summary are shared through
 * RewardScreenState. The nodes are reached through a weak pointer kept with the scene's visit, so
 * a tick that finds no layer draws nothing. The return button sends a request, and its reply
 * updates the stored player before home opens.
 */
#include "screens/team/team_reward.h"

#include "app/application.h"
#include "app/layout_binding.h"
#include "app/open_screen.h"
#include "app/player_store_app.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "app/screen_registry.h"
#include "app/screen_state.h"
#include "app/team_mode_state.h"
#include "app/win01b_data.h"
#include "data/card_images.h"
#include "data/item_icons.h"
#include "host/engine/audio.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/sprite.h"
#include "screens/campaign/campaign_entries.h"
#include "ui/equipment_images.h"
#include "ui/icons.h"
#include "ui/ui_services.h"

namespace team {

namespace {

using app::App;

constexpr double kLabelGap = 30;
constexpr double kLabelFontSize = 10;

struct RewardVisit {
    host::WeakNodePtr layer;
};

// Looks the visit up on the running scene, so the result is null when another scene is running or
// the layer is gone. setCount and showIcons both test for that.
host::NodePtr rewardLayer(App& app)
{
    auto* visit = app::visitState<RewardVisit>(app.director().runningScene().get());
    return visit ? visit->layer.lock() : nullptr;
}

void setCount(App& app, std::string_view name, long long value)
{
    auto layer = rewardLayer(app);
    auto label = layer ? app::layoutMember<host::LabelTTF>(app, *layer, name) : nullptr;
    if (label) {
        label->setString(std::to_string(value));
    }
}

// Clearing the optional marks the timer as stopped, so a second call, for example from the scene's
// exit after the count has ended, does nothing.
void stopTimer(App& app, std::optional<host::TimerId>& timer)
{
    if (timer) {
        app.director().scheduler().unschedule(*timer);
        timer.reset();
    }
}

// Picks the table by the entry's kind: 6 is Card, 10 CardPiece, 7 Equipment, and any other kind
// falls to Item. The result is null when the table has no such code.
const data::Record* rowOf(App& app, const RewardIconEntry& entry)
{
    const char* table = entry.kind == 6    ? "Card"
                        : entry.kind == 10 ? "CardPiece"
                        : entry.kind == 7  ? "Equipment"
                                           : "Item";
    return ui::repository(app).find(table, static_cast<double>(entry.code));
}

void showIcons(App& app)
{
    auto layer = rewardLayer(app);
    if (!layer) {
        return;
    }
    auto& s = rewardScreen(app);
    s.iconsShown = true;
    auto& textures = ui::engine(app).textures;
    const auto trace = ui::viewTrace(app);
    // Icon i goes to layout slot i, and entries past the sixth are not shown. With three icons the
    // first three slots become visible and their labels get the tags 7, 8 and 9.
    for (std::size_t i = 0; i < s.summary.icons.size() && i < kRewardSlots; ++i) {
        const auto& entry = s.summary.icons[i];
        auto slot = app::layoutMember<host::Sprite>(app, *layer, kRewardIcon[i]);
        const auto* row = rowOf(app, entry);
        if (!slot) {
            continue;
        }
        slot->setVisible(true);
        std::string name;
        if (row != nullptr) {
            name = row->textOr("name", "");
            host::TexturePtr frame;
            host::TexturePtr icon;
            if (entry.kind == 6 || entry.kind == 10) {
                frame = data::getBarSpriteFrame(textures, row->numberOr("star", 1), trace);
                icon = data::getCardSpriteFrame(textures, row->textOr("icon", ""), "icon", trace);
            } else {
                frame = ui::getEquipBorder(textures, row->numberOr(entry.kind == 7 ? "tone" : "quality", 1));
                icon = entry.kind == 7 ? ui::getEquipSpriteFrame(textures, row->textOr("icon", ""), trace)
                                       : data::getItemSpriteFrame(textures, row->textOr("icon", ""), trace);
            }
            // Without a frame picture the slot keeps the texture it already has, and the icon is
            // still put on it.
            if (frame) {
                slot->setTexture(frame);
            }
            ui::makeIcon(*slot, icon);
        }
        // A code without a row shows its slot empty with the count only.
        auto label = host::LabelTTF::create(name + "\nx" + std::to_string(entry.num), "Arial", kLabelFontSize);
        label->setAnchorPoint({0, 0.5});
        // The label is added to the slot's parent, not to the slot, so its position is worked out
        // in the parent's coordinates: 30 to the right of the slot at the same height.
        label->setPosition(slot->getPositionX() + kLabelGap, slot->getPositionY());
        label->setTag(kRewardLabelTag + static_cast<int>(i));
        slot->getParent()->addChild(label, slot->getZOrder() + 1);
    }
}

void startCount(App& app, bool coins);

// One step of a count-up. countFrame gives the next counter, the number to show and whether the
// total is reached; the last step stops its own timer, then starts the experience count or shows
// the icons.
void countTick(App& app, bool coins)
{
    auto& s = rewardScreen(app);
    long long& counter = coins ? s.coinCounter : s.expCounter;
    const long long total = coins ? s.summary.coins : s.summary.exp;
    const auto frame = countFrame(counter, total);
    counter = frame.counter;
    setCount(app, coins ? kCoinLabel : kExpLabel, frame.shown);
    if (!frame.done) {
        return;
    }
    stopTimer(app, coins ? s.coinTimer : s.expTimer);
    if (coins) {
        startCount(app, false);
        return;
    }
    campaign::globals(app).curSweepType = 0; // only when the experience count-up runs to its end
    showIcons(app);
}

// The tick ignores the elapsed time it is given, so the count advances per scheduler call. The
// timer's id is kept in the state because stopTimer needs it.
void startCount(App& app, bool coins)
{
    auto& s = rewardScreen(app);
    App* a = &app;
    (coins ? s.coinTimer : s.expTimer) =
        app.director().scheduler().schedule([a, coins](double) { countTick(*a, coins); });
}

void onGetInfo(App& app, const data::StoreUpdate& update)
{
    app::updateDataCache(app, update);
    app.director().setDesignResolutionSize(app::kDesignSize, host::ResolutionPolicy::ExactFit);
    app::openScreen(app, "homeScene");
}

} // namespace

RewardScreenState& rewardScreen(App& app)
{
    return app.state<RewardScreenState>();
}

void rewardReturn(App& app)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    app::send(app, RewardGetInfo{});
}

void multiModelReward_Init(App& app, host::Scene& scene)
{
    auto layer = app::rootLayerOf(scene);
    auto& s = rewardScreen(app);
    // The old timers must be stopped before the state is overwritten: their ids live in it, and
    // once those are lost nothing could unschedule them.
    stopTimer(app, s.coinTimer);
    stopTimer(app, s.expTimer);
    s = RewardScreenState{};
    if (!layer) {
        return;
    }
    app::startVisit<RewardVisit>(scene).layer = layer;
    const auto& team = app.state<app::TeamModeState>().TeamInfo;
    if (!team) {
        return; // the layout stays as authored
    }
    if (auto path = app.state<app::Win01bData>().Music_Table.path("music", 8)) {
        app.audio().playBackgroundMusic(*path, true);
    }
    App* a = &app;
    // The timers belong to the director's scheduler and not to this scene, so leaving in the
    // middle of a count has to stop them here.
    scene.setOnExitCallback([a](host::Node&) {
        auto& st = rewardScreen(*a);
        stopTimer(*a, st.coinTimer);
        stopTimer(*a, st.expTimer);
    });
    for (const auto name : {kCoinLabel, kExpLabel}) {
        if (auto label = app::layoutMember<host::LabelTTF>(app, *layer, name)) {
            // With the anchor at the left edge the number grows to the right as digits are added,
            // instead of shifting around its middle.
            label->setAnchorPoint({0, label->getAnchorPoint().y});
            label->setString("0");
        }
    }
    // The room's mission code is the battle's mission (`curGroupGkID`).
    const auto* row = ui::repository(app).find("Mission_group", static_cast<double>(team->instanceid()));
    s.summary = gatherRewards(*team, row);
    startCount(app, true);
}

// The state is made and slot 53 ensured before the reply handler for that slot is registered.
void multiModelRewardModule(App& app)
{
    app.modules().need({"campaignState"}); // the campaign's sweep mode, which the screen resets
    app.makeState<RewardScreenState>();
    auto& fuc = app.state<app::SceneFuc>();
    fuc.ensureSlot(kRewardSlot);
    App* a = &app;
    fuc.on<RewardGetInfo>([a](const data::StoreUpdate& update) { onGetInfo(*a, update); });
    ui::setHandler(app, kRewardReturnHandler, [a](host::Node&) { rewardReturn(*a); });
}

} // namespace team
