/*
 * Shows one card's detail: its figures and picture plus three tabs for skills, fates and soul
 * levels. A card reaches the panel either as a CardView (win08a_init) or as a bare "Card" row for
 * a draw result (gui18_init); both are turned into a ShownCard, which the panel and the tabs read.
 * present then stores the root layer, builds the description lines and fills the first tab, and
 * selectDetailTab refills the same five rows for another tab. openCardDetail checks that the card
 * can be shown before it switches scenes or fills one that was already pushed.
 */
#include "screens/cards/card_detail.h"

#include <algorithm>
#include <utility>

#include "app/application.h"
#include "app/layout_binding.h"
#include "app/node_utils.h"
#include "app/open_screen.h"
#include "app/scene_table.h"
#include "app/shown_cards.h"
#include "data/card_images.h"
#include "data/card_lists.h"
#include "data/item_icons.h"
#include "data/json_record.h"
#include "data/translate.h"
#include "data/value.h"
#include "data/win01b_data.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/particle_system.h"
#include "host/engine/scroll_view.h"
#include "host/engine/sprite.h"
#include "screens/cards/card_detail_rules.h"
#include "screens/cards/card_growth_state.h"
#include "screens/cards/cards_entries.h"
#include "ui/home_hub_entries.h"
#include "ui/formats.h"
#include "ui/shared_bars_app.h"
#include "ui/ui_entries.h"
#include "ui/ui_services.h"

