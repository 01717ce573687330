/*
 * Pairs a main card with one of the held cards that fit its bond. `gui19Module` sets up state,
 * handlers and the answer hook; `gui19_init` fills the built scene and the candidates,
 * `openFateCandidates` lists them, a tap runs `sendFateRequest`, and `onOldFateReply` shows the
 * gains, marks a slot and merges the answer into the store. `Gui19Data` outlasts a visit, while
 * `Gui19Table` holds the nodes weakly and is reset at each opening. The row, panel and level-up
 * helpers work on what they are passed, so the soul screen can use them too.
 */
#include "legacy/screens/old_fate.h"

#include <algorithm>

#include "app/application.h"
#include "app/entry_points.h"
#include "app/request.h"
#include "app/scene_table.h"
#include "data/card_images.h"
#include "data/card_lists.h"
#include "data/value.h"
#include "host/engine/actions_interval.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/menu.h"
#include "host/engine/sprite.h"
#include "host/engine/table_view.h"
#include "legacy/net/card_callbacks.h"
#include "legacy/net/packets.h"
#include "legacy/screens/card_picker.h"
#include "legacy/screens/old_level_up.h"
#include "ui/formats.h"
#include "ui/link_entries.h"
#include "ui/ui_services.h"

namespace legacy {

namespace {

constexpr double kCellScale = 0.9;
constexpr host::Vec2 kCellOffset{-5, -27};
constexpr std::size_t kCellsPerLine = 5;
constexpr std::size_t kFatePerRow = 5;
constexpr host::Size kFateRowSize{5 * kOldCellPitch, kOldCellPitch};
// 310 wide and 155 high: five cells across and two and a half rows down, so a cut-off third row
// hints that the list scrolls.
constexpr host::Size kFateListSize{5 * kOldCellPitch, 2.5 * kOldCellPitch};
constexpr double kListSlide = 100;
constexpr double kListSlideSeconds = 0.5;
constexpr double kPanelShift = 230;
constexpr int kCoverPriority = -128;

// A type of its own although it adds nothing: app state is looked up by type, and the soul screen
// holds the same kind of parts.
struct Gui19ModuleState : OldCardScreenParts {};

// Null before the first opening and once the layer is gone. The raw pointer keeps nothing alive,
// so use it at once and don't store it.
host::Node* rootOf(app::App& app)
{
    return gui19Table(app).root.lock().get();
}

// Looks the name up under the current root, so `Gui19Table::root` must be set first. Callers test
// the result for null.
template <class T>
std::shared_ptr<T> w(app::App& app, std::string_view name)
{
    host::Node* root = rootOf(app);
    return root != nullptr ? memberOf<T>(*root, name) : nullptr;
}

void showAttribute(app::App& app, const std::shared_ptr<host::Sprite>& sprite, double attribute)
{
    if (!sprite) {
        return;
    }
    // Without a texture for the attribute the sprite keeps the picture it had.
    if (auto texture = data::getAttackAttributeSpriteFrame(ui::engine(app).textures, attribute)) {
        sprite->setTexture(texture);
    }
}

// Reads the store afresh on each call, so a card that has left the player's hand since a list was
// built gives no value.
std::optional<data::CardView> heldView(app::App& app, long long uid)
{
    return data::getCommonCardDataWithUId(ui::repository(app), uid, ui::store(app).playerHoldCardInfo,
                                          ui::viewTrace(app));
}

// Slot n (1 to 5): its frame and its attribute picture, shown together.
void showSlot(app::App& app, int n, std::optional<double> attribute)
{
    // The visibility set here doubles as the record of which slots are taken: `markNextSlot` looks
    // for the first hidden attribute picture. Hiding one for another reason would free its slot.
    const auto k = std::to_string(n);
    auto frame = w<host::Node>(app, "imgFateFrame" + k);
    auto attr = w<host::Sprite>(app, "imgFateAttr" + k);
    if (frame) {
        frame->setVisible(attribute.has_value());
    }
    if (attr) {
        attr->setVisible(attribute.has_value());
        if (attribute) {
            showAttribute(app, attr, *attribute);
        }
    }
}

void fillSlots(app::App& app, long long masterId)
{
    for (int n = 1; n <= kFateSlots; ++n) {
        showSlot(app, n, std::nullopt);
    }
    int next = 1;
    // Slots fill in the order of the pairs, and pairs beyond the fifth are passed over. With three
    // pairs for this card, slots 1 to 3 show and `markNextSlot` would take slot 4 next.
    for (const auto& pair : app.state<HeldFatePairs>().playerHoldCardFateInfo) {
        if (pair.masterId != masterId || next > kFateSlots) {
            continue;
        }
        // A partner no longer held still takes its slot, with attribute 0, so the number of filled
        // slots matches the number of pairs.
        const auto partner = heldView(app, pair.viceId);
        showSlot(app, next++, partner ? partner->AttackAttribute : 0.0);
    }
}

// The next slot whose attribute picture is hidden takes the partner; none when all five show.
void markNextSlot(app::App& app, double attribute)
{
    for (int n = 1; n <= kFateSlots; ++n) {
        auto attr = w<host::Node>(app, "imgFateAttr" + std::to_string(n));
        if (attr && !attr->isVisible()) {
            showSlot(app, n, attribute);
            return;
        }
    }
}

// The panel owns the list and the table only points at it weakly, so taking it from its parent is
// what lets it go.
void removeList(app::App& app)
{
    auto& t = gui19Table(app);
    if (auto list = t.list.lock()) {
        list->removeFromParent();
    }
    t.list.reset();
}

void defineHandlers(app::App& app, OwnHandlers& own)
{
    app::App* a = &app;
    own.set(std::string(kOldFateListHandler), [a](host::Node& sender) {
        // The tag is kept as text, since `pressedTag` is a string.
        gui19Data(*a).pressedTag = std::to_string(sender.getTag());
        openFateCandidates(*a);
    });
    defineLevelUpHandlers(
        app, own,
        {.screen = std::string(kOldFateModule),
         .exit = [a] { gui19Exit(*a); },
         .mainUid = [a] { return gui19Data(*a).targetCard ? gui19Data(*a).targetCard->UID : 0; },
         .levelUp = [a] { carriedLevelUpButton(*a, rootOf(*a), gui19Data(*a).targetCard.has_value()); },
         .closePanel = [] {}});
}

} // namespace

// --- shared with the soul screen ------------------------------------------------------------------

std::size_t oldCardRowCount(std::size_t n, std::size_t perRow)
{
    // The test for 0 comes first because `n - 1` on an unsigned 0 would wrap to a huge number. At
    // five a row, 10 cards give 9 / 5 + 1 = 2 rows and 11 give 10 / 5 + 1 = 3.
    return n == 0 || perRow == 0 ? 0 : (n - 1) / perRow + 1;
}

std::shared_ptr<host::Node> oldCardRow(app::App& app, const std::vector<data::CardView>& cards, std::size_t row,
                                       std::size_t perRow, host::Size rowSize,
                                       const std::function<void(std::size_t place)>& tap)
{
    auto cell = host::Node::create();
    cell->setContentSize(rowSize);
    // Rows count from 1, so row 0 gets an empty cell; going on would make `row - 1` wrap.
    if (row == 0) {
        return cell;
    }
    // Places run through the whole list, not the row. With 12 cards at five a row, row 2 covers
    // places 6 to 10 and row 3 stops at 12. A row past the end has `first` above `last` and stays
    // empty.
    const std::size_t first = (row - 1) * perRow + 1;
    const std::size_t last = std::min(row * perRow, cards.size());
    // Rounded up: five a row make one line, six to ten make two.
    const std::size_t lines = (perRow + kCellsPerLine - 1) / kCellsPerLine;
    for (std::size_t place = first; place <= last; ++place) {
        auto built = ui::readLayout(app, std::string(kPickerCellLayout));
        if (!built) {
            break;
        }
        auto node = built->root;
        const std::size_t k = place - first;
        const auto column = static_cast<double>(k % kCellsPerLine);
        const auto line = static_cast<double>(lines - 1 - k / kCellsPerLine);
        node->setAnchorPoint({0, 0});
        node->setPosition({column * kOldCellPitch + kCellOffset.x, line * kOldCellPitch + kCellOffset.y});
        node->setScale(kCellScale);
        cell->addChild(node);
        const auto& card = cards[place - 1];
        showAttribute(app, memberOf<host::Sprite>(*node, "attributeIcon"), card.AttackAttribute);
        showMember(*node, "attributeIcon", true);
        setMemberText(*node, "levelLabel", "Lv " + std::to_string(card.Level));
        for (const char* hidden : {"lineupMark", "newMark", "maxMark"}) {
            showMember(*node, hidden, false);
        }
        showMember(*node, "selectMark", card.IsSelected);
        showMember(*node, "cardMenu", true);
        if (auto button = memberOf<host::MenuItem>(*node, "cardButton")) {
            // The tag is the only link from a button back to its card; the tap handler and
            // `oldCardCell` both read it.
            button->setTag(static_cast<int>(place));
            // `tap` is captured by copy, because the button outlives this call and the caller's
            // function may not.
            button->setCallback([tap](host::MenuItem& item) {
                if (tap) {
                    tap(static_cast<std::size_t>(std::max(item.getTag(), 0)));
                }
            });
        }
    }
    return cell;
}

// The three figures come in apart from the card, so a caller can show values other than the card's
// own beside its type and attribute.
void showOldCardFigures(app::App& app, const host::Node& root, double hp, double attack, double speed,
                        const data::CardView& card)
{
    setMemberText(root, "lblHp", data::formatNumber(hp));
    setMemberText(root, "lblAtk", data::formatNumber(attack));
    setMemberText(root, "lblSpeed", ui::twoDecimals(speed));
    if (auto type = memberOf<host::Sprite>(root, "imgAttackType")) {
        if (auto texture = data::getAttackTypeSpriteFrame(ui::engine(app).textures, card.AttackType)) {
            type->setTexture(texture);
        }
    }
    showAttribute(app, memberOf<host::Sprite>(root, "imgAttackAttribute"), card.AttackAttribute);
}

void refreshOldPlayerPanel(app::App& app, const host::Node& root)
{
    if (auto player = memberOf<host::Node>(root, "playerPanel")) {
        if (const auto* refresh = app.entries().find<ui::links::RefreshPlayerInfo>()) {
            (*refresh)(*player);
        }
    }
}

host::Node* oldCardCell(host::TableView& list, std::size_t row, std::size_t place)
{
    // Rows count from 1 here and from 0 in the table. `place` is the place in the whole list: at
    // five a row, place 7 is found in row 2, not as a second cell of row 1.
    auto cell = row > 0 ? list.cellAtIndex(row - 1) : nullptr;
    if (!cell) {
        return nullptr;
    }
    for (const auto& node : cell->getChildren()) {
        auto button = node->getMember(std::string("cardButton"));
        if (button && button->getTag() == static_cast<int>(place)) {
            return node.get();
        }
    }
    return nullptr;
}

void holdOldCardParts(app::App& app, OldCardScreenParts& parts, std::function<std::shared_ptr<host::Node>()> root,
                      CarriedLevelUpState& state)
{
    // `parts.own` must be filled before this call, as its handlers are defined here.
    parts.own.defineMissing(app);
    app::App* a = &app;
    CarriedLevelUpState* held = &state;
    parts.hook = std::make_unique<OpenScreenHook<LevelupCardCallback>>(
        [a, root] { return shownOnRunningScene(*a, root()); },
        [a, root, held](long long uid) { carriedLevelUpAnswer(*a, *held, root().get(), uid); });
    parts.hook->install(app);
}

std::shared_ptr<host::Node> openOldCardRoot(app::App& app, std::string_view key, std::string_view screen,
                                            const OldCardScreenParts& parts, std::function<void()> exit)
{
    // The scene has to be built already; nothing is touched when it isn't, and callers stop on the
    // null.
    auto scene = app.state<app::SceneTable>().scene(std::string(key));
    host::NodePtr root = scene ? app::rootLayerOf(*scene) : nullptr;
    if (!root) {
        traceStop(app, std::string(screen) + ": " + std::string(key) + " is not built; stopped");
        return nullptr;
    }
    root->setOnExitCallback([exit = std::move(exit)](host::Node&) { exit(); });
    parts.own.bind(*root);
    if (parts.hook) {
        parts.hook->install(app);
    }
    refreshOldPlayerPanel(app, *root);
    for (const char* gain : {"lblAddedHp", "lblAddedAtk", "lblAddedSpeed"}) {
        setMemberText(*root, gain, "");
    }
    return root;
}

void parkMaterialPanel(const host::Node& root)
{
    if (auto p = memberOf<host::Node>(root, "pnlMaterial")) {
        // The shift starts from where the panel stands, so run it once per built layout: a second
        // run on the same panel would put it 460 to the right.
        p->setPosition(p->getPosition() + host::Vec2{kPanelShift, 0});
        p->setVisible(true);
    }
}

void carriedLevelUpButton(app::App& app, host::Node* scene, bool hasMainCard)
{
    ui::freshGuider(app, "", "-1", app.director().runningScene().get());
    colouredTip(app, scene, "cy", hasMainCard ? "请选择材料卡牌" : "请先选择主卡牌");
}

void carriedLevelUpAnswer(app::App& app, CarriedLevelUpState& state, host::Node* scene, long long uid)
{
    // Stored before the scene is looked at, so an answer is counted even when `scene` is null and
    // no cover can be laid.
    state.answeredUid = uid;
    ++state.answers;
    // The cover of the run goes with the run: no slot is filled and this layout has no exp bar,
    // so the run ends at once (our choice; the level passings have nothing to show).
    std::shared_ptr<host::Layer> cover;
    if (scene != nullptr) {
        cover = host::Layer::create();
        cover->enableTouch(kCoverPriority, true, [](host::Layer::TouchEvent, const host::Touch&) { return true; });
        scene->addChild(cover);
    }
    state.running = true;
    app.debug().echo("levelupCardCallback: card " + std::to_string(uid) + " answered; the run ends at once");
    if (cover) {
        cover->removeFromParent();
    }
    state.running = false;
}

// --- the fate screen ------------------------------------------------------------------------------

app::GameCall OldFateRequest::call() const
{
    // Both ids are UIDs of held cards, as `sendFateRequest` fills them, not the `Id` that
    // `cardFamily` reads.
    return app::GameCall::of("Card", "fate",
                             app::Params().number("masterCardId", masterCardId).number("viceCardId", viceCardId));
}

// A gain of 0 stays without a value rather than becoming "+0", and `onOldFateReply` then leaves
// that label as it was.
BondGains bondGains(double baseHp, double baseAttack, double baseSpeed)
{
    BondGains out;
    if (baseHp != 0) {
        out.hp = "+" + data::formatNumber(baseHp);
    }
    if (baseAttack != 0) {
        out.attack = "+" + data::formatNumber(baseAttack);
    }
    if (baseSpeed != 0) {
        out.speed = "+" + ui::twoDecimals(baseSpeed);
    }
    return out;
}

std::optional<std::string> bondText(const data::Repository& repository, long long fateCode)
{
    const data::Record* row = repository.find("Union", static_cast<double>(fateCode));
    const auto family = row != nullptr ? data::unionNeededFamily(*row) : std::nullopt;
    if (!family) {
        return std::nullopt;
    }
    const auto familyCode = data::numberOf(*family);
    const data::Record* card =
        familyCode ? repository.find("Card", static_cast<double>(static_cast<long long>(*familyCode) * 100 + 1))
                   : nullptr;
    if (card == nullptr) {
        return std::nullopt;
    }
    return "和" + card->textOr("name", "") + "组队增加属性";
}

// Outlasts the scene, which is how an opening with UID 0 finds the main card of the last visit.
Gui19Data& gui19Data(app::App& app)
{
    return app.state<Gui19Data>();
}

Gui19Table& gui19Table(app::App& app)
{
    return app.state<Gui19Table>();
}

void openFateCandidates(app::App& app)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    auto& d = gui19Data(app);
    if (auto bond = w<host::Node>(app, "lblBond")) {
        bond->setVisible(false);
    }
    auto panel = w<host::Node>(app, "pnlCards");
    if (!panel) {
        return;
    }
    app::App* a = &app;
    host::TableView::DataSource source;
    // The source reads `currAllCards` whenever the table asks, so changing that vector and calling
    // `reloadData` is enough to redraw the list.
    source.numberOfCells = [a](host::TableView&) {
        return oldCardRowCount(gui19Data(*a).currAllCards.size(), kFatePerRow);
    };
    source.cellAtIndex = [a](host::TableView&, std::size_t index) {
        // The table counts rows from 0 and `oldCardRow` from 1.
        return oldCardRow(*a, gui19Data(*a).currAllCards, index + 1, kFatePerRow, kFateRowSize,
                          [a](std::size_t place) { sendFateRequest(*a, place); });
    };
    auto list = ui::createListView(app, kFateListSize, host::ScrollDirection::Vertical, source, kFateRowSize);
    if (panel->isVisible()) {
        return; // the list shown stays
    }
    // Must come before `reloadData`, which draws from `currAllCards`.
    d.currAllCards = d.allCards;
    panel->setVisible(true);
    // The old list goes before the new one is added, or both would lie in the panel.
    removeList(app);
    panel->addChild(list);
    list->reloadData();
    if (const auto& content = list->getContainer()) {
        // Starts the content 100 to the left and moves it 100 back to the right over half a
        // second, so it ends where the table had put it.
        content->setPositionX(content->getPositionX() - kListSlide);
        content->runAction(host::MoveBy::create(kListSlideSeconds, {kListSlide, 0}));
    }
    gui19Table(app).list = list;
}

