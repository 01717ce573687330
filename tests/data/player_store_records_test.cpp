// The store's records: conversion of both number forms, unknown fields kept, the server's empty
// containers, and the defaults of the store itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "data/player_store_records.h"
#include "data/win01b_data.h"
#include "data/settings_keys.h"
#include "data/win01b_data_utils.h"

namespace {

using nlohmann::json;

// A record with open values, read and written again.
struct OpenValues {
    static constexpr std::string_view kJsonName = "openValues";
    json info;
    std::optional<json> bonus;
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("info", s.info);
        v("bonus", s.bonus);
    }
};

TEST(PlayerStoreRecords, OpenValuesAreWrittenAsTheyCame)
{
    const json j = {{"info", 200102}, {"bonus", json::array({{{"type", 1}, {"num", 100}}})}};
    auto read = data::fromJson<OpenValues>(j);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(data::toJson(read.value()), j);
}

TEST(PlayerStoreRecords, CardReadsBothNumberFormsAndKeepsUnknownFields)
{
    json j = {{"id", "12"},
              {"cardCode", 4004001},
              {"lvl", " 7 "},
              {"hp", 820.5},
              {"IsLocked", 0},
              {"hsingFlag", true},
              {"fateFlag", "0"},
              {"equipMap", {{"a", {{"b", 31}}}}},
              {"rankMap", json::array()},
              {"newField", {{"x", 1}}}};
    auto card = data::fromJson<data::HeldCard>(j);
    ASSERT_TRUE(card) << card.error();
    EXPECT_EQ(card->id, 12);
    EXPECT_EQ(card->lvl, 7);
    EXPECT_DOUBLE_EQ(card->hp, 820.5);
    EXPECT_FALSE(card->IsLocked);
    EXPECT_TRUE(card->hsingFlag);
    EXPECT_FALSE(card->fateFlag);
    EXPECT_EQ(card->equipMap.at("a").at("b"), 31);
    EXPECT_TRUE(card->rankMap.empty()); // [] is the server's empty map

    json back = data::toJson(*card);
    EXPECT_EQ(back["newField"], j["newField"]);
    EXPECT_EQ(back["id"], 12);
    auto again = data::fromJson<data::HeldCard>(back);
    ASSERT_TRUE(again);
    EXPECT_EQ(data::toJson(*again), back);
}

TEST(PlayerStoreRecords, ErrorsNameTheField)
{
    struct Case {
        json record;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {json::array(), "heldCard: expected a record"},
        {{{"cardCode", 1}}, "heldCard.id: missing"},
        {{{"id", 1}, {"rankMap", {{"a", "x"}}}}, "heldCard.rankMap.a: expected a whole number"},
        {{{"id", 1}, {"hsingFlag", "maybe"}}, "heldCard.hsingFlag: expected a flag"},
        {{{"id", 1}, {"equipMap", 4}}, "heldCard.equipMap: expected a map"},
        {{{"id", 1}, {"equipMap", {{"c", {{"f", true}}}}}}, "heldCard.equipMap.c.f: expected a whole number"},
    };
    for (const auto& c : cases) {
        auto r = data::fromJson<data::HeldCard>(c.record);
        ASSERT_FALSE(r) << c.record.dump();
        EXPECT_NE(r.error().find(c.expected), std::string::npos) << r.error();
    }
    // Deep in a list: the element's index and every name above it.
    json cards = json::array({{{"id", 1}}, {{"id", 2}, {"rankMap", {{"b", {1}}}}}});
    auto list = data::listFromJson<data::HeldCard>(cards, "reply.playerHoldCardInfo");
    ASSERT_FALSE(list);
    EXPECT_EQ(list.error(), "reply.playerHoldCardInfo[1].rankMap.b: expected a whole number, got [1]");
}

