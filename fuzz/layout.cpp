// The layout reader on any text: parsed, built with every standard node type, and each of its
// timelines run to its end on a headless director.

#include <cstddef>
#include <cstdint>
#include <string>

#include <spdlog/spdlog.h>

#include "host/engine/director.h"
#include "host/engine/engine_services.h"
#include "host/engine/layout.h"
#include "host/engine/layout_animation.h"
#include "host/engine/layout_types.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    spdlog::set_level(spdlog::level::off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace host;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path nowhere = "/nonexistent/ballcards-fuzz"; // every picture is missing
    EngineServices services(nowhere);
    LayoutReader reader(nowhere, &services);
    registerStandardLayoutTypes(reader, services);
    LayoutError error;
    auto doc = reader.parse("Fuzz", text, error);
    if (!doc) {
        (void)error.text();
        return 0;
    }
    HandlerRegistry handlers;
    RegistryBinder binder(handlers);
    auto inst = reader.build(*doc, nullptr, binder);
    if (!inst) {
        return 0;
    }
    Director director;
    ScenePtr scene = Scene::create();
    director.runWithScene(scene);
    scene->addChild(inst->root);
    director.mainLoop(1.0 / 60, nullptr);
    if (inst->animationManager) {
        for (const auto& timeline : doc->timelines) {
            inst->animationManager->runAnimationsForSequenceNamed(timeline.name);
            // Long timelines are sampled, not played in full.
            const double step = timeline.duration > 0 && timeline.duration < 1e6 ? timeline.duration / 30 : 1.0 / 60;
            for (int frame = 0; frame < 40; ++frame) {
                director.mainLoop(step, nullptr);
            }
        }
    }
    scene->removeAllChildren();
    return 0;
}
