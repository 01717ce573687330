/*
 * Builds the tower screen's nodes once and then refills them as the floor or the chosen line-up
 * changes. Two shared places tie the functions together: the visit, which keeps weak references to
 * the built nodes, and the main table, which holds the current floor row, the line-up letter and
 * both teams. `buildViews` has to run before the row functions, since they look up balls it stored
 * and skip positions whose ball is gone. A drag on the line-up strip ends in `settleOn`, whose
 * callback writes the letter to the main table, updates the total power and refills the player's
 * row from it.
 */
#include "screens/tower/tower_views.h"

#include <algorithm>
#include <cmath>

#include "app/application.h"
#include "app/layout_binding.h"
#include "app/win01b_data.h"
#include "data/card_images.h"
#include "data/card_view.h"
#include "data/win01b_data.h"
#include "host/engine/actions.h"
#include "host/engine/label.h"
#include "host/engine/layout.h"
#include "host/engine/layout_animation.h"
#include "host/engine/menu.h"
#include "host/engine/progress_actions.h"
#include "host/engine/progress_timer.h"
#include "host/engine/scroll_view.h"
#include "host/engine/sprite.h"
#include "host/engine/touch.h"
#include "screens/tower/tower_main.h"
#include "screens/tower/tower_rules.h"
#include "ui/icon_tips.h"
#include "ui/reward_cells.h"
#include "ui/reward_look.h"
#include "ui/ui_services.h"

