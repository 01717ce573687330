#pragma once
// The records of the units on a battle field: the player's cards and the enemies (CombatUnit),
// the skill bullets (CombatBullet), and the line-up cards the battle is given (LineupCard).

#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/engine/node.h"
#include "host/physics/physics_types.h"

namespace data {
class Record;
}

namespace combat {

using Point = host::physics::Vec2;

// A card of a line-up as the battles read it.
struct LineupCard {
    long long cardCode = 0;
    std::string id; // the held card's unique id
    int lvl = 1;
    double hp = 0;
    double attack = 0;
    double speed = 0;
    std::optional<int> soulLvl;
    int position = 0;                   // 1..4 in battle
    std::map<std::string, int> rankMap; // line-up letter -> position
};

// One active buff: its effect row and the turns it has left.
struct ActiveBuff {
    const data::Record* effect = nullptr;
    int turnsLeft = 0;
};

// A pick-up icon beside a ball: turns left and the icon's node tag.
struct BuffItemIcon {
    int turnsLeft = 0;
    int iconTag = 0;
};

// A unit in slots 2..5 (cards) or 11..22 (enemies).
struct CombatUnit {
    long long cardId = 0; // a Card key for cards, a Monster key for enemies
    Point pos;            // an enemy's place on the field
    double scale = 1;     // enemies: ModelStyle / 100
    double HP = 0;        // enemies only; the team HP lives in the record
    double MaxHP = 0;
    int nKind = 0;            // 0 ordinary enemy, 1 boss
    std::optional<int> nType; // bosses: 3 or 5
    int pronhp = 1;           // HP layers of a boss
    bool isDead = false;
    bool angry = false;
    std::pair<bool, int> invincible{false, 0};
    std::optional<int> nothingNess; // turns left frozen
    std::vector<ActiveBuff> buffTable;
    std::map<long long, int> buffLayerTable; // effect ID -> layers
    std::vector<BuffItemIcon> buffItemTable;
    std::vector<int> defMon;                             // guard slots
    std::optional<std::pair<long long, int>> defMonData; // guard monster id, count
    int dropNum = 0;
    int AttackAttribute = 0; // element 1..5

    host::NodePtr rootNode; // the ball or enemy layout; its parent carries the position
    host::physics::BodyId body;
    host::physics::ShapeId shape;
    double ballRadius = 0; // half-side of a ball's square
    bool ballLight = false;
    host::NodePtr picSprite;  // a team-mode ball's model sprite
    host::NodePtr tempNodeWP; // the weak-point node
    std::optional<int> weakPointNum;
    std::vector<Point> tempKindTable; // outline points around the centre
    // The pending reflection fix mirrors the vertical (true) or horizontal (false) component.
    std::optional<bool> bYReflection;
    int attackType = 1; // 1 bouncing, 2 piercing

    long long activeSkillCode = 0;
    long long commonSkillCode = 0;
    long long PassiveSkillId = 0;
    long long leadSkillCode = 0;
    int nowSkillNum = 0;
    std::map<int, int> insertPos;    // skill number -> first bullet pool index
    std::map<int, int> endPos;       // skill number -> last bullet pool index
    std::optional<double> tempR;     // the ring's turn within one cast
    std::optional<int> suffer3CrsID; // the cross strike's target
    std::optional<int> sufferBzrID;  // the curved strike's target
    double disBzrMin = 0;            // and its distance
    double curDamage = 0;
    std::optional<int> soulLvl;
    bool gravityHit = false;
    bool touchedThisHit = false;
    bool juejiThisHit = false;
    long long ballet = 0;
    // The wave set-up's progress on an enemy, cleared once the wave stands.
    struct WaveMarks {
        bool created = false;
        bool gravitied = false;
        bool skill1ed = false; // active
        bool skill2ed = false; // common
        bool skill3ed = false; // passive
        bool skill4ed = false; // leader
    } marks;
    bool bossWarned = false;
    Point remPos; // an enemy's container position when it was made
};

// A skill bullet of the pool; its collision type is its index + 128.
struct CombatBullet {
    host::physics::BodyId body;
    host::NodePtr sprite; // the physics sprite
    host::physics::ShapeId shape;
    host::NodePtr node;        // the display node
    int caster = 0;            // the caster's slot
    std::optional<bool> fired; // empty while pooled; true when an enemy fired it
    bool sharp = false;        // flies on after hitting a target
    bool friendFlag = false;   // touching another card sets off its passive skill
};

// A buff pick-up on the field.
struct BuffPickUp {
    host::NodePtr node;
    host::physics::ShapeId shape;
    const data::Record* effect = nullptr;
};

struct Trap {
    host::NodePtr node;
    host::physics::ShapeId shape;
    int cdNum = 0;
    int owner = 0;
    bool armed = false;
    bool release = false; // sprung or expired
};

struct AcidMist {
    host::NodePtr rootNode;
    int cdNum = 0;
    int master = 0; // the caster's slot
    bool flag = false;
};

// A fire wall on one field edge.
struct FireWall {
    int element = 0;
    const data::Record* skill = nullptr;
    int turnsLeft = 0;
    int firstTag = 0;
    int lastTag = 0;
};

} // namespace combat