namespace cards {

// True for the modes in which openCardDetail opens the detail through openScreen. In the other
// modes the opener has already pushed the scene, and it only needs to be filled, or popped if the
// card cannot be shown.
bool switchedDetailMode(int mode)
{
    return mode == kChoukainfo || mode == kjinhuainfo || mode == khomeCardDisplay || mode == kPieceinfo;
}

namespace {

constexpr host::Color3B kTitleLit{132, 255, 0};
constexpr host::Color3B kTitleDim{110, 150, 110};
constexpr host::Color3B kTextLit{255, 221, 135};
constexpr host::Color3B kTextDim{110, 110, 110};
constexpr host::Size kDescriptionWindow{230, 30};
constexpr double kDescriptionDrop = 8;
constexpr double kDescriptionScale = 0.5;
constexpr double kEffectScale = 2;
constexpr double kPointerScale = 0.4;
constexpr host::Vec2 kPointerPosition{-60, 245};
constexpr int kPointerDepth = 102;
constexpr const char* kPointerLayout = "Click_guider";
constexpr const char* kCardSceneKey = "liebiaoScene";
constexpr std::array<const char*, 3> kSkillTitles = {"btn_441.png", "btn_442.png", "btn_440.png"};
constexpr std::array<const char*, 5> kFateTitles = {"btn_443.png", "btn_444.png", "btn_445.png", "btn_446.png",
                                                    "btn_447.png"};
constexpr std::array<const char*, 5> kSoulTitles = {"btn_448.png", "btn_449.png", "btn_450.png", "btn_451.png",
                                                    "btn_452.png"};
constexpr std::array<const char*, 5> kSoulSides = {"2档激活", "5档激活", "7档激活", "9档激活", "10档激活"};
// Runs parallel to kSoulSides: entry i is the level whose text stands in row i, so both lists must
// change together, in step with soulRowOfLevel.
constexpr std::array<int, 5> kSoulLevels = {2, 5, 7, 9, 10};
constexpr const char* kNotOpen = "暂未开放";
constexpr const char* kRounds = "回合";

Win08aData& detailData(app::App& app)
{
    return app.state<Win08aData>();
}

Win08aTable& detailTable(app::App& app)
{
    return app.state<Win08aTable>();
}

template <class T = host::Node>
std::shared_ptr<T> member(app::App& app, const host::Node& root, std::string_view name)
{
    return app::layoutMember<T>(app, root, name);
}

void show(const host::NodePtr& node, bool visible)
{
    if (node) {
        node->setVisible(visible);
    }
}

// --- the card --------------------------------------------------------------------------------

std::optional<data::CardOverrides> overridesOf(const nlohmann::json& extra)
{
    if (!extra.is_object()) {
        return std::nullopt; // a number: the card's base figures
    }
    // Only fields that are present and readable are set; the rest stay empty, so one bad value
    // does not discard the others.
    data::CardOverrides o;
    auto whole = [&](const char* key) -> std::optional<long long> {
        auto it = extra.find(key);
        return it != extra.end() ? data::detail::wholeNumberOf(*it) : std::nullopt;
    };
    auto number = [&](const char* key) -> std::optional<double> {
        auto it = extra.find(key);
        return it != extra.end() ? data::numberOf(*it) : std::nullopt;
    };
    o.lvl = whole("lvl");
    o.soulLvl = whole("soulLvl");
    o.attack = number("attack");
    o.hp = number("hp");
    o.speed = number("speed");
    return o;
}

// The view by mode: another player's holding table, a card code, or the player's own card.
std::optional<data::CardView> viewFor(app::App& app, long long id, int mode, const std::optional<nlohmann::json>& extra)
{
    const auto& repository = ui::repository(app);
    const auto trace = ui::viewTrace(app);
    // The three sources are tried in order. For another player's card, extra must be an object
    // keyed by the id as text, for instance "17" for card 17; a missing key or a record that does
    // not parse gives no view.
    if (mode == kOthers) {
        if (!extra || !extra->is_object()) {
            return std::nullopt;
        }
        auto it = extra->find(std::to_string(id));
        if (it == extra->end()) {
            return std::nullopt;
        }
        auto held = data::fromJson<data::HeldCard>(*it);
        if (!held) {
            trace("win08a: the held card " + std::to_string(id) + " does not read: " + held.error());
            return std::nullopt;
        }
        // The shared lookup expects a whole table of held cards, so the single foreign card is
        // wrapped in a table with one entry under the same id.
        const std::map<long long, data::HeldCard> source{{id, held.value()}};
        return data::getCommonCardDataWithUId(repository, id, source, trace);
    }
    // Here id is a card code, not the id of a held card. Without extra, this mode falls through to
    // the player's own cards, and win08a_init repeats the same condition when it decides whose
    // figures are shown.
    if (mode == kJustTose && extra && !extra->is_null()) {
        return data::getShowDataWithUId(repository, id, overridesOf(*extra), trace);
    }
    return data::getCommonCardDataWithUId(repository, id, ui::store(app).playerHoldCardInfo, trace);
}

void traceNoCard(app::App& app, long long id, int mode)
{
    app.debug().echo("win08a: no card view of " + std::to_string(id) + " in mode " + std::to_string(mode) +
                     "; the opener stays");
}

// --- the panel -------------------------------------------------------------------------------

host::TexturePtr elementPicture(app::App& app, double element)
{
    // Only the whole numbers 1 to 5 have a picture: 3 leads to UI2_3.png, while 0, 6 and 2.5 give
    // null, and fillPanel then hides the sprite.
    if (element < 1 || element > 5 || element != static_cast<long long>(element)) {
        return nullptr;
    }
    return data::loadedTexture(ui::engine(app).textures, std::string(data::COMMON_NOTPLIST_SOURCE_PATH) + "UI2_" +
                                                             data::formatNumber(element) + ".png");
}

// A missing texture leaves the sprite with the picture it had, so a caller that wants nothing
// shown has to hide the sprite itself.
void setPicture(const std::shared_ptr<host::Sprite>& sprite, const host::TexturePtr& texture)
{
    if (sprite && texture) {
        sprite->setTexture(texture);
    }
}

void setText(app::App& app, const host::Node& root, std::string_view name, const std::string& text)
{
    if (auto label = member<host::LabelTTF>(app, root, name)) {
        label->setString(text);
    }
}

void addElementEffect(app::App& app, const host::Node& root, double element)
{
    // Uses the same range test as elementPicture, so an element outside 1 to 5 gets neither
    // picture nor particles.
    auto holder = member(app, root, kPartblm);
    if (!holder || element < 1 || element > 5 || element != static_cast<long long>(element)) {
        return;
    }
    auto effect = app::createParticlebyName(app, std::string(data::PARTICLES_SOURCE_PATH) + "Partblm_" +
                                                     data::formatNumber(element));
    effect->setScale(kEffectScale);
    // Depth -1 draws the effect behind the holder's own content, and the tag lets it be found
    // again among the children.
    holder->addChild(effect, -1, kEffectTag);
}

// Writes everything above the tabs from the ShownCard. Labels and sprites that the layout lacks
// are skipped, so one panel routine serves both openings.
void fillPanel(app::App& app, const host::Node& root, const ShownCard& card)
{
    auto& textures = ui::engine(app).textures;
    setText(app, root, kLblName, card.name);
    const auto element = elementPicture(app, card.element);
    for (auto name : {kPassskillSpr, kPassskillSpr2}) {
        auto sprite = member<host::Sprite>(app, root, name);
        setPicture(sprite, element);
        show(sprite, element != nullptr);
    }
    const StarLook stars = starLook(card.star, card.maxStar);
    // Each star position has a lit and a dim node, and starLook decides both from the card's star
    // and its maximum. Both are set each time, so nothing remains from the layout's defaults.
    for (std::size_t i = 0; i < kStarPositions; ++i) {
        show(member(app, root, kStarLight[i]), stars.lit[i]);
        show(member(app, root, kStarDim[i]), stars.dim[i]);
    }
    // A picture name from the table goes into a path only when it is a plain file name.
    host::TexturePtr picture = data::isPictureName(card.picture)
                                   ? data::getCardSpriteFrame(textures, card.picture, "pic", ui::viewTrace(app))
                                   : textures.addImage(std::string(data::kCharPlaceholder));
    setPicture(member<host::Sprite>(app, root, kImgCard), picture);
    setText(app, root, kLblAttributeType, data::getAttributeTypeName(card.attributeKind));
    setPicture(member<host::Sprite>(app, root, kImgAttackType),
               data::getAttackTypeSpriteFrame(textures, card.attackType));
    setText(app, root, kLblLevel, card.level);
    setText(app, root, kLblHpBase, card.hp);
    setText(app, root, kLblAPBase, card.attack);
    setText(app, root, kLblSpeedBase, card.speed);
    // The labels for added figures are not used on this panel and would otherwise show the
    // layout's own text.
    for (auto name : {kLblHpAdded, kLblAPAdded, kLblSpeedAdded}) {
        show(member(app, root, name), false);
    }
}

// Each row's one-line description window under the layout's own label, which stays hidden.
void buildDescriptionLines(app::App& app, const host::Node& root)
{
    auto& table = detailTable(app);
    for (std::size_t i = 0; i < kDetailNodes.size(); ++i) {
        // Cleared before the checks below, so a row without a usable label does not keep the line
        // of a detail opened earlier.
        table.detailLabels[i].reset();
        auto row = member(app, root, kDetailNodes[i]);
        auto layoutLabel =
            row ? std::dynamic_pointer_cast<host::LabelTTF>(row->getChildByTag(kRowLayoutDesc)) : nullptr;
        if (!layoutLabel) {
            continue;
        }
        // The label stays in the layout as a template: position, font, size and colour of the new
        // line are read from it.
        layoutLabel->setVisible(false);
        auto window = host::ScrollView::create(kDescriptionWindow);
        window->setContainerSize(kDescriptionWindow);
        window->setDirection(host::ScrollDirection::Horizontal);
        const host::Vec2 at = layoutLabel->getPosition();
        // The window hangs below the label: for a label at y 60 its origin lies at 60 - 8 - 15 =
        // 37, half the window height below the drop.
        window->setPosition({at.x, at.y - kDescriptionDrop - kDescriptionWindow.height / 2});
        auto line = host::LabelTTF::create("", layoutLabel->getFontName(), layoutLabel->getFontSize());
        line->setColor(layoutLabel->getColor());
        line->setScale(kDescriptionScale);
        line->setAnchorPoint({0, 0.5});
        line->setPosition({0, kDescriptionWindow.height / 2});
        window->getContainer()->addChild(line);
        row->addChild(window);
        // The table only watches the line; the window's container owns it. Once the row is gone,
        // rowAt gets null here and setLine skips it.
        table.detailLabels[i] = line;
    }
}

// --- the tabs --------------------------------------------------------------------------------

struct Row {
    // The parts of one detail row. Each may be null if the layout lacks it, which show, setLine
    // and setTitleImage accept; code that touches a member directly has to test it first.
    host::NodePtr node;
    std::shared_ptr<host::Sprite> titleImage;
    std::shared_ptr<host::LabelTTF> title;
    std::shared_ptr<host::LabelTTF> side;
    std::shared_ptr<host::Sprite> icon;
    std::shared_ptr<host::LabelTTF> description;
};

// Collects the parts of row i, with i from 0 to 4, by their tags. It looks them up anew on each
// tab change, so no node pointers are kept between tabs.
Row rowAt(app::App& app, const host::Node& root, std::size_t i)
{
    Row r;
    r.node = member(app, root, kDetailNodes[i]);
    if (r.node) {
        r.titleImage = std::dynamic_pointer_cast<host::Sprite>(r.node->getChildByTag(kRowTitleImage));
        r.title = std::dynamic_pointer_cast<host::LabelTTF>(r.node->getChildByTag(kRowTitle));
        r.side = std::dynamic_pointer_cast<host::LabelTTF>(r.node->getChildByTag(kRowSide));
        r.icon = std::dynamic_pointer_cast<host::Sprite>(r.node->getChildByTag(kDetailRowIcon));
    }
    // The description is not found by tag: it is the line made by buildDescriptionLines, which
    // must therefore have run before any tab is filled.
    r.description = std::dynamic_pointer_cast<host::LabelTTF>(detailTable(app).detailLabels[i].lock());
    return r;
}

// Sets text, colour and visibility together, because the three tabs reuse the same labels and a
// property left out would carry over from the tab shown before.
void setLine(const std::shared_ptr<host::LabelTTF>& label, const std::string& text, host::Color3B colour, bool visible)
{
    if (label) {
        label->setString(text);
        label->setColor(colour);
        label->setVisible(visible);
    }
}

void setTitleImage(app::App& app, const Row& row, const char* frame)
{
    if (!row.titleImage) {
        return;
    }
    // If the frame is not loaded, the image keeps its earlier frame but is still shown. The tab
    // functions therefore load the title sheet first.
    if (auto f = app::spriteFrameByName(app, frame)) {
        row.titleImage->setSpriteFrame(f);
    }
    row.titleImage->setVisible(true);
}

const data::Record* skillRow(app::App& app, long long code)
{
    return ui::repository(app).find("Skill", static_cast<double>(code));
}

// A null row gives an empty text, so a skill or fate code without a table row leaves its labels
// blank instead of needing a check at each use.
std::string columnText(const data::Record* row, const char* column)
{
    return row != nullptr ? row->textOr(column, "") : std::string();
}

std::string tabText(app::App& app, std::size_t index, const char* fallback)
{
    // The built-in text is used only when the translation table has no entry at this index.
    return ui::texts(app).text(kTabSection, index).value_or(fallback);
}

// Tabs count from 1, the node lists from 0. The item of the current tab is disabled so that it
// cannot be pressed again, while the other two are enabled.
void tabLook(app::App& app, const host::Node& root, int tab)
{
    for (int i = 0; i < 3; ++i) {
        const bool current = i == tab - 1;
        show(member(app, root, kTabSelected[static_cast<std::size_t>(i)]), current);
        show(member(app, root, kTabUnselected[static_cast<std::size_t>(i)]), !current);
        if (auto item = member<host::MenuItem>(app, root, kTabItems[static_cast<std::size_t>(i)])) {
            item->setEnabled(!current);
        }
    }
}

// Fills the first tab: row 1 holds the active skill with its cooldown, row 2 the passive skill
// with its icon, row 3 a fixed "not open" title. Rows 4 and 5 are hidden here and come back when
// another tab shows them.
void refreshSkillInfo(app::App& app, const host::Node& root, const ShownCard& card)
{
    app.debug().echo("refreshSkillInfo");
    tabLook(app, root, 1);
    ui::addPlist(app, std::string(kTitleSheet));
    std::array<Row, 5> rows;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i] = rowAt(app, root, i);
        show(rows[i].node, i < 3);
    }
    for (std::size_t i = 0; i < 3; ++i) {
        setTitleImage(app, rows[i], kSkillTitles[i]);
    }
    const data::Record* active = skillRow(app, card.activeSkill);
    setLine(rows[0].title, columnText(active, "SkillName"), kTitleLit, true);
    setLine(rows[0].description, columnText(active, "SkillEsc"), kTextLit, true);
    // A draw result takes the word from the translation table, other cards use the built-in one. A
    // Coldtime of 3 becomes "3回合".
    const std::string rounds = card.drawResult ? tabText(app, 1, kRounds) : std::string(kRounds);
    setLine(rows[0].side, columnText(active, "Coldtime") + rounds, kTextLit, true);
    show(rows[0].icon, false);

