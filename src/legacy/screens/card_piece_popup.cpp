/*
 * Shows where a held piece kind is won and lets the player compose its card or jump to a listed
 * stage. A request stores the piece in `CardPieceState`, then either opens the pop-up at once or
 * sends a progress query whose reply handler opens it from that stored piece. Opening copies the
 * piece into `GuiCardPieceTable`, next to a weak pointer to the layer, and composing, recounting
 * and closing work from that table. Stage taps go by the stored request instead. The module
 * function must run first, since it creates these states and registers the handlers.
 */
#include "legacy/screens/card_piece_popup.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

#include "app/application.h"
#include "app/entry_points.h"
#include "app/http_request.h"
#include "app/layout_binding.h"
#include "app/scene_fuc.h"
#include "data/card_images.h"
#include "data/mission_sources.h"
#include "host/engine/actions_composite.h"
#include "host/engine/actions_instant.h"
#include "host/engine/actions_interval.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/scroll_view.h"
#include "host/engine/sprite.h"
#include "legacy/net/packets.h"
#include "legacy/screens/old_growth.h"
#include "screens/campaign/item_source_entries.h"
#include "screens/cards/cards_entries.h"
#include "ui/card_badges.h"
#include "ui/equipment_images.h"
#include "ui/icons.h"
#include "ui/links.h"
#include "ui/ui_services.h"

