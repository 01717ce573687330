#pragma once
// The skill-item and treasure records of a client object that speaks to a world peer: a store of
// the records and stat rows the peer's answers carry, the requests as legacy packets (forms
// beside the packet table, packet_names.h), and each answer's callback run once it is read.

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "host/net/byte_stream.h"
#include "legacy/net/legacy_client.h"

namespace app {
class App;
}

namespace legacy {

class PeerItemRecords : public LegacyItemRecords {
public:
    using Send = std::function<bool(std::string_view packet, const host::net::ByteStream& body)>;
    explicit PeerItemRecords(Send send) : send_(std::move(send)) {}

    // Asks for the role's records.
    bool requestRecords();
    // An answer's object: the records and rows taken, then the answered request's callback.
    void answered(const nlohmann::json& answer);
    // A refused answer: the oldest request is answered, and its callback does not run.
    void refused();

    std::optional<nlohmann::json> record(double uid) const override;
    std::vector<nlohmann::json> candidates(double uid) const override;
    std::optional<nlohmann::json> statsRow(std::int64_t id) const override;
    bool sendLevelUpRequestEvent(double uid, std::function<void(double uid)> answer,
                                 const std::vector<double>& feeds) override;
    bool sendJihuofenglingEvent(double uid, std::function<void(const nlohmann::json& outcomes)> answer,
                                const std::vector<int>& attributes) override;
    bool sendFenglingSaveEventRequest(double uid, std::function<void()> answer, int outcome,
                                      const std::vector<int>& attributes) override;

private:
    Send send_;
    std::map<double, nlohmann::json> records_;
    std::map<std::int64_t, nlohmann::json> stats_;
    // The requests not answered yet, oldest first: the peer answers in order, a refusal too.
    struct Pending {
        std::string kind;
        std::function<void(const nlohmann::json& answer)> run;
    };
    std::deque<Pending> pending_;
};

// The reader of "item records resp", run by the item module: the answer goes to the client
// object's player's records.
void itemRecordsPackets(app::App& app);

} // namespace legacy
