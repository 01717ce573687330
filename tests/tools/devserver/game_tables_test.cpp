// The server's areas read the game's tables through the one shared reader, the client's: a data
// file written with a byte-order mark, which the client reads, prices the market and the
// strengthening just the same.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "logged_in_server.h"

namespace devserver {
namespace {

using nlohmann::json;

std::string readAll(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The market purchase and the strengthening of a seeded tester on a server over `fixtureDir`.
std::pair<json, json> buyAndStrengthen(const std::string& fixtureDir)
{
    DevServer server;
    Options o;
    o.fixtureDir = fixtureDir;
    o.typeTableFile = test::shippedTypeTable();
    auto started = server.start(o);
    EXPECT_TRUE(started.ok()) << started.error();
    if (!started.ok()) {
        return {};
    }
    const std::string key = test::roleKey(*started, "tester");
    // Goods 2, the gift box, and piece 105 from level 0 to 1.
    return {test::gameCall(*started, key, "Market", "buy", "{code:'2',num:1}"),
            test::gameCall(*started, key, "Equip", "strengthen", "{equipId:105}")};
}

TEST(GameTablesShared, TablesWithAByteOrderMarkPriceTheMarketAndTheStrengtheningAlike)
{
    test::ScratchDir dir("tables-bom");
    const std::filesystem::path root(dir.path());
    const std::filesystem::path shipped(test::shippedFixtures());
    std::filesystem::copy(shipped, root / "devserver", std::filesystem::copy_options::recursive);
    std::filesystem::copy(shipped.parent_path() / "data", root / "data", std::filesystem::copy_options::recursive);
    for (const char* file : {"config_goods.dat", "config_item.dat", "config_item_pack.dat", "config_equipment.dat",
                             "config_equipment_sundry.dat"}) {
        const std::string text = readAll(root / "data" / file);
        dir.write(std::string("data/") + file, "\xEF\xBB\xBF" + text);
    }
    const auto [plainBuy, plainStrengthen] = buyAndStrengthen(shipped.string());
    ASSERT_EQ(plainBuy["errorCode"], 0) << plainBuy.dump();
    ASSERT_EQ(plainStrengthen["errorCode"], 0) << plainStrengthen.dump();
    const auto [buy, strengthen] = buyAndStrengthen((root / "devserver").string());
    ASSERT_EQ(buy["errorCode"], 0) << buy.dump();
    EXPECT_EQ(buy["result"], plainBuy["result"]);
    ASSERT_EQ(strengthen["errorCode"], 0) << strengthen.dump();
    EXPECT_EQ(strengthen["result"], plainStrengthen["result"]);
}

} // namespace
} // namespace devserver
