// The shipped sample set carries every column readers take from each table, keeps the walked
// tables gap-free, and holds JSON where readers decode it.

#include <gtest/gtest.h>

#include "data/data_files.h"
#include "data_test_support.h"

namespace data {
namespace {

using Columns = std::vector<std::string>;

// Joins the lists in the order given and keeps duplicates; a name listed twice is merely checked
// twice. Columns here means a list of names: the alias in this unnamed namespace hides the
// data::Columns that holds a record's values.
Columns concat(std::initializer_list<Columns> parts)
{
    Columns out;
    for (const auto& part : parts) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

// Both ends are included, so numbered("starRate", 1, 6) gives starRate1 to starRate6. A last
// number below the first gives an empty list.
Columns numbered(const std::string& head, int first, int last, const std::string& tail = "")
{
    Columns out;
    for (int i = first; i <= last; ++i) {
        out.push_back(head + std::to_string(i) + tail);
    }
    return out;
}

// The experience columns spell the star count as a word, such as oneStarLvlExp, so the names can't
// be built from digits.
const Columns kStarWords = {"one", "two", "three", "four", "five", "six", "seven"};
// The position of a letter is the wave number counted from 0. The wave test indexes this string
// from 0 to 5, so it must keep six letters in wave order.
const std::string kWaveLetters = "ABCDEF";

// Builds the columns shared by the four mission tables: 8 general ones and 30 for each of the 6
// waves, 188 in all. A wave's 30 are three for each of its nine monster slots and three for its
// buffs.
Columns battleColumns()
{
    Columns out = {
        "ID", "fightNum", "pic", "music", "bossmusic", "totalMoney", "twostarrequireturn", "threestarrequireturn"};
    for (const char letter : kWaveLetters) {
        const std::string screen = std::string("screen") + letter;
        for (int slot = 1; slot <= 9; ++slot) {
            for (const char* field : {"ID", "posx", "posy"}) {
                // The wave letter comes before the slot number, as in screenAmonster1ID and
                // screenAmonster1posx. The wave test builds the same ID names by hand, so a change
                // of pattern has to be made in both places.
                out.push_back(screen + "monster" + std::to_string(slot) + field);
            }
        }
        // The buff columns belong to the wave as a whole, so they stand outside the slot loop.
        for (const char* field : {"BuffFresh", "BuffFreshNum", "BuffFreshRate"}) {
            out.push_back(screen + field);
        }
    }
    return out;
}

// The columns read from each table (older ones included: the sample carries them too).
std::map<std::string, Columns> contractColumns()
{
    // Keys are table names as spelled in kDataFiles. A new data file needs an entry here, because
    // the contract test looks up each file's table, and each entry in turn must name a table that
    // has rows. Column names have to match the files as they are spelled; Card, for one, lists
    // both name and Name, and both attackType and AttackType.
    std::map<std::string, Columns> c;
    c["Card"] =
        concat({{"ID",
                 "name",
                 "icon",
                 "pic",
                 "model",
                 "ModelStyle",
                 "levelstar",
                 "star",
                 "maxStar",
                 "desc",
                 "CardNote",
                 "Power",
                 "StatsID",
                 "attackNature",
                 "attackType",
                 "attributeKind",
                 "baseHp",
                 "baseAttack",
                 "baseSpeed",
                 "adoHp",
                 "adoAttack",
                 "adoSpeed",
                 "clientadoSpeed",
                 "minLvl",
                 "maxLvl",
                 "activeSkillCode",
                 "passiveSkillCode",
                 "leadSkillCode",
                 "commonSkillCode",
                 "advancedCode",
                 "advancedLevel",
                 "evolveMoney"},
                numbered("evolveItemCode", 1, 4),
                numbered("evolveItemNum", 1, 4),
                {"soulCode",   "fateACode",     "fateBCode", "fateCCode",     "fateDCode",    "fateECode",
                 "conExpPara", "OfferExpScale", "sellType",  "sellPrice",     "heavy",        "naturalSpeeddown",
                 "music",      "movexy",        "Name",      "Model",         "Quality",      "Family",
                 "AttackType", "NowQuality",    "GiftMaxHP", "GiftMaxPhyDmg", "GiftMaxPhyDfs"}});
    // These rows are keyed by Level, so no ID is listed. With a LvlExp and a ConExp column for
    // each of the seven star words, the list comes to 15 names.
    Columns exp = {"Level"};
    for (const auto& word : kStarWords) {
        exp.push_back(word + "StarLvlExp");
        exp.push_back(word + "StarConExp");
    }
    c["CardExp"] = exp;
    c["Card_soul"] = {"ID",     "soulCode", "level",  "needStar",   "needMoney", "addHp",
                      "addAtt", "addSpd",   "baseHp", "baseAttack", "baseSpeed", "soulskill"};
    c["CardPiece"] = {"ID",      "cardCode",  "num",     "name",        "icon",       "star",     "desc",
                      "subType", "pieceCode", "maxStar", "missiontype", "missionesc", "missionid"};
    c["Fate"] = {"ID",         "desc",      "SkillDesc", "SkillDesc2", "extendCode", "baseHp",
                 "baseAttack", "baseSpeed", "perHp",     "perAttack",  "perSpeed"};
    c["Fate_extend"] = {"ID", "code", "cardList"};
    c["Player_Fate"] = {"ID", "investGold", "vipLvlLimit"};
    c["Card_Draw"] = {"ID", "cd", "costType", "costNum"};
    c["AttackNature"] = {"ID", "recommendcard"};
    // Item and stone both carry these twelve columns. Keeping them in one list means a change
    // reaches both tables.
    const Columns carried = {"Ico",   "Index", "Color",    "Buff",  "XP",       "Shop",
                             "Skill", "MinLv", "MinLvNum", "MaxLv", "MaxLvNum", "NextLv"};
    c["Item"] = concat({{"ID", "name", "icon", "quality", "type", "subType", "desc", "missiontype", "missionesc",
                         "missionid", "ndItemType", "ndItemCode", "ndItemNum"},
                        carried,
                        {"Name", "Icon", "Quality", "StatsID", "LevelupExp"}});
    c["Item_Pack"] = {"ID", "reward", "itemType", "itemCode", "num", "code", "rewardid"};
    c["Equipment"] = {"ID",          "name",       "icon",      "tone",       "type",        "qualification",
                      "baseHp",      "baseAttack", "baseSpeed", "fireAttack", "waterAttack", "woodAttack",
                      "lightAttack", "darkAttack", "nextCode",  "sellPrice",  "equipesc"};
    c["EquipIntensify"] = concat({{"ID", "StatsRate", "armConCost", "fistConCost", "ringConCost", "clothesConCost",
                                   "jadeConCost", "shoesConCost"},
                                  numbered("starRate", 1, 6)});
    c["EquipCompound"] = {"ID", "equipCode", "itemCode", "itemNum"};
    c["stone"] = concat(
        {{"ID", "name", "icon", "tone", "type", "subType", "stoneLvl", "baseAttack", "baseHp", "desc"}, carried});
    // ID is left out here, as in several lists below. A list names the columns that must be
    // present; a further column in the sample does not fail the test.
    c["stoneCompose"] = {"stoneCode",    "stoneType",   "stoneSubType",  "costStoneCode", "costStoneNum",
                         "costItemCode", "costItemNum", "costMoneyType", "costMoneyNum"};
    c["stoneWear"] = {"equipType", "turn",     "stoneType",     "stoneSubType", "stoneCode",
                      "needLvl",   "nextCode", "costMoneyType", "costMoneyNum"};
    c["Skill"] = {"ID",
                  "SkillName",
                  "SkillEsc",
                  "Skillicon",
                  "SkillType",
                  "SkillSubType",
                  "SubSet",
                  "Coldtime",
                  "InitialColdtime",
                  "SkillRound",
                  "DamageEffect",
                  "DamageRange",
                  "DamageDir",
                  "DamageTime",
                  "FireInterval",
                  "Level",
                  "Effect",
                  "TriggerA",
                  "TriggerATarget",
                  "TriggerB",
                  "TriggerBTarget",
                  "TriggerC",
                  "TriggerCTarget",
                  "Name",
                  "Icon",
                  "Note"};
    c["SkillEffect"] = {"ID",          "IsAffect",   "DamageTypeA",     "DamageTypeB", "DamageTypeC", "paraA1",
                        "paraA2",      "paraB1",     "paraB2",          "paraC1",      "paraC2",      "BloodAdd",
                        "BloodAddPer", "Speed",      "SpeedPer",        "FireAtt",     "FireAttPer",  "WaterAtt",
                        "WaterAttPer", "WoodAtt",    "WoodAttPer",      "LightAtt",    "LightAttPer", "DarkAtt",
                        "DarkAttPer",  "CdNum",      "AttactCdTo",      "BuffEffect",  "bufficon",    "MaxNum",
                        "TypeLevel",   "NextLevel",  "SpecialEffectId", "FireDefend",  "WaterDefend", "WoodDefend",
                        "LightDefend", "DarkDefend", "FriendPer",       "WordEffect"};
    c["Monster"] = {"ID",
                    "pic",
                    "ModelStyle",
                    "type",
                    "attackNature",
                    "AttackAttribute",
                    "baseHp",
                    "baseAttack",
                    "attributeKind",
                    "pronhp",
                    "touchRange",
                    "activeSkillCode",
                    "passiveSkillCode",
                    "leadSkillCode",
                    "commonSkillCode",
                    "defendmonster",
                    "defendmonsternum",
                    "gravityfieldnum",
                    "gravityfieldr"};
    c["ArenaHPCoe"] = {"ID", "hpCoe"};
    c["Bepower"] = {"typeID", "levelMin", "levelMax", "ifRecommend", "linkId", "picIcon", "fontIcon"};
    // Shared by Mission_activity and Mission_essence. With the 188 battle columns and 8 of its
    // own, each of those two tables has to carry 211. Mission and Mission_group name the few they
    // need from this list themselves.
    const Columns stage = {"challengeType",    "challengeLimit",   "lvlLimit",         "powerCost",  "attackNature",
                           "recommendAttType", "recommendPower",   "iconstyle",        "npcmodelid", "npcword",
                           "positionicon",     "missionpositionx", "missionpositiony", "dropitem",   "dropitemtype"};
    c["Mission"] =
        concat({battleColumns(),
                {"name", "subName", "mapArea", "hidecastle", "lvlLimit", "powerCost", "totalExpBonus", "totalBonus",
                 "MapName", "Consume", "EliteMonster", "GiftEXP", "GiftID", "GiftMoney", "MinLv", "MuName", "NextID"}});
    c["Mission_activity"] =
        concat({battleColumns(),
                stage,
                {"name", "subName", "desc", "missiontype", "weekDay", "beginTime", "endTime", "needMissionCode"}});
    c["Mission_essence"] = concat(
        {battleColumns(),
         stage,
         {"code", "group", "mapArea", "desc", "subName", "needMissionCode", "firstdropitem", "firstdropitemtype"}});
    c["Mission_group"] =
        concat({battleColumns(),
                {"missiontype", "subName", "lvlLimit", "spiritCost", "itemCost", "turn", "recommendAttType",
                 "recommendPower", "totalExpBonus", "dropitem", "dropitemtype", "name", "desc"}});
    c["Mission_starbonus"] = {"groupCode", "needStar", "packCode", "turns"};
    Columns player = {"ID",        "levelMaxExp", "powerMax",  "powerBonus", "moneyBonus",
                      "goldBonus", "cardsLimit",  "bagsLimit", "fateLimit"};
    // Each of the four heads gets the numbers 1 to 3, as in openlink1, which adds 12 names to the
    // 9 above.
    for (const char* head : {"openlink", "openFont", "openIcon", "openText"}) {
        const auto more = numbered(head, 1, 3);
        player.insert(player.end(), more.begin(), more.end());
    }
    c["Player"] = player;
    c["Playerpower"] = {"ID", "power", "gold", "vipLimit"};
    c["Playervip"] = {"ID", "bagsExtra", "cardsExtra"};
    c["Playervip_right"] = {"type", "num", "sort", "gold", "vipLimit"};
    c["Vip"] = {"ID", "needgold", "discount", "powerAdd", "ifShow", "desc", "desckey"};
    c["Openlv"] = {"ID", "openlv", "openid"};
    c["Name"] = {"ID", "firstname", "name"};
    c["Wordfilter"] = {"ID", "bad", "good"};
    c["BepowerAll"] = {"ID", "typeID", "starNum", "des", "linkId", "picIcon", "fontIcon"};
    c["Goods"] = {"itemCode",    "num",         "moneyType",    "moneyValue", "itemBuyType",
                  "vipLvlLimit", "buyNumLimit", "buyLimitInfo", "desc"};
    c["Recharge"] = {"ID", "code", "cost", "normal", "reward", "firstReward", "ifDouble"};
    c["Secret_goods"] = {"ID", "goodsType", "goodsCode", "costType", "costNum"};
    c["Secret_goods_refresh"] = {"ID", "type", "gold"};
    c["Activity"] = {"ID", "icon", "ifShow"};
    c["Activity_lvlUp"] = {"ID", "level", "bonusCode"};
    c["Total_login"] = {"ID", "days", "bonusCode"};
    c["Series_login"] = {"ID", "days", "bonusCode", "autoOpen"};
    c["Draw_gold"] = {"vipLvlLimit", "investGold", "paraA", "paraB", "paraC"};
    c["Mammon"] = {"ID", "investGold", "showlowIncome", "showtopIncome"};
    c["Charge_sum"] = {"ID", "code", "chargeNum"};
    c["Activity_fund"] = {"ID", "lvl", "gold", "desc"};
    c["Activity_parkour"] = {"day", "turn", "demandCode", "bonusCode", "endBonus", "linkid", "desc"};
    c["Invite"] = {"ID", "inviteNum", "packCode"};
    c["Task"] = {"ID", "type", "nextid"};
    c["TaskDaily"] = {"ID", "name", "desc", "demandCode", "bonusType", "bonusCode", "bonusNum", "linkid"};
    c["Task_demand"] = {"ID",          "demandAType",  "demandAParaA", "demandAParaB",
                        "demandBType", "demandBParaA", "demandBParaB"};
    c["Challengenum"] = {"ID", "num", "investGold"};
    c["ArenaBonus"] = {"ID", "moneyHour", "honourHour", "moneyDay", "goldDay"};
    c["Tower"] = {"ID",          "layer", "monster1", "monster2",     "monster3",      "monster4",     "word",
                  "sepcialWord", "color", "dropitem", "dropitemtype", "firstrewardid", "dailyrewardid"};
    c["TowerMonster"] = {"monsterId", "pic", "picStyle", "model", "star", "power", "attackNature"};
    c["WorldBoss"] = {"ID", "pic", "bossType", "bossBlood", "dropItem", "dropitemType"};
    c["WorldBossReward"] = {"ID", "rankReward1", "rankReward2"};
    c["WorldBossAttup"] = {"ID", "num", "rateExtra"};
    // The key is all that is required of this table, but the contract test still demands at least
    // one row.
    c["SpecialCard"] = {"ID"};
    return c;
}

// Loads the sample set once for the whole suite and lets the tests share it, as reading all the
// files again for each test would repeat the same work. Sharing holds because the tests reach the
// repository through a const reference and so can't change what the next one sees.
class SampleColumnsTest : public ::testing::Test {
protected:
    // The raw pointer takes over ownership from the unique pointer, and TearDownTestSuite must
    // delete it. Until this has run, set_ is null.
    static void SetUpTestSuite() { set_ = testing::loadSample().release(); }
    static void TearDownTestSuite()
    {
        delete set_;
        // Clearing the pointer puts the suite back in its starting state, so a repeated run in the
        // same process can load again.
        set_ = nullptr;
    }
    // Dereferences set_ without a check, so it may be called just between suite set-up and
    // tear-down, not while static objects are being initialized.
    static const Repository& repo() { return *set_->repository; }

    // Gathers pointers to a table's rows; they stay usable as long as the shared set lives. An
    // unknown table gives an empty list, and a loop over that would pass without checking
    // anything. The contract test is the one that asserts rows exist, so a table used here should
    // have an entry there.
    static std::vector<const Record*> rows(const std::string& table)
    {
        std::vector<const Record*> out;
        if (const Table* t = repo().table(table)) {
            for (const Record& row : t->records()) {
                out.push_back(&row);
            }
        }
        return out;
    }

    static testing::LoadedSet* set_;
};

testing::LoadedSet* SampleColumnsTest::set_ = nullptr;

// Compares the two lists in both directions: each data file must have a column list, and each
// column list must have a table with rows. A missing list or table ends the test, while missing
// columns are collected, so one run reports them all.
TEST_F(SampleColumnsTest, EveryTableCarriesItsContractColumns)
{
    const auto contract = contractColumns();
    for (const DataFile& file : kDataFiles) {
        ASSERT_TRUE(contract.count(std::string(file.table))) << "no column list for " << file.table;
    }
    for (const auto& [table, columns] : contract) {
        const auto all = rows(table);
        ASSERT_FALSE(all.empty()) << table;
        for (const Record* row : all) {
            for (const auto& column : columns) {
                EXPECT_TRUE(row->has(column)) << row->describe() << " lacks " << column;
            }
        }
    }
}

// Readers that walk a table stop at the first missing key, and rows after it would be stored but
// not visited. The tables listed here must therefore have no gap.
TEST_F(SampleColumnsTest, WalkedTablesRunFromOneWithoutGaps)
{
    for (const char* table :
         {"Activity_lvlUp", "Total_login", "Charge_sum", "Name", "Wordfilter", "Card_soul", "EquipCompound",
          "Fate_extend", "Openlv", "Player", "Playerpower", "Series_login", "Item_Pack", "EquipIntensify", "Invite",
          "WorldBossReward", "Tower", "Secret_goods_refresh"}) {
        const Table* t = repo().table(table);
        ASSERT_NE(t, nullptr) << table;
        // The count runs up from key 1 until a key is missing. Keys 1, 2 and 4 would count 2
        // against a size of 3, and an extra key 0 would also make the two differ.
        EXPECT_EQ(t->countFromOne(), t->size()) << table << " has a gap or a key outside 1..n";
    }
    // Recharge: the quick list 1..n plus the month card under 10000.
    EXPECT_EQ(repo().table("Recharge")->countFromOne() + 1, repo().table("Recharge")->size());
    // The line above allows exactly one row outside the walk; this lookup proves that it is the
    // one under 10000.
    EXPECT_NE(repo().find("Recharge", 10000.0), nullptr);
    // Read by fixed keys.
    for (double gate = 1; gate <= 28; ++gate) {
        // Keys are doubles, but whole numbers this small are exact, so counting up by one meets
        // each key precisely.
        EXPECT_NE(repo().find("Openlv", gate), nullptr) << gate;
    }
    // The walk check has already shown that these keys start at 1 without gaps, so a size of 4
    // means keys 1 to 4, and 12 below means keys 1 to 12.
    EXPECT_EQ(repo().table("Invite")->size(), 4u);
    EXPECT_EQ(repo().table("WorldBossReward")->size(), 12u);
    // Vip starts at 0 and so can't be in the walked list above. With n rows the levels must be 0
    // to n - 1, and Playervip must have a row for each of them too.
    for (double level = 0; level < static_cast<double>(repo().table("Vip")->size()); ++level) {
        EXPECT_NE(repo().find("Vip", level), nullptr) << "VIP levels run from 0: " << level;
        EXPECT_NE(repo().find("Playervip", level), nullptr) << level;
    }
}

TEST_F(SampleColumnsTest, ActivityCodesRunWithoutGaps)
{
    const std::size_t count = repo().table("Activity")->size();
    // With fewer than ten rows the loop below would not reach its second spelling.
    ASSERT_GE(count, 10u) << "the codes from 10 on take the other spelling";
    for (std::size_t i = 1; i <= count; ++i) {
        // The shorter prefix makes up for the second digit and keeps four digits in the code: 9
        // gives QX0009 and 10 gives QX0010. This holds up to 99.
        const std::string code = (i < 10 ? "QX000" : "QX00") + std::to_string(i);
        EXPECT_NE(repo().find("Activity", code.c_str()), nullptr) << code;
    }
}

// Decodes the JSON columns of all sample rows, first from a plain list of table and column, then
// for the mission tables, whose wave columns are built by name.
TEST_F(SampleColumnsTest, JsonColumnsDecode)
{
    const std::vector<std::pair<std::string, std::string>> jsonColumns = {
        {"Monster", "touchRange"},
        {"Skill", "DamageDir"},
        {"Card", "movexy"},
        {"Fate_extend", "cardList"},
        {"Item", "missionid"},
        {"CardPiece", "missionid"},
        {"AttackNature", "recommendcard"},
        {"WorldBoss", "dropItem"},
        {"WorldBoss", "dropitemType"},
        {"Tower", "dropitem"},
        {"Tower", "dropitemtype"},
        {"Mission_essence", "firstdropitem"},
        {"Mission_essence", "firstdropitemtype"},
    };
    for (const auto& [table, column] : jsonColumns) {
        for (const Record* row : rows(table)) {
            const auto decoded = row->json(column);
            ASSERT_TRUE(decoded) << decoded.error();
            // Decoding alone proves too little, since a number field also decodes, to a bare
            // number. An empty array passes.
            EXPECT_TRUE(decoded->is_array()) << row->describe() << " " << column;
        }
    }
    for (const char* table : {"Mission", "Mission_activity", "Mission_essence", "Mission_group"}) {
        for (const Record* row : rows(table)) {
            std::vector<std::string> columns;
            // Mission has no drop columns in its contract, so asking for them would fail on its
            // rows. The other three tables have both.
            if (std::string(table) != "Mission") {
                columns = {"dropitem", "dropitemtype"};
            }
            // Adds two columns for each of the six waves, including waves that the row's fightNum
            // does not reach: these must hold arrays as well.
            for (const char letter : kWaveLetters) {
                columns.push_back(std::string("screen") + letter + "BuffFresh");
                columns.push_back(std::string("screen") + letter + "BuffFreshRate");
            }
            for (const auto& column : columns) {
                const auto decoded = row->json(column);
                ASSERT_TRUE(decoded) << decoded.error();
                EXPECT_TRUE(decoded->is_array()) << row->describe() << " " << column;
            }
        }
    }
}

// Twice the signed area of a polygon (positive when the points turn counter-clockwise, y up).
double signedArea2(const nlohmann::json& points)
{
    // Sums the cross product of each pair of neighbouring points. For the square (30,30),
    // (30,-30), (-30,-30), (-30,30) each of the four edges gives -1800, so the sum is -7200, twice
    // the area of 3600 with a minus sign for clockwise. An empty list gives 0.
    double sum = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const auto& a = points[i];
        // The remainder leads from the last point back to the first, which closes the outline.
        const auto& b = points[(i + 1) % points.size()];
        sum += a[0].get<double>() * b[1].get<double>() - b[0].get<double>() * a[1].get<double>();
    }
    return sum;
}

TEST_F(SampleColumnsTest, MonsterOutlinesAreClockwiseConvexFromTheUpperRight)
{
    for (const Record* row : rows("Monster")) {
        const auto outline = row->json("touchRange");
        ASSERT_TRUE(outline) << outline.error();
        const auto& p = *outline;
        // The corner checks at the end read the points 0 to 3 by index, so a shorter outline has
        // to end the test here.
        ASSERT_GE(p.size(), 4u) << row->describe();
        // The shape of each point is checked before any arithmetic, because the sums below index
        // both coordinates and convert them to double.
        for (const auto& point : p) {
            ASSERT_TRUE(point.is_array() && point.size() == 2 && point[0].is_number() && point[1].is_number())
                << row->describe();
        }
        EXPECT_LT(signedArea2(p), 0) << row->describe() << " is not clockwise";
        for (std::size_t i = 0; i < p.size(); ++i) {
            // Every turn goes the same (clockwise) way: a convex outline.
            const auto& a = p[i];
            const auto& b = p[(i + 1) % p.size()];
            const auto& c = p[(i + 2) % p.size()];
            // Takes the cross product of the edge into point b and the edge out of it; a negative
            // result is a right turn. With (30,30), (30,-30) and (-30,-30) it is 0 * 0 - (-60) *
            // (-60) = -3600. The comparison is strict, so three points in a line or a repeated
            // point, which give 0, fail as well.
            const double cross = (b[0].get<double>() - a[0].get<double>()) * (c[1].get<double>() - b[1].get<double>()) -
                                 (b[1].get<double>() - a[1].get<double>()) * (c[0].get<double>() - b[0].get<double>());
            EXPECT_LT(cross, 0) << row->describe() << " turns the wrong way at point " << i + 2;
        }
        // Reduces a point to its quadrant: (30,-30) becomes true, false. Zero counts as not
        // positive, so a point on an axis falls on the left or lower side.
        const auto sign = [](const nlohmann::json& point) {
            return std::make_pair(point[0].get<double>() > 0, point[1].get<double>() > 0);
        };
        // The first four points must pass through the quadrants in this order. Further points are
        // free here and are held just by the turn and area checks above.
        EXPECT_EQ(sign(p[0]), std::make_pair(true, true)) << row->describe() << " upper right";
        EXPECT_EQ(sign(p[1]), std::make_pair(true, false)) << row->describe() << " lower right";
        EXPECT_EQ(sign(p[2]), std::make_pair(false, false)) << row->describe() << " lower left";
        EXPECT_EQ(sign(p[3]), std::make_pair(false, true)) << row->describe() << " upper left";
    }
}

// Checks that the waves of each mission row agree with its fightNum and that its buff lists and
// star limits are in order. It looks at all six waves a row has columns for, not just those in
// use.
TEST_F(SampleColumnsTest, MissionWavesAndPickUps)
{
    for (const char* table : {"Mission", "Mission_activity", "Mission_essence", "Mission_group"}) {
        for (const Record* row : rows(table)) {
            const double waves = row->number("fightNum").value();
            ASSERT_GE(waves, 1) << row->describe();
            // Six is the number of wave letters; a higher fightNum would have no columns to take
            // its monsters from.
            ASSERT_LE(waves, 6) << row->describe();
            for (int w = 0; w < 6; ++w) {
                const std::string screen = std::string("screen") + kWaveLetters[static_cast<std::size_t>(w)];
                int monsters = 0;
                for (int slot = 1; slot <= 9; ++slot) {
                    // A missing or empty ID column reads as 0 and counts as an empty slot, the
                    // same as a stored 0.
                    monsters += row->numberOr(screen + "monster" + std::to_string(slot) + "ID", 0) != 0 ? 1 : 0;
                }
                // Waves count from 0 here. With a fightNum of 2, screenA and screenB need at least
                // one monster each, and screenC to screenF must have none.
                if (w < waves) {
                    EXPECT_GT(monsters, 0) << row->describe() << " wave " << screen << " is empty";
                } else {
                    EXPECT_EQ(monsters, 0) << row->describe() << " wave " << screen << " lies past fightNum";
                }
                const auto effects = row->json(screen + "BuffFresh").value();
                const auto rates = row->json(screen + "BuffFreshRate").value();
                // The two lists belong together by position, so they must be equally long. Two
                // empty lists agree and skip the loop below. The check covers unused waves too.
                ASSERT_EQ(effects.size(), rates.size()) << row->describe() << " " << screen;
                // Starting at 0 makes the first rate positive, and the strict comparison rules out
                // equal neighbours: 2500, 10000 passes, while 2500, 2500 fails. Rates may reach
                // 10000 but not exceed it.
                double last = 0;
                for (const auto& rate : rates) {
                    EXPECT_GT(rate.get<double>(), last) << row->describe() << " rates must rise";
                    EXPECT_LE(rate.get<double>(), 10000) << row->describe();
                    last = rate.get<double>();
                }
            }
            // The turn limit for three stars may equal the one for two stars but not exceed it, or
            // a battle could meet the three-star limit while missing the lower one.
            EXPECT_LE(row->number("threestarrequireturn").value(), row->number("twostarrequireturn").value())
                << row->describe();
        }
    }
}

TEST_F(SampleColumnsTest, CoversTheKindsLaterScreensNeed)
{
    // Collects the distinct values first, so neither row order nor repeats matter. Values outside
    // 1 to 13 are not looked at.
    std::set<double> subTypes;
    for (const Record* row : rows("Skill")) {
        subTypes.insert(row->number("SkillSubType").value());
    }
    for (double sub = 1; sub <= 13; ++sub) {
        EXPECT_TRUE(subTypes.count(sub)) << "no skill of sub-type " << sub;
    }
    // Cards are counted per element rather than collected in a set, because each element needs at
    // least two of them.
    std::map<double, int> elements;
    std::set<double> stars;
    for (const Record* row : rows("Card")) {
        ++elements[row->number("attackNature").value()];
        stars.insert(row->number("star").value());
    }
    for (double element = 1; element <= 5; ++element) {
        // Indexing the map adds a zero for an element no card has, so an absent element fails the
        // comparison like any other shortfall.
        EXPECT_GE(elements[element], 2) << "element " << element;
    }
    for (double star = 1; star <= 7; ++star) {
        EXPECT_TRUE(stars.count(star)) << "no card of star " << star;
    }
    // The cards that the tutorial, the level-up rules and the dev server's player name by code.
    for (double code : {4004001.0, 4004101.0, 4004701.0, 4022301.0, 4022302.0, 4022303.0, 4024301.0, 4024401.0,
                        4022201.0, 4022202.0, 4022203.0, 4003901.0, 4004411.0, 4015801.0, 4004601.0, 4004401.0}) {
        EXPECT_NE(repo().find("Card", code), nullptr) << code;
    }
    // The monsters of the first tutorial battle.
    for (double code : {5000002.0, 5000004.0, 5000005.0, 5000006.0, 5000007.0, 5001061.0}) {
        EXPECT_NE(repo().find("Monster", code), nullptr) << code;
    }
    // Items the shop reads by code, the dev server's item and daily tasks.
    for (double code : {1.0, 19.0, 20.0, 521.0}) {
        EXPECT_NE(repo().find("Item", code), nullptr) << code;
    }
    for (double code : {1001.0, 1002.0, 1003.0}) {
        EXPECT_NE(repo().find("TaskDaily", code), nullptr) << code;
    }
    for (double type = 1; type <= 7; ++type) {
        // Card_Draw is looked up by its key, so the seven types must be the IDs of its rows.
        EXPECT_NE(repo().find("Card_Draw", type), nullptr) << type;
    }
    std::set<double> rightTypes;
    for (const Record* row : rows("Playervip_right")) {
        rightTypes.insert(row->number("type").value());
    }
    // Unlike the range checks above, this compares the whole set: a seventh type fails the test
    // just as a missing one does.
    EXPECT_EQ(rightTypes, (std::set<double>{1, 2, 3, 4, 5, 6}));
}

} // namespace
} // namespace data
