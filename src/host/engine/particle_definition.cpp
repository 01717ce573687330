/*
 * Turns a JSON object into a ParticleDefinition, checking type and range field by field. One
 * Reader serves the whole parse and remembers the first error; after that its number and color
 * reads do nothing, so the long run of calls needs no test between them. A field that is absent
 * leaves the default in place. The caller gets either a complete definition or a malformed status
 * with a default definition, not a half-filled one.
 */
#include "host/engine/particle_definition.h"

#include <cmath>

#include "host/engine/json_file.h"

namespace host {

namespace {

// Keeps references to the document and the file name, so both must outlive it. A non-empty
// `error_` is the failed state, and nothing clears it.
class Reader {
public:
    Reader(const nlohmann::json& doc, const std::string& file) : doc_(doc), file_(file) {}

    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

    // `out` is written only after every check has passed, so an absent or bad field leaves the
    // caller's default as it was.
    void number(const char* key, double& out, double min = -1e12, double max = 1e12)
    {
        if (failed()) {
            return;
        }
        auto it = doc_.find(key);
        if (it == doc_.end()) {
            return;
        }
        if (!it->is_number()) {
            fail(key, "expected a number");
            return;
        }
        const double v = it->get<double>();
        // NaN compares false with both bounds, so the finite test is what refuses it.
        if (!std::isfinite(v) || v < min || v > max) {
            fail(key, "out of range");
            return;
        }
        out = v;
    }

    void color(const char* key, ParticleColor& out)
    {
        if (failed()) {
            return;
        }
        auto it = doc_.find(key);
        if (it == doc_.end()) {
            return;
        }
        if (!it->is_array() || it->size() != 4) {
            fail(key, "expected [r, g, b, a] with components 0 to 255");
            return;
        }
        // The components are gathered here first, so a bad fourth one cannot leave `out` with
        // three new values.
        double c[4];
        for (std::size_t i = 0; i < 4; ++i) {
            const auto& v = (*it)[i];
            if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 255) {
                fail(key, "expected [r, g, b, a] with components 0 to 255");
                return;
            }
            c[i] = v.get<double>();
        }
        out = ParticleColor{c[0], c[1], c[2], c[3]};
    }

    // Unlike number and color this looks the field up even after an error, so callers test
    // failed() themselves. The pointer leads into the document, and null means absent.
    const nlohmann::json* field(const char* key) const
    {
        auto it = doc_.find(key);
        return it == doc_.end() ? nullptr : &*it;
    }

    void fail(const char* key, const std::string& what)
    {
        // Only the first error is kept, so the message names the earliest bad field in reading
        // order.
        if (!failed()) {
            error_ = file_ + ": " + jsonFieldPath("", key) + ": " + what;
        }
    }

private:
    const nlohmann::json& doc_;
    const std::string& file_;
    std::string error_;
};

} // namespace

ParticleDefinitionParse parseParticleDefinition(const nlohmann::json& doc, const std::string& fileName)
{
    ParticleDefinitionParse out;
    if (!doc.is_object()) {
        out.status = LoadStatus::malformed(fileName + ": expected an object at the top");
        return out;
    }
    ParticleDefinition& d = out.definition;
    Reader r(doc, fileName);
    double total = 0;
    if (r.field("totalParticles") == nullptr) {
        r.fail("totalParticles", "missing");
    }
    // When the field was missing, the error above already turns this read into a no-op. The bounds
    // also make the later cast to int fit.
    r.number("totalParticles", total, 0, ParticleDefinition::kMaxParticles);
    if (!r.failed() && total != std::floor(total)) {
        r.fail("totalParticles", "expected a whole number");
    }
    d.totalParticles = static_cast<int>(total);
    // The lower bound alone would let -0.5 through, so the next test refuses everything between -1
    // and 0.
    r.number("duration", d.duration, -1);
    if (!r.failed() && d.duration < 0 && d.duration != -1) {
        r.fail("duration", "expected -1 or a time of 0 or more");
    }
    r.number("life", d.life, 0);
    r.number("lifeVariance", d.lifeVariance, 0);
    // The read below refuses negative numbers, so a rate still at -1 means that no rate was taken
    // from the file.
    double rate = -1;
    r.number("emissionRate", rate, 0);
    // Without a given rate, emission is spread so that the full count is reached in one lifetime:
    // 100 particles with a life of 2 give 50 per second. A life of 0 gives rate 0 instead of a
    // division by zero. This needs `totalParticles` and `life` to have been read already.
    d.emissionRate = rate >= 0 ? rate : (d.life > 0 ? d.totalParticles / d.life : 0.0);
    r.number("speed", d.speed);
    r.number("speedVariance", d.speedVariance);
    r.number("angle", d.angle);
    r.number("angleVariance", d.angleVariance);
    r.number("gravityX", d.gravity.x);
    r.number("gravityY", d.gravity.y);
    r.number("radialAccel", d.radialAccel);
    r.number("radialAccelVariance", d.radialAccelVariance);
    r.number("tangentialAccel", d.tangentialAccel);
    r.number("tangentialAccelVariance", d.tangentialAccelVariance);
    r.color("startColor", d.startColor);
    r.color("startColorVariance", d.startColorVariance);
    r.color("endColor", d.endColor);
    r.color("endColorVariance", d.endColorVariance);
    r.number("startSize", d.startSize, 0);
    r.number("startSizeVariance", d.startSizeVariance, 0);
    // The minimum is -1 because negative end sizes stand for "no change of size" when particles
    // are made.
    r.number("endSize", d.endSize, -1);
    r.number("endSizeVariance", d.endSizeVariance, 0);
    r.number("rotationStart", d.rotationStart);
    r.number("rotationStartVariance", d.rotationStartVariance);
    r.number("rotationEnd", d.rotationEnd);
    r.number("rotationEndVariance", d.rotationEndVariance);
    r.number("positionVarianceX", d.positionVariance.x, 0);
    r.number("positionVarianceY", d.positionVariance.y, 0);
    if (const auto* t = r.field("texture"); t != nullptr && !r.failed()) {
        if (!t->is_string()) {
            r.fail("texture", "expected a file name");
        } else {
            d.texture = t->get<std::string>();
        }
    }
    if (const auto* b = r.field("blendAdditive"); b != nullptr && !r.failed()) {
        if (!b->is_boolean()) {
            r.fail("blendAdditive", "expected true or false");
        } else {
            d.blendAdditive = b->get<bool>();
        }
    }
    if (const auto* p = r.field("positionType"); p != nullptr && !r.failed()) {
        // A value that is not a string matches none of the three names and so ends in the same
        // error as an unknown name.
        const std::string v = p->is_string() ? p->get<std::string>() : std::string{};
        if (v == "free") {
            d.positionType = ParticlePositionType::Free;
        } else if (v == "relative") {
            d.positionType = ParticlePositionType::Relative;
        } else if (v == "grouped") {
            d.positionType = ParticlePositionType::Grouped;
        } else {
            r.fail("positionType", "expected \"free\", \"relative\" or \"grouped\"");
        }
    }
    if (r.failed()) {
        // Fields read before the error are already in the definition, so it is put back to
        // defaults.
        out.definition = {};
        out.status = LoadStatus::malformed(r.error());
    }
    return out;
}

} // namespace host
