/*
 * Runs the old team-room screens: the team list, the mission groups, the numbered story and
 * activity lists, the confirm screen and the seats of the held team. The screens hand their
 * choices on through RoomFlowState: one writes the create-or-join mode, the story-or-activity kind
 * or the group id, and a later one reads them to choose the message to send and the way back. The
 * module functions register the named button handlers and the reply callbacks. Code that fills a
 * screen from a reply or an update looks its scene up first and does nothing if there is none.
 */
#include "legacy/room/room_flow.h"

#include <algorithm>

#include "app/application.h"
#include "app/layout_binding.h"
#include "app/long_connection.h"
#include "app/module_registry.h"
#include "app/node_utils.h"
#include "app/open_screen.h"
#include "app/reply_router.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "app/screen_state.h"
#include "app/team_messages.h"
#include "app/team_mode_state.h"
#include "app/tips.h"
#include "data/repository.h"
#include "data/translate.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "legacy/room/group_formation.h"
#include "screens/login/login_entries.h"
#include "ui/shared_bars_app.h"
#include "ui/ui_services.h"

namespace legacy {

namespace {

constexpr host::Size kListSize{300, 280};
constexpr host::Vec2 kListPosition{10, 100};
constexpr host::Size kTeamRowSize{300, 60};
constexpr host::Size kGroupRowSize{300, 70};
constexpr host::Size kNumberedRowSize{300, 56};
// Seat i is placed at 350 - 62 x (i - 1), so seat 1 is at 350 and seat 3 at 226.
constexpr double kSeatTop = 350;
constexpr double kSeatStep = 62;
constexpr int kNumberedRows = 5;

// The team list's nodes of one visit.
struct TeamListVisit {
    // Weak pointers, so the visit does not keep nodes alive after they leave the scene. Each has
    // to be locked and tested before use.
    std::weak_ptr<host::Node> holder;
    std::weak_ptr<host::LabelTTF> page;
    std::weak_ptr<host::TableView> rows;
};

std::string roomText(app::App& app, std::size_t index)
{
    return app.state<data::TranslateTable>().textOrEmpty(kRoomTexts, index);
}

void attachBars(app::App& app, host::Scene& scene)
{
    if (auto root = app::rootLayerOf(scene)) {
        ui::addTopAndDownCCB(app, *root);
    }
}

bool running(app::App& app, std::string_view key)
{
    const host::ScenePtr scene = app.director().runningScene();
    // Without a running scene the answer is false even for a key that has no scene either;
    // comparing the two null pointers alone would say true.
    return scene && app.state<app::SceneTable>().scene(std::string(key)) == scene;
}

// A member the layout lacks is skipped silently, here and in show, so callers need not test for
// it.
void setText(app::App& app, const host::Node& owner, std::string_view member, const std::string& text)
{
    if (auto label = app::layoutMember<host::LabelTTF>(app, owner, member)) {
        label->setString(text);
    }
}

void show(app::App& app, const host::Node& owner, std::string_view member, bool visible)
{
    if (auto node = app::layoutMember<host::Node>(app, owner, member)) {
        node->setVisible(visible);
    }
}

// The layout's root gets tag 1 inside the cell, which is how the callers find it again. If the
// layout cannot be read the cell has no such child, so they must test the result.
host::NodePtr rowCell(app::App& app, std::string_view layout, host::Size size)
{
    auto cell = host::Node::create();
    cell->setContentSize(size);
    if (auto built = ui::readLayout(app, std::string(layout))) {
        built->root->setPosition({size.width / 2, size.height / 2});
        cell->addChild(built->root, 0, 1);
    }
    return cell;
}

// Builds a vertical list and puts it into the scene, or gives null when the scene has no root
// layer. The number of rows is fixed at this call; showing a different number takes a new list.
std::shared_ptr<host::TableView> addList(app::App& app, host::Scene& scene, std::size_t count,
                                         std::function<host::NodePtr(std::size_t)> cellAt, host::Size cellSize)
{
    auto root = app::rootLayerOf(scene);
    if (!root) {
        return nullptr;
    }
    host::TableView::DataSource source;
    source.numberOfCells = [count](host::TableView&) { return count; };
    source.cellAtIndex = [cellAt = std::move(cellAt)](host::TableView&, std::size_t i) { return cellAt(i); };
    auto list = ui::createListView(app, kListSize, host::ScrollDirection::Vertical, std::move(source), cellSize);
    list->setPosition(kListPosition);
    list->setAnchorPoint({0, 0});
    // A layout without the holder node gets the list directly on its root.
    host::NodePtr holder = app::layoutMember<host::Node>(app, *root, kListHolder);
    (holder ? holder : root)->addChild(list);
    list->reloadData();
    return list;
}

void showTop(host::TableView& list)
{
    // The y axis points up, so the lowest offset of the content is the one that brings the first
    // rows into view.
    list.setContentOffset(list.minContainerOffset());
}

// Gives null when no list is held or the team is not in it. The pointer leads into RoomFlowState's
// list and is good until that list is replaced.
const pb::TeamDTO* listedTeam(app::App& app, long long teamId)
{
    const auto& list = app.state<RoomFlowState>().TeamList;
    if (!list) {
        return nullptr;
    }
    for (const pb::TeamDTO& team : list->teamDTO) {
        if (team.id() == teamId) {
            return &team;
        }
    }
    return nullptr;
}

bool hasMember(const pb::TeamDTO& team, long long userId)
{
    return std::any_of(team.memberdto().begin(), team.memberdto().end(),
                       [userId](const pb::MemberDTO& m) { return m.userid() == userId; });
}

host::NodePtr teamRow(app::App& app, const pb::TeamDTO& team, std::size_t place)
{
    auto cell = rowCell(app, kTeamRowLayout, kTeamRowSize);
    host::NodePtr row = cell->getChildByTag(1);
    if (!row) {
        return cell;
    }
    // The row had to be found by tag 1 before this, because the tag now becomes its place counted
    // from 1: the second team's row has tag 2.
    row->setTag(static_cast<int>(place) + 1);
    setText(app, *row, kRowIdLabel, std::to_string(team.id()));
    show(app, *row, kRowHidden1, false);
    show(app, *row, kRowHidden2, false);
    // If no member matches the captain's id, the label keeps the layout's text.
    for (const pb::MemberDTO& m : team.memberdto()) {
        if (m.userid() == team.captain()) {
            setText(app, *row, kRowCaptainLabel, m.name());
            break;
        }
    }
    setText(app, *row, kRowMemberLabel, std::to_string(team.memberdto_size()) + "/" + std::to_string(kMaxMembers));
    // The player's own team offers leave and every other team offers join, so a row shows one of
    // the two buttons.
    const bool mine = hasMember(team, ownUserId(app));
    show(app, *row, kRowJoinButton, !mine);
    show(app, *row, kRowJoinLabel, !mine);
    show(app, *row, kRowLeaveButton, mine);
    show(app, *row, kRowLeaveLabel, mine);
    // The visible button carries the team's id as its tag, and the join handler reads the id back
    // from there.
    if (auto button = app::layoutMember<host::Node>(app, *row, mine ? kRowLeaveButton : kRowJoinButton)) {
        button->setTag(team.id());
    }
    return cell;
}

// The view of the team-info screen: none while neither creating nor joining (no seat rows), else
// the captain view (1) when the held team names this player its captain and the member view (2)
// otherwise, whichever way the player came.
int teamInfoView(app::App& app)
{
    const auto& held = app.state<app::TeamModeState>().TeamInfo;
    const int mode = app.state<RoomFlowState>().curTeamIs_createOrJoin;
    if (!held || (mode != 1 && mode != 2)) {
        return 0;
    }
    return held->captain() == ownUserId(app) ? 1 : 2;
}

// The seat rows of the team-info screen, labelled for the view; nothing without a view.
void labelSeats(app::App& app, host::Node& root, bool building)
{
    const auto& held = app.state<app::TeamModeState>().TeamInfo;
    const int view = teamInfoView(app);
    if (view == 0) {
        return;
    }
    for (int i = 1; i <= kMaxMembers; ++i) {
        host::NodePtr row = root.getChildByTag(kSeatRowTag + i);
        if (!row) {
            continue;
        }
        // Members fill the seats in list order, seat i showing member i - 1. With two members,
        // seats 1 and 2 have names and the rest show the empty-seat text.
        const bool filled = i <= held->memberdto_size();
        setText(app, *row, kSeatLabel, std::to_string(i) + "P");
        setText(app, *row, kSeatNameLabel, filled ? held->memberdto(i - 1).name() : roomText(app, kEmptySeatText));
        auto kick = app::layoutMember<host::Node>(app, *row, kSeatKickButton);
        bool kickable = false;
        if (view == 1) {
            // Seat 1 cannot be kicked. With three members the captain sees the kick button on
            // seats 2 and 3.
            kickable = filled && i > 1;
        }
        if (kick) {
            if (filled) {
                // The kick handler receives this seat number through the sender's tag. An empty
                // seat keeps its old tag, which TickMemberCallbackSelector01 catches with its
                // range check.
                kick->setTag(i);
            }
            // The captain's buttons follow every update. In the member view they are hidden once,
            // when the rows are built, and later updates leave them alone.
            if (view == 1 || building) {
                kick->setVisible(kickable);
            }
        }
        if (view == 1 || building) {
            show(app, *row, kSeatKickLabel, kickable);
        }
    }
}

void confirmLayoutBack(app::App& app)
{
    if (running(app, kFormationScene)) {
        formationBack(app);
    } else {
        // This function checks for the confirm scene itself, so a press while neither scene is
        // running does nothing.
        createTeamBackSelector_05(app);
    }
}

// Both scenes use one layout and hence one handler name, so the scene on show at the moment of the
// press decides which confirm is meant.
void confirmLayoutConfirm(app::App& app)
{
    if (running(app, kFormationScene)) {
        formationConfirm(app);
    } else if (running(app, kConfirmScene)) {
        create_joinTeamConfirmCallback(app);
    }
}

void numberedListInit(app::App& app, host::Scene& scene, int storyOrActivity)
{
    auto& flow = app.state<RoomFlowState>();
    // Entering a numbered list commits the player to creating a team. The kind, 1 for story and 2
    // for activity, is what the confirm screen's back handler later uses to return to the right
    // list.
    flow.curTeamIs_createOrJoin = 1;
    flow.curTeamIs_StoryOrActivity = storyOrActivity;
    attachBars(app, scene);
    app::App* a = &app;
    auto list = addList(
        app, scene, kNumberedRows,
        [a](std::size_t i) {
            auto cell = rowCell(*a, kNumberedRowLayout, kNumberedRowSize);
            if (host::NodePtr row = cell->getChildByTag(1)) {
                setText(*a, *row, kRowNumberLabel, std::to_string(i + 1));
                if (auto button = app::layoutMember<host::Node>(*a, *row, kRowButton)) {
                    button->setTag(static_cast<int>(i) + 1);
                }
            }
            return cell;
        },
        kNumberedRowSize);
    if (list) {
        showTop(*list);
    }
}

} // namespace

// Makes one row per group and orders the rows by code; the sort is stable, so rows with equal
// codes keep the reply's order. A group without a "Mission_group" record still gets a row, with
// the description and turn left at their defaults.
std::vector<MissionGroupRow> missionGroupRows(const data::Repository& repo,
                                              const std::vector<team::GroupEntry>& missionGroupInfo)
{
    std::vector<MissionGroupRow> rows;
    for (const auto& group : missionGroupInfo) {
        MissionGroupRow row;
        row.code = group.code;
        row.entry = data::toJson(group);
        // The subtitle moves to "xgName", the key onGroupInfo reads when it builds the row's name.
        // It has to be copied before the old key is erased.
        if (row.entry.contains("subName")) {
            row.entry["xgName"] = row.entry["subName"];
            row.entry.erase("subName");
        }
        if (const data::Record* table = repo.find("Mission_group", static_cast<double>(row.code))) {
            row.desc = table->textOr("desc", "");
            row.turn = table->numberOr("turn", 0);
        }
        rows.push_back(std::move(row));
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const MissionGroupRow& x, const MissionGroupRow& y) { return x.code < y.code; });
    return rows;
}

