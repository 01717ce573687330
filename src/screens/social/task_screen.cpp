/*
 * Fills and drives a two-tab task list. Replies put task records into Gui23Table, activeList picks
 * the list of the current tab, and reloadList recounts it and redraws the table view through the
 * scene's TaskVisit. Row buttons carry their row, counted from 1, as a tag that goToTask and
 * claimTask turn back into a record. A claim notes the task code and its table before the request
 * goes out, because the reward popup may need both once the reply is in. gui23Module has to run
 * first: it makes the shared state and registers the reply and button handlers.
 */
#include "screens/social/task_screen.h"

#include <algorithm>
#include <cstdio>

#include "app/analytics_tracker.h"
#include "app/application.h"
#include "app/layout_binding.h"
#include "app/open_screen.h"
#include "app/player_store_app.h"
#include "app/reply_router.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "host/engine/actions_interval.h"
#include "host/engine/director.h"
#include "app/screen_state.h"
#include "data/card_images.h"
#include "ui/equipment_images.h"
#include "data/item_icons.h"
#include "data/unlock_gates.h"
#include "host/engine/label.h"
#include "host/engine/layout_animation.h"
#include "host/engine/menu.h"
#include "host/engine/sprite.h"
#include "host/engine/table_view.h"
#include "screens/social/info_tables.h"
#include "ui/button_guards.h"
#include "ui/guide_step.h"
#include "ui/link_entries.h"
#include "ui/link_screens.h"
#include "ui/links.h"
#include "ui/pop_award.h"
#include "ui/reward_look.h"
#include "ui/shared_bars_app.h"
#include "ui/ui_entries.h"
#include "ui/ui_services.h"
#include "ui/unlock_module.h"