    const data::Record* passive = skillRow(app, card.passiveSkill);
    setLine(rows[1].title, columnText(passive, "SkillName"), kTitleLit, true);
    setLine(rows[1].description, columnText(passive, "SkillEsc"), kTextLit, true);
    show(rows[1].side, false);
    if (rows[1].icon) {
        auto& textures = ui::engine(app).textures;
        const std::string icon = columnText(passive, "Skillicon");
        // The icon name comes from a table and becomes part of a path, so anything that is not a
        // plain file name is replaced by the placeholder; a name whose file is missing goes to
        // textureOrPlaceholder.
        host::TexturePtr picture =
            data::isPictureName(icon)
                ? data::textureOrPlaceholder(textures, std::string(data::COMMON_NOTPLIST_SOURCE_PATH) + icon + ".png",
                                             data::kBallPlaceholder, ui::viewTrace(app))
                : textures.addImage(std::string(data::kBallPlaceholder));
        setPicture(rows[1].icon, picture);
        rows[1].icon->setVisible(true);
    }

    const std::string notOpen = card.drawResult ? tabText(app, 2, kNotOpen) : std::string(kNotOpen);
    // The title alone is written here. Description, side text and icon are hidden, since the row
    // may still hold those of another tab.
    setLine(rows[2].title, notOpen, kTitleLit, true);
    show(rows[2].description, false);
    show(rows[2].side, false);
    show(rows[2].icon, false);
}

