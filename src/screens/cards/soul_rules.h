#pragma once
// The soul level-up screen's rules that need no screen: a card's soul cap, the preview of the
// level a deputy reaches with its cost and gains, the soul skills of a track, the ordered checks
// of the upgrade button and the `Card.upShift` request (33001), its ids written from whole numbers.

#include <optional>
#include <string_view>
#include <vector>

#include "app/request.h"
#include "data/player_store.h"
#include "data/repository.h"

namespace cards {

inline constexpr int kSoulSlot = 33;

// The number of `Card_soul` rows of the track whose `needStar` is at most the star.
long long soulLevelCap(const data::Repository& repository, double soulCode, double star);

// What the preview reads of the deputy: a soul item passes on nothing, a card its soul levels.
struct SoulDeputy {
    bool item = false;
    long long soulLvl = 0;
};
struct SoulPreview {
    long long level = 0; // P
    double price = 0;
    double credit = 0;
    double needMoney = 0;
    double hp = 0;
    double attack = 0;
    double speed = 0;
};
SoulPreview soulPreview(const data::Repository& repository, double soulCode, long long mainSoul, long long cap,
                        const SoulDeputy& deputy);

// The (soul skill, level) pairs of a track in table order, skills 0 left out.
struct SoulSkill {
    long long skill = 0;
    long long level = 0;
};
std::vector<SoulSkill> soulSkills(const data::Repository& repository, double soulCode);

// The upgrade button's checks in their order; the text of the `gui34` section a refusal shows.
enum class SoulStep {
    kNoMain = 2,
    kNoDeputy = 3,
    kNoMoney = 14,
    kStarTooHigh = 4,
    kLevelTooHigh = 5,
    kAtCap = 6,
    kConfirmOverCap = 1, // the over-cap confirmation opens; nothing is sent yet
    kSend = 0,
};
struct SoulCheckInput {
    bool hasMain = false;
    std::optional<SoulDeputy> deputy;
    double money = 0;
    double needMoney = 0;
    double mainStar = 0;
    double mainLevel = 0;
    std::optional<double> deputyStar;  // a card deputy's
    std::optional<double> deputyLevel; // a card deputy's
    long long mainSoul = 0;
    long long cap = 0;
};
SoulStep soulCheck(const SoulCheckInput& in);

// `Card.upShift`: the deputy's id (the held card's or the held item's), the main card's and the
// flag of a soul item.
struct UpShiftCard {
    static constexpr app::RequestCode code{kSoulSlot, 1};
    using Reply = data::StoreUpdate;
    long long deputyId = 0;
    long long masterCardId = 0;
    bool item = false;
    app::GameCall call() const;
};

// The answer to a tutorial step update on this slot (33050); no step of the screen sends it.
struct SoulGuideStep {
    static constexpr app::RequestCode code{kSoulSlot, 50};
    using Reply = data::PlayerUpdate;
    app::GameCall call() const { return app::GameCall::of("Player", "updateGuideStep"); }
};

} // namespace cards