// The first number counts the teams up to the end of this page: the full pages before it plus the
// teams on it. Page 1 with 4 teams out of 4 reads "4/4".
std::string teamPageLabel(const TeamListPage& page)
{
    return std::to_string(kTeamsPerPage * (page.pageNo - 1) + static_cast<long long>(page.teamDTO.size())) + "/" +
           std::to_string(page.totalNum);
}

// Writes the page to the debug log and sends nothing, so the rows on show depend on what
// RoomFlowState already holds.
void onLongConTeamListCallBack(app::App& app, long long page)
{
    app.debug().echo("gui_room01: the team server answers no team-list request (page " + std::to_string(page) + ")");
}

void buildTeamListRows(app::App& app)
{
    host::ScenePtr scene = app.state<app::SceneTable>().scene(std::string(kTeamListScene));
    auto* visit = scene ? app::visitState<TeamListVisit>(scene.get()) : nullptr;
    const auto& list = app.state<RoomFlowState>().TeamList;
    // Rows need both a started visit of the team-list scene and a held list. Until then the screen
    // stays as it is.
    if (visit == nullptr || !list) {
        return;
    }
    // addList adds a list without looking for an earlier one, so the old one must go first or the
    // two would lie on top of each other.
    if (auto old = visit->rows.lock()) {
        old->removeFromParent();
    }
    app::App* a = &app;
    // Copied into the cell callback, since the table may ask for cells after this function has
    // returned. The copy also keeps the rows in step with the fixed count if the held list is
    // replaced meanwhile.
    const std::vector<pb::TeamDTO> teams = list->teamDTO;
    auto rows = addList(
        app, *scene, teams.size(), [a, teams](std::size_t i) { return teamRow(*a, teams[i], i); }, kTeamRowSize);
    if (rows) {
        showTop(*rows);
    }
    visit->rows = rows;
    if (auto page = visit->page.lock()) {
        page->setString(teamPageLabel(*list));
    }
}

