// The seeded player opens the bag from home's bottom bar, sells two spare cards, opens packs,
// composes a piece into a card and goes from its detail back to the pieces tab, and buys card room,
// against the dev server, which sees every request as the client built it.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/open_screen.h"
#include "app/win01b_data.h"
#include "data/card_images.h"
#include "data/card_view.h"
#include "ui/equipment_images.h"
#include "data/item_icons.h"
#include "host/engine/engine_services.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/node_path.h"
#include "host/engine/sprite.h"
#include "host/engine/sprites_test_support.h"
#include "host/engine/table_view.h"
#include "screens/combat/combat_screen.h"
#include "screens/gear/bag_screen.h"
#include "screens/shop/shop_screen.h"
#include "screens/login/login_test_support.h"
#include "support/temp_dir.h"
#include "devserver/held_items.h"
#include "ui/icon_tips.h"
#include "ui/icons.h"
#include "ui/shared_bars.h"
#include "ui/ui_services.h"

namespace gear {
namespace {

// Drives a client App through the bag's tabs over loopback and checks three sides of a step: the
// request bodies the dev server logged, the client's own record, and the nodes on screen. The
// fixture brings the player from home to the bag, presses buttons by tap or by calling their
// handler, and waits for a scene or a logged body together with an idle HTTP queue before state is
// read. App state and the server's log carry over within one test, so the steps of the long test
// depend on their order. The two icon tests at the end need neither app nor server and call the
// icon lookups on a temporary directory.
struct BagRoad : logintest::LoginLoopbackTest {
    // Bodies come back in log order, so back() is the latest request and size() the number sent so
    // far. Comparing the whole vector with a one-element list therefore also proves that the
    // request went out exactly once.
    std::vector<std::string> bodies(const std::string& c, const std::string& m) const
    {
        std::vector<std::string> out;
        for (const auto& e : server.logEntries()) {
            if (e.c == c && e.m == m) {
                out.push_back(e.body);
            }
        }
        return out;
    }

    // Idle is also true before a request has been queued, so a wait pairs it with a second
    // condition: a logged body shows that the server got the request, and idle shows that the
    // client has finished with the reply.
    bool idle() const { return app->http().pending() == 0; }
    GuiPacketTable& bag() const { return app->state<GuiPacketTable>(); }

    // Row n (from 0) of the tab's list, tapped.
    void tapRow(std::size_t n)
    {
        auto list = bagList(*app);
        // A failed ASSERT leaves this helper but not the test that called it, so the caller goes
        // on to its own checks. The streamed row number tells which call failed.
        ASSERT_TRUE(list);
        auto cell = list->cellAtIndex(n);
        ASSERT_TRUE(cell) << n;
        ASSERT_TRUE(driver->tapNode(*cell)) << n;
        backend->frames(2);
    }

    // The reward pop-up on the scene closed by its OK button.
    void closeAward()
    {
        std::shared_ptr<host::MenuItem> ok;
        // The walk does not stop at the first match: if several children of the scene have the
        // pop-up's tag path 1, 22, 1 ending in a menu item, the last one is pressed.
        for (const auto& child : ui::runningScene(*app)->getChildren()) {
            auto body = child->getChildByTag(1);
            auto menu = body ? body->getChildByTag(22) : nullptr;
            // A missing body or menu ends as a null cast, so children of other shapes are passed
            // over rather than failing the helper.
            if (auto item = std::dynamic_pointer_cast<host::MenuItem>(menu ? menu->getChildByTag(1) : nullptr)) {
                ok = item;
            }
        }
        ASSERT_TRUE(ok) << dump();
        ASSERT_TRUE(ok->activate());
        backend->frames(2);
    }

    // A named button pressed in code with a row's tag, as the row's button sends it.
    void pressWithTag(const char* handler, int tag)
    {
        // The handler is looked up by name and called directly, so the button need not be visible
        // or reachable by touch. Row tags count from 1: tag 1 means items.front() or
        // pieces.front(), whereas tapRow() and row() count from 0.
        auto fn = app->handlers().get(handler);
        ASSERT_TRUE(fn) << handler;
        auto item = host::MenuItem::create();
        item->setTag(tag);
        fn(*item);
        backend->frames(2);
    }

