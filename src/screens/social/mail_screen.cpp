/*
 * Runs the mail list with its detail panel, and an older separate detail screen, over one shared
 * list of mails. Tapping a row copies that mail into `mail_islooking_info`; the panel, its buttons
 * and the older screen work from this copy, so the read and claim handlers bring both the copy and
 * the list up to date. Taps, buttons and a sweep timer send requests, and the handlers registered
 * by the two module functions take the replies, change the list and redraw. Those functions create
 * the state that the init functions use, so they have to run first. Lookups start from the scene
 * table and yield null when the screen is not there, which lets a late reply update the data
 * without a view.
 */
#include "screens/social/mail_screen.h"

#include <algorithm>

#include "app/application.h"
#include "app/layout_binding.h"
#include "app/open_screen.h"
#include "app/player_store_app.h"
#include "app/scene_fuc.h"
#include "app/scene_table.h"
#include "host/engine/actions_interval.h"
#include "host/engine/director.h"
#include "app/screen_state.h"
#include "data/item_icons.h"
#include "data/win01b_data.h"
#include "host/engine/label.h"
#include "host/engine/menu.h"
#include "host/engine/node_path.h"
#include "host/engine/sprite.h"
#include "host/engine/table_view.h"
#include "screens/social/info_tables.h"
#include "ui/button_guards.h"
#include "ui/link_entries.h"
#include "ui/shared_bars_app.h"
#include "ui/ui_services.h"

