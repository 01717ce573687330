// libFuzzer target: a legacy world frame through a real App's legacy packet layer: the frame's
// name and result code, then the packet's handler reading its unit records (full, partial,
// delete, unit lists) into the card, item and combat managers of an installed client object,
// the refine and skill rows, the battle begin and reset, and the derived values that follow a
// combat record; and the readers of the modules nothing in the game loads (guild lists, member,
// officials, request and search replies, the war tables, other players' line-ups, elite maps,
// the earlier support list, the stage map's gift claim, the formation array, the line-up manager's
// answers to the old line-up screens), the swallow trials and state, and the item manager's
// skill-item and treasure records. Whatever the bytes, a
// packet fails alone (a record error to the error hook) and nothing crashes. The App is built once; each run installs a
// fresh client object.
//
// Input: a whole client-bound payload when it decodes as one; else byte 0 picks a packet and the
// rest is its body.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "app/application.h"
#include "app/define.h"
#include "app/host_parts.h"
#include "app/module_list.h"
#include "legacy/net/army_mgr.h"
#include "legacy/net/combat_mgr.h"
#include "legacy/net/item_records.h"
#include "legacy/net/legacy_client.h"
#include "legacy/net/packet_names.h"
#include "legacy/net/packets.h"
#include "legacy/net/world_frame.h"
#include "legacy/legacy_frame_packets.h"
#include "source_dir.h"

namespace {

class Army : public legacy::LegacyArmyMgr {
public:
    Army() : units_(legacy::makeLineupUnits()) {}
    legacy::NetMultiUnit& units() override { return units_; }
    void sendEquipItemRequest(const std::string&, int, int, double, std::function<void()>) override {}
    void sendSetArmyRequest(const std::string&, int, double) override {}
    void updateArmyCardStat(double) override {}
    const legacy::StatSet* getCardStatSetByPos(const std::string&, int) override { return nullptr; }
    std::optional<double> getCardUIdByPos(const std::string&, int pos) override { return pos; }

private:
    legacy::NetMultiUnit units_;
};

class Map : public legacy::LegacyMapMgr {
public:
    legacy::LegacyMapRecord* unit() override { return &record; }
    std::int64_t enumHPMask() const override { return 0x7E; }
    legacy::LegacyMapRecord record{0x7E, "3", 200002, 0, 0};
};

class ZhenFa : public legacy::LegacyZhenFaMgr {
protected:
    bool sendRequest(bool, int) override { return true; }
};

class Client : public legacy::LegacyClient {
public:
    class Player : public legacy::LegacyPlayer {
    public:
        Player(app::App& app, Client& owner) : LegacyPlayer(app, 1), owner_(owner)
        {
            for (int pos = 1; pos <= 6; ++pos) {
                legacy::Unit card;
                card.set("UId", static_cast<double>(pos));
                card.set("DataId", std::int64_t{4004001});
                card.set("Level", std::int64_t{pos});
                cardMgr().addUnit(card);
            }
        }
        bool sendWorld(std::string_view, const host::net::ByteStream&) override { return true; }
        legacy::LegacyArmyMgr* armyMgr() override { return &owner_.army; }
        legacy::LegacyMapMgr* mapMgr() override { return &owner_.map; }
        legacy::LegacyZhenFaMgr* zhenFaMgr() override { return &owner_.zhenFa; }
        legacy::LegacyItemRecords* itemRecords() override { return &records_; }

    private:
        Client& owner_;
        legacy::PeerItemRecords records_{[](std::string_view, const host::net::ByteStream&) { return true; }};
    };
    explicit Client(app::App& app) : player_(app, *this) {}
    legacy::LegacyPlayer* player() override { return &player_; }
    bool chouka_add(std::int64_t) override { return true; }
    legacy::WarBalance* warBalance() override { return &tally; }

    Army army;
    Map map;
    ZhenFa zhenFa;
    legacy::WarBalance tally;

private:
    Player player_;
};

struct Rig {
    Rig()
    {
        app::AppOptions options;
        options.resDir = std::filesystem::path(BALL_SOURCE_DIR) / "res";
        app = std::make_unique<app::App>(options, app::HostParts{});
        app->debug().setSink([](const std::string&) {});
        app::registerModules(*app);
        for (const char* m : {"Error", "repository", "NetAbstract", "NetSingleUnit", "NetMultiUnit", "card", "item",
                              "combatUnion", "combat"}) {
            app->modules().exec(m);
        }
        for (const char* m : legacyframes::kModules) {
            app->modules().exec(m);
        }
    }
    std::unique_ptr<app::App> app;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Rig rig;
    app::App& app = *rig.app;
    legacy::installLegacyClient(app, std::make_unique<Client>(app));
    app.state<legacy::LegacyPackets>().stops.clear();
    const std::string input(reinterpret_cast<const char*>(data), size);
    if (auto frame = legacy::decodeToClient(input)) {
        legacy::deliverPacket(app, frame->name, static_cast<int>(frame->number), frame->body);
    }
    if (size > 0) {
        const auto packet = legacyframes::kPackets[data[0] % std::size(legacyframes::kPackets)];
        legacy::deliverPacket(app, packet, 0, input.substr(1));
    }
    return 0;
}
