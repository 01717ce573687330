#pragma once
// The generated sound set: the build synthesises every sound the game names into one folder,
// each as WAV data under the name's stem ("music/boss_enter.mp3" -> "boss_enter.wav"), so that a
// name finds its sound whatever folder the game puts before it.

#include <filesystem>
#include <string>
#include <string_view>

namespace host {

inline std::string soundSetFile(std::string_view name)
{
    return std::filesystem::path(name).stem().string() + ".wav";
}

} // namespace host
