#pragma once
// A legacy client object that speaks to a world peer over TCP (the dev server's legacy world
// peer on loopback): its player's world-send frames each packet with the account id
// (world_frame.h), and each frame that comes back goes to the legacy packet registry. On
// connecting it sends the player login, which the peer answers with the player's cards.
//
// The shipped game installs none; a test installs one with installLegacyClient and polls it.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/net/tcp_client.h"
#include "legacy/net/legacy_client.h"

namespace legacy {

class WorldPeerClient : public LegacyClient {
public:
    WorldPeerClient(app::App& app, std::unique_ptr<host::net::TcpClient> tcp, std::int64_t accountId);
    ~WorldPeerClient() override;

    // Starts connecting; false when the attempt failed at once.
    bool connect(const std::string& host, int port);
    void disconnect();
    bool connected() const { return up_; }
    host::net::TcpClient& tcp() { return *tcp_; }

    LegacyPlayer* player() override;
    bool chouka_add(std::int64_t dataId) override;
    WarBalance* warBalance() override { return &warBalance_; }
    MapDrop* mapDrop() override { return &mapDrop_; }
    TempPlayerLevel* tempPlayerLevel() override { return &tempPlayerLevel_; }

    // The item operations its player offers (the peer holds no legacy items): none unless set.
    void setItemOps(LegacyItemOps* items);

    // What the client's own stand-ins were asked: draw pop-ups and line-up updates.
    const std::vector<std::int64_t>& drawPopups() const { return drawPopups_; }
    const std::vector<double>& armyUpdates() const;

private:
    class Player;
    class Army;

    app::App& app_;
    std::unique_ptr<host::net::TcpClient> tcp_;
    std::unique_ptr<Player> player_;
    std::int64_t accountId_;
    bool up_ = false;
    WarBalance warBalance_;
    MapDrop mapDrop_;
    TempPlayerLevel tempPlayerLevel_;
    std::vector<std::int64_t> drawPopups_;
};

} // namespace legacy
