/*
 * Describes the card screens as constant tables and hands them over as one area. A scene row ties
 * a key to its layout, its opening function, its module and the handler names its layout may bind;
 * the module table pairs each of those module names with the function to run. A third table does
 * the same binding work for layouts that are parts of a screen, such as rows, pop-ups and effects.
 * The tables refer to one another, and other card code refers to them, by plain strings, so a
 * renamed key or module has to change everywhere it is spelled out.
 */
#include "screens/cards/cards_area.h"

#include "legacy/net/card_mgr.h"
#include "screens/cards/card_detail.h"
#include "screens/cards/card_level_up.h"
#include "screens/cards/card_list.h"
#include "screens/cards/cards_entries.h"
#include "screens/cards/evolve_screen.h"
#include "screens/cards/fate_screen.h"
#include "screens/cards/item_sources.h"
#include "screens/cards/formation.h"
#include "screens/cards/lineup_picker.h"
#include "screens/cards/partner_hub.h"
#include "screens/cards/soul_screen.h"
#include "ui/warning_strip.h"

namespace app {

namespace {

using namespace cards;

// The legacy card module, run at start-up: the legacy card manager with its notices, whose
// after-sale and level-up names stay empty until a card screen's module defines them again.
void legacyCardModule(App& app)
{
    // The callback names go to the module that defined them last, so running this after a card
    // screen's module would put the legacy definitions back.
    legacy::cardModule(app);
}

// The handlers the card list's and the level-up screen's layouts may bind: the sale's and the
// leftover handlers are defined but reached from no layout.
constexpr std::string_view kCardListHandlers[] = {"TTmenuhomepageSelector01_13", "TTmenuhomepageSelector11_15",
                                                  "TTmenuhomepageSelector11_16", "TTmenuhomepageSelector13_10"};
constexpr std::string_view kLevelUpHandlers[] = {"TTmenuhomepageSelector01_13", "TTmenuhomepageSelector11_17",
                                                 "TTmenuhomepageSelector11_18", "TTmenuhomepageSelector11_20",
                                                 "TTmenuhomepageSelector11_30", "TTmenuhomepageSelector14_01"};
// Both the card row and the item row layouts take this list, so a name added here becomes bindable
// from either of them.
constexpr std::string_view kCardRowHandlers[] = {kSelectHandler};
// The first name also stands in the card list's and the level-up screen's lists. Registering a
// handler name again replaces what it ran before, so the order in which modules run matters for
// shared names.
constexpr std::string_view kEvolveHandlers[] = {"TTmenuhomepageSelector01_13", kActionHandler, kItemSourceHandler};
constexpr std::string_view kSourcePopupHandlers[] = {kSourceCloseHandler};
constexpr std::string_view kSourceRowHandlers[] = {kSourceRowHandler};
constexpr std::string_view kFateHandlers[] = {kFateDetailsHandler, kFateBackHandler};
constexpr std::string_view kFatePageHandlers[] = {kFatePlaceHandler};
// The fate screen's names are split by the layout that holds the button: the scene itself, a page,
// a row and the confirmation each have their own list. A button moved to another of these layouts
// needs its name moved to that list too.
constexpr std::string_view kFateRowHandlers[] = {kFateSlotHandler, kFateChangeHandler, kFateRemoveHandler};
constexpr std::string_view kFateConfirmHandlers[] = {kFateCancelHandler, kFateConfirmHandler};
constexpr std::string_view kSoulHandlers[] = {kSoulUpgradeHandler, kSoulListHandler, kSoulDeputyHandler,
                                              kSoulBackHandler};
// Written out in the rows that bind nothing, while the compare panel's row leaves its handlers out
// altogether. Check how LayoutMembers treats the two forms before replacing one with the other.
constexpr std::span<const std::string_view> kNoHandlers{};

// Rows stand in byte order of their keys, which puts the capitalised one first. The designated
// initialisers must follow the field order of ScreenEntry, and a field left out, such as the slot
// of buzhenScene and liebiaoScene, takes that type's default. Some keys are repeated as literals
// elsewhere: the card detail's ScreenKey uses liebiaoScene and the earlier level-up tips use
// shengjiScene.
constexpr ScreenEntry kScreens[] = {
    {.key = "FateScene",
     .layout = "Gui33",
     .slot = 25,
     .init = gui33Init,
     .module = "gui33",
     .handlers = kFateHandlers},
    {.key = "bagScene",
     .layout = "GUI13",
     .slot = 8,
     .init = gui13Init,
     .module = "gui13",
     .members = kCardListMembers,
     .handlers = kCardListHandlers},
    {.key = "buzhenScene", .layout = "Gui12", .init = gui12_init, .module = "gui12", .members = kFormationMembers},
    {.key = "jinhuaScene",
     .layout = "Gui15",
     .slot = 11,
     .init = gui15Init,
     .module = "gui15",
     .members = kEvolveMembers,
     .handlers = kEvolveHandlers},
    {.key = "liebiaoScene",
     .layout = "Gui18",
     .init = liebiaoSceneInit,
     .module = "win08a",
     .members = kCardDetailMembers},
    {.key = "openGearsScene",
     .layout = "Gui34",
     .slot = 33,
     .init = gui34Init,
     .module = "gui34",
     .handlers = kSoulHandlers},
    {.key = "shengjiScene",
     .layout = "Gui14",
     .slot = 10,
     .init = gui14Init,
     .module = "gui14",
     .members = kLevelUpMembers,
     .handlers = kLevelUpHandlers},
    {.key = "sureScene",
     .layout = "Gui12.2",
     .slot = 9,
     .init = gui1201_init,
     .module = "gui1201",
     .members = kPickerMembers},
    {.key = "wujianScene",
     .layout = "Gui11",
     .slot = 43,
     .init = gui11_Init,
     .module = "gui11",
     .members = kHubMembers},
};

// Every module named by a scene row has its entry here. Two entries belong to no scene: card,
// which sets up the legacy manager, and gui1501, which brings in the item sources. The entry-point
// types in cards_entries.h repeat some of these names, so the spellings have to agree.
constexpr ModuleEntry kModules[] = {
    {"card", legacyCardModule}, {"gui11", gui11Module}, {"gui12", gui12Module},   {"gui1201", gui1201Module},
    {"gui13", gui13Module},     {"gui14", gui14Module}, {"gui15", gui15Module},   {"gui1501", itemSourcesModule},
    {"gui33", gui33Module},     {"gui34", gui34Module}, {"win08a", win08aModule},
};

// Each row gives a layout, its members and its handlers, in that order. Empty braces in the second
// place mean that no members are listed, which still leaves room for handlers, as in the fate and
// source pop-up rows.
constexpr LayoutMembers kLayouts[] = {
    {kComparePanelLayout, kCompareMembers},
    {kCardRowLayout, kCardRowMembers, kCardRowHandlers},
    {kItemRowLayout, kItemRowMembers, kCardRowHandlers},
    {kWarningLayout, kWarningMembers, kNoHandlers},
    {ui::kWarningStripCellLayout, ui::kWarningStripCellMembers, kNoHandlers},
    {kStripCellLayout, kStripCellMembers, kNoHandlers},
    {kMaterialEffectLayout, {}, kNoHandlers},
    {kCardEffectLayout, {}, kNoHandlers},
    {kLevelBadgeLayout, {}, kNoHandlers},
    {kResultLayout, {}, kNoHandlers},
    {kFinalFormLayout, {}, kNoHandlers},
    {kBreakthroughLayout, {}, kNoHandlers},
    {kSourcePopupLayout, {}, kSourcePopupHandlers},
    {kSourceRowLayout, {}, kSourceRowHandlers},
    {kFatePageLayout, {}, kFatePageHandlers},
    {kFateRowLayout, {}, kFateRowHandlers},
    {kEffectLineLayout, {}, kNoHandlers},
    {kFateConfirmLayout, {}, kFateConfirmHandlers},
    {kSoulEffectLayout, {}, kNoHandlers},
};

} // namespace

ScreenArea cardsArea()
{
    // The three arrays have static storage, so any view of them that the area keeps stays valid
    // for the whole run; a table built inside this function would not.
    return {"cards", kScreens, kModules, kLayouts};
}

} // namespace app