// --- the old team list -------------------------------------------------------------------------

void gui_room01_init(app::App& app, host::Scene& scene)
{
    attachBars(app, scene);
    // The visit must be started before buildTeamListRows is called below, because that gives up
    // when the scene has no visit.
    auto& visit = app::startVisit<TeamListVisit>(scene);
    if (auto root = app::rootLayerOf(scene)) {
        visit.holder = app::layoutMember<host::Node>(app, *root, kListHolder);
        visit.page = app::layoutMember<host::LabelTTF>(app, *root, kPageLabel);
        if (auto page = visit.page.lock()) {
            // Stands until a held list gives a real count.
            page->setString("0/0");
        }
    }
    onLongConTeamListCallBack(app, 1);
    buildTeamListRows(app);
}

void joinTeamCallbackSelector01(app::App& app, long long teamId)
{
    // Checked before anything is written, so a refused join leaves the earlier choice of team,
    // mode and group untouched.
    if (isInCurrentTeam(app)) {
        app::showTips(app, nullptr, roomText(app, kInTeamJoinText));
        return;
    }
    auto& flow = app.state<RoomFlowState>();
    curSelectTeamId(app) = teamId;
    flow.curTeamIs_createOrJoin = 2;
    // A listed team brings its own group. For an unlisted one the group chosen earlier stays, and
    // the fallback below steps in when the id is 0.
    if (const pb::TeamDTO* team = listedTeam(app, teamId)) {
        flow.curGroupGkID = team->instanceid();
    }
    if (flow.curGroupGkID == 0) {
        flow.curGroupGkID = kFallbackGroup;
    }
    // The module creates the table in which the formation screen's init stores its carousel, so it
    // has to run before the screen is opened.
    app.modules().exec(std::string(kFormationModule));
    app::openScreen(app, kFormationScene);
}

