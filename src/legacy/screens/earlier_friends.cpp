/*
 * Keeps the legacy friend lists received from the world server and shows the friends in a paged
 * table with selection, deletion and a long press. win03bModule registers the packet and button
 * handlers, and win03b_init later binds an opened scene to the state they share. Answers replace
 * whole tables in g_socialInfo; friendList is a flat copy of the friend table, and the table view
 * reads it anew on reload. Rows count from 1 in the state and in tags, while cell indexes count
 * from 0, and row 0 means no row. Changes to friendList or pages need a reloadData to become
 * visible.
 */
#include "legacy/screens/earlier_friends.h"

#include <algorithm>
#include <cmath>

#include "app/application.h"
#include "app/layout_binding.h"
#include "app/scene_table.h"
#include "app/tips.h"
#include "data/card_images.h"
#include "data/card_legacy.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/menu.h"
#include "host/engine/node_path.h"
#include "host/engine/sprite.h"
#include "host/engine/table_view.h"
#include "legacy/net/body_reader.h"
#include "legacy/net/legacy_client.h"
#include "legacy/net/packets.h"
#include "legacy/net/screen_stops.h"
#include "legacy/screens/add_friend.h"
#include "legacy/screens/friend_info.h"
#include "legacy/screens/layout_text.h"
#include "ui/icons.h"
#include "ui/ui_services.h"

