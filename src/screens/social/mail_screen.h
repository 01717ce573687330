#pragma once
// The mail screen (module `gui25`, scene `mailScene`, slot 14, layout "Gui25"): the mails sorted
// so that what needs attention comes first, one open at a time in the detail panel, with reading,
// claiming a gift and deleting, and a sweep that deletes every finished mail one request at a
// time. Beside it the older mail detail screen (`gui2501`, `mailDetailScene`, slot 15) that
// nothing runs.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/request.h"
#include "data/player_store.h"
#include "data/translate.h"
#include "host/engine/node.h"
#include "host/engine/scheduler.h"
#include "screens/social/social_entries.h"

namespace app {
class App;
}
namespace host {
class Scene;
}

namespace social {

inline constexpr int kMailSlot = 14;
inline constexpr int kOldMailSlot = 15;
inline constexpr std::string_view kMailSceneKey = "mailScene";
inline constexpr std::string_view kMailCellLayout = "Gui25.1";
inline constexpr std::string_view kOldMailDetailLayout = "Gui25.3";

// Tags of the layouts (the screen finds its nodes by tag).
inline constexpr int kMailPanelTag = 5;
inline constexpr int kMailListHolderTag = 2; // 2 -> 1
inline constexpr double kSweepPeriod = 0.05;

// The sort rank: 3 unread, 2 a read gift still waiting, 1 the rest.
int mailRank(const MailRecord& mail);
// Higher rank first, then the newer; equal ones in no particular order.
void sortMails(std::vector<MailRecord>& mails);
// The age label: days (over 24 hours), hours, or "just now".
std::string mailAgeText(const data::TranslateTable& texts, long long nowSeconds, long long commitTimeMs);
// "x" and the count, or the count in whole ten-thousands and "w" above 10000.
std::string attachmentCountText(long long count);
// A gift's attachments in slot order: the card, then the item.
struct Attachment {
    bool card = false;
    long long code = 0;
    long long count = 0;
};
std::vector<Attachment> attachmentsOf(const MailRecord& mail);
// Whether the panel offers the claim: a gift with a currency above 0 or an attachment.
bool hasSomethingToClaim(const MailRecord& mail);
// Deleting is allowed for a message and for a claimed gift; claiming is refused for both.
bool finishedWith(const MailRecord& mail);
// What the sweep deletes next: a claimed gift or a read message.
bool sweepable(const MailRecord& mail);

using MailGiftReply = data::WithStore<MailListReply>;

struct ReadMail {
    static constexpr app::RequestCode code{kMailSlot, 1};
    using Reply = data::Unread;
    long long id = 0;
    app::GameCall call() const
    {
        return app::GameCall::of("Message", "readMail", app::Params().text("mailIdList", std::to_string(id)));
    }
};
struct DeleteMail {
    static constexpr app::RequestCode code{kMailSlot, 2};
    using Reply = MailListReply;
    long long id = 0;
    app::GameCall call() const
    {
        return app::GameCall::of("Message", "deleteMail", app::Params().text("mailIdList", std::to_string(id)));
    }
};
struct GetMailGift {
    static constexpr app::RequestCode code{kMailSlot, 3};
    using Reply = MailGiftReply;
    long long id = 0;
    app::GameCall call() const
    {
        return app::GameCall::of("Message", "getMailGift", app::Params().number("mailId", id));
    }
};
// The older screen's two requests.
struct OldDeleteMail {
    static constexpr app::RequestCode code{kOldMailSlot, 1};
    using Reply = MailListReply;
    long long id = 0;
    app::GameCall call() const
    {
        return app::GameCall::of("Message", "deleteMail", app::Params().text("mailIdList", std::to_string(id)));
    }
};
struct OldGetMailGift {
    static constexpr app::RequestCode code{kOldMailSlot, 2};
    using Reply = MailGiftReply;
    long long id = 0;
    app::GameCall call() const
    {
        return app::GameCall::of("Message", "getMailGift", app::Params().number("mailId", id));
    }
};

// The module's state: the open mail's row, the claim button last tapped, the running sweeps.
struct MailModuleState {
    std::size_t openRow = 0;
    host::WeakNodePtr claimButton;
    struct Sweep {
        host::TimerId timer{};
        bool deleted = false;
    };
    std::vector<Sweep> sweeps;
    std::vector<long long> viewed; // the older screen's viewed mails
};

struct MailVisit {
    host::WeakNodePtr layer;
    host::WeakNodePtr list;
};

void gui25Module(app::App& app);
void gui2501Module(app::App& app);
void gui25_init(app::App& app, host::Scene& scene);
void gui2501_init(app::App& app, host::Scene& scene);
MailVisit* mailVisit(app::App& app);
const std::vector<MailRecord>& mailList(app::App& app);

// The row tap, the panel's buttons (1 delete, 2 close, 3 claim) and the sweep.
void openMail(app::App& app, std::size_t row);
void mailPanelButton(app::App& app, int tag, host::Node* sender);
void startSweep(app::App& app);
bool mailPanelShown(app::App& app);

// The older screen's request senders (module-local in the game: nothing calls them).
void sendOldDelete(app::App& app);
void sendOldClaim(app::App& app);

} // namespace social
