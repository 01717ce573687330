// The card-piece pop-up: where a piece is won (the stage list's split of `missionid` and
// `missionesc`), handler 6's grouping, and the pop-up from the card list's piece mode against the
// dev server: its progress request, two composes (the count label following each, the card list's
// handler 3 taking both replies), the too-few tip, an elite stage the player has not opened, and
// the card list's own buttons and handler 3 unchanged afterwards.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/open_screen.h"
#include "app/scene_fuc.h"
#include "app/win01b_data.h"
#include "data/card_piece_view.h"
#include "data/repository.h"
#include "host/native/data_file.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/scroll_view.h"
#include "host/engine/table_view.h"
#include "legacy/screens/card_piece_popup.h"
#include "screens/cards/card_growth_state.h"
#include "screens/cards/card_list.h"
#include "screens/login/login_test_support.h"
#include "ui/link_screens.h"
#include "ui/ui_services.h"

namespace legacy {
namespace {

std::vector<PieceStage> stagesOf(const std::string& missionesc, const std::string& missionid)
{
    auto table = host::native::parseDataFile("ID\tmissionesc\tmissionid\n1\t" + missionesc + "\t" + missionid + "\n",
                                             "data/t.dat");
    if (!table) {
        throw std::runtime_error(table.error().text());
    }
    data::Repository repo;
    repo.insertRows("CardPiece", std::move(table).value());
    return pieceStages(*repo.find("CardPiece", 1.0));
}

TEST(CardPieceStages, CodesFromJsonAndNamesCutAtOneByteCommas)
{
    using Names = std::vector<std::string>;
    struct Case {
        std::string esc;
        std::string ids;
        std::vector<long long> codes;
        Names names;
    } cases[] = {
        {"[第一关,第三关]", "[200101,200103]", {200101, 200103}, {"第一关", "第三关"}},
        {"[a, b]", "[1,2]", {1, 2}, {"a", " b"}},             // spaces kept
        {"[a,,c]", "[1,2,3]", {1, 2, 3}, {"a", "", "c"}},     // an empty name stays in its place
        {"[第一关，第二关]", "[1]", {1}, {"第一关，第二关"}}, // a full-width comma does not cut
        {"[]", "[7]", {7}, {""}},                             // only the brackets: one empty name
        {"[a]", "[1,2]", {1, 2}, {"a", ""}},                  // a cell past the names shows nothing
        {"[a,b]", "[]", {}, {}},                              // no codes: no cells
        {"[a,b]", "not json", {}, {}},
        {"[a,b]", "[1.5]", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.esc + " " + c.ids);
        const auto stages = stagesOf(c.esc, c.ids);
        std::vector<long long> codes;
        Names names;
        for (const auto& s : stages) {
            codes.push_back(s.code);
            names.push_back(s.name);
        }
        EXPECT_EQ(codes, c.codes);
        EXPECT_EQ(names, c.names);
    }
    EXPECT_EQ(pieceCountText(20, 10), "20/10");
    EXPECT_EQ(pieceCountText(0, 10), "0/10");
}

TEST(CardPieceStages, ActivityRowsGroupByHundredsInReplyOrder)
{
    data::Repository repo;
    std::vector<app::ActivityRow> rows(4);
    rows[0].code = 50102;
    rows[1].code = 50101;
    rows[2].code = 50201;
    rows[3].code = 99;
    rows[0].name = "B";
    rows[1].name = "A";
    rows[0].powerCost = 6;
    const auto groups = groupActivityStages(repo, rows);
    ASSERT_EQ(groups.size(), 3u);
    ASSERT_EQ(groups.at("501").size(), 2u);
    EXPECT_EQ(groups.at("501")[0].id, 50102);
    EXPECT_EQ(groups.at("501")[0].dgName, "B");
    EXPECT_EQ(groups.at("501")[0].powerReq, 6);
    EXPECT_EQ(groups.at("501")[0].desc, "0") << "no Mission_activity row";
    EXPECT_EQ(groups.at("501")[1].id, 50101);
    EXPECT_EQ(groups.at("502").size(), 1u);
    EXPECT_EQ(groups.at("0").size(), 1u);
}

struct CardPieceRoad : logintest::LoginLoopbackTest {
    static constexpr std::int64_t kUser = 10001;
    bool idle() const { return app->http().pending() == 0; }
    std::string count() const
    {
        auto layer = cardPieceTable(*app).detailLayer.lock();
        auto label = layer ? std::dynamic_pointer_cast<host::LabelTTF>(layer->getMember("lblCount")) : nullptr;
        return label ? label->getString() : "";
    }
    void press(std::string_view handler)
    {
        ASSERT_TRUE(driver->tapHandler(std::string(handler))) << dump();
        backend->frames(2);
    }
    // A label on the running scene shows the text (a tip while it floats).
    bool shows(const std::string& text) const
    {
        bool found = false;
        host::forEachDescendant(*ui::runningScene(*app), [&](host::Node& n) {
            auto* label = dynamic_cast<host::LabelTTF*>(&n);
            found = found || (label != nullptr && label->getString() == text);
        });
        return found;
    }
    std::vector<host::NodePtr> stageCells() const
    {
        auto layer = cardPieceTable(*app).detailLayer.lock();
        auto view = layer ? std::dynamic_pointer_cast<host::ScrollView>(layer->getMember("svWhere")) : nullptr;
        return view ? view->getContainer()->getChildren() : std::vector<host::NodePtr>{};
    }
};

TEST_F(CardPieceRoad, TwoComposesFromThePopupOverTheCardList)
{
    startAtHome();
    ASSERT_TRUE(waitFor([this] { return idle(); })) << dump();
    server.state().editProgress(kUser, [](nlohmann::json& doc) {
        doc["cardPieces"] = nlohmann::json::array({{{"id", 1}, {"pieceCode", 9003}, {"num", 60}}});
    });
    const auto cardsBefore = app->state<app::Win01bData>().playerHoldCardInfo.size();
    app::openScreen(*app, ui::kBagScene, {.cardListMode = "kCardPieceList"});
    ASSERT_TRUE(waitFor([this] { return sceneRunning("bagScene") && idle(); })) << dump();
    backend->frames(30);
    auto& list = app->state<cards::Gui13Data>();
    ASSERT_EQ(list.allCardPieces.size(), 1u) << dump();
    const auto handler3 = app->state<app::SceneFuc>().get(cards::ComposeCardPiece::code);
    ASSERT_NE(handler3, nullptr);
    const auto handler3Type = handler3->target_type().name();
    // A tap on the piece row loads the pop-up's module; a type 1 piece asks for the progress first.
    app->handlers().get("TTmenuhomepageSelector11_11")(*[] {
        auto item = host::MenuItem::create();
        item->setTag(1);
        return item;
    }());
    ASSERT_TRUE(waitFor([this] { return cardPieceTable(*app).detailLayer.lock() && idle(); })) << dump();
    backend->advance(0.3);
    EXPECT_EQ(bodiesOf("Mission", "getInfo").back(), "c=Mission&m=getInfo&params={}&k=***");
    EXPECT_TRUE(cardPieceState(*app).missionInfo.has_value());
    EXPECT_EQ(count(), "60/30");
    const auto cells = stageCells();
    ASSERT_EQ(cells.size(), 1u) << "every listed stage, whatever the progress";
    EXPECT_EQ(std::dynamic_pointer_cast<host::LabelTTF>(cells[0]->getMember("lblStage"))->getString(), "第二章第一关");
    EXPECT_EQ(cells[0]->getMember("btnStage")->getTag(), 200201);

    // Two composes: both sent with the card's code, the label following each reply.
    for (const char* want : {"30/30", "0/30"}) {
        press(kPieceComposeHandler);
        ASSERT_TRUE(waitFor([this] { return idle(); })) << dump();
        backend->frames(2);
        EXPECT_EQ(count(), want);
    }
    EXPECT_EQ(bodiesOf("Card", "pieceCompose"),
              std::vector<std::string>(2, "c=Card&m=pieceCompose&params={cardCode:4004201}&k=***"));
    EXPECT_EQ(app->state<app::Win01bData>().playerHoldCardInfo.size(), cardsBefore + 2);
    EXPECT_TRUE(list.allCardPieces.empty()) << "the card list rebuilt its piece list";
    // Too few: the tip, nothing sent.
    press(kPieceComposeHandler);
    EXPECT_TRUE(shows(ui::texts(*app).textOrEmpty("gui_cardpiece", 1))) << "the too-few tip";
    EXPECT_EQ(bodiesOf("Card", "pieceCompose").size(), 2u);
    // Closed: it slides out and goes.
    press(kPieceBackHandler);
    backend->advance(0.3);
    const auto closed = cardPieceTable(*app).detailLayer.lock();
    EXPECT_TRUE(!closed || !closed->getParent());

    // An elite piece asks for the elite records; a stage among them leads to the elite map, one
    // outside them gives tip 2 and the pop-up stays.
    const auto essenceAsked = bodiesOf("Mission", "getEssenceInfo").size();
    const data::HeldCardPiece elite{.id = 2, .pieceCode = 9002, .num = 1};
    const auto view = data::getCardPieceData(ui::repository(*app), &elite, ui::viewTrace(*app));
    ASSERT_TRUE(view);
    gui_cardPiece_request(*app, *view);
    ASSERT_TRUE(waitFor([this] { return idle(); })) << dump();
    backend->advance(0.3);
    EXPECT_EQ(bodiesOf("Mission", "getEssenceInfo").size(), essenceAsked + 1);
    auto& records = cardPieceState(*app).missionEssenceInfo;
    ASSERT_TRUE(records.has_value());
    EXPECT_EQ(count(), "1/50");
    ASSERT_EQ(stageCells().size(), 1u);
    auto go = std::dynamic_pointer_cast<host::MenuItem>(stageCells()[0]->getMember("btnStage"));
    ASSERT_TRUE(go);
    const auto given = *records;
    const bool listed = std::any_of(given.begin(), given.end(), [](const auto& r) { return r.code == 300101; });
    ASSERT_TRUE(listed) << "the seeded player has played the elite stage";
    records->clear();
    ASSERT_TRUE(go->activate());
    backend->frames(2);
    EXPECT_TRUE(shows(ui::texts(*app).textOrEmpty("gui_cardpiece", 2))) << "the elite tip";
    EXPECT_TRUE(sceneRunning("bagScene"));
    records = given;
    ASSERT_TRUE(go->activate());
    EXPECT_TRUE(waitFor([this] { return !sceneRunning("bagScene"); })) << "the elite map opens";

    // The card list keeps its handler 3 and its own buttons.
    EXPECT_EQ(app->state<app::SceneFuc>().get(cards::ComposeCardPiece::code)->target_type().name(), handler3Type);
}

// Types 0, 3 and 4 open at once with `missionesc` as one text line and no stage cells; a type
// outside 0 to 4 opens nothing; none of them asks the server.
TEST_F(CardPieceRoad, TextSourcesOpenAtOnceAndOtherTypesDoNothing)
{
    startAtHome();
    ASSERT_TRUE(waitFor([this] { return idle(); })) << dump();
    app->modules().exec(std::string(kCardPieceModule));
    const auto asked = server.logEntries().size();
    struct Case {
        double type;
        bool opens;
    } cases[] = {{0, true}, {3, true}, {4, true}, {5, false}, {-1, false}, {1.5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        cardPieceTable(*app).detailLayer.reset();
        data::FragmentView piece;
        piece.num = 4;
        piece.localData = data::Record({{"missiontype", c.type},
                                        {"missionesc", "活动副本掉落"},
                                        {"missionid", "[1,2]"},
                                        {"num", 10.0},
                                        {"cardCode", 4004001.0}});
        gui_cardPiece_request(*app, piece);
        backend->frames(2);
        auto layer = cardPieceTable(*app).detailLayer.lock();
        ASSERT_EQ(static_cast<bool>(layer), c.opens);
        if (!layer) {
            continue;
        }
        std::shared_ptr<host::LabelTTF> text;
        for (const auto& child : layer->getChildren()) {
            if (child->getName() == kPieceWhereText) {
                text = std::dynamic_pointer_cast<host::LabelTTF>(child);
            }
        }
        ASSERT_TRUE(text);
        EXPECT_DOUBLE_EQ(text->getScale(), 0.5);
        EXPECT_EQ(text->getString(), "活动副本掉落");
        EXPECT_TRUE(stageCells().empty());
        EXPECT_EQ(count(), "4/10");
        layer->removeFromParent();
    }
    EXPECT_EQ(server.logEntries().size(), asked);
}

} // namespace
} // namespace legacy