namespace legacy {

namespace {

constexpr host::Size kListSize{320, 300};
// The list covers y 97 to 397 of the layer, which is what the touch areas below are matched to;
// moving the list means moving them too.
constexpr host::Vec2 kListPlace{0, 97};
constexpr host::Size kRowSize{270, 100};
constexpr host::Vec2 kRowPlace{170, 50};
constexpr host::Size kMoreSize{300, 50};
constexpr host::Vec2 kMorePlace{160, 20};
constexpr double kMoreFontSize = 16;
constexpr double kLongPressSeconds = 0.8;
constexpr int kTouchPriority = -129;
constexpr int kRowTagBase = kFriendRowTagBase;
constexpr int kStars = 6;
// The three row areas: left edge 40, 240 wide, 90 high, bottoms at 300, 200 and 100.
constexpr double kAreaLeft = 40, kAreaWidth = 240, kAreaHeight = 90;
// Ordered from the top area down, so that the position in this array can be added to the first
// visible row.
constexpr double kAreaBottoms[] = {300, 200, 100};
// A show record on the wire: id, an empty name, level, flag, card id, card level, two strengths.
constexpr std::size_t kShowRecordBytes = 4 + 2 + 2 + 1 + 4 + 1 + 4 + 4;

EarlierFriendsState& st(app::App& app)
{
    return earlierFriendsState(app);
}

void showCount(app::App& app)
{
    // The label is held weakly, so a closed screen makes this a no-op and answers may arrive at
    // any time.
    if (auto label = std::dynamic_pointer_cast<host::LabelTTF>(st(app).friendNum.lock())) {
        label->setString(std::to_string(st(app).socialCount[kSocialFriend]) + "/" + std::to_string(kFriendMax));
    }
}

void showEmptyHint(app::App& app)
{
    auto layer = st(app).gameLayer.lock();
    if (host::Node* hint = layer ? host::childByTags(layer.get(), kFriendEmptyHintPath) : nullptr) {
        hint->setVisible(st(app).friendList.empty());
    }
}

// The head button of row `row` in the list view, when its cell is present.
host::MenuItem* headOf(app::App& app, std::size_t row)
{
    // Row 3 is cell 2, and its layout root carries tag 13. A row without a present cell gives
    // null, which showSelected accepts.
    auto list = st(app).listView.lock();
    auto cell = list && row > 0 ? list->cellAtIndex(row - 1) : nullptr;
    auto copy = cell ? cell->getChildByTag(static_cast<int>(row) + kRowTagBase) : nullptr;
    // The bound check has to come before the index into friendList below, as a cell can outlive
    // its friend until the next reload.
    if (!copy || row > st(app).friendList.size()) {
        return nullptr;
    }
    // A row shows one of two head buttons, depending on whether the friend is online, and the
    // highlight belongs on the visible one.
    const bool online = st(app).friendList[row - 1].onlineFlag;
    return dynamic_cast<host::MenuItem*>(copy->getMember(online ? "onItem1" : "offItem").get());
}

void showSelected(host::MenuItem* item, bool on)
{
    if (item == nullptr) {
        return;
    }
    if (on) {
        item->selected();
    } else {
        item->unselected();
    }
}

// Tapping another row moves the selection, tapping the same row toggles it. Taps on 4, 2 and 2
// give: row 4 on; row 2 on and row 4 off; row 2 off. After the last one currentRow is still 2 and
// just the flag is false, which is why the checks look at both.
void selectRow(app::App& app, host::Node& button)
{
    auto& s = st(app);
    const std::size_t row = friendRowOfButton(button);
    // The button hangs under no tagged row, so the selection stays as it was.
    if (row == 0) {
        return;
    }
    s.previousRow = s.currentRow;
    s.currentRow = row;
    if (row != s.previousRow) {
        s.selected = true;
        showSelected(headOf(app, row), true);
        if (s.previousRow != 0) {
            showSelected(headOf(app, s.previousRow), false);
        }
    } else {
        s.selected = !s.selected;
        showSelected(headOf(app, row), s.selected);
    }
}

void openFriendInfo(app::App& app)
{
    // The module is run first, because win03d_init relies on what it sets up.
    app.modules().exec(std::string(kFriendInfoModule));
    win03d_init(app);
}

// The checks of delete and chat (and, without the selected flag, of spar); false after a tip.
bool checked(app::App& app, bool needSelected)
{
    auto& s = st(app);
    if (s.socialCount[kSocialFriend] == 0) {
        legacyTip(app, "没有好友");
        return false;
    }
    if (s.currentRow == 0 || (needSelected && !s.selected)) {
        legacyTip(app, "请选择好友");
        return false;
    }
    // A row beyond the list, possible after the list has shrunk, is refused without a tip; past
    // this check the caller may index friendList with currentRow - 1.
    return s.currentRow <= s.friendList.size();
}

// Runs when the server has confirmed the deletion, as the callback that askDelete handed to
// delSocial. It brings the stored table, the count, the row list and the view into line, in that
// order.
void deleted(app::App& app, std::int64_t id)
{
    auto& s = st(app);
    s.g_socialInfo[kSocialFriend].erase(id);
    auto& count = s.socialCount[kSocialFriend];
    // The count is unsigned, so taking 1 from 0 would wrap to a huge number.
    count = count > 0 ? count - 1 : 0;
    showCount(app);
    if (s.currentRow >= 1 && s.currentRow <= s.friendList.size()) {
        s.friendList.erase(s.friendList.begin() + static_cast<std::ptrdiff_t>(s.currentRow - 1));
    }
    // The rows after the removed one move up by one, so an old row number would now point at a
    // different friend.
    s.currentRow = 0;
    s.previousRow = 0;
    if (auto list = s.listView.lock()) {
        // The reload must follow the erase, since the data source takes its rows from friendList.
        list->reloadData();
    }
    showEmptyHint(app);
}

void askDelete(app::App& app)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    if (!checked(app, true)) {
        return;
    }
    auto layer = st(app).gameLayer.lock();
    if (!layer) {
        return;
    }
    app::App* a = &app;
    // Taken when the question is asked, so the request names the friend chosen at that moment even
    // if another row is tapped before the answer. The index is in range because checked has
    // passed.
    const std::int64_t id = st(app).friendList[st(app).currentRow - 1].playerId;
    // Kept so that the button callback can find the pop-up and take it down; the pointer is weak,
    // as the layer's tree holds the node.
    st(app).confirm = app::PopupTips(
        app, *layer, "是否删除好友?",
        [a, id](int tag, host::MenuItem&) {
            // Tag 1 is the confirming button; with another tag the pop-up closes and nothing is
            // sent.
            if (tag == 1) {
                delSocial(*a, id, kSocialFriend, [a, id] { deleted(*a, id); });
            }
            // Either button closes the pop-up.
            if (auto confirm = st(*a).confirm.lock()) {
                confirm->removeFromParent(true);
            }
            st(*a).confirm.reset();
        },
        true);
}

// Writes one friend into a freshly read row layout. The index counts from 1, like currentRow. Card
// picture and stars are left as the layout has them when the friend has no card id or the card is
// not in the data.
void fillRow(app::App& app, host::Node& row, const SocialPlayer& p, std::size_t index)
{
    setLabel(app, row, "cardLevel", std::to_string(p.cardLevel));
    setLabel(app, row, "friendAttack", std::to_string(p.TotalCP));
    setLabel(app, row, "friendLevel", std::to_string(p.Level));
    setLabel(app, row, "friendName", p.playerName);
    auto card = p.cardDataId > 0 ? data::getBaseCardDataWithDataId(ui::repository(app), p.cardDataId) : std::nullopt;
    if (card) {
        if (auto img = app::layoutMember<host::Sprite>(app, row, "cardImg")) {
            // The picture kind "all" is none the lookup knows: the card's icon is shown.
            ui::makeIcon(*img, data::getCardSpriteFrame(ui::engine(app).textures, card->avatarPic.value_or(""), "icon",
                                                        ui::viewTrace(app)));
        }
        // The profession icon lookup is defined nowhere: `workKind` keeps the layout's icon.
        if (auto stars = app::layoutMember<host::Node>(app, row, "starNode")) {
            // A quality of 4 shows stars 1 to 4 and hides 5 and 6; a missing quality counts as 0
            // and hides all six.
            const double quality = card->quality.value_or(0);
            for (int n = 1; n <= kStars; ++n) {
                if (auto star = stars->getChildByTag(n)) {
                    star->setVisible(n <= quality);
                }
            }
        }
    }
    // For an online friend nothing is switched, so the layout itself must come with the online
    // items visible and the offline one hidden.
    if (!p.onlineFlag) {
        for (const char* m : {"onItem1", "onItem2", "onLine"}) {
            if (auto n = app::layoutMember<host::Node>(app, row, m)) {
                n->setVisible(false);
            }
        }
        if (auto n = app::layoutMember<host::Node>(app, row, "offItem")) {
            n->setVisible(true);
        }
    }
    // Cells are built anew on reload, so the highlight has to be put back here from the state.
    if (index == st(app).currentRow && st(app).selected) {
        showSelected(dynamic_cast<host::MenuItem*>(row.getMember(p.onlineFlag ? "onItem1" : "offItem").get()), true);
    }
}

host::NodePtr buildCell(app::App& app, std::size_t index)
{
    auto& s = st(app);
    auto cell = host::Node::create();
    // With 25 friends and 2 pages 20 rows are shown: indexes 0 to 19 are friends and index 20 is
    // the show-more row. This must agree with friendRowCount and with the cell sizes given in
    // win03b_init.
    const std::size_t shown = std::min(s.friendList.size(), kFriendPageSize * s.pages);
    if (index >= shown) {
        app::App* a = &app;
        return showMoreCell([a] { showMoreFriends(*a); });
    }
    cell->setContentSize(kRowSize);
    auto built = ui::readLayout(app, std::string(kFriendRowLayout));
    if (!built) {
        // The blank cell already has the row's size, so a failed layout costs one empty row and
        // not the list's geometry.
        return cell;
    }
    built->root->setPosition(kRowPlace);
    // The tag is how headOf and friendRowOfButton find the row again: index 2 gets tag 13, which
    // is row 3.
    cell->addChild(built->root, 0, static_cast<int>(index + 1) + kRowTagBase);
    fillRow(app, *built->root, s.friendList[index], index + 1);
    return cell;
}

// The table is an ordered map, so the rows come out by ascending player id. The id is set from the
// key, which makes the key the one that counts.
std::vector<SocialPlayer> listOf(const SocialTable& table)
{
    std::vector<SocialPlayer> out;
    for (const auto& [id, p] : table) {
        out.push_back(p);
        out.back().playerId = id;
    }
    return out;
}

void onList(app::App& app, host::net::ByteStream& stream)
{
    // The fields have no markers on the wire, so they must be read in exactly this order; leaving
    // one out would shift the rest.
    BodyReader in(stream);
    const int kind = static_cast<int>(in.int8("the social kind"));
    // The per-record size is that of a record with an empty name, 22 bytes, so it is a lower
    // bound: a real name makes the record longer.
    const std::size_t count = in.count(8, kShowRecordBytes, "the social count");
    SocialTable table;
    for (std::size_t i = 0; i < count; ++i) {
        SocialPlayer p;
        p.playerId = in.int32("the player id");
        p.playerName = in.text("the player name");
        p.Level = in.int16("the level");
        p.onlineFlag = in.flag("the online flag");
        p.cardDataId = in.int32("the card data id");
        p.cardLevel = in.int8("the card level");
        p.TotalCP = in.int32("the total strength");
        p.CaptainCP = in.int32("the captain strength");
        table[p.playerId] = p;
    }
    auto& s = st(app);
    // The new table replaces the old one of this kind, so friends missing from the answer
    // disappear; other kinds are untouched.
    s.g_socialInfo[kind] = std::move(table);
    s.socialCount[kind] = count;
    // Our choice: the social layer refreshes the open list when the friends change.
    if (kind == kSocialFriend && !s.listView.expired()) {
        refreshFriendList(app);
    }
    // Our choice: the answer for the requests opens the add-friend screen the add buttons asked for.
    if (kind == kSocialTemp && s.LoadWin03cState == 1) {
        // Cleared before the screen opens, so that a later answer of this kind does not open it
        // again unless an add button has been tapped.
        s.LoadWin03cState = 0;
        app.modules().exec(std::string(kAddFriendModule));
        win03c_init(app, 1);
    }
}

} // namespace