void roomTeamOperateCallback(app::App& app, int tag)
{
    // The empty first entry lets the tag serve as the index. The lines read create team, team
    // rules, search room and quick join; the range check keeps other tags out of the array.
    constexpr std::string_view kLines[] = {"", "创建队伍", "组队规则", "搜索房间", "快速加入"};
    if (tag >= 1 && tag <= 4) {
        app.debug().echo(std::string(kLines[tag]));
    }
    if (tag == 1) {
        // A player who is already in a team gets a tip and stays here, since creating would mean a
        // second team.
        if (isInCurrentTeam(app)) {
            app::showTips(app, nullptr, roomText(app, kInTeamCreateText));
            return;
        }
        app.modules().exec(std::string(kMissionGroupModule));
        app::openScreen(app, kMissionGroupScene);
    } else if (tag == 4 && isInCurrentTeam(app)) {
        app::showTips(app, nullptr, roomText(app, kInTeamJoinText));
    }
}

void guiRoom01Module(app::App& app)
{
    app.modules().need({kRoomHubModule});
    app::App* a = &app;
    app.handlers().set("roomTeamBackSelector_01", [a](host::Node&) { app::openScreen(*a, kRoomHubScene); });
    // The sender is the join button of a row, whose tag teamRow set to the team's id.
    app.handlers().set("joinTeamCallbackSelector01",
                       [a](host::Node& sender) { joinTeamCallbackSelector01(*a, sender.getTag()); });
    app.handlers().set("leaveTeamCallbackSelector01", [a](host::Node&) {
        if (isInCurrentTeam(*a)) {
            app::onLongConLeaveTeamCallBack(*a);
        }
    });
    app.handlers().set("roomTeamOperateCallback",
                       [a](host::Node& sender) { roomTeamOperateCallback(*a, sender.getTag()); });
}