namespace tower {

namespace {

constexpr host::Color3B kWhite{255, 255, 255};
constexpr host::Color3B kGrey{90, 90, 90};
// The percentage both bars get whenever a row is refilled.
constexpr double kFull = 99.9;
constexpr double kBallPowerScale = 0.25;
constexpr double kTotalPowerScale = 0.38;
// One page is exactly one cell and one view wide, so a page number times this width is its scroll
// offset.
constexpr double kStripCellWidth = 260;
constexpr double kStripCellHeight = 60;
constexpr double kRewardStep = 41;
constexpr double kRewardScale = 0.62;
constexpr double kHpAbove = 34;
constexpr double kHpBelow = -34;
constexpr int kStripPages = 5;

// Null both when the layout has no member of that name and when the member is of another type, so
// callers test one pointer for both cases.
template <class T>
std::shared_ptr<T> member(const host::Node& node, std::string_view name)
{
    return std::dynamic_pointer_cast<T>(node.getMember(std::string(name)));
}

// A name the ball lacks is skipped silently, so one call works for balls whose layout leaves a
// part out.
void setVisible(const host::Node& ball, std::string_view name, bool shown)
{
    if (auto n = ball.getMember(std::string(name))) {
        n->setVisible(shown);
    }
}

// Positions count from 1: position 1 sits at 70, position 4 at 70 + 3 * 60 = 250.
double ballX(int position)
{
    return kFirstBallX + (position - 1) * kBallSpacing;
}

// Scans the whole table by `monsterId` and returns the first match, or null when the table or the
// id is absent. The caller does not own the row.
const data::Record* monsterById(app::App& app, long long id)
{
    if (const auto* table = ui::repository(app).table("TowerMonster")) {
        for (const auto& row : table->records()) {
            if (static_cast<long long>(row.numberOr("monsterId", 0)) == id) {
                return &row;
            }
        }
    }
    return nullptr;
}

// The completion callback is cleared before the sequence starts, otherwise one set for an earlier
// animation could still fire when "ball" ends.
void playIdle(const host::NodePtr& ball)
{
    if (auto manager = host::layoutAnimationManager(*ball)) {
        manager->setCompletedCallback({});
        manager->runAnimationsForSequenceNamed("ball");
    }
}

host::NodePtr layerOf(app::App& app)
{
    return towerLayer(app);
}

} // namespace

std::shared_ptr<host::LabelAtlas> digitLabel(app::App& app, const std::string& text, const char* font, double scale)
{
    double w = 27;
    double h = 43;
    // The atlas is cut into fixed cells starting at '0', so the cell size has to match the font
    // image. The floor font uses 21 by 29 and any other font gets 27 by 43; a font with other
    // cells needs its own branch here. Comparing through `string_view` compares the text, not the
    // pointers.
    if (std::string_view(font) == kFloorFont) {
        w = 21;
        h = 29;
    }
    auto label = host::LabelAtlas::create(ui::engine(app).textures, text, font, w, h, '0');
    label->setScale(scale);
    return label;
}

// Returns a ball in a neutral state: marks and effects hidden, power "0", no picture chosen yet.
// `monster` decides where the HP bars sit and whether a boss badge is built. Null when the layout
// does not build, which callers take as an empty position.
host::NodePtr buildBall(app::App& app, bool monster)
{
    auto built = app::buildLayout(app, std::string(kBallLayout));
    if (!built) {
        return nullptr;
    }
    auto ball = built->root;
    for (auto name : {kMarkUp, kMarkDown, kEffect1, kEffect2}) {
        setVisible(*ball, name, false);
    }
    if (auto group = ball->getMember(std::string(kPowerGroup))) {
        auto label = digitLabel(app, "0", kPowerFont, kBallPowerScale);
        // Tag 1 is how `fillBall` finds this label again; the two must stay in step.
        group->addChild(label, 1, 1);
    }
    if (auto group = ball->getMember(std::string(kHpGroup))) {
        // A monster's bars sit above the ball at 34, a player's below it at -34.
        group->setPositionY(monster ? kHpAbove : kHpBelow);
    }
    if (auto holder = ball->getMember(std::string(kBossHolder))) {
        // Hidden until `fillBall` decides from the row's star. The badge inside is built and
        // animated right away, so showing it later is just a visibility switch.
        holder->setVisible(false);
        if (monster) {
            if (auto badge = app::buildLayout(app, std::string(kBossLayout))) {
                badge->root->setScale(0.5);
                holder->addChild(badge->root);
                if (badge->animationManager) {
                    badge->animationManager->runAnimationsForSequenceNamed("Default Timeline");
                }
            }
        }
    }
    return ball;
}

// Reuses a ball for another row, so everything a previous fill or a battle may have changed here
// is set again. `power` does double duty: without it the figure is blank and the boss badge stays
// hidden, whatever the row's star.
void fillBall(app::App& app, host::Node& ball, const data::Record& row, std::optional<long long> power)
{
    auto& textures = ui::engine(app).textures;
    const auto trace = ui::viewTrace(app);
    const std::string model = row.textOr("model", "");
    for (auto name : {kBallPicture, kBallPicture2}) {
        if (auto pic = member<host::Sprite>(ball, name)) {
            pic->setTexture(data::getCardSpriteFrame(textures, model, "model", trace));
        }
    }
    if (auto badge = member<host::Sprite>(ball, kBallBadge)) {
        if (auto texture = data::getAttackNatureSpriteFrame(textures, row)) {
            badge->setTexture(texture);
        }
    }
    // A ball greyed earlier would otherwise show its new picture darkened and without the shine.
    restoreBall(ball);
    if (auto group = ball.getMember(std::string(kPowerGroup))) {
        if (auto label = std::dynamic_pointer_cast<host::LabelAtlas>(group->getChildByTag(1))) {
            label->setString(power ? powerFigureText(*power) : "");
        }
    }
    setVisible(ball, kBossHolder, power && row.numberOr("star", 0) == 6);
}

// With a positive `trailSeconds` the front bar jumps while the trail glides down or up to the same
// percent, which leaves the difference visible for that time.
void setBars(host::Node& ball, double percent, double trailSeconds)
{
    if (auto front = member<host::ProgressTimer>(ball, kHpFront)) {
        front->setPercentage(percent);
    }
    if (auto trail = member<host::ProgressTimer>(ball, kHpTrail)) {
        if (trailSeconds > 0) {
            // Without this, an earlier glide still running would compete with the new one over the
            // same percentage.
            trail->stopAllActions();
            trail->runAction(host::ProgressTo::create(trailSeconds, percent));
        } else {
            trail->setPercentage(percent);
        }
    }
}

void restoreBall(host::Node& ball)
{
    if (auto pic = ball.getMember(std::string(kBallPicture))) {
        pic->setColor(kWhite);
    }
    setVisible(ball, kBallShine, true);
}

// The counterpart of `restoreBall`: both touch the same two members, so a change to one needs the
// matching change in the other.
void greyBall(host::Node& ball)
{
    if (auto pic = ball.getMember(std::string(kBallPicture))) {
        pic->setColor(kGrey);
    }
    setVisible(ball, kBallShine, false);
}

void showMarks(host::Node& ball, bool advantage, bool disadvantage)
{
    setVisible(ball, kMarkUp, advantage);
    setVisible(ball, kMarkDown, disadvantage);
}

void showEffects(host::Node& ball, bool shown)
{
    setVisible(ball, kEffect1, shown);
    setVisible(ball, kEffect2, shown);
}

void buildViews(app::App& app, host::Node& layer)
{
    auto* visit = towerVisit(app);
    if (visit == nullptr) {
        return;
    }
    auto& table = towerMainTable(app);
    if (auto holder = app::layoutMember<host::Node>(app, layer, kFloorHolder)) {
        auto label = digitLabel(app, std::to_string(table.curFightLayer), kFloorFont, 0.5);
        // Centred between "第" and "层", whatever the number of digits.
        label->setAnchorPoint({0.5, 0.5});
        holder->addChild(label);
        visit->floorLabel = label;
    }
    // Each holder is paired with the address of the visit's slot for its label, so both totals are
    // built by one body. A missing holder leaves its slot unset, and later updates then skip it.
    for (auto [name, slot] :
         {std::pair{kEnemyPowerHolder, &visit->enemyPowerLabel}, std::pair{kAllPowerHolder, &visit->allPowerLabel}}) {
        if (auto holder = app::layoutMember<host::Node>(app, layer, name)) {
            auto label = digitLabel(app, "0", kPowerFont, kTotalPowerScale);
            holder->addChild(label);
            *slot = label;
        }
    }
    if (auto resets = app::layoutMember<host::Node>(app, layer, kResetsLabel)) {
        resets->setVisible(false);
    }
    if (auto name = app::layoutMember<host::Node>(app, layer, kItemNameLabel)) {
        // Must be read before `setFloorTexts` below, which moves the label relative to this
        // position.
        visit->itemNameBase = name->getPosition();
    }
    setFloorTexts(app);
    if (auto row = app::layoutMember<host::Node>(app, layer, kMonsterRow)) {
        for (int p = 1; p <= 4; ++p) {
            if (auto ball = buildBall(app, true)) {
                ball->setPosition(ballX(p), 0);
                // The tag equals the position, 1 to 4, while the visit's array is indexed from 0,
                // hence `p - 1` on the next line.
                row->addChild(ball, 0, p);
                visit->monsterBalls[p - 1] = ball;
            }
        }
    }
    if (auto row = app::layoutMember<host::Node>(app, layer, kFormationRow)) {
        for (int p = 1; p <= 4; ++p) {
            if (auto ball = buildBall(app, false)) {
                ball->setPosition(ballX(p), 0);
                setVisible(*ball, kPowerGroup, false);
                row->addChild(ball, 0, p);
                visit->formationBalls[p - 1] = ball;
            }
        }
        // The player's row is filled by `showFormationRow` but starts out hidden; that function
        // shows single balls, not the row itself.
        row->setVisible(false);
    }
    monsterRowLook(app, false);
    showFloorMonsters(app, false);
}

// Switches between power figures and HP bars and puts the balls back in line without marks or
// effects. Pictures, bar percentages and the teams are left alone.
void monsterRowLook(app::App& app, bool battle)
{
    auto* visit = towerVisit(app);
    if (visit == nullptr) {
        return;
    }
    for (int p = 1; p <= 4; ++p) {
        auto ball = visit->monsterBalls[p - 1].lock();
        if (!ball) {
            continue;
        }
        ball->setPosition(ballX(p), 0);
        setVisible(*ball, kPowerGroup, !battle);
        setVisible(*ball, kHpGroup, battle);
        showMarks(*ball, false, false);
        showEffects(*ball, false);
        // Battle hides the badge, but leaving battle does not bring it back, because that depends
        // on the monster's star. `fillBall` does it on the next fill.
        if (battle) {
            setVisible(*ball, kBossHolder, false);
        }
    }
}

// Refills the four monster balls from the floor row's `monster1` to `monster4` and rebuilds
// `monsterTeam` and the enemy total with them. With `fromAbove` the balls are placed at y 400
// instead of 0, and nothing here moves them down.
void showFloorMonsters(app::App& app, bool fromAbove)
{
    auto* visit = towerVisit(app);
    if (visit == nullptr) {
        return;
    }
    auto& table = towerMainTable(app);
    // Comes before the loop because it resets every ball to y 0 and would undo the `fromAbove`
    // position.
    monsterRowLook(app, false);
    table.monsterTeam.clear();
    long long enemyPower = 0;
    for (int p = 1; p <= 4; ++p) {
        auto ball = visit->monsterBalls[p - 1].lock();
        if (!ball) {
            continue;
        }
        ball->setPosition(ballX(p), fromAbove ? kAboveScreen : 0);
        ball->setVisible(true);
        playIdle(ball);
        setBars(*ball, kFull);
        // No current floor, a missing column and an id of 0 all end up as 0, meaning an empty
        // position.
        const long long id =
            table.towerCurLayerData != nullptr
                ? static_cast<long long>(table.towerCurLayerData->numberOr("monster" + std::to_string(p), 0))
                : 0;
        const data::Record* row = id != 0 ? monsterById(app, id) : nullptr;
        // An empty position is hidden and gets no entry in `monsterTeam`, so the keys of that map
        // are exactly the positions in use. Two monsters of power 100 and 250 beside two empty
        // positions give a total of 350.
        if (row == nullptr) {
            ball->setVisible(false);
            continue;
        }
        table.monsterTeam[p] = row;
        const auto power = static_cast<long long>(row->numberOr("power", 0));
        fillBall(app, *ball, *row, power);
        enemyPower += power;
    }
    if (auto label = std::dynamic_pointer_cast<host::LabelAtlas>(visit->enemyPowerLabel.lock())) {
        label->setString(std::to_string(enemyPower));
    }
}

// Sums the cards standing at positions 1 to 4 of the line-up. A card's place comes from its
// `rankMap` entry for the same letter, so a card listed under the letter without a place from 1 to
// 4 adds nothing. An unknown letter gives 0.
long long lineupPower(app::App& app, const std::string& letter)
{
    const auto& held = ui::store(app).playerHoldFateCardInfo;
    auto it = held.find(letter);
    if (it == held.end()) {
        return 0;
    }
    long long total = 0;
    for (const auto& [slot, card] : it->second) {
        auto pos = card.rankMap.find(letter);
        if (pos != card.rankMap.end() && pos->second >= 1 && pos->second <= 4) {
            total += data::cardPower(card.hp, card.attack, card.speed);
        }
    }
    return total;
}

// Rebuilds `formationTeam` and the player's balls from the line-up in `curRank`, so the letter has
// to be set first.
void showFormationRow(app::App& app)
{
    auto* visit = towerVisit(app);
    if (visit == nullptr) {
        return;
    }
    auto& table = towerMainTable(app);
    table.formationTeam.clear();
    const auto& held = ui::store(app).playerHoldFateCardInfo;
    if (auto it = held.find(table.curRank); it != held.end()) {
        for (const auto& [slot, card] : it->second) {
            auto pos = card.rankMap.find(table.curRank);
            if (pos == card.rankMap.end() || pos->second < 1 || pos->second > 4) {
                continue;
            }
            const int p = static_cast<int>(pos->second);
            const auto* row = ui::repository(app).find("Card", static_cast<double>(card.cardCode));
            auto ball = visit->formationBalls[p - 1].lock();
            // A card without a table row, or whose ball is gone, stays out of `formationTeam`, and
            // the loop below then hides that position.
            if (row == nullptr || !ball) {
                continue;
            }
            ball->setPosition(ballX(p), 0);
            fillBall(app, *ball, *row, std::nullopt);
            table.formationTeam[p] = row;
        }
    }
    // A second pass over positions rather than cards, because positions without a card have to be
    // hidden too. The team map filled above is what tells them apart.
    for (int p = 1; p <= 4; ++p) {
        if (auto ball = visit->formationBalls[p - 1].lock()) {
            playIdle(ball);
            setBars(*ball, kFull);
            ball->setVisible(table.formationTeam.count(p) != 0);
        }
    }
}

std::shared_ptr<LineupStrip> LineupStrip::create(app::App& app)
{
    auto strip = std::make_shared<LineupStrip>();
    const host::Size cell{kStripCellWidth, kStripCellHeight};
    strip->setViewSize(cell);
    strip->setCellSize(cell);
    strip->setDirection(host::ScrollDirection::Horizontal);
    (void)app;
    return strip;
}

// Jumps to the page without animation and then reports it, so the callback runs with the strip
// already in place. Pages past the last are cut to 4.
void LineupStrip::settleOn(std::size_t page)
{
    page = std::min<std::size_t>(page, kStripPages - 1);
    setContentOffset({-static_cast<double>(page) * kStripCellWidth, 0}, false);
    if (onSettle) {
        onSettle(page);
    }
}

bool LineupStrip::onTouchBegan(const host::Touch& t)
{
    // The drag callback waits for the base class to claim the touch; a touch it refuses must not
    // disable the fight button.
    const bool claimed = TableView::onTouchBegan(t);
    if (claimed && onDragStart) {
        onDragStart();
    }
    return claimed;
}

void LineupStrip::onTouchEnded(const host::Touch& t)
{
    TableView::onTouchEnded(t);
    const double offset = -getContentOffset().x;
    // Content moves left as pages advance, so the offset is negated, then rounded to the nearest
    // page. At x = -400, 400 / 260 is about 1.54, which settles on page 2 at x = -520. Clamping
    // before the cast keeps a pull past the left edge from turning a negative number into a huge
    // page.
    settleOn(static_cast<std::size_t>(std::clamp(std::lround(offset / kStripCellWidth), 0L, 4L)));
}

namespace {

// Builds a line-up's page from the cards held under its letter. The index is used unchecked, which
// the cell count of five in the data source keeps in range. A line-up without cards gives an empty
// page of full size.
host::NodePtr stripPage(app::App& app, std::size_t index)
{
    const std::string letter = kLineupLetters[index];
    auto page = host::Node::create();
    page->setContentSize({kStripCellWidth, kStripCellHeight});
    const auto& held = ui::store(app).playerHoldFateCardInfo;
    if (auto it = held.find(letter); it != held.end()) {
        for (const auto& [slot, card] : it->second) {
            auto pos = card.rankMap.find(letter);
            if (pos == card.rankMap.end() || pos->second < 1 || pos->second > 4) {
                continue;
            }
            const auto* row = ui::repository(app).find("Card", static_cast<double>(card.cardCode));
            auto ball = row != nullptr ? buildBall(app, false) : nullptr;
            if (!ball) {
                continue;
            }
            fillBall(app, *ball, *row, data::cardPower(card.hp, card.attack, card.speed));
            // Pages show power figures, so the bars come off. The badge has to be hidden after
            // `fillBall`, which shows its holder for a six-star when given a power.
            setVisible(*ball, kHpGroup, false);
            setVisible(*ball, kBossHolder, false);
            // Positions 1 to 4 land at x 40, 100, 160 and 220, leaving 40 on either side of the
            // 260 wide page.
            ball->setPosition(40 + (pos->second - 1) * kBallSpacing, kStripCellHeight / 2);
            page->addChild(ball, 0, static_cast<int>(pos->second));
        }
    }
    return page;
}

void takeLetter(app::App& app, std::size_t page)
{
    auto& table = towerMainTable(app);
    // Written first, since the total and `showFormationRow` below both read the letter back from
    // the table.
    table.curRank = kLineupLetters[std::min<std::size_t>(page, kStripPages - 1)];
    if (auto* visit = towerVisit(app)) {
        if (auto label = std::dynamic_pointer_cast<host::LabelAtlas>(visit->allPowerLabel.lock())) {
            const long long power = lineupPower(app, table.curRank);
            label->setString(power > 0 ? std::to_string(power) : "0");
        }
    }
    showFormationRow(app);
}

} // namespace

void buildLineupStrip(app::App& app, host::Node& layer)
{
    auto* visit = towerVisit(app);
    auto holder = app::layoutMember<host::Node>(app, layer, kStripHolder);
    if (visit == nullptr || !holder) {
        return;
    }
    // Drops a strip from an earlier call, so building again replaces it instead of stacking a
    // second one.
    holder->removeAllChildren();
    auto strip = LineupStrip::create(app);
    // The callbacks keep this raw pointer, so the app has to outlive the strip.
    app::App* a = &app;
    strip->setDataSource({.numberOfCells = [](host::TableView&) { return std::size_t{kStripPages}; },
                          .cellSize = {},
                          .cellAtIndex = [a](host::TableView&, std::size_t index) { return stripPage(*a, index); }});
    strip->onDragStart = [a] {
        if (auto* v = towerVisit(*a)) {
            if (auto fight = std::dynamic_pointer_cast<host::MenuItem>(v->fightButton.lock())) {
                fight->setEnabled(false);
            }
        }
    };
    // Ends what `onDragStart` began: the new letter is taken before the fight button is enabled
    // again, so a fight cannot be started with the line-up of the page just left.
    strip->onSettle = [a](std::size_t page) {
        takeLetter(*a, page);
        if (auto* v = towerVisit(*a)) {
            if (auto fight = std::dynamic_pointer_cast<host::MenuItem>(v->fightButton.lock())) {
                fight->setEnabled(true);
            }
        }
    };
    strip->setPosition(-kStripCellWidth / 2, -kStripCellHeight / 2);
    holder->addChild(strip);
    strip->reloadData();
    visit->strip = strip;
    // Selects line-up "a" directly rather than through `settleOn`, so the fight button's state is
    // not touched while building.
    takeLetter(app, 0);
}

void fillRewardStrip(app::App& app)
{
    auto* visit = towerVisit(app);
    auto layer = layerOf(app);
    if (visit == nullptr || !layer) {
        return;
    }
    auto strip = std::dynamic_pointer_cast<host::ScrollView>(visit->rewardStrip.lock());
    // The scroll view is created on the first call and reused afterwards; later calls just empty
    // its container and fill it again.
    if (!strip) {
        auto holder = app::layoutMember<host::Node>(app, *layer, kRewardStripHolder);
        if (!holder) {
            return;
        }
        strip = host::ScrollView::create({206, 50});
        strip->setDirection(host::ScrollDirection::Horizontal);
        holder->addChild(strip);
        visit->rewardStrip = strip;
    }
    strip->getContainer()->removeAllChildren();
    const auto* floor = towerMainTable(app).towerCurLayerData;
    nlohmann::json ids = nlohmann::json::array();
    nlohmann::json types = nlohmann::json::array();
    if (floor != nullptr) {
        // Parsing with exceptions off turns malformed text into a discarded value, which is not an
        // array, so a bad list counts as no drops.
        ids = nlohmann::json::parse(floor->textOr("dropitem", "[]"), nullptr, false);
        types = nlohmann::json::parse(floor->textOr("dropitemtype", "[]"), nullptr, false);
    }
    const std::size_t n = ids.is_array() ? ids.size() : 0;
    for (std::size_t i = 0; i < n; ++i) {
        // Types are matched to ids by index. A type list that is short, malformed or holds a
        // non-number yields type 0 for that entry instead of reading out of range.
        const long long type =
            types.is_array() && i < types.size() && types[i].is_number() ? types[i].get<long long>() : 0;
        const long long code = ids[i].is_number() ? ids[i].get<long long>() : 0;
        auto cell = rewardCell(app, campaign::TowerReward{.type = type, .code = code, .num = 0}, kRewardScale);
        // Every cell comes from the same layout, so one failure to build ends the loop.
        if (!cell) {
            break;
        }
        cell->setPosition(kRewardStep * static_cast<double>(i), 0);
        strip->getContainer()->addChild(cell);
    }
    // Five drops take 5 * 41 = 205 and fit the 206 wide view; a sixth makes it 246 and the strip
    // scrolls.
    strip->setContainerSize({kRewardStep * static_cast<double>(n), 50});
}

void setFloorTexts(app::App& app)
{
    auto* visit = towerVisit(app);
    auto layer = layerOf(app);
    const auto* floor = towerMainTable(app).towerCurLayerData;
    if (visit == nullptr || !layer || floor == nullptr) {
        return;
    }
    if (auto des = app::layoutMember<host::LabelTTF>(app, *layer, kItemDesLabel)) {
        des->setString(floor->textOr("word", ""));
    }
    if (auto name = app::layoutMember<host::LabelTTF>(app, *layer, kItemNameLabel)) {
        name->setString(floor->textOr("sepcialWord", ""));
        if (auto colour = data::qualityColor(static_cast<int>(floor->numberOr("color", 0)))) {
            name->setColor(*colour);
        }
        const double shift = specialWordShift(static_cast<long long>(floor->numberOr("layer", 0)));
        // Measured from the position saved in `buildViews`, not from the current one, so repeated
        // calls do not add up their shifts.
        name->setPosition(visit->itemNameBase.x + shift, visit->itemNameBase.y);
    }
}

void setScenery(app::App& app)
{
    auto layer = layerOf(app);
    if (!layer) {
        return;
    }
    const int band = sceneryBand(towerRecords(app).towerInfo.layerNow);
    // Band 0 keeps the pictures already in place. Band 2 takes the "b" set and any other band the
    // "a" set.
    if (band == 0) {
        return;
    }
    // The door sheet is loaded before the frames are looked up by name.
    ui::addPlist(app, kDoorSheet);
    const char* suffix = band == 2 ? "b" : "a";
    auto& frames = ui::engine(app).spriteFrames;
    for (auto name : {kDoorLeft, kDoorRight}) {
        if (auto door = app::layoutMember<host::Sprite>(app, *layer, name)) {
            door->setSpriteFrame(frames, std::string("tower_door2") + suffix + ".png");
        }
    }
    if (auto walls = app::layoutMember<host::Node>(app, *layer, kWalls)) {
        const char* pieces[] = {"tower_map02_02", "tower_map02_04", "tower_map02_03"};
        // Six wall sprites share three pieces in turn: tags 1 and 4 take the first, 2 and 5 the
        // second, 3 and 6 the third. In band 2, tag 4 gets "tower_map02_02b.png".
        for (int tag = 1; tag <= 6; ++tag) {
            if (auto wall = std::dynamic_pointer_cast<host::Sprite>(walls->getChildByTag(tag))) {
                wall->setSpriteFrame(frames, std::string(pieces[(tag - 1) % 3]) + suffix + ".png");
            }
        }
    }
}

void towerSetItemInfoByPackData(app::App& app, host::Node& cell, const nlohmann::json* packRows, std::size_t index)
{
    // Null rows, a value that is not an array and an index past the end all take the fallback,
    // which writes the zero-based index to the label with tag 3 and leaves the rest of the cell
    // alone.
    if (packRows == nullptr || !packRows->is_array() || index >= packRows->size()) {
        if (auto name = std::dynamic_pointer_cast<host::LabelTTF>(cell.getChildByTag(3))) {
            name->setString(std::to_string(index));
        }
        return;
    }
    ui::showItemPackData_itemType(app, cell, (*packRows)[index], true, kWhite, std::nullopt);
    if (auto name = cell.getChildByTag(3)) {
        name->setScale(0.45);
    }
}

void fillRewardCell(app::App& app, host::Node& cell, const campaign::TowerReward& reward)
{
    // Repacks the reward as a JSON row so the shared item display can draw it. The kind goes under
    // `type`, matching the `_type` variant called below, whereas pack rows go through the
    // `_itemType` one.
    const nlohmann::json entry{{"type", reward.type}, {"itemCode", reward.code}, {"num", reward.num}};
    ui::showItemPackData_type(app, cell, entry, true, kWhite, std::nullopt);
}

// The scale applies to the whole cell, and the caller places it and adds it to a parent.
host::NodePtr rewardCell(app::App& app, const campaign::TowerReward& reward, double scale)
{
    auto built = app::buildLayout(app, std::string(kRewardIconLayout));
    if (!built) {
        return nullptr;
    }
    fillRewardCell(app, *built->root, reward);
    built->root->setScale(scale);
    return built->root;
}

} // namespace tower
