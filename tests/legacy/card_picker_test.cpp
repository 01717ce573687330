// The earlier card picker (`win07a`), loaded and opened on `bagScene` ("GUI13"), with the test's
// legacy client against the dev server's legacy world peer: a sale's packet is checked in its log.

#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/define.h"
#include "app/entry_points.h"
#include "app/data_modules.h"
#include "app/scene_table.h"
#include "devserver/frame.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/node_path.h"
#include "host/engine/rich_text.h"
#include "host/engine/table_view.h"
#include "legacy/net/card_callbacks.h"
#include "legacy/screens/card_picker.h"
#include "screens/cards/evolve_legacy.h"
#include "ui/ui_services.h"
#include "world_peer_fixture.h"

namespace {

using host::net::ByteStream;
using legacy::Win07aModel;

// Fixture for the opened picker. SetUp fills the UI store with held cards but installs no legacy
// client, so a test without install() sees the picker with nobody to send a sale.
class CardPicker : public legacytest::WorldPeer {
protected:
    void SetUp() override
    {
        WorldPeer::SetUp();
        h.app().modules().exec("win07a");
        h.app().modules().exec("win02a"); // the home hub, whose player refresh the card detail calls
        auto& repo = h.app().state<app::RepositoryState>().repository;
        // The load does not finish within the call, so the harness is stepped until the repository
        // reports that it is done.
        ASSERT_FALSE(repo.load());
        h.runUntil([&repo] { return repo.loadFinished(); }, 500);
        // The held cards of the role the legacy peer seeds its own cards from (ids 1 to 19).
        std::ifstream in(std::string(BALL_SOURCE_DIR) + "/res/devserver/game/Player.getInfo.json");
        const auto seed = nlohmann::json::parse(in);
        // Fields missing from the file fall back to 0, and the lock flag counts as set only when
        // it is the number 1. Cards are stored by id, so a repeated id would replace the earlier
        // card.
        for (const auto& c : seed["result"]["playerHoldCardInfo"]) {
            data::HeldCard card;
            card.id = c.value("id", 0LL);
            card.cardCode = c.value("cardCode", 0LL);
            card.lvl = c.value("lvl", 0LL);
            card.IsLocked = c.value("IsLocked", 0) == 1;
            ui::store(h.app()).playerHoldCardInfo[card.id] = card;
        }
    }

