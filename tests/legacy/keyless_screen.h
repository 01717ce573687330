#pragma once
// The screens whose scene key has no layout in the scene list: a test stands in the scene,
// built from our layout for the screen, runs it and calls the screen's init on it.

#include <functional>
#include <string>
#include <string_view>

#include "app/scene_table.h"
#include "app/app_fixture.h"
#include "host/engine/director.h"
#include "host/engine/node.h"

namespace legacytest {

inline host::ScenePtr openKeylessScreen(apptest::AppHarness& h, std::string_view key, std::string_view layout,
                                        const std::function<void(host::Scene&)>& init)
{
    host::ScenePtr scene = app::buildLayoutScene(h.app(), std::string(layout));
    if (!scene) {
        return nullptr;
    }
    scene->setName(std::string(key));
    h.app().director().replaceScene(scene);
    h.frames(1);
    init(*scene);
    h.frames(1);
    return scene;
}

} // namespace legacytest