void sendFateRequest(app::App& app, std::size_t place)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    auto& d = gui19Data(app);
    // Places count from 1, so 0 and anything past the end are refused, as is a tap without a main
    // card.
    if (place < 1 || place > d.currAllCards.size() || !d.targetCard) {
        return;
    }
    // The list is a snapshot from the opening, so the card is looked up again in the store before
    // it is offered as partner.
    auto partner = heldView(app, d.currAllCards[place - 1].UID);
    if (!partner) {
        traceStop(app, "gui19: candidate " + std::to_string(place) + " is held no more; nothing sent");
        return;
    }
    // Set before the send, because `onOldFateReply` takes the partner from here.
    d.selectedTargetCard = *partner;
    app::send(app, OldFateRequest{.masterCardId = d.targetCard->UID, .viceCardId = partner->UID});
}

void onOldFateReply(app::App& app, const OldFateRequest::Reply& reply)
{
    auto& d = gui19Data(app);
    app.state<HeldFatePairs>().playerHoldCardFateInfo.clear();
    const auto& partner = d.selectedTargetCard;
    if (rootOf(app) != nullptr && d.targetCard) {
        const data::Record* row = ui::repository(app).find("Union", static_cast<double>(d.targetCard->FateACode));
        const auto family = row != nullptr ? data::unionNeededFamily(*row) : std::nullopt;
        // Gains show only when the partner's family is the one the bond needs; the slot below is
        // marked either way. `family` having a value also means `row` isn't null.
        if (family && data::cardFamily(partner.Id) == *family) {
            const BondGains gains =
                bondGains(row->numberOr("baseHp", 0), row->numberOr("baseAttack", 0), row->numberOr("baseSpeed", 0));
            const host::Node& root = *rootOf(app);
            const std::pair<const char*, const std::optional<std::string>*> labels[] = {
                {"lblAddedHp", &gains.hp}, {"lblAddedAtk", &gains.attack}, {"lblAddedSpeed", &gains.speed}};
            for (const auto& [member, text] : labels) {
                if (*text) {
                    setMemberText(root, member, **text);
                }
            }
        }
        markNextSlot(app, partner.AttackAttribute);
    }
    // Both vectors are emptied before the reload, so the table draws no rows. `openFateCandidates`
    // copies `allCards`, so the list stays empty until `gui19_init` fills it again.
    d.allCards.clear();
    d.currAllCards.clear();
    if (auto list = gui19Table(app).list.lock()) {
        list->reloadData();
    }
    if (auto panel = w<host::Node>(app, "pnlCards")) {
        panel->setVisible(false);
    }
    d.selectedCardUIDs.clear();
    reply.mergeInto(ui::store(app), app.state<data::EquipsDataInDb>());
}

