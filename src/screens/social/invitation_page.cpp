/*
 * Runs the invitation page: entering another player's code, claiming the invite tiers and the
 * rebate, and the pop-ups for a tier's pack and the invited players. guiInviteModule makes the
 * states and registers the handlers, and has to run before gui_invite_init fills a page.
 * InvitationLists holds the server's lists and InviteTable the page's own nodes and tiers. A press
 * checks the current lists, sends a request, and the reply handler replaces the lists. Nodes are
 * found by paths of child tags, so the tag arithmetic must match the layout.
 */
#include "screens/social/invitation_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/application.h"
#include "app/back_to_loading_scene.h"
#include "app/entry_points.h"
#include "app/layout_binding.h"
#include "app/player_store_app.h"
#include "app/reply_router.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "data/card_images.h"
#include "data/item_icons.h"
#include "data/win01b_data_utils.h"
#include "host/engine/actions.h"
#include "host/engine/director.h"
#include "host/engine/label.h"
#include "host/engine/layer.h"
#include "host/engine/menu.h"
#include "host/engine/node_path.h"
#include "host/engine/scheduler.h"
#include "host/engine/scroll_view.h"
#include "host/engine/sprite.h"
#include "host/engine/text_field.h"
#include "screens/social/friend_cells.h"
#include "screens/social/friends_data.h"
#include "screens/social/social_popups.h"
#include "ui/button_guards.h"
#include "ui/equipment_images.h"
#include "ui/pop_award.h"
#include "ui/reward_cells.h"
#include "ui/ui_services.h"