    // From home to the bag by the bottom bar.
    void openBag()
    {
        startAtHome();
        // Home's own requests have to finish first, so that later waits on idle() answer for the
        // bag's traffic.
        ASSERT_TRUE(waitFor([this] { return idle(); })) << dump();
        backend->advance(1);
        ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector01_04")) << dump();
        ASSERT_TRUE(waitFor([this] { return sceneRunning("PacketScene") && idle(); })) << dump();
        backend->frames(30);
    }

    // The row layout of row n (from 0) of the tab's list.
    host::NodePtr row(std::size_t n) const
    {
        auto list = bagList(*app);
        // A missing list, cell or layout gives null, which under() accepts, so a caller can look
        // up a tag path in one expression and check just the result.
        auto cell = list ? list->cellAtIndex(n) : nullptr;
        return cell ? cell->getChildByTag(1) : nullptr;
    }

    bool asked(const std::string& path) const
    {
        // Looks at the texture cache's keys, not at what a sprite shows: a sprite may display a
        // placeholder while the wanted path is still among the keys.
        const auto keys = ui::engine(*app).textures.cachedKeys();
        return std::find(keys.begin(), keys.end(), path) != keys.end();
    }
};

// A node under `from` by its tag path, or null.
host::Node* under(const host::NodePtr& from, std::initializer_list<int> tags)
{
    // The result is a plain pointer that keeps nothing alive. It has to be looked up again after a
    // step that may rebuild the rows.
    return from ? host::childByTags(from.get(), tags) : nullptr;
}

// One long run whose later steps use what earlier ones left behind: the pack chosen in the count
// pop-up is the one the leftover button sends near the end, and the openPack bodies are counted 1,
// 2, 3 across the whole test.
TEST_F(BagRoad, SellOpenComposeAndBuyRoom)
{
    startAtHome();
    ASSERT_TRUE(waitFor([this] { return idle(); })) << dump();
    // The role holds two kinds of pack and nothing else, on the server and in the client's record
    // alike: 12 新手礼包 and 3 等级礼包.
    const auto session = server.context().state.session(app->state<app::Session>().playerKey);
    ASSERT_TRUE(session);
    server.context().state.editProgress(session->userId, [this](nlohmann::json& doc) {
        auto& items = devserver::heldItems(server.context().fixtures, doc);
        // `items` refers into the role's document, so this assignment drops whatever the fixtures
        // seeded before the two packs are added.
        items = nlohmann::json::array();
        devserver::addHeldItem(items, 101, 12);
        devserver::addHeldItem(items, 102, 3);
    });
    // The client is already past login here, so the server edit has to be repeated in its record.
    // Codes and counts must agree on both sides, since the test later compares what the client
    // holds with what the server took.
    app->state<app::Win01bData>().playerHoldItemInfo = {{1, {.id = 1, .itemCode = 101, .num = 12}},
                                                        {2, {.id = 2, .itemCode = 102, .num = 3}}};
    // These are the steps of openBag() written out, because the items had to be replaced between
    // reaching home and entering the bag.
    backend->advance(1);
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector01_04")) << dump();
    ASSERT_TRUE(waitFor([this] { return sceneRunning("PacketScene") && idle(); })) << dump();
    backend->frames(30);
    // The tabs are told apart by this number: 1 is the cards, 3 the items and 4 the pieces in the
    // checks below.
    ASSERT_EQ(bag().pageIndex, 1);
    ASSERT_FALSE(bag().cards.empty());
    EXPECT_TRUE(bag().cards.front().hsingFlag) << "line-up cards first";
    // The bottom menu takes touches before the list.
    auto down = app->state<ui::SharedBarsState>().DownMenuCCB;
    ASSERT_TRUE(down);
    int menus = 0;
    host::forEachDescendant(*down, [&menus](host::Node& n) {
        if (auto* menu = dynamic_cast<host::Menu*>(&n)) {
            ++menus;
            EXPECT_EQ(menu->touchPriority(), -129);
        }
    });
    // Without the count, a bar that holds no menu at all would pass the priority check unnoticed.
    EXPECT_GT(menus, 0);

    // Sale mode: spare cards first; two picked and sold.
    ASSERT_TRUE(driver->tapHandler(kSellHandler));
    backend->frames(2);
    ASSERT_EQ(app->state<GuiPacketModel>().mode, PacketModel::kCardSell);
    EXPECT_FALSE(bag().cards.front().hsingFlag) << "spare cards first on sale";
    // Both ids are copied before the rows are tapped, because they fix the order expected in the
    // sell list and in the request, and the list has changed by the time the sale is over.
    const long long first = bag().cards[0].UID;
    const long long second = bag().cards[1].UID;
    tapRow(0);
    tapRow(1);
    ASSERT_EQ(bag().CardSellList.ids, (std::vector<long long>{first, second}));
    // The server's price: 1000 + 100 × level a card.
    long long worth = 0;
    // The price is added up before the sale, while at() still finds both cards; afterwards they
    // are gone from the record and at() would throw. Two cards of level 1 give 1100 + 1100 = 2200.
    for (long long id : {first, second}) {
        worth += 1000 + 100 * app->state<app::Win01bData>().playerHoldCardInfo.at(id).lvl;
    }
    const long long moneyBefore = app->state<app::Win01bData>().playerInfo->money;
    const auto held = app->state<app::Win01bData>().playerHoldCardInfo.size();
    backend->advance(0.5);
    ASSERT_TRUE(driver->tapHandler(kSellHandler));
    ASSERT_TRUE(waitFor([this] { return !bodies("Card", "sell").empty() && idle(); })) << dump();
    // The ids travel as one quoted string, joined by a comma in the order of the taps: cards 7 and
    // 9 give cardIdList:'7,9'. The text is compared character by character, so quotes and spacing
    // count.
    EXPECT_EQ(bodies("Card", "sell"),
              std::vector<std::string>{"c=Card&m=sell&params={cardIdList:'" + std::to_string(first) + "," +
                                       std::to_string(second) + "'}&k=***"});
    backend->frames(2);
    EXPECT_EQ(app->state<app::Win01bData>().playerHoldCardInfo.size(), held - 2);
    EXPECT_EQ(app->state<GuiPacketModel>().mode, PacketModel::kCardSell) << "the sale keeps the mode";
    EXPECT_TRUE(bag().CardSellList.ids.empty());
    EXPECT_EQ(app->state<app::Win01bData>().playerInfo->money, moneyBefore + worth);
    // The gain pop-up covers the screen until its button closes it.
    closeAward();
    backend->frames(2);

    // Card room: 50 gold pays for five more places than the role had.
    const long long room = app->state<app::Win01bData>().playerInfo->cardsBuyLimit;
    ASSERT_TRUE(driver->tapHandler(kRoomHandler));
    backend->frames(2);
    auto popup = bag().topNode.lock()->getChildByTag(kRoomPopupTag);
    ASSERT_TRUE(popup) << dump();
    host::NodePtr confirm;
    // The button is a named member of some node inside the pop-up, not a child at a known tag, so
    // the descendants are asked in turn and the first hit is kept.
    host::forEachDescendant(*popup, [&confirm](host::Node& n) {
        if (!confirm) {
            confirm = n.getMember("secondButton");
        }
    });
    ASSERT_TRUE(confirm);
    ASSERT_TRUE(std::dynamic_pointer_cast<host::MenuItem>(confirm)->activate());
    ASSERT_TRUE(waitFor([this] { return !bodies("Player", "buyLimit").empty() && idle(); })) << dump();
    EXPECT_EQ(bodies("Player", "buyLimit"), std::vector<std::string>{"c=Player&m=buyLimit&params={type:1}&k=***"});
    backend->frames(2);
    EXPECT_EQ(app->state<app::Win01bData>().playerInfo->cardsBuyLimit, room + 5);

    // Packs: the items tab, a pack opened three at a time.
    ASSERT_TRUE(driver->tapHandler(kItemTabHandler));
    backend->frames(2);
    ASSERT_EQ(bag().pageIndex, 3);
    ASSERT_FALSE(bag().items.empty());
    // A copy, not a reference: pack.Num has to stay the count from before the opening for the
    // subtraction below, and pack.Id is needed again for the leftover button.
    const auto pack = bag().items.front();
    pressWithTag(kOpenPackHandler, 1);
    ASSERT_TRUE(bag().topNode.lock()->getChildByTag(kOpenCountTag)) << dump();
    ASSERT_TRUE(driver->tapHandler(kAdd10Handler));
    backend->frames(2);
    const int most = bag().openItemNum;
    // The chosen number is capped both by ten and by what is held: 12 packs allow 10, 3 packs
    // allow 3.
    EXPECT_EQ(most, static_cast<int>(std::min<long long>(pack.Num, 10)));
    ASSERT_TRUE(driver->tapHandler(kSureOpenHandler));
    ASSERT_TRUE(waitFor([this] { return !bodies("Player", "openPack").empty() && idle(); })) << dump();
    // The pack's code is sent in quotes and the number without, and the expected text has to match
    // that.
    EXPECT_EQ(bodies("Player", "openPack"),
              std::vector<std::string>{"c=Player&m=openPack&params={code:'" + std::to_string(pack.Id) +
                                       "',nums:" + std::to_string(most) + "}&k=***"});
    // The count falls back to one after an opening, so the ten chosen here do not carry over to
    // the next pack.
    EXPECT_EQ(bag().openItemNum, 1);
    backend->frames(2);
    long long left = 0;
    // Summed over the rows with this item code, because the record is keyed by row id. A used-up
    // pack counts as 0 whether its row stays at zero or is removed; 12 held and 10 opened must
    // leave 2.
    for (const auto& [id, item] : app->state<app::Win01bData>().playerHoldItemInfo) {
        left += item.itemCode == pack.Id ? item.num : 0;
    }
    EXPECT_EQ(left, pack.Num - most) << "the server took the opened packs";
    closeAward();
    EXPECT_FALSE(bag().topNode.lock()->getChildByTag(kOpenCountTag));

    // Pieces: fetched once, composed, the reveal's card opens the detail, whose back is the tab.
    // Home asked for the pieces once already; the bag asks once more.
    const auto asked = bodies("Card", "pieceInfo").size();
    ASSERT_TRUE(driver->tapHandler(kPieceTabHandler));
    ASSERT_TRUE(waitFor([this, asked] { return bodies("Card", "pieceInfo").size() > asked && idle(); })) << dump();
    EXPECT_EQ(bodies("Card", "pieceInfo").back(), "c=Card&m=pieceInfo&params={}&k=***");
    backend->frames(2);
    ASSERT_EQ(bag().pageIndex, 4);
    ASSERT_FALSE(bag().pieces.empty());
    // The card code comes from the piece's table row, not from the held count, and is sent in the
    // request as a bare number.
    const auto code = static_cast<long long>(bag().pieces.front().localData.numberOr("cardCode", 0));
    pressWithTag(kComposeHandler, 1);
    ASSERT_TRUE(waitFor([this] { return !bodies("Card", "pieceCompose").empty() && idle(); })) << dump();
    EXPECT_EQ(bodies("Card", "pieceCompose"),
              std::vector<std::string>{"c=Card&m=pieceCompose&params={cardCode:" + std::to_string(code) + "}&k=***"});
    backend->frames(2);
    ASSERT_TRUE(bag().cardshow);
    ASSERT_FALSE(bag().pieceTable.empty());
    auto* scene = ui::runningScene(*app);
    ASSERT_TRUE(scene && scene->getChildByTag(kRevealTag)) << dump();
    auto poster = scene->getChildByTag(kRevealTag);
    // The poster is filled as the shop's single draw fills it: the glow additive, the element icon.
    host::NodePtr glow;
    host::NodePtr element;
    // Each conditional keeps the first node found and stops asking for that member, so both are
    // gathered in one walk through the poster.
    host::forEachDescendant(*poster, [&glow, &element](host::Node& n) {
        glow = glow ? glow : n.getMember("posterGlow");
        element = element ? element : n.getMember("posterElement");
    });
    ASSERT_TRUE(glow && element) << dump();
    EXPECT_EQ(std::dynamic_pointer_cast<host::Sprite>(glow)->getBlendMode(), host::BlendMode::Additive);
    EXPECT_TRUE(std::dynamic_pointer_cast<host::Sprite>(element)->getTexture());
    host::NodePtr cardButton;
    host::forEachDescendant(*poster, [&cardButton](host::Node& n) {
        if (!cardButton) {
            cardButton = n.getMember("drawnCard");
        }
    });
    ASSERT_TRUE(cardButton);
    // The card is the shop's draw-result button: it acts only once the button bar shows.
    ASSERT_TRUE(std::dynamic_pointer_cast<host::MenuItem>(cardButton)->activate());
    backend->frames(2);
    EXPECT_TRUE(sceneRunning("PacketScene")) << "no detail while the reveal plays";
    // This stays 0 while the card button is still inert and becomes 10 with the button bar, so the
    // pair of checks shows that the first press did nothing and why the second one works.
    EXPECT_EQ(app->state<shop::Gui31Table>().getcardNum, 0);
    backend->advance(0.5);
    driver->tapAt({20, 470}); // the first tap, off the card, shows the button bar
    backend->frames(2);
    EXPECT_EQ(app->state<shop::Gui31Table>().getcardNum, 10);
    ASSERT_TRUE(std::dynamic_pointer_cast<host::MenuItem>(cardButton)->activate());
    // The local `poster` still holds the node after its removal, so it can be asked for its parent
    // here; a missing parent means it has left the scene.
    EXPECT_FALSE(poster->getParent()) << "the card tap takes the reveal away";
    ASSERT_TRUE(waitFor([this] { return sceneRunning("liebiaoScene"); })) << dump();
    backend->advance(1.0);
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector01_13")) << dump();
    ASSERT_TRUE(waitFor([this] { return sceneRunning("PacketScene") && idle(); })) << dump();
    backend->frames(10);
    EXPECT_EQ(bag().pageIndex, 4);
    // The return from the card's detail must reuse the pieces already held, so the total is one
    // above the baseline although the bag was entered twice.
    EXPECT_EQ(bodies("Card", "pieceInfo").size(), asked + 1) << "the pieces are fetched once per normal entry";

    // The leftover open button sends the pack last picked for the count pop-up, one at a time.
    pressWithTag(kLeftoverOpenHandler, 0);
    ASSERT_TRUE(waitFor([this] { return bodies("Player", "openPack").size() == 2 && idle(); })) << dump();
    EXPECT_EQ(bodies("Player", "openPack").back(),
              "c=Player&m=openPack&params={code:'" + std::to_string(pack.Id) + "',nums:1}&k=***");
    // Its reply merges the store, although the item-information scene never runs: one of a held
    // item the server opens.
    long long other = 0;
    for (const auto& [uid, held] : app->state<app::Win01bData>().playerHoldItemInfo) {
        // Zero means nothing chosen yet, so the first suitable row wins. Rows with no items left
        // are skipped, since the check below needs one to be taken away.
        if (other == 0 && held.num >= 1 && held.itemCode != pack.Id) {
            other = held.itemCode; // the other pack
        }
    }
    ASSERT_NE(other, 0) << dump();
    const auto heldOf = [this](long long code) {
        long long n = 0;
        for (const auto& [uid, held] : app->state<app::Win01bData>().playerHoldItemInfo) {
            n += held.itemCode == code ? held.num : 0;
        }
        return n;
    };
    const long long before = heldOf(other);
    // The leftover button reads its item code from this field, so setting it by hand takes the
    // place of picking the pack in the count pop-up.
    app->state<app::Gui31Data>().TagitemCode = other;
    pressWithTag(kLeftoverOpenHandler, 0);
    ASSERT_TRUE(waitFor([this] { return bodies("Player", "openPack").size() == 3 && idle(); })) << dump();
    // The sum drops by exactly one just as long as the opened item does not hand out more of its
    // own kind; keep that in mind when changing the pack fixtures.
    EXPECT_EQ(heldOf(other), before - 1);

    // The leftover back button empties the shop's pack rows too.
    app->modules().exec("gui3105");
    // A row is put in by hand first, so that the empty list afterwards can be put down to the back
    // button.
    app->state<shop::Gui3105Data>().itemPackData = {nlohmann::json{{"itemCode", pack.Id}}};
    pressWithTag(kLeftoverBackHandler, 0);
    EXPECT_TRUE(app->state<shop::Gui3105Data>().itemPackData.empty());
}

TEST_F(BagRoad, RowsComeThroughTheBattlesLayoutCacheWhichLeavingTheBagEmpties)
{
    openBag();
    ASSERT_GE(bag().cards.size(), 2U);
    // Bound by reference to the state's own member, so the checks after leaving the bag and after
    // coming back read what the state holds at that moment, even if it has been replaced.
    const auto& cache = app->state<app::CombatAppState>().globals.nodeDataTable;
    ASSERT_TRUE(cache);
    const auto held = [&cache](const char* layout) { return cache->count(layout) == 1; };
    EXPECT_TRUE(held("CardPacketListCell")) << "every card row from one parsed layout";
    // Layouts enter the cache when a tab first needs them. The equipment tab has not been opened
    // yet, so its layout must be absent until the tap below adds it beside the card layout.
    EXPECT_FALSE(held("equipPacketListCell"));
    // The rows from the cache carry their members and handlers.
    ASSERT_TRUE(row(0));
    EXPECT_TRUE(row(0)->getMember(std::string(kDetailButton))) << dump();
    // The second row is checked as well because it comes from a layout that is already cached: a
    // copy that lost its named members would show here and not on the first row.
    EXPECT_TRUE(row(1)->getMember(std::string(kDetailButton))) << dump();

    ASSERT_TRUE(driver->tapHandler(kEquipTabHandler)) << dump();
    backend->frames(2);
    EXPECT_TRUE(held("equipPacketListCell"));
    EXPECT_TRUE(held("CardPacketListCell"));

    // Leaving for home releases every cached layout; coming back parses the rows' layout again.
    backend->advance(1);
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector01_01")) << dump();
    ASSERT_TRUE(waitFor([this] { return sceneRunning("homeScene") && idle(); })) << dump();
    ASSERT_TRUE(cache);
    // The table itself is still there but holds no layouts, which is why it is checked for null
    // first.
    EXPECT_TRUE(cache->empty());
    backend->advance(1);
    ASSERT_TRUE(driver->tapHandler("TTmenuhomepageSelector01_04")) << dump();
    ASSERT_TRUE(waitFor([this] { return sceneRunning("PacketScene") && idle(); })) << dump();
    backend->frames(30);
    EXPECT_TRUE(held("CardPacketListCell"));
    ASSERT_TRUE(row(0));
    EXPECT_TRUE(row(0)->getMember(std::string(kDetailButton)));
}

TEST_F(BagRoad, ItemRowsAndTheCountPopUpShowTheItemsIcon)
{
    openBag();
    ASSERT_TRUE(driver->tapHandler(kItemTabHandler));
    backend->frames(2);
    ASSERT_EQ(bag().pageIndex, 3);
    ASSERT_GE(bag().items.size(), 2U);
    for (std::size_t n = 0; n < 2; ++n) {
        const auto& item = bag().items[n];
        // Tag path 1, 1 leads from the row layout to the quality frame, and 1, 2 to the second
        // icon slot beside it.
        auto* frame = under(row(n), {1, 1});
        ASSERT_TRUE(frame) << n;
        EXPECT_TRUE(frame->getChildByTag(ui::kIconTag)) << "the icon inside the quality frame, row " << n;
        EXPECT_TRUE(asked(data::itemIconPath(item.Icon))) << item.Icon;
        EXPECT_FALSE(under(row(n), {1, 2})->isVisible()) << "the second icon slot is hidden";
    }
    // The count pop-up of the first entry (opened in code) shows its icon beside its frame.
    pressWithTag(kOpenPackHandler, 1);
    auto popup = bag().topNode.lock()->getChildByTag(kOpenCountTag);
    ASSERT_TRUE(popup && !popup->getChildren().empty()) << dump();
    auto* icon = dynamic_cast<host::Sprite*>(under(popup->getChildren().front(), {1, 0, 1}));
    ASSERT_TRUE(icon);
    ASSERT_TRUE(icon->getTexture());
    const std::string path = data::itemIconPath(bag().items.front().Icon);
    // Either key is accepted, because the placeholder stands in when the icon's picture cannot be
    // shown. The asked() check after it is what ties the pop-up to this item's own path.
    EXPECT_TRUE(icon->getTexture()->key() == path || icon->getTexture()->key() == data::kBallPlaceholder)
        << icon->getTexture()->key();
    EXPECT_TRUE(asked(path));
}

TEST_F(BagRoad, PieceRowsShowTheirMarksGreyWhenShortAndTheIconOpensTheCard)
{
    openBag();
    ASSERT_TRUE(driver->tapHandler(kPieceTabHandler));
    ASSERT_TRUE(waitFor([this] { return bag().pageIndex == 4 && !bag().pieces.empty() && idle(); })) << dump();
    backend->frames(2);
    // This reference is used just up to the compose step. After it the list is read afresh through
    // bag(), since the reply may refill it.
    const auto& piece = bag().pieces.front();
    const auto code = static_cast<long long>(piece.localData.numberOr("cardCode", 0));
    // The held number is compared with the number the table row requires; the test needs enough
    // for one card, or the marks would be grey from the start and composing would prove nothing.
    ASSERT_GE(piece.num, static_cast<long long>(piece.localData.numberOr("num", 0))) << "the seeded piece composes";
    auto* frame = under(row(0), {1, 1});
    ASSERT_TRUE(frame && frame->getParent());
    EXPECT_TRUE(frame->getParent()->getChildByTag(ui::kItemTypeFlagTag)) << "the piece mark on the frame";
    EXPECT_TRUE(frame->getChildByTag(ui::kIconTag));
    for (int tag : {0, 2}) {
        auto* mark = dynamic_cast<host::Sprite*>(under(row(0), {10, tag}));
        ASSERT_TRUE(mark) << tag;
        EXPECT_TRUE(mark->isVisible() && !mark->isGrey()) << tag;
    }
    auto menu = frame->getChildByTag(ui::kItemMenuTag);
    ASSERT_TRUE(menu && !menu->getChildren().empty());
    auto target = std::dynamic_pointer_cast<host::MenuItem>(menu->getChildren().front());
    ASSERT_TRUE(target);
    EXPECT_EQ(target->getTag(), code) << "tagged with the card the piece makes";

    // Composing leaves too few: the row's marks grey.
    pressWithTag(kComposeHandler, 1);
    ASSERT_TRUE(waitFor([this] { return bag().cardshow && idle(); })) << dump();
    backend->frames(2);
    ASSERT_FALSE(bag().pieces.empty());
    // The grey check means something only if the remainder is really short: with 10 held and 10
    // needed, composing leaves 0, which is below 10.
    ASSERT_LT(bag().pieces.front().num, static_cast<long long>(bag().pieces.front().localData.numberOr("num", 0)));
    for (int tag : {0, 2}) {
        auto* mark = dynamic_cast<host::Sprite*>(under(row(0), {10, tag}));
        ASSERT_TRUE(mark) << tag;
        EXPECT_TRUE(mark->isVisible() && mark->isGrey()) << tag;
    }

    // The icon's tap target opens the card's detail over the bag and keeps the bag's lists.
    auto again = under(row(0), {1, 1})->getChildByTag(ui::kItemMenuTag);
    ASSERT_TRUE(again && !again->getChildren().empty());
    ASSERT_TRUE(std::dynamic_pointer_cast<host::MenuItem>(again->getChildren().front())->activate());
    // Checked straight after the press, before the detail scene runs: the flag is already set when
    // the bag is left.
    EXPECT_TRUE(bag().checkFlag);
    ASSERT_TRUE(waitFor([this] { return sceneRunning("liebiaoScene"); })) << dump();
}

TEST_F(BagRoad, CardRowsShowTheirFrameBadgeTypeSkillAndPowerInsideTheRow)
{
    // Has to be set before openBag(), which starts the app and builds the rows.
    picturesDir = BALL_PICTURES_DIR; // the frames' and badges' sizes are the drawn pictures'
    openBag();
    ASSERT_EQ(bag().pageIndex, 1);
    ASSERT_FALSE(bag().cards.empty());
    const auto& repo = ui::repository(*app);
    // At most two rows are checked, and fewer if the bag holds fewer. The explicit type lets min()
    // compare the list's size with the literal 2.
    for (std::size_t n = 0; n < std::min<std::size_t>(bag().cards.size(), 2); ++n) {
        const auto& card = bag().cards[n];
        auto line = row(n);
        ASSERT_TRUE(line) << n;
        auto* frame = dynamic_cast<host::Sprite*>(under(line, {1, 1}));
        ASSERT_TRUE(frame && frame->getTexture()) << n;
        // The cast gives a whole number for the file name, so quality 3 makes bg_03.png with no
        // decimals.
        EXPECT_EQ(frame->getTexture()->key(), std::string(data::COMMON_NOTPLIST_SOURCE_PATH) + "bg_0" +
                                                  std::to_string(static_cast<int>(card.NowQuality)) + ".png");
        const auto box = frame->boundingBox();
        EXPECT_NEAR(box.size.width, 50, 0.01) << "the star frame keeps the row's frame box";
        // The element badge sits on the frame's corner, wholly inside the row.
        const host::Rect cell{{0, 0}, line->getContentSize()};
        // Whatever sits beside the frame under the same parent is taken as the badge. The flag
        // makes a row without such a node fail, where the loop alone would pass by checking
        // nothing.
        bool badge = false;
        for (const auto& child : frame->getParent()->getChildren()) {
            if (child.get() != frame) {
                const auto b = child->boundingBox();
                badge = true;
                EXPECT_GE(b.minX(), cell.minX()) << n;
                EXPECT_LE(b.maxY(), cell.maxY()) << n;
            }
        }
        EXPECT_TRUE(badge) << "element badge, row " << n;
        auto* type = dynamic_cast<host::Sprite*>(under(line, {3}));
        ASSERT_TRUE(type && type->getTexture());
        // Attack type 1 has a picture of its own, and all other values share the second one.
        EXPECT_EQ(type->getTexture()->key(), std::string(data::COMMON_NOTPLIST_SOURCE_PATH) +
                                                 (card.AttackType == 1 ? "fanshe.png" : "guantong.png"));
        const auto* skill = repo.find("Skill", static_cast<double>(card.PassiveSkillId));
        // The skill row is required before its icon name is read below; the streamed id names the
        // skill missing from the table.
        ASSERT_TRUE(skill) << card.PassiveSkillId;
        auto* passive = dynamic_cast<host::Sprite*>(under(line, {11}));
        ASSERT_TRUE(passive && passive->getTexture());
        EXPECT_EQ(passive->getTexture()->key(),
                  std::string(data::COMMON_NOTPLIST_SOURCE_PATH) + skill->textOr("Skillicon", "") + ".png");
        auto* power = dynamic_cast<host::LabelAtlas*>(under(line, {4}));
        ASSERT_TRUE(power) << "power on the digit label";
        EXPECT_EQ(power->getCharMapFile(), "number/font_669.png");
        // The expected text is worked out with cardPower() from the row's own values, so this
        // checks that the label shows that result and not whether the formula is right.
        EXPECT_EQ(power->getString(), std::to_string(data::cardPower(card.HP, card.Attack, card.Speed)));
    }
}

// The temporary directory stays empty. The texture's key alone tells which path was chosen, so no
// picture has to exist for the plain name.
TEST(BagIcons, SkillIconsFromTheTableAreAskedForOnlyByPlainFileNames)
{
    testsupport::TempDir dir;
    host::EngineServices engine(dir.path());
    const data::ViewTrace trace{[](const std::string&) {}};
    // A missing row gives no texture at all, whereas a row with an unusable name gives the head
    // placeholder, so callers have to handle both outcomes.
    EXPECT_FALSE(data::getSkillIconSpriteFrame(engine.textures, nullptr, trace)) << "no row, no picture";
    // The pairs are a Skillicon value and the key it must lead to: the plain name gets the folder
    // in front and .png behind, while a name with a slash or an empty one falls back to the
    // placeholder.
    for (const auto& [name, want] : std::vector<std::pair<std::string, std::string>>{
             {"skill_1001", std::string(data::COMMON_NOTPLIST_SOURCE_PATH) + "skill_1001.png"},
             {"../skill_1001", std::string(data::kHeadPlaceholder)},
             {"a/b", std::string(data::kHeadPlaceholder)},
             {"", std::string(data::kHeadPlaceholder)}}) {
        data::Record row;
        row.set("Skillicon", name);
        const auto texture = data::getSkillIconSpriteFrame(engine.textures, &row, trace);
        ASSERT_TRUE(texture) << name;
        EXPECT_EQ(texture->key(), want) << name;
    }
}

TEST(BagIcons, ItemIconsFromTheTableAreAskedForOnlyByPlainFileNames)
{
    testsupport::TempDir dir;
    // One picture of 8 by 8 is written, so the plain name has a file to find and its key can be
    // told from the placeholder's.
    dir.write("ccb/ccbResources/itemicon/icon_2.png", sprites_test::pngHeader(8, 8));
    host::EngineServices engine(dir.path());
    const data::ViewTrace trace{[](const std::string&) {}};
    const std::string good = "ccb/ccbResources/itemicon/icon_2.png";
    EXPECT_EQ(bagItemIcon(engine.textures, "icon_2", trace)->key(), good);
    // Each entry breaks the plain-name rule in its own way: a step up, a step up further inside, a
    // subfolder, no name, a leading dot, a space, and a length of 65 characters.
    for (const std::string& bad :
         std::vector<std::string>{"../icon_2", "icon/../../x", "a/b", "", ".icon_2", "icon 2", std::string(65, 'a')}) {
        const auto texture = bagItemIcon(engine.textures, bad, trace);
        ASSERT_TRUE(texture) << bad;
        EXPECT_EQ(texture->key(), data::kBallPlaceholder) << bad;
    }
    // The returned texture alone would not show whether a refused name had been tried first. The
    // cache's keys do: after all the lookups they may hold just the good path and the placeholder.
    for (const auto& key : engine.textures.cachedKeys()) {
        EXPECT_TRUE(key == good || key == data::kBallPlaceholder) << "asked for " << key;
    }
}

} // namespace
} // namespace gear
