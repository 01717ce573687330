#pragma once
// The notice pop-up and the announcement ticker of the top bar as the game runs them (module
// `gui_notice`): the lists are the shared bars' (`msgNoticeInfo`, `msgAnnouncementInfo`).

#include <vector>

#include "ui/announcement_ticker.h"

namespace app {
class App;
}

namespace ui {

inline constexpr int kNoticeLayerTag = 417;
inline constexpr const char* kNoticeLayout = "Gui_notice";
// Its close button and its scroll view, by their tags from its root (the layout sweep checks them).
inline constexpr int kNoticeClosePath[] = {2, 1, 1};
inline constexpr int kNoticeViewPath[] = {2, 2};
inline constexpr const char* kNoticeSheet = "ccb/ccbResources/updateNotice/updateNotice.plist";

// The ticker of the run (`showGMNoticeTipActionTime_top` is its timer).
struct NoticeState {
    AnnouncementTicker ticker;
};

// `showGMNoticeTips_top`: (re)starts the ticker over the list in the kept top bar; stops it when
// the running screen does not show the bar.
void showGMNoticeTips_top(app::App& app, const std::vector<Announcement>& list);

// `noticeInit`: opens the pop-up over `msgNoticeInfo` on the running scene (reusing one that is
// open); nothing without a notice list.
void noticeInit(app::App& app);
// `TTmenuGui_noticeSelector_close`: the confirm sound, and the pop-up goes.
void closeNotice(app::App& app);

void guiNoticeModule(app::App& app);

} // namespace ui