// Counts and amounts below 0 and a guide step outside the tutorial's are refused as a field of the
// wrong type is: the record does not decode and the one held stays as it was.
TEST(PlayerStoreRecords, FiguresOutsideTheirSpanAreRefused)
{
    struct Case {
        const char* field;
        json value;
        bool read;
    };
    const std::vector<Case> cases = {
        {"gold", -7, false},
        {"power", -7, false},
        {"level", -7, false},
        {"exp", "-7", false},
        {"money", -7, false},
        {"guideStep", -7, false},
        {"guideStep", 16, false},
        {"guideStep", 0, true},
        {"guideStep", 15, true},
        {"gold", 0, true},
        {"money", 9007199254740992LL, true},
    };
    for (const auto& c : cases) {
        const json record = {{"userId", 1}, {c.field, c.value}};
        auto whole = data::fromJson<data::PlayerInfo>(record);
        EXPECT_EQ(whole.ok(), c.read) << c.field << " " << c.value;
        if (!whole) {
            EXPECT_NE(whole.error().find(std::string("playerInfo.") + c.field + ": expected a whole number"),
                      std::string::npos)
                << whole.error();
        }
        data::PlayerInfo held;
        held.gold = 5;
        held.guideStep = 3;
        const auto merged = data::mergePlayerMiniInfo(held, {{c.field, c.value}});
        EXPECT_EQ(!merged.has_value(), c.read) << c.field << " " << c.value;
        if (merged) {
            EXPECT_EQ(held.gold, 5);
            EXPECT_EQ(held.guideStep, 3);
        }
    }
    auto gold = data::fromJson<data::PlayerInfo>(json{{"gold", -7}});
    ASSERT_FALSE(gold);
    EXPECT_EQ(gold.error(), "playerInfo.gold: expected a whole number of at least 0, got -7");
    auto step = data::fromJson<data::PlayerInfo>(json{{"guideStep", -7}});
    ASSERT_FALSE(step);
    EXPECT_EQ(step.error(), "playerInfo.guideStep: expected a whole number from 0 to 15, got -7");

    EXPECT_FALSE(data::fromJson<data::HeldItem>(json{{"id", 1}, {"num", -7}}));
    EXPECT_FALSE(data::fromJson<data::HeldCard>(json{{"id", 1}, {"lvl", -1}}));
    EXPECT_FALSE(data::fromJson<data::HeldStone>(json{{"id", 1}, {"num", -2}}));
    EXPECT_TRUE(data::fromJson<data::HeldStone>(json{{"id", 1}})) << "an absent optional count is no count";
    // Writing and naming the fields take no notice of the spans.
    data::PlayerInfo p;
    p.gold = 12;
    EXPECT_EQ(data::toJson(p)["gold"], 12);
    const auto names = data::playerMiniInfoFields();
    EXPECT_NE(std::find(names.begin(), names.end(), "guideStep"), names.end());
}

// A record of sixty fields "f0" to "f59": more names than a reader keeps in place.
struct WideRecord {
    static constexpr std::string_view kJsonName = "wide";
    static const std::vector<std::string>& names()
    {
        static const std::vector<std::string> all = [] {
            std::vector<std::string> out;
            for (int i = 0; i < 60; ++i) {
                out.push_back("f" + std::to_string(i));
            }
            return out;
        }();
        return all;
    }
    std::array<long long, 60> values{};
    json extra = json::object();

    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        for (std::size_t i = 0; i < s.values.size(); ++i) {
            v(names()[i].c_str(), s.values[i]);
        }
    }
};

TEST(PlayerStoreRecords, EveryUnknownFieldIsKeptWhateverTheRecordsSize)
{
    json wide = {{"f0", 1}, {"f59", 59}, {"zNew", "kept"}, {"aNew", 2}};
    auto read = data::fromJson<WideRecord>(wide);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read->values[59], 59); // a name past the ones kept in place is known, not extra
    EXPECT_EQ(read->extra, (json{{"zNew", "kept"}, {"aNew", 2}}));

    json info = {{"userId", 1}, {"fcEver", 7}, {"aNew", 2}};
    auto player = data::fromJson<data::PlayerInfo>(info);
    ASSERT_TRUE(player) << player.error();
    EXPECT_EQ(player->fcEver, 7);
    EXPECT_EQ(player->extra, (json{{"aNew", 2}}));
    // All fields known: nothing extra.
    auto card = data::fromJson<data::HeldCard>(json{{"id", 3}, {"lvl", 2}});
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->extra.empty());
}

// A record whose visit asks for a field only for one kind and for another field twice: the
// reader's table of names, made from a default record, lacks the first.
struct ShiftingRecord {
    static constexpr std::string_view kJsonName = "shifting";
    long long kind = 0;
    long long onlyForOne = 0;
    long long a = 0;
    long long aAgain = 0;
    json extra = json::object();

    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("kind", s.kind);
        if (s.kind == 1) {
            v.require("b");
            v("b", s.onlyForOne);
        }
        v("a", s.a);
        v("a", s.aAgain);
    }
};

