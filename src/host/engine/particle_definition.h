#pragma once
// What a particle effect looks like, read from our JSON definition files (docs/particles.md).

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "host/engine/geometry.h"
#include "host/engine/load_status.h"

namespace host {

// Where emitted particles live: in the world (they stay behind when the emitter moves), relative
// to the emitter's parent, or grouped with the emitter (they move with it).
enum class ParticlePositionType { Free, Relative, Grouped };

// A colour with components 0..255 kept as doubles while it changes over a particle's life.
struct ParticleColor {
    double r = 255, g = 255, b = 255, a = 255;
};

struct ParticleDefinition {
    static constexpr int kMaxParticles = 10000;

    double duration = -1;    // seconds of emission; -1 for ever
    int totalParticles = 0;  // most particles alive at once
    double emissionRate = 0; // particles per second
    double life = 1, lifeVariance = 0;
    double speed = 0, speedVariance = 0;
    double angle = 90, angleVariance = 0; // degrees, anticlockwise from +x
    Vec2 gravity;
    double radialAccel = 0, radialAccelVariance = 0;
    double tangentialAccel = 0, tangentialAccelVariance = 0;
    ParticleColor startColor, startColorVariance{0, 0, 0, 0};
    ParticleColor endColor{255, 255, 255, 0}, endColorVariance{0, 0, 0, 0};
    double startSize = 16, startSizeVariance = 0;
    double endSize = -1, endSizeVariance = 0; // -1: the start size throughout
    // Each particle's turn, degrees clockwise, from its start to its end over its life.
    double rotationStart = 0, rotationStartVariance = 0;
    double rotationEnd = 0, rotationEndVariance = 0;
    Vec2 positionVariance;
    std::string texture; // as written; empty when absent
    bool blendAdditive = false;
    ParticlePositionType positionType = ParticlePositionType::Free;
};

struct ParticleDefinitionParse {
    ParticleDefinition definition;
    LoadStatus status = LoadStatus::success();
};

// Reads a definition; unknown fields are ignored, a field of the wrong type is an error naming
// `fileName` and the field.
ParticleDefinitionParse parseParticleDefinition(const nlohmann::json& doc, const std::string& fileName);

} // namespace host
