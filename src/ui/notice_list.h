#pragma once
// The notice pop-up's list: the game server's notices under the header "公告", read from the top
// in descending `id` (each title above its content).

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/json_record.h"
#include "data/value.h"
#include "host/engine/engine_services.h"
#include "host/engine/scroll_view.h"

namespace ui {

struct Notice {
    static constexpr std::string_view kJsonName = "notice";
    double id = 0; // the display order
    std::string title;
    std::string content;

    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("id", s.id);
        v("title", s.title);
        v("content", s.content);
    }
};

// A notice list as a reply holds it; a notice whose `id` is no number, or whose title or content is
// no text, is an error naming it. A missing field reads as 0 or the empty text.
data::Result<std::vector<Notice>> readNotices(const nlohmann::json& list);

inline constexpr const char* kNoticeHeaderText = "公告";
inline constexpr const char* kNoticeHeaderPicture = "pnl_894.png";
inline constexpr const char* kNoticeSheetFolder = "ccb/ccbResources/updateNotice/";
inline constexpr double kNoticeContentWidth = 250;

// Sorts the notices by `id` (lowest first, in place) and lays them out in the scroll view's emptied
// container from the bottom up, the header last, then scrolls to the top.
void layoutNotices(host::ScrollView& view, std::vector<Notice>& notices, host::EngineServices& engine);

} // namespace ui
