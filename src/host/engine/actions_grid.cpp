#include "host/engine/actions_grid.h"

#include <cmath>
#include <numbers>

#include "host/engine/node.h"
#include "host/util/portable_math.h"

namespace host {

namespace {

bool isAlive(const Node* node)
{
    return node != nullptr && !node->weak_from_this().expired();
}

} // namespace

NodeGrid* nodeGrid(Node& node)
{
    return node.attachment<NodeGrid>(kGridAttachment);
}

const NodeGrid* nodeGrid(const Node& node)
{
    return node.attachment<NodeGrid>(kGridAttachment);
}

void setGridActive(Node& node, bool active)
{
    if (auto* g = nodeGrid(node)) {
        g->active = active;
        if (!active) {
            g->offset = {};
        }
    }
}

void GridAction::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    NodeGrid* g = nodeGrid(*target);
    if (g == nullptr) {
        target->setAttachment(kGridAttachment, NodeGrid{});
        g = nodeGrid(*target);
    }
    g->gridSize = gridSize_;
    g->active = true;
    g->offset = {};
}

void GridAction::stop()
{
    if (isAlive(target_)) {
        setOffset({});
    }
    ActionInterval::stop();
}

void GridAction::setOffset(Vec2 offset)
{
    if (target_ == nullptr) {
        return;
    }
    if (auto* g = nodeGrid(*target_)) {
        g->offset = offset;
    }
}

void Waves3D::update(double t)
{
    if (t >= 1.0) {
        setOffset({});
        return;
    }
    const double lift = host::math::sin(2 * std::numbers::pi * waves_ * t) * amplitude_ * amplitudeRate_;
    setOffset({0.0, lift});
}

void Shaky3D::startWithTarget(Node* target)
{
    GridAction::startWithTarget(target);
    seed_ = 1;
}

int Shaky3D::nextShift()
{
    if (range_ <= 0) {
        return 0;
    }
    seed_ = seed_ * 1103515245u + 12345u; // same generator every run: tests and replays agree
    const unsigned span = static_cast<unsigned>(range_) * 2 + 1;
    return static_cast<int>((seed_ >> 16) % span) - range_;
}

void Shaky3D::update(double t)
{
    if (t >= 1.0) {
        setOffset({});
        return;
    }
    const int dx = nextShift();
    const int dy = nextShift();
    setOffset({static_cast<double>(dx), static_cast<double>(dy)});
}

void StopGrid::update(double)
{
    if (target_ != nullptr) {
        setGridActive(*target_, false);
    }
}

} // namespace host