namespace social {

namespace {

// A child with this tag on the task scene makes claimTask set YDconnect before it sends the
// request.
constexpr int kGuideMaskTag = 88;
constexpr const char* kGuide = "gongneng_yindao4";
constexpr host::Size kTaskCellSize{320, 75};
// With cells 75 high, a list 285 high has room for 3.8 rows; the rest is reached by scrolling.
constexpr host::Size kTaskListSize{320, 285};
constexpr host::Vec2 kTaskListPosition{0, 70};
constexpr double kSlideSeconds = 0.33;
// For these two demand types the current figure is the player's own (level or fcEver) and not the
// record's count, and the target is read from a ParaA column instead of ParaB.
constexpr long long kLevelDemand = 5;
constexpr long long kPowerDemand = 29;
// A double, so that the division in progressText keeps its fraction.
constexpr double kTenThousand = 10000;

// `drawRewardOfTaskType`, home's; null while home is not built.
int* rewardFlag(app::App& app)
{
    // The pointer gives direct access to home's variable: setRewardFlag writes through it, and
    // gui23_init reads it to decide on the new mark. Test it for null at every use.
    return ui::callEntryOr<TaskRewardFlag>(app, static_cast<int*>(nullptr));
}

// Does nothing while there is no flag, so the exit callback and onDailyClaim need no check of
// their own.
void setRewardFlag(app::App& app, int value)
{
    if (int* flag = rewardFlag(app)) {
        *flag = value;
    }
}

Gui23Table& table(app::App& app)
{
    return app.state<Gui23Table>();
}

// The reference points into Gui23Table, so it shows whatever the current tab's list holds. Don't
// keep it across a change of tab or a reply that replaces the list.
const std::vector<TaskRecord>& activeList(app::App& app)
{
    auto& t = table(app);
    // Static because a reference to it is returned: a local vector would be gone by the time the
    // caller reads it.
    static const std::vector<TaskRecord> none;
    if (t.taskIndex == 2) {
        return t.dailyTaskList ? *t.dailyTaskList : none;
    }
    return t.taskList;
}

// The name serves two purposes: it is the table for row lookups and, stored in tempTaskRes, the
// table of the claimed task.
const char* rowTable(int taskIndex)
{
    return taskIndex == 2 ? "TaskDaily" : "Task";
}

// A member the layout lacks is skipped. Without a colour the label keeps the one it has.
void setLabel(app::App& app, host::Node& root, std::string_view member, const std::string& text,
              std::optional<host::Color3B> colour = std::nullopt)
{
    if (auto label = app::layoutMember<host::LabelTTF>(app, root, member)) {
        label->setString(text);
        if (colour) {
            label->setColor(*colour);
        }
    }
}

void showMember(app::App& app, host::Node& root, std::string_view member, bool on)
{
    if (auto node = app::layoutMember<host::Node>(app, root, member)) {
        node->setVisible(on);
    }
}

// Turns a row's bonus into a label, an icon and a frame. Money, gold and friendship have a fixed
// icon and no frame; the other kinds take both from the row that rewardRow finds.
void drawReward(app::App& app, host::Node& root, const data::Record& row)
{
    const auto& repo = ui::repository(app);
    auto& textures = ui::engine(app).textures;
    const auto trace = ui::viewTrace(app);
    const auto type = static_cast<long long>(row.numberOr("bonusType", 0));
    const auto code = static_cast<long long>(row.numberOr("bonusCode", 0));
    const auto* named = rewardRow(repo, type, code);
    setLabel(app, root, kRewardLabel, rewardText(type, static_cast<long long>(row.numberOr("bonusNum", 0)), named));
    auto icon = app::layoutMember<host::Sprite>(app, root, kRewardIcon);
    auto frame = app::layoutMember<host::Sprite>(app, root, kRewardFrame);
    // Both start as null and stay so unless a case sets them. Null hides the sprite further down,
    // so a bonus without a named row shows its text alone.
    host::TexturePtr iconTexture;
    host::TexturePtr frameTexture;
    switch (type) {
    case ui::kRewardMoney:
        iconTexture = data::getItemSpriteFrame(textures, "icon_797", trace);
        break;
    case ui::kRewardGold:
        iconTexture = ui::goldIcon(ui::engine(app));
        break;
    case ui::kRewardFriendship:
        iconTexture = data::getItemSpriteFrame(textures, "icon_friendship", trace);
        break;
    default:
        if (named != nullptr) {
            iconTexture = data::getItemSpriteFrame(textures, named->textOr("icon", ""), trace);
            // The tables grade their rows under different columns: quality for items, star for
            // cards and card pieces, tone for what remains, which is equipment and gems. A row
            // without the column counts as grade 1.
            if (type == 4 || type == 5) {
                frameTexture = ui::getEquipBorder(textures, named->numberOr("quality", 1));
            } else if (type == ui::kRewardCard || type == ui::kRewardFragment) {
                frameTexture = data::getBarSpriteFrame(textures, named->numberOr("star", 1), trace);
            } else {
                frameTexture = ui::getEquipBorder(textures, named->numberOr("tone", 1));
            }
        }
        break;
    }
    if (icon) {
        icon->setVisible(iconTexture != nullptr);
        if (iconTexture) {
            icon->setTexture(iconTexture);
        }
    }
    if (frame) {
        frame->setVisible(frameTexture != nullptr);
        if (frameTexture) {
            frame->setTexture(frameTexture);
        }
    }
}

// Builds the cell of one row, counted from 1. It returns a node even when something is missing: an
// empty one of full cell size for a bad row or an unreadable layout, so the table view keeps its
// spacing.
host::NodePtr taskCell(app::App& app, std::size_t row)
{
    auto cell = host::Node::create();
    cell->setContentSize(kTaskCellSize);
    const auto& list = activeList(app);
    // Has to come before `row - 1` is used: row is unsigned, and 0 would wrap round to a huge
    // index.
    if (row < 1 || row > list.size()) {
        return cell;
    }
    auto built = ui::readLayout(app, std::string(kTaskCellLayout));
    if (!built) {
        return cell;
    }
    auto root = built->root;
    cell->addChild(root);
    const auto& record = list[row - 1];
    const auto& repo = ui::repository(app);
    const auto* taskRow = repo.find(rowTable(table(app).taskIndex), static_cast<double>(record.taskCode.value_or(0)));
    const bool done = record.state != 0;
    showMember(app, *root, kOpenFace, !done);
    showMember(app, *root, kDoneFace, done);
    // The tag goes to the button that fits the record's state, claim for a done task and go for an
    // open one. The button handlers hand it back as the row.
    if (auto button = app::layoutMember<host::MenuItem>(app, *root, done ? kClaimButton : kGoButton)) {
        button->setTag(static_cast<int>(row));
    }
    showMember(app, *root, kRowMarker, row == 1);
    // Can happen on the daily tab, as dailyList does not look its codes up. The faces and the
    // button are already set, so such a record still shows its state, though without texts or
    // reward.
    if (taskRow == nullptr) {
        return cell;
    }
    setLabel(app, *root, kTaskName, taskRow->textOr("name", ""),
             done ? host::Color3B{49, 127, 255} : host::Color3B{255, 186, 0});
    setLabel(app, *root, kTaskDesc, taskRow->textOr("desc", ""));
    const auto& player = ui::store(app).playerInfo;
    const auto* demand = repo.find("Task_demand", taskRow->numberOr("demandCode", 0));
    // Until the player data is there, level and fcEver count as 0, so a level demand of 15 reads
    // 0/15.
    const auto progress = taskProgress(record, demand, player ? player->level : 0, player ? player->fcEver : 0);
    setLabel(app, *root, kTaskProgress, progressText(progress),
             done ? host::Color3B{0, 248, 239} : host::Color3B{0, 248, 0});
    drawReward(app, *root, *taskRow);
    return cell;
}

// The count is renewed before reloadData because the data source answers with taskNum and not with
// the list's own size. Without a visit or a live list node only the count changes, so replies may
// arrive after the screen is gone.
void reloadList(app::App& app)
{
    table(app).taskNum = activeList(app).size();
    if (auto* visit = taskVisit(app)) {
        if (auto list = std::dynamic_pointer_cast<host::TableView>(visit->list.lock())) {
            list->reloadData();
        }
    }
}

// On and off art are separate nodes, and one of the two shows per tab. This changes the art alone;
// the caller sets taskIndex and reloads the list.
void markTabs(app::App& app, int index)
{
    auto* visit = taskVisit(app);
    auto layer = visit ? visit->layer.lock() : nullptr;
    if (!layer) {
        return;
    }
    showMember(app, *layer, kGrowthTabOn, index == 1);
    showMember(app, *layer, kGrowthTabOff, index != 1);
    showMember(app, *layer, kDailyTabOn, index == 2);
    showMember(app, *layer, kDailyTabOff, index != 2);
}

// Shared start of the four button handlers, run before their own work.
void pressed(app::App& app, host::Node& sender)
{
    ui::MenuItemDisableSec(dynamic_cast<host::MenuItem*>(&sender), 1.0);
    ui::playInterfaceSound(app, ui::kConfirmSound);
}

host::Node* topBar(app::App& app)
{
    return app.state<ui::SharedBarsState>().TopTipsCCB.get();
}

// Skipped when the bar or the RefreshPlayerInfo entry is missing. The claim handlers call it after
// updateDataCache, so the new player data is already stored.
void refreshTopBar(app::App& app)
{
    if (auto* bar = topBar(app)) {
        if (const auto* refresh = app.entries().find<ui::links::RefreshPlayerInfo>()) {
            (*refresh)(*bar);
        }
    }
}

// No stored step reads as 0, which matches neither of the steps tested here, 9 and 10.
long long guideStep(app::App& app)
{
    return ui::store(app).guideStep().value_or(0);
}

// The returned pointer does not own the scene; use it at once and don't store it.
host::Node* taskScene(app::App& app)
{
    return ui::sceneOrRunning(app, std::string(kTaskSceneKey)).get();
}

// Packs in the reply take precedence over the bonus columns of the task's own row. The stored pack
// list is overwritten even when the reply has none, so an earlier claim's packs do not linger.
void showClaimedReward(app::App& app, const std::vector<data::PackBonus>& packs)
{
    ui::store(app).playerPackBonusInfo = data::packBonusList(packs);
    if (!packs.empty()) {
        ui::showPopAwardByPackIds(app, ui::store(app).playerPackBonusInfo);
        return;
    }
    // Without packs the popup is drawn from the claimed row, found by the table and code that
    // claimTask noted. An unknown table means no popup.
    const auto& t = table(app);
    if (const auto* rows = ui::repository(app).table(t.tempTaskRes)) {
        ui::showPopAwardByTable(app, {data::Value(static_cast<double>(t.tempTaskCode))}, *rows, "bonusType",
                                "bonusCode", "bonusNum");
    }
}

void onGrowClaim(app::App& app, const TaskClaimReply& reply)
{
    // Moves the tutorial on from its claim step before the reply's data is applied.
    if (guideStep(app) == 9) {
        ui::updateGuideStep(app, 10, std::string(kTaskSceneKey));
        app.state<app::AnalyticsTracker>().MissionBegin(app, ui::texts(app).textOrEmpty("freshGuider", 46) + "23");
    }
    // A reply without taskGrowInfo counts as an empty list and clears the tab.
    table(app).taskList =
        growthList(ui::repository(app), reply.fields.taskGrowInfo.value_or(std::vector<TaskRecord>{}));
    // Comes before refreshTopBar, which would otherwise redraw the bar from the old figures.
    app::updateDataCache(app, reply.update);
    reloadList(app);
    refreshTopBar(app);
    showClaimedReward(app, reply.fields.playerPackBonusInfo);
    // Accepts both steps, so the next hint shows whether or not the stored step has already moved
    // from 9 to 10.
    if (const auto step = guideStep(app); step == 9 || step == 10) {
        ui::freshGuider(app, kGuide, "YDfour_1.05", nullptr);
    }
}

void onDailyClaim(app::App& app, const TaskClaimReply& reply)
{
    const auto daily = reply.fields.taskDailyInfo.value_or(std::vector<TaskRecord>{});
    table(app).dailyTaskList = dailyList(daily);
    reloadList(app);
    app::updateDataCache(app, reply.update);
    refreshTopBar(app);
    showClaimedReward(app, reply.fields.playerPackBonusInfo);
    auto* visit = taskVisit(app);
    auto mark = visit ? visit->newMark.lock() : nullptr;
    // Looks at the reply's raw records, not at the filtered list: one record in state 1 is enough
    // to keep the mark.
    const bool waiting = std::any_of(daily.begin(), daily.end(), [](const TaskRecord& r) { return r.state == 1; });
    // When the last waiting reward is gone, the mark and home's flag go together. If no mark is
    // showing, the flag is left for the layer's exit callback to clear.
    if (mark && !waiting) {
        mark->removeFromParent(true);
        visit->newMark.reset();
        setRewardFlag(app, 0);
    }
}

// Hangs the mark on the off face of the daily tab, so it shows and hides with that face when
// markTabs switches the art.
void addNewMark(app::App& app, host::Node& layer, TaskVisit& visit)
{
    auto face = app::layoutMember<host::Node>(app, layer, kDailyTabOff);
    auto built = face ? ui::readLayout(app, "UI_Identifer_new") : std::nullopt;
    if (!built) {
        return;
    }
    auto mark = built->root;
    if (!mark->getChildren().empty()) {
        mark->getChildren().front()->setScale(2);
    }
    const auto size = face->getContentSize();
    // Sits 10 beyond the face's upper right corner: on a face of 80 by 30 the mark is put at (90,
    // 40).
    mark->setPosition(size.width + 10, size.height + 10);
    face->addChild(mark, 5);
    if (auto manager = host::layoutAnimationManager(*mark)) {
        manager->runAnimationsForSequenceNamed("Default Timeline");
    }
    // A weak reference, as the face owns the mark. onDailyClaim uses it to take the mark away.
    visit.newMark = mark;
}

} // namespace

// --- rules -------------------------------------------------------------------------------------

void sortTasks(std::vector<TaskRecord>& list)
{
    // Records as (state, code): (0, 3), (1, 9), (1, 4) become (1, 4), (1, 9), (0, 3). A missing
    // code sorts as 0, and the stable sort leaves full ties in their input order.
    std::stable_sort(list.begin(), list.end(), [](const TaskRecord& a, const TaskRecord& b) {
        if (a.state != b.state) {
            return a.state > b.state;
        }
        return a.taskCode.value_or(0) < b.taskCode.value_or(0);
    });
}

// Rows of type 1 form the chain, of which one record survives. Of chain rows with nextid 12, 8 and
// 9 the one with 8 is kept; rows of other types are all kept.
std::vector<TaskRecord> growthList(const data::Repository& repo, const std::vector<TaskRecord>& records)
{
    std::vector<TaskRecord> out;
    std::optional<TaskRecord> chain;
    double chainNext = 0;
    for (const auto& record : records) {
        if (!record.taskCode) {
            continue;
        }
        const auto* row = repo.find("Task", static_cast<double>(*record.taskCode));
        if (row == nullptr) {
            continue;
        }
        if (row->numberOr("type", 0) == 1) {
            const double next = row->numberOr("nextid", 0);
            // The test for an empty chain is needed because chainNext starts at 0, which no
            // positive nextid would undercut. A chain row without a nextid counts as 0 and so
            // beats any positive one.
            if (!chain || next < chainNext) {
                chain = record;
                chainNext = next;
            }
            continue;
        }
        out.push_back(record);
    }
    if (chain) {
        out.push_back(*chain);
    }
    sortTasks(out);
    return out;
}

// Unlike growthList it takes no repository, so a code that TaskDaily does not know stays in the
// list.
std::vector<TaskRecord> dailyList(const std::vector<TaskRecord>& records)
{
    std::vector<TaskRecord> out;
    std::copy_if(records.begin(), records.end(), std::back_inserter(out),
                 [](const TaskRecord& r) { return r.taskCode && r.state != 2; });
    sortTasks(out);
    return out;
}

// A record counts against one of two demand slots: A if its demandAType is above 0, else B. The
// same choice picks the demand row's columns. With demandAType 0, a record's demandBParaB of 3
// against a row of type 2 with demandBParaB 10 gives 3/10.
TaskProgress taskProgress(const TaskRecord& record, const data::Record* demand, long long level, long long fcEver)
{
    // Without a demand row the record's count still shows, over a target of 0, as in 3/0.
    if (demand == nullptr) {
        return {record.demandAType > 0 ? record.demandAParaB : record.demandBParaB, 0};
    }
    const bool a = record.demandAType > 0;
    const auto type = static_cast<long long>(demand->numberOr(a ? "demandAType" : "demandBType", 0));
    const auto paraA = static_cast<long long>(demand->numberOr(a ? "demandAParaA" : "demandBParaA", 0));
    const auto paraB = static_cast<long long>(demand->numberOr(a ? "demandAParaB" : "demandBParaB", 0));
    if (type == kLevelDemand) {
        return {level, paraA};
    }
    if (type == kPowerDemand) {
        return {fcEver, paraA};
    }
    return {a ? record.demandAParaB : record.demandBParaB, paraB};
}

// The target alone chooses the form for both figures: 2600 of 30000 gives "0.3w/3.0w", while 12000
// of 9999 stays "12000/9999".
std::string progressText(const TaskProgress& progress)
{
    if (progress.target < kTenThousand) {
        return std::to_string(progress.current) + "/" + std::to_string(progress.target);
    }
    auto tenThousands = [](long long v) {
        // Ample room: the longest 64-bit value divided by 10000 prints in fewer than 20
        // characters.
        char text[48];
        std::snprintf(text, sizeof text, "%1.1fw", static_cast<double>(v) / kTenThousand);
        return std::string(text);
    };
    return tenThousands(progress.current) + "/" + tenThousands(progress.target);
}

// Null means either a kind without a table or a code its table lacks. drawReward and rewardText
// treat the two alike.
const data::Record* rewardRow(const data::Repository& repo, long long bonusType, long long bonusCode)
{
    const char* name = nullptr;
    switch (bonusType) {
    case 4:
    case 5:
        name = "Item";
        break;
    case ui::kRewardCard:
        name = "Card";
        break;
    case ui::kRewardEquipment:
        name = "Equipment";
        break;
    case ui::kRewardFragment:
        name = "CardPiece";
        break;
    case ui::kRewardGem:
        name = "stone";
        break;
    default:
        return nullptr;
    }
    return repo.find(name, static_cast<double>(bonusCode));
}

// The three currencies are named here and ignore `named`. Gold with 50 gives "奖励:钻石x50"; another
// kind with no row and a count of 3 gives "奖励:x3".
std::string rewardText(long long bonusType, long long bonusNum, const data::Record* named)
{
    const std::string count = std::to_string(bonusNum);
    switch (bonusType) {
    case ui::kRewardMoney:
        return "奖励:铜珀x" + count;
    case ui::kRewardGold:
        return "奖励:钻石x" + count;
    case ui::kRewardFriendship:
        return "奖励:友情点x" + count;
    default:
        // A kind without a named row (and the kinds nothing names) shows the count alone.
        return "奖励:" + (named != nullptr ? named->textOr("name", "") : std::string()) + "x" + count;
    }
}

// --- the screen --------------------------------------------------------------------------------

TaskVisit* taskVisit(app::App& app)
{
    // Finds the scene by its key, so the result does not hang on which scene is running. Callers
    // have to expect null.
    auto scene = app.state<app::SceneTable>().scene(std::string(kTaskSceneKey));
    return scene ? app::visitState<TaskVisit>(scene.get()) : nullptr;
}

// These are the records as stored, unfiltered; gui23_init passes them through growthList.
const std::vector<TaskRecord>& storedGrowTasks(app::App& app)
{
    return infoTables(app).taskGrowInfo;
}

// Sends no request, as the growth list is loaded by gui23_init and renewed by claim replies.
// taskIndex has to change before reloadList, which picks its list by it.
void showGrowthTab(app::App& app)
{
    markTabs(app, 1);
    table(app).taskIndex = 1;
    reloadList(app);
}

void showDailyTab(app::App& app)
{
    // Tested before anything changes, so a tap on the closed daily tab leaves the growth tab as it
    // stands.
    if (!data::firstOpenDailyTask(ui::gates(app))) {
        return;
    }
    markTabs(app, 2);
    auto& t = table(app);
    t.taskIndex = 2;
    // No list and an empty list differ: an empty reply still counts as loaded and is not asked for
    // again in this visit. Until a reply fills it, another tap on the tab sends the request again.
    if (!t.dailyTaskList) {
        // Until the list comes the tab shows no rows: a growth record is never drawn as a daily one.
        reloadList(app);
        app::send(app, GetDailyInfo{});
        return;
    }
    reloadList(app);
}

void goToTask(app::App& app, std::size_t row)
{
    const auto& list = activeList(app);
    if (row < 1 || row > list.size()) {
        return;
    }
    const auto& repo = ui::repository(app);
    const auto* taskRow =
        repo.find(rowTable(table(app).taskIndex), static_cast<double>(list[row - 1].taskCode.value_or(0)));
    if (taskRow == nullptr) {
        return;
    }
    const double link = taskRow->numberOr("linkid", 0);
    // These two links take an argument, the demandBParaA of the task's demand row, or a JSON null
    // when there is no such row.
    if (link == 7 || link == 8) {
        const auto* demand = repo.find("Task_demand", taskRow->numberOr("demandCode", 0));
        ui::linkToPage(app, link, demand != nullptr ? nlohmann::json(demand->numberOr("demandBParaA", 0)) : nullptr);
        return;
    }
    ui::linkToPage(app, link);
}

void claimTask(app::App& app, std::size_t row)
{
    auto& t = table(app);
    const auto& list = activeList(app);
    if (row < 1 || row > list.size() || !list[row - 1].taskCode) {
        return;
    }
    // Noted now because the player may change tabs before the reply; the popup then still finds
    // the row that was claimed.
    t.tempTaskCode = *list[row - 1].taskCode;
    t.tempTaskRes = rowTable(t.taskIndex);
    // Set ahead of the send, so the flag is up before a reply can come in.
    if (auto* scene = taskScene(app); scene != nullptr && scene->getChildByTag(kGuideMaskTag)) {
        app.state<app::ReplyRouterState>().YDconnect = true;
    }
    if (t.taskIndex == 2) {
        app::send(app, GetDailyBonus{.taskCode = t.tempTaskCode});
    } else {
        app::send(app, GetGrowBonus{.taskCode = t.tempTaskCode});
    }
}

void gui23_init(app::App& app, host::Scene& scene)
{
    auto layer = app::rootLayerOf(scene);
    if (!layer) {
        return;
    }
    auto& t = table(app);
    // A visit starts on the growth tab with the daily list unloaded, so the first tap on the daily
    // tab asks for fresh records.
    t.taskIndex = 1;
    t.dailyTaskList.reset();
    if (auto args = app::takeScreenArguments(app, ui::kTaskScene)) {
        // The opener's JSON is wrapped under taskGrowInfo so that the reader of GrowInfoReply can
        // parse it. If that fails the list is empty; the stored tasks are not used instead.
        auto read = data::fromJson<GrowInfoReply>(nlohmann::json{{"taskGrowInfo", args->growTasks}});
        t.taskList = growthList(ui::repository(app), read ? read->taskGrowInfo : std::vector<TaskRecord>{});
    } else {
        t.taskList = growthList(ui::repository(app), storedGrowTasks(app));
    }
    t.taskNum = t.taskList.size();
    auto& visit = app::startVisit<TaskVisit>(scene);
    visit.layer = layer;
    ui::addTopAndDownCCB(app, *layer);
    ui::RunButtonActCallBack(*layer, std::nullopt, false);
    // The callbacks below outlive this call and keep the App by pointer, so the App must outlive
    // the scene.
    app::App* a = &app;
    // Leaving the screen clears home's flag even if a daily reward is still waiting.
    layer->setOnExitCallback([a](host::Node&) { setRewardFlag(*a, 0); });

    host::TableView::DataSource source;
    source.numberOfCells = [a](host::TableView&) { return table(*a).taskNum; };
    // The table view counts cells from 0, taskCell and the button tags from 1.
    source.cellAtIndex = [a](host::TableView&, std::size_t i) { return taskCell(*a, i + 1); };
    auto list =
        ui::createListView(app, kTaskListSize, host::ScrollDirection::Vertical, std::move(source), kTaskCellSize);
    list->setPosition(kTaskListPosition);
    // A layout without the holder still gets its list, placed straight on the layer.
    auto holder = app::layoutMember<host::Node>(app, *layer, kTaskListHolder);
    (holder ? *holder : *layer).addChild(list, 10);
    list->reloadData();
    if (const auto& content = list->getContainer()) {
        // Starts one list width, 320, to the left and slides the same distance back, so the rows
        // end at their normal x.
        content->setPositionX(content->getPositionX() - 320);
        content->runAction(host::MoveBy::create(kSlideSeconds, {320, 0}));
    }
    visit.list = list;
    markTabs(app, 1);
    if (int* flag = rewardFlag(app); flag != nullptr && *flag == 2) {
        addNewMark(app, *layer, visit);
    }
    if (guideStep(app) == 9) {
        ui::freshGuider(app, kGuide, "YDfour_1", &scene);
    }
}

// The state is made and the slot ensured before the handlers that rely on them are registered.
void gui23Module(app::App& app)
{
    ensureInfoTables(app);
    app.makeState<Gui23Table>();
    auto& fuc = app.state<app::SceneFuc>();
    fuc.ensureSlot(kTaskSlot);
    app::App* a = &app;
    fuc.on<GetGrowBonus>([a](const TaskClaimReply& r) { onGrowClaim(*a, r); });
    // A reply that arrives after a switch back to the growth tab is still stored; the reload then
    // redraws the growth rows, as activeList goes by taskIndex.
    fuc.on<GetDailyInfo>([a](const DailyInfoReply& r) {
        table(*a).dailyTaskList = dailyList(r.taskDailyInfo);
        reloadList(*a);
    });
    fuc.on<GetDailyBonus>([a](const TaskClaimReply& r) { onDailyClaim(*a, r); });
    fuc.on<ui::UpdateGuideStep<kTaskSlot>>([a](const data::PlayerUpdate& r) {
        a->state<app::AnalyticsTracker>().MissionCompleted(*a);
        // Has to precede the step test, which reads the step from the store.
        app::updatePlayerCache(*a, r);
        if (guideStep(*a) == 10) {
            ui::freshGuider(*a, kGuide, "YDfour_1.05", nullptr);
        }
    });
    // A failure during the claim step still moves the tutorial on to step 10 and returns home, so
    // the player is not held on this screen.
    fuc.onTutorialFailure(kTaskSlot, [a](const app::ErrorReply&) {
        if (guideStep(*a) == 9) {
            ui::updateGuideStep(*a, 10, std::string(kTaskSceneKey));
            app::openScreen(*a, "homeScene");
        }
    });
    ui::setHandler(app, "TTmenuhomepageSelector23_04", [a](host::Node& sender) {
        pressed(*a, sender);
        showGrowthTab(*a);
    });
    ui::setHandler(app, "TTmenuhomepageSelector23_03", [a](host::Node& sender) {
        pressed(*a, sender);
        showDailyTab(*a);
    });
    ui::setHandler(app, "TTmenuhomepageSelector23_01", [a](host::Node& sender) {
        pressed(*a, sender);
        // A negative tag would become a huge row number as std::size_t; raised to 0, it is turned
        // down by goToTask's range check.
        goToTask(*a, static_cast<std::size_t>(std::max(sender.getTag(), 0)));
    });
    ui::setHandler(app, "TTmenuhomepageSelector23_02", [a](host::Node& sender) {
        pressed(*a, sender);
        claimTask(*a, static_cast<std::size_t>(std::max(sender.getTag(), 0)));
    });
}

// The details page: nothing opens it, and its module (which would take the claim button's name)
// is never run by the game.
void gui2302_init(app::App& app, host::Scene& scene)
{
    auto layer = app::rootLayerOf(scene);
    if (!layer) {
        return;
    }
    const auto args = app::takeScreenArguments(app, kTaskInfoScene);
    // Opened without arguments, the page falls back to number 0 and does not keep the one from an
    // earlier visit.
    app.state<Gui2302Table>().renwuNum = args ? args->renwuNum : 0;
    refreshTopBar(app);
    layer->setTouchEnabled(true);
    if (auto manager = host::layoutAnimationManager(*layer)) {
        manager->runAnimationsForSequenceNamed("open");
    }
}

void gui2302Module(app::App& app)
{
    app.makeState<Gui2302Table>();
    app::App* a = &app;
    ui::setHandler(app, "TTmenuhomepageSelector23_02", [a](host::Node& sender) {
        ui::playInterfaceSound(*a, ui::kConfirmSound);
        ui::tip(*a, ui::texts(*a).textOrEmpty("gui23", 5));
        auto& t = a->state<Gui2302Table>();
        t.taskNum = t.renwuNum;
        // Hides the node that holds the button's menu, two levels up, if both levels exist.
        if (auto* menu = sender.getParent(); menu != nullptr && menu->getParent() != nullptr) {
            menu->getParent()->setVisible(false);
        }
    });
}

void pushTaskScreen(app::App& app, const std::vector<TaskRecord>& growTasks)
{
    // The order matters: the module prepares the tables, the tasks are stored in them, and
    // gui23_init reads the stored tasks when no screen arguments are waiting.
    app.modules().exec(std::string(kTaskModule));
    storeGrowTasks(app, growTasks);
    if (auto scene = ui::pushLayoutScene(app, "Gui23", std::string(kTaskSceneKey))) {
        gui23_init(app, *scene);
    }
}

} // namespace social