namespace social {

namespace {

// Text table shared by both mail screens; the numbers below are its entries.
constexpr const char* kTexts = "gui25";
constexpr int kDaysText = 1;
constexpr int kHoursText = 2;
constexpr int kSweptTip = 3;
constexpr int kNoMailTip = 4;
constexpr int kGiftWaitsTip = 5;
constexpr int kNothingToClaimTip = 6;
constexpr int kNothingToSweepTip = 8;
constexpr int kJustNowText = 9;
constexpr host::Size kMailCellSize{320, 60};
constexpr host::Size kMailListSize{320, 270};
constexpr host::Vec2 kMailListPosition{0, 90};
constexpr double kSlideSeconds = 0.33;
constexpr int kSlots = 5;
constexpr double kIconScale = 0.375;

MailModuleState& module(app::App& app)
{
    return app.state<MailModuleState>();
}

// The one list both screens share. Replies assign a whole new vector to it, so no pointer or
// iterator into it may be kept across a reply.
std::vector<MailRecord>& mails(app::App& app)
{
    return infoTables(app).mailInfo;
}

// Null when there is no visit or its layer is already gone, since the visit holds the layer
// weakly.
host::NodePtr layerOf(app::App& app)
{
    auto* visit = mailVisit(app);
    return visit ? visit->layer.lock() : nullptr;
}

host::Node* panelOf(app::App& app)
{
    auto layer = layerOf(app);
    return layer ? layer->getChildByTag(kMailPanelTag).get() : nullptr;
}

// The cast yields null for a missing node as well as for one that is no label, so callers pass
// lookup results unchecked.
void setLabel(host::Node* node, const std::string& text)
{
    if (auto* label = dynamic_cast<host::LabelTTF*>(node)) {
        label->setString(text);
    }
}

void setShown(host::Node* node, bool on)
{
    if (node != nullptr) {
        node->setVisible(on);
    }
}

// Sorts before reloading because cells and taps address mails by their position in the list.
// Without a visit the sorting still happens and the redraw is skipped.
void reload(app::App& app)
{
    sortMails(mails(app));
    if (auto* visit = mailVisit(app)) {
        if (auto list = std::dynamic_pointer_cast<host::TableView>(visit->list.lock())) {
            list->reloadData();
        }
    }
}

// The result points into the shared vector: use it before the next sort or reply, which would put
// another mail there or free the storage.
MailRecord* listEntry(app::App& app, long long id)
{
    auto& list = mails(app);
    auto it = std::find_if(list.begin(), list.end(), [id](const MailRecord& m) { return m.id == id; });
    return it == list.end() ? nullptr : &*it;
}

// Rows count from 1. A row out of range or a layout that fails to load gives an empty cell of the
// normal size, so the list always gets a node.
host::NodePtr mailCell(app::App& app, std::size_t row)
{
    auto cell = host::Node::create();
    cell->setContentSize(kMailCellSize);
    const auto& list = mails(app);
    if (row < 1 || row > list.size()) {
        return cell;
    }
    auto built = ui::readLayout(app, std::string(kMailCellLayout));
    if (!built) {
        return cell;
    }
    auto root = built->root;
    cell->addChild(root);
    const auto& mail = list[row - 1];
    setLabel(root->getChildByTag(1).get(), mail.title);
    setLabel(root->getChildByTag(2).get(), mailAgeText(ui::texts(app), ui::serverSeconds(app), mail.commitTime));
    // State 0 is unread, 1 read, 2 claimed. A gift (type 2) shows exactly one of tags 4 and 5,
    // waiting or claimed; other mails show neither.
    setShown(root->getChildByTag(3).get(), mail.mailState == 0);
    const bool gift = mail.mailType == 2;
    setShown(root->getChildByTag(4).get(), gift && mail.mailState != 2);
    setShown(root->getChildByTag(5).get(), gift && mail.mailState == 2);
    return cell;
}

host::NodePtr framePicture(app::App& app, const std::string& name)
{
    return host::Sprite::create(ui::engine(app).textures, std::string(data::COMMON_NOTPLIST_SOURCE_PATH) + name,
                                {90, 34});
}

// Rewrites the panel from the open copy, not from the list. One panel serves all mails, so each
// part must be set in both directions, shown and hidden, or it would keep the look of the previous
// mail.
void fillPanel(app::App& app)
{
    auto* panel = panelOf(app);
    const auto& open = infoTables(app).mail_islooking_info;
    if (panel == nullptr || !open) {
        return;
    }
    const auto& mail = *open;
    setLabel(panel->getChildByTag(1).get(), mail.title);
    setLabel(host::childByTags(panel, {2, 1}), mail.content);
    auto* claim = dynamic_cast<host::MenuItemSprite*>(host::childByTags(panel, {2, 80, 3}));
    auto* state = dynamic_cast<host::Sprite*>(host::childByTags(panel, {2, 2}));
    auto* slots = panel->getChildByTag(3).get();
    auto* currencies = panel->getChildByTag(4).get();
    const bool gift = mail.mailType == 2;
    const long long amounts[] = {mail.gold, mail.money, mail.friendPoint};
    for (int i = 1; i <= 4; ++i) {
        auto* label = currencies != nullptr ? currencies->getChildByTag(i).get() : nullptr;
        // Four labels but three amounts: the test `i <= 3` comes before the array access, so label
        // 4 is always hidden and `amounts[3]` is never read.
        const bool shown = gift && i <= 3 && amounts[i - 1] > 0;
        setShown(label, shown);
        if (shown) {
            setLabel(label, std::to_string(amounts[i - 1]));
        }
    }
    // A mail that is no gift gets an empty list here, which turns all five slots to their empty
    // look below.
    const auto attachments = gift ? attachmentsOf(mail) : std::vector<Attachment>{};
    const auto& repo = ui::repository(app);
    // Slot i owns the tags i (count), i + 5 (icon), i + 10 and i + 15 (shown while empty). Slot 2
    // thus uses 2, 7, 12 and 17. As attachmentsOf gives two entries at most, slots 3 to 5 stay
    // empty.
    for (int i = 1; i <= kSlots; ++i) {
        const bool filled = static_cast<std::size_t>(i) <= attachments.size();
        auto* count = slots != nullptr ? slots->getChildByTag(i).get() : nullptr;
        auto* icon = slots != nullptr ? dynamic_cast<host::Sprite*>(slots->getChildByTag(i + 5).get()) : nullptr;
        setShown(count, filled);
        setShown(icon, filled);
        setShown(slots != nullptr ? slots->getChildByTag(i + 10).get() : nullptr, filled);
        setShown(slots != nullptr ? slots->getChildByTag(i + 15).get() : nullptr, !filled);
        if (!filled) {
            continue;
        }
        const auto& a = attachments[static_cast<std::size_t>(i - 1)];
        setLabel(count, attachmentCountText(a.count));
        // Card and item codes are looked up in separate tables, so the attachment's flag has to
        // choose the table.
        const auto* row = repo.find(a.card ? "Card" : "Item", static_cast<double>(a.code));
        if (icon != nullptr && row != nullptr) {
            if (auto t =
                    data::getItemSpriteFrame(ui::engine(app).textures, row->textOr("icon", ""), ui::viewTrace(app))) {
                icon->setTexture(t);
            }
            icon->setScale(kIconScale);
        }
    }
    if (claim == nullptr) {
        return;
    }
    // Without a gift the claim button is greyed and disabled, and its images are left as they
    // were.
    if (!gift) {
        claim->setColor({90, 90, 90});
        claim->setEnabled(false);
        return;
    }
    // Takes back the grey tint that a mail without a gift may have left on this same button.
    claim->setColor({255, 255, 255});
    // Judged by the contents alone, not by mailState. That is why onGiftClaimed switches the
    // button off itself after calling this, and why mailPanelButton tests the state again.
    const bool claimable = hasSomethingToClaim(mail);
    claim->setNormalImage(framePicture(app, claimable ? "btn_1063.png" : "btn_1067.png"));
    claim->setSelectedImage(framePicture(app, claimable ? "btn_1063.png" : "btn_1067.png"));
    claim->setEnabled(claimable);
    if (state != nullptr) {
        state->setTexture(ui::engine(app).textures.addImage(std::string(data::COMMON_NOTPLIST_SOURCE_PATH) +
                                                            (claimable ? "btn_81.png" : "btn_1173.png")));
    }
}

// Hiding leaves `mail_islooking_info` set, so a request sent after closing still knows its mail.
void showPanel(app::App& app, bool on)
{
    if (auto* panel = panelOf(app)) {
        panel->setVisible(on);
        if (on) {
            fillPanel(app);
        }
    }
}

host::Node* topBar(app::App& app)
{
    return app.state<ui::SharedBarsState>().TopTipsCCB.get();
}

// The refresh is reached through a registered entry; with no bar or no entry nothing happens.
void refreshTopBar(app::App& app)
{
    if (auto* bar = topBar(app)) {
        if (const auto* refresh = app.entries().find<ui::links::RefreshPlayerInfo>()) {
            (*refresh)(*bar);
        }
    }
}

// Timers are unscheduled before the records go, because the records hold the ids needed to stop
// them. Calling it with no sweep running does nothing.
void stopSweeps(app::App& app)
{
    for (const auto& sweep : module(app).sweeps) {
        app.director().scheduler().unschedule(sweep.timer);
    }
    module(app).sweeps.clear();
}

// One tick of a sweep: sends a delete for the first sweepable mail, or ends the sweep when none is
// left. The DeleteMail reply replaces the list, so the next search moves on to another mail.
void sweepTick(app::App& app, host::TimerId timer)
{
    auto& sweeps = module(app).sweeps;
    auto it = std::find_if(sweeps.begin(), sweeps.end(), [timer](const auto& s) { return s.timer == timer; });
    if (it == sweeps.end()) {
        return;
    }
    const auto& list = mails(app);
    auto next = std::find_if(list.begin(), list.end(), sweepable);
    if (next != list.end()) {
        app::send(app, DeleteMail{.id = next->id});
        it->deleted = true;
        return;
    }
    // Copied out because the erase below invalidates `it`, and the tip still needs the flag.
    const bool deleted = it->deleted;
    app.director().scheduler().unschedule(timer);
    sweeps.erase(it);
    const auto& texts = ui::texts(app);
    // An empty list wins over the flag: a sweep that deleted the last mail reports entry 4. If two
    // mails went and an unclaimed gift remains, it is entry 3; if nothing could be deleted, entry
    // 8.
    ui::tip(app, texts.textOrEmpty(kTexts, list.empty() ? kNoMailTip : deleted ? kSweptTip : kNothingToSweepTip));
}

// The order matters: the store changes go in before the top bar is refreshed, and the new list
// before the open copy is renewed from it, which in turn precedes filling the panel.
void onGiftClaimed(app::App& app, const MailGiftReply& reply)
{
    app::updateDataCache(app, reply.update);
    mails(app) = reply.fields.msgMailInfo;
    reload(app);
    auto& open = infoTables(app).mail_islooking_info;
    // If the reply's list no longer holds the open mail, the earlier copy stays.
    if (open) {
        if (const auto* fresh = listEntry(app, open->id)) {
            open = *fresh;
        }
    }
    fillPanel(app);
    refreshTopBar(app);
    // Comes after fillPanel, which could enable the button again because it looks at the contents
    // and not at the claimed state. The button is held weakly and may be gone by the time the
    // reply arrives.
    auto button = module(app).claimButton.lock();
    if (auto* claim = dynamic_cast<host::MenuItemSprite*>(button.get())) {
        claim->setNormalImage(framePicture(app, "btn_1067.png"));
        claim->setEnabled(false);
    }
    if (auto* panel = panelOf(app)) {
        if (auto* state = dynamic_cast<host::Sprite*>(host::childByTags(panel, {2, 2}))) {
            state->setTexture(
                ui::engine(app).textures.addImage(std::string(data::COMMON_NOTPLIST_SOURCE_PATH) + "btn_1173.png"));
        }
    }
}

} // namespace

// --- rules -------------------------------------------------------------------------------------

int mailRank(const MailRecord& mail)
{
    // Unread mails rank 3, read gifts still unclaimed 2, everything else 1; sortMails puts the
    // higher rank first.
    if (mail.mailState == 0) {
        return 3;
    }
    return mail.mailState == 1 && mail.mailType == 2 ? 2 : 1;
}

void sortMails(std::vector<MailRecord>& list)
{
    // Rank decides before time: an unread mail of time 100 stands above a read one of time 900.
    // Within a rank the newest comes first, and mails equal in both keep their order.
    std::stable_sort(list.begin(), list.end(), [](const MailRecord& a, const MailRecord& b) {
        const int ra = mailRank(a);
        const int rb = mailRank(b);
        return ra != rb ? ra > rb : a.commitTime > b.commitTime;
    });
}

std::string mailAgeText(const data::TranslateTable& texts, long long nowSeconds, long long commitTimeMs)
{
    // The commit time is in milliseconds, the clock in seconds. With now 7300 and commit 100000
    // this is (7300 - 100) / 3600 = 2 hours. A commit time ahead of the clock is clamped to 0 and
    // reads as just now.
    const long long hours = std::max<long long>(0, (nowSeconds - commitTimeMs / 1000) / 3600);
    // Exactly 24 hours is still given in hours; 25 to 47 hours give 1 day, as the division drops
    // the rest.
    if (hours > 24) {
        return std::to_string(hours / 24) + texts.textOrEmpty(kTexts, kDaysText);
    }
    if (hours == 0) {
        return texts.textOrEmpty(kTexts, kJustNowText);
    }
    return std::to_string(hours) + texts.textOrEmpty(kTexts, kHoursText);
}

std::string attachmentCountText(long long count)
{
    // 10000 is written in full as "x10000"; above it the rest is cut off, not rounded: 10001 gives
    // "x1w" and 25999 gives "x2w".
    if (count > 10000) {
        return "x" + std::to_string(count / 10000) + "w";
    }
    return "x" + std::to_string(count);
}

// The card always comes before the item, and code 0 means there is none. The order decides which
// panel slot each one fills.
std::vector<Attachment> attachmentsOf(const MailRecord& mail)
{
    std::vector<Attachment> out;
    if (mail.cardCode != 0) {
        out.push_back({true, mail.cardCode, mail.cardNum});
    }
    if (mail.itemCode != 0) {
        out.push_back({false, mail.itemCode, mail.itemNum});
    }
    return out;
}

bool hasSomethingToClaim(const MailRecord& mail)
{
    return mail.gold > 0 || mail.money > 0 || mail.friendPoint > 0 || !attachmentsOf(mail).empty();
}

// True for a plain mail (type 1) even while unread, and for a gift once claimed. The panel uses it
// both ways: true allows deleting, false allows claiming.
bool finishedWith(const MailRecord& mail)
{
    return mail.mailType == 1 || mail.mailState == 2;
}

// Stricter than finishedWith: a plain mail must have been read, so a sweep leaves unread mails
// alone, and gifts until they are claimed.
bool sweepable(const MailRecord& mail)
{
    return mail.mailState == 2 || (mail.mailState == 1 && mail.mailType == 1);
}

// --- the screen --------------------------------------------------------------------------------

MailVisit* mailVisit(app::App& app)
{
    // Null while no scene stands under the mail key; callers check for it, as replies may arrive
    // when the screen is closed.
    auto scene = app.state<app::SceneTable>().scene(std::string(kMailSceneKey));
    return scene ? app::visitState<MailVisit>(scene.get()) : nullptr;
}

const std::vector<MailRecord>& mailList(app::App& app)
{
    return mails(app);
}

bool mailPanelShown(app::App& app)
{
    auto* panel = panelOf(app);
    return panel != nullptr && panel->isVisible();
}

// Row counts from 1, as in mailCell. Taps are ignored while the panel is up, so the open copy
// cannot change beneath it.
void openMail(app::App& app, std::size_t row)
{
    const auto& list = mails(app);
    if (mailPanelShown(app) || row < 1 || row > list.size()) {
        return;
    }
    infoTables(app).mail_islooking_info = list[row - 1];
    module(app).openRow = row;
    // An unread mail does not open at once: the ReadMail handler marks it read and shows the
    // panel. Any other mail needs no request and opens here.
    if (list[row - 1].mailState == 0) {
        app::send(app, ReadMail{.id = list[row - 1].id});
        return;
    }
    showPanel(app, true);
}

// Button 1 deletes, 2 closes, 3 claims; other tags do nothing.
void mailPanelButton(app::App& app, int tag, host::Node* sender)
{
    const auto& open = infoTables(app).mail_islooking_info;
    const auto& texts = ui::texts(app);
    switch (tag) {
    case 1:
        if (!open) {
            return;
        }
        // An unclaimed gift cannot be deleted from the panel: the player gets a tip and the panel
        // stays open.
        if (!finishedWith(*open)) {
            ui::tip(app, texts.textOrEmpty(kTexts, kGiftWaitsTip));
            return;
        }
        showPanel(app, false);
        app::send(app, DeleteMail{.id = open->id});
        return;
    case 2:
        showPanel(app, false);
        return;
    case 3:
        if (!open) {
            return;
        }
        // Covers plain mails as well as gifts already claimed.
        if (finishedWith(*open)) {
            ui::tip(app, texts.textOrEmpty(kTexts, kNothingToClaimTip));
            return;
        }
        // Kept for onGiftClaimed, which disables this button when the reply comes. It must be
        // stored before sending; a null sender clears an earlier one.
        module(app).claimButton = sender != nullptr ? sender->weak_from_this() : host::WeakNodePtr{};
        app::send(app, GetMailGift{.id = open->id});
        return;
    default:
        return;
    }
}

// Each call starts a timer of its own with its own record, so sweeps can overlap, and each ends by
// itself in sweepTick.
void startSweep(app::App& app)
{
    app::App* a = &app;
    // The callback needs its own timer id, which is known once schedule returns. The shared holder
    // is created first, captured, and filled in afterwards.
    auto id = std::make_shared<host::TimerId>();
    *id = app.director().scheduler().schedule([a, id](double) { sweepTick(*a, *id); }, kSweepPeriod);
    // sweepTick ignores a timer that has no record here, so without this line the sweep would do
    // nothing.
    module(app).sweeps.push_back({*id, false});
}

// The visit and its layer must be set before showPanel, which finds the panel through them; the
// mails are sorted before the list first loads.
void gui25_init(app::App& app, host::Scene& scene)
{
    auto layer = app::rootLayerOf(scene);
    if (!layer) {
        return;
    }
    auto& visit = app::startVisit<MailVisit>(scene);
    visit.layer = layer;
    ui::addTopAndDownCCB(app, *layer);
    ui::RunButtonActCallBack(*layer, std::nullopt, false);
    showPanel(app, false);
    sortMails(mails(app));
    app::App* a = &app;
    host::TableView::DataSource source;
    source.numberOfCells = [a](host::TableView&) { return mails(*a).size(); };
    // The table view counts from 0, mailCell and openMail from 1; hence the + 1 here and in the
    // tap callback.
    source.cellAtIndex = [a](host::TableView&, std::size_t i) { return mailCell(*a, i + 1); };
    auto list =
        ui::createListView(app, kMailListSize, host::ScrollDirection::Vertical, std::move(source), kMailCellSize);
    list->setPosition(kMailListPosition);
    ui::addScrollIndicator(app, *list, {8, 30});
    list->setTapCallback([a](host::TableView&, std::size_t index, host::Node&) {
        ui::playInterfaceSound(*a, ui::kConfirmSound);
        openMail(*a, index + 1);
    });
    // Without the holder node in the layout the list goes straight onto the layer.
    auto* holder = host::childByTags(layer.get(), {kMailListHolderTag, 1});
    (holder != nullptr ? *holder : *layer).addChild(list, 10);
    list->reloadData();
    // Slides the list in from the left: the content starts 320 to the left, one list width, and
    // moves back by the same amount, ending where it was. Changing one number means changing the
    // other.
    if (const auto& content = list->getContainer()) {
        content->setPositionX(content->getPositionX() - 320);
        content->runAction(host::MoveBy::create(kSlideSeconds, {320, 0}));
    }
    // From here on reload can reach the list. The reference is weak; the node tree owns it.
    visit.list = list;
    // A sweep outlives no visit: its ticks would walk a list nobody sees.
    layer->setOnExitCallback([a](host::Node&) { stopSweeps(*a); });
}

void gui25Module(app::App& app)
{
    ensureInfoTables(app);
    app.makeState<MailModuleState>();
    auto& fuc = app.state<app::SceneFuc>();
    fuc.ensureSlot(kMailSlot);
    app::App* a = &app;
    // The reply carries nothing that is read, so the mail concerned is taken from the open copy.
    fuc.on<ReadMail>([a](const data::Unread&) {
        auto& open = infoTables(*a).mail_islooking_info;
        if (!open) {
            return;
        }
        // The copy and the list entry are separate records, so both are marked. The entry is
        // written before reload, whose sort may move it.
        open->mailState = 1;
        if (auto* entry = listEntry(*a, open->id)) {
            entry->mailState = 1;
        }
        showPanel(*a, true);
        reload(*a);
    });
    // The reply is one of several types: a mail list means the delete went through, anything else
    // is a refusal.
    fuc.on<DeleteMail>([a](const app::ReplyOf<DeleteMail>& r) {
        if (const auto* list = std::get_if<MailListReply>(&r)) {
            mails(*a) = list->msgMailInfo;
            reload(*a);
            return;
        }
        // A refused delete would come first again on every tick: the sweep ends on the error's tip.
        stopSweeps(*a);
    });
    fuc.on<GetMailGift>([a](const MailGiftReply& r) { onGiftClaimed(*a, r); });
    ui::setHandler(app, "TTmenumailPageSelector14_01", [a](host::Node&) {
        ui::playInterfaceSound(*a, ui::kConfirmSound);
        app::openScreen(*a, "homeScene");
    });
    ui::setHandler(app, "TTmenumailPageSelector14_02", [a](host::Node& sender) {
        ui::playInterfaceSound(*a, ui::kConfirmSound);
        // Locks the button for a second, so a quick second tap does not start another sweep.
        ui::MenuItemDisableSec(dynamic_cast<host::MenuItem*>(&sender), 1.0);
        startSweep(*a);
    });
    ui::setHandler(app, "TTmenumaildetailpageSelector15_01", [a](host::Node& sender) {
        ui::playInterfaceSound(*a, ui::kConfirmSound);
        mailPanelButton(*a, sender.getTag(), &sender);
    });
}

// --- the older mail detail screen --------------------------------------------------------------

namespace {

// Finds the detail node by tags; null when the scene, its layer or the node is absent, and
// fillOldDetail then does nothing.
host::Node* oldDetail(app::App& app)
{
    auto scene = app.state<app::SceneTable>().scene("mailDetailScene");
    auto layer = scene ? app::rootLayerOf(*scene) : nullptr;
    if (!layer) {
        return nullptr;
    }
    // The detail layout goes in under tag 1 beside the scene's own child of that tag: the last one.
    const auto& children = layer->getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if ((*it)->getTag() == 1) {
            if (auto detail = (*it)->getChildByTag(2)) {
                return detail.get();
            }
        }
    }
    return nullptr;
}

void fillOldDetail(app::App& app)
{
    auto* node = oldDetail(app);
    const auto& open = infoTables(app).mail_islooking_info;
    if (node == nullptr || !open) {
        return;
    }
    const auto& texts = ui::texts(app);
    const std::string none = texts.textOrEmpty(kTexts, kNothingToClaimTip);
    // Once claimed, the three amounts read "0" and no reward line is collected, so all five show
    // the "none" text.
    const bool claimed = open->mailState == 2;
    setLabel(node->getChildByTag(4).get(), claimed ? "0" : std::to_string(open->money));
    setLabel(node->getChildByTag(5).get(), claimed ? "0" : std::to_string(open->gold));
    setLabel(node->getChildByTag(6).get(), claimed ? "0" : std::to_string(open->friendPoint));
    // Collected in order: the card first, then either a plain item as one line or a pack as one
    // line per content row.
    std::vector<std::string> lines;
    const auto& repo = ui::repository(app);
    if (!claimed) {
        if (open->cardCode > 0) {
            const auto* card = repo.find("Card", static_cast<double>(open->cardCode));
            lines.push_back((card ? card->textOr("name", "") : std::string()) + "X" + std::to_string(open->cardNum));
        } // without a card all five lines are left for the item (an empty line shows "none")
        const auto* item = open->itemCode > 0 ? repo.find("Item", static_cast<double>(open->itemCode)) : nullptr;
        // Type 4 is an item listed by its own name; type 5 is a pack, whose rows in `Item_Pack`
        // carry the item's ID as their code. Other types add no line.
        if (item != nullptr && item->numberOr("type", 0) == 4) {
            lines.push_back(item->textOr("name", "") + "X" + std::to_string(open->itemNum));
        } else if (item != nullptr && item->numberOr("type", 0) == 5) {
            const std::string packId = item->textOr("ID", "");
            if (const auto* packs = repo.table("Item_Pack")) {
                for (const auto& row : packs->records()) {
                    if (row.textOr("code", "") != packId) {
                        continue;
                    }
                    const double kind = row.numberOr("itemType", 0);
                    // Kind 4 is named from the item table and kind 6 from the card table; rows of
                    // other kinds are left out.
                    const char* table = kind == 4 ? "Item" : kind == 6 ? "Card" : nullptr;
                    if (table == nullptr) {
                        continue;
                    }
                    const auto* named = repo.find(table, row.numberOr("itemCode", 0));
                    std::string line =
                        (named ? named->textOr("name", "") : std::string()) + "X" + row.textOr("num", "0");
                    if (lines.size() >= 5) {
                        lines.back() = std::move(line); // past the fifth line the last one is overwritten
                    } else {
                        lines.push_back(std::move(line));
                    }
                }
            }
        }
    }
    // The labels have tags 7 to 11; those beyond the collected lines get the "none" text, which
    // also clears lines from before a claim.
    for (int i = 0; i < 5; ++i) {
        setLabel(node->getChildByTag(7 + i).get(),
                 static_cast<std::size_t>(i) < lines.size() ? lines[static_cast<std::size_t>(i)] : none);
    }
}

} // namespace

