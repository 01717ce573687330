// libFuzzer target: the `result` of a task, mail or ranking reply, as the reply path reads it
// (nesting limited), through the records those screens decode and the rules that read them: the
// growth and daily lists, the progress texts, the mail order, ages and panel tests, the pages of a
// board and the rival's line-up, and the earlier draw's two replies through its history scan, the
// types its buttons send and its countdown texts. Nothing may crash whatever the fields hold.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "data/json_record.h"
#include "data/repository.h"
#include "data/translate.h"
#include "host/util/json_parse.h"
#include "screens/social/earlier_draw.h"
#include "screens/social/mail_screen.h"
#include "screens/social/rank_screen.h"
#include "screens/social/task_screen.h"

namespace {

// What a refresh of the earlier draw does with a history: the scan at a few clocks and cooldowns
// (a huge or negative clock too), then the types and the countdown texts it shows.
void readDrawHistory(const std::vector<ui::CardDrawRecord>& history)
{
    constexpr long long kClocks[] = {0, 1798561800, -1, 9223372036854775807LL};
    constexpr long long kCooldowns[] = {0, 600, 86400, 9223372036854775807LL};
    for (const auto now : kClocks) {
        for (const auto cd : kCooldowns) {
            social::Gui22State s;
            social::scanDrawHistory(s, history, now, cd, cd);
            (void)social::friendshipDrawType(s);
            (void)social::middleDrawType(s);
            (void)social::highDrawType(s);
            (void)social::countdownText(s.middle.left);
            (void)social::countdownText(s.high.left);
            (void)social::countdownText(s.middle.left - 1);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    nlohmann::json result;
    if (host::parseJsonLimited(std::string_view(reinterpret_cast<const char*>(data), size), result)) {
        return 0;
    }
    static const auto& repo = *[] {
        auto* r = new data::Repository; // kept for the whole run
        r->RepositoryInsertData("Task", {{"ID", 1.0}, {"type", 1.0}, {"nextid", 2.0}, {"demandCode", 1.0}});
        r->RepositoryInsertData("Task", {{"ID", 2001.0}, {"type", 2.0}, {"nextid", 0.0}, {"demandCode", 1.0}});
        return r;
    }();
    static const data::Record demand({{"ID", 1.0}, {"demandAType", 29.0}, {"demandAParaA", 25000.0}});
    if (auto grow = data::fromJson<social::GrowInfoReply>(result)) {
        for (const auto& t : social::growthList(repo, grow->taskGrowInfo)) {
            (void)social::progressText(social::taskProgress(t, &demand, 12, 9999));
        }
        (void)social::dailyList(grow->taskGrowInfo);
    }
    (void)social::TaskClaimReply::fromJsonValue(result, "result");
    if (auto daily = data::fromJson<social::DailyInfoReply>(result)) {
        (void)social::dailyList(daily->taskDailyInfo);
    }
    if (auto mails = data::fromJson<social::MailListReply>(result)) {
        auto list = mails->msgMailInfo;
        social::sortMails(list);
        const data::TranslateTable texts;
        for (const auto& m : list) {
            (void)social::mailAgeText(texts, 1798561800, m.commitTime);
            (void)social::hasSomethingToClaim(m);
            for (const auto& a : social::attachmentsOf(m)) {
                (void)social::attachmentCountText(a.count);
            }
        }
    }
    (void)social::MailGiftReply::fromJsonValue(result, "result");
    if (auto board = data::fromJson<social::RankBoard>(result)) {
        for (int page = 1; page <= 2; ++page) {
            const auto rows = social::pageRows(board->rankInfo.size(), page);
            for (std::size_t r = 1; r <= rows; ++r) {
                const auto& e = board->rankInfo[social::entryOfRow(r, page) - 1];
                (void)social::vipBadge(e.vipLvl);
                (void)social::rowRankScale(e.rank);
                (void)social::boardValue(e, page);
            }
        }
        if (board->rankUserInfo) {
            (void)social::ownRankScale(board->rankUserInfo->rank);
        }
    }
    (void)data::fromJson<social::RivalReply>(result);
    if (auto draw = social::EarlierDraw::Reply::fromJsonValue(result, "result"); draw && draw->fields.cardDrawInfo) {
        readDrawHistory(*draw->fields.cardDrawInfo);
    }
    if (auto info = data::fromJson<social::EarlierDrawInfo::Reply>(result); info && info->cardDrawInfo) {
        readDrawHistory(*info->cardDrawInfo);
    }
    return 0;
}
