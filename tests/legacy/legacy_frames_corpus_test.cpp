// The legacy frames fuzz target's seeds, and every cut and one-byte change of them, through the
// packet layer as the target feeds them: each packet fails alone and nothing crashes.

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "app/define.h"
#include "legacy/net/packet_names.h"
#include "legacy/net/world_frame.h"
#include "legacy_test_support.h"
#include "source_dir.h"

namespace {

// The fuzz target's packet table, in its order (fuzz/legacy_frames.cpp).
constexpr std::string_view kPackets[] = {
    app::W_C_CARD_INFO_EVENT,
    app::W_C_CARD_UNIT_LIST,
    app::W_C_CARD_XILIAN_INFO,
    app::W_C_CARD_SKILL_XILIAN_INFO,
    app::W_C_ITEM_INFO_RESP,
    app::W_C_ITEM_UNIT_LIST,
    legacy::packet::combatInfoEvent,
    legacy::packet::combatUnitList,
    legacy::packet::combatBeginEvent,
    legacy::packet::combatEndEvent,
    app::W_C_COMBAT_RESET_EVENT,
    app::W_C_COMBAT_DELE_EVENT,
    // The modules nothing in the game loads: guilds, members, other players, elite maps.
    "QueryAllPartyData",
    "QueryPartyMember",
    "QueryPartyMemberofficer",
    "query apply party resp",
    "Query Player for Party resp",
    "query party play list info resp",
    "query party battle info resp",
    "query party play integral resp",
    "query player party share info resp",
    app::C_W_QUERY_PLAYERLIST_INFO_RESP,
    app::W_C_ELITEMAP_INFO_EVENT,
    // The earlier support-player list's answer, the earlier stage map's gift claim answer, the
    // formation-array answer and the earlier formation screen's swap answer.
    "team list resp",
    legacy::packet::claimStagePrizeResp,
    legacy::packet::zhenFaInfoResp,
    legacy::packet::setArmyPosResp,
};

TEST(LegacyFramesCorpus, SeedsCutsAndFlipsFailAlone)
{
    apptest::AppHarness h;
    legacytest::runLegacyModules(h.app());
    for (const char* m : {"party", "eliteMapMgr", "clientPlayerRepository", "win03a", "win04b", "win05a", "win05b"}) {
        h.app().modules().exec(m);
    }
    const auto dir = std::filesystem::path(BALL_SOURCE_DIR) / "fuzz/corpus/legacy_frames";
    int seeds = 0;
    int accepted = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string seed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(seed.empty()) << entry.path();
        ++seeds;
        std::vector<std::string> inputs{seed};
        for (std::size_t cut = 0; cut < seed.size(); ++cut) {
            inputs.push_back(seed.substr(0, cut));
            for (const unsigned char flip : {0x01, 0x80, 0xFF}) {
                std::string changed = seed;
                changed[cut] = static_cast<char>(changed[cut] ^ flip);
                inputs.push_back(std::move(changed));
            }
        }
        for (const auto& input : inputs) {
            auto& client = legacytest::installRecordingClient(h.app());
            legacy::Unit card;
            card.set("UId", 1.0);
            client.player()->cardMgr().addUnit(card);
            if (auto frame = legacy::decodeToClient(input)) {
                legacy::deliverPacket(h.app(), frame->name, static_cast<int>(frame->number), frame->body);
            }
            if (!input.empty()) {
                const auto packet = kPackets[static_cast<unsigned char>(input[0]) % std::size(kPackets)];
                accepted += legacy::deliverPacket(h.app(), packet, 0, input.substr(1)) ? 1 : 0;
            }
        }
    }
    EXPECT_GE(seeds, 9);

    // The seeds of the modules nothing loads are read whole by their handlers.
    for (const char* name : {"party_guild_list", "party_member_list", "player_list_reply", "team_list_reply",
                             "stage_prize_reply", "zhenfa_info_reply"}) {
        std::ifstream in(dir / name, std::ios::binary);
        const std::string seed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(seed.empty()) << name;
        legacytest::installRecordingClient(h.app());
        const auto packet = kPackets[static_cast<unsigned char>(seed[0]) % std::size(kPackets)];
        EXPECT_TRUE(legacy::deliverPacket(h.app(), packet, 0, seed.substr(1))) << name;
    }
    EXPECT_GT(accepted, 0);
}

} // namespace