void gui19Exit(app::App& app)
{
    gui19Data(app).levelUp.running = false;
}

void gui19_init(app::App& app, long long uid)
{
    app::App* a = &app;
    auto root =
        openOldCardRoot(app, kOldFateScene, "gui19_init", app.state<Gui19ModuleState>(), [a] { gui19Exit(*a); });
    if (!root) {
        return;
    }
    auto& t = gui19Table(app);
    // Drops the nodes of the last visit. The new root must be set straight after, since the
    // lookups below go through it.
    t = {};
    t.root = root;
    auto& d = gui19Data(app);
    // With UID 0 the card stays as it was last read, not refreshed from the store. A UID that
    // isn't held leaves no main card, and the opening stops at the bond below.
    if (uid != 0) {
        d.targetCard = heldView(app, uid);
        d.predictCard = d.targetCard;
    }
    if (auto panel = w<host::Node>(app, "pnlCards")) {
        panel->setVisible(false);
    }
    t.cardPanel = w<host::Node>(app, "pnlCards");
    for (int n = 1; n <= kFateSlots; ++n) {
        showSlot(app, n, std::nullopt);
    }
    // A bond text exists only with a main card, so past the check below `targetCard` can be read
    // without another test.
    const auto bond = d.targetCard ? bondText(ui::repository(app), d.targetCard->FateACode) : std::nullopt;
    if (!bond) {
        traceStop(app, "gui19_init: no Union row for the main card's fate; stopped at the bond description");
        return;
    }
    setMemberText(*root, "lblBond", *bond);
    showMember(*root, "lblBond", true);
    showOldCardFigures(app, *root, d.targetCard->HP, d.targetCard->Attack, d.targetCard->Speed, *d.targetCard);
    d.allCards = data::getAllCardsWithyuanfenFunc(ui::repository(app), ui::store(app).playerHoldCardInfo, *d.targetCard,
                                                  d.viceId, ui::viewTrace(app));
    d.currAllCards = d.allCards;
    d.selectedCardUIDs.clear();
    d.levelUp.running = false;
    // Comes after all slots were hidden above, so a stop at the bond leaves five empty slots and
    // not those of an earlier card.
    fillSlots(app, d.targetCard->UID);
    parkMaterialPanel(*root);
}

void yuanfenSceneInit(app::App& app, host::Scene& /*scene*/)
{
    // An opening without arguments counts as UID 0 and keeps the last main card.
    gui19_init(app, app::takeScreenArguments(app, kOldFateKey).value_or(OldCardScreenArguments{}).uid);
}

void gui19Module(app::App& app)
{
    // The state is made first because the hook below takes a reference to `levelUp` inside it.
    app.makeState<Gui19Data>();
    app.makeState<Gui19Table>();
    app.makeState<HeldFatePairs>();
    auto& m = app.makeState<Gui19ModuleState>();
    // Has to run before `holdOldCardParts`, which defines the handlers collected in `m.own`.
    defineHandlers(app, m.own);
    app::App* a = &app;
    holdOldCardParts(
        app, m, [a] { return gui19Table(*a).root.lock(); }, gui19Data(app).levelUp);
    auto& fuc = app.state<app::SceneFuc>();
    // The slot is ensured before the reply handler is set, as the request's code names that slot.
    fuc.ensureSlot(kOldFateSlot);
    fuc.on<OldFateRequest>([a](const OldFateRequest::Reply& reply) { onOldFateReply(*a, reply); });
}

} // namespace legacy