    // `bagScene` as the opener's switch shows it, then the picker's opening.
    void open(std::optional<Win07aModel> model = std::nullopt, std::optional<std::vector<long long>> data = {})
    {
        // The scene must be up before win07a_init runs on it, hence the two frames after the push.
        // Each further open() in a test pushes the scene again.
        ASSERT_NE(ui::pushLayoutScene(h.app(), "GUI13", "bagScene"), nullptr);
        h.frames(2);
        legacy::win07a_init(h.app(), model, std::move(data));
        h.frames(1);
    }
    legacy::Win07aState& state() { return legacy::cardPickerState(h.app()); }
    // The ids come in the list's current order, which place() turns into button positions.
    std::vector<long long> shownIds()
    {
        std::vector<long long> out;
        for (const auto& c : state().data.allCards) {
            out.push_back(c.UID);
        }
        return out;
    }
    // Positions count from 1, like the button tags. An id that is not in the list gives one past
    // the end: 20 for a list of 19.
    std::size_t place(long long uid)
    {
        const auto ids = shownIds();
        return static_cast<std::size_t>(std::find(ids.begin(), ids.end(), uid) - ids.begin()) + 1;
    }
    std::string panelText(int tag)
    {
        auto panel = state().panel.lock();
        auto label = panel ? std::dynamic_pointer_cast<host::LabelTTF>(panel->getChildByTag(tag)) : nullptr;
        return label ? label->getString() : "<none>";
    }
    std::shared_ptr<host::MenuItem> cardButton(std::size_t at)
    {
        // With five cards a row, position 5 gives (5 - 1) / 5 = row 0 and position 6 gives row 1.
        // Without the subtraction, card 5 would be sought in the second row.
        auto cell = state().lvCards.lock()->cellAtIndex((at - 1) / legacy::kCardsPerRow);
        for (const auto& node : cell ? cell->getChildren() : std::vector<host::NodePtr>{}) {
            auto b = std::dynamic_pointer_cast<host::MenuItem>(node->getMember("cardButton"));
            // The tag holds the position in the whole list, not the column, so it identifies the
            // card within its row.
            if (b && b->getTag() == static_cast<int>(at)) {
                return b;
            }
        }
        return nullptr;
    }
    // The mark belongs to the node two levels above the button. A missing button or mark reads as
    // not shown, so a false result alone does not prove that the card exists.
    bool markShown(std::size_t at)
    {
        auto b = cardButton(at);
        auto mark = b ? b->getParent()->getParent()->getMember("selectMark") : nullptr;
        return mark && mark->isVisible();
    }
    // Finds the pop-up by its text: the first rich text in `bagScene` marks it, and the parent of
    // that text is returned. Null means that no pop-up is open. Rich text added to the layout
    // itself would be mistaken for one.
    host::Node* popup()
    {
        auto scene = h.app().state<app::SceneTable>().scene("bagScene");
        host::Node* found = nullptr;
        host::forEachDescendant(*scene, [&](host::Node& n) {
            if (auto* r = dynamic_cast<host::RichText*>(&n); r != nullptr && found == nullptr) {
                found = r->getParent();
            }
        });
        return found;
    }
    std::string popupLine()
    {
        host::Node* p = popup();
        std::string out;
        if (p != nullptr) {
            host::forEachDescendant(*p, [&](host::Node& n) {
                if (auto* r = dynamic_cast<host::RichText*>(&n)) {
                    out = r->getString();
                }
            });
        }
        return out;
    }
    // Returns the first button with the tag, or null if no pop-up is open. In the sale
    // confirmation, tag 1 agrees and tag 2 closes it without selling.
    host::MenuItem* popupButton(int tag)
    {
        host::MenuItem* out = nullptr;
        if (host::Node* p = popup()) {
            host::forEachDescendant(*p, [&](host::Node& n) {
                if (auto* m = dynamic_cast<host::MenuItem*>(&n); m != nullptr && m->getTag() == tag && !out) {
                    out = m;
                }
            });
        }
        return out;
    }
    // Copies the peer's log entries for one packet, so an empty result means that the peer has not
    // logged it.
    std::vector<devserver::LogEntry> logOf(std::string_view packet) const
    {
        std::vector<devserver::LogEntry> out;
        for (auto& e : legacyLog()) {
            if (e.path == packet) {
                out.push_back(e);
            }
        }
        return out;
    }
    // The key of the running scene in the scene table.
    std::string running()
    {
        auto now = h.app().director().runningScene();
        // Scenes are compared by identity, so a scene filed under neither key reads as "<other>".
        for (const char* key : {"bagScene", "liebiaoScene"}) {
            if (now && h.app().state<app::SceneTable>().scene(key) == now) {
                return key;
            }
        }
        return "<other>";
    }
};

TEST(CardPickerFigures, OrdersAndRows)
{
    auto card = [](long long uid, long long level, double element, double power, double stars) {
        data::CardView v;
        v.UID = uid;
        v.Level = level;
        v.AttackAttribute = element;
        v.AttackPower = power;
        v.NowQuality = stars;
        return v;
    };
    // Cards 1 and 3 tie on level and cards 2 and 3 on element, so the expected orders cover ties
    // too. By element, card 3 precedes card 2 despite its lower level; it has more stars.
    const std::vector<data::CardView> cards{card(1, 10, 3, 0, 2), card(2, 30, 1, 0, 4), card(3, 10, 1, 0, 5),
                                            card(4, 5, 2, 0, 1)};
    struct Case {
        int order;
        std::vector<long long> ids;
    };
    // Order 3 reads a power of 0 on every record: star count alone decides.
    for (const Case& c : {Case{1, {2, 3, 1, 4}}, Case{2, {3, 2, 4, 1}}, Case{3, {3, 2, 1, 4}}}) {
        // Each order sorts its own copy, so the result cannot depend on the order left by the
        // previous case.
        auto sorted = cards;
        legacy::sortPickerCards(sorted, c.order);
        std::vector<long long> ids;
        for (const auto& v : sorted) {
            ids.push_back(v.UID);
        }
        EXPECT_EQ(ids, c.ids) << "order " << c.order;
    }
    for (const auto& [n, rows] : {std::pair{0, 0}, {1, 1}, {5, 1}, {6, 2}, {11, 3}, {19, 4}}) {
        // A partly filled row counts as a row: 11 cards need 5 + 5 + 1, so 3 rows, and no cards
        // need none.
        EXPECT_EQ(legacy::pickerRowCount(static_cast<std::size_t>(n)), static_cast<std::size_t>(rows)) << n;
    }
}

TEST_F(CardPicker, SellingModeListsTheHeldCardsFiveARowWithTheCounts)
{
    open();
    // open() passed no mode, and the picker settled on the selling mode.
    EXPECT_EQ(state().data.model, Win07aModel::kNormal);
    auto list = state().lvCards.lock();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->numberOfCells(), 4u); // 19 cards
    EXPECT_EQ(panelText(legacy::kPanelMoneyNum), "0");
    // The first number is the current selection and the second the limit of five that a later test
    // runs into. The line below shows the held cards in the same form.
    EXPECT_EQ(panelText(legacy::kPanelQuantityNum), "0/5");
    EXPECT_EQ(panelText(legacy::kPanelCardNum), "19/40");
    // Higher level first; the last row holds the last four.
    const auto& cards = state().data.allCards;
    // Neighbours are compared with "at least", because cards of equal level may stand side by
    // side. Starting at 1 keeps the index i - 1 valid.
    for (std::size_t i = 1; i < cards.size(); ++i) {
        EXPECT_GE(cards[i - 1].Level, cards[i].Level);
    }
    // Rows count from 0, so index 3 is the fourth row: 19 cards less three full rows of 5 leaves
    // 4.
    EXPECT_EQ(list->cellAtIndex(3)->getChildren().size(), 4u);
    auto label =
        std::dynamic_pointer_cast<host::LabelTTF>(cardButton(1)->getParent()->getParent()->getMember("levelLabel"));
    EXPECT_EQ(label->getString(), "Lv " + std::to_string(cards[0].Level));
    // The current card list's parts of the layout give way; the sort cycles 1, 2, 3, 1.
    auto root = state().root.lock();
    EXPECT_FALSE(root->getMember("sortGroup")->isVisible());
    EXPECT_FALSE(root->getMember("pnl1")->isVisible());
    EXPECT_TRUE(root->getMember("pnl2")->isVisible());
    auto sortLabel = std::dynamic_pointer_cast<host::LabelTTF>(root->getMember("lblSortCdt"));
    EXPECT_EQ(sortLabel->getString(), "等级高低");
    // The label starts on the level order, so three presses step through element and attack power
    // and return to level.
    for (const char* name : {"属性排序", "攻击力", "等级高低"}) {
        h.app().handlers().get(std::string(legacy::kPickerSortHandler))(*root);
        EXPECT_EQ(sortLabel->getString(), name);
    }
}

