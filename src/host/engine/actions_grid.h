#pragma once
// Grid effects on a node (the ripple of a hit enemy, the shake of a dying boss).
//
// The node's grid is a small record hung on the node (attachment kGridAttachment) when its first
// grid effect starts: the grid size, whether the grid is switched on, and where the running effect
// is (its warp). While the grid is on, a back-end that draws meshes draws the node and its subtree
// into a picture of its own and shows that picture on a mesh of grid size cells over the screen,
// each corner moved as the warp says (gridShift). As on the high-density screens of the classic
// engine the picture has two pixels per design unit and the node is drawn into it in pixels, so a
// node in a grid effect shows at half its scale and position; the battle doubles both while an
// effect runs. Back-ends without meshes (the headless one) draw the node as it is.
//
// As in the classic engine a grid effect switches the grid on when it starts and leaves it on when
// it ends (at rest); StopGrid, or setGridActive(node, false), switches it off.

#include <memory>

#include "host/engine/actions_instant.h"
#include "host/engine/actions_interval.h"
#include "host/engine/geometry.h"
#include "host/engine/renderer.h"

namespace host {

inline constexpr const char* kGridAttachment = "host.grid";
// Pixels of a grid's picture per design unit.
inline constexpr double kGridPixelsPerUnit = 2.0;

// Where the running effect is. Points are in the grid picture's pixels (y up).
struct GridWarp {
    enum class Kind { Rest, Waves, Shake };
    Kind kind = Kind::Rest;
    double phase = 0;     // waves: 2 pi times the waves passed so far
    double amplitude = 0; // waves: the amplitude times its rate
    int range = 0;        // shake: furthest a corner moves on each axis
    bool shakeZ = false;
    unsigned step = 0; // shake: each step moves every corner anew
};

// How far a grid corner moves: across the picture (x, y) and towards the viewer (z), in pixels.
struct GridShift {
    double x = 0, y = 0, z = 0;
    bool operator==(const GridShift&) const = default;
};

// Corner (i, j) of the grid, at `point`: waves lift it by sin(phase + (x + y) / 100) times the
// amplitude; a shake moves it up to the range on each axis, the same corners the same way on
// every run.
GridShift gridShift(const GridWarp& warp, Vec2 point, int i, int j);

struct NodeGrid {
    Size gridSize;
    bool active = false;
    GridWarp warp;
};

// The node's grid, or null when no grid effect ever ran on it.
NodeGrid* nodeGrid(Node& node);
const NodeGrid* nodeGrid(const Node& node);
// Switches the node's grid on or off; nothing when it has none.
void setGridActive(Node& node, bool active);

// The target a grid draws its node into (unlike any render texture's).
unsigned long long gridTargetId(const Node& node);
// Shows the grid's picture (target `gridTargetId`, drawn over `area` design units at
// kGridPixelsPerUnit) on its warped mesh, in scene space. A raised corner is seen in perspective
// from a viewer in front of the picture's centre, as the classic engine's camera saw it.
void drawGridMesh(Renderer& renderer, const NodeGrid& grid, unsigned long long target, Size area);

class GridAction : public ActionInterval {
public:
    GridAction(double duration, Size gridSize) : ActionInterval(duration), gridSize_(gridSize) {}
    void startWithTarget(Node* target) override;
    void stop() override;
    Size gridSize() const { return gridSize_; }

protected:
    // Sets where the target's grid is.
    void setWarp(const GridWarp& warp);

private:
    Size gridSize_;
};

// Ripple: waves run across the drawing `waves` times over the duration, lifting its grid corners by
// up to `amplitude` (times the amplitude rate); back at rest at the end.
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

// Shake: each step every grid corner jumps to a point up to `range` away on each axis (and towards
// or away from the viewer with `shakeZ`), in a fixed pseudo-random order (the same every run);
// back at rest at the end.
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
    int range_;
    bool shakeZ_;
    unsigned steps_ = 0;
};

// Switches the target's grid off.
class StopGrid : public ActionInstant {
public:
    static std::shared_ptr<StopGrid> create() { return std::make_shared<StopGrid>(); }
    void update(double t) override;
};

} // namespace host
