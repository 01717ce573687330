/*
 * Builds the pieces the friend screens share: a list row for one friend, the scrolling list that
 * holds such rows, and the popup with a friend's card in detail. Rows and popup are filled from a
 * friend record plus the card it names in the data tables. Layout members are looked up by name
 * and skipped when absent, so one filler can serve several layouts. A card missing from the tables
 * leaves the layout's own pictures and texts in place, while what comes from the record is still
 * shown.
 */
#include "screens/social/friend_cells.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/application.h"
#include "app/layout_binding.h"
#include "app/screen_adapt.h"
#include "data/card_images.h"
#include "data/json_record.h"
#include "data/repository.h"
#include "data/win01b_data.h"
#include "host/engine/actions.h"
#include "host/engine/label.h"
#include "host/engine/layout_animation.h"
#include "host/engine/menu.h"
#include "host/engine/sprite.h"
#include "screens/social/friends_data.h"
#include "screens/social/social_popups.h"
#include "ui/card_badges.h"
#include "ui/icons.h"
#include "ui/ui_services.h"

namespace social {

namespace {

constexpr host::Size kListSize{319, 288};
constexpr host::Size kCellSize{319, 70};
constexpr host::Vec2 kListPosition{0, 100};
constexpr double kSlideSeconds = 0.33;

void setText(app::App& app, const host::Node& owner, std::string_view member, const std::string& value)
{
    if (auto label = app::layoutMember<host::LabelTTF>(app, owner, member)) {
        label->setString(value);
    }
}

} // namespace

// A card without "maxLvl" gives -1, which no ordinary level equals, so it never counts as at its
// maximum.
bool atMaxLevel(long long lvl, const data::Record* card)
{
    return card != nullptr && static_cast<double>(lvl) == card->numberOr("maxLvl", -1);
}

// An unknown card leaves the frame as the layout drew it. A card without a star count gets the
// frame of star 1, and a frame picture that is not found keeps the present one, with the icon
// still set.
void fillCardFrame(app::App& app, host::Sprite& frame, const data::Record* card, bool element)
{
    if (card == nullptr) {
        return;
    }
    auto& textures = ui::engine(app).textures;
    const auto trace = ui::viewTrace(app);
    if (auto bar = data::getBarSpriteFrame(textures, card->numberOr("star", 1), trace)) {
        frame.setTexture(bar);
    }
    ui::makeIcon(frame, data::getCardSpriteFrame(textures, card->textOr("icon", ""), "icon", trace));
    if (element) {
        ui::setHeadAttackNatureByBar(textures, frame, card->numberOr("attackNature", 1), false, trace);
    }
}

namespace {

// A picture named by a data table: letters, digits, "_" and "-" only, so the name stays a file
// name in the common folder; anything else keeps the layout's placeholder.
bool pictureNameOk(std::string_view name)
{
    // "skill_01" passes; "../a" fails at its first dot, so a name can neither leave the folder nor
    // bring its own extension.
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

std::string levelText(long long lvl)
{
    return "LV." + std::to_string(lvl);
}

} // namespace

// Always returns a node of the row's size: an unreadable layout gives an empty row, not a null
// one. The look decides which optional parts are filled.
host::NodePtr buildFriendCell(app::App& app, std::string_view layout, const FriendRecord& record, std::size_t row,
                              const CellLook& look)
{
    auto cell = host::Node::create();
    cell->setContentSize(kCellSize);
    auto built = ui::readLayout(app, std::string(layout));
    if (!built) {
        return cell;
    }
    auto root = built->root;
    cell->addChild(root);
    if (auto button = app::layoutMember<host::MenuItem>(app, *root, kCellButton)) {
        // The tag carries the row number given by the caller, so a press can be traced back to its
        // record.
        button->setTag(static_cast<int>(row));
    }
    const auto& texts = ui::texts(app);
    setText(app, *root, kCellLoginCaption, texts.textOrEmpty(kTexts, kLastLoginCaption));
    setText(app, *root, kCellName, record.friendName);
    setText(app, *root, kCellLevel, levelText(record.lvl));
    // The level and the maximum mark exclude each other: exactly one is made visible. Without this
    // look both keep the visibility the layout gave them.
    if (look.maxLevelMark) {
        const bool atMax =
            atMaxLevel(record.lvl, ui::repository(app).find("Card", static_cast<double>(record.cardCode)));
        if (auto label = app::layoutMember<host::Node>(app, *root, kCellLevel)) {
            label->setVisible(!atMax);
        }
        if (auto mark = app::layoutMember<host::Node>(app, *root, kCellMaxLevel)) {
            mark->setVisible(atMax);
        }
    }
    if (look.gap) {
        // When there is no text for the gap, the layout's own text stays.
        if (auto gap = loginGapText(texts, distanceDate(ui::serverSeconds(app), record.lastLoginTime))) {
            setText(app, *root, kCellLogin, *gap);
        }
    } else {
        setText(app, *root, kCellLogin, std::to_string(record.lastLoginTime));
    }
    if (auto frame = app::layoutMember<host::Sprite>(app, *root, kCellFrame)) {
        fillCardFrame(app, *frame, ui::repository(app).find("Card", static_cast<double>(record.cardCode)),
                      look.element);
    }
    if (auto mark = app::layoutMember<host::Node>(app, *root, kCellNewMark)) {
        mark->setVisible(look.newMark);
    }
    return cell;
}

// The list keeps both callbacks and calls them again whenever it needs rows, so what they capture
// must live as long as the list.
std::shared_ptr<host::TableView> createFriendListView(app::App& app, host::Node& parent,
                                                      std::function<std::size_t()> rows,
                                                      std::function<host::NodePtr(std::size_t row)> cell)
{
    host::TableView::DataSource source;
    source.numberOfCells = [rows = std::move(rows)](host::TableView&) { return rows(); };
    // The table counts from 0 and the callback from 1: index 0 asks for row 1. A callback that
    // indexes a vector has to subtract the 1 again.
    source.cellAtIndex = [cell = std::move(cell)](host::TableView&, std::size_t i) { return cell(i + 1); };
    auto list = ui::createListView(app, kListSize, host::ScrollDirection::Vertical, std::move(source), kCellSize);
    list->setPosition(kListPosition);
    ui::addScrollIndicator(app, *list, {8, 30});
    parent.addChild(list, 10);
    list->reloadData();
    if (const auto& content = list->getContainer()) {
        // The content starts 320 to the left and moves 320 back, so the slide ends exactly where
        // the content stood before.
        content->setPositionX(content->getPositionX() - 320);
        content->runAction(host::MoveBy::create(kSlideSeconds, {320, 0}));
    }
    return list;
}

// Gives each of the six places 0 for hidden, 1 for lit or 2 for unlit, with the used places pushed
// to the end. A maximum of 5 with 3 stars gives 0, 1, 1, 1, 2, 2.
std::array<int, 6> starPlaces(long long maxStar, long long star)
{
    const long long m = std::clamp<long long>(maxStar, 0, 6);
    // Clamped against the already clamped maximum, so there are never more lit stars than places,
    // and the range is valid even for a maximum of 0.
    const long long s = std::clamp<long long>(star, 0, m);
    std::array<int, 6> out{};
    for (long long place = 1; place <= 6; ++place) {
        if (place <= 6 - m) {
            out[static_cast<std::size_t>(place - 1)] = 0;
        } else if (place <= 6 - m + s) {
            out[static_cast<std::size_t>(place - 1)] = 1;
        } else {
            out[static_cast<std::size_t>(place - 1)] = 2;
        }
    }
    return out;
}

// Health and attack are rounded down, speed is rounded to two decimals: 1234.9 shows as "1234" and
// a speed of 1.256 as "1.26". A very large speed is cut to fit the buffer.
DetailFigures detailFigures(const FriendRecord& record)
{
    char speed[32];
    std::snprintf(speed, sizeof speed, "%.2f", record.speed);
    return {std::to_string(data::wholeNumberClamped(std::floor(record.hp))),
            std::to_string(data::wholeNumberClamped(std::floor(record.attack))), speed};
}

// One popup serves both the friend list and the requests; the mode only chooses which group of
// nodes is visible. Returns null when the popup could not be opened.
host::NodePtr openFriendDetail(app::App& app, host::Node& parent, const FriendRecord& record, bool requestMode)
{
    auto popup = openModalPopup(app, parent, std::string(kDetailLayout), kDetailTag);
    if (!popup) {
        return nullptr;
    }
    const auto& repo = ui::repository(app);
    const auto& texts = ui::texts(app);
    const auto* card = repo.find("Card", static_cast<double>(record.cardCode));
    if (auto group = app::layoutMember<host::Node>(app, *popup, kListGroup)) {
        group->setVisible(!requestMode);
    }
    if (auto group = app::layoutMember<host::Node>(app, *popup, kRequestGroup)) {
        group->setVisible(requestMode);
    }
    // Both captions get the name, whichever group is showing.
    setText(app, *popup, kListCaption, record.friendName);
    setText(app, *popup, kRequestCaption, record.friendName);
    if (auto frame = app::layoutMember<host::Sprite>(app, *popup, kDetailFrame)) {
        fillCardFrame(app, *frame, card, true);
    }
    setText(app, *popup, kDetailLevel, levelText(record.lvl));
    const auto figures = detailFigures(record);
    setText(app, *popup, kHpLabel, figures.hp);
    setText(app, *popup, kAttackLabel, figures.attack);
    setText(app, *popup, kSpeedLabel, figures.speed);
    // From here on the values come from the card's table row; without one the name, stars and
    // skills stay as the layout has them.
    if (card != nullptr) {
        auto& textures = ui::engine(app).textures;
        setText(app, *popup, kCardName, card->textOr("name", ""));
        if (auto mark = app::layoutMember<host::Sprite>(app, *popup, kAttackTypeMark)) {
            if (auto t = data::getAttackTypeSpriteFrame(textures, card->numberOr("attackType", 1))) {
                mark->setTexture(t);
            }
        }
        const auto places = starPlaces(static_cast<long long>(card->numberOr("maxStar", 0)),
                                       static_cast<long long>(card->numberOr("star", 0)));
        for (std::size_t i = 0; i < places.size(); ++i) {
            // Both pictures of a place are set each time, so a place of value 0 hides the lit and
            // the unlit one.
            if (auto lit = app::layoutMember<host::Node>(app, *popup, kStarLit[i])) {
                lit->setVisible(places[i] == 1);
            }
            if (auto unlit = app::layoutMember<host::Node>(app, *popup, kStarUnlit[i])) {
                unlit->setVisible(places[i] == 2);
            }
        }
        // A skill code that finds no row leaves that skill's labels untouched; the two skills are
        // independent of each other.
        if (const auto* active = repo.find("Skill", card->numberOr("activeSkillCode", 0))) {
            setText(app, *popup, kActiveName, active->textOr("SkillName", ""));
            setText(app, *popup, kActiveDesc, active->textOr("SkillEsc", ""));
            setText(app, *popup, kActiveCooldown,
                    std::to_string(static_cast<long long>(active->numberOr("Coldtime", 0))) +
                        texts.textOrEmpty(kTexts, kCooldownUnit));
        }
        if (const auto* passive = repo.find("Skill", card->numberOr("passiveSkillCode", 0))) {
            setText(app, *popup, kPassiveName, passive->textOr("SkillName", ""));
            setText(app, *popup, kPassiveDesc, passive->textOr("SkillEsc", ""));
            const std::string icon = passive->textOr("Skillicon", "");
            auto sprite = app::layoutMember<host::Sprite>(app, *popup, kPassiveIcon);
            // The name is checked before it becomes part of a path; a refused one keeps the
            // layout's picture.
            if (sprite && pictureNameOk(icon)) {
                sprite->setTexture(
                    textures.addImage(std::string(data::COMMON_NOTPLIST_SOURCE_PATH) + icon + ".png", {24, 24}));
            }
        }
    }
    if (auto manager = host::layoutAnimationManager(*popup)) {
        manager->runAnimationsForSequenceNamed("Default Timeline");
    }
    return popup;
}

} // namespace social
