/*
 * Loads an effect's definition and picture, then simulates and draws its particles. While the node
 * is entered, a scheduled timer calls update, which emits new particles, checks the duration, then
 * ages and moves the living ones; draw only reads the result. Particle positions are kept relative
 * to the emitter, together with where the emitter stood at emission, so draw can undo its later
 * movement. The random numbers come from one generator in a fixed order, so the same seed,
 * definition and time steps give the same particles.
 */
#include "host/engine/particle_system.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <sstream>

#include "host/engine/json_file.h"
#include "host/engine/sprite.h"
#include "host/util/portable_math.h"

namespace host {

// Returns a system even when loading fails, with the reason in loadStatus(). The definition's
// path, not the name passed in, is what file() reports.
std::shared_ptr<ParticleSystem> ParticleSystem::create(TextureCache& cache, const std::string& file)
{
    const std::string defFile = jsonFileFor(file);
    ParticleDefinition def;
    LoadStatus status = LoadStatus::success();
    const JsonFile json = readJsonFile(cache.resolve(defFile), defFile);
    if (!json.status) {
        status = json.status;
    } else {
        ParticleDefinitionParse parsed = parseParticleDefinition(*json.value, defFile);
        status = parsed.status;
        if (status) {
            def = parsed.definition;
        }
    }
    // A missing file is logged only at debug level, while one that exists but cannot be used gets
    // a warning.
    if (!status) {
        if (status.isMissing()) {
            spdlog::debug("particle definition {} is missing", defFile);
        } else {
            spdlog::warn("{}", status.error());
        }
        // The default definition has an emission rate of 0, and a duration of 0 makes the first
        // update stop the system, so auto-removal works for a failed load too.
        def = ParticleDefinition{};
        def.duration = 0; // nothing to show: finish at once
    }
    const std::filesystem::path defPath(defFile);
    // For "fx/a.json", a texture "b.png" gives "fx/b.png", and no texture gives "fx/a.png".
    const std::string picture = !def.texture.empty()
                                    ? (defPath.parent_path() / def.texture).generic_string()
                                    : std::filesystem::path(defFile).replace_extension(".png").generic_string();
    auto ps = createWithDefinition(def, cache.addImage(picture));
    ps->status_ = status;
    ps->file_ = defFile;
    return ps;
}

// The blend mode and texture are copied into the node here, so a later setDefinition changes
// neither of them.
std::shared_ptr<ParticleSystem> ParticleSystem::createWithDefinition(const ParticleDefinition& definition,
                                                                     const TexturePtr& texture)
{
    auto ps = std::make_shared<ParticleSystem>();
    ps->def_ = definition;
    ps->texture_ = texture;
    ps->blend_ = definition.blendAdditive ? BlendMode::Additive : BlendMode::Normal;
    return ps;
}

// Leaves `particles_` alone; update goes on ageing them although nothing new is emitted.
void ParticleSystem::stopSystem()
{
    active_ = false;
    elapsed_ = def_.duration;
    emitCounter_ = 0;
}

// The generator is not seeded again, so a second run continues the random sequence. Call setSeed
// as well to repeat the first run exactly.
void ParticleSystem::resetSystem()
{
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

// Maps the generator's 32-bit range onto -1 to 1 with both ends included: 0 gives -1 and
// 4294967295 gives 1.
double ParticleSystem::random11()
{
    // mt19937's sequence is fixed by the standard, so runs repeat on every platform.
    return static_cast<double>(rng_()) / 4294967295.0 * 2.0 - 1.0;
}

// The point that emission records and draw compares with, in world space for free particles and in
// the parent's space for relative ones. Grouped particles need none, so it stays at zero.
Vec2 ParticleSystem::emitterPosition() const
{
    switch (def_.positionType) {
    case ParticlePositionType::Free:
        return convertToWorldSpace(Vec2{});
    case ParticlePositionType::Relative:
        return getPosition();
    case ParticlePositionType::Grouped:
        break;
    }
    return {};
}

// Each random11 call advances the shared generator, so adding, removing or reordering draws here
// changes the look of every later particle for a given seed.
void ParticleSystem::addParticle()
{
    Particle p;
    // A variance larger than the life can give a negative time, which is raised to 0; such a
    // particle is removed by the loop in the same update.
    p.timeToLive = std::max(0.0, def_.life + def_.lifeVariance * random11());
    // Braced initialisers are evaluated left to right, so x takes its random number before y.
    // Function arguments would not promise that order.
    p.pos = Vec2{def_.positionVariance.x * random11(), def_.positionVariance.y * random11()};
    p.startPos = emitterPosition();
    auto jitter = [this](const ParticleColor& base, const ParticleColor& var) {
        auto c = [this](double v, double dv) { return std::clamp(v + dv * random11(), 0.0, 255.0); };
        ParticleColor out;
        out.r = c(base.r, var.r);
        out.g = c(base.g, var.g);
        out.b = c(base.b, var.b);
        out.a = c(base.a, var.a);
        return out;
    };
    p.color = jitter(def_.startColor, def_.startColorVariance);
    const ParticleColor end = jitter(def_.endColor, def_.endColorVariance);
    // Stands in for a lifetime of 0 so that the per-second changes below do not divide by zero.
    // With a life of 2, alpha going from 255 to 0 changes by -127.5 per second.
    const double life = p.timeToLive > 0 ? p.timeToLive : 1.0;
    p.deltaColor = ParticleColor{(end.r - p.color.r) / life, (end.g - p.color.g) / life, (end.b - p.color.b) / life,
                                 (end.a - p.color.a) / life};
    p.size = std::max(0.0, def_.startSize + def_.startSizeVariance * random11());
    // With a negative end size `deltaSize` stays 0, and no random number is drawn for it.
    if (def_.endSize >= 0) {
        const double endSize = std::max(0.0, def_.endSize + def_.endSizeVariance * random11());
        p.deltaSize = (endSize - p.size) / life;
    }
    // A spin's variances draw numbers only when set, so effects without spin keep their particles.
    auto varied = [this](double base, double variance) { return variance != 0 ? base + variance * random11() : base; };
    p.rotation = varied(def_.rotationStart, def_.rotationStartVariance);
    p.deltaRotation = (varied(def_.rotationEnd, def_.rotationEndVariance) - p.rotation) / life;
    const double a = (def_.angle + def_.angleVariance * random11()) * std::numbers::pi / 180.0;
    const double speed = def_.speed + def_.speedVariance * random11();
    p.dir = Vec2{host::math::cos(a), host::math::sin(a)} * speed;
    p.radialAccel = def_.radialAccel + def_.radialAccelVariance * random11();
    p.tangentialAccel = def_.tangentialAccel + def_.tangentialAccelVariance * random11();
    particles_.push_back(p);
}

// Emission comes before movement, so a particle made in this step is also aged and moved by the
// whole `dt`.
void ParticleSystem::update(double dt)
{
    auto keep = shared_from_this(); // auto-removal may drop the last outside hold
    if (active_ && def_.emissionRate > 0) {
        const double rate = 1.0 / def_.emissionRate;
        // Time is not saved up while the system is full; otherwise a freed place would be followed
        // by a burst of overdue particles.
        if (!isFull()) {
            emitCounter_ += dt;
        }
        // At 50 per second the interval is 0.02: a step of 0.05 from a counter of 0 emits two
        // particles and carries 0.01 over to the next step.
        while (!isFull() && emitCounter_ > rate) {
            addParticle();
            emitCounter_ -= rate;
        }
    }
    if (active_) {
        elapsed_ += dt;
        // The small margin lets a sum of frame times that falls just short of the duration through
        // rounding still count as finished.
        if (def_.duration != -1 && def_.duration < elapsed_ + 1e-9) {
            stopSystem();
        }
    }
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // The last particle takes the dead one's place, which avoids shifting the rest but
            // does not keep their order. `i` stays put so that the moved particle gets its step
            // too.
            particles_[i] = particles_.back();
            particles_.pop_back();
            continue;
        }
        // A particle exactly on the emitter's origin has no outward direction, so both
        // accelerations are zero there instead of dividing by 0.
        const double len = p.pos.length();
        const Vec2 radial = len > 0 ? p.pos / len : Vec2{};
        const Vec2 tangential{-radial.y, radial.x};
        // Velocity changes first and the position then uses the new velocity; swapping the two
        // lines would alter every path.
        p.dir += (radial * p.radialAccel + tangential * p.tangentialAccel + def_.gravity) * dt;
        p.pos += p.dir * dt;
        p.color.r = std::clamp(p.color.r + p.deltaColor.r * dt, 0.0, 255.0);
        p.color.g = std::clamp(p.color.g + p.deltaColor.g * dt, 0.0, 255.0);
        p.color.b = std::clamp(p.color.b + p.deltaColor.b * dt, 0.0, 255.0);
        p.color.a = std::clamp(p.color.a + p.deltaColor.a * dt, 0.0, 255.0);
        p.size = std::max(0.0, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }
    // Comes last because removal may run onExit and drop the parent's hold on this node.
    if (autoRemove_ && !active_ && particles_.empty() && getParent() != nullptr) {
        removeFromParent(true);
    }
}

// The flag keeps a repeated onEnter from scheduling a second timer, which would run the simulation
// at double speed.
void ParticleSystem::onEnter()
{
    Node::onEnter();
    if (!scheduled_) {
        updateTimer_ = scheduleUpdate([this](double dt) { update(dt); });
        scheduled_ = true;
    }
}

// The timer's callback holds a bare `this`, so it is cancelled on leaving. The particles stay as
// they are and go on from there after the next onEnter.
void ParticleSystem::onExit()
{
    if (scheduled_) {
        unschedule(updateTimer_);
        scheduled_ = false;
    }
    Node::onExit();
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& world, double opacity, Color3B color) const
{
    if (particles_.empty()) {
        return;
    }
    const Vec2 current = emitterPosition();
    const bool textured = texture_ && !texture_->isPlaceholder();
    const TextureRef ref = texture_ ? texture_->ref() : TextureRef{};
    const Size ts = texture_ ? texture_->getContentSize() : Size{};
    for (const Particle& p : particles_) {
        // Subtracts how far the emitter has moved since emission. If it went from x 100 to 130, a
        // particle with `pos.x` 5 is drawn at local x -25, which is still 105 outside when the
        // node is neither scaled nor turned.
        const Vec2 at = def_.positionType == ParticlePositionType::Grouped ? p.pos : p.pos - (current - p.startPos);
        Rect r{at.x - p.size / 2, at.y - p.size / 2, p.size, p.size};
        AffineTransform placed = world;
        if (p.rotation != 0) {
            // The square about its centre, turned clockwise as a node's rotation turns it.
            const double rad = -p.rotation * std::numbers::pi / 180.0;
            const double cs = host::math::cos(rad), sn = host::math::sin(rad);
            const AffineTransform turn{cs, sn, -sn, cs, at.x, at.y};
            // `turn` rotates about the local origin and then shifts to the particle's place, so
            // the rectangle must be centred on the origin, not on `at`.
            placed = turn.then(world);
            r = Rect{-p.size / 2, -p.size / 2, p.size, p.size};
        }
        // Multiplies the particle's colour by the node's, dropping the fraction: 200 under 128
        // gives 100.
        const Color3B c{static_cast<std::uint8_t>(p.color.r * color.r / 255),
                        static_cast<std::uint8_t>(p.color.g * color.g / 255),
                        static_cast<std::uint8_t>(p.color.b * color.b / 255)};
        const Color4B tint = tintOf(c, p.color.a * opacity / 255.0);
        if (textured) {
            renderer.drawTexture(placed, r, ref, Rect{0, 0, ts.width, ts.height}, tint, false, false, blend_);
        } else {
            renderer.fillRect(placed, r, tint);
        }
    }
}

std::string ParticleSystem::describe() const
{
    std::ostringstream out;
    out << Node::describe();
    if (!file_.empty()) {
        out << " file=\"" << file_ << "\"";
    }
    out << " particles=" << particles_.size() << (active_ ? "" : " stopped");
    return out.str();
}

} // namespace host