namespace legacy {

namespace {

constexpr int kPopupPriority = -128;
// Used for both the start offset and the two slides, so opening from x = -300 ends at 0 and
// closing ends at -300 again.
constexpr double kSlide = 300;
constexpr double kSlideSeconds = 0.2;
constexpr long long kPieceItemType = 10;
constexpr const char* kWhereFont = "HelveticaNeue";
constexpr double kWhereFontSize = 28;
constexpr double kWhereScale = 0.5;
constexpr int kLinkCampaign = 7;
constexpr int kLinkElite = 8;
constexpr int kLinkActivity = 15;
constexpr const char* kWorldMapModule = "gui03";

// One handler set serves both layouts: the details layer and each stage cell are bound to it when
// they are built.
struct CardPieceModuleState {
    OwnHandlers own;
};

// Entry 1 is the tip for too few pieces, 2 the tip for a stage missing from the essence records,
// and 3 the caption.
std::string pieceText(app::App& app, std::size_t n)
{
    return ui::texts(app).textOrEmpty("gui_cardpiece", n);
}

// The row's `missiontype` read as a number; nothing for a value outside 0 to 4.
std::optional<int> missionType(const data::FragmentView& piece)
{
    // A row without the field reads as -1 and so falls under the same refusal as 5 or 1.5.
    const double type = piece.localData.numberOr("missiontype", -1);
    if (type < 0 || type > 4 || type != std::floor(type)) {
        return std::nullopt;
    }
    return static_cast<int>(type);
}

long long neededPieces(const data::FragmentView& piece)
{
    // A row without `num` needs 0 pieces, so the count check in `compose` lets it through.
    return static_cast<long long>(piece.localData.numberOr("num", 0));
}

void setLabel(app::App& app, const host::Node& root, std::string_view member, const std::string& text)
{
    // A layout without this member is tolerated; the text is then dropped.
    if (auto label = app::layoutMember<host::LabelTTF>(app, root, member)) {
        label->setString(text);
    }
}

void fillStages(app::App& app, host::ScrollView& view, const data::FragmentView& piece)
{
    const auto stages = pieceStages(piece.localData);
    // The container is sized before the cells are placed because y grows upwards and the first
    // stage belongs on top. Three stages give a height of 141, with cells at y = 94, 47 and 0.
    const double height = kPieceStageCellHeight * static_cast<double>(stages.size());
    view.setContainerSize({kPieceStageListWidth, height});
    for (std::size_t i = 0; i < stages.size(); ++i) {
        auto built = ui::readLayout(app, std::string(kPieceStageCellLayout));
        if (!built) {
            break;
        }
        auto cell = built->root;
        app.state<CardPieceModuleState>().own.bind(*cell);
        cell->setTag(static_cast<int>(i) + 1);
        cell->setPosition(0, height - kPieceStageCellHeight * static_cast<double>(i + 1));
        setLabel(app, *cell, kPieceStageName, stages[i].name);
        if (auto button = app::layoutMember<host::Node>(app, *cell, kPieceStageButton)) {
            // A stage code beyond a tag's range leads nowhere.
            const bool fits =
                stages[i].code >= std::numeric_limits<int>::min() && stages[i].code <= std::numeric_limits<int>::max();
            // The tap handler receives just the sender node, so the tag has to carry the stage
            // code: the button for stage 1203 gets tag 1203, which `goToStage` receives through
            // `getTag`.
            button->setTag(fits ? static_cast<int>(stages[i].code) : 0);
        }
        view.getContainer()->addChild(cell);
    }
}

// Sends the request without touching the held count; the pieces are taken off in `afterCompose`,
// once the composition is reported.
void compose(app::App& app)
{
    auto& table = cardPieceTable(app);
    if (!table.cardPieceData) {
        return;
    }
    const auto& piece = *table.cardPieceData;
    if (piece.num < neededPieces(piece)) {
        ui::tip(app, pieceText(app, 1));
        return;
    }
    // The card code goes out as a whole number through the request builder, or not at all.
    const double code = piece.localData.numberOr("cardCode", -1);
    // The row's number is a double, which holds every whole number exactly only up to 2^53, about
    // 9.007e15. The bound stays just below that, so the cast to `long long` cannot change the
    // code.
    if (code <= 0 || code != std::floor(code) || code > 9e15) {
        app.debug().echo("gui_cardPiece: the piece row has no card code; nothing sent");
        return;
    }
    app::send(app, ComposePieceByCard{static_cast<long long>(code)});
}

void afterCompose(app::App& app)
{
    auto& table = cardPieceTable(app);
    if (!table.cardPieceData) {
        return;
    }
    // A reference, so the new count stays in the table and the next `compose` checks against it.
    // With 12 held and 10 needed the label becomes "2/10", and another attempt gets the tip. The
    // count is updated even if the layer is gone; the request's own copy in `CardPieceState` keeps
    // the old number.
    auto& piece = *table.cardPieceData;
    piece.num -= neededPieces(piece);
    if (auto layer = table.detailLayer.lock()) {
        setLabel(app, *layer, kPieceCount, pieceCountText(piece.num, neededPieces(piece)));
    }
}

void closePopup(app::App& app)
{
    auto layer = cardPieceTable(app).detailLayer.lock();
    if (!layer) {
        return;
    }
    // The layer runs the action that carries this callback, so a strong pointer here would make
    // the layer keep itself alive while the action exists.
    host::WeakNodePtr held = layer;
    layer->runAction(
        host::Sequence::create(host::MoveBy::create(kSlideSeconds, {-kSlide, 0}), host::CallFunc::create([held] {
                                   if (auto node = held.lock()) {
                                       node->removeFromParent(true);
                                   }
                               })));
}

void goToStage(app::App& app, long long code)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    const auto& state = cardPieceState(app);
    // The type comes from the last requested piece and decides what the tapped code means. With no
    // stored piece or an invalid type, -1 leads to the default branch.
    const auto type = state.entry ? missionType(*state.entry) : std::nullopt;
    switch (type.value_or(-1)) {
    case 1:
        ui::linkToPage(app, kLinkCampaign, code);
        return;
    case 2: {
        if (!state.missionEssenceInfo) {
            return;
        }
        // An elite stage opens only if the reply to the essence query lists its code. Without any
        // reply the tap does nothing beyond the sound.
        for (const auto& record : *state.missionEssenceInfo) {
            if (record.code == code) {
                ui::linkToPage(app, kLinkElite, code);
                return;
            }
        }
        ui::tip(app, pieceText(app, 2));
        return;
    }
    case 3:
        ui::linkToPage(app, kLinkActivity);
        return;
    default:
        app.debug().echo("gui_cardPiece: this piece leads to no stage");
        return;
    }
}

void buildForEntry(app::App& app)
{
    // Replies carry no piece, so the pop-up is built for the piece requested last, even if another
    // one was asked for before the reply came.
    if (const auto& entry = cardPieceState(app).entry) {
        gui_cardPiece_init(app, *entry);
    }
}

} // namespace

