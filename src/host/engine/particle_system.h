#pragma once
// Particle effects from our definition files: "dir/name.plist" in game code reads
// "dir/name.json" (docs/particles.md); its picture is the definition's "texture" (beside it) or
// "dir/name.png", through the texture cache.
//
// The simulation is deterministic: it steps only in its scheduled per-frame update and draws its
// random numbers from a generator it owns (seeded; setSeed to vary). Particles are drawn as
// squares of their size turned by their rotation: the texture when there is one, a filled square
// of the particle's colour when the picture is a placeholder.

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "host/engine/load_status.h"
#include "host/engine/node.h"
#include "host/engine/particle_definition.h"
#include "host/engine/renderer.h"
#include "host/engine/texture.h"

namespace host {

struct Particle {
    Vec2 pos;      // relative to the emitter's origin
    Vec2 startPos; // emitter position when it was emitted (free and relative types)
    Vec2 dir;      // velocity
    ParticleColor color;
    ParticleColor deltaColor; // per second
    double size = 0;
    double deltaSize = 0;     // per second
    double rotation = 0;      // degrees clockwise
    double deltaRotation = 0; // per second
    double timeToLive = 0;
    double radialAccel = 0;
    double tangentialAccel = 0;
};

class ParticleSystem : public Node {
public:
    static constexpr std::uint32_t kDefaultSeed = 1;

    // A missing or malformed definition gives a system that emits nothing (see loadStatus()).
    static std::shared_ptr<ParticleSystem> create(TextureCache& cache, const std::string& file);
    static std::shared_ptr<ParticleSystem> createWithDefinition(const ParticleDefinition& definition,
                                                                const TexturePtr& texture);

    std::string_view typeName() const override { return "ParticleSystem"; }

    const LoadStatus& loadStatus() const { return status_; }
    const std::string& file() const { return file_; }
    const ParticleDefinition& definition() const { return def_; }
    void setDefinition(const ParticleDefinition& d) { def_ = d; }
    void setDuration(double d) { def_.duration = d; }
    void setEmissionRate(double r) { def_.emissionRate = r; }
    void setTotalParticles(int n) { def_.totalParticles = n; }
    void setPositionType(ParticlePositionType t) { def_.positionType = t; }
    void setTexture(const TexturePtr& t) { texture_ = t; }
    const TexturePtr& getTexture() const { return texture_; }
    void setBlendMode(BlendMode m) { blend_ = m; }
    BlendMode getBlendMode() const { return blend_; }
    void setSeed(std::uint32_t seed) { rng_.seed(seed); }

    // Removes itself from its parent once it has stopped emitting and its last particle is gone.
    void setAutoRemoveOnFinish(bool v) { autoRemove_ = v; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }

    // Stops emitting; living particles live out their lives.
    void stopSystem();
    // Starts again from nothing.
    void resetSystem();
    bool isActive() const { return active_; }
    bool isFull() const { return particles_.size() >= static_cast<std::size_t>(std::max(0, def_.totalParticles)); }
    std::size_t getParticleCount() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }
    double elapsed() const { return elapsed_; }

    // One simulation step (the scheduled update calls it).
    void update(double dt);

    void onEnter() override;
    void onExit() override;
    void draw(Renderer& renderer, const AffineTransform& world, double opacity, Color3B color) const override;
    std::string describe() const override;

private:
    void addParticle();
    double random11();
    Vec2 emitterPosition() const;

    ParticleDefinition def_;
    TexturePtr texture_;
    LoadStatus status_ = LoadStatus::success();
    std::string file_;
    BlendMode blend_ = BlendMode::Normal;
    std::mt19937 rng_{kDefaultSeed};
    std::vector<Particle> particles_;
    bool active_ = true;
    bool autoRemove_ = false;
    double elapsed_ = 0.0;
    double emitCounter_ = 0.0;
    TimerId updateTimer_ = 0;
    bool scheduled_ = false;
};

} // namespace host