std::size_t friendRowOfButton(host::Node& button)
{
    host::Node* node = &button;
    // The nearest ancestor is looked at first, and tags of 10 or less are passed over. A parent
    // tagged 1 under a root tagged 13 gives row 3. A layout that nests its buttons more than three
    // levels below the row's root would always give 0.
    for (int up = 0; up < 3 && node != nullptr; ++up) {
        node = node->getParent();
        if (node != nullptr && node->getTag() > kRowTagBase) {
            return static_cast<std::size_t>(node->getTag() - kRowTagBase);
        }
    }
    return 0;
}

host::NodePtr showMoreCell(std::function<void()> tap)
{
    auto cell = host::Node::create();
    cell->setContentSize(kMoreSize);
    auto label = host::LabelTTF::create(kShowMoreText, "Helvetica", kMoreFontSize);
    auto item = host::MenuItemLabel::create(label, [tap = std::move(tap)](host::MenuItem&) { tap(); });
    // Anchored at its bottom centre, so kMorePlace is the middle of the text's lower edge.
    item->setAnchorPoint({0.5, 0});
    item->setPosition(kMorePlace);
    auto menu = host::Menu::create();
    // With the menu at the cell's corner, the item's position counts from that corner too.
    menu->setPosition({0, 0});
    menu->addChild(item);
    cell->addChild(menu);
    return cell;
}