std::vector<PieceStage> pieceStages(const data::Record& row)
{
    std::vector<PieceStage> out;
    const auto codes = data::sourceIds(row.textOr("missionid", ""));
    if (!codes) {
        return out;
    }
    const auto names =
        data::sourceTexts(row.has("missionesc") ? std::optional(row.textOr("missionesc", "")) : std::nullopt);
    for (std::size_t i = 0; i < codes->size(); ++i) {
        // The code list sets the length: codes 101 and 102 with the single name "A" give {101,
        // "A"} and {102, ""}, and surplus names are ignored.
        out.push_back({(*codes)[i], i < names.size() ? names[i] : std::string()});
    }
    return out;
}

std::string pieceCountText(long long held, long long needed)
{
    return std::to_string(held) + "/" + std::to_string(needed);
}

PieceActivityGroups groupActivityStages(const data::Repository& repository, const std::vector<app::ActivityRow>& rows)
{
    PieceActivityGroups out;
    for (auto& entry : app::parseActivityList(repository, rows)) {
        // floor(code / 100), also for a negative code.
        const long long key = entry.id >= 0 ? entry.id / 100 : -((-entry.id + 99) / 100);
        // The id is read before the entry is moved from. Keys are text, so the map's order is
        // alphabetical: "10" comes before "9".
        out[std::to_string(key)].push_back(std::move(entry));
    }
    return out;
}

GuiCardPieceTable& cardPieceTable(app::App& app)
{
    return app.state<GuiCardPieceTable>();
}

CardPieceState& cardPieceState(app::App& app)
{
    return app.state<CardPieceState>();
}

void gui_cardPiece_request(app::App& app, const data::FragmentView& piece)
{
    // Stored before anything is sent, because the reply handlers and `goToStage` read the piece
    // from here.
    cardPieceState(app).entry = piece;
    app.modules().exec(kWorldMapModule);
    // Types 1 and 2 show nothing until their reply arrives; 0, 3 and 4 need no progress data and
    // open directly.
    switch (missionType(piece).value_or(-1)) {
    case 1:
        app::send(app, GetPieceMissionInfo{});
        return;
    case 2:
        app::send(app, GetPieceEssenceInfo{});
        return;
    case 0:
    case 3:
    case 4:
        gui_cardPiece_init(app, piece);
        return;
    default:
        app.debug().echo("gui_cardPiece_request: the piece's missiontype is outside 0 to 4");
        return;
    }
}