// Shows the mail in `mail_islooking_info`, which has to be set before the scene opens; otherwise
// the labels are not filled.
void gui2501_init(app::App& app, host::Scene& scene)
{
    auto layer = app::rootLayerOf(scene);
    if (!layer) {
        return;
    }
    if (const auto& open = infoTables(app).mail_islooking_info) {
        module(app).viewed.push_back(open->id);
    }
    ui::addTopAndDownCCB(app, *layer);
    setShown(host::childByTags(layer.get(), {3, 1, 0, 10}), false);
    // Added under tag 1 because oldDetail searches by that tag, and before fillOldDetail, which
    // needs the node in the tree.
    if (auto built = ui::readLayout(app, std::string(kOldMailDetailLayout))) {
        built->root->setPosition(160, 230);
        layer->addChild(built->root, 5, 1);
    }
    fillOldDetail(app);
}

void sendOldDelete(app::App& app)
{
    if (const auto& open = infoTables(app).mail_islooking_info) {
        app::send(app, OldDeleteMail{.id = open->id});
    }
}

void sendOldClaim(app::App& app)
{
    if (const auto& open = infoTables(app).mail_islooking_info) {
        app::send(app, OldGetMailGift{.id = open->id});
    }
}

void gui2501Module(app::App& app)
{
    ensureInfoTables(app);
    // Shared with gui25Module. Creating it only when absent keeps sweeps and viewed ids that are
    // already recorded.
    if (app.findState<MailModuleState>() == nullptr) {
        app.makeState<MailModuleState>();
    }
    auto& fuc = app.state<app::SceneFuc>();
    fuc.ensureSlot(kOldMailSlot);
    app::App* a = &app;
    fuc.on<OldDeleteMail>([a](const MailListReply& r) {
        mails(*a) = r.msgMailInfo;
        ui::playInterfaceSound(*a, ui::kConfirmSound);
        // Unless the mail screen is the running scene (a visit of it under another scene counts not).
        const auto mailScene = a->state<app::SceneTable>().scene(std::string(kMailSceneKey));
        if (!mailScene || a->director().runningScene() != mailScene) {
            app::openScreen(*a, std::string(kMailSceneKey));
        }
    });
    // Same order as onGiftClaimed: store, list, open copy, then the views. The copy is renewed
    // before fillOldDetail so that the claimed state shows.
    fuc.on<OldGetMailGift>([a](const MailGiftReply& r) {
        app::updateDataCache(*a, r.update);
        mails(*a) = r.fields.msgMailInfo;
        auto& open = infoTables(*a).mail_islooking_info;
        if (open) {
            if (const auto* fresh = listEntry(*a, open->id)) {
                open = *fresh;
            }
        }
        refreshTopBar(*a);
        fillOldDetail(*a);
    });
}

} // namespace social
