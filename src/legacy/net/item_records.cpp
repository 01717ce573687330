/*
 * Keeps local copies of a world peer's item records and stat rows, and pairs each request with its
 * answer purely by position in a queue. A request is written to a byte stream, sent through the
 * injected `send_`, and queued in `pending_` only once the send succeeded. The packet handler at
 * the end turns the peer's JSON text into an object and passes it to the current player's store,
 * which files the data before it runs the waiting callback. The lookups hand out copies from the
 * two maps, so they show the state after the last answer taken.
 */
#include "legacy/net/item_records.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/application.h"
#include "legacy/net/body_reader.h"
#include "legacy/net/packet_names.h"
#include "legacy/net/packets.h"

namespace legacy {

namespace {

// The largest count that fits the 8-bit field `writeCounted` puts before a list.
constexpr std::size_t kMaxByteCount = 255;

// Told by the field's presence, not its value: a treasure record carries no `LevelupExp`.
bool isSkillItem(const nlohmann::json& r)
{
    return r.contains("LevelupExp");
}

// 0 stands for a missing or non-numeric `UId`; `answered` does not store such a record.
double uidOf(const nlohmann::json& r)
{
    const auto it = r.find("UId");
    return it != r.end() && it->is_number() ? it->get<double>() : 0;
}

// A list of small numbers in 8 bits after its count.
template <class T>
bool writeCounted(host::net::ByteStream& out, const std::vector<T>& values, bool asIds)
{
    // Checked before the count is written, since 256 entries would not fit 8 bits. The caller then
    // drops its whole stream, so nothing is sent.
    if (values.size() > kMaxByteCount) {
        return false;
    }
    out.writeUInt(values.size(), 8);
    for (const T v : values) {
        // Unit ids travel as doubles, the same form as the leading uid; other lists take one byte
        // per value.
        if (asIds) {
            out.writeDouble(static_cast<double>(v));
        } else {
            out.writeInt8(static_cast<std::int8_t>(v));
        }
    }
    return true;
}

} // namespace

bool PeerItemRecords::requestRecords()
{
    host::net::ByteStream out;
    out.writeDouble(0);
    if (!send_(packet::itemRecordsRequest, out)) {
        return false;
    }
    // This request has no callback, yet it needs its place in the queue: without it, its answer
    // would be matched to the next request.
    pending_.push_back({"", {}});
    return true;
}

// The maps are brought up to date first, so a callback that calls `record` or `statsRow` sees the
// new data. A missing list leaves its map as it was, so an answer may carry just the changes.
void PeerItemRecords::answered(const nlohmann::json& answer)
{
    if (const auto items = answer.find("items"); items != answer.end() && items->is_array()) {
        for (const auto& r : *items) {
            if (r.is_object() && uidOf(r) != 0) {
                records_[uidOf(r)] = r;
            }
        }
    }
    // Runs after the items are stored, so a uid in both lists ends up removed: items with `UId` 7
    // and removed [7] leave no record 7.
    if (const auto removed = answer.find("removed"); removed != answer.end() && removed->is_array()) {
        for (const auto& u : *removed) {
            if (u.is_number()) {
                records_.erase(u.get<double>());
            }
        }
    }
    if (const auto stats = answer.find("stats"); stats != answer.end() && stats->is_array()) {
        for (const auto& row : *stats) {
            if (row.is_object() && row.contains("ID") && row["ID"].is_number_integer()) {
                stats_[row["ID"].get<std::int64_t>()] = row;
            }
        }
    }
    const std::string kind = answer.value("answer", std::string());
    // The peer answers in order: each answer (or refusal) is the oldest request's.
    if (pending_.empty()) {
        // An answer nobody asked for has still updated the maps above.
        return;
    }
    // Moved out and popped before it runs, so a callback that sends a new request finds the queue
    // already advanced.
    Pending oldest = std::move(pending_.front());
    pending_.pop_front();
    // The kind is the request's packet name. On a mismatch the entry is still used up, but its
    // callback does not run.
    if (oldest.kind == kind && oldest.run) {
        oldest.run(answer);
    }
}

void PeerItemRecords::refused()
{
    if (!pending_.empty()) {
        pending_.pop_front();
    }
}

std::optional<nlohmann::json> PeerItemRecords::record(double uid) const
{
    const auto it = records_.find(uid);
    return it != records_.end() ? std::optional<nlohmann::json>(it->second) : std::nullopt;
}

// The map is ordered by uid, so the candidates come in ascending uid order, without the item
// itself and without treasures.
std::vector<nlohmann::json> PeerItemRecords::candidates(double uid) const
{
    std::vector<nlohmann::json> out;
    for (const auto& [id, r] : records_) {
        if (id != uid && isSkillItem(r)) {
            out.push_back(r);
        }
    }
    return out;
}

std::optional<nlohmann::json> PeerItemRecords::statsRow(std::int64_t id) const
{
    const auto it = stats_.find(id);
    return it != stats_.end() ? std::optional<nlohmann::json>(it->second) : std::nullopt;
}

// The body is the uid, the count, then each feed's uid as a double. More than 255 feeds fail
// before `send_` is reached.
bool PeerItemRecords::sendLevelUpRequestEvent(double uid, std::function<void(double)> answer,
                                              const std::vector<double>& feeds)
{
    host::net::ByteStream out;
    out.writeDouble(uid);
    if (!writeCounted(out, feeds, true) || !send_(packet::skillItemLevelUpRequest, out)) {
        return false;
    }
    // Queued only after a successful send; an entry for an unsent request would shift every later
    // pairing by one.
    pending_.push_back(
        {std::string(packet::skillItemLevelUpRequest), [cb = std::move(answer)](const nlohmann::json& a) {
             const auto uid = a.find("uid");
             if (cb) {
                 // The callback gets 0 when the answer carries no numeric uid.
                 cb(uid != a.end() && uid->is_number() ? uid->get<double>() : 0);
             }
         }});
    return true;
}

bool PeerItemRecords::sendJihuofenglingEvent(double uid, std::function<void(const nlohmann::json&)> answer,
                                             const std::vector<int>& attributes)
{
    host::net::ByteStream out;
    out.writeDouble(uid);
    if (!writeCounted(out, attributes, false) || !send_(packet::fengLingRequest, out)) {
        return false;
    }
    pending_.push_back({std::string(packet::fengLingRequest), [cb = std::move(answer)](const nlohmann::json& a) {
                            const auto outcomes = a.find("outcomes");
                            if (cb) {
                                // The callback gets an array in either case, an empty one when the
                                // answer has no outcomes.
                                cb(outcomes != a.end() && outcomes->is_array() ? *outcomes : nlohmann::json::array());
                            }
                        }});
    return true;
}

// The outcome goes between the uid and the counted list: outcome 2 with attributes 1 and 3 gives
// the uid, then the bytes 2, 2, 1, 3.
bool PeerItemRecords::sendFenglingSaveEventRequest(double uid, std::function<void()> answer, int outcome,
                                                   const std::vector<int>& attributes)
{
    host::net::ByteStream out;
    out.writeDouble(uid);
    out.writeInt8(static_cast<std::int8_t>(outcome));
    if (!writeCounted(out, attributes, false) || !send_(packet::fengLingSaveRequest, out)) {
        return false;
    }
    pending_.push_back({std::string(packet::fengLingSaveRequest), [cb = std::move(answer)](const nlohmann::json&) {
                            if (cb) {
                                cb();
                            }
                        }});
    return true;
}

void itemRecordsPackets(app::App& app)
{
    app::App* a = &app;
    recvPacket(app, packet::itemRecordsResp, "HandleItemRecords");
    defineHandler(app, "HandleItemRecords", [a](int result, host::net::ByteStream& in) {
        // A refusal is handled without reading a body; it only uses up the oldest pending request.
        if (refusedByWorld(*a, "HandleItemRecords", result)) {
            LegacyPlayer* player = legacyPlayer(*a, "HandleItemRecords");
            // `itemRecords` may be null or another implementation; the cast gives null for both.
            if (auto* peer = dynamic_cast<PeerItemRecords*>(player != nullptr ? player->itemRecords() : nullptr)) {
                peer->refused();
            }
            return;
        }
        const std::string text = BodyReader(in).text("the records");
        // Parsing without exceptions gives a discarded value for bad text, which the next check
        // turns into a `RecordError` with the handler's name.
        nlohmann::json answer = nlohmann::json::parse(text, nullptr, false);
        if (answer.is_discarded() || !answer.is_object()) {
            throw RecordError("HandleItemRecords: the records are no JSON object");
        }
        LegacyPlayer* player = legacyPlayer(*a, "HandleItemRecords");
        LegacyItemRecords* records = player != nullptr ? player->itemRecords() : nullptr;
        if (auto* peer = dynamic_cast<PeerItemRecords*>(records)) {
            // Without a player `legacyPlayer` has already traced, so the branch below speaks only
            // for a player whose records are not of this kind.
            peer->answered(answer);
        } else if (player != nullptr) {
            traceStop(*a, "HandleItemRecords: the client object keeps no item records; stopped");
        }
    });
}

} // namespace legacy