// Fills the second tab with up to five fates, each lit or dimmed by whether its partners stand in
// the same line-up as the card.
void refreshLinghunInfo(app::App& app, const host::Node& root, const ShownCard& card)
{
    app.debug().echo("refreshLinghunInfo");
    tabLook(app, root, 2);
    ui::addPlist(app, std::string(kTitleSheet));
    const auto& repository = ui::repository(app);
    std::vector<std::string> families;
    // Stays empty for a draw result and for a card that is in no line-up, so fateLit then has no
    // partner families to match.
    if (!card.drawResult) {
        const auto& store = ui::store(app);
        if (auto letter = lineupOf(store.playerHoldCardHsingInfo, detailData(app).uid)) {
            families = lineupFamilies(store.playerHoldCardHsingInfo, store.playerHoldCardInfo, *letter);
        }
    }
    for (std::size_t i = 0; i < 5; ++i) {
        Row row = rowAt(app, root, i);
        const long long code = card.fates[i];
        show(row.side, false);
        show(row.icon, false);
        // A code of 0 means the card has no fate at this place. The row is hidden but not closed
        // up: with the second code 0, the third fate still stands in row 3.
        if (code == 0) {
            show(row.node, false);
            continue;
        }
        show(row.node, true);
        setTitleImage(app, row, kFateTitles[i]);
        const data::Record* fate = repository.find("Fate", static_cast<double>(code));
        // A fate code without a table row gives extend 0 and blank texts, while the row itself
        // stays visible.
        const long long extend = fate != nullptr ? static_cast<long long>(fate->numberOr("extendCode", 0)) : 0;
        const bool lit = fateLit(fatePartners(repository, extend), families);
        setLine(row.title, columnText(fate, "desc"), lit ? kTitleLit : kTitleDim, true);
        setLine(row.description, columnText(fate, "SkillDesc"), lit ? kTextLit : kTextDim, true);
    }
}