TEST_F(CardPicker, WithNoCardsTheListIsEmptyAndTheCountsReadZero)
{
    // The store has to be emptied before opening, since that is when the picker takes its records.
    ui::store(h.app()).playerHoldCardInfo.clear();
    open();
    EXPECT_EQ(state().lvCards.lock()->numberOfCells(), 0u);
    EXPECT_EQ(panelText(legacy::kPanelQuantityNum), "0/5");
    EXPECT_EQ(panelText(legacy::kPanelCardNum), "0/40");
}

TEST_F(CardPicker, SellingSelectsUpToFiveAndSumsTheirLevels)
{
    open();
    // Held by reference, so the positions below rely on taps leaving the list in place and in
    // order.
    const auto& cards = state().data.allCards;
    long long sum = 0;
    for (std::size_t at = 1; at <= 5; ++at) {
        ASSERT_TRUE(cardButton(at)->activate());
        sum += cards[at - 1].Level;
        EXPECT_TRUE(markShown(at));
    }
    // In this mode the sale value is the sum of the selected cards' levels.
    EXPECT_EQ(panelText(legacy::kPanelMoneyNum), std::to_string(sum));
    EXPECT_EQ(panelText(legacy::kPanelQuantityNum), "5/5");
    // A sixth is refused without a word; unselecting lowers the value by that card's level.
    cardButton(6)->activate();
    EXPECT_FALSE(markShown(6));
    EXPECT_EQ(state().data.selectedCardUIDs.size(), 5u);
    cardButton(2)->activate();
    EXPECT_FALSE(markShown(2));
    // Position 2 is index 1 in the list, so the level of cards[1] is what must come off the sum.
    EXPECT_EQ(state().data.getMoney, sum - cards[1].Level);
    // The four cards left keep the order in which they were tapped.
    EXPECT_EQ(state().data.selectedCardUIDs,
              (std::vector<long long>{cards[0].UID, cards[2].UID, cards[3].UID, cards[4].UID}));
}