// --- the mission-group list --------------------------------------------------------------------

void gui_room02_init(app::App& app, host::Scene& scene)
{
    // Set on entry, so that the formation screen opened from here creates a team even if the
    // player was joining one before.
    app.state<RoomFlowState>().curTeamIs_createOrJoin = 1;
    attachBars(app, scene);
    // Init builds no rows; they appear when the reply reaches onGroupInfo.
    app::send(app, GetGroupInfo{});
}

void onMissionGroupRow(app::App& app, long long code, host::Node* button)
{
    // Stored before the next screen opens, because that screen reads it for its title and its
    // confirm sends it.
    app.state<RoomFlowState>().curGroupGkID = code;
    app::menuItemScale(dynamic_cast<host::MenuItem*>(button));
    app.modules().exec(std::string(kFormationModule));
    app::openScreen(app, kFormationScene, {.delay = 0.2});
}

namespace {

void onGroupInfo(app::App& app, const MissionGroupReply& result)
{
    auto& table = app.state<GuiRoomTable>();
    // Kept even when the scene does not exist; just the drawing below depends on the scene.
    table.missionGroupInfo = result.missionGroupInfo;
    const std::vector<MissionGroupRow> rows = missionGroupRows(ui::repository(app), table.missionGroupInfo);
    host::ScenePtr scene = app.state<app::SceneTable>().scene(std::string(kMissionGroupScene));
    if (!scene) {
        return;
    }
    app::App* a = &app;
    auto list = addList(
        app, *scene, rows.size(),
        [a, rows](std::size_t i) {
            auto cell = rowCell(*a, kMissionGroupRowLayout, kGroupRowSize);
            cell->setTag(static_cast<int>(rows[i].code));
            if (host::NodePtr row = cell->getChildByTag(1)) {
                const nlohmann::json& e = rows[i].entry;
                // The type is tested before the value is read, since reading a JSON value of
                // another type as a string throws. A group without a usable name gets an empty
                // one, and the subtitle follows after two spaces.
                std::string name = e.contains("name") && e["name"].is_string() ? e["name"].get<std::string>() : "";
                if (e.contains("xgName") && e["xgName"].is_string()) {
                    name += "  " + e["xgName"].get<std::string>();
                }
                setText(*a, *row, kRowNameLabel, name);
                if (auto button = app::layoutMember<host::MenuItem>(*a, *row, kRowButton)) {
                    // The tag carries the group's code to the callback. Tags are int, so a code
                    // must fit in one to come back unchanged.
                    button->setTag(static_cast<int>(rows[i].code));
                    button->setCallback(
                        [a](host::MenuItem& sender) { onMissionGroupRow(*a, sender.getTag(), &sender); });
                }
            }
            return cell;
        },
        kGroupRowSize);
    table.lvScenes = list;
}

} // namespace

struct GetGroupBonus {
    static constexpr app::RequestCode code{40, 2};
    using Reply = MissionGroupReply;
    // No screen sends this request: the call only names it for the reply table.
    app::GameCall call() const { return app::GameCall::of("Mission", "getGroupInfo"); }
};
struct GetGroupEndBonus {
    static constexpr app::RequestCode code{40, 3};
    using Reply = MissionGroupReply;
    // No screen sends this request: the call only names it for the reply table.
    app::GameCall call() const { return app::GameCall::of("Mission", "getGroupInfo"); }
};