void scrollRowToFront(host::TableView& list, std::size_t index)
{
    const host::Rect rect = list.cellRect(index);
    // The offset cancels the row's own origin inside the container: a row whose origin is at y 400
    // needs the offset -400.
    list.setContentOffset({0, -rect.origin.y});
}

EarlierFriendsState& earlierFriendsState(app::App& app)
{
    return app.state<EarlierFriendsState>();
}

// With 25 friends, 1 page gives 10 rows and the show-more row, 11 in all; 3 pages give 25 and no
// extra row. Exactly 10 friends on 1 page give 10, and no friends give 0.
std::size_t friendRowCount(std::size_t friends, std::size_t pages)
{
    const std::size_t shown = std::min(friends, kFriendPageSize * pages);
    return shown + (friends > shown ? 1 : 0);
}

std::vector<SocialPlayer> makeShowInfo(const std::map<int, SocialTable>& info, int kind)
{
    // Looks the kind up without creating it; a kind that was never received yields an empty list.
    const auto it = info.find(kind);
    return it == info.end() ? std::vector<SocialPlayer>{} : listOf(it->second);
}

// Copies the stored friend table into the row list again and redraws the list and the counter.
// With the screen closed just the row list changes.
void refreshFriendList(app::App& app)
{
    auto& s = st(app);
    s.friendList = listOf(s.g_socialInfo[kSocialFriend]);
    if (auto list = s.listView.lock()) {
        list->reloadData();
    }
    if (auto label = std::dynamic_pointer_cast<host::LabelTTF>(s.friendNum.lock())) {
        label->setString(std::to_string(s.friendList.size()) + "/" + std::to_string(kFriendMax));
    }
}

// Sends the request and returns at once; the list arrives later through getFriendsResp, which
// hands it to onList. The result tells whether the request went out, not whether it was answered.
bool getFriends(app::App& app, int kind)
{
    // The packet being filled is shared by the senders, so clearing, writing and sending must stay
    // together with no other send in between.
    clearedSendPacket(app).writeInt8(static_cast<std::int8_t>(kind));
    return worldSend(app, "getFriends", kSocialListRequest);
}