// Fills the third tab in two passes: the first resets all five rows, the second writes the soul
// levels that have a row. The number of visible rows depends on how many soul records exist, not
// on the levels they carry.
void refreshGearsInfo(app::App& app, const host::Node& root, const ShownCard& card)
{
    app.debug().echo("refreshGearsInfo");
    tabLook(app, root, 3);
    ui::addPlist(app, std::string(kTitleSheet));
    const std::vector<const data::Record*> souls =
        data::soulLineRows(ui::repository(app), static_cast<double>(card.soulCode));
    const int shown = soulRowsShown(souls.size());
    std::array<Row, 5> rows;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i] = rowAt(app, root, i);
        const bool visible = static_cast<int>(i) < shown;
        show(rows[i].node, visible);
        setTitleImage(app, rows[i], kSoulTitles[i]);
        // A shown row that no soul level fills stays empty rather than keeping another tab's text.
        setLine(rows[i].title, "", kTitleDim, visible);
        setLine(rows[i].description, "", kTextDim, visible);
        setLine(rows[i].side, "", kTextDim, visible);
        show(rows[i].icon, false);
    }
    for (const data::Record* soul : souls) {
        const double level = soul->numberOr("level", 0);
        // Records arrive by level, not by row. A level for which soulRowOfLevel names no row is
        // left out.
        const auto at = soulRowOfLevel(level);
        if (!at) {
            continue;
        }
        const Row& row = rows[static_cast<std::size_t>(*at)];
        // A soul level of 6 lights the rows for 2 and 5 and leaves 7, 9 and 10 dim. A draw result
        // has no soul level yet, so its rows are all dim.
        const bool lit = !card.drawResult && static_cast<double>(card.soulLvl) >= level;
        const data::Record* skill = skillRow(app, static_cast<long long>(soul->numberOr("soulskill", 0)));
        // Repeats the limit of the first pass; without it, a level that maps to a row past the
        // shown ones would make its labels visible again.
        const bool visible = *at < shown;
        setLine(row.title, columnText(skill, "SkillName"), lit ? kTitleLit : kTitleDim, visible);
        setLine(row.description, columnText(skill, "SkillEsc"), lit ? kTextLit : kTextDim, visible);
        // A draw result builds the text from the level number and a translated ending; other cards
        // take the finished text from kSoulSides.
        const std::string side = card.drawResult ? std::to_string(kSoulLevels[static_cast<std::size_t>(*at)]) +
                                                       ui::texts(app).part(kTabSection, 3, 2).value_or("")
                                                 : std::string(kSoulSides[static_cast<std::size_t>(*at)]);
        setLine(row.side, side, lit ? kTextLit : kTextDim, visible);
    }
}

