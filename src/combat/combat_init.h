#pragma once
// The field-construction module: the player's balls, the enemies with their pictures, HP bars,
// boss bars and weak point, the tutorial walls, each as a body or shape of the physics layer
// bound to a node of the field; the grid wobble of hit enemies, hit words, the blink of a low HP
// bar, an enemy body's particle switch, and the speed-up button with its level cap.

#include <functional>
#include <optional>
#include <vector>

#include "combat/combat_procedure.h"

namespace combat {

struct BallParts {
    host::NodePtr node; // the ball layout (null when the layout is missing)
    host::physics::BodyId body;
    host::physics::ShapeId shape;
    double halfSide = 15;
    host::NodePtr modelSprite; // null when the layout is missing
};

struct EnemyParts {
    host::NodePtr node; // the enemy layout (null when the layout is missing)
    host::physics::ShapeId shape;
    host::physics::BodyId body; // the space's static body
    host::NodePtr weakPoint;
    std::vector<Point> outline;
};

struct WallParts {
    host::NodePtr node;
    host::physics::ShapeId shape;
    host::physics::BodyId body;
};

// A monster's `touchRange` as points; nothing when it is not a list of at least three [x, y].
std::optional<std::vector<Point>> decodeTouchRange(const data::Record& monster);

// The half-side of a ball's square by the card's star.
double ballHalfSide(double star);

// Where a weak point of number n (1..8) sits from the figure's centre; nothing outside 1..8.
std::optional<Point> weakPointOffset(std::optional<int> n);

// The speed-up level allowed to the player for the requested one.
int checkSUN(const PlayerFacts& player, int level);

class CombatInit {
public:
    explicit CombatInit(CombatProcedure& procedure) : proc_(procedure), ctx_(procedure.context()) {}

    // Errors: a missing card row or an outline the physics layer refuses.
    host::Result<BallParts> addSelf(int slot, host::Node& parent, host::physics::PhysicsWorld& space, double x,
                                    double y, double mass);
    host::Result<EnemyParts> addEnemy(int slot, host::Node& parent, host::physics::PhysicsWorld& space, double x,
                                      double y, int kind, std::optional<int> weakPointNum);
    host::Result<WallParts> addWall(int slot, host::Node& parent, host::physics::PhysicsWorld& space, double x,
                                    double y);

    void gridPrepared(host::Node* node, std::optional<Point> velocity = std::nullopt);
    void disActiveGrid(host::Node* node);
    void preLoadWaves(host::Node* node, std::function<void()> done = {});
    host::NodePtr getEchoism(int n, int attackType);
    static void runHPLowAct(host::Node& node);
    static void dealPareticleDead(host::Node* layoutNode, bool stop);
    int checkSUN(int level) const { return combat::checkSUN(ctx_.player, level); }
    void addSUSprite(int level);
    // The speed-up button's tap: the next level within the cap, or a tip.
    void speedUpTapped();

private:
    host::Result<std::vector<Point>> outlineOf(long long monsterId, const data::Record*& row);
    void setPicture(host::Node* node, const std::string& name, const std::string& kind);
    void makeBossBars(const CombatUnit& unit, const std::string& elementIcon);

    CombatProcedure& proc_;
    CombatContext& ctx_;
};

} // namespace combat