void guiRoom02Module(app::App& app)
{
    app.modules().need({kRoomHubModule});
    auto& fuc = app.state<app::SceneFuc>();
    fuc.ensureSlot(GetGroupInfo::code.slot);
    app::App* a = &app;
    fuc.on<GetGroupInfo>([a](const MissionGroupReply& result) { onGroupInfo(*a, result); });
    // This reply and the end-bonus one below just store their lists and draw nothing. Both also
    // replace missionGroupInfo, so the latest reply of the three decides its content.
    fuc.on<GetGroupBonus>([a](const MissionGroupReply& result) {
        auto& table = a->state<GuiRoomTable>();
        table.missionGroupInfo = result.missionGroupInfo;
        table.missionGroupBonusInfo = result.missionGroupBonusInfo;
    });
    fuc.on<GetGroupEndBonus>([a](const MissionGroupReply& result) {
        auto& table = a->state<GuiRoomTable>();
        table.missionGroupInfo = result.missionGroupInfo;
        table.missionGroupEndBonusInfo = result.missionGroupEndBonusInfo;
    });
    app.handlers().set("storyTeamBackSelector_02", [a](host::Node&) {
        // Handlers are registered by name for the whole app, so the press counts only while this
        // screen is the one running.
        if (running(*a, kMissionGroupScene)) {
            app::openScreen(*a, kRoomHubScene);
        }
    });
    app.handlers().set("activityTeamEnterSelector_02", [a](host::Node&) { a->debug().echo("显示活动组队界面"); });
    app.handlers().set("activityTeamBackSelector_02", [](host::Node&) {});
}

// --- the story-team and activity-team screens ---------------------------------------------------

void gui_room03_init(app::App& app, host::Scene& scene)
{
    numberedListInit(app, scene, 1);
}

void gui_room04_init(app::App& app, host::Scene& scene)
{
    numberedListInit(app, scene, 2);
}

namespace {
// The story and activity modules both call this, as their lists share one row layout and so one
// button name. Registering twice does no harm because both handlers do the same.
void registerNumberedListHandlers(app::App& app)
{
    app::App* a = &app;
    app.handlers().set("createTeamCallackSelector01", [a](host::Node&) {
        a->modules().exec(std::string(kConfirmModule));
        app::openScreen(*a, kConfirmScene);
    });
}
} // namespace

void guiRoom03Module(app::App& app)
{
    app.modules().need({kRoomHubModule});
    registerNumberedListHandlers(app);
    app::App* a = &app;
    app.handlers().set("storyTeamBackSelector_03", [a](host::Node&) {
        if (running(*a, kStoryTeamScene)) {
            // Back leads to the mission-group list, not to the hub.
            app::openScreen(*a, kMissionGroupScene);
        }
    });
}

void guiRoom04Module(app::App& app)
{
    app.modules().need({kRoomHubModule});
    registerNumberedListHandlers(app);
    app::App* a = &app;
    app.handlers().set("activityTeamBackSelector_04", [a](host::Node&) {
        if (running(*a, kActivityTeamScene)) {
            app::openScreen(*a, kMissionGroupScene);
        }
    });
}

// --- the create/join confirm screen -------------------------------------------------------------

void gui_room05_init(app::App& app, host::Scene& scene)
{
    attachBars(app, scene);
}

void createTeamBackSelector_05(app::App& app)
{
    // With this test the handler does nothing if another scene has taken over by the time of the
    // press.
    if (!running(app, kConfirmScene)) {
        return;
    }
    const auto& flow = app.state<RoomFlowState>();
    // Retraces the way in: creating goes back to the story or activity list that set the kind, and
    // joining goes to the team list. With other values the player stays here.
    if (flow.curTeamIs_createOrJoin == 1) {
        if (flow.curTeamIs_StoryOrActivity == 1) {
            app::openScreen(app, kStoryTeamScene);
        } else if (flow.curTeamIs_StoryOrActivity == 2) {
            app::openScreen(app, kActivityTeamScene);
        }
    } else if (flow.curTeamIs_createOrJoin == 2) {
        app.modules().exec(std::string(kTeamListModule));
        app::openScreen(app, kTeamListScene);
    }
}

void create_joinTeamConfirmCallback(app::App& app)
{
    const int mode = app.state<RoomFlowState>().curTeamIs_createOrJoin;
    if (mode == 1) {
        // No mission-group code: the message carries none (0).
        app::onLongConCreateTeamCallBack(app, 0, std::nullopt);
    } else if (mode == 2) {
        // The id is the one joinTeamCallbackSelector01 stored when the player pressed join in the
        // team list.
        app::onLongConJoinTeamCallBack(app, curSelectTeamId(app));
    }
}

