/*
 * Shows the list of support players before an act, and turns the pick into the requests that lead
 * into the battle. win03aModule creates the shared SupportListState and registers the answer and
 * button handlers, so it has to run before win03a_init, which stores the act, puts the table in
 * the scene and asks the world for players. The answer replaces the stored list and reloads the
 * table, whose rows are built from that state. A row tap or a random draw sends the choice, waits
 * for the player's details and then asks to enter the stored act; going on without support skips
 * the wait.
 */
#include "legacy/screens/support_list.h"

#include <cstdlib>
#include <random>

#include "app/application.h"
#include "app/core_globals.h"
#include "app/layout_binding.h"
#include "app/scene_table.h"
#include "data/card_images.h"
#include "data/card_legacy.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/node_path.h"
#include "host/engine/sprite.h"
#include "host/engine/table_view.h"
#include "legacy/net/body_reader.h"
#include "legacy/net/legacy_client.h"
#include "legacy/net/packets.h"
#include "legacy/net/player_repository.h"
#include "legacy/net/screen_stops.h"
#include "screens/campaign/support_pick.h"
#include "ui/icons.h"
#include "ui/ui_services.h"

namespace legacy {

namespace {

constexpr host::Size kListSize{273, 320};
constexpr host::Vec2 kListPosition{25, 110};
constexpr host::Size kRowSize{273, 110};
// Half of kRowSize in both directions (273 / 2 and 110 / 2), so the two have to change together.
constexpr host::Vec2 kRowPlace{136.5, 55};
constexpr double kReenableSeconds = 3.0;
constexpr int kStars = 6;
// A support entry: the id, an empty name, the level, face, captain id and level, the flag.
constexpr std::size_t kSupportEntryBytes = 4 + 2 + 2 + 4 + 4 + 1 + 1;

// Tags are looked up under different parents, which is why kPicture and kButton can share the
// value 1: the picture hangs under the info node, the button under the row's menu.
enum Tag : int {
    kPicture = 1,
    kName = 3,
    kCaptainLevel = 7,
    kFriendMark = 9,
    kGap = 11,
    kLevel = 12,
    kButton = 1,
};

host::Scheduler& scheduler(app::App& app)
{
    return app.director().scheduler();
}

// Gives 0 when there is no player record or it has no level yet; the rows then measure the gap
// from level 0 and the level 2 guide step does not start.
std::int64_t ownLevel(app::App& app)
{
    LegacyPlayer* player = legacyPlayer(app, "win03a");
    return player != nullptr ? player->basicInfo().unit().integer("Level").value_or(0) : 0;
}

void setLabel(host::Node& parent, int tag, const std::string& text)
{
    if (auto label = std::dynamic_pointer_cast<host::LabelTTF>(parent.getChildByTag(tag))) {
        label->setString(text);
    }
}

// Disables the button and enables it again 3 s later; the timer id goes into `timer`.
void disableFor3s(app::App& app, host::Node& node, host::TimerId& timer)
{
    auto* item = dynamic_cast<host::MenuItem*>(&node);
    if (item == nullptr) {
        return;
    }
    item->setEnabled(false);
    // The timer holds the button weakly, so a button destroyed within the 3 seconds is neither
    // kept alive nor touched.
    std::weak_ptr<host::Node> held = node.shared_from_this();
    timer = scheduler(app).scheduleOnce(
        [held](double) {
            if (auto n = std::dynamic_pointer_cast<host::MenuItem>(held.lock())) {
                n->setEnabled(true);
            }
        },
        kReenableSeconds);
}

// Rows count from 1, like the button tags and the random draw; a number outside the current list
// sends nothing.
void chooseRow(app::App& app, std::size_t row)
{
    auto& s = supportListState(app);
    if (row < 1 || row > s.supportList.size()) {
        return;
    }
    const std::int64_t id = s.supportList[row - 1].playerId;
    // The choice goes out before the details are asked for, and the request to enter waits in the
    // callback until they are there. The act is read from the state at that moment, not at the
    // tap; 0 is sent if none is stored.
    sendTeamEventRequest(app, kTeamEventChosen, id);
    app::App* a = &app;
    queryPlayerlistdetail(app,
                          [a](const std::vector<PlayerRecord*>&) {
                              const auto& act = supportListState(*a).win03a_sceneData;
                              sendEnterMapRequest(*a, act ? act->ID : 0);
                          },
                          {id});
}

void fillRow(app::App& app, host::Node& row, const SupportPlayer& p, std::int64_t own)
{
    host::Node* info = host::childByTags(&row, kSupportInfoPath);
    if (info == nullptr) {
        return;
    }
    // Without a captain id, or when the card is unknown, the picture and stars stay as the layout
    // has them.
    if (p.CaptainDataId > 0) {
        if (auto card = data::getBaseCardDataWithDataId(ui::repository(app), p.CaptainDataId)) {
            if (auto picture = std::dynamic_pointer_cast<host::Sprite>(info->getChildByTag(kPicture))) {
                // The picture kind "all" is none the lookup knows: the card's icon is shown.
                ui::makeIcon(*picture, data::getCardSpriteFrame(ui::engine(app).textures, card->avatarPic.value_or(""),
                                                                "icon", ui::viewTrace(app)));
            }
            if (host::Node* stars = host::childByTags(&row, kSupportStarsPath)) {
                // Stars are tagged 1 to 6 and shown up to the quality: quality 4 shows 1 to 4 and
                // hides 5 and 6. A card without a quality counts as 0 and hides them all.
                const double quality = card->quality.value_or(0);
                for (int n = 1; n <= kStars; ++n) {
                    if (auto star = stars->getChildByTag(n)) {
                        star->setVisible(n <= quality);
                    }
                }
            }
        }
    }
    if (auto mark = std::dynamic_pointer_cast<host::Sprite>(info->getChildByTag(kFriendMark))) {
        if (auto frame = app::spriteFrameByName(app, p.isFriend ? "GUI13_010.png" : "GUI13_009.png")) {
            mark->setSpriteFrame(frame);
        }
    }
    setLabel(*info, kName, p.playerName);
    setLabel(*info, kCaptainLevel, std::to_string(p.CaptainLevel));
    setLabel(*info, kGap, std::to_string(levelGapFigure(own, p.Level)));
    setLabel(*info, kLevel, std::to_string(p.Level));
}

host::NodePtr buildRow(app::App& app, std::size_t row)
{
    auto cell = host::Node::create();
    cell->setContentSize(kRowSize);
    auto built = ui::readLayout(app, std::string(kSupportRowLayout));
    auto& s = supportListState(app);
    // The table still gets a cell of the right size, just an empty one, when the layout can't be
    // read or the row is out of range.
    if (!built || row < 1 || row > s.supportList.size()) {
        return cell;
    }
    auto layout = built->root;
    layout->setPosition(kRowPlace);
    cell->addChild(layout);
    fillRow(app, *layout, s.supportList[row - 1], ownLevel(app));
    host::Node* menu = host::childByTags(layout.get(), kSupportButtonPath);
    if (auto button = menu ? std::dynamic_pointer_cast<host::MenuItem>(menu->getChildByTag(kButton)) : nullptr) {
        // The tag now carries the row number for the callback, so the lookup by kButton has to
        // come before this.
        button->setTag(static_cast<int>(row));
        app::App* a = &app;
        button->setCallback([a](host::MenuItem& item) {
            ui::playInterfaceSound(*a, ui::kConfirmSound);
            // Disabled before the requests go out, so that a second tap on this row can't send the
            // choice twice.
            item.setEnabled(false);
            chooseRow(*a, static_cast<std::size_t>(item.getTag()));
        });
    }
    return cell;
}

void onList(app::App& app, const std::vector<SupportPlayer>& players)
{
    auto& s = supportListState(app);
    // The list is replaced before the reload because the data source reads it from the state. If
    // the table is already gone, the players are still kept.
    s.supportList = players;
    if (auto list = s.list.lock()) {
        list->reloadData();
    }
    if (ownLevel(app) == 2) {
        auto scene = app.state<app::SceneTable>().scene(std::string(kSupportListScene));
        ui::freshGuider(app, "", std::string(kSupportGuideStep), scene.get());
    }
}

// Stops the pending re-enable timers when the list leaves with its scene. An id of 0 means no
// timer, so a repeated exit does nothing.
void onExit(app::App& app)
{
    auto& s = supportListState(app);
    for (host::TimerId* t : {&s.refreshTimer, &s.randomTimer}) {
        if (*t != 0) {
            scheduler(app).unschedule(*t);
            *t = 0;
        }
    }
}

} // namespace

SupportListState& supportListState(app::App& app)
{
    return app.state<SupportListState>();
}

// The gap in steps of ten levels, times 1000, whichever side is higher. Gaps 0 to 9 give 1000 and
// 10 to 19 give 2000; own level 5 against 27 is a gap of 22, (22 + 10) / 10 = 3 in whole numbers,
// so 3000.
std::int64_t levelGapFigure(std::int64_t ownLevel, std::int64_t level)
{
    const std::int64_t d = std::llabs(ownLevel - level);
    return 1000 * ((d + 1 + 9) / 10);
}

bool sendTeamlistRequest(app::App& app)
{
    clearedSendPacket(app);
    return worldSend(app, "sendTeamlistRequest", kTeamListRequest);
}

bool sendTeamEventRequest(app::App& app, int kind, std::int64_t playerId)
{
    auto& out = clearedSendPacket(app);
    // The body is the kind in one byte, then the player id in four; the order of the writes is the
    // order on the wire.
    out.writeInt8(static_cast<std::int8_t>(kind));
    out.writeInt32(static_cast<std::int32_t>(playerId));
    const bool sent = worldSend(app, "sendTeamEventRequest", kTeamEventRequest);
    // Our choice: the support manager holds the support player chosen (kind 1) for the battle's
    // preparation; going on without one (kind 5) clears it.
    LegacyClient* client = sent ? legacyClient(app) : nullptr;
    // The choice is recorded only after a successful send and only if the client, its player and
    // the team manager exist; otherwise the earlier record stays.
    LegacyTeamMgr* team = client != nullptr && client->player() != nullptr ? client->player()->teamMgr() : nullptr;
    if (team != nullptr) {
        team->unit() = kind == kTeamEventChosen
                           ? LegacyTeamMgr::Record{.Type = kHelperTeamType, .zhuZhanPlayerId = playerId}
                           : LegacyTeamMgr::Record{};
    }
    return sent;
}

bool sendEnterMapRequest(app::App& app, std::int64_t missionId)
{
    auto& out = clearedSendPacket(app);
    out.writeInt32(static_cast<std::int32_t>(missionId));
    return worldSend(app, "sendEnterMapRequest", kEnterMapRequest);
}

void win03a_init(app::App& app, const SupportAct& act)
{
    auto& s = supportListState(app);
    // Stored before the scene is looked up, since the requests to enter read the act from here
    // later.
    s.win03a_sceneData = act;
    app::addPlistByName(app, "GUIWindow03.plist");
    auto scene = app.state<app::SceneTable>().scene(std::string(kSupportListScene));
    host::NodePtr root = scene ? app::rootLayerOf(*scene) : nullptr;
    // The child at tag 1, or in the current layout, where tag 1 is the shared top bar's area and
    // absent, the current pick's list holder.
    host::Node* holder = root ? host::childByTags(root.get(), kSupportHolderPath) : nullptr;
    host::NodePtr listHolder = root ? app::layoutMember<host::Node>(app, *root, campaign::kSupportListHolder) : nullptr;
    if (holder == nullptr) {
        holder = listHolder.get();
    }
    if (holder == nullptr) {
        // Stopping here also means that no list is requested.
        traceStop(app, "win03a_init: zhuzhanScene is not built or holds no list place; stopped");
        return;
    }
    // The earlier opener's switch would not have run the current pick's init: its list goes.
    holder->removeAllChildren();
    app::App* a = &app;
    host::TableView::DataSource source;
    source.numberOfCells = [a](host::TableView&) { return supportListState(*a).supportList.size(); };
    source.cellAtIndex = [a](host::TableView&, std::size_t index) { return buildRow(*a, index + 1); };
    auto list = ui::createListView(app, kListSize, host::ScrollDirection::Vertical, source, kRowSize);
    list->setPosition(kListPosition);
    // The exit event reaches the list with its scene; the current pick's handlers on the root stay.
    list->setOnExitCallback([a](host::Node&) { onExit(*a); });
    holder->addChild(list);
    // Shows whatever players the state still holds from an earlier visit until the new answer
    // arrives.
    list->reloadData();
    s.root = root;
    // The list is stored before the request is sent, so that the answer finds a table to reload.
    s.list = list;
    sendTeamlistRequest(app);
}

void win03aModule(app::App& app)
{
    app.modules().need({"clientPlayerRepository"});
    auto& s = app.makeState<SupportListState>();
    app::App* a = &app;
    // The game's seeded generator, so that a run with the same seed draws the same rows.
    s.draw = [a](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(1, n)(a->state<app::CoreGlobals>().random);
    };
    recvPacket(app, kTeamListResp, "sendTeamlistRequestResp");
    defineHandler(app, "sendTeamlistRequestResp", [a](int result, host::net::ByteStream& stream) {
        // A refused request leaves the list already shown as it is.
        if (refusedByWorld(*a, "sendTeamlistRequestResp", result)) {
            return;
        }
        BodyReader in(stream);
        const std::size_t count = in.count(8, kSupportEntryBytes, "the support count");
        std::vector<SupportPlayer> players;
        for (std::size_t i = 0; i < count; ++i) {
            // Reading an entry moves the stream on and yields the player's id, under which the
            // record is then looked up. An id the repository doesn't hold is left out of the list,
            // while the following entries are still read from the right place.
            const std::int64_t id = readZhuZhanPlayerInfoRecvPacket(*a, stream);
            if (const PlayerRecord* r = playerRepository(*a).find(id)) {
                players.push_back(
                    {r->playerId, r->playerName, r->level, r->captainDataId, r->captainLevel, r->isFriend});
            }
        }
        onList(*a, players);
    });
    auto& handlers = app.handlers();
    handlers.set(std::string(kSupportRefreshHandler), [a](host::Node& button) {
        ui::playInterfaceSound(*a, ui::kConfirmSound);
        disableFor3s(*a, button, supportListState(*a).refreshTimer);
        sendTeamlistRequest(*a);
    });
    handlers.set(std::string(kSupportRandomHandler), [a](host::Node& button) {
        ui::playInterfaceSound(*a, ui::kConfirmSound);
        auto& st = supportListState(*a);
        disableFor3s(*a, button, st.randomTimer);
        // Checked after the button is disabled, so an empty list also leaves it off for 3 seconds
        // and shows a tip that the list is empty.
        if (st.supportList.empty()) {
            legacyTip(*a, "推荐列表为空");
            return;
        }
        chooseRow(*a, st.draw(st.supportList.size()));
    });
    handlers.set(std::string(kSupportWithoutHandler), [a](host::Node&) {
        ui::playInterfaceSound(*a, ui::kConfirmSound);
        // Sent first so that a support player picked earlier is cleared before the act is entered.
        sendTeamEventRequest(*a, kTeamEventWithout);
        const auto& act = supportListState(*a).win03a_sceneData;
        sendEnterMapRequest(*a, act ? act->ID : 0);
    });
    for (std::string_view name : kSupportCloseHandlers) {
        handlers.set(std::string(name), [](host::Node& button) {
            host::Node* node = &button;
            // Climbs four parents, the button's own parent being the first, and removes the node
            // reached there. If the chain ends sooner, nothing is removed.
            for (int up = 0; up < 4 && node != nullptr; ++up) {
                node = node->getParent();
            }
            if (node != nullptr) {
                node->removeFromParent();
            }
        });
    }
}

} // namespace legacy