namespace social {

namespace {

// Used for two levels: the holder under the page and the menu inside it both have tag 80, hence
// the doubled tag in invitePageButton.
constexpr int kPageMenuTag = 80;
constexpr int kIconMenuHolder = 1;
constexpr int kIconMenuTag = 79;
// Tier k's icon has the tag kFirstIcon + k, so tier 1 is 1002.
constexpr int kFirstIcon = 1001;
// A lower number gets touches earlier, so the pop-up of invited players at -131 comes before the
// page at -128.
constexpr int kPagePriority = -128;
constexpr int kInvitedPopupPriority = -131;
constexpr double kMenuPause = 0.5;
constexpr int kPackItem = 5;
constexpr int kPlainItem = 4;
constexpr host::Size kPackListSize{320, 224};
constexpr host::Vec2 kPackListPosition{0, 126};
constexpr host::Size kPackCellSize{256, 73};
constexpr double kInvitedRowHeight = 72;
constexpr double kInvitedRowWidth = 290;
constexpr host::Color3B kFieldColour{255, 221, 172};
constexpr std::size_t kCodeMaxChars = 16;
// Indexed by tier minus one; a further tier needs an entry here too.
constexpr const char* kTierLogs[] = {"revonepeoplegift", "revthreepeoplegift", "revfivepeoplegift", "revtenpeoplegift"};

std::string text(app::App& app, int entry)
{
    return ui::texts(app).textOrEmpty(kInviteTexts, static_cast<std::size_t>(entry));
}

std::string part(app::App& app, std::string_view section, int entry, int n)
{
    // A missing text part becomes an empty string, so the sentences joined from parts still come
    // out.
    return ui::texts(app)
        .part(section, static_cast<std::size_t>(entry), static_cast<std::size_t>(n))
        .value_or(std::string());
}

std::string numberText(double v)
{
    // Whole numbers print without a decimal point: 30.0 gives "30" and 2.5 gives "2.5". The 1e15
    // limit keeps the conversion to long long in range; larger values, infinities and NaN go to
    // the %g form, which has six significant digits.
    if (v == std::floor(v) && std::abs(v) < 1e15) {
        return std::to_string(static_cast<long long>(v));
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

host::Node* at(host::Node* root, std::initializer_list<int> tags)
{
    // A null root gives null, so the result can go straight into the setters below, which skip
    // null.
    return root == nullptr ? nullptr : host::childByTags(root, tags);
}

void setLabel(host::Node* node, const std::string& value)
{
    // The cast gives null both for a missing node and for a node of another type, and neither is
    // changed.
    if (auto* label = dynamic_cast<host::LabelTTF*>(node)) {
        label->setString(value);
    }
}

void setShown(host::Node* node, bool shown)
{
    if (node != nullptr) {
        node->setVisible(shown);
    }
}

void setEnabled(host::Node* node, bool on)
{
    if (auto* item = dynamic_cast<host::MenuItem*>(node)) {
        item->setEnabled(on);
    }
}

// The page's buttons grow by a fifth and back, and pause their menu.
void pressPageButton(app::App& app, host::Node& button)
{
    ui::playInterfaceSound(app, ui::kConfirmSound);
    const double scale = button.getScale();
    button.runAction(
        host::Sequence::create(host::ScaleTo::create(0.05, scale * 1.2), host::ScaleTo::create(0.05, scale)));
    // The pause covers the whole menu the button sits in, which holds off a second press on its
    // neighbours as well.
    if (auto* menu = dynamic_cast<host::Menu*>(button.getParent())) {
        ui::MenuDisableSec(*menu, kMenuPause);
    }
}

host::Node* runningRoot(app::App& app)
{
    auto scene = app::currentScene(app);
    auto root = scene ? app::rootLayerOf(*scene) : nullptr;
    // Falls back to the scene itself when it has no root layer, and gives null when no scene runs.
    // The raw pointer does not keep the node alive, so callers use it at once.
    return root ? root.get() : scene.get();
}

std::string ownInviteCode(app::App& app)
{
    const auto& info = ui::store(app).playerInfo;
    return info ? info->inviteCode : std::string();
}

std::shared_ptr<host::CursorTextField> codeField(app::App& app)
{
    // Empty when no page has made a field or the field is gone.
    return std::dynamic_pointer_cast<host::CursorTextField>(inviteTable(app).codeField.lock());
}

// A claimed tier: no button, no claim picture, the claimed picture.
void showTierClaimed(host::Node& page, int k)
{
    // The number 4 + k is used on two levels: for tier 2 the button is tag 6 inside the inner
    // menu, the claim picture is tag 6 beside that menu, and the claimed picture is tag 16.
    setShown(invitePageButton(page, 4 + k), false);
    setShown(at(&page, {kPageMenuTag, 4 + k}), false);
    setShown(at(&page, {kPageMenuTag, 14 + k}), true);
}

// --- the code, the tiers and the rebate ------------------------------------------------------

void submitCode(app::App& app)
{
    auto field = codeField(app);
    // A missing field counts as an empty code, which inviteCodeRefusal answers with the no-code
    // tip.
    const std::string code = field ? field->getString() : std::string();
    if (auto refusal = inviteCodeRefusal(code, ownInviteCode(app), invitationLists(app))) {
        ui::tip(app, text(app, *refusal));
        return;
    }
    app::send(app, EnterInviteCode{.inviteCode = code});
}

void claimTier(app::App& app, host::Node& page, int k)
{
    app.debug().echo(kTierLogs[k - 1]);
    auto& table = inviteTable(app);
    // k runs from 1 while the vector starts at 0. fillTiers must have filled the tiers before a
    // button can lead here.
    const auto& tier = table.tiers[static_cast<std::size_t>(k - 1)];
    // The state is worked out again at the press, since the lists may have changed after the page
    // was drawn.
    switch (tierState(invitationLists(app), tier, k)) {
    case TierState::Claimed:
        return;
    case TierState::Open:
        // The tier looks claimed only when its reply comes; meanwhile the button waits disabled.
        setEnabled(invitePageButton(page, 4 + k), false);
        // onTierClaimed reads this to know which tier's button and pictures the reply concerns.
        table.tierInFlight = k;
        app::send(app, ClaimInviteTier{.tier = k});
        return;
    case TierState::Short:
    case TierState::Unknown:
        // The needed number stands between two parts of one entry; a tier without a data row shows
        // 0.
        ui::tip(app, part(app, kInviteTexts, kShortOfTierTip, 1) + numberText(tier ? tier->inviteNum : 0) +
                         part(app, kInviteTexts, kShortOfTierTip, 2));
        return;
    }
}

void claimRebate(app::App& app, host::Node& button)
{
    // With nothing waiting the button stays usable and the press only brings the tip.
    if (!rebateClaimable(invitationLists(app))) {
        ui::tip(app, text(app, kNoRebateTip));
        return;
    }
    app::send(app, ClaimInviteRebate{});
    setEnabled(&button, false);
}

// --- the pop-ups -----------------------------------------------------------------------------

void fillPackCell(app::App& app, host::Node& cell, const PackRow& row)
{
    const auto& repo = ui::repository(app);
    // Packs the row into the JSON shape in which the shared reward drawing takes its item.
    const nlohmann::json reward{{"itemType", row.itemType}, {"itemCode", row.itemCode}, {"num", row.num}};
    ui::showItemPackData_itemType(app, cell, reward, false, std::nullopt, std::nullopt);
    auto texts = packRowTexts(repo, ui::texts(app), row);
    if (!texts) {
        app.debug().echo("invite pack: no data for item " + std::to_string(row.itemType) + "/" +
                         std::to_string(row.itemCode));
        // Without data the name is emptied so that the layout's sample text does not pass for an
        // item, and the debug output names the type and code.
        setLabel(cell.getChildByTag(3).get(), "");
        return;
    }
    setLabel(cell.getChildByTag(3).get(), texts->name);
    setLabel(cell.getChildByTag(5).get(), texts->desc);
}

void openPackPopup(app::App& app, int k)
{
    auto& table = inviteTable(app);
    const auto& tier = table.tiers[static_cast<std::size_t>(k - 1)];
    auto* root = runningRoot(app);
    // A tier without a data row has no pack to show, and without a running scene there is nowhere
    // to open the pop-up.
    if (!tier || root == nullptr) {
        return;
    }
    auto popup = openModalPopup(app, *root, std::string(kPackPopupLayout), kInvitePopupTag, 100, kPagePriority);
    if (!popup) {
        return;
    }
    table.packShown = tier->packCode;
    const auto rows = packRows(ui::repository(app), tier->packCode);
    auto container = host::Node::create();
    // The content is at least as high as the view. Two rows need 146 and get 224; five rows need
    // 365 and get 365.
    const double height = std::max(kPackListSize.height, kPackCellSize.height * static_cast<double>(rows.size()));
    container->setContentSize({kPackListSize.width, height});
    for (std::size_t i = 0; i < rows.size(); ++i) {
        auto built = ui::readLayout(app, std::string(kPackCellLayout));
        if (!built) {
            // The index still moves on, so a cell whose layout cannot be read leaves a gap and the
            // others keep their places.
            continue;
        }
        fillPackCell(app, *built->root, rows[i]);
        // Rows are placed from the top down, since y grows upwards: with five rows the first sits
        // at 365 - 73 = 292, and x is (320 - 256) / 2 = 32.
        built->root->setPosition((kPackListSize.width - kPackCellSize.width) / 2,
                                 height - kPackCellSize.height * static_cast<double>(i + 1));
        container->addChild(built->root);
    }
    auto view = host::ScrollView::create(kPackListSize, container);
    view->setDirection(host::ScrollDirection::Vertical);
    view->setPosition(kPackListPosition);
    // Moves the content so that its top meets the top of the view: 224 - 365 = -141 for five rows,
    // 0 when the rows fit.
    view->setContentOffset({0, kPackListSize.height - height});
    popup->addChild(view, 5);
}

void fillInvitedRow(app::App& app, host::Node& row, const InvitedPlayer& player)
{
    if (auto frame = app::layoutMember<host::Sprite>(app, row, kInvitedFrame)) {
        fillCardFrame(app, *frame, ui::repository(app).find("Card", static_cast<double>(player.cardCode)), false);
    }
    if (auto label = app::layoutMember<host::LabelTTF>(app, row, kInvitedName)) {
        label->setString(player.name);
    }
    if (auto label = app::layoutMember<host::LabelTTF>(app, row, kInvitedPayCaption)) {
        label->setString(ui::texts(app).textOrEmpty("gui32", 51));
    }
    if (auto label = app::layoutMember<host::LabelTTF>(app, row, kInvitedPay)) {
        label->setString(numberText(player.firstPay));
    }
    // The friend list that the page asked for at its start; a player in it gets the added mark and
    // a disabled button.
    const auto& friends = friendsTable(app).playerHoldFriendInfo;
    const bool befriended =
        std::any_of(friends.begin(), friends.end(), [&](const FriendRecord& f) { return f.friendId == player.userId; });
    auto added = app::layoutMember<host::Sprite>(app, row, kInvitedAdded);
    // The sprite is captured by value because the button's callback keeps this lambda after the
    // function has returned.
    auto showAdded = [added] {
        if (added) {
            added->setVisible(true);
            // 128 of 255 in each channel draws the picture at about half its brightness.
            added->setColor({128, 128, 128});
        }
    };
    auto button = app::layoutMember<host::MenuItem>(app, row, kInvitedAdd);
    if (befriended) {
        showAdded();
    }
    if (!button) {
        return;
    }
    button->setEnabled(!befriended);
    app::App* a = &app;
    const long long id = player.userId;
    button->setCallback([a, id, showAdded](host::MenuItem& sender) {
        ui::playInterfaceSound(*a, ui::kConfirmSound);
        // Disabled and marked at the press, without waiting for the reply, so the same row cannot
        // send its request twice.
        sender.setEnabled(false);
        showAdded();
        app::send(*a, BefriendInvited{.friendId = id});
    });
}

void openInvitedPopup(app::App& app)
{
    auto* root = runningRoot(app);
    if (root == nullptr) {
        return;
    }
    auto popup =
        openModalPopup(app, *root, std::string(kInvitedPopupLayout), kInvitePopupTag, 100, kInvitedPopupPriority);
    if (!popup) {
        return;
    }
    for (int c = 1; c <= 4; ++c) {
        // Relies on the first four names in kInvitedPopupMembers being the captions, in the order
        // of the entry's parts.
        if (auto label = app::layoutMember<host::LabelTTF>(app, *popup, kInvitedPopupMembers[c - 1])) {
            label->setString(part(app, "gui32", 37, c));
        }
    }
    auto place = app::layoutMember<host::Node>(app, *popup, kInvitedListPlace);
    const auto& invited = invitationLists(app).playerInviteInfo;
    // Without the lists the pop-up stays open with its captions and no rows.
    if (!place || !invited) {
        return;
    }
    const auto viewSize = place->getContentSize();
    // Not raised to the view's height as in the pack list; the offset below makes up for it.
    const double height = kInvitedRowHeight * static_cast<double>(invited->size());
    auto container = host::Node::create();
    container->setContentSize({kInvitedRowWidth, height});
    for (std::size_t i = 0; i < invited->size(); ++i) {
        auto built = ui::readLayout(app, std::string(kInvitedRowLayout));
        if (!built) {
            continue;
        }
        fillInvitedRow(app, *built->root, (*invited)[i]);
        built->root->setPosition(0, height - kInvitedRowHeight * static_cast<double>(i + 1));
        container->addChild(built->root);
    }
    auto view = host::ScrollView::create(viewSize, container);
    view->setDirection(host::ScrollDirection::Vertical);
    // Works for short lists too: two rows are 144 high, so in a view of 200 the offset is 56 and
    // the first row's top lies at 144 + 56 = 200.
    view->setContentOffset({0, viewSize.height - height});
    place->addChild(view);
    // The rows' buttons take touches before the pop-up's layer, as its own menu does.
    host::forEachDescendant(*container, [](host::Node& n) {
        if (auto* menu = dynamic_cast<host::Menu*>(&n)) {
            // One lower than the layer's -131, so -132 goes first. The rows must already be in the
            // container, since the walk reaches only what is there.
            menu->setTouchPriority(kInvitedPopupPriority - 1);
        }
    });
}

// --- the page --------------------------------------------------------------------------------

void onPageButton(app::App& app, host::Node& page, host::MenuItem& button, int k)
{
    // The list of invited players opens without the bounce and the menu pause that the other
    // buttons get.
    if (k == 3) {
        ui::playInterfaceSound(app, ui::kConfirmSound);
        openInvitedPopup(app);
        return;
    }
    pressPageButton(app, button);
    if (k == 1) {
        submitCode(app);
    } else if (k == 4) {
        claimRebate(app, button);
    } else if (k >= 5 && k <= 8) {
        // Buttons 5 to 8 are tiers 1 to 4, so button 6 claims tier 2.
        claimTier(app, page, k - 4);
    } else {
        // The remaining numbers, 2 and 9 to 11, have no action and answer with the not-open tip.
        ui::tip(app, text(app, kNotOpenTip));
    }
}

void enableMenus(app::App& app, const host::NodePtr& page)
{
    // The page owns its buttons and they own their callbacks, so a strong pointer in a callback
    // would keep the page alive for good.
    host::WeakNodePtr weak = page;
    app::App* a = &app;
    if (auto* menu = dynamic_cast<host::Menu*>(at(page.get(), {kIconMenuHolder, kIconMenuTag}))) {
        menu->setEnabled(true);
        menu->setTouchPriority(kPagePriority);
        for (int tag = kFirstIcon + 1; tag <= kFirstIcon + kTierCount; ++tag) {
            if (auto* item = dynamic_cast<host::MenuItem*>(invitePageIcon(*page, tag))) {
                // Passes the tier number, not the tier itself, so the pop-up reads the tiers as
                // they are at the press.
                item->setCallback([a, tag](host::MenuItem&) { openPackPopup(*a, tag - kFirstIcon); });
            }
        }
    }
    if (auto* menu = dynamic_cast<host::Menu*>(at(page.get(), {kPageMenuTag, kPageMenuTag}))) {
        menu->setEnabled(true);
        menu->setTouchPriority(kPagePriority);
        for (int k = 1; k <= 11; ++k) {
            // Numbers the layout has no button for are skipped.
            if (auto* item = dynamic_cast<host::MenuItem*>(invitePageButton(*page, k))) {
                item->setCallback([a, weak, k](host::MenuItem& sender) {
                    if (auto p = weak.lock()) {
                        onPageButton(*a, *p, sender, k);
                    }
                });
            }
        }
    }
}

// Labels draw no underline of their own: a one-point line under the text.
void underline(host::LabelTTF& label)
{
    constexpr int kUnderlineTag = 7001;
    // The old line is removed first because its width was that of the earlier text; the fixed tag
    // is how it is found again.
    if (auto old = label.getChildByTag(kUnderlineTag)) {
        old->removeFromParent(true);
    }
    const auto size = label.getContentSize();
    label.addChild(host::LayerColor::create({255, 255, 255, 255}, {size.width, 1}), 0, kUnderlineTag);
}

void fillCounts(app::App& app, host::Node& page)
{
    const auto& lists = invitationLists(app);
    setLabel(at(&page, {2, 1, 4}), ownInviteCode(app));
    // Missing lists count as nobody invited, so the page still shows a 0.
    const std::size_t invited = lists.playerInviteInfo ? lists.playerInviteInfo->size() : 0;
    if (auto* count = dynamic_cast<host::LabelTTF*>(at(&page, {2, 3, 4}))) {
        count->setString(text(app, kInvitedCountText) + std::to_string(invited) + text(app, kAfterNumberText));
        // Comes after the text is set, because the line takes its width from the label's new size.
        underline(*count);
    }
    // Two sums over the same players: first what is still waiting to be claimed, then everything.
    setLabel(at(&page, {2, 4, 4}), rebateText(waitingRebate(lists)));
    setLabel(at(&page, {2, 5, 4}), rebateText(totalRebate(lists)));
}

void fillTiers(app::App& app, host::Node& page)
{
    auto& table = inviteTable(app);
    // Kept in the table because the claim buttons and the pack pop-up use these same tiers later.
    table.tiers = readInviteTiers(ui::repository(app));
    const auto& repo = ui::repository(app);
    auto& textures = ui::engine(app).textures;
    const auto trace = ui::viewTrace(app);
    const auto& lists = invitationLists(app);
    for (int k = 1; k <= kTierCount; ++k) {
        const auto& tier = table.tiers[static_cast<std::size_t>(k - 1)];
        if (tier) {
            // Tier k's section has the tag 5 + k, so tier 1 is section 6. The label joins the text
            // before the number, the number, and the text after it.
            setLabel(at(&page, {2, 5 + k, 3}), part(app, kInviteTexts, kTierLabelText, 1) +
                                                   numberText(static_cast<double>(tier->inviteNum)) +
                                                   text(app, kAfterNumberText));
            if (const auto* pack = repo.find("Item", static_cast<double>(tier->packCode))) {
                if (auto* icon = dynamic_cast<host::Sprite*>(at(&page, {2, 5 + k, 7}))) {
                    // If the pack's row or its picture is not found, the layout's own picture
                    // stays.
                    if (auto t = data::getItemSpriteFrame(textures, pack->textOr("icon", ""), trace)) {
                        icon->setTexture(t);
                    }
                }
            }
        }
        if (auto* frame = dynamic_cast<host::Sprite*>(at(&page, {2, 5 + k, 6}))) {
            // Tiers 1 and 3 take the equipment border, tier 2 takes bar frame 5 and tier 4 bar
            // frame 6.
            auto t = (k % 2 == 1) ? ui::getEquipBorder(textures, 6)
                                  : data::getBarSpriteFrame(textures, k == 2 ? 5 : 6, trace);
            if (t) {
                frame->setTexture(t);
            }
        }
        // Shown first for each tier; the claimed case below hides it again, so this has to come
        // before the switch.
        setShown(at(&page, {kPageMenuTag, 4 + k}), true);
        switch (tierState(lists, tier, k)) {
        case TierState::Claimed:
            showTierClaimed(page, k);
            break;
        case TierState::Short:
            setEnabled(invitePageButton(page, 4 + k), false);
            break;
        // An unknown tier keeps a usable button like an open one, and claimTier then answers the
        // press with a tip.
        case TierState::Open:
        case TierState::Unknown:
            break;
        }
    }
}

void makeCodeField(app::App& app, host::Node& page)
{
    auto& table = inviteTable(app);
    // A field left from an earlier fill is taken out of the tree, so two fields never lie on top
    // of each other here.
    if (auto old = table.codeField.lock()) {
        old->removeFromParent(true);
    }
    host::TextFieldConfig config;
    config.placeholder = text(app, kCodePlaceholder);
    config.fontName = "Helvetica-Bold";
    config.fontSize = 24;
    config.size = {280, 65};
    config.maxLength = kCodeMaxChars;
    config.textColor = kFieldColour;
    config.placeholderColor = kFieldColour;
    auto field = host::CursorTextField::create(config);
    // Built at double size and halved: 280 by 65 covers 140 by 32.5 in its parent.
    field->setScale(0.5);
    if (auto* marker = at(&page, {2, 2, 4})) {
        field->setPosition(marker->getPosition());
        if (auto* section = marker->getParent()) {
            // Added beside the marker, whose position is measured in the same parent; without a
            // marker the field goes on the page itself.
            section->addChild(field, 10);
        }
    } else {
        page.addChild(field, 10);
    }
    table.codeField = field;
}

void setFixedTexts(app::App& app, host::Node& page)
{
    for (int i = 1; i <= 6; ++i) {
        // Fills tags 5 to 10. Tag 4 of the same section is the player's own code, which fillCounts
        // sets.
        setLabel(at(&page, {2, 1, 4 + i}), part(app, "gui32", 36, i));
    }
    setLabel(at(&page, {2, 2, 2}), part(app, "gui32", 33, 1));
    setLabel(at(&page, {2, 2, 3}), part(app, "gui32", 33, 2));
    const auto& texts = ui::texts(app);
    setLabel(at(&page, {2, 3, 3}), texts.textOrEmpty("gui32", 42));
    setLabel(at(&page, {2, 4, 3}), texts.textOrEmpty("gui32", 43));
    setLabel(at(&page, {2, 5, 3}), texts.textOrEmpty("gui32", 44));
}

void onTierClaimed(app::App& app, const app::ReplyOf<ClaimInviteTier>& reply)
{
    auto& table = inviteTable(app);
    // Read and cleared before the outcome is looked at, so neither a success nor a refusal leaves
    // the tier marked as waiting.
    const auto tier = table.tierInFlight;
    table.tierInFlight.reset();
    auto page = table.page.lock();
    if (const auto* ok = std::get_if<InviteClaimReply>(&reply)) {
        // The data and lists are stored before the prompt is refreshed, and whether or not the
        // page still exists; only the pictures need the page.
        app::updateDataCache(app, ok->update);
        // Replaces the lists whole, so tierState works from the reply from here on.
        invitationLists(app) = ok->fields;
        app::callEntry<shop::ActivityPromptKey>(app, kInvitationActivity);
        app::send(app, GetInvitePrompt{.rank = ui::currentLineupLetter(app)}, {.silent = true});
        if (page && tier) {
            showTierClaimed(*page, *tier);
        }
        return;
    }
    // Refused: the tier is as it was, its button usable again.
    if (page && tier) {
        setEnabled(invitePageButton(*page, 4 + *tier), true);
    }
}

void onRebateClaimed(app::App& app, const InviteClaimReply& reply)
{
    // Same order as for a tier: the player data, then the lists, then the prompt.
    app::updateDataCache(app, reply.update);
    invitationLists(app) = reply.fields;
    app::callEntry<shop::ActivityPromptKey>(app, kInvitationActivity);
    app::send(app, GetInvitePrompt{.rank = ui::currentLineupLetter(app)}, {.silent = true});
}

void onCodeAccepted(app::App& app, const InviteCodeReply& reply)
{
    app::updateDataCache(app, reply.update);
    // The player may have left the page before the reply; the rewards are stored and shown all the
    // same.
    if (auto field = codeField(app)) {
        field->setString("");
    }
    ui::showPopAward(app, std::optional<std::vector<ui::RewardEntry>>(reply.fields.rewardInfo));
}

} // namespace

InvitationLists& invitationLists(app::App& app)
{
    // The activity screen stores the lists before it runs this module: made on first use, kept.
    if (auto* lists = app.findState<InvitationLists>()) {
        return *lists;
    }
    app::App* a = &app;
    // Added only when the lists are first made, so there is one step. It assigns empty lists into
    // the same object, and references to it stay valid.
    app.state<app::LogoutSteps>().add("resetInvitationLists", app::LogoutPhase::ResetState,
                                      [a] { a->state<InvitationLists>() = InvitationLists{}; });
    return app.makeState<InvitationLists>();
}

InviteTable& inviteTable(app::App& app)
{
    // Made by guiInviteModule, which has to run before this is called.
    return app.state<InviteTable>();
}

void storeInvitationLists(app::App& app, const InvitationLists& lists)
{
    // Works before the module has run, because invitationLists makes the state on first use.
    invitationLists(app) = lists;
}

host::Node* invitePageButton(host::Node& page, int k)
{
    return at(&page, {kPageMenuTag, kPageMenuTag, k});
}

host::Node* invitePageIcon(host::Node& page, int tag)
{
    return at(&page, {kIconMenuHolder, kIconMenuTag, tag});
}

std::vector<std::optional<InviteTier>> readInviteTiers(const data::Repository& repo)
{
    // One entry per tier even when a row is missing, so index k - 1 is tier k in every case and a
    // gap is an empty entry.
    std::vector<std::optional<InviteTier>> tiers(kTierCount);
    for (int k = 1; k <= kTierCount; ++k) {
        if (const auto* row = repo.find("Invite", static_cast<double>(k))) {
            // A row without inviteNum reads as 0, which tierState treats as reached with nobody
            // invited.
            tiers[static_cast<std::size_t>(k - 1)] = InviteTier{static_cast<long long>(row->numberOr("inviteNum", 0)),
                                                                static_cast<long long>(row->numberOr("packCode", 0))};
        }
    }
    return tiers;
}

TierState tierState(const InvitationLists& lists, const std::optional<InviteTier>& tier, int k)
{
    // Missing lists differ from an empty one: missing gives Unknown, while an empty list makes a
    // tier that needs 3 players Short.
    if (!lists.playerInviteInfo) {
        return TierState::Unknown;
    }
    // Checked before the claimed rewards. With a need of 3, two invited players give Short; three
    // give Claimed if a reward has code k, otherwise Open.
    if (!tier || static_cast<long long>(lists.playerInviteInfo->size()) < tier->inviteNum) {
        return TierState::Short;
    }
    // A missing reward list counts as nothing claimed yet.
    if (lists.playerInviteRewardInfo) {
        for (const auto& r : *lists.playerInviteRewardInfo) {
            if (r.rewardCode == k) {
                return TierState::Claimed;
            }
        }
    }
    return TierState::Open;
}

std::optional<int> inviteCodeRefusal(const std::string& code, const std::string& ownCode, const InvitationLists& lists)
{
    // The order matters: without a player record the own code is empty too, and this check keeps
    // an empty entry from getting the own-code tip.
    if (code.empty()) {
        return kNoCodeTip;
    }
    if (code == ownCode) {
        return kOwnCodeTip;
    }
    if (lists.playerInviteInfo) {
        for (const auto& p : *lists.playerInviteInfo) {
            // Refuses the code of a player who is already among those this player invited.
            if (p.invitedCode == code) {
                return kInvitedCodeTip;
            }
        }
    }
    return std::nullopt;
}

double waitingRebate(const InvitationLists& lists)
{
    double sum = 0;
    // A missing list sums to 0. The loop runs over a copy, which lives until the loop ends.
    for (const auto& p : lists.playerInviteInfo.value_or(std::vector<InvitedPlayer>{})) {
        // Only state 1 counts as waiting: payments of 10 in state 1 and 20 in another state give
        // 10 here and 30 in totalRebate.
        sum += p.firstPayState == 1 ? p.firstPay : 0;
    }
    return sum;
}

double totalRebate(const InvitationLists& lists)
{
    double sum = 0;
    for (const auto& p : lists.playerInviteInfo.value_or(std::vector<InvitedPlayer>{})) {
        sum += p.firstPay;
    }
    return sum;
}

bool rebateClaimable(const InvitationLists& lists)
{
    const auto& invited = lists.playerInviteInfo;
    const bool waiting = invited && std::any_of(invited->begin(), invited->end(),
                                                [](const InvitedPlayer& p) { return p.firstPayState == 1; });
    // Both parts are needed: a player in state 1 whose payment is 0 leaves nothing to claim.
    return waiting && waitingRebate(lists) > 0;
}

std::string rebateText(double sum)
{
    return "x" + numberText(sum);
}

std::vector<PackRow> packRows(const data::Repository& repo, long long itemId)
{
    std::vector<PackRow> rows;
    const auto* item = repo.find("Item", static_cast<double>(itemId));
    if (item == nullptr) {
        return rows;
    }
    const auto type = static_cast<long long>(item->numberOr("type", 0));
    if (type == kPlainItem) {
        // A plain item is its own content, once. An item of a type other than these two gives no
        // rows, and so an empty list in the pop-up.
        rows.push_back({kPlainItem, itemId, 1});
    } else if (type == kPackItem) {
        if (const auto* packs = repo.table("Item_Pack")) {
            for (const auto& r : packs->records()) {
                // The default of -1 keeps a record without a reward column from matching an item
                // with id 0. Matches keep the table's order.
                if (static_cast<long long>(r.numberOr("reward", -1)) == itemId) {
                    rows.push_back({static_cast<long long>(r.numberOr("itemType", 0)),
                                    static_cast<long long>(r.numberOr("itemCode", 0)), r.numberOr("num", 0)});
                }
            }
        }
    }
    return rows;
}

std::optional<PackRowTexts> packRowTexts(const data::Repository& repo, const data::TranslateTable& texts,
                                         const PackRow& row)
{
    const std::string count = numberText(row.num);
    // Looks the row's code up in a table; a missing record gives nothing, which fillPackCell logs.
    // With a count of 3 the name reads as the record's name followed by "X3".
    const auto named = [&](const char* table, const char* descColumn, bool withCount) -> std::optional<PackRowTexts> {
        const auto* r = repo.find(table, static_cast<double>(row.itemCode));
        if (r == nullptr) {
            return std::nullopt;
        }
        auto name = r->textOr("name", "");
        return PackRowTexts{withCount ? name + "X" + count : name, r->textOr(descColumn, "")};
    };
    // Currencies have no record of their own: the name is a fixed text, and the count goes into
    // the description instead of the name.
    const auto currency = [&](int entry) {
        return PackRowTexts{texts.textOrEmpty("gui31", static_cast<std::size_t>(entry)),
                            texts.textOrEmpty("gui31", 26) + count};
    };
    // The item type decides which table the code belongs to, so the same code under another type
    // is another item.
    switch (row.itemType) {
    case 6: {
        const auto* card = repo.find("Card", static_cast<double>(row.itemCode));
        if (card == nullptr) {
            return std::nullopt;
        }
        return PackRowTexts{card->textOr("name", "") + "X" + count, data::getCardDesc(repo, *card)};
    }
    case 2:
        return currency(2);
    case 1:
        return currency(1);
    case 12:
        return currency(27);
    case 3:
        return currency(7);
    case 7:
        return named("Equipment", "equipesc", true);
    case 10:
        return named("CardPiece", "desc", true);
    case 13:
        // The one table lookup here that leaves the count out of the name.
        return named("stone", "desc", false);
    default:
        // Types not listed above are looked up as ordinary items.
        return named("Item", "desc", true);
    }
}

void gui_invite_init(app::App& app, host::Node& pageRootNode)
{
    // The page must already be owned by a shared pointer, or this call throws.
    auto page = pageRootNode.shared_from_this();
    auto& table = inviteTable(app);
    table.page = page;
    app::App* a = &app;
    // On leaving, the keyboard is let go before the field is forgotten. The callback captures only
    // the app, not the page that holds it.
    page->setOnExitCallback([a](host::Node&) {
        if (auto field = codeField(*a)) {
            field->detachWithIME();
        }
        inviteTable(*a).codeField.reset();
    });
    setFixedTexts(app, *page);
    // A delay of 0 leaves the menus to the scheduler instead of enabling them inside this call.
    // The page may be gone by then, so it is held weakly.
    app.director().scheduler().scheduleOnce(
        [a, weak = host::WeakNodePtr(page)](double) {
            if (auto p = weak.lock()) {
                enableMenus(*a, p);
            }
        },
        0);
    if (auto* layer = dynamic_cast<host::Layer*>(page.get())) {
        layer->enableTouch(kPagePriority, false, [](host::Layer::TouchEvent, const host::Touch&) { return true; });
    }
    fillCounts(app, *page);
    makeCodeField(app, *page);
    fillTiers(app, *page);
    // The answer only fills the friends table, which the pop-up of invited players reads when it
    // opens.
    app::send(app, GetInvitePageFriends{});
}

void guiInviteModule(app::App& app)
{
    ensureFriendsTable(app);
    app.makeState<InviteTable>();
    // Called for its effect: it makes the lists and their logout step, or keeps the lists the
    // activity screen has already stored.
    invitationLists(app);
    auto& fuc = app.state<app::SceneFuc>();
    // The slot is shared with the activity screen, so it is made only if it is not there yet.
    if (!fuc.hasSlot(kActivitySlot)) {
        fuc.ensureSlot(kActivitySlot);
    }
    app::App* a = &app;
    fuc.on<GetInvitePageFriends>(
        [a](const FriendListReply& r) { friendsTable(*a).playerHoldFriendInfo = r.playerHoldFriendInfo; });
    // Takes the whole outcome, not just a successful reply, because a refusal has to make the
    // tier's button usable again.
    fuc.on<ClaimInviteTier>([a](const app::ReplyOf<ClaimInviteTier>& r) { onTierClaimed(*a, r); });
    fuc.on<ClaimInviteRebate>([a](const InviteClaimReply& r) { onRebateClaimed(*a, r); });
    fuc.on<EnterInviteCode>([a](const InviteCodeReply& r) { onCodeAccepted(*a, r); });
    fuc.on<BefriendInvited>([a](const data::Unread&) { ui::tip(*a, text(*a, kBefriendSentTip)); });
    ui::setHandler(app, "friendInviteBackSelector", [a](host::Node& sender) {
        pressPageButton(*a, sender);
        // Both pop-ups of this page open under the same tag, so one back button closes whichever
        // is up.
        closeChild(runningRoot(*a), kInvitePopupTag);
    });
}

} // namespace social
