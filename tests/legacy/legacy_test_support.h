#pragma once
// A harness with the legacy packet layer's modules run, and a client object that records what
// its player sends instead of sending it.

#include <string>
#include <utility>
#include <vector>

#include "app/application.h"
#include "app/module_registry.h"
#include "app/app_fixture.h"
#include "legacy/net/legacy_client.h"
#include "legacy/net/packets.h"

namespace legacytest {

class RecordingArmy : public legacy::LegacyArmyMgr {
public:
    legacy::NetMultiUnit& units() override { return units_; }
    void sendEquipItemRequest(const std::string&, int, int, double, std::function<void()> cb) override
    {
        if (cb) {
            cb();
        }
    }
    void sendSetArmyRequest(const std::string&, int, double) override {}
    void updateArmyCardStat(double uid) override { updates.push_back(uid); }
    const legacy::StatSet* getCardStatSetByPos(const std::string&, int pos) override
    {
        auto it = sets.find(pos);
        return it == sets.end() ? nullptr : it->second;
    }
    std::optional<double> getCardUIdByPos(const std::string&, int pos) override
    {
        auto it = cards.find(pos);
        return it == cards.end() ? std::nullopt : std::optional<double>(it->second);
    }

    std::vector<double> updates;
    std::map<int, double> cards;                // position -> card uid in "default"
    std::map<int, const legacy::StatSet*> sets; // position -> its attribute set

private:
    legacy::NetMultiUnit units_;
};

// A formation-array manager that records its requests (no answer comes).
class RecordingZhenFa : public legacy::LegacyZhenFaMgr {
public:
    std::vector<std::pair<bool, int>> requests; // advance, index

protected:
    bool sendRequest(bool advance, int index) override
    {
        requests.emplace_back(advance, index);
        return true;
    }
};

// A map manager holding its record, which records the acts it is asked to record.
class RecordingMap : public legacy::LegacyMapMgr {
public:
    legacy::LegacyMapRecord* unit() override { return &record; }
    std::int64_t enumHPMask() const override { return 0; }
    bool sendRecordMapRequest(std::int64_t mapId) override
    {
        recorded.push_back(mapId);
        return true;
    }

    legacy::LegacyMapRecord record;
    std::vector<std::int64_t> recorded;
};

class RecordingClient : public legacy::LegacyClient {
public:
    class Player : public legacy::LegacyPlayer {
    public:
        Player(app::App& app, RecordingClient& owner) : LegacyPlayer(app, 10001), owner_(owner) {}
        bool sendWorld(std::string_view name, const host::net::ByteStream& packet) override
        {
            owner_.sent.emplace_back(std::string(name), packet.bytes());
            return true;
        }
        legacy::LegacyArmyMgr* armyMgr() override
        {
            return !owner_.withArmy ? nullptr : owner_.armyInstead != nullptr ? owner_.armyInstead : &owner_.army;
        }
        legacy::LegacyMapMgr* mapMgr() override { return owner_.map; }
        legacy::LegacyItemOps* itemOps() override { return owner_.items; }
        legacy::LegacyItemRecords* itemRecords() override { return owner_.records; }
        legacy::LegacyCooldownMgr* cooldownMgr() override { return cooldowns; }
        legacy::LegacyZhenFaMgr* zhenFaMgr() override { return &owner_.zhenFa; }
        legacy::LegacyTeamMgr* teamMgr() override { return &owner_.team; }

        legacy::LegacyCooldownMgr* cooldowns = nullptr;

    private:
        RecordingClient& owner_;
    };

    explicit RecordingClient(app::App& app) : player_(app, *this) {}
    legacy::LegacyPlayer* player() override { return &player_; }
    bool chouka_add(std::int64_t dataId) override
    {
        draws.push_back(dataId);
        return true;
    }
    legacy::WarBalance* warBalance() override { return &tally; }
    legacy::MapDrop* mapDrop() override { return &drop; }
    legacy::TempPlayerLevel* tempPlayerLevel() override { return &levelBefore; }

    std::vector<std::pair<std::string, std::string>> sent; // packet name, body bytes
    RecordingArmy army;
    bool withArmy = true;
    legacy::LegacyMapMgr* map = nullptr;
    RecordingZhenFa zhenFa;
    legacy::LegacyTeamMgr team;
    legacy::LegacyItemOps* items = nullptr;
    legacy::LegacyItemRecords* records = nullptr; // the skill items and treasures, when a test gives them
    legacy::LegacyArmyMgr* armyInstead = nullptr; // a test's own line-up manager
    std::vector<std::int64_t> draws;
    legacy::WarBalance tally;
    legacy::MapDrop drop;
    legacy::TempPlayerLevel levelBefore;

private:
    Player player_;
};

// The legacy modules of the start-up's list, in its order.
inline void runLegacyModules(app::App& app)
{
    for (const char* m : {"NetAbstract", "NetSingleUnit", "NetMultiUnit", "card", "item", "combatUnion", "combat"}) {
        app.modules().exec(m);
    }
}

inline RecordingClient& installRecordingClient(app::App& app)
{
    auto client = std::make_unique<RecordingClient>(app);
    auto& ref = *client;
    legacy::installLegacyClient(app, std::move(client));
    return ref;
}

} // namespace legacytest