TEST(PlayerStoreRecords, FieldsAskedOutOfTheUsualOrderReadAsAnyOther)
{
    // Keys that sort by their bytes: capitals before small letters, Chinese after both.
    const json sent = {{"kind", 1}, {"b", 5}, {"a", 7}, {"Zed", 1}, {"名字", "x"}};
    auto one = data::fromJson<ShiftingRecord>(sent);
    ASSERT_TRUE(one) << one.error();
    EXPECT_EQ(one->onlyForOne, 5);
    EXPECT_EQ(one->a, 7);
    EXPECT_EQ(one->aAgain, 7);
    EXPECT_EQ(one->extra, (json{{"Zed", 1}, {"名字", "x"}}));

    // Not asked for, "b" is an unknown field of another kind.
    json other = sent;
    other["kind"] = 2;
    auto two = data::fromJson<ShiftingRecord>(other);
    ASSERT_TRUE(two) << two.error();
    EXPECT_EQ(two->onlyForOne, 0);
    EXPECT_EQ(two->extra, (json{{"b", 5}, {"Zed", 1}, {"名字", "x"}}));

    auto missing = data::fromJson<ShiftingRecord>(json{{"kind", 1}, {"a", 7}});
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), "shifting.b: missing");
    auto wrong = data::fromJson<ShiftingRecord>(json{{"kind", 1}, {"b", 1}, {"a", "x"}});
    ASSERT_FALSE(wrong);
    EXPECT_EQ(wrong.error(), "shifting.a: expected a whole number, got \"x\"");
}