TEST_F(CardPicker, ASaleGoesToThePeerAndItsNoticesCloseTheConfirmationAndRebuild)
{
    auto& client = install();
    // Waits for the peer's cards to reach the client. Without this, the check at the end that card
    // 3 is gone could pass merely because it had never arrived.
    ASSERT_TRUE(pollUntil(client, [&] { return client.player()->cardMgr().getUnit(3.0) != nullptr; }));
    open();
    // The ids are tapped out of numeric order on purpose: the packet must carry them as 3, 1, 2,
    // in tap order.
    for (long long uid : {3, 1, 2}) {
        cardButton(place(uid))->activate();
    }
    h.app().handlers().get(std::string(legacy::kPickerSellHandler))(*state().root.lock());
    EXPECT_EQ(popupLine(), "{cw/您确定要出售选中的物品吗？}");
    ASSERT_NE(popupButton(1), nullptr);
    popupButton(1)->activate();
    EXPECT_NE(popup(), nullptr) << "the confirmation stays until the notice";
    // The packet's arrival and the closing of the pop-up are separate events, so both are awaited
    // before the log is read.
    ASSERT_TRUE(pollUntil(client, [&] { return !logOf(app::C_W_CARD_SELL).empty() && popup() == nullptr; }));
    const auto sold = logOf(app::C_W_CARD_SELL);
    ASSERT_EQ(sold.size(), 1u);
    EXPECT_EQ(sold[0].code, 0);
    // The expected body is a 32-bit count followed by the three ids as doubles; the log keeps
    // bodies as hex text, so it is converted before comparing.
    ByteStream expected;
    expected.writeInt32(3);
    for (double id : {3.0, 1.0, 2.0}) {
        expected.writeDouble(id);
    }
    EXPECT_EQ(sold[0].body, devserver::toHex(expected.bytes()));
    EXPECT_TRUE(state().data.selectedCardUIDs.empty());
    EXPECT_EQ(panelText(legacy::kPanelQuantityNum), "0/5");
    // The card has left the client's own card manager as well, not just the picker's list.
    EXPECT_EQ(client.player()->cardMgr().getUnit(3.0), nullptr);
}