void fillTab(app::App& app, int tab)
{
    auto root = detailTable(app).root.lock();
    // The root is held weakly, so a tab press that arrives after the scene is gone ends here.
    if (!root) {
        return;
    }
    const ShownCard& card = detailData(app).shown;
    switch (tab) {
    case 1:
        refreshSkillInfo(app, *root, card);
        return;
    case 2:
        refreshLinghunInfo(app, *root, card);
        return;
    default:
        refreshGearsInfo(app, *root, card);
        return;
    }
}

// Steps shared by both openings once the card is known: the nodes, the effect, the panel and the
// skills tab, without a sound.
void present(app::App& app, host::Node& root)
{
    // Requires data.shown to be set by the caller. The root must be stored before fillTab, which
    // reads it back from the table, and the description lines must exist before the first tab
    // writes to them.
    auto& data = detailData(app);
    detailTable(app).root = root.shared_from_this();
    for (auto name : kTabMarks) {
        show(member(app, root, name), false);
    }
    buildDescriptionLines(app, root);
    addElementEffect(app, root, data.shown.element);
    fillPanel(app, root, data.shown);
    data.curDetailInfoType = 1;
    fillTab(app, 1);
}

} // namespace

// Turns a view into the texts and codes the panel needs, so the panel does not depend on where the
// card came from. The figures become strings here and are not calculated with later.
ShownCard shownOf(const data::CardView& v)
{
    ShownCard s;
    s.name = v.Name;
    s.element = v.AttackAttribute;
    s.star = v.NowQuality;
    s.maxStar = v.MaxStar;
    s.picture = v.Picture;
    s.attributeKind = v.attributeKind;
    s.attackType = v.AttackType;
    s.level = levelText(static_cast<double>(v.Level), v.MAXLv);
    // HP and attack go through wholeUp here but through wholeDown in shownOfRow, so equal
    // fractional figures need not read the same in both openings.
    s.hp = ui::wholeUp(v.HP);
    s.attack = ui::wholeUp(v.Attack);
    s.speed = ui::twoDecimals(v.Speed);
    s.activeSkill = v.ActiveSkillId;
    s.passiveSkill = v.PassiveSkillId;
    s.fates = {v.FateACode, v.FateBCode, v.FateCCode, v.FateDCode, v.FateECode};
    s.soulCode = v.soulCode;
    s.soulLvl = v.soulLvl;
    return s;
}

std::optional<ShownCard> shownOfRow(const data::Record& row)
{
    // Without figures there is nothing to show, and the empty result makes gui18_init refuse the
    // card.
    const auto figures = drawFigures(row);
    if (!figures) {
        return std::nullopt;
    }
    // A missing column reads as 0, which for a fate means that its row is hidden.
    auto whole = [&](const char* column) { return static_cast<long long>(row.numberOr(column, 0)); };
    ShownCard s;
    s.name = row.textOr("name", "");
    s.element = row.numberOr("attackNature", 0);
    s.star = row.numberOr("star", 0);
    s.maxStar = row.numberOr("maxStar", 0);
    s.picture = row.textOr("pic", "");
    s.attributeKind = row.numberOr("attributeKind", 0);
    s.attackType = row.numberOr("attackType", 0);
    s.level = levelText(figures->level, figures->maxLevel);
    s.hp = ui::wholeDown(figures->hp);
    s.attack = ui::wholeDown(figures->attack);
    s.speed = ui::twoDecimals(figures->speed);
    s.activeSkill = whole("activeSkillCode");
    s.passiveSkill = whole("passiveSkillCode");
    s.fates = {whole("fateACode"), whole("fateBCode"), whole("fateCCode"), whole("fateDCode"), whole("fateECode")};
    s.soulCode = whole("soulCode");
    s.soulLvl = 0;
    // The tabs check this flag: it selects translated texts, keeps the soul rows dim and skips the
    // line-up lookup, and selectDetailTab then plays no sound.
    s.drawResult = true;
    return s;
}