// The callback waits in pendingDeletes until delSocialResp names the same player. Waiting entries
// are keyed by player id alone, so a second delete of the same player replaces the first callback.
bool delSocial(app::App& app, std::int64_t playerId, int kind, std::function<void()> done)
{
    auto& out = clearedSendPacket(app);
    out.writeInt32(static_cast<std::int32_t>(playerId));
    out.writeInt8(static_cast<std::int8_t>(kind));
    if (!worldSend(app, "delSocial", kSocialDeleteRequest)) {
        // A request that was not sent leaves no callback behind, as no answer will come to collect
        // it.
        return false;
    }
    st(app).pendingDeletes[playerId] = std::move(done);
    return true;
}

void showMoreFriends(app::App& app)
{
    auto& s = st(app);
    const std::size_t lastShown = kFriendPageSize * s.pages; // the row after the last one shown
    // The page count grows before the reload, because the row count, the cell sizes and the cells
    // are all derived from it.
    ++s.pages;
    auto list = s.listView.lock();
    if (!list) {
        return;
    }
    list->reloadData();
    // The row before shown last (index 10 p - 1) at the back of the view, without animation.
    scrollRowToFront(*list, lastShown - 1);
}

// Works out which friend lies under the touch and starts the long-press timer for an online one.
// With 8 rows the content is 800 high, so top is 300 - 800 = -500; at offset -250 the list has
// scrolled 250, and first is 2. A touch at y 250 falls in the middle area, k = 1, and gives row 2
// + 1 + 1 = 4.
void friendTouchBegan(app::App& app, double x, double y)
{
    auto& s = st(app);
    // A timer is already running, so a second finger does not start another one whose id would
    // overwrite the first.
    if (s.longPress != 0) {
        return;
    }
    auto list = s.listView.lock();
    if (!list) {
        return;
    }
    // The first visible row: whole rows of 100 scrolled from the top.
    const double top = kListSize.height - list->getContainer()->getContentSize().height;
    const double scrolled = list->getContentOffset().y - top;
    // Dragging past the top makes the scrolled distance negative, and a negative value must not
    // reach the unsigned conversion.
    const auto first = static_cast<std::size_t>(std::max(0.0, std::floor(scrolled / kRowSize.height)));
    s.pressedRow = 0;
    for (std::size_t k = 0; k < std::size(kAreaBottoms); ++k) {
        if (x >= kAreaLeft && x <= kAreaLeft + kAreaWidth && y >= kAreaBottoms[k] &&
            y <= kAreaBottoms[k] + kAreaHeight) {
            s.pressedRow = first + k + 1;
        }
    }
    // Stops for touches between or outside the areas, for places past the last friend and for
    // friends who are offline.
    if (s.pressedRow == 0 || s.pressedRow > s.friendList.size() || !s.friendList[s.pressedRow - 1].onlineFlag) {
        return;
    }
    app::App* a = &app;
    s.longPress = app.director().scheduler().scheduleOnce(
        [a](double) {
            // The timer fires once and is over by now; clearing the id lets the next touch start a
            // new one and keeps friendTouchStopped from cancelling a finished timer.
            st(*a).longPress = 0;
            openFriendInfo(*a);
        },
        kLongPressSeconds);
}

void friendTouchStopped(app::App& app)
{
    // Any touch event other than the start ends up here, so even a slight move before 0.8 seconds
    // cancels the long press and leaves the gesture to scrolling.
    auto& s = st(app);
    if (s.longPress != 0) {
        app.director().scheduler().unschedule(s.longPress);
        s.longPress = 0;
    }
}

