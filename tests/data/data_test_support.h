#pragma once
// Shared pieces of the data tests: the resource folder, a loaded sample set and a scratch folder.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <string_view>

#include "data/repository.h"
#include "support/temp_dir.h"
#include "host/native/data_loader.h"
#include "source_dir.h"

namespace data::testing {

inline std::filesystem::path resDir()
{
    if (const char* dir = std::getenv("BALL_RES_DIR")) {
        return dir;
    }
    return std::filesystem::path(BALL_SOURCE_DIR) / "res";
}

// A repository wired to a loader over `root`, with counters for its hooks.
struct LoadedSet {
    explicit LoadedSet(const std::filesystem::path& root)
        : loader(std::make_unique<host::native::DatFileLoader>(root)), repository(std::make_unique<Repository>(*loader))
    {
        repository->hooks().updateLoadingProgress = [this] { ++progressSteps; };
        repository->hooks().LoginToGame = [this] { ++logins; };
        repository->hooks().onLoadError = [this](const host::native::DataFileError& error) { errors.push_back(error); };
        repository->hooks().echo = [this](const std::string& line) { echoed.push_back(line); };
    }

    // Polls until the loader stops reading; bounded in case it never does.
    void pollToEnd()
    {
        for (int polls = 0; polls < 1000 && loader->state() == host::native::DataLoaderState::reading; ++polls) {
            loader->poll();
        }
    }

    std::unique_ptr<host::native::DatFileLoader> loader;
    std::unique_ptr<Repository> repository;
    int progressSteps = 0;
    int logins = 0;
    std::vector<host::native::DataFileError> errors;
    std::vector<std::string> echoed;
};

// The shipped sample set, loaded.
inline std::unique_ptr<LoadedSet> loadSample()
{
    auto set = std::make_unique<LoadedSet>(resDir());
    if (auto refused = set->repository->load()) {
        throw std::runtime_error(*refused);
    }
    set->pollToEnd();
    return set;
}

using ScratchDir = testsupport::TempDir;

} // namespace data::testing