// Fills a scene with a card from a view and returns false if the scene has no root layer or the
// card has no view. Both are checked before any state is written, so a failure leaves the data of
// the earlier detail as it was.
bool win08a_init(app::App& app, host::Scene& scene, long long id, int mode, const std::optional<nlohmann::json>& extra)
{
    app.debug().echo("win08a_init  " + std::to_string(id));
    app.debug().echo("mode  " + std::to_string(mode));
    auto root = app::rootLayerOf(scene);
    auto view = viewFor(app, id, mode, extra);
    if (!root || !view) {
        traceNoCard(app, id, mode);
        return false;
    }
    auto& data = detailData(app);
    data.uid = id;
    data.curDetailInfoType = 1;
    // findState is used because the card list need not exist; the remembered row then keeps its
    // last value.
    if (mode == kJustDisplay) {
        // The card list's row, which its refresh scrolls back to once the detail closes.
        if (const auto* list = app.findState<Gui13Data>()) {
            detailTable(app).listIndex = static_cast<long long>(list->listIndex);
        }
    }
    ui::addTopAndDownCCB(app, *root, {.keepDown = true});
    // card and Card exclude each other: this opening sets the view and clears the code, gui18_init
    // does the reverse.
    data.card = *view;
    data.Card.reset();
    data.shown = shownOf(*view);
    data.mode = mode;
    home::noteCardDetailMode(app, mode);
    present(app, *root);
    // Must match the branches of viewFor: only cards that came from the player's own holding are
    // linked to the player record. A foreign card or a bare card code has no such record.
    if (mode != kOthers && !(mode == kJustTose && extra && !extra->is_null())) {
        // The player's own card: its figures are the player record's.
        for (const auto& [name, figure] :
             {std::pair{kLblLevel, app::CardFigure::Level}, std::pair{kLblHpBase, app::CardFigure::Hp},
              std::pair{kLblAPBase, app::CardFigure::Attack}, std::pair{kLblSpeedBase, app::CardFigure::Speed}}) {
            app::noteCardFigure(app, member(app, *root, name), view->UID, figure);
        }
    }
    // Lowered only once the panel is filled. The false return above leaves the flag as it is.
    ui::sceneChanging(app) = false;
    return true;
}

// Shows a card that has only a code and no held copy, as after a draw. The row of the "Card" table
// is the single source, so there is no soul level or line-up to consider.
bool gui18_init(app::App& app, host::Scene& scene, long long cardCode, int mode)
{
    auto root = app::rootLayerOf(scene);
    const data::Record* row = ui::repository(app).find("Card", static_cast<double>(cardCode));
    auto shown = row != nullptr ? shownOfRow(*row) : std::nullopt;
    if (!root || !shown) {
        traceNoCard(app, cardCode, mode);
        return false;
    }
    // Both sheets have to be loaded before present, which already looks up title frames for the
    // first tab.
    ui::addPlist(app, std::string(kDetailSheet));
    ui::addPlist(app, std::string(kTitleSheet));
    auto& data = detailData(app);
    data.curDetailInfoType = 1;
    ui::addTopAndDownCCB(app, *root, {.keepDown = true});
    app::App* a = &app;
    scene.setOnExitCallback([a](host::Node&) { home::forgetCardInfoScene(*a); });
    data.Card = cardCode;
    data.card.reset();
    // In this opening uid holds the card code, not the id of a held card. refreshLinghunInfo looks
    // uid up in the line-up only when drawResult is off, so the two are not mixed there.
    data.uid = cardCode;
    data.shown = *shown;
    data.mode = mode;
    home::noteCardDetailMode(app, mode);
    present(app, *root);
    const long long step = ui::store(app).guideStep().value_or(0);
    // In guide steps 2 and 3 a pointer is laid over the detail. It hangs on the scene, not on the
    // root layer, so its position and scale do not follow the panel. A layout that cannot be read
    // just leaves the pointer out.
    if (step == 2 || step == 3) {
        if (auto pointer = ui::readLayout(app, kPointerLayout)) {
            pointer->root->setScale(kPointerScale);
            pointer->root->setPosition(kPointerPosition);
            scene.addChild(pointer->root, kPointerDepth);
        }
    }
    return true;
}