TEST_F(CardPicker, WithoutAClientObjectOrASelectionNothingIsSold)
{
    open();
    auto root = state().root.lock();
    auto sell = h.app().handlers().get(std::string(legacy::kPickerSellHandler));
    // With nothing selected the handler shows a plain message instead of the confirmation, and
    // button 1 merely closes it.
    sell(*root);
    EXPECT_EQ(popupLine(), "{cw/您没有选中任何物品}");
    popupButton(1)->activate();
    EXPECT_EQ(popup(), nullptr);
    cardButton(1)->activate();
    sell(*root);
    // There is no client to send through, so agreeing has no effect: the pop-up stays and so does
    // the selection.
    popupButton(1)->activate();
    EXPECT_NE(popup(), nullptr) << "no notice comes: the confirmation stays";
    EXPECT_EQ(state().data.selectedCardUIDs.size(), 1u);
    popupButton(2)->activate();
    EXPECT_EQ(popup(), nullptr);
    EXPECT_TRUE(legacyLog().empty());
}

TEST_F(CardPicker, ModesChooseTheirPanelAndTheirTap)
{
    // The lock is set before the first opening because the later material modes reuse the records
    // taken then.
    ui::store(h.app()).playerHoldCardInfo[4].IsLocked = true;
    open(Win07aModel::kCardList);
    auto root = state().root.lock();
    // Card-list mode hides both bottom panels and shows its own quantity label instead.
    EXPECT_FALSE(root->getMember("pnl1")->isVisible());
    EXPECT_FALSE(root->getMember("pnl2")->isVisible());
    EXPECT_TRUE(root->getMember("lbl3lblQuantityNum")->isVisible());
    cardButton(1)->activate();
    h.frames(2);
    EXPECT_EQ(running(), "liebiaoScene") << "a tap in card-list mode shows the details";
    h.app().director().popScene();
    h.frames(2);

    // The material modes keep the last opening's records and refuse a locked card.
    open(Win07aModel::kLevelUpMaterialsSelect, std::vector<long long>{1});
    EXPECT_TRUE(state().root.lock()->getMember("pnl1")->isVisible());
    // Card 1 is passed as the mode data, yet it stays in the list: the records are not filtered by
    // it.
    EXPECT_EQ(state().data.allCards.size(), 19u);
    cardButton(place(4))->activate();
    // Card 4 is locked, so its tap leaves no trace; the unlocked card 5 is then accepted by the
    // same kind of tap.
    EXPECT_TRUE(state().data.selectedCardUIDs.empty());
    cardButton(place(5))->activate();
    EXPECT_EQ(state().data.selectedCardUIDs, std::vector<long long>{5});

    open(Win07aModel::kAdvanceMaterialsSelect);
    EXPECT_TRUE(state().data.selectedCardUIDs.empty()) << "every opening clears the selection";
    cardButton(place(4))->activate();
    // The refused card must not become the main card either, so the mode data is still unset after
    // the tap.
    EXPECT_FALSE(state().data.modelData.has_value());
    cardButton(place(6))->activate();
    // Opened without mode data, this mode treats the first accepted tap as the choice of main card
    // and stores its id there.
    EXPECT_EQ(state().data.modelData, std::vector<long long>{6});
    EXPECT_TRUE(state().data.selectedCardUIDs.empty()) << "the main card is not selected";

    // The hand-over goes to the earlier level-up screen's init with the first card of the mode
    // data; this test's world has no client player, so that screen stays closed.
    open(Win07aModel::kLevelUpMaterialsSelect, std::vector<long long>{1});
    auto ok = std::dynamic_pointer_cast<host::MenuItem>(state().root.lock()->getMember("btnOK1"));
    ASSERT_NE(ok, nullptr);
    ok->activate();
    // Gives the hand-over time to run before the log line is counted.
    h.advance(0.5);
    EXPECT_EQ(h.countLines("win07d_init: no legacy client; the old level-up screen stays closed"), 1u);
    EXPECT_EQ(running(), "bagScene");
}