void gui_cardPiece_init(app::App& app, const data::FragmentView& piece)
{
    auto* scene = ui::runningScene(app);
    if (scene == nullptr) {
        return;
    }
    auto built = ui::readLayout(app, std::string(kPieceDetailsLayout));
    if (!built) {
        return;
    }
    auto layer = built->root;
    app.state<CardPieceModuleState>().own.bind(*layer);
    setLabel(app, *layer, kPieceCaption, pieceText(app, 3));
    if (auto* touch = dynamic_cast<host::Layer*>(layer.get())) {
        touch->enableTouch(kPopupPriority, true, [](host::Layer::TouchEvent, const host::Touch&) { return true; });
    }
    layer->setPosition(-kSlide, 0);
    scene->addChild(layer);
    layer->runAction(host::MoveBy::create(kSlideSeconds, {kSlide, 0}));
    auto& table = cardPieceTable(app);
    // The scene owns the layer and the table merely watches it, so `closePopup` and `afterCompose`
    // must lock it first. The piece is copied, which lets the buttons work after the caller's
    // record is gone.
    table.detailLayer = layer;
    table.cardPieceData = piece;
    setLabel(app, *layer, kPieceDesc, piece.localData.textOr("desc", ""));
    auto& textures = ui::engine(app).textures;
    const auto trace = ui::viewTrace(app);
    if (auto frame = app::layoutMember<host::Sprite>(app, *layer, kPieceFrame)) {
        if (auto bar = data::getBarSpriteFrame(textures, piece.NowQuality, trace)) {
            frame->setTexture(bar);
        }
        ui::setHeadAttackNatureByBar(textures, *frame, piece.AttackAttribute, true, trace);
        ui::setItemTypeFlagByBar(textures, *frame, kPieceItemType, 0);
        // The layout's own icon is hidden because the card's picture is handed to `makeIcon` on
        // the frame instead.
        if (auto icon = app::layoutMember<host::Node>(app, *layer, kPieceIcon)) {
            icon->setVisible(false);
        }
        ui::makeIcon(*frame, data::getCardSpriteFrame(textures, piece.localData.textOr("icon", ""), "icon", trace));
    }
    setLabel(app, *layer, kPieceCount, pieceCountText(piece.num, neededPieces(piece)));
    auto view = app::layoutMember<host::ScrollView>(app, *layer, kPieceWhere);
    if (!view) {
        return;
    }
    view->setDirection(host::ScrollDirection::Vertical);
    view->setTouchPriority(kPopupPriority);
    // Zero height is the starting point for pieces without a stage list; `fillStages` replaces it
    // for types 1 and 2.
    view->setContainerSize({kPieceStageListWidth, 0});
    const auto type = missionType(piece);
    if (type == 1 || type == 2) {
        fillStages(app, *view, piece);
    } else if (type) {
        // Types 0, 3 and 4 show `missionesc` as one plain text, while an invalid type shows
        // neither list nor text. The font is created at 28 and scaled by 0.5, so it appears at
        // size 14.
        auto label = host::LabelTTF::create(piece.localData.textOr("missionesc", ""), kWhereFont, kWhereFontSize);
        label->setName(std::string(kPieceWhereText));
        label->setScale(kWhereScale);
        const auto at = view->getPosition();
        const auto size = view->getViewSize();
        label->setPosition(at.x + size.width / 2, at.y + size.height / 2);
        // The label is a child of the layer, not of the scroll view, so it does not scroll. Its
        // place is the view's position plus half its size, which holds as long as that position is
        // in the layer's coordinates.
        layer->addChild(label);
    }
    // Must follow `fillStages`, which sets the final container height. It aligns the container's
    // top with the view's: for a view 100 high and a container of 141 the offset is -41, so the
    // first stage shows first.
    view->setContentOffset({0, view->getViewSize().height - view->getContainer()->getContentSize().height});
}

void guiCardPieceModule(app::App& app)
{
    app.makeState<GuiCardPieceTable>();
    app.makeState<CardPieceState>();
    auto& m = app.makeState<CardPieceModuleState>();
    // The handlers below outlive this call, so they capture the app's address; the local reference
    // to the module state is not captured.
    app::App* a = &app;
    auto& fuc = app.state<app::SceneFuc>();
    fuc.ensureSlot(kPieceSlot);
    fuc.on<GetPieceMissionInfo>([a](const app::MapInfo& reply) {
        cardPieceState(*a).missionInfo = reply.missionInfo;
        app::takeTopGateOfStore(*a);
        buildForEntry(*a);
    });
    fuc.on<GetPieceEssenceInfo>([a](const app::EssenceInfo& reply) {
        cardPieceState(*a).missionEssenceInfo = reply.missionEssenceInfo;
        buildForEntry(*a);
    });
    fuc.on<GetPieceActivityInfo>([a](const PieceActivityInfo& reply) {
        auto& state = cardPieceState(*a);
        state.missionActivityInfo = reply.missionActivityInfo;
        // Both forms are kept, the flat rows and the groups, and each reply replaces the previous
        // ones completely.
        state.gkAListProp = groupActivityStages(ui::repository(*a), reply.missionActivityInfo);
        buildForEntry(*a);
    });
    m.own.set(std::string(kPieceBackHandler), [a](host::Node&) { closePopup(*a); });
    m.own.set(std::string(kPieceComposeHandler), [a](host::Node&) { compose(*a); });
    m.own.set(std::string(kPieceStageHandler), [a](host::Node& sender) { goToStage(*a, sender.getTag()); });
    m.own.defineMissing(app);
    app.entries().define<cards::CardPieceRequest>(
        [a](const data::FragmentView& piece) { gui_cardPiece_request(*a, piece); });
    app.entries().define<cards::PieceComposed>([a] { afterCompose(*a); });
}

} // namespace legacy