// The entry other screens call to show a card. It works out the view here only to learn whether
// one exists; win08a_init works it out again when the scene is filled.
void openCardDetail(app::App& app, long long id, int mode, const std::optional<nlohmann::json>& extra)
{
    if (!viewFor(app, id, mode, extra)) {
        traceNoCard(app, id, mode);
        // A pushed detail that cannot show its card goes again, leaving its opener as it was.
        auto pushed = app.state<app::SceneTable>().scene(kCardSceneKey);
        auto& director = app.director();
        // A scene pushed a moment ago may still be the director's next scene and not yet the
        // running one, so both count as on top. If something else is on top, popping would remove
        // the wrong scene.
        const bool onTop = pushed && (pushed == director.nextScene() || pushed == director.runningScene());
        if (!switchedDetailMode(mode) && onTop) {
            app.director().popScene();
        }
        // The flag is lowered although nothing opened; otherwise it would stay raised after a
        // detail that never came.
        ui::sceneChanging(app) = false;
        return;
    }
    if (switchedDetailMode(mode)) {
        app::openScreen(app, kCardDetailScene, {.id = id, .mode = mode, .extra = extra});
        return;
    }
    auto scene = app.state<app::SceneTable>().scene(kCardSceneKey);
    if (!scene) {
        app.debug().echo("win08a: no pushed card detail to fill");
        ui::sceneChanging(app) = false;
        return;
    }
    win08a_init(app, *scene, id, mode, extra);
}

// Runs when the scene is created. A scene opened without arguments is left empty here, and
// openCardDetail fills it afterwards; with arguments, drawResult chooses between the two openings.
void liebiaoSceneInit(app::App& app, host::Scene& scene)
{
    auto args = app::takeScreenArguments(app, kCardDetailScene);
    if (!args) {
        app.debug().echo("win08a: liebiaoScene opened without a card");
        return;
    }
    if (args->drawResult) {
        gui18_init(app, scene, args->id, args->mode);
    } else {
        win08a_init(app, scene, args->id, args->mode, args->extra);
    }
}

void selectDetailTab(app::App& app, int tab)
{
    static constexpr const char* kNames[] = {"skillDetailInfoCallback", "linghunDetailInfoCallback",
                                             "gearsDetailInfoCallback"};
    // tab is used as an index before any check, so callers must pass 1, 2 or 3; the three handlers
    // registered below do.
    app.debug().echo(kNames[tab - 1]);
    auto& data = detailData(app);
    // Pressing the tab already shown does nothing, not even a sound, and neither does a press once
    // the root layer is gone.
    if (data.curDetailInfoType == tab || !detailTable(app).root.lock()) {
        return;
    }
    if (!data.shown.drawResult) {
        ui::playInterfaceSound(app, ui::kConfirmSound);
    }
    // Stored before the tab is filled, so that the next press is compared with the tab now on
    // show.
    data.curDetailInfoType = tab;
    fillTab(app, tab);
}

// Creates the detail's state first, as every function here reads it through the app, then
// publishes openCardDetail as an entry so that other screens can call it without depending on this
// module. The tab handlers are bound by the names the layout uses.
void win08aModule(app::App& app)
{
    app.makeState<Win08aData>();
    app.makeState<Win08aTable>();
    app::App* a = &app;
    app.entries().define<ui::Win08aInit>([a](long long id, int mode, const std::optional<nlohmann::json>& extra) {
        openCardDetail(*a, id, mode, extra);
    });
    ui::setHandler(app, "skillDetailInfoCallback", [a](host::Node&) { selectDetailTab(*a, 1); });
    ui::setHandler(app, "linghunDetailInfoCallback", [a](host::Node&) { selectDetailTab(*a, 2); });
    ui::setHandler(app, "gearsDetailInfoCallback", [a](host::Node&) { selectDetailTab(*a, 3); });
}

} // namespace cards
