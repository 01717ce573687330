#pragma once
// Grid effects on a node (the ripple of a hit enemy, the shake of a dying boss).
//
// The node's grid is a small record hung on the node (attachment kGridAttachment) when its first
// grid effect starts: the grid size, whether the grid is switched on, and the displacement the
// running effect gives the node's drawing now. No mesh is kept: a back-end that draws a grid effect
// shifts the node's drawing by `offset` while `active` is set (the headless one ignores it).
//
// As in the classic engine a grid effect switches the grid on when it starts and leaves it on when
// it ends (with a zero offset); StopGrid, or setGridActive(node, false), switches it off.

#include <memory>

#include "host/engine/actions_instant.h"
#include "host/engine/actions_interval.h"
#include "host/engine/geometry.h"

namespace host {

inline constexpr const char* kGridAttachment = "host.grid";

struct NodeGrid {
    Size gridSize;
    bool active = false;
    Vec2 offset; // design units, in the node's parent space
};

// The node's grid, or null when no grid effect ever ran on it.
NodeGrid* nodeGrid(Node& node);
const NodeGrid* nodeGrid(const Node& node);
// Switches the node's grid on or off; nothing when it has none.
void setGridActive(Node& node, bool active);

class GridAction : public ActionInterval {
public:
    GridAction(double duration, Size gridSize) : ActionInterval(duration), gridSize_(gridSize) {}
    void startWithTarget(Node* target) override;
    void stop() override;
    Size gridSize() const { return gridSize_; }

protected:
    // Sets the offset of the target's grid.
    void setOffset(Vec2 offset);

private:
    Size gridSize_;
};

// Ripple: the drawing rises and falls `waves` times over the duration by up to `amplitude`
// (times the amplitude rate); back at rest at the end.
class Waves3D : public GridAction {
public:
    Waves3D(double duration, Size gridSize, unsigned waves, double amplitude)
        : GridAction(duration, gridSize), waves_(waves), amplitude_(amplitude)
    {}
    static std::shared_ptr<Waves3D> create(double duration, Size gridSize, unsigned waves, double amplitude)
    {
        return std::make_shared<Waves3D>(duration, gridSize, waves, amplitude);
    }
    void update(double t) override;
    double amplitude() const { return amplitude_; }
    double amplitudeRate() const { return amplitudeRate_; }
    void setAmplitudeRate(double r) { amplitudeRate_ = r; }

private:
    unsigned waves_;
    double amplitude_;
    double amplitudeRate_ = 1.0;
};

// Shake: each step the drawing jumps to a point up to `range` away on each axis, in a fixed
// pseudo-random order (the same every run); back at rest at the end. `shakeZ` is kept for the
// record; a flat drawing has no depth to shake.
class Shaky3D : public GridAction {
public:
    Shaky3D(double duration, Size gridSize, int range, bool shakeZ)
        : GridAction(duration, gridSize), range_(range), shakeZ_(shakeZ)
    {}
    static std::shared_ptr<Shaky3D> create(double duration, Size gridSize, int range, bool shakeZ = false)
    {
        return std::make_shared<Shaky3D>(duration, gridSize, range, shakeZ);
    }
    void startWithTarget(Node* target) override;
    void update(double t) override;
    int range() const { return range_; }
    bool shakeZ() const { return shakeZ_; }

private:
    int nextShift();

    int range_;
    bool shakeZ_;
    unsigned seed_ = 1;
};

// Switches the target's grid off.
class StopGrid : public ActionInstant {
public:
    static std::shared_ptr<StopGrid> create() { return std::make_shared<StopGrid>(); }
    void update(double t) override;
};

} // namespace host
