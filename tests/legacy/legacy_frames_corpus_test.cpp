// The legacy frames fuzz target's seeds, and every cut and one-byte change of them, through the
// packet layer as the target feeds them: each packet fails alone and nothing crashes.

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "app/define.h"
#include "legacy/net/packet_names.h"
#include "legacy/net/world_frame.h"
#include "legacy_frame_packets.h"
#include "legacy_test_support.h"
#include "source_dir.h"

namespace {

// Builds inputs from each seed and gives them to the packet layer along two paths: decoded as a
// whole frame, and as a body for the packet the first byte picks. The harness is shared by all
// inputs while a client is installed anew for each, with card 1 already held. A false from
// deliverPacket is an ordinary outcome in this part. At the end, eight named seeds must be
// accepted unchanged.
TEST(LegacyFramesCorpus, SeedsCutsAndFlipsFailAlone)
{
    apptest::AppHarness h;
    legacytest::runLegacyModules(h.app());
    for (const char* m : legacyframes::kModules) {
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
        // Cut 0 adds the empty input. A seed of 10 bytes gives 41 inputs: itself, 10 shorter ones
        // and 30 with one changed byte, where the masks turn the lowest bit, the highest bit or
        // all eight.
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
                // The cast keeps a byte above 127 from becoming a negative index where char is
                // signed, and the remainder wraps it into the table of 36: byte 40 picks place 4.
                // A one-byte input delivers an empty body.
                const auto packet =
                    legacyframes::kPackets[static_cast<unsigned char>(input[0]) % std::size(legacyframes::kPackets)];
                accepted += legacy::deliverPacket(h.app(), packet, 0, input.substr(1)) ? 1 : 0;
            }
        }
    }
    EXPECT_GE(seeds, 9);

    // The seeds of the modules nothing loads are read whole by their handlers.
    for (const char* name : {"party_guild_list", "party_member_list", "player_list_reply", "team_list_reply",
                             "stage_prize_reply", "zhenfa_info_reply", "social_list_reply", "record_map_reply"}) {
        std::ifstream in(dir / name, std::ios::binary);
        const std::string seed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(seed.empty()) << name;
        legacytest::installRecordingClient(h.app());
        const auto packet =
            legacyframes::kPackets[static_cast<unsigned char>(seed[0]) % std::size(legacyframes::kPackets)];
        EXPECT_TRUE(legacy::deliverPacket(h.app(), packet, 0, seed.substr(1))) << name;
    }
    EXPECT_GT(accepted, 0);
}

} // namespace
