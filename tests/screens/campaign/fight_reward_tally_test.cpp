// The reward tally: wave lists start a fight's record, flat lists add to it.

#include "screens/campaign/campaign_entries.h"

#include <gtest/gtest.h>

#include "data/json_record.h"

namespace app {
namespace {

MissionReward reward(long long type, long long code, long long num)
{
    MissionReward r;
    r.type = type;
    r.code = code;
    r.num = num;
    return r;
}

// Reads through the JSON record reader, so the tests can write waves as a reply holds them. EXPECT
// is used because gtest's ASSERT macros cannot stand in a function that returns a value.
WaveRewards wavesFromJson(const nlohmann::json& j)
{
    WaveRewards out;
    auto e = data::detail::readValue(j, "bonus", out);
    EXPECT_FALSE(e) << *e;
    return out;
}

// The wave's letter gives its place: "b" is index 1, "c" index 2, "f" index 5. The two entries of
// code 7 in "b" show 2 + 1 = 3 single drops, but are tallied as one code with the count 3.
TEST(FightRewardTally, WavesShowEachUnitAndFoldCodesIntoOneCount)
{
    Gui06Table t;
    getMissionBonusInfo(
        t, wavesFromJson({{"b", {{{"type", 4}, {"code", 7}, {"num", 2}}, {{"type", 4}, {"code", 7}, {"num", 1}}}},
                          {"c", {{{"type", 1}, {"code", 0}, {"num", 50}}}}}));
    EXPECT_EQ(t.fighterItemShow[1], (std::vector<DropShow>{{7, 4}, {7, 4}, {7, 4}}));
    EXPECT_EQ(t.fighterItem, std::vector<long long>{7});
    EXPECT_EQ(t.fighterItemnum, std::vector<double>{3});
    // A wave of money only drops a money bag.
    EXPECT_EQ(t.fighterMoneyShow.at(3), 50);
    EXPECT_EQ(t.fighterItemShow[2], (std::vector<DropShow>{{1, 1}}));
    EXPECT_EQ(t.fighterMoney, 50);
    EXPECT_TRUE(t.fighterItemShow[5].empty()); // no "f": wave 6 shows nothing
}

// The show list holds one element for each unit dropped, so without the cap this count would try
// to build a list of kMaxWholeNumber elements. The tally is a single number and needs no cap.
TEST(FightRewardTally, AHugeCountIsTalliedInFullButShownOnlyUpToItsCap)
{
    Gui06Table t;
    WaveRewards waves;
    waves["a"] = {reward(kRewardItem, 7, data::kMaxWholeNumber)};
    getMissionBonusInfo(t, waves);
    EXPECT_EQ(t.fighterItemShow[0].size(), static_cast<std::size_t>(combat::kMostDropsShown));
    EXPECT_EQ(t.fighterItemnum, std::vector<double>{static_cast<double>(data::kMaxWholeNumber)});
}

// The shown drops follow the order of the wave's entries, each as code and type, with the piece of
// num 2 shown twice. Experience is summed but shows no drop, and an empty entry is skipped.
TEST(FightRewardTally, EveryCountedTypeGoesToItsListsAndOthersAreIgnored)
{
    Gui06Table t;
    WaveRewards waves;
    waves["a"] = {reward(kRewardEquipment, 81, 1),
                  reward(kRewardCardPiece, 90, 2),
                  reward(kRewardCard, 40, 1),
                  reward(kRewardExp, 0, 30),
                  reward(3, 5, 9),
                  std::nullopt};
    getMissionBonusInfo(t, waves);
    EXPECT_EQ(t.fighterEquipment, std::vector<long long>{81});
    EXPECT_EQ(t.fighterCardpiece, std::vector<long long>{90});
    EXPECT_EQ(t.fighterCardpiecenum, std::vector<double>{2});
    EXPECT_EQ(t.fighterCard, std::vector<long long>{40});
    EXPECT_EQ(t.fighterExp, 30);
    EXPECT_EQ(t.fighterItemShow[0], (std::vector<DropShow>{{81, 7}, {90, 10}, {90, 10}, {40, 6}}));
    EXPECT_TRUE(t.fighterItem.empty()); // type 3 is not counted
}

// The flat overload only adds: code 7 goes from 1 to 1 + 4 = 5, code 8 is appended with 1, and
// money becomes 10 + 100 = 110. What is shown stays as the wave left it, one drop and a money bag
// of 10.
TEST(FightRewardTally, AFlatListAddsToTheWavesWithoutResettingOrShowing)
{
    Gui06Table t;
    WaveRewards waves;
    waves["a"] = {reward(kRewardItem, 7, 1), reward(kRewardMoney, 0, 10)};
    getMissionBonusInfo(t, waves);
    getMissionBonusInfo(t, FlatRewards{reward(kRewardItem, 7, 4), std::nullopt, reward(kRewardItem, 8, 1),
                                       reward(kRewardMoney, 0, 100), reward(kRewardExp, 0, 5)});
    EXPECT_EQ(t.fighterItem, (std::vector<long long>{7, 8}));
    EXPECT_EQ(t.fighterItemnum, (std::vector<double>{5, 1}));
    EXPECT_EQ(t.fighterMoney, 110);
    EXPECT_EQ(t.fighterExp, 5);
    EXPECT_EQ(t.fighterItemShow[0].size(), 1U);
    EXPECT_EQ(t.fighterMoneyShow.at(1), 10);
}

// The wave overload clears the tally before it counts, the flat one does not, so a fight's waves
// must be passed in before its flat list. The second fight has only wave "b", so anything left at
// wave "a" would come from the first.
TEST(FightRewardTally, TheNextFightStartsFromNothing)
{
    Gui06Table t;
    WaveRewards first;
    first["a"] = {reward(kRewardMoney, 0, 300), reward(kRewardExp, 0, 40), reward(kRewardItem, 7, 1)};
    getMissionBonusInfo(t, first);
    getMissionBonusInfo(t, FlatRewards{reward(kRewardMoney, 0, 50)});
    WaveRewards second;
    second["b"] = {reward(kRewardMoney, 0, 20)};
    getMissionBonusInfo(t, second);
    EXPECT_EQ(t.fighterMoney, 20);
    EXPECT_EQ(t.fighterExp, 0);
    EXPECT_TRUE(t.fighterItem.empty());
    EXPECT_TRUE(t.fighterItemShow[0].empty());
    EXPECT_EQ(t.fighterMoneyShow.count(1), 0U);
}

TEST(FightRewardTally, AReplyWithAMalformedEntryIsRefusedNamingIt)
{
    WaveRewards out;
    // The reader returns its error as text instead of throwing. The text carries the path to the
    // bad value: the field's name, the wave's key, the index in the list and the member.
    auto e = data::detail::readValue(nlohmann::json{{"a", {{{"type", "x"}}}}}, "missionEssenceBonusInfo", out);
    ASSERT_TRUE(e);
    EXPECT_NE(e->find("missionEssenceBonusInfo.a[0].type"), std::string::npos) << *e;
}

} // namespace
} // namespace app