TEST(PlayerStoreRecords, TextFieldsSentAsNumbersKeepEveryDigit)
{
    struct Case {
        json sent;
        const char* text;
    };
    const std::vector<Case> cases = {
        {100000, "100000"},
        {12000000, "12000000"},
        {json(76561198000000001ULL), "76561198000000001"}, // beyond what a double holds
        {-42, "-42"},
        {"100000", "100000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sent.dump());
        auto info = data::fromJson<data::PlayerInfo>(
            {{"userId_Str", c.sent}, {"platformUserId", c.sent}, {"inviteCode", c.sent}});
        ASSERT_TRUE(info) << info.error();
        EXPECT_EQ(info->userId_Str, c.text);
        EXPECT_EQ(info->platformUserId, c.text);
        EXPECT_EQ(info->inviteCode, c.text);
    }
}

TEST(PlayerStoreRecords, LineupCardAndStoneOptionalFields)
{
    auto lc = data::fromJson<data::LineupCard>({{"id", 3}, {"position", 2}, {"attack", "160"}});
    ASSERT_TRUE(lc);
    EXPECT_EQ(lc->position, 2);
    EXPECT_DOUBLE_EQ(lc->attack, 160);
    auto stone = data::fromJson<data::HeldStone>({{"id", 3}, {"num", 4}});
    ASSERT_TRUE(stone);
    EXPECT_EQ(stone->count(), 4);
    EXPECT_FALSE(data::toJson(*data::fromJson<data::HeldStone>({{"id", 4}})).contains("num"));
}

TEST(Win01bDataDefaults, FirstDeclarationAndLogoutRebuildDiffer)
{
    data::Win01bData store;
    const auto& first = store;
    EXPECT_FALSE(first.isLogin.has_value());
    EXPECT_TRUE(first.lastServerIdTab.has_value());
    EXPECT_EQ(first.Music_Table.at("interface", 1), "rise_star.mp3");
    EXPECT_EQ(first.Music_Table.at("interface", 2), "rise_star.mp3");

    store.cardsize = 4;
    data::dofilewin01b(store);
    const auto& d = store;
    EXPECT_EQ(d.isLogin, false);
    EXPECT_FALSE(d.lastServerIdTab.has_value());
    EXPECT_EQ(d.freshGuidershowTime, -1);
    EXPECT_EQ(d.cardsize, 0);
    EXPECT_EQ(d.Music_Table.at("interface", 1), "card_cross_finish.mp3");
    EXPECT_EQ(d.Music_Table.at("interface", 2), "card_cross.mp3");
}

TEST(Win01bDataDefaults, SoundListsAndColours)
{
    const auto t = data::MusicTable::rebuilt();
    EXPECT_EQ(t.positions.size(), 20u);
    EXPECT_EQ(t.equip.size(), 20u);
    EXPECT_EQ(t.fight.size(), 27u);
    EXPECT_EQ(t.interface.size(), 19u);
    EXPECT_EQ(t.music.size(), 15u);
    EXPECT_EQ(t.skill.size(), 6u);
    EXPECT_EQ(t.worldBoss.size(), 9u);
    EXPECT_EQ(t.path("interface", 11), "music/menu_confirm.mp3");
    EXPECT_EQ(t.path("music", 8), "music/music_main.mp3");
    EXPECT_EQ(t.at("worldBoss", 7).value().rfind("boss_skill_", 0), 0u);
    EXPECT_FALSE(t.at("skill", 0));
    EXPECT_FALSE(t.at("skill", 7));
    EXPECT_FALSE(t.at("sounds", 1));

    EXPECT_EQ(data::qualityColor(1), (host::Color3B{218, 218, 218}));
    EXPECT_EQ(data::qualityColor(5), (host::Color3B{190, 60, 240}));
    EXPECT_EQ(data::qualityColor(7), (host::Color3B{255, 0, 0}));
    EXPECT_FALSE(data::qualityColor(0));
    EXPECT_FALSE(data::qualityColor(8));
    EXPECT_EQ(data::gameColor(1), (host::Color3B{255, 192, 0}));
}

TEST(Win01bDataUtils, CardDescriptionFallsBackToTheFamilysBaseRow)
{
    data::Repository repo;
    repo.RepositoryInsertData("Card", {{"ID", 1000101.0}, {"desc", std::string("基础描述")}});
    repo.RepositoryInsertData("Card", {{"ID", 1000103.0}, {"desc", std::string("")}});
    repo.RepositoryInsertData("Card", {{"ID", 2000105.0}});
    repo.RepositoryInsertData("Card", {{"ID", 3000101.0}, {"desc", std::string("自己的")}});
    auto row = [&](double id) { return *repo.find("Card", id); };
    EXPECT_EQ(data::getCardDesc(repo, row(1000103)), "基础描述");
    EXPECT_EQ(data::getCardDesc(repo, row(3000101)), "自己的");
    EXPECT_EQ(data::getCardDesc(repo, row(2000105)), ""); // no base row
    EXPECT_EQ(data::getCardDesc(repo, data::Record({{"name", std::string("x")}})), "");
}

TEST(Win01bDataUtils, ClearTableEmptiesInnerListsFirstUnlessLimited)
{
    std::vector<std::string> lines;
    auto echo = [&](const std::string& s) { lines.push_back(s); };

    json list = {{1, 2, 3}, 4, 5};
    data::clearTable(list, std::nullopt, echo);
    EXPECT_TRUE(list.empty());
    // One step enters the inner list, three empty it, three remove the outer entries.
    EXPECT_EQ(lines.back(), "Attention！Clear ended!  " + std::to_string(2048 - 7));

    json limited = {{1, 2, 3}, 4, 5};
    data::clearTable(limited, 1, echo);
    EXPECT_TRUE(limited.empty());
    EXPECT_EQ(lines.back(), "Attention！Clear ended!  " + std::to_string(2048 - 3));

    json empty = json::array();
    data::clearTable(empty, std::nullopt, echo);
    EXPECT_EQ(lines.back(), "error！clearTable failed!");

    json huge = json::array();
    for (int i = 0; i < 3000; ++i) {
        huge.push_back(i);
    }
    data::clearTable(huge, std::nullopt, echo);
    EXPECT_EQ(huge.size(), 3000u - 2048u);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "error!too much loop!"), lines.end());
}

TEST(Win01bDataUtils, SavedCredentialsAndProtectionCheck)
{
    host::store::ProtectedStore secrets;
    auto none = data::getAccountPsw(secrets);
    EXPECT_EQ(none.accountName, "");
    EXPECT_EQ(none.password, "");
    ASSERT_FALSE(secrets.set(data::kAccountName.key, "tester"));
    ASSERT_FALSE(secrets.set(data::kPassword.key, "1"));
    auto saved = data::getAccountPsw(secrets);
    EXPECT_EQ(saved.accountName, "tester");
    EXPECT_EQ(saved.password, "1");

    data::ValueProtection protection(12345);
    EXPECT_TRUE(data::checkIllegal(protection));
    protection.overwriteKeyForTest(protection.key() + 1);
    EXPECT_THROW(data::checkIllegal(protection), data::ProtectionTampered);
}

} // namespace