// Binds the opened scene to the state: badge, counter, empty hint and own id first, then the list
// built from the friends already stored. It sends no request itself.
void win03b_init(app::App& app, host::Scene& scene)
{
    auto& s = st(app);
    auto layer = app::rootLayerOf(scene);
    if (!layer) {
        return;
    }
    s.gameLayer = layer;
    if (host::Node* badge = host::childByTags(layer.get(), kFriendBadgePath)) {
        if (auto label = std::dynamic_pointer_cast<host::LabelTTF>(badge->getChildByTag(1))) {
            // The badge adds up the recommended players and the pending requests.
            label->setString(std::to_string(s.RecommendPlayers.size() + s.g_socialInfo[kSocialTemp].size()));
        }
    }
    s.friendNum = app::layoutMember<host::Node>(app, *layer, "friendNum");
    showCount(app);
    if (host::Node* hint = host::childByTags(layer.get(), kFriendEmptyHintPath)) {
        hint->setVisible(s.socialCount[kSocialFriend] == 0);
    }
    // Without the client object the opening stops here (the lookup traces it).
    LegacyPlayer* player = legacyPlayer(app, "win03b_init");
    if (player == nullptr) {
        return;
    }
    setLabel(app, *layer, "playerIDLabel", "我的ID：" + std::to_string(player->playerId()));
    s.friendList = listOf(s.g_socialInfo[kSocialFriend]);
    auto holder = layer->getChildByTag(kFriendListLayerTag);
    app::App* a = &app;
    host::TableView::DataSource source;
    // Computed from the state at each call, so loading more friends or pages takes a reload and no
    // new data source.
    source.numberOfCells = [a](host::TableView&) { return friendRowCount(st(*a).friendList.size(), st(*a).pages); };
    source.cellSize = [a](host::TableView&, std::size_t index) {
        // Friend rows are 100 high and the show-more row 50; the bound is the same as in
        // buildCell, or sizes and contents would fall out of step.
        return index < std::min(st(*a).friendList.size(), kFriendPageSize * st(*a).pages) ? kRowSize : kMoreSize;
    };
    source.cellAtIndex = [a](host::TableView&, std::size_t index) { return buildCell(*a, index); };
    auto list = ui::createListView(app, kListSize, host::ScrollDirection::Vertical, source, kRowSize);
    list->setPosition(kListPlace);
    ui::addScrollIndicator(app, *list, {8, 30});
    (holder ? holder : layer)->addChild(list);
    list->reloadData();
    // Held weakly, so it expires with the scene; onList takes an unexpired pointer as the sign
    // that the list is open.
    s.listView = list;
    if (auto* touch = dynamic_cast<host::Layer*>(layer.get())) {
        touch->enableTouch(kTouchPriority, false, [a](host::Layer::TouchEvent event, const host::Touch& t) {
            if (event == host::Layer::TouchEvent::Began) {
                friendTouchBegan(*a, t.location.x, t.location.y);
            } else {
                friendTouchStopped(*a);
            }
            return true;
        });
    }
}

void win03bModule(app::App& app)
{
    app.modules().need({"NetAbstract", "utils"});
    // The handlers below and win03b_init read this state, so it is created before any of them can
    // run.
    app.makeState<EarlierFriendsState>();
    app::App* a = &app;
    recvPacket(app, kSocialListResp, "getFriendsResp");
    defineHandler(app, "getFriendsResp", [a](int result, host::net::ByteStream& stream) {
        if (!refusedByWorld(*a, "getFriendsResp", result)) {
            onList(*a, stream);
        }
    });
    recvPacket(app, kSocialDeleteResp, "delSocialResp");
    defineHandler(app, "delSocialResp", [a](int result, host::net::ByteStream& stream) {
        if (refusedByWorld(*a, "delSocialResp", result)) {
            return;
        }
        BodyReader in(stream);
        const std::int64_t id = in.int32("the player id");
        // The kind is not used, but reading it consumes the answer's second field.
        in.int8("the social kind");
        auto& pending = st(*a).pendingDeletes;
        if (auto it = pending.find(id); it != pending.end()) {
            auto done = std::move(it->second);
            // The callback is moved out and its entry erased before it runs, so it may itself
            // start a delete without disturbing this iterator. An answer for an id nobody waits
            // for is ignored.
            pending.erase(it);
            done();
        }
    });
    ui::setHandler(app, std::string(kFriendDeleteHandler), [a](host::Node&) { askDelete(*a); });
    ui::setHandler(app, std::string(kFriendChatHandler), [a](host::Node&) {
        if (checked(*a, true)) {
            traceStop(*a, "menuhomepageSelector03_04: the chat screen win13b is not part of this client; stopped");
        }
    });
    // The spar button gives the tips of the checks; a selected row is needed, but it may have been
    // toggled off.
    ui::setHandler(app, std::string(kFriendSparHandler), [a](host::Node&) { checked(*a, false); });
    for (std::string_view name : kFriendAddHandlers) {
        ui::setHandler(app, std::string(name), [a](host::Node&) {
            // Tells onList that the coming list of requests was asked for by an add button and
            // should open the add-friend screen.
            st(*a).LoadWin03cState = 1;
            getFriends(*a, kSocialTemp);
        });
    }
    for (std::string_view name : kFriendHeadSelect) {
        ui::setHandler(app, std::string(name), [a](host::Node& button) { selectRow(*a, button); });
    }
    ui::setHandler(app, std::string(kFriendHeadInfo), [a](host::Node&) { openFriendInfo(*a); });
}

} // namespace legacy