TEST_F(CardPicker, ALongPressShowsTheDetailsAndTheLiftDoesNotToggle)
{
    open();
    // The touch point is measured next, and a list still sliding would carry the card away from
    // it.
    h.advance(0.5); // the list's slide in has ended
    auto button = cardButton(2);
    const auto box = button->boundingBox();
    // A bounding box is given in the parent's space, so the parent converts it. The point is the
    // middle of the box, well inside the card.
    const host::Vec2 at = button->getParent()->convertToWorldSpace(
        {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2});
    legacy::pickerTouchBegan(h.app(), at);
    h.advance(0.5);
    legacy::pickerTouchStopped(h.app()); // lifted early: no long press
    // Together with the half second before the lift this makes 1.5 seconds, more than the long
    // press below needs, so staying on this scene shows that the lift cancelled the timer.
    h.advance(1.0);
    EXPECT_EQ(running(), "bagScene");

    legacy::pickerTouchBegan(h.app(), at);
    h.advance(1.1);
    h.frames(2);
    EXPECT_EQ(running(), "liebiaoScene");
    // The lift after a long press also reaches the button. It has to be swallowed, or viewing the
    // details would select the card as well.
    button->activate(); // the lift on the card
    EXPECT_TRUE(state().data.selectedCardUIDs.empty());
    h.app().director().popScene();
    h.frames(2);
    // A new touch ends that swallowing, so the tap that follows selects the card again.
    legacy::pickerTouchBegan(h.app(), {1, 1}); // the next touch taps again; no card under it
    button->activate();
    EXPECT_EQ(state().data.selectedCardUIDs.size(), 1u);
    h.advance(1.1);
    // The touch had no card under it, so holding it past the long-press time opens nothing.
    EXPECT_EQ(running(), "bagScene");
}

TEST_F(CardPicker, TheThreeValueFormStopsBeforeAnyScene)
{
    const auto before = h.app().director().runningScene();
    // Goes through the entry point with three values instead of calling the picker directly; this
    // form logs its reason and returns.
    app::callEntry<cards::Win07aInit>(h.app(), 2, 1, 7LL);
    h.frames(2);
    EXPECT_EQ(h.countLines("win07a_init: Win07aFilterCondition is defined nowhere; stopped before the picker opens"),
              1u);
    // Neither the running scene nor the picker's state may show an opening that was begun and then
    // abandoned.
    EXPECT_EQ(h.app().director().runningScene(), before);
    EXPECT_FALSE(state().opened);
}

TEST_F(CardPicker, TheCurrentCardListKeepsItsNamesAndItsSellNotice)
{
    int listTaps = 0;
    int listNotices = 0;
    // These two names belong to the current card list. The counters show whether the handlers set
    // here survive both the module's second run and the picker's opening.
    ui::setHandler(h.app(), "TTmenuhomepageSelector11_11", [&](host::Node&) { ++listTaps; });
    ui::setHandler(h.app(), "menuhomepageSelectorZB_27", [&](host::Node&) { ++listTaps; });
    // Defined after SetUp has already run the picker's module, and the open picker still receives
    // the notice ahead of it.
    h.app().entries().define<legacy::SellCardCallback>([&] { ++listNotices; });
    h.app().modules().exec("win07a"); // loaded again: the module runs once
    open();
    cardButton(1)->activate();
    auto root = state().root.lock();
    h.app().handlers().get("TTmenuhomepageSelector11_11")(*root);
    h.app().handlers().get("menuhomepageSelectorZB_27")(*root);
    EXPECT_EQ(listTaps, 2);
    // While the picker is shown the notice is its own; on another screen the card list's.
    app::callEntry<legacy::SellCardCallback>(h.app());
    EXPECT_EQ(listNotices, 0);
    // The picker's answer to the notice clears the selection, which held the card tapped above.
    EXPECT_TRUE(state().data.selectedCardUIDs.empty());
    // With another scene on top the picker is no longer the one shown, so the same entry now
    // reaches the card list's callback.
    ASSERT_NE(ui::pushLayoutScene(h.app(), "Gui18", "liebiaoScene"), nullptr);
    h.frames(2);
    app::callEntry<legacy::SellCardCallback>(h.app());
    EXPECT_EQ(listNotices, 1);
}

} // namespace