// Called by this screen's module and by the formation module. The handlers choose the scene when
// pressed, so it does not matter which module ran last.
void registerConfirmLayoutHandlers(app::App& app)
{
    app::App* a = &app;
    app.handlers().set("createTeamBackSelector_05", [a](host::Node&) { confirmLayoutBack(*a); });
    app.handlers().set("create_joinTeamConfirmCallback", [a](host::Node&) { confirmLayoutConfirm(*a); });
}

void guiRoom05Module(app::App& app)
{
    app.modules().need({kRoomHubModule});
    registerConfirmLayoutHandlers(app);
}

// --- the old team-info screen -------------------------------------------------------------------

void gui_room06_init(app::App& app, host::Scene& scene)
{
    attachBars(app, scene);
    auto root = app::rootLayerOf(scene);
    const int view = teamInfoView(app);
    // Without a held team, or outside create and join mode, the screen gets its bars but no seat
    // rows.
    if (!root || view == 0) {
        return;
    }
    for (int i = 1; i <= kMaxMembers; ++i) {
        if (auto built = ui::readLayout(app, std::string(kSeatRowLayout))) {
            built->root->setPosition({160, kSeatTop - kSeatStep * (i - 1)});
            // The tag is how labelSeats finds the row again on later updates. A seat whose layout
            // could not be read has no row and is skipped there.
            root->addChild(built->root, 1, kSeatRowTag + i);
        }
    }
    // Runs after the rows are attached, since it finds them through the root. Passing true makes
    // the member view hide its kick buttons this once.
    labelSeats(app, *root, true);
    // A member cannot start the game, so the start button goes and the leave button and its label
    // move to x 160, the x of the seat rows.
    if (view == 2) {
        show(app, *root, kStartButton, false);
        show(app, *root, kStartLabel, false);
        for (std::string_view member : {kLeaveButton, kLeaveLabel}) {
            if (auto node = app::layoutMember<host::Node>(app, *root, member)) {
                node->setPositionX(160);
            }
        }
    }
}

// Refreshes the names and kick buttons of the rows that init made and adds none. It does nothing
// while the team-info scene does not exist.
void updateTeamInfoCallback(app::App& app)
{
    host::ScenePtr scene = app.state<app::SceneTable>().scene(std::string(kTeamInfoScene));
    if (auto root = scene ? app::rootLayerOf(*scene) : nullptr) {
        labelSeats(app, *root, false);
    }
}

void TickMemberCallbackSelector01(app::App& app, int seat)
{
    const auto& held = app.state<app::TeamModeState>().TeamInfo;
    // The seat counts from 1 and the member list from 0, so seat 3 means member 2. The range is
    // checked against the team held now, which may have changed since the button got its tag.
    if (held && seat >= 1 && seat <= held->memberdto_size()) {
        app::onLongConTickMemberCallBack(app, held->memberdto(seat - 1).userid());
    }
}

void leaveTeamOperateCallback(app::App& app)
{
    if (isInCurrentTeam(app)) {
        app::onLongConLeaveTeamCallBack(app);
    }
}

void StartGameOperateCallback(app::App& app)
{
    app::onLongConStartGameCallBack(app);
}

void teamInfoBackSelector_06(app::App& app)
{
    if (!running(app, kTeamInfoScene)) {
        return;
    }
    // Back goes to the team list whether the player was creating or joining.
    app.modules().exec(std::string(kTeamListModule));
    app::openScreen(app, kTeamListScene);
}

void guiRoom06Module(app::App& app)
{
    app.modules().need({kRoomHubModule});
    app::App* a = &app;
    // The tag is the seat number that labelSeats put on the kick button.
    app.handlers().set("TickMemberCallbackSelector01",
                       [a](host::Node& sender) { TickMemberCallbackSelector01(*a, sender.getTag()); });
    app.handlers().set("leaveTeamOperateCallback", [a](host::Node&) { leaveTeamOperateCallback(*a); });
    app.handlers().set("StartGameOperateCallback", [a](host::Node&) { StartGameOperateCallback(*a); });
    app.handlers().set("teamInfoBackSelector_06", [a](host::Node&) { teamInfoBackSelector_06(*a); });
}

} // namespace legacy
